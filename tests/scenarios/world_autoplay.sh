#!/usr/bin/env bash
# Ten minutes of the autoplay from a fresh save: several runs end in game
# over, nothing logs an error, the same seed prints the same lines, and the
# save file it leaves loads and holds the treats of the last run's line.
source "$(dirname "$0")/scenario.bash"

for i in 1 2; do
  "$PAWVALE" --headless --autoplay --seconds 600 --seed 1 --clock 2026-06-01T12:00:00 \
    --data-dir "$work/data$i" >"$work/out$i.txt" 2>"$work/err$i.txt"
done
cat "$work/out1.txt"

cmp -s "$work/out1.txt" "$work/out2.txt" || { echo "the same seed played differently"; diff "$work/out1.txt" "$work/out2.txt"; exit 1; }
if grep -E "^error: " "$work/err1.txt"; then echo "the autoplay run logged errors"; exit 1; fi

total=$(wc -l < "$work/out1.txt")
wellFormed=$(grep -cE "^run [0-9]+: score [0-9]+, lives lost [0-9]+, ended by [a-z ]+( after [0-9]+ continues?)?, [0-9]+ s, treats [0-9]+$" "$work/out1.txt" || true)
[ "$total" -eq "$wellFormed" ] || { echo "$((total - wellFormed)) malformed lines"; exit 1; }
overs=$(grep -c "ended by game over" "$work/out1.txt" || true)
[ "$overs" -ge 2 ] || { echo "only $overs runs ended by game over"; exit 1; }

"$PAWVALE" save check "$work/data1/data"
"$PAWVALE" save show "$work/data1/data" > "$work/save.json"
saved=$(grep -E '"treats": ' "$work/save.json" | head -n 1 | sed -E 's/.*: ([0-9]+),?$/\1/')
last=$(tail -n 1 "$work/out1.txt" | sed -E 's/.*treats ([0-9]+)$/\1/')
[ "$saved" = "$last" ] || { echo "saved treats $saved, last line says $last"; exit 1; }
games=$(grep -E '"totalGamesPlayed": ' "$work/save.json" | head -n 1 | sed -E 's/.*: ([0-9]+),?$/\1/')
[ "$games" = "$overs" ] || { echo "$games games saved, $overs game overs printed"; exit 1; }
echo "autoplay: $total runs, $overs game overs, repeatable, save file valid"
