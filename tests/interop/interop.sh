#!/bin/bash
# The save file against a real .NET peer (Mono's BinaryFormatter), both ways:
#  1. the peer writes unusual progress; our game loads every field as written,
#     and saving it again gives the peer's bytes back;
#  2. our game writes progress; the peer loads it and finds every field;
#  3. the same values with the same dictionary history give identical bytes;
#  4. values the game keeps as read (date kinds, a null name, "" twice) come
#     back byte for byte when the game loads the peer's file and saves it.
# Needs mcs and mono (Debian: mono-mcs, mono-runtime); skipped without them.
set -euo pipefail

if ! command -v mcs >/dev/null 2>&1 || ! command -v mono >/dev/null 2>&1; then
  echo "interop: mcs or mono is not installed; skipped"
  exit 0
fi
: "${PAWVALE:?PAWVALE must name the game binary}"
: "${PAWVALE_SOURCE_DIR:?}"
: "${PAWVALE_WORK:?}"

ours_tests="$(dirname "$PAWVALE")/test_data"
[ -x "$ours_tests" ] || { echo "interop: $ours_tests not built"; exit 1; }

work="$PAWVALE_WORK"
rm -rf "$work"
mkdir -p "$work"/{ours,theirs,twin,resaved,odd,odd-resaved}

# The output's name is the library name the classes are written under.
mcs -nologo -out:"$work/GameModel.exe" "$PAWVALE_SOURCE_DIR/tests/interop/peer.cs"
peer() { mono "$work/GameModel.exe" "$@"; }

peer write-theirs "$work/theirs/data"
peer write-twin "$work/twin/data"
peer write-odd "$work/odd/data"

echo "== our side: write ours, load theirs, save theirs again"
PAWVALE_INTEROP_DIR="$work" "$ours_tests" --gtest_filter='InteropFiles.*' --gtest_brief=1 > "$work/ours.log" 2>&1 \
  || { cat "$work/ours.log"; echo "interop: our side failed"; exit 1; }
if grep -q SKIPPED "$work/ours.log"; then cat "$work/ours.log"; echo "interop: our side skipped"; exit 1; fi

echo "== the peer reads the file our game wrote"
peer check "$work/ours/data"

echo "== byte for byte"
cmp "$work/ours/data" "$work/twin/data"
cmp "$work/theirs/data" "$work/resaved/data"
cmp "$work/odd/data" "$work/odd-resaved/data"

echo "== the save tools on the peer's file"
"$PAWVALE" save check "$work/theirs/data"
"$PAWVALE" save show "$work/theirs/data" > "$work/theirs.json"
grep -q '"100003": "2026-01-01T00:00:00.5000000"' "$work/theirs.json"
grep -q '"leaderboardsName": "Sir Whiskers' "$work/theirs.json"

echo "interop: the peer and the game agree"
