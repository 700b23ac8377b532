#!/usr/bin/env bash
# Builds the web page into build/web/site: the packages, the libraries (once
# per version), then the preset "web".
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/setup.sh
tools/web/build-libs.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
echo "The page is in build/web/site"
