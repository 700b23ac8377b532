#!/usr/bin/env bash
# Builds the page and serves it on this machine only: http://127.0.0.1:PORT/
# (PORT 8080 unless given). Stop with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8080}
tools/web/build.sh
echo "Play at http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
