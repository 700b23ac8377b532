#!/usr/bin/env bash
# The headless command line with no display at all: a script that presses the
# placeholder button ends in the second scene, the dump lists both scenes'
# objects, the same seed gives the same dump twice, and bad input gives one
# clear line on standard error with exit 2 (arguments) or 1 (script), never a
# crash or a hang.
#
# Needs PAWVALE (the game), PAWVALE_SOURCE_DIR (the sources), PAWVALE_WORK (a
# scratch folder).
set -u
: "${PAWVALE:?set PAWVALE to the game binary}"
: "${PAWVALE_SOURCE_DIR:?set PAWVALE_SOURCE_DIR to the source tree}"
: "${PAWVALE_WORK:?set PAWVALE_WORK to a scratch folder}"
unset DISPLAY WAYLAND_DISPLAY

work=$PAWVALE_WORK
scripts=$PAWVALE_SOURCE_DIR/tests/app/scripts
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME ARGS...: runs the game (at most 60 s), keeping status, stdout and stderr.
run() {
  local name=$1
  shift
  timeout 60 "$PAWVALE" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
status() { cat "$work/$1.status"; }

# expect_status NAME STATUS: the run ended with STATUS.
expect_status() {
  local got
  got=$(status "$1")
  [ "$got" = "$2" ] || fail "$1: exit $got, expected $2; stderr: $(head -c 400 "$work/$1.err")"
}

# expect_one_line NAME PATTERN: standard error is one line matching PATTERN.
expect_one_line() {
  local lines
  lines=$(wc -l <"$work/$1.err")
  [ "$lines" = 1 ] || fail "$1: $lines lines on stderr: $(head -c 400 "$work/$1.err")"
  grep -Eq -- "$2" "$work/$1.err" || fail "$1: stderr does not match '$2': $(cat "$work/$1.err")"
}

headless=(--headless --scene Placeholder --seed 7 --clock 2026-06-01T12:00:00)

# --- The loop: press the button, end in the second scene, dump both scenes.
cd "$work"
run loop "${headless[@]}" --data-dir "$work/data-loop" --script "$scripts/placeholder_loop.pvs" --dump "$work/final.json"
expect_status loop 0
for file in first.json second.json final.json; do
  [ -s "$work/$file" ] || fail "loop: no $file"
done
grep -q '"path": "Canvas/LoadSecondButton"' "$work/first.json" || fail "first.json lacks the button"
grep -q '"path": "Cat"' "$work/first.json" || fail "first.json lacks the sprite"
grep -q '"scene": "Second"' "$work/second.json" || fail "second.json is not of the second scene"
grep -q '"path": "Canvas/BackButton"' "$work/second.json" || fail "second.json lacks the back button"
grep -q '"path": "Keeper"' "$work/second.json" || fail "second.json lacks the kept-alive object"
grep -q '"path": "Canvas/LoadSecondButton"' "$work/second.json" && fail "second.json still has the first scene's button"

# --- The same seed and script give the same dump, byte for byte.
mkdir -p "$work/again"
cd "$work/again"
run again "${headless[@]}" --data-dir "$work/data-again" --script "$scripts/placeholder_loop.pvs" --dump "$work/again/final.json"
expect_status again 0
for file in first.json second.json final.json; do
  cmp -s "$work/$file" "$work/again/$file" || fail "$file differs between two runs with the same seed"
done
cd "$work"

# --- The real game too: the autoplay with the same seed plays the same 20 s.
for n in 1 2; do
  run "game$n" --headless --autoplay --seconds 20 --seed 11 --clock 2026-06-01T12:00:00 \
    --data-dir "$work/data-game$n" --dump "$work/game$n.json"
  expect_status "game$n" 0
done
cmp -s "$work/game1.json" "$work/game2.json" || fail "two autoplay runs with the same seed differ"
cmp -s "$work/game1.out" "$work/game2.out" || fail "two autoplay runs with the same seed report differently"

# --- A run of a given length, no script.
run frames "${headless[@]}" --frames 30 --dump "$work/frames.json"
expect_status frames 0
grep -q '"frame": 30,' "$work/frames.json" || fail "--frames 30 did not run 30 frames"
run seconds "${headless[@]}" --seconds 1 --dt 0.1 --dump "$work/seconds.json"
expect_status seconds 0
grep -q '"frame": 10,' "$work/seconds.json" || fail "--seconds 1 --dt 0.1 did not run 10 frames"

# --- No display: the plain command plays headless with the autoplay and prints
# how it went (here for 5 s instead of the default 600 s).
run nodisplay --data-dir "$work/data-nodisplay" --seconds 5
expect_status nodisplay 0
grep -q "no display" "$work/nodisplay.err" || fail "no display: no notice on stderr"
[ -s "$work/nodisplay.out" ] || fail "no display: the autoplay printed no result"

# Without --data-dir the autoplay plays in a scratch folder and leaves the
# player's own save alone; standard error has the notice and nothing else
# (the log's plain lines need --verbose or --log).
mkdir -p "$work/tmp"
XDG_DATA_HOME="$work/xdg" TMPDIR="$work/tmp" run scratch --seconds 3 --log "$work/scratch.log"
expect_status scratch 0
expect_one_line scratch "no display; playing headless .* in a scratch data folder \\($work/tmp/pawvale-autoplay-"
[ -e "$work/xdg/pawvale" ] && fail "no display: the autoplay wrote into the player's data folder"
[ -z "$(ls -A "$work/tmp")" ] || fail "no display: the scratch folder was left behind: $(ls "$work/tmp")"
grep -qx "OnInitialized: PASS" "$work/scratch.log" || fail "--log: the file did not get the plain log lines"
run verbose --headless --frames 3 --data-dir "$work/data-verbose" --verbose
expect_status verbose 0
grep -qx "OnInitialized: PASS" "$work/verbose.err" || fail "--verbose: no log lines on stderr"
run quiet --headless --frames 3 --data-dir "$work/data-quiet"
expect_status quiet 0
[ -s "$work/quiet.err" ] && fail "without --verbose, plain log lines on stderr: $(head -c 300 "$work/quiet.err")"

# --- Help.
run help --help
expect_status help 0
grep -q -- "--headless" "$work/help.out" || fail "--help does not list --headless"

# --- Bad arguments: exit 2 and one line.
printf 'frames 1\n' >"$work/ok.pvs"
bad_args=(
  "unknown_option|--bogus"
  "frames_not_a_number|--headless --frames many"
  "frames_negative|--headless --frames -3"
  "frames_and_seconds|--headless --frames 3 --seconds 1"
  "dt_zero|--headless --dt 0"
  "dt_tiny|--headless --dt 1e-300"
  "dt_not_a_number|--headless --dt fast"
  "seconds_too_long|--headless --seconds 1e300"
  "script_missing|--headless --script $work/missing.pvs"
  "script_needs_headless|--script $work/ok.pvs"
  "clock_malformed|--headless --clock 2026-13-01T00:00:00"
  "seed_not_a_number|--headless --seed abc"
  "seed_beyond_64_bits|--headless --seed 18446744073709551616"
  "seed_negative|--headless --seed -1"
  "seed_signed|--headless --seed +5"
  "dump_folder_missing|--headless --dump $work/no/such/dir/x.json"
  "unknown_scene|--headless --scene Nowhere"
  "save_without_file|save show"
)
for entry in "${bad_args[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  run "$name" "${args[@]}"
  expect_status "$name" 2
  expect_one_line "$name" '^pawvale: '
done

# --- An empty value is a bad value too.
for option in --seed --frames --seconds --dt --clock --data-dir --script --log --dump; do
  name="empty${option//-/_}"
  run "$name" --headless --scene Placeholder "$option" ""
  expect_status "$name" 2
  expect_one_line "$name" "^pawvale: $option: an empty value"
done

# --- The largest seed is a seed.
run seed_max --headless --scene Placeholder --seed 18446744073709551615 --frames 1
expect_status seed_max 0

# --- Where the save goes: a relative XDG_DATA_HOME is ignored (as the XDG
# rules say), and with neither HOME nor XDG_DATA_HOME the game asks for
# --data-dir instead of writing into the current folder.
mkdir -p "$work/home" "$work/cwd"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME=relative/data \
  timeout 60 "$PAWVALE" --headless --frames 2 >"$work/xdg_relative.out" 2>"$work/xdg_relative.err")
[ -f "$work/home/.local/share/pawvale/data" ] || fail "relative XDG_DATA_HOME: no save under HOME"
[ -e "$work/cwd/relative" ] && fail "relative XDG_DATA_HOME: used as a folder"
(cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME timeout 60 "$PAWVALE" --headless --frames 2 \
  >"$work/no_home.out" 2>"$work/no_home.err"; echo $? >"$work/no_home.status")
expect_status no_home 2
expect_one_line no_home '^pawvale: no folder for the save file: .*--data-dir'
[ -z "$(ls -A "$work/cwd")" ] || fail "no HOME: wrote into the current folder: $(ls -A "$work/cwd")"

# --- A script that begins with a byte-order mark.
printf '\xEF\xBB\xBFframes 1\n' >"$work/bom.pvs"
run bom "${headless[@]}" --script "$work/bom.pvs"
expect_status bom 0

# --- Bad scripts: exit 1 and one line naming the file and the line.
script_cases=(
  "unknown_step|frames 1\njump high|:2: jump high: unknown step \"jump\""
  "missing_object|press NoSuchButton\nframes 1|:1: press NoSuchButton: no object \"NoSuchButton\""
  "malformed_number|wait soon|:1: wait soon: \"soon\" is not a number of seconds"
  "malformed_position|expect Cat position 1,x|:1: expect Cat position 1,x: a position is x,y or x,y,z"
  "open_quote|expect Cat text \"abc|:1: .*missing closing quote"
  "not_interactable|press ButtonDown\nframes 1|:1: press ButtonDown: \"Canvas/ButtonDown\" is not interactable"
  "failed_expect|expect Canvas/Title text Nope|:1: .*Canvas/Title text is \"Pawvale\""
)
for entry in "${script_cases[@]}"; do
  IFS='|' read -r name body pattern <<<"$entry"
  printf '%b\n' "$body" >"$work/$name.pvs"
  run "$name" "${headless[@]}" --script "$work/$name.pvs"
  expect_status "$name" 1
  expect_one_line "$name" "$name\.pvs$pattern"
done

# --- Binary junk as a script: a clear failure, not a crash.
head -c 4096 /dev/urandom >"$work/junk.pvs" 2>/dev/null || printf '\x00\xff\x01"' >"$work/junk.pvs"
run junk "${headless[@]}" --script "$work/junk.pvs"
case $(status junk) in
  0 | 1) ;;
  *) fail "junk script: exit $(status junk): $(head -c 400 "$work/junk.err")" ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS"
