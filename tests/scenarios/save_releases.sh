#!/usr/bin/env bash
# The frozen save of every release (tests/fixtures/saves/<version>/) played by
# this build: the menu opens with no notice, a setting changed and changed
# back saves the progress again, and the file then holds every plain field
# just as that release saved it.
set -euo pipefail
: "${PAWVALE:?}" "${PAWVALE_SOURCE_DIR:?}" "${PAWVALE_WORK:?}"
rm -rf "$PAWVALE_WORK" && mkdir -p "$PAWVALE_WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$PAWVALE_WORK/back-and-forth.pvs" <<'SCRIPT'
scene Menu
frames 2
expect SaveNoticeCard active false
press SettingsButton
frames 1
expect OneHandControlsToggle isOn true
toggle OneHandControlsToggle off
frames 1
toggle OneHandControlsToggle on
frames 2
expect SaveNoticeCard active false
SCRIPT

releases=0
for frozen in "$PAWVALE_SOURCE_DIR"/tests/fixtures/saves/*/; do
  release=$(basename "$frozen")
  data="$PAWVALE_WORK/$release"
  mkdir -p "$data"
  cp "$frozen/data" "$data/data"
  "$PAWVALE" --headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir "$data" \
    --log "$PAWVALE_WORK/$release.log" --script "$PAWVALE_WORK/back-and-forth.pvs"
  if grep -E "^error: |^warning: " "$PAWVALE_WORK/$release.log"; then fail "$release: the log has errors"; fi
  [ -e "$data/data.previous" ] || fail "$release: the setting was not saved"
  "$PAWVALE" save show "$data/data" > "$PAWVALE_WORK/$release.json"
  # Every plain field of the release (a line of its own, two spaces in).
  fields=0
  while IFS= read -r line; do
    line=${line%,}
    grep -qxF -e "$line" -e "$line," "$PAWVALE_WORK/$release.json" || fail "$release: ${line# } is not kept"
    fields=$((fields + 1))
  done < <(grep -E '^  "[A-Za-z0-9]+": [^{[]' "$frozen/progress.json")
  [ "$fields" -ge 30 ] || fail "$release: only $fields plain fields in its progress.json"
  echo "$release: loaded, saved again, $fields fields kept"
  releases=$((releases + 1))
done
[ "$releases" -ge 1 ] || fail "no frozen saves"
