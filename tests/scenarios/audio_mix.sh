#!/usr/bin/env bash
# What the player hears, recorded headless with --audio-out and measured with
# sox: the menu purrs, a run has music (louder than the purring), nothing
# clips, and with the volume at 0 the menu is silent.
source "$(dirname "$0")/scenario.bash"
command -v sox >/dev/null || fail "sox is needed to measure the recordings"

record() {  # record NAME SCRIPT_TEXT
  printf '%s\n' "$2" > "$PAWVALE_WORK/$1.pvs"
  "$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "$data" \
    --log "$PAWVALE_WORK/log.txt" --script "$PAWVALE_WORK/$1.pvs" --audio-out "$PAWVALE_WORK/$1.wav"
}
# stat FILE FROM LENGTH FIELD: one figure of sox's stats over a stretch of the file.
stat() { sox "$1" -n trim "$2" "$3" stats 2>&1 | awk -v f="$4" '$0 ~ "^" f {print $(NF)}'; }
louder() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "-inf" && a + 0 > b + 0) }'; }

# 1. The menu of a first launch purrs.
record menu 'scene Menu
wait 4'
menuRms=$(stat "$PAWVALE_WORK/menu.wav" 0.5 3.5 "RMS lev dB")
louder "$menuRms" -45 || fail "the menu should purr; its level is $menuRms dB"

# 2. A first run plays music; then the run is left for the menu.
record run 'scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 7
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 1'
runRms=$(stat "$PAWVALE_WORK/run.wav" 1.5 5 "RMS lev dB")
louder "$runRms" -32 || fail "the run should have music; its level is $runRms dB"
louder "$runRms" "$menuRms" || fail "the music ($runRms dB) should be louder than the purring ($menuRms dB)"

for f in menu run; do
  peak=$(stat "$PAWVALE_WORK/$f.wav" 0 100000 "Pk lev dB")
  louder -0.05 "$peak" || fail "$f.wav reaches full scale ($peak dB)"
done

# 3. Volume 0 in the settings: after the slider's click the menu falls silent,
# and stays silent the next time it opens.
record settings 'scene Menu
frames 1
press SettingsButton
frames 1
slider VolumeSlider 0
wait 3'
tail=$(stat "$PAWVALE_WORK/settings.wav" 1 2 "Max level")
[ "$tail" = "0.000000" ] || fail "the menu at volume 0 should be silent; its peak is $tail"
record quiet 'scene Menu
wait 3'
all=$(stat "$PAWVALE_WORK/quiet.wav" 0 100000 "Max level")
[ "$all" = "0.000000" ] || fail "the menu opened at volume 0 should be silent; its peak is $all"

echo "menu $menuRms dB, run $runRms dB, silent at volume 0"
