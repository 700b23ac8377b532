#!/usr/bin/env bash
# Runs the page's checks in the two other engines phones' browsers are built
# on (tests/web/engines.mjs): Gecko (firefox-esr) and WebKit (WebKitGTK's
# MiniBrowser through WebKitWebDriver), each under its own virtual screen.
# Installs what they need from Debian's packages first. Expects the page built
# (tools/web/build.sh, which tools/web/test.sh runs).
#
#   tools/web/test-engines.sh [firefox] [webkit]     (both unless named)
set -euo pipefail
cd "$(dirname "$0")/../.."
engines=("$@")
[ "${#engines[@]}" -gt 0 ] || engines=(firefox webkit)
tools/install-missing.sh tools/web/test-engines.sh firefox-esr webkit2gtk-driver xvfb xauth libgl1-mesa-dri
[ -f build/web/site/index.html ] || tools/web/build.sh
status=0
for engine in "${engines[@]}"; do
  # A screen large enough for a phone's page at any density the engine uses.
  xvfb-run -a -s "-screen 0 3000x2000x24" node tests/web/engines.mjs "$engine" build/web/site || status=1
done
exit $status
