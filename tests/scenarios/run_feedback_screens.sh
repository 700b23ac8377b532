#!/usr/bin/env bash
# Headless screenshots (--screenshot) of a seeded run, the way a person or a
# tool takes them: the feedback badge beside the cat after the first effect
# (compared with its reference picture in tests/fx/reference; a few pixels
# may differ, text and edges round differently on other machines), and the
# results card on game over with the run's numbers.
# PAWVALE_UPDATE_REFERENCES=1 writes the reference instead.
source "$(dirname "$0")/scenario.bash"
if ! command -v compare >/dev/null 2>&1 || ! command -v convert >/dev/null 2>&1; then
  echo "SKIP: ImageMagick is not installed"
  exit 0
fi
refs="${PAWVALE_SOURCE_DIR:?}/tests/fx/reference"

run() {  # run NAME SCRIPT_TEXT: a screenshot and a dump at the end of the script
  printf '%s\n' "$2" > "$work/$1.pvs"
  "$PAWVALE" --headless --seed 3 --clock 2026-06-01T12:00:00 --data-dir "$work/data-$1" \
    --script "$work/$1.pvs" --screenshot "$work/$1.png" --dump "$work/$1.json" >/dev/null 2>"$work/$1.err" ||
    { cat "$work/$1.err" >&2; fail "$1: the run failed"; }
  [ -s "$work/$1.png" ] || fail "$1: no screenshot"
}

matches() {  # matches NAME CROP: that part of the screenshot against its reference
  convert "$work/$1.png" -crop "$2" +repage "$work/$1-part.png"
  if [ "${PAWVALE_UPDATE_REFERENCES:-}" = 1 ]; then
    convert "$work/$1-part.png" -strip "$refs/cli_$1.png"
    return
  fi
  local differ
  differ=$(compare -metric AE -fuzz 18% "$work/$1-part.png" "$refs/cli_$1.png" null: 2>&1 || true)
  differ=${differ%% *}
  [[ "$differ" =~ ^[0-9.e+]+$ ]] || fail "$1: cannot compare ($differ)"
  local all
  all=$(identify -format '%[fx:w*h]' "$work/$1-part.png")
  awk -v d="$differ" -v n="$all" 'BEGIN { exit !(d <= n / 50) }' ||
    fail "$1: $differ of $all pixels differ from the reference $refs/cli_$1.png; if the change was meant, write it with PAWVALE_UPDATE_REFERENCES=1 ctest --preset release -R scenarios.run_feedback_screens and commit it"
}

# The text of a UI object in a dump.
textOf() {
  tr -d '\n' < "$1" | grep -oE "\"path\": *\"$2\"([^{}]|\{[^{}]*\})*\"text\": *\{ *\"text\": *\"[^\"]*\"" |
    sed -E 's/.*"text": *\{ *"text": *"([^"]*)"$/\1/'
}

start='scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game'

# The first effect of this seed: a clover, luck up by 2. The cat is on the
# middle lane, so the badge is above its back, at (118, 230) in the picture, 196×66.
run badge "$start
until EffectsCanvas/FeedbackBadge/Number text \"2\" 60
wait 0.3
expect EffectMagnitude text 2"
grep -q '"shows":"luck"' <(tr -d ' \n' < "$work/badge.json") || fail "badge: the badge does not tell luck"
matches badge 196x66+118+230

run results "$start
until Canvas/GameOverPanel active true 300
wait 1
expect Canvas/GameOverPanel/ResultsCard active true
expect Canvas/GameOverPanel/ResultsCard/NewBest active true"
score=$(textOf "$work/results.json" "Canvas/StatusBGTreats/ScoreText")
[ "$(textOf "$work/results.json" "Canvas/GameOverPanel/ResultsCard/ScoreValue")" = "${score# }" ] ||
  fail "results: the card's score is not the run's (${score# })"
[ "$(textOf "$work/results.json" "Canvas/GameOverPanel/ResultsCard/EarnedValue")" = "+${score# }" ] ||
  fail "results: the treats earned are not the run's score"
echo "ok"
