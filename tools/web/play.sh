#!/usr/bin/env bash
# Builds the page and serves it on this machine only: http://127.0.0.1:PORT/
# (PORT 8080 unless given), compressed and with the cache headers a real host
# should send (tools/web/serve.py). Stop with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8080}
tools/web/build.sh
echo "Play at http://127.0.0.1:$port/"
exec python3 tools/web/serve.py --port "$port" build/web/site
