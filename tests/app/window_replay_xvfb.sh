#!/usr/bin/env bash
# Replays of the window: a run played with keys and a click in a real X window
# (Xvfb) is recorded; F9 keeps its replay in the data folder; the recording
# plays back headless to the very same scene dump, and in the window to watch.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 0
fi
command -v xdotool >/dev/null 2>&1 || { echo "FAIL: xdotool is not installed"; exit 1; }
: "${PAWVALE:?set PAWVALE to the game binary}"
: "${PAWVALE_WORK:?set PAWVALE_WORK to a scratch folder}"

work=$PAWVALE_WORK
rm -rf "$work"
mkdir -p "$work"
log=$work/game.log
xvfb_pid=""
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- game log:"
  cat "$log" 2>/dev/null
  exit 1
}

wait_log() {  # wait_log TEXT SECONDS
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

wait_window() {  # sets wid
  wid=""
  for ((i = 0; i < 200; i++)); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited before its window appeared"
    wid=$(xdotool search --onlyvisible --name '^Pawvale$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "no window named Pawvale appeared"
}

wait_exit() {  # wait_exit SECONDS: the game's exit status in $status
  for ((i = 0; i < $1 * 10; i++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
  wait "$game_pid"
  status=$?
  game_pid=""
}

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset WAYLAND_DISPLAY

# --- A run in the window, recorded. No --seed or --clock: the recording picks them.
"$PAWVALE" --scene Placeholder --data-dir "$work/data" --log "$log" --record "$work/run.json" \
  --dump "$work/window.json" >"$work/game.out" 2>&1 &
game_pid=$!
wait_window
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
"$PAWVALE" --replay "$work/run.json" --log "$log" >"$work/watch.out" 2>&1 &
game_pid=$!
wait_window
xdotool windowfocus --sync "$wid"
xdotool key 4
wait_log "Replay speed x4" 5 || fail "4 did not speed the replay up"
wait_log "Replay finished: the same as the recording" 30 || fail "watching did not end as recorded"
xdotool key Escape
wait_exit 10
[ "$status" = 0 ] || fail "watching exited with $status"
echo "PASS"
