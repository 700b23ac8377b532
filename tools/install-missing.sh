#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet, as
# root or through sudo; asks apt for nothing when all are there.
#
#   tools/install-missing.sh WHO PACKAGE...    # WHO names the caller in messages
set -euo pipefail
who=$1
shift

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "$who: run as root, or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "$who: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
