#!/usr/bin/env bash
# Installs what the web build and its browser test need on Debian 12, from
# Debian's packages, and the test's pinned npm packages (tests/web).
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(
  emscripten node-acorn dpkg-dev     # the compiler; apt-get source and dpkg-source for the libraries
  cmake ninja-build python3          # the build; python3 also serves the page
  fonts-dejavu-core nlohmann-json3-dev  # the font and the JSON headers the page is built with
  python3-fonttools                  # the fonts cut down to the characters the game draws
  chromium                           # the browser test and the benchmark page
)
# Node.js and npm drive the browser: Debian's, unless the machine has its own already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
tools/install-missing.sh tools/web/setup.sh "${packages[@]}"
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi
