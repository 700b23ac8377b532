#!/usr/bin/env bash
# Two copies of the game in windows on one data folder: the second one says
# in a message box that the game is already open with that folder, and when
# the box is answered it quits with exit 2 and one line, having changed
# nothing; the first plays on.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

source "$(dirname "$0")/xvfb_game.bash"
need_tools xdotool import

start_xvfb
"$PAWVALE" --data-dir "$work/data" --seed 1 --clock 2026-06-01T12:00:00 --log "$log" \
  >"$work/game.out" 2>&1 &
game_pid=$!
wait_window
wait_log "Scene: Menu" 20 || fail "the first copy did not reach the menu"
cp "$work/data/data" "$work/data.before"
ls "$work/data" >"$work/files.before"

"$PAWVALE" --data-dir "$work/data" --seed 2 --clock 2026-06-01T12:00:00 >"$work/second.out" 2>"$work/second.err" &
second_pid=$!
box=""
for ((i = 0; i < 100; i++)); do
  box=$(xdotool search --onlyvisible --name '^Pawvale is already open$' 2>/dev/null | head -n1)
  [ -n "$box" ] && break
  kill -0 "$second_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$box" ] || { kill "$second_pid" 2>/dev/null; fail "the second copy showed no message: $(cat "$work/second.err")"; }
sleep 0.3
import -window root "$work/message.png" || fail "import could not capture the screen"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
for ((i = 0; i < 100; i++)); do
  kill -0 "$second_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$second_pid" 2>/dev/null; then
  kill "$second_pid"
  fail "the second copy did not quit after its message was answered"
fi
wait "$second_pid"
status=$?
[ "$status" = 2 ] || fail "the second copy exited $status, not 2"
[ "$(wc -l <"$work/second.err")" = 1 ] || fail "the second copy wrote more than one line: $(cat "$work/second.err")"
grep -q "^pawvale: the game is already open with the data folder $work/data; close that copy first$" \
  "$work/second.err" || fail "the second copy said: $(cat "$work/second.err")"
cmp -s "$work/data/data" "$work/data.before" || fail "the second copy changed the save"
ls "$work/data" | cmp -s - "$work/files.before" || fail "the second copy left files: $(ls "$work/data")"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy did not play on"
echo "a second window on the same data folder refused, and the first played on"
