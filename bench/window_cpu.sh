#!/usr/bin/env bash
# The game's share of one core while a run is played in a window (Xvfb, the
# renderer it picks there): a click on Play, two seconds for the run to start,
# then the process's CPU time over the next eight seconds of play. Give
# several builds to measure them in turns on the same screen, alternating.
# Goal: at most 0.08 of a core.
#
# Usage: bench/window_cpu.sh [ROUNDS] BUILD_DIR...   (default: 3 rounds of build/release)
# Needs xvfb-run and xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds=3
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then rounds="$1"; shift; fi
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$here/build/release")
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
  { echo "window_cpu: needs xvfb-run and xdotool" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/one.sh" <<'EOS'
set -eu
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
game="$1" data="$2"
rm -rf "$data"
printf 'scene Menu\nframes 1\npress ConfirmOver13Button\nframes 2\n' >"$data.pvs"
"$game" --headless --seed 1 --data-dir "$data" --script "$data.pvs" >/dev/null 2>&1
"$game" --seconds 16 --seed 1 --data-dir "$data" --log "$data.log" >/dev/null 2>&1 &
pid=$!
for i in $(seq 100); do grep -q "Window open" "$data.log" 2>/dev/null && break; sleep 0.1; done
sleep 1
wid=$(xdotool search --onlyvisible --name '^Pawvale$' | head -n1)
xdotool mousemove --window "$wid" 640 320 click 1
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
a=$(ticks)
sleep 8
b=$(ticks)
grep -q "Scene: Game" "$data.log" || { echo "the click on Play did not start a run" >&2; exit 1; }
awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f\n", (b - a) / hz / 8 }'
wait "$pid" || true
EOS

for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    share=$(xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/one.sh" "$build/pawvale" "$work/data")
    echo "round $round  $build  $share of a core"
  done
done
