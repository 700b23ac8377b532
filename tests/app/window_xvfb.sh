#!/usr/bin/env bash
# The game in a real X window on a virtual screen (Xvfb): the window opens, a
# key press reaches its control, a click on a button changes the scene, a
# capture of the screen shows both; resized to another shape the view is
# letterboxed and clicks still land; F12 saves a screenshot.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

source "$(dirname "$0")/xvfb_game.bash"
need_tools xdotool import convert

# The colour at x,y of a PNG as "r g b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

is_orange() {  # the buttons' face colour
  local r g b
  read -r r g b <<<"$1"
  [ "$r" -gt 200 ] && [ "$g" -gt 120 ] && [ "$g" -lt 190 ] && [ "$b" -lt 110 ]
}

start_xvfb

# The front-end test scene; the dump is written when the window closes.
start_game --scene Placeholder --data-dir "$work/data" --seed 1 --clock 2026-06-01T12:00:00 \
  --log "$log" --dump "$work/end.json"
wait_log "Scene: Placeholder" 10 || fail "the game did not start at the Placeholder scene"
echo "window $wid on $DISPLAY"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
sleep 0.5
import -window root "$work/start.png" || fail "import could not capture the screen"

# Window pixel of canvas point (x, y), the window being exactly 16:9.
sx() { echo $((X + $1)); }
sy() { echo $((Y + 720 - $1)); }

# "ButtonUp" sits at canvas (1200, 460): on screen before anything happens.
is_orange "$(pixel "$work/start.png" "$(sx 1200)" "$(sy 460)")" || fail "ButtonUp is not drawn where expected"

# Keys: W presses ButtonUp; S finds ButtonDown not interactable and walks the focus instead.
xdotool windowfocus --sync "$wid" || fail "could not focus the window"
xdotool key w
wait_log "key: pressed ButtonUp" 5 || fail "W did not press ButtonUp"
xdotool key s
wait_log 'key: focus on "' 5 || fail "S was not turned away by ButtonDown"
grep -q "key: pressed ButtonDown" "$log" && fail "S pressed ButtonDown, which is not interactable"
sleep 0.5
import -window root "$work/after-keys.png"
# The probe's line ("... buttons 1/0") changed on screen: canvas 190..1090 x 85..135.
convert "$work/start.png" -crop "900x50+$(sx 190)+$(sy 135)" +repage "$work/probe-before.png"
convert "$work/after-keys.png" -crop "900x50+$(sx 190)+$(sy 135)" +repage "$work/probe-after.png"
changed=$(compare -metric AE "$work/probe-before.png" "$work/probe-after.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 20 ] 2>/dev/null || fail "the screen does not show the key press (changed pixels: $changed)"

# A click on "LoadSecondButton" (canvas 640, 260) loads the second scene.
xdotool mousemove --window "$wid" 640 460 click 1
wait_log "Scene: Second" 5 || fail "the click on LoadSecondButton did not change the scene"
sleep 0.5
import -window root "$work/after-click.png"
is_orange "$(pixel "$work/after-click.png" "$(sx 1200)" "$(sy 460)")" &&
  fail "the screen still shows the first scene after the click"
# The second scene's "Back" button is where "Next" was.
is_orange "$(pixel "$work/after-click.png" "$(sx 520)" "$(sy 260)")" || fail "the second scene is not on screen"

# Resized to 1600×1000: a 1600×900 view between black bars 50 pixels high.
xdotool windowsize --sync "$wid" 1600 1000 && xdotool windowmove --sync "$wid" 0 0
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1600 ] && [ "$HEIGHT" = 1000 ] || fail "window did not resize (${WIDTH}x${HEIGHT})"
import -window root "$work/letterboxed.png"
for spot in "800 20" "800 980"; do
  [ "$(pixel "$work/letterboxed.png" $spot)" = "0 0 0" ] || fail "no black bar at $spot"
done
is_orange "$(pixel "$work/letterboxed.png" 800 $((50 + 900 - 325)))" || fail "BackButton is not where the letterbox puts it"
# A click in a bar is not in the game; one on "BackButton" (canvas 640, 260 → 800, 625) goes back.
xdotool mousemove --window "$wid" 800 10 click 1
xdotool mousemove --window "$wid" 800 $((50 + 900 - 325)) click 1
wait_log "Scene: Placeholder" 5 || fail "the click through the letterbox did not reach BackButton"
[ "$(grep -c "Scene: Placeholder" "$log")" = 2 ] || fail "the first scene should have loaded twice"

# F12: a screenshot in the data directory.
xdotool key F12
wait_log "Screenshot saved to" 5 || fail "F12 saved no screenshot"
ls "$work/data"/screenshot-*.png >/dev/null 2>&1 || fail "no screenshot file in the data directory"

# A clean end on the window manager's close request (SIGTERM becomes SDL_QUIT).
kill -TERM "$game_pid"
wait_exit 5
[ "$status" = 0 ] || fail "the game exited with $status"
grep -qF "Window closed after" "$log" || fail "the window loop did not finish"
# The dump agrees: back at the first scene, after three loads.
grep -q '^  "scene": "Placeholder",$' "$work/end.json" || fail "the dump does not show the first scene"
grep -q '"loads": "3"' "$work/end.json" || fail "the dump does not count three scene loads"
grep "Window open\|Window closed" "$log"

# --- Keyboard only, in the real game: from the age question through a run and
# back to the menus, with the focus ring and the controls hint on screen.
log=$work/keys.log
start_game --data-dir "$work/data-keys" --seed 1 --clock 2026-06-01T12:00:00 --log "$log"
wait_log "Scene: Menu" 15 || fail "the game did not reach the menu"
xdotool windowmove --sync "$wid" 0 0
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool windowfocus --sync "$wid" || fail "could not focus the window"
key() {  # key XDOTOOL_KEY LOG_LINE WHY
  xdotool key "$1"
  wait_log "$2" 5 || fail "$3"
}
# The first frames may still be on their way: Enter until the focus shows (at most three times).
for ((i = 0; i < 3; i++)); do
  sleep 0.5
  xdotool key Return
  wait_log 'key: focus on "ConfirmOver13Button"' 2 && break
done
wait_log 'key: focus on "ConfirmOver13Button"' 1 || fail "Enter did not show the focus on the age question"
key Return 'key: pressed "ConfirmOver13Button"' "Enter did not answer the age question"
key Return 'key: pressed "StartGameButton"' "Enter did not press Play"
wait_log "Scene: Game" 10 || fail "Play did not start a run"
# A new player's first run opens with a card over the held run: the three
# backings with an item each and the keys. Any key goes on (a lane key too,
# without moving the cat).
sleep 0.8
import -window root "$work/keys-opening.png"
read -r r g b <<<"$(pixel "$work/keys-opening.png" "$(sx 240)" "$(sy 580)")"
[ "$r" -gt 230 ] && [ "$g" -gt 215 ] && [ "$b" -gt 185 ] || fail "no first-run card over the run ($r $g $b)"
key Down 'key: tapped "FirstRunOpening"' "a key did not close the first run's opening"
grep -q "key: pressed ButtonDown" "$log" && fail "the key that closed the opening moved the cat"
sleep 0.5
import -window root "$work/keys-opened.png"
read -r r g b <<<"$(pixel "$work/keys-opened.png" "$(sx 240)" "$(sy 580)")"
[ "$r" -gt 230 ] && [ "$g" -gt 215 ] && [ "$b" -gt 185 ] && fail "the first-run card stayed after the key"
key Up "key: pressed ButtonUp" "Up did not move the cat"
sleep 0.8
import -window root "$work/keys-run.png"
# The hint's dark pill at the bottom, left of its text (canvas 320, 20).
read -r r g b <<<"$(pixel "$work/keys-run.png" "$(sx 320)" "$(sy 20)")"
[ "$r" -lt 90 ] && [ "$b" -gt "$r" ] || fail "no controls hint at the bottom of the first run ($r $g $b)"
key Escape "key: pressed ButtonPausePlay" "Esc did not pause"
xdotool key Tab
key Tab 'key: focus on "ButtonMainMenu"' "Tab did not reach Main menu"
sleep 0.8
import -window root "$work/keys-focus.png"
# The ring's bright edge just left of "Main menu" (canvas x 252..256).
read -r r g b <<<"$(pixel "$work/keys-focus.png" "$(sx 254)" "$(sy 60)")"
[ "$r" -gt 200 ] && [ "$g" -gt 170 ] && [ "$b" -lt 100 ] || fail "no focus ring around Main menu ($r $g $b)"
key Return 'key: pressed "ButtonMainMenu"' "Enter did not press Main menu"
key Tab 'key: focus on "GoToMainMenuButton"' "Tab did not reach Leave"
key Return 'key: pressed "GoToMainMenuButton"' "Enter did not leave the run"
for ((i = 0; i < 50; i++)); do
  [ "$(grep -c "Scene: Menu" "$log")" = 2 ] && break
  sleep 0.1
done
[ "$(grep -c "Scene: Menu" "$log")" = 2 ] || fail "leaving the run did not lead back to the menu"
for k in Tab Tab Tab Tab Tab; do xdotool key $k; done
key Tab 'key: focus on "SettingsButton"' "Tab did not reach Settings"
key Return 'key: pressed "SettingsButton"' "Enter did not open the settings"
key Escape 'key: pressed "SetScreenHomeButton"' "Esc did not go back from the settings"
kill -TERM "$game_pid"
wait_exit 5
[ "$status" = 0 ] || fail "the keyboard-only game exited with $status"

# --- F11 with no window manager and with one (openbox): the window covers the
# screen (a borderless window of its size where no manager carries out the
# request), the picture and the clicks follow it, and a second F11 puts the
# window back where it was.
need_tools openbox xprop
full_screen() {  # full_screen NAME LOG_LINE_OF_F11
  log=$work/full-$1.log
  "$PAWVALE" --scene Placeholder --data-dir "$work/data-full-$1" --seed 1 --log "$log" >"$work/game.out" 2>&1 &
  game_pid=$!
  wait_window
  wait_log "Scene: Placeholder" 10 || fail "$1: the game did not start"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
  xdotool windowfocus --sync "$wid" || fail "$1: could not focus the window"
  xdotool key F11
  wait_log "$2" 5 || fail "$1: F11 did not go full screen"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1600 ] && [ "$HEIGHT" = 1000 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
    fail "$1: full screen is ${WIDTH}x${HEIGHT} at $X,$Y, not the 1600x1000 screen"
  import -window root "$work/full-$1.png"
  # The picture fills the screen (1600x900 between bars 50 high): ButtonUp, canvas (1200, 460).
  is_orange "$(pixel "$work/full-$1.png" 1500 375)" || fail "$1: the picture does not fill the screen"
  [ "$(pixel "$work/full-$1.png" 800 20)" = "0 0 0" ] || fail "$1: no letterbox bar at the top of the screen"
  # A click lands where the picture shows LoadSecondButton, canvas (640, 260).
  xdotool mousemove 800 625 click 1
  wait_log "Scene: Second" 5 || fail "$1: a click in full screen did not reach LoadSecondButton"
  xdotool key F11
  wait_log "Windowed: ${w0}x${h0}" 5 || fail "$1: a second F11 did not restore the window"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = "$w0" ] && [ "$HEIGHT" = "$h0" ] && [ "$X" = "$x0" ] && [ "$Y" = "$y0" ] ||
    fail "$1: F11 restored ${WIDTH}x${HEIGHT} at $X,$Y, not ${w0}x${h0} at $x0,$y0"
  kill -TERM "$game_pid"
  wait_exit 5
  [ "$status" = 0 ] || fail "$1: the game exited with $status"
}
full_screen "no-window-manager" "Full screen: a borderless window of 1600x1000"
openbox >"$work/openbox.out" 2>&1 &
wm_pid=$!
for ((i = 0; i < 50; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
full_screen "openbox" "Full screen: 1600x1000"
kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
echo "PASS"
