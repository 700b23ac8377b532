#!/usr/bin/env bash
# A new player's first run, headless: without --first-run-opening it starts as
# it always did (scripts, replays and the autoplay rely on that); with it the
# run opens with the card of the items and the controls, held until a key,
# and a recording of it plays back the same way.
set -euo pipefail
: "${PAWVALE:?PAWVALE must name the game binary}" "${PAWVALE_WORK:?PAWVALE_WORK must name a scratch folder}"
work="$PAWVALE_WORK"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/first.pvs" <<'SCRIPT'
scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
frames 2
SCRIPT

# As before: no card, the run goes.
"$PAWVALE" --headless --seed 5 --clock 2026-06-01T12:00:00 --data-dir "$work/plain" \
  --script "$work/first.pvs" --dump "$work/plain.json" >/dev/null 2>"$work/plain.err" ||
  { cat "$work/plain.err" >&2; fail "the plain first run failed"; }
tr -d ' \n' < "$work/plain.json" | grep -q '"path":"Canvas/FirstRunOpening","tag":"Untagged","activeSelf":false' ||
  fail "a headless first run without the option showed the opening"

# Asked for: the card is up, the run held; a key goes on.
cp "$work/first.pvs" "$work/opening.pvs"
cat >> "$work/opening.pvs" <<'SCRIPT'
expect Canvas/FirstRunOpening active true
expect Canvas/FirstRunOpening/Card/Good/Line text catch
expect Canvas/FirstRunOpening/Card/Tricky/Line text careful
expect Canvas/FirstRunOpening/Card/Bad/Line text dodge
wait 3
expect Canvas/FirstRunOpening active true
SCRIPT
"$PAWVALE" --headless --first-run-opening --seed 5 --clock 2026-06-01T12:00:00 --data-dir "$work/opening" \
  --script "$work/opening.pvs" --screenshot "$work/opening.png" >/dev/null 2>"$work/opening.err" ||
  { cat "$work/opening.err" >&2; fail "the first run with the opening failed"; }
[ -s "$work/opening.png" ] || fail "no screenshot of the opening"

cp "$work/opening.pvs" "$work/onward.pvs"
cat >> "$work/onward.pvs" <<'SCRIPT'
key return
frames 2
expect Canvas/FirstRunOpening active false
wait 4
SCRIPT
"$PAWVALE" --headless --first-run-opening --seed 5 --clock 2026-06-01T12:00:00 --data-dir "$work/onward" \
  --script "$work/onward.pvs" --record "$work/onward.replay" >/dev/null 2>"$work/onward.err" ||
  { cat "$work/onward.err" >&2; fail "a key did not go on from the opening"; }
grep -q '"firstRunOpening": *true' "$work/onward.replay" || fail "the recording does not say the run opened with the card"
"$PAWVALE" --headless --replay "$work/onward.replay" --data-dir "$work/replayed" >/dev/null 2>"$work/replay.err" ||
  { cat "$work/replay.err" >&2; fail "the recording of the opening did not play back the same"; }
echo "ok"
