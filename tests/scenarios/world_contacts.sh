#!/usr/bin/env bash
# A seeded run seen from the middle lane: items meet the cat through the
# physics, and the displays follow the rules. Luck moves only by clovers (+2)
# and octopuses (-10), within -25..25, so it is worked out from the log's
# item lines; the lives and score displays show the cat's and the run's
# numbers; every item met scores its points.
source "$(dirname "$0")/scenario.bash"

cat > "$work/stand.pvs" <<SCRIPT
scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 90
dump $work/dump.json
SCRIPT

"$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "$work/data" --script "$work/stand.pvs" \
  --log "$work/log.txt" 2>"$work/err.txt"
if grep -E "^error: " "$work/log.txt"; then echo "errors in the log"; exit 1; fi

items='^(HPIncrease|HPDecrease|Electricity|Water|BlowDryer|LuckUp|LuckDown|ScoreBoost|Fureball|RandomCutesy)$'
met=$(grep -cE "$items" "$work/log.txt" || true)
[ "$met" -ge 5 ] || { echo "only $met items met in 90 s"; exit 1; }

luck=0
while read -r line; do
  case "$line" in
    LuckUp) luck=$((luck + 2 > 25 ? 25 : luck + 2)) ;;
    LuckDown) luck=$((luck - 10 < -25 ? -25 : luck - 10)) ;;
  esac
done < "$work/log.txt"

flat=$(tr -d ' \n' < "$work/dump.json")
shownText() {
  grep -oE "\"path\":\"[^\"]*/$1\"([^{}]|\{[^{}]*\})*\"text\":\{\"text\":\"[^\"]*\"" <<<"$flat" |
    sed -E 's/.*"text":"([^"]*)"$/\1/'
}
field() { grep -oE "\"class\":\"$1\",[^}]*\"$2\":\"[^\"]*\"" <<<"$flat" | sed -E "s/.*\"$2\":\"([^\"]*)\"$/\1/"; }

# The dump drops the displays' leading space along with the others.
[ "$(shownText LuckAmount)" = "$luck" ] || { echo "luck shows $(shownText LuckAmount), the items say $luck"; exit 1; }
[ "$(field Cat luck)" = "$luck" ] || { echo "the cat's luck is $(field Cat luck), the items say $luck"; exit 1; }
hp=$(field Cat HP)
[ "$(shownText HPAmount)" = "$((hp > 0 ? hp : 0))" ] || { echo "lives show $(shownText HPAmount), the cat has $hp"; exit 1; }
score=$(field GameControl score)
[ "$(shownText ScoreText)" = "$score" ] || { echo "the score shows $(shownText ScoreText), the run has $score"; exit 1; }
[ "$score" -ge $((3 * met)) ] || { echo "score $score is less than 3 points for each of $met items"; exit 1; }
echo "contacts: $met items met, luck $luck, $hp lives, score $score"
