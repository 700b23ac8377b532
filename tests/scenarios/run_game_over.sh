#!/usr/bin/env bash
# A new player's first run ends with too few treats for a continue: the offer
# never shows, the run is over, one of the six game-over text sequences plays
# (which one is drawn at random, so any of them passes), the run's treats are
# banked once, and the main-menu button leaves at once for a menu that shows
# the new high score.
source "$(dirname "$0")/scenario.bash"

cat > "$work/over.pvs" <<SCRIPT
scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
frames 2
until Canvas/GameOverPanel active true 600
expect Canvas/SaveMePanel active false
expect Canvas/ButtonPausePlay active false
expect Canvas/ButtonUp active false
expect Canvas/ButtonDown active false
expect Canvas/ButtonMainMenu active true
expect Canvas/GameOverPanel/PlayAgainButton active true
frames 1
dump $work/over.json
wait 45
dump $work/later.json
press ButtonMainMenu
scene Menu
frames 1
SCRIPT

"$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "$work/data" --log "$work/log.txt" \
  --script "$work/over.pvs" >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; fail "the run script failed"; }

# The text of an object in a dump (JSON escapes kept: a line break reads \n).
textOf() {  # textOf DUMP PATH
  awk -v path="\"path\": \"$2\"" '
    index($0, path) { found = 1; next }
    found && /"path": / { exit }
    found && /^ *"text": "/ { sub(/^ *"text": "/, ""); sub(/",?$/, ""); print; exit }
  ' "$1"
}

score=$(textOf "$work/over.json" "Canvas/StatusBGTreats/ScoreText" | tr -d ' ')
[[ "$score" =~ ^[0-9]+$ ]] || fail "no score on the game-over screen ($score)"
first=$(textOf "$work/over.json" "Canvas/GameOverPanel/GameOverText")
later=$(textOf "$work/later.json" "Canvas/GameOverPanel/GameOverText")
echo "score $score; game-over text: \"$first\", 45 s later: \"$later\""

# Each sequence's first text and its text 45 s later.
scene='This is the end of the run.'
case "$first|$later" in
  "You got $score treats.\\nAstonishing.|You got $score treats.\\nAstonishing.") ;;
  "$scene|Of course it is! What are you doing staring at a 'game over' screen?") ;;
  "$scene|What are you waiting for? Nothing is going to happen.") ;;
  "Knock knock.|There is no knock knock jokes here, you've wasted your time.") ;;
  "Do you like haikus?|Oh wait, it's the same one. My bad.") ;;
  "I have only two words to say to you right now.|Lorem Ipsum ;)") ;;
  *) fail "not one of the game-over sequences: \"$first\" then \"$later\"" ;;
esac

# The next start of the game shows the banked run in the menu.
printf 'scene Menu\nframes 1\nexpect HighScore text "High Score: %s"\nexpect TreatsAmountInMainMenu text "%s"\n' \
  "$score" "$score" > "$work/menu.pvs"
"$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "$work/data" --script "$work/menu.pvs" \
  >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; fail "the menu does not show the banked run"; }

"$PAWVALE" save show "$work/data/data" > "$work/save.json"
field() { grep -E "\"$1\": " "$work/save.json" | head -n 1 | sed -E 's/.*: ([^,]*),?$/\1/'; }
[ "$(field treats)" = "$score" ] || fail "saved treats $(field treats), the run scored $score"
[ "$(field totalTreats)" = "$score" ] || fail "saved lifetime treats $(field totalTreats), the run scored $score"
[ "$(field highScore)" = "$score" ] || fail "saved high score $(field highScore)"
[ "$(field totalGamesPlayed)" = "1" ] || fail "saved games played $(field totalGamesPlayed)"
if grep -E "^error: " "$work/log.txt"; then fail "the run logged errors"; fi
echo "game over: offer skipped, text sequence plays, treats banked once"
