#!/usr/bin/env bash
# Builds the page and runs the browser test (tests/web/browser_test.mjs); the
# native game (build/release/pawvale, or $PAWVALE) checks the exported saves.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh
node tests/web/browser_test.mjs build/web/site
