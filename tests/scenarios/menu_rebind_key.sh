#!/usr/bin/env bash
# A player puts "lane up" on the I key in the settings: in the run I moves the
# cat and W no longer does; the choice is in preferences.json (not in the save
# file) and holds at the next start; "Default keys" brings W back.
source "$(dirname "$0")/scenario.bash"

play 'scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
frames 2
key pause
frames 1
press ButtonMainMenu
frames 1
press GoToMainMenuButton
scene Menu
frames 1
press SettingsButton
frames 1
press KeysAndTextButton
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyUpButton/Text text "Up / W"
press KeyUpButton
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyUpButton/Text text "Press a key..."
# Esc while it waits keeps the old key (and stays on the panel).
key escape
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyUpButton/Text text "Up / W"
expect Canvas/KeysAndTextPanel active true
press KeyUpButton
frames 1
key i
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyUpButton/Text text "I"
key escape
frames 1
expect Canvas/SettingsPanel active true
key escape
frames 1
key enter
scene Game
frames 2
key w
frames 1
expect Cat position -6,0,0
key i
frames 1
expect Cat position -6,2,0' || fail "rebinding lane up to I"

grep -q '"keyBindings"' "$work/data/preferences.json" || fail "the keys are not in preferences.json"
grep -q '"i"' "$work/data/preferences.json" || fail "the I key is not in preferences.json"
"$PAWVALE" save show "$work/data/data" | grep -qi 'keyBindings' && fail "the keys went into the save file"

play 'scene Menu
frames 1
press StartGameButton
scene Game
frames 2
key i
frames 1
expect Cat position -6,2,0
key up
frames 1
expect Cat position -6,2,0' || fail "the next start does not keep I for lane up"

play 'scene Menu
frames 1
press SettingsButton
frames 1
press KeysAndTextButton
frames 1
press ResetKeysButton
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyUpButton/Text text "Up / W"
# Left with the pad while it waits for a key: the next key is the game'"'"'s again.
press KeyDownButton
frames 1
pad b
frames 1
expect Canvas/SettingsPanel active true
key escape
frames 1
expect Canvas/MainMenuPanel active true
press SettingsButton
frames 1
press KeysAndTextButton
frames 1
expect Canvas/KeysAndTextPanel/KeysCard/KeyDownButton/Text text "Down / S"
key escape
frames 1
key escape
frames 1
press StartGameButton
scene Game
frames 2
key w
frames 1
expect Cat position -6,2,0' || fail "Default keys did not bring W back"
echo "ok"
