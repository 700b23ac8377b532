#!/usr/bin/env bash
# The window on a phone-sized screen: shrunk to 667×375 points it uses the
# phone layout, so a click just under the age question's answer (outside the
# button, inside its touch area) answers it, while a click a little further
# away does not.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

source "$(dirname "$0")/xvfb_game.bash"
need_tools xdotool

start_xvfb
# click_beside WINDOW_Y: a fresh game, shrunk to 667×375, one click at
# window (242, WINDOW_Y), then closed; its dump says whether the age question is
# still open ("open" or "answered" on standard output).
click_beside() {
  : >"$log"
  start_game --data-dir "$work/data" --seed 1 --clock 2026-06-01T12:00:00 --log "$log" --dump "$work/end.json"
  wait_log "Scene: Menu" 10 || fail "the game did not start at the menu"
  xdotool windowsize --sync "$wid" 667 375 && xdotool windowmove --sync "$wid" 0 0 || fail "could not resize"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
  [ "$WIDTH" = 667 ] && [ "$HEIGHT" = 375 ] || fail "window is ${WIDTH}x${HEIGHT}, not 667x375"
  xdotool mousemove --window "$wid" 242 "$1" click 1
  sleep 0.7
  kill -TERM "$game_pid"
  wait_exit 5
  [ "$status" = 0 ] || fail "the game exited with $status"
  python3 - "$work/end.json" <<'PY' || fail "no dump of the window"
import json, sys
dump = json.load(open(sys.argv[1]))
panel = next(o for o in dump["objects"] if o["path"] == "Canvas/AgeScreenPanel")
print("open" if panel["activeSelf"] else "answered")
PY
}

# "Yes, I'm 13 or older" spans canvas y 234..306 at x 300..630; a window
# pixel is 720/375 canvas units here. Window y 263 is canvas y 215, beyond its
# touch area (92 units high, from 224); window y 256 is canvas y 228, inside it.
[ "$(click_beside 263)" = open ] || fail "a click well under the answer answered it"
[ "$(click_beside 256)" = answered ] || fail "a click just under the answer, in its touch area, missed it"
echo "ok"
