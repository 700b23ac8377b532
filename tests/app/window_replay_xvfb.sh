#!/usr/bin/env bash
# Replays of the window: a run played with keys and a click in a real X window
# (Xvfb) is recorded; F9 keeps its replay in the data folder; the recording
# plays back headless to the very same scene dump, and in the window to watch.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

source "$(dirname "$0")/xvfb_game.bash"
need_tools xdotool
start_xvfb

# --- A run in the window, recorded. No --seed or --clock: the recording picks them.
start_game --scene Placeholder --data-dir "$work/data" --log "$log" --record "$work/run.json" \
  --dump "$work/window.json"
wait_log "Scene: Placeholder" 10 || fail "the game did not start"
xdotool windowfocus --sync "$wid" || fail "could not focus the window"
xdotool key w
wait_log "key: pressed ButtonUp" 5 || fail "W did not press ButtonUp"
xdotool mousemove --window "$wid" 640 460 click 1
wait_log "Scene: Second" 5 || fail "the click did not change the scene"
xdotool key F9
wait_log "Replay saved to " 5 || fail "F9 did not keep the replay"
kept=$(ls "$work/data"/replay-*.json 2>/dev/null | head -n1)
[ -s "$kept" ] || fail "no replay-*.json in the data folder"
sleep 0.3
kill -TERM "$game_pid"  # the window manager's close request (SIGTERM becomes SDL_QUIT)
wait_exit 10
[ "$status" = 0 ] || fail "the window exited with $status"
[ -s "$work/run.json" ] || fail "--record wrote nothing"

# --- Both replays play back headless; the recorded one ends with the window's dump.
"$PAWVALE" --replay "$work/run.json" --headless --data-dir "$work/replayed" --dump "$work/replayed.json" \
  >"$work/replay.out" 2>"$work/replay.err" || fail "the replay did not match: $(tail -n1 "$work/replay.err")"
cmp -s "$work/window.json" "$work/replayed.json" || fail "the replayed dump differs from the window's"
"$PAWVALE" --replay "$kept" --headless >"$work/kept.out" 2>"$work/kept.err" ||
  fail "the F9 replay did not match: $(tail -n1 "$work/kept.err")"

# --- Watching it in the window, four times as fast; Esc closes.
: >"$log"
game_out=$work/watch.out start_game --replay "$work/run.json" --log "$log"
xdotool windowfocus --sync "$wid"
xdotool key 4
wait_log "Replay speed x4" 5 || fail "4 did not speed the replay up"
wait_log "Replay finished: the same as the recording" 30 || fail "watching did not end as recorded"
xdotool key Escape
wait_exit 10
[ "$status" = 0 ] || fail "watching exited with $status"
echo "PASS"
