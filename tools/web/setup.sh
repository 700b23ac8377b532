#!/usr/bin/env bash
# Installs what the web build and its browser test need on Debian 12, from
# Debian's packages, and the test's pinned npm packages (tests/web).
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(
  emscripten node-acorn dpkg-dev     # the compiler; apt-get source and dpkg-source for the libraries
  cmake ninja-build python3          # the build; python3 also serves the page
  fonts-dejavu-core nlohmann-json3-dev  # the font and the JSON headers the page is built with
  chromium                           # the browser test and the benchmark page
)
# Node.js and npm drive the browser: Debian's, unless the machine has its own already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "tools/web/setup.sh: run as root, or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "tools/web/setup.sh: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi
