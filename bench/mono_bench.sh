#!/bin/bash
# .NET's BinaryFormatter under Mono on the record bench/save_bench.cpp uses:
# prints microseconds per serialize and per deserialize.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
command -v mcs >/dev/null && command -v mono >/dev/null || { echo "mono_bench: needs mcs and mono (mono-mcs, mono-runtime)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -define:BENCH -out:"$work/GameModel.exe" "$here/tests/interop/peer.cs" "$here/tests/interop/bench.cs"
mono "$work/GameModel.exe" bench "${1:-20000}"
