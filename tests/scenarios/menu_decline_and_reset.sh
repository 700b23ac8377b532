#!/usr/bin/env bash
# Declining the age question stores nothing, so the question comes back on the
# next start. Resetting progress (after its confirmation) deletes the save file,
# and the next start begins afresh.
source "$(dirname "$0")/scenario.bash"
save="$data/data"

# 1. Decline: the age question is asked again next time.
play 'scene Menu
frames 1
expect Canvas/AgeScreenPanel active true
press DeclineOver13Button'
[ -e "$save" ] || fail "the first start did not write a save file"
play 'scene Menu
frames 1
expect Canvas/AgeScreenPanel active true
expect Canvas/MainMenuPanel active false'

# 2. Answer yes, play a first run and buy treats: all of it is kept.
play 'scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 1
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 1
press Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton
frames 1
press Buy50
frames 2
store approve
frames 3'
play 'scene Menu
frames 1
expect Canvas/AgeScreenPanel active false
expect TreatsAmountInMainMenu text "50000"'

# 3. Cancelling the reset keeps everything; confirming it deletes the save.
play 'scene Menu
frames 1
press SettingsButton
frames 1
press ResetProgressButton
frames 1
expect Canvas/SettingsPanel/ResetConfirmation active true
press CancelResetButton
frames 1
expect Canvas/SettingsPanel/ResetConfirmation active false'
[ -e "$save" ] || fail "cancelling the reset removed the save file"
play 'scene Menu
frames 1
press SettingsButton
frames 1
press ResetProgressButton
frames 1
press ConfirmResetButton'
[ ! -e "$save" ] || fail "the reset left the save file"

# 4. The next start is a new player's.
play 'scene Menu
frames 1
expect Canvas/AgeScreenPanel active true
expect TreatsAmountInMainMenu text "0"'
echo "menu_decline_and_reset: passed"
