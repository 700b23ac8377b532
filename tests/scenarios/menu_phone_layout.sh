#!/usr/bin/env bash
# A player on a phone (--layout phone): a tap just beside a small check box
# still reaches it, the upgrade rows come every other one at a time with a
# page button for the rest, and the privacy statement turns its pages. The
# same tap on a desktop layout misses; an unknown layout is refused.
source "$(dirname "$0")/scenario.bash"

# The settings and the shop open after the first run.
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
frames 1'

# 12 units under the sound effects' box on a phone (its touch area), between rows on a desktop.
tap_beside_sound_effects='scene Menu
frames 1
press SettingsButton
frames 30
expect SoundFXToggle isOn true
tap 330 400
frames 2'

play "$tap_beside_sound_effects
expect SoundFXToggle isOn true" "$data" --layout desktop || fail "a tap beside the box changed it on a desktop"
play "$tap_beside_sound_effects
expect SoundFXToggle isOn false
tap 330 400
frames 2
expect SoundFXToggle isOn true" "$data" --layout phone || fail "a tap beside the box did not reach it on a phone"

play 'scene Menu
frames 1
press ShopButton
frames 2
press SetScreenPickupsButton
frames 2
expect Canvas/ShopPanel/UpgradesTab/Pickup0 active true
expect Canvas/ShopPanel/UpgradesTab/Pickup1 active false
expect Canvas/ShopPanel/UpgradesTab/Pickup7 active true
expect PreviousRowsButton interactable false
press NextRowsButton
frames 2
expect Canvas/ShopPanel/UpgradesTab/Pickup0 active false
expect Canvas/ShopPanel/UpgradesTab/Pickup1 active true
expect Canvas/ShopPanel/UpgradesTab/Pickup8 active true
expect NextRowsButton interactable false
press PreviousRowsButton
frames 2
expect Canvas/ShopPanel/UpgradesTab/Pickup0 active true
press Canvas/ShopPanel/SetScreenHomeButton
frames 2
press SettingsButton
frames 2
press ViewPrivacyPolicyButton
frames 2
expect Canvas/PrivacyPanel/PrivacyPageButton/Text text More
press PrivacyPageButton
frames 1
expect Canvas/PrivacyPanel/PrivacyPageButton/Text text Start' "$data" --layout phone --screenshot "$work/phone-privacy.png" ||
  fail "the phone's pages"
[ -s "$work/phone-privacy.png" ] || fail "no screenshot of the phone layout"

status=0
"$PAWVALE" --headless --data-dir "$data" --layout tablet > /dev/null 2> "$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "--layout tablet exited with $status"
grep -q -- "--layout" "$work/err.txt" || fail "the refusal names the option: $(cat "$work/err.txt")"
echo "ok"
