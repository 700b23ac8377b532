#!/usr/bin/env bash
# A player's save file gets damaged: the game keeps it aside, goes on from the
# save before it, and says so in the menu. A save that cannot be written is
# told once, and the game goes on.
source "$(dirname "$0")/scenario.bash"
save="$data/data"

# 1. A first start, and the age question answered: the second save keeps the first.
play 'scene Menu
frames 1
expect SaveNoticeCard active false
press ConfirmOver13Button
frames 1'
[ -e "$data/data.previous" ] || fail "no data.previous after the second save"

# 2. The save file is damaged; the next start restores the previous save and says where the damaged one is.
printf 'not a save file' > "$save"
play "scene Menu
frames 2
expect SaveNoticeCard active true
expect Canvas/SaveNotice/SaveNoticeCard/Text text \"Your saved progress was damaged. Your progress was restored from the previous save. The damaged file was kept as $data/data.damaged-20260601-120000.\"
press SaveNoticeCard
frames 1
expect SaveNoticeCard active false"
[ "$(cat "$data/data.damaged-20260601-120000")" = "not a save file" ] || fail "the damaged file was not kept"
"$PAWVALE" save check "$save" > /dev/null || fail "the restored save does not load"

# 3. A start whose save cannot be written (the file is a link into a folder that is gone) tells the
# player once and still reaches the menu.
rm -f "$PAWVALE_WORK/log.txt"
mkdir -p "$PAWVALE_WORK/linked"
ln -s "$PAWVALE_WORK/gone/data" "$PAWVALE_WORK/linked/data"
play 'scene Menu
frames 2
expect Canvas/SaveNotice/SaveNoticeCard/Text text "Progress could not be saved: its folder is missing."
press ConfirmOver13Button
frames 1
expect Canvas/SaveNotice/SaveNoticeCard/Text text "Progress could not be saved: its folder is missing."' "$PAWVALE_WORK/linked"
grep -q "Created the game data file." "$PAWVALE_WORK/log.txt" && fail "a save that failed was logged as created"
echo "save recovery: damaged file kept, previous save restored, failed save told"
