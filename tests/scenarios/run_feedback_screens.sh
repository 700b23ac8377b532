#!/usr/bin/env bash
# Headless screenshots (--screenshot) of a seeded run, the way a person or a
# tool takes them: the feedback badge beside the cat after the first effect,
# and the results card on game over. Each is compared, at a quarter of its
# size, with its reference picture in tests/fx/reference (a few pixels may
# differ: text and edges round differently on other machines).
# PAWVALE_UPDATE_REFERENCES=1 writes the references instead.
set -euo pipefail
: "${PAWVALE:?PAWVALE must name the game binary}" "${PAWVALE_WORK:?PAWVALE_WORK must name a scratch folder}"
work="$PAWVALE_WORK"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v compare >/dev/null 2>&1 || ! command -v convert >/dev/null 2>&1; then
  echo "SKIP: ImageMagick is not installed"
  exit 0
fi
refs="${PAWVALE_SOURCE_DIR:?}/tests/fx/reference"

shoot() {  # shoot NAME SCRIPT_TEXT: a screenshot at the end of the script
  printf '%s\n' "$2" > "$work/$1.pvs"
  "$PAWVALE" --headless --seed 3 --clock 2026-06-01T12:00:00 --data-dir "$work/data-$1" \
    --script "$work/$1.pvs" --screenshot "$work/$1.png" --dump "$work/$1.json" >/dev/null 2>"$work/$1.err" ||
    { cat "$work/$1.err" >&2; fail "$1: the run failed"; }
  convert "$work/$1.png" -resize 320x180 "$work/$1-small.png"
  if [ "${PAWVALE_UPDATE_REFERENCES:-}" = 1 ]; then
    cp "$work/$1-small.png" "$refs/cli_$1.png"
    return
  fi
  local differ
  differ=$(compare -metric AE -fuzz 18% "$work/$1-small.png" "$refs/cli_$1.png" null: 2>&1 || true)
  differ=${differ%% *}
  [[ "$differ" =~ ^[0-9.e+]+$ ]] || fail "$1: cannot compare ($differ)"
  awk -v d="$differ" 'BEGIN { exit !(d <= 320 * 180 / 50) }' ||
    fail "$1: $differ of 57600 pixels differ from the reference"
}

start='scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game'

# The first effect of this seed: a clover, luck up by 2.
shoot badge "$start
until EffectsCanvas/FeedbackBadge/Number text \"2\" 60
wait 0.3"
grep -q '"shows":"luck"' <(tr -d ' \n' < "$work/badge.json") || fail "badge: the badge does not tell luck"

shoot results "$start
until Canvas/GameOverPanel active true 300
wait 1
expect Canvas/GameOverPanel/ResultsCard active true
expect Canvas/GameOverPanel/ResultsCard/NewBest active true"
echo "ok"
