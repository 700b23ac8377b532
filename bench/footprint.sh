#!/usr/bin/env bash
# Peak memory and speed of whole runs of the game:
# - headless autoplay for 150, 300, 600 and 1200 s of game time: peak RSS and
#   how many times faster than real time it runs (the cost should grow in step
#   with the simulated time). Goals at 600 s: at most 30 MB, at least 1000x;
# - the headless press on Play: the longest frame until the run's first frame
#   (BM_PressPlayToFirstRunFrame, in a process of its own). Goal: at most 20 ms;
# - the game in a window on a virtual screen (Xvfb): peak RSS at the menu
#   (goal: at most 60 MB); then a click on Play and ten seconds of a run with
#   music: peak RSS (goal: at most 90 MB) and the work of the frame that loads
#   the run and of its first frame, from the window's log (goal: at most 20 ms).
#
# Usage: bench/footprint.sh [BUILD_DIR]   (default: build/release)
# Needs GNU time (/usr/bin/time); the window part needs xvfb-run and xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
game="$build/pawvale"
[ -x "$game" ] || { echo "footprint: no game binary at $game" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "footprint: needs GNU time (apt-get install time)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

peak_mb() { awk '/Maximum resident set size/ {printf "%.1f", $NF / 1024}' "$1"; }
cpu() { awk '/User time|System time/ {s += $NF} END {print s}' "$1"; }
wall() { awk '/Elapsed \(wall clock\)/ {n = split($NF, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$1"; }

echo "headless autoplay (seed 1; the fastest of three runs):"
for seconds in 150 300 600 1200; do
  best=""
  for try in 1 2 3; do
    rm -rf "$work/data"
    /usr/bin/time -v -o "$work/time.txt" "$game" --headless --autoplay --seconds "$seconds" --seed 1 \
      --clock 2026-06-01T12:00:00 --data-dir "$work/data" >/dev/null 2>&1
    line="$(wall "$work/time.txt") $(cpu "$work/time.txt") $(peak_mb "$work/time.txt")"
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
      best="$line"
    fi
  done
  # On a busy machine the wall clock says more about the neighbours; the CPU time says what the run costs.
  awk -v s="$seconds" -v r="$best" 'BEGIN { split(r, x, " "); w = x[1] > 0 ? x[1] : 0.001; c = x[2] > 0 ? x[2] : 0.001
    printf "  %5d s of game time: %6.3f s (%6.0fx real time), CPU %6.3f s (%6.0fx), peak RSS %6.1f MB\n",
      s, w, s / w, c, s / c, x[3] }'
done

if [ -x "$build/pawvale_bench" ]; then
  "$build/pawvale_bench" --benchmark_filter=BM_PressPlayToFirstRunFrame 2>/dev/null |
    awk '/BM_PressPlayToFirstRunFrame/ {print "headless press on Play: longest frame " $2 " " $3}'
fi

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "window: skipped (needs xvfb-run and xdotool)"
  exit 0
fi
# A player who has answered the age question: the menu opens on its main panel.
printf 'scene Menu\nframes 1\npress ConfirmOver13Button\nframes 2\n' >"$work/age.pvs"
"$game" --headless --seed 1 --data-dir "$work/window-data" --script "$work/age.pvs" >/dev/null 2>&1
cat >"$work/window.sh" <<'EOF'
set -eu
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
/usr/bin/time -v -o "$WORK/menu-time.txt" "$GAME" --seconds 5 --seed 1 --data-dir "$WORK/window-data" \
  --log "$WORK/menu.log" >/dev/null 2>&1
/usr/bin/time -v -o "$WORK/run-time.txt" "$GAME" --seconds 14 --seed 1 --data-dir "$WORK/window-data" \
  --log "$WORK/run.log" >/dev/null 2>&1 &
for i in $(seq 100); do grep -q "Window open" "$WORK/run.log" 2>/dev/null && break; sleep 0.1; done
sleep 2
wid=$(xdotool search --onlyvisible --name '^Pawvale$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
# "StartGameButton" sits at canvas (640, 400): 320 pixels from the top of a 1280x720 window.
xdotool mousemove --window "$wid" 640 320 click 1
wait
EOF
WORK="$work" GAME="$game" xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/window.sh"
renderer=$(sed -n 's/.*Window open: renderer \([^,]*\),.*/\1/p' "$work/menu.log" | head -n1)
echo "window (renderer $renderer, Xvfb):"
echo "  menu for 5 s: peak RSS $(peak_mb "$work/menu-time.txt") MB"
grep -q "Scene: Game" "$work/run.log" || { echo "  the click on Play did not start a run" >&2; exit 1; }
echo "  Play and 10 s of a run: peak RSS $(peak_mb "$work/run-time.txt") MB"
sed -n 's/.*Scene Game loaded in/  Play: the run loaded in/p' "$work/run.log"
