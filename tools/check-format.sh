#!/usr/bin/env bash
# Checks that the game's own C++ sources (src/, tests/, bench/) are laid out
# as .clang-format says; prints what differs and fails if anything does.
# To fix the layout: tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (./setup.sh --test)" >&2; exit 1; }
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
[ "${#files[@]}" -gt 0 ] || { echo "check-format: no sources found" >&2; exit 1; }
if [ "${1:-}" = --fix ]; then
  clang-format -i --style=file "${files[@]}"
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi
if ! clang-format --dry-run --Werror --style=file "${files[@]}"; then
  echo "check-format: the files above are not formatted; run tools/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
