#!/usr/bin/env bash
# The balance report side by side with itself: for each --jobs, the wall time,
# the runs per second and how busy the jobs kept the cores (CPU time over
# wall time times jobs), as given and with --split-players.
#
# Usage: bench/balance_jobs.sh [BUILD_DIR] [RUNS] [JOBS...]
#   (defaults: build/release, 100 runs per setting, jobs 1 2 4 8 and the cores)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
runs="${2:-100}"
shift $(($# > 2 ? 2 : $#))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2 4 8 "$(nproc)")
game="$build/pawvale"
[ -x "$game" ] || { echo "balance_jobs: no game binary at $game" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "balance_jobs: needs GNU time (apt-get install time)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

total=$((runs * 5))
printf '%-6s %-16s %9s %9s %7s\n' jobs plan wall_s runs/s busy
for j in "${jobs[@]}"; do
  for plan in "" "--split-players"; do
    rm -rf "$work/report"
    /usr/bin/time -f '%e %U %S' -o "$work/time.txt" \
      "$game" balance --runs "$runs" --jobs "$j" $plan --out "$work/report" >/dev/null 2>&1
    read -r wall user sys <"$work/time.txt"
    awk -v j="$j" -v p="${plan:-as given}" -v w="$wall" -v u="$user" -v s="$sys" -v n="$total" \
      'BEGIN { printf "%-6d %-16s %9.1f %9.1f %6.0f%%\n", j, p, w, n / w, 100 * (u + s) / (w * j) }'
  done
done
