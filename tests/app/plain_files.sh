#!/usr/bin/env bash
# Files that are not what they seem, and disks that fail, from the command
# line: a second copy on one data folder refuses and changes nothing; fifos,
# devices, link loops, files the game may not read and files far too large
# are each one line, never a hang; outputs on a full disk are one line and a
# failing exit, with nothing half-written left; balance --out keeps to an
# empty folder or an earlier report.
#
# Permission denial is tested with the game run as user "nobody" (setpriv),
# since root reads any file. Needs PAWVALE, PAWVALE_SOURCE_DIR, PAWVALE_WORK.
set -u
: "${PAWVALE:?set PAWVALE to the game binary}"
: "${PAWVALE_SOURCE_DIR:?set PAWVALE_SOURCE_DIR to the source tree}"
: "${PAWVALE_WORK:?set PAWVALE_WORK to a scratch folder}"
unset DISPLAY WAYLAND_DISPLAY

work=$PAWVALE_WORK
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME ARGS...: runs the game (at most 30 s: a hang is a failure), keeping
# status, stdout and stderr.
run() {
  local name=$1
  shift
  timeout 30 "$PAWVALE" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
expect_status() {
  local got
  got=$(cat "$work/$1.status")
  [ "$got" = "$2" ] || fail "$1: exit $got, expected $2; stderr: $(head -c 400 "$work/$1.err")"
}
# expect_line NAME PATTERN: PATTERN is on standard error.
expect_line() {
  grep -Eq -- "$2" "$work/$1.err" || fail "$1: stderr does not match '$2': $(head -c 600 "$work/$1.err")"
}
# expect_one_line NAME PATTERN: standard error is that one line.
expect_one_line() {
  local lines
  lines=$(wc -l <"$work/$1.err")
  [ "$lines" = 1 ] || fail "$1: $lines lines on stderr: $(head -c 400 "$work/$1.err")"
  expect_line "$1" "$2"
}
game=(--headless --seed 3 --clock 2026-06-01T12:00:00)

# A game that still waits on a fifo would also read devices without end and
# replace what it should write to: stop before anything else.
mkfifo "$work/probe"
timeout 5 "$PAWVALE" save check "$work/probe" >/dev/null 2>&1
if [ $? = 124 ]; then
  echo "FAIL: $PAWVALE waits on a fifo: a build from before plain-file reading; nothing else was run"
  exit 1
fi
rm -f "$work/probe"

# --- One copy per data folder.
mkdir -p "$work/shared"
run first "${game[@]}" --data-dir "$work/shared" --frames 30
expect_status first 0
cp "$work/shared/data" "$work/data.before"
ls "$work/shared" >"$work/files.before"
# A copy that keeps running, holding the folder.
"$PAWVALE" "${game[@]}" --data-dir "$work/shared" --dt 1 --frames 100000000 >"$work/holder.out" 2>"$work/holder.err" &
holder=$!
trap 'kill "$holder" 2>/dev/null' EXIT
for _ in $(seq 200); do
  ls -l "/proc/$holder/fd" 2>/dev/null | grep -q pawvale.lock && break
  sleep 0.05
done
ls -l "/proc/$holder/fd" 2>/dev/null | grep -q pawvale.lock || fail "the first copy did not take the folder"
for second in headless autoplay; do
  extra=()
  [ $second = autoplay ] && extra=(--autoplay --seconds 60)
  run "second-$second" "${game[@]}" --data-dir "$work/shared" "${extra[@]}"
  expect_status "second-$second" 2
  expect_one_line "second-$second" "^pawvale: the game is already open with the data folder $work/shared; close that copy first$"
done
cmp -s "$work/shared/data" "$work/data.before" || fail "the second copy changed the save"
ls "$work/shared" | cmp -s - "$work/files.before" || fail "the second copy left files: $(ls "$work/shared")"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
run after "${game[@]}" --data-dir "$work/shared" --frames 5
expect_status after 0

# --- Files that are not plain files, and files too large: one line each.
mkdir -p "$work/odd"
mkfifo "$work/odd/fifo"
ln -s loop-b "$work/odd/loop-a"
ln -s loop-a "$work/odd/loop-b"
truncate -s 65M "$work/odd/huge"
printf '{}' >"$work/odd/secret"
chmod 000 "$work/odd/secret"
chmod 755 "$work/odd"
while IFS='|' read -r name file says; do
  run "check-$name" save check "$file"
  expect_status "check-$name" 1
  expect_one_line "check-$name" "$says"
  run "show-$name" save show "$file"
  expect_status "show-$name" 1
  expect_one_line "show-$name" "$says"
  run "replay-$name" --headless --replay "$file"
  expect_status "replay-$name" 2
  expect_one_line "replay-$name" "$says"
done <<EOF
fifo|$work/odd/fifo|is not a plain file \(a fifo\)
zero|/dev/zero|is not a plain file \(a device\)
loop|$work/odd/loop-a|a loop of symbolic links
huge|$work/odd/huge|is larger than (16|64) MiB
EOF
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  timeout 30 "${nobody[@]}" "$PAWVALE" save check "$work/odd/secret" >"$work/denied.out" 2>"$work/denied.err"
  echo $? >"$work/denied.status"
  expect_status denied 1
  expect_one_line denied "secret: permission denied$"
fi

# The data folder's own files in odd shapes: the game starts, says what it
# found in one line, and never hangs.
odd_data() {  # NAME FILE MAKE...: a data folder whose FILE is made by MAKE
  local name=$1 file=$2
  shift 2
  rm -rf "$work/data-$name"
  mkdir -p "$work/data-$name"
  (cd "$work/data-$name" && "$@" "$file")
  run "data-$name" "${game[@]}" --data-dir "$work/data-$name" --frames 30
  expect_status "data-$name" 0
}
odd_data fifo data mkfifo
expect_line data-fifo "data is not a plain file \(a fifo\)\); kept it as data.damaged-"
odd_data zero data ln -s /dev/zero
expect_line data-zero "data is not a plain file \(a device\)\); kept it as data.damaged-"
odd_data loop data ln -s data
expect_line data-loop "data: a loop of symbolic links\); left it as it is"
[ -L "$work/data-loop/data" ] || fail "the link loop was replaced"
odd_data prefs-fifo preferences.json mkfifo
expect_line data-prefs-fifo "Preferences not read \(.*is not a plain file \(a fifo\)\)"
odd_data prefs-zero preferences.json ln -s /dev/zero
expect_line data-prefs-zero "Preferences not read \(.*is not a plain file \(a device\)\)"
odd_data friends-fifo friends.txt mkfifo
mkdir -p "$work/data-deep"
python3 -c 'print("{\"a\":" * 10000 + "1" + "}" * 10000)' >"$work/data-deep/preferences.json"
run data-deep "${game[@]}" --data-dir "$work/data-deep" --frames 30
expect_status data-deep 0
expect_line data-deep "not taken \(the preferences nest deeper than 16 levels\)"

if [ -n "${nobody:-}" ]; then
  mkdir -p "$work/data-denied"
  run denied-setup "${game[@]}" --data-dir "$work/data-denied" --frames 30
  chmod 000 "$work/data-denied/data"
  chmod 777 "$work/data-denied"
  cp --preserve=all "$work/data-denied/data" "$work/denied.before"
  timeout 30 "${nobody[@]}" "$PAWVALE" "${game[@]}" --data-dir "$work/data-denied" --frames 30 \
    >"$work/data-denied.out" 2>"$work/data-denied.err"
  echo $? >"$work/data-denied.status"
  expect_status data-denied 0
  expect_line data-denied "data: permission denied\); left it as it is"
  cmp -s "$work/data-denied/data" "$work/denied.before" || fail "the save it may not read was changed"
  ls "$work/data-denied" | grep -q damaged && fail "the save it may not read was moved aside"
fi

# A script line of 5 MB is quoted cut short.
mkdir -p "$work/scripts"
{ printf 'bogus '; head -c 3000000 /dev/zero | tr '\0' 'x'; printf '\n'; } >"$work/scripts/long.pvs"
run long-line "${game[@]}" --data-dir "$work/data-script" --script "$work/scripts/long.pvs"
expect_status long-line 1
[ "$(wc -c <"$work/long-line.err")" -lt 1000 ] || fail "the long line was echoed whole ($(wc -c <"$work/long-line.err") bytes)"

# --- Outputs on a full disk: one line, a failing exit, nothing left behind.
# Through a link of our own to /dev/full: a game that replaced its target
# rather than write to it would replace the link, never the device.
if [ -c /dev/full ]; then
  ln -s /dev/full "$work/full"
  for option in --screenshot --audio-out --dump --record; do
    run "full$option" "${game[@]}" --data-dir "$work/data-full" --frames 30 "$option" "$work/full"
    expect_status "full$option" 1
    expect_one_line "full$option" "cannot write $work/full: No space left on device"
    [ -L "$work/full" ] || fail "$option replaced the link to /dev/full"
  done
fi
# A small disk of its own, when this machine lets the test mount one.
mkdir -p "$work/small"
if mount -t tmpfs -o size=48k tmpfs "$work/small" 2>/dev/null; then
  trap 'umount "$work/small" 2>/dev/null; kill "$holder" 2>/dev/null' EXIT
  head -c 100000 /dev/zero >"$work/small/filler" 2>/dev/null  # fills it
  for option in --screenshot --audio-out --dump --record; do
    run "small$option" "${game[@]}" --data-dir "$work/data-full" --frames 120 "$option" "$work/small/out"
    expect_status "small$option" 1
    expect_one_line "small$option" "cannot write $work/small/out: No space left on device"
    [ "$(ls "$work/small")" = filler ] || fail "$option left files on the full disk: $(ls "$work/small")"
  done
  umount "$work/small"
fi

# --- balance --out: an empty or new folder, or one with an earlier report.
# ("/" itself is refused too: tests/balance, without running a game that
# might write there.)
mkdir -p "$work/notes"
echo "mine" >"$work/notes/todo.txt"
run balance-notes balance --runs 1 --out "$work/notes"
expect_status balance-notes 2
expect_one_line balance-notes "is not empty and holds no earlier report \(todo.txt\)"
[ "$(cat "$work/notes/todo.txt")" = mine ] || fail "balance touched a folder it refused"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "plain files: second copies refused, odd files one line each, full disks reported"
