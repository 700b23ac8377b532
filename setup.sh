#!/usr/bin/env bash
# Installs what building and playing Pawvale needs on Debian 12; with --test,
# also what the tests, benchmarks and fuzz targets need. Run as root or as a
# user who may use sudo. Safe to run again: it only asks apt for packages that
# are missing.
set -euo pipefail

usage() { echo "usage: ./setup.sh [--test]" >&2; }
with_tests=0
for arg in "$@"; do
  case $arg in
    --test) with_tests=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "setup.sh: unknown argument $arg" >&2; usage; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build            # compiler and build
  file                                         # the .deb: CPack looks up its libraries with it
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core  # window, art, text
  nlohmann-json3-dev libcli11-dev              # JSON, command line
)
test_packages=(
  libgtest-dev libbenchmark-dev                # tests, benchmarks
  mono-mcs mono-runtime                        # the .NET peer of the save-file tests
  xvfb xauth xdotool imagemagick               # the real-window test on a virtual screen
  openbox x11-utils                            # ... full screen under a window manager (xprop)
  sox                                          # sound checks of headless recordings
  clang libclang-rt-14-dev                     # fuzz targets (libFuzzer)
  clang-format                                 # the layout check (tools/check-format.sh)
  python3                                      # the layers check (tools/check-layers.py)
  desktop-file-utils appstream man-db          # checks of the installed menu entry, metainfo, manual
)
[ "$with_tests" = 1 ] && packages+=("${test_packages[@]}")

"$(dirname "$0")/tools/install-missing.sh" setup.sh "${packages[@]}"
