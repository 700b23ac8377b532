# Sourced by the scenario scripts: the game, a clean scratch folder ($work,
# the save's folder $data in it), fail, and play, which runs one script of
# the real game headless. Needs PAWVALE (the game) and PAWVALE_WORK.
set -euo pipefail
: "${PAWVALE:?PAWVALE must name the game binary}" "${PAWVALE_WORK:?PAWVALE_WORK must name a scratch folder}"
work="$PAWVALE_WORK"
rm -rf "$work" && mkdir -p "$work"
data="$work/data"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# play SCRIPT_TEXT [DATA_DIR [OPTION...]]: the script, headless, with seed 1
# and a fixed clock, on the save in DATA_DIR (default $data) with the game's
# further options; the game's log goes to
# $work/log.txt, its standard error to $work/stderr.txt and, when the script
# fails, to the test's output. Returns the game's exit status.
play() {
  printf '%s\n' "$1" >"$work/step.pvs"
  local status=0
  "$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "${2:-$data}" \
    --log "$work/log.txt" --script "$work/step.pvs" "${@:3}" >/dev/null 2>"$work/stderr.txt" || status=$?
  [ "$status" = 0 ] || cat "$work/stderr.txt" >&2
  return "$status"
}
