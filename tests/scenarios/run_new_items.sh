#!/usr/bin/env bash
# A player keeps playing until the lifetime treats open the first unlock step.
# The next run starts with the new-items notice: the run is held, a finger
# that was already down does not close it, a fresh tap does, and the run goes
# on. The run after that has no notice.
source "$(dirname "$0")/scenario.bash"
startRun='scene Menu
frames 1
press StartGameButton
scene Game
frames 2'

play 'scene Menu
frames 1
press ConfirmOver13Button
frames 1' || fail "no age question on a fresh save"

noticeRun="$startRun
expect Canvas/NewItemsUnlocked active true
expect Canvas/NewItemBG active true
expect Canvas/NewItemsUnlocked/Image sprite item_scoreboost
# The run is held: no points, the cat sits still.
wait 3
expect ScoreText text \" 0\"
expect Cat sprite cat_idle
# A finger already on the screen does not close it.
touch moved 640 360
frames 1
touch ended 640 360
frames 1
expect Canvas/NewItemsUnlocked active true
# A tap does, and the run goes on.
tap 640 360
frames 2
expect Canvas/NewItemsUnlocked active false
expect Canvas/NewItemBG active false
until ScoreText text \" 1\" 30
# The new item is in the legend now.
key pause
frames 1
expect Canvas/LegendScrollviewImages/LegendContentImages/ScoreBoost active true
expect Canvas/LegendScrollviewImages/LegendContentImages/LockedScoreBoost active false"

# Each run either starts with the notice (checked to the end) or is played
# to game over, banking its treats toward the first unlock step.
noticed=0
for runs in 1 2 3 4 5 6 7 8; do
  if play "$noticeRun"; then
    noticed=1
    break
  fi
  grep -q "step.pvs:6: expect Canvas/NewItemsUnlocked active true" "$work/stderr.txt" ||
    { cat "$work/stderr.txt" >&2; fail "the notice did not hold the run until a fresh tap"; }
  play "$startRun
until Canvas/GameOverPanel active true 600
press ButtonMainMenu
scene Menu
frames 1" || { cat "$work/stderr.txt" >&2; fail "run $runs did not end in the menu"; }
done
[ "$noticed" = 1 ] || fail "no new-items notice after $runs runs"
echo "the notice came up at the start of run $runs"

play "$startRun
wait 1
expect Canvas/NewItemsUnlocked active false
expect Canvas/NewItemBG active false" || { cat "$work/stderr.txt" >&2; fail "the notice came again"; }

if grep -E "^error: " "$work/log.txt"; then fail "the runs logged errors"; fi
echo "new items: one notice, held until a fresh tap"
