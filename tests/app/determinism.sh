#!/usr/bin/env bash
# The game is deterministic: one fixed headless game (a fixed seed, clock and
# frame time) from the age question through a twenty-second run with swipes
# and key presses and back to the menu always ends in the same scene dump.
# The dump's SHA-256 is kept in tests/app/golden/determinism.sha256.
#
# When a change is meant to change what the game does, update the hash
# deliberately and commit it with the change:
#   PAWVALE_UPDATE_GOLDEN=1 ctest --preset release -R app.determinism
set -euo pipefail
: "${PAWVALE:?PAWVALE must name the game binary}" "${PAWVALE_WORK:?PAWVALE_WORK must name a scratch folder}"
: "${PAWVALE_SOURCE_DIR:?PAWVALE_SOURCE_DIR must name the source folder}"
work="$PAWVALE_WORK"
rm -rf "$work" && mkdir -p "$work"
golden="$PAWVALE_SOURCE_DIR/tests/app/golden/determinism.sha256"

fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/play.pvs" <<'SCRIPT'
scene Menu
frames 1
expect Canvas/AgeScreenPanel active true
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 2
swipe up
wait 3
swipe down
wait 2
key up
wait 3
swipe down
wait 2
key down
wait 3
swipe up
wait 3
key down
wait 2
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 2
SCRIPT

env -u DISPLAY "$PAWVALE" --headless --seed 7 --clock 2026-06-01T12:00:00 --dt 0.02 \
  --data-dir "$work/data" --script "$work/play.pvs" --dump "$work/dump.json" \
  >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; fail "the fixed game did not play through"; }
[ -s "$work/dump.json" ] || fail "no scene dump was written"
hash=$(sha256sum "$work/dump.json" | cut -d ' ' -f 1)

if [ "${PAWVALE_UPDATE_GOLDEN:-}" = 1 ]; then
  echo "$hash" > "$golden"
  echo "updated $golden to $hash: commit it with the change that meant it"
  exit 0
fi
[ -f "$golden" ] || fail "no golden hash in $golden; write it with PAWVALE_UPDATE_GOLDEN=1 ctest --preset release -R app.determinism"
expected=$(tr -d ' \n' < "$golden")
if [ "$hash" != "$expected" ]; then
  cp "$work/dump.json" "$work/dump-mismatch.json"
  fail "the scene dump of the fixed game changed (sha256 $hash, expected $expected; dump kept in $work/dump-mismatch.json).
If the game was meant to behave differently, update the hash deliberately and commit it with the change:
  PAWVALE_UPDATE_GOLDEN=1 ctest --preset release -R app.determinism"
fi
echo "determinism: the fixed game ends in the same scene dump ($hash)"
