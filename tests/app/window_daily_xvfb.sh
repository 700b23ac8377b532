#!/usr/bin/env bash
# The daily run's replay checked in a real X window (Xvfb): a daily run is
# played headless and its kept replay shared into the downloads folder beside
# a copy whose score was raised; in the window, Records → Watch a replay lists
# both; the raised one is refused with its reason, the real one plays at 4×
# to "Checked: this run scores N", and Close goes back to the records screen.
#
# Needs PAWVALE (the game), PAWVALE_WORK (a scratch folder). Skips, exit 0,
# only when Xvfb is not installed.
set -u

source "$(dirname "$0")/xvfb_game.bash"
need_tools xdotool import convert python3

# --- A daily run, played headless, its best kept and shared.
mkdir -p "$work/downloads"
export XDG_DOWNLOAD_DIR="$work/downloads"
cat >"$work/daily.pvs" <<'PVS'
scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 2
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 2
press DailyRunButton
scene Game
frames 40
key up
frames 60
key down
until Canvas/GameOverPanel/DailyResultCard active true 900
frames 3
press ButtonMainMenu
scene Menu
frames 2
press RecordsButton
frames 1
press ShareReplayButton
frames 2
PVS
env -u DISPLAY "$PAWVALE" --headless --clock 2027-01-04T10:00:00 --data-dir "$work/data" \
  --script "$work/daily.pvs" >"$work/headless.out" 2>&1 || fail "the daily run did not play: $(tail -n3 "$work/headless.out")"
shared=$(ls "$work/downloads"/pawvale-daily-2027-01-04-*.json 2>/dev/null | head -n1)
[ -s "$shared" ] || fail "Share put no replay in the downloads folder"
score=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["daily"]["score"])' "$shared")
python3 - "$shared" "$work/downloads/pawvale-daily-2027-01-04-99999.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
r["daily"]["score"] += 1000
json.dump(r, open(sys.argv[2], "w"))
PY
# The raised copy is the newer file: first in the list.
touch -d '2027-01-04 12:00' "$shared"
touch -d '2027-01-04 12:05' "$work/downloads/pawvale-daily-2027-01-04-99999.json"
rm -f "$work/data"/daily-*.json  # only the downloads folder's two

# --- The window.
start_xvfb
"$PAWVALE" --data-dir "$work/data" --log "$log" >"$work/game.out" 2>&1 &
game_pid=$!
wait_window
wait_log "Scene: Menu" 10 || fail "the game did not reach the menu"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
xdotool windowfocus --sync "$wid" || fail "could not focus the window"
click() {  # click X Y: canvas units from the bottom-left corner
  xdotool mousemove --window "$wid" "$1" $((720 - $2)) click 1
  sleep 0.4
}
sleep 0.5
click 432 248  # Records
click 640 42   # Watch a replay
click 640 525  # the first row: the raised copy
sleep 0.5
click 395 688  # 4x
wait_log "Replay: Not checked: the replay says its daily run scored $((score + 1000)), but played back it scores $score" 90 ||
  fail "the raised score was not refused"
import -window root "$work/refused.png"
click 1190 688  # Close
wait_log "Scene: Menu" 10
for ((i = 0; i < 50; i++)); do [ "$(grep -c "Scene: Menu" "$log")" -ge 2 ] && break; sleep 0.1; done
sleep 0.5
click 640 42   # Watch a replay (the records screen is open again)
click 640 459  # the second row: the real one
sleep 0.5
xdotool key 4
wait_log "Replay: Checked: this run scores $score" 90 || fail "the shared replay was not checked"
sleep 0.3
import -window root "$work/checked.png"
# The verdict's card: dark, with green letters in the middle of the view.
read -r r g b <<<"$(convert "$work/checked.png" -crop 900x150+$((X + 190))+$((Y + 285)) -resize 1x1! \
  -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:)"
[ "$g" -gt "$r" ] || fail "the verdict card is not green on dark ($r $g $b)"
xdotool key Escape
for ((i = 0; i < 50; i++)); do [ "$(grep -c "Scene: Menu" "$log")" -ge 3 ] && break; sleep 0.1; done
[ "$(grep -c "Scene: Menu" "$log")" -ge 3 ] || fail "closing the replay did not go back to the game"
kill -TERM "$game_pid"
wait_exit 10
[ "$status" = 0 ] || fail "the window exited with $status"
echo "ok: a shared daily replay checked in the window, a raised score refused"
