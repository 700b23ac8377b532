# Sourced by the window tests: a scratch folder, a virtual X screen, the game
# started in it, and the waits they share. Needs PAWVALE (the game) and
# PAWVALE_WORK (a scratch folder). Skips the test, exit 0, only when Xvfb is
# not installed; the other tools it needs are named by the test (need_tools).

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 0
fi
: "${PAWVALE:?set PAWVALE to the game binary}"
: "${PAWVALE_WORK:?set PAWVALE_WORK to a scratch folder}"

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
  done
}

work=$PAWVALE_WORK
rm -rf "$work"
mkdir -p "$work"
log=$work/game.log
xvfb_pid=""
game_pid=""
wid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- game log:"
  cat "$log" 2>/dev/null
  echo "--- game output:"
  cat "$work/game.out" 2>/dev/null
  exit 1
}

wait_log() {  # wait_log TEXT SECONDS: the log has a line with TEXT
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

wait_window() {  # sets wid to the game's window; 1 when the game got no X connection
  local i status
  wid=""
  for ((i = 0; i < 200; i++)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      status=$?
      game_pid=""
      if grep -qF "Couldn't start the video" "${game_out:-$work/game.out}" "$log" 2>/dev/null; then
        no_connection=1
        return 1
      fi
      fail "the game exited ($status) before its window appeared"
    fi
    wid=$(xdotool search --onlyvisible --name '^Pawvale$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "no window named Pawvale appeared"
}

wait_exit() {  # wait_exit SECONDS: the game's exit status in $status
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
  wait "$game_pid"
  status=$?
  game_pid=""
}

start_xvfb() {
  local i
  # Xvfb picks a free display itself and writes its number, and a newline,
  # once it listens: no guessing a number another X server may hold.
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < 300; i++)); do
    [ "$(wc -l <"$work/display" 2>/dev/null)" -ge 1 ] 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited: $(cat "$work/xvfb.out")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  # Then wait until the server answers a client before any game starts.
  for ((i = 0; i < 300; i++)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
  export SDL_VIDEODRIVER=x11 SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
  # In sanitizer builds: the X11 and D-Bus client libraries keep a few
  # allocations at exit (one from a library SDL has unloaded, so it cannot be
  # suppressed by name). Our own leaks are checked by the headless tests.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset WAYLAND_DISPLAY
}

# start_game ARGS...: the game in the background (output in game.out, its id
# in game_pid), then waits for its window (wid). A busy machine may refuse the
# game its connection to the X server; only that is tried again, a few times:
# a game that starts and then fails is a failure.
start_game() {
  local attempt out=${game_out:-$work/game.out}
  for ((attempt = 1; attempt <= 5; attempt++)); do
    "$PAWVALE" "$@" >"$out" 2>&1 &
    game_pid=$!
    no_connection=""
    wait_window && return 0
    [ -n "$no_connection" ] || fail "the game exited before its window appeared"
    echo "the game got no connection to $DISPLAY (attempt $attempt)"
    : >"$log"
    sleep 1
  done
  fail "the game got no connection to $DISPLAY in five attempts"
}
