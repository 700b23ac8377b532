#!/usr/bin/env bash
# Treats from outside a run: buy a pack, watch a video to the end, invite three
# friends. Each is checked on screen and in the save file; none of them counts
# toward the lifetime treats.
source "$(dirname "$0")/scenario.bash"

cat > "$work/treats.pvs" <<'SCRIPT'
scene Menu
frames 1
press ConfirmOver13Button
frames 1
press SetScreenGetMoreTreatsButton
frames 2
expect GetMoreTreatsPanel active true

# A treat pack, confirmed in the store.
press Buy300
frames 1
store approve
frames 2
expect TreatsNotification active true
expect Canvas/GetMoreTreatsPanel/TreatsNotification/Text text "Congrats! You have received 300000 treats!"

# A purchase the player cancels shows why, in small print.
press Buy50
frames 1
store cancel
frames 2
expect Canvas/GetMoreTreatsPanel/TreatsNotification/Text text "Purchase failed for the following reason: UserCancelled"
expect Canvas/GetMoreTreatsPanel/TreatsNotification/Text fontSize 16

# A rewarded video watched to the end.
ad ready
frames 2
expect WatchAdsButton interactable true
press WatchAdsButton
frames 1
ad finished
frames 2
expect TreatsNotification active true

# Three friends invited, with the earlier notice dismissed first: the invite
# brings the notice back by itself.
press TreatsNotification
frames 1
expect TreatsNotification active false
press InviteButtonObject
frames 1
invite ann bob cy
frames 2
expect TreatsNotification active true
expect Canvas/GetMoreTreatsPanel/TreatsNotification/Text text "Congrats! You have received 300 treats!"
expect ProgressText text "3/100"

# Friend identifiers are data, whatever they look like, up to friends.txt's
# 128 bytes; a longer one is not a friend the network gives.
press InviteButtonObject
frames 1
invite "../../data" "a \"quoted\" friend" "line\nbreak" ann LONG_ID EDGE_ID
frames 2
expect ProgressText text "7/100"
SCRIPT
long_id=$(printf 'cat%.0s' $(seq 1 400))
edge_id="$(printf 'cat%.0s' $(seq 1 42))ab"
sed -i "s/LONG_ID/$long_id/; s/EDGE_ID/$edge_id/" "$work/treats.pvs"

"$PAWVALE" --headless --seed 7 --clock 2026-06-01T12:00:00 --data-dir "$work/data" --script "$work/treats.pvs" \
  --log "$work/log.txt"

"$PAWVALE" save check "$work/data/data"
"$PAWVALE" save show "$work/data/data" > "$work/save.json"

field() { grep -E "\"$1\": " "$work/save.json" | head -n 1 | sed -E 's/.*: ([^,]*),?$/\1/'; }
treats=$(field treats)
reward=$((treats - 300000 - 700))
case "$reward" in
  500|1000|2000|4000|15000) ;;
  *) echo "treats $treats: not 300000 + a video reward + 700"; exit 1 ;;
esac
[ "$(field totalTreats)" = "0" ] || { echo "totalTreats changed: $(field totalTreats)"; exit 1; }
[ "$(field invitesSoFar)" = "7" ] || { echo "invitesSoFar $(field invitesSoFar)"; exit 1; }
for friend in ann bob cy; do
  grep -q "\"$friend\": \"2026-06-01T" "$work/save.json" || { echo "friend $friend not saved with today's date"; exit 1; }
done
grep -q "\"$edge_id\"" "$work/save.json" || { echo "the 128-byte friend identifier was not kept"; exit 1; }
if grep -q "$long_id" "$work/save.json"; then echo "the 1200-byte friend identifier was kept"; exit 1; fi
grep -q '"../../data": "2026-06-01T' "$work/save.json" || { echo "the path-like friend identifier was not kept as a key"; exit 1; }
grep -q "Video completed. The player got $reward treats" "$work/log.txt" || { echo "no video log line"; exit 1; }
grep -q "ProcessPurchase: PASS. Product: '300k_treats'" "$work/log.txt" || { echo "no purchase log line"; exit 1; }
echo "treats from outside a run: pack, video ($reward) and invites credited"
