#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a tree that works on its own:
# the installed game, moved elsewhere and started from another folder, finds
# its art and fonts (no stand-ins drawn), prints the project's version, and
# plays; the menu entry, icon, metainfo and manual page are in place and pass
# their validators. A lone copy of the binary does report missing art, so the
# check above can see it.
#
# Needs PAWVALE (the game in its build tree), PAWVALE_SOURCE_DIR, PAWVALE_WORK,
# and desktop-file-validate, appstreamcli and man (./setup.sh --test).
set -u
: "${PAWVALE:?set PAWVALE to the game binary}"
: "${PAWVALE_SOURCE_DIR:?set PAWVALE_SOURCE_DIR to the source tree}"
: "${PAWVALE_WORK:?set PAWVALE_WORK to a scratch folder}"
unset DISPLAY WAYLAND_DISPLAY PAWVALE_ASSETS

work=$PAWVALE_WORK
build=$(dirname "$PAWVALE")
rm -rf "$work"
mkdir -p "$work/elsewhere"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (./setup.sh --test installs it)"; exit 1; }
done

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
# Nothing may point back into the build or source tree: move the whole prefix.
mv "$work/prefix" "$work/moved"
p=$work/moved

# The files, and the names they refer to each other by.
desktop=$(find "$p/share/applications" -name '*.desktop' 2>/dev/null | head -n 1)
metainfo=$(find "$p/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n 1)
[ -x "$p/bin/pawvale" ] || fail "no bin/pawvale"
[ -n "$desktop" ] || fail "no .desktop file in share/applications"
[ -n "$metainfo" ] || fail "no metainfo in share/metainfo"
[ -f "$p/share/man/man6/pawvale.6.gz" ] || fail "no manual page in share/man/man6"
[ -s "$p/share/doc/pawvale/privacy.md" ] || fail "no privacy statement in share/doc/pawvale"
want=$(ls "$PAWVALE_SOURCE_DIR/assets/sprites" | wc -l)
got=$(ls "$p/share/pawvale/assets/sprites" 2>/dev/null | wc -l)
[ "$want" -gt 0 ] && [ "$got" = "$want" ] || fail "installed $got of $want sprites"
if [ -n "$desktop" ]; then
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$p/bin/$exec_cmd" ] || fail "Exec=$exec_cmd is not the installed binary"
  [ -f "$p/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no scalable icon"
  desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.txt")"
fi
if [ -n "$metainfo" ]; then
  launch=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -n "$desktop" ] && [ "$launch" = "$(basename "$desktop")" ] || fail "metainfo launches '$launch'"
  appstreamcli validate --no-net "$metainfo" >"$work/metainfo.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/metainfo.txt")"
fi
if MANWIDTH=80 man --warnings -l "$p/share/man/man6/pawvale.6.gz" >"$work/man.txt" 2>"$work/man.err"; then
  [ -s "$work/man.err" ] && fail "man page warnings: $(cat "$work/man.err")"
  for word in --headless --data-dir --version "EXIT STATUS"; do
    grep -q -- "$word" "$work/man.txt" || fail "the man page does not mention $word"
  done
else
  fail "man -l: $(cat "$work/man.err")"
fi

cd "$work/elsewhere" || exit 1

# The version is the one project() sets.
version=$(sed -n 's/^project(pawvale VERSION \([0-9.]*\).*/\1/p' "$PAWVALE_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no version in project() of CMakeLists.txt"
got=$("$p/bin/pawvale" --version 2>&1)
[ "$got" = "pawvale $version" ] || fail "--version printed '$got', expected 'pawvale $version'"

# play NAME BINARY: ten seconds of autoplay with a screenshot, from here.
play() {
  timeout 120 "$2" --headless --autoplay --seconds 10 --data-dir "$work/data-$1" \
    --screenshot "$work/$1.png" >"$work/$1.out" 2>"$work/$1.err"
  echo $? >"$work/$1.status"
}

play installed "$p/bin/pawvale"
[ "$(cat "$work/installed.status")" = 0 ] || fail "the installed game exited $(cat "$work/installed.status"): $(tail -n 5 "$work/installed.err")"
[ -s "$work/installed.png" ] || fail "the installed game wrote no screenshot"
[ -f "$work/data-installed/data" ] || fail "the installed game saved no progress"
grep -q '^run 1:' "$work/installed.out" || fail "the autoplay reported no run"
if grep -E "no art file|Font .* could not be opened" "$work/installed.err" >"$work/installed.missing"; then
  fail "the installed game misses files: $(head -n 3 "$work/installed.missing")"
fi

mkdir -p "$work/lone"
cp "$p/bin/pawvale" "$work/lone/pawvale"
play lone "$work/lone/pawvale"
grep -q "no art file $work/lone/assets/" "$work/lone.err" ||
  fail "a binary without its art did not say so: $(head -n 3 "$work/lone.err")"
PAWVALE_ASSETS="$p/share/pawvale/assets" play override "$work/lone/pawvale"
if grep -q "no art file" "$work/override.err"; then fail "PAWVALE_ASSETS was not used"; fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "install: all checks passed"
