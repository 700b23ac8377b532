#!/usr/bin/env bash
# A damaged save on a full disk: the first start keeps the damaged file
# aside and plays on from the previous save, but cannot write it back; the
# next start, with room again, finds no save file and still goes on from the
# previous save (and says so) instead of starting a new player.
source "$(dirname "$0")/scenario.bash"
mkdir -p "$data"
cp "$PAWVALE_SOURCE_DIR/tests/fixtures/saves/0.1.0/data" "$data/data.previous"
printf 'not a save file' > "$data/data"

# The disk is "full": no file of the game may grow past 1 KiB (the save is
# larger). Writes then fail instead of stopping the game.
(
  trap '' XFSZ
  ulimit -f 1
  play 'scene Menu
frames 2
expect SaveNoticeCard active true
expect TreatsAmountInMainMenu text "45867"'
)
[ ! -e "$data/data" ] || fail "a save file was written on the full disk"
[ "$(cat "$data/data.damaged-20260601-120000")" = "not a save file" ] || fail "the damaged file was not kept"
cmp -s "$data/data.previous" "$PAWVALE_SOURCE_DIR/tests/fixtures/saves/0.1.0/data" || fail "data.previous changed"

# Room again: the progress is the previous save's, and it is written back.
play 'scene Menu
frames 2
expect TreatsAmountInMainMenu text "45867"
expect Canvas/SaveNotice/SaveNoticeCard/Text text "Your save file was missing. Your progress was restored from the previous save."'
shown=$("$PAWVALE" save show "$data/data")
grep -qx '  "treats": 45867,' <<<"$shown" || fail "the save file does not hold the progress"
cmp -s "$data/data.previous" "$PAWVALE_SOURCE_DIR/tests/fixtures/saves/0.1.0/data" || fail "data.previous changed"
echo "full disk: the damaged save was kept aside, and the progress survived the next start"
