#!/usr/bin/env bash
# A player changes every setting of the menu; each one is in the save file
# afterwards, and the settings screen shows them again on the next start.
source "$(dirname "$0")/scenario.bash"

# The settings open after the first run.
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

play 'scene Menu
frames 1
press SettingsButton
frames 1
slider VolumeSlider 33
toggle SoundFXToggle off
toggle CalmToggle on
toggle MediumToggle off
toggle BouncyToggle off
dropdown SpawnModeDropdown 1
dropdown DifficultyDropdown 3
toggle OneHandControlsToggle on
toggle LeftHandedToggle on
frames 1
expect VolumeValue text "33"'

"$PAWVALE" save show "$data/data" > "$PAWVALE_WORK/save.json"
expect_field() {  # expect_field NAME VALUE: a line "NAME": VALUE in the save
  grep -Eq "^ *\"$1\": $2,?\$" "$PAWVALE_WORK/save.json" ||
    fail "$1 is not $2 in the save: $(grep -E "\"$1\"" "$PAWVALE_WORK/save.json" || echo missing)"
}
expect_field volume '33(\.0*)?'
expect_field enableSoundFX false
expect_field calmMusic true
expect_field mediumMusic false
expect_field bouncyMusic false
expect_field spawnMode 1
expect_field userDifficulty 3
expect_field isOneHandControls true
expect_field isLeftHanded true
expect_field userIsOver13 true
grep -q '"Settings"' "$data/analytics.jsonl" || fail "opening the settings was not reported"

# The next start shows the same settings.
play 'scene Menu
frames 1
press SettingsButton
frames 1
expect VolumeSlider value 33
expect VolumeValue text "33"
expect SoundFXToggle isOn false
expect CalmToggle isOn true
expect MediumToggle isOn false
expect BouncyToggle isOn false
expect SpawnModeDropdown value 1
expect DifficultyDropdown value 3
expect OneHandControlsToggle isOn true
expect LeftHandedToggle isOn true'
echo "menu_settings: passed"
