#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, FreeType, SDL2_ttf, SDL2_image)
# from Debian's source packages with Debian's emscripten, as static libraries
# in one prefix. The prefix is named after the versions of its inputs, so a
# second run with the same versions only points build/web-libs/prefix at it.
#
#   tools/web/build-libs.sh            # prints the prefix when done
#
# Needs: emscripten, dpkg-dev, and a deb-src entry for Debian's sources (added
# here when running as root and there is none). Emscripten's own "ports" would
# download code at build time; these are built from what apt gives us instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/web-libs
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-$(nproc)}

packages=(libsdl2 freetype libsdl2-ttf libsdl2-image)

have_sources() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; }
if ! have_sources; then
  if [ "$(id -u)" = 0 ]; then
    # The same mirrors and suites as the binary entries, for source packages.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      grep -q '^Types:.*deb-src' "$f" && continue
      sed 's/^Types: deb$/Types: deb-src/' "$f" >"/etc/apt/sources.list.d/src-$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/src-list.list
    fi
    apt-get update
  fi
  have_sources || {
    echo "build-libs: apt has no source packages; add a deb-src entry for bookworm" >&2
    exit 1
  }
fi

version_of() { apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }
key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
for p in "${packages[@]}"; do key+="_$p-$(version_of "$p")"; done
key+="_$(sha1sum "$0" | cut -c1-8)"
key=${key//[:~+]/.}
prefix=$out/$key

if [ -f "$prefix/.done" ]; then
  ln -sfn "$key" "$out/prefix"
  echo "$prefix"
  exit 0
fi

rm -rf "$prefix" "$out/src" "$out/work"
mkdir -p "$out/src" "$out/work" "$prefix"
(cd "$out/src" && apt-get source --download-only "${packages[@]}" >/dev/null)
for dsc in "$out"/src/*.dsc; do dpkg-source --no-check -x "$dsc" "$out/work/$(basename "$dsc" .dsc)" >/dev/null; done
srcdir() { ls -d "$out"/work/"$1"_* | head -1; }

# Optimised for size: a phone downloads every byte of them on the first visit.
common=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-Oz -fwasm-exceptions" -DCMAKE_CXX_FLAGS="-Oz -fwasm-exceptions")
build() {
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$out/work/build-$name" "${common[@]}" "$@" >"$out/work/$name.log" 2>&1 ||
    { tail -40 "$out/work/$name.log"; exit 1; }
  cmake --build "$out/work/build-$name" -j "$jobs" >>"$out/work/$name.log" 2>&1 ||
    { tail -40 "$out/work/$name.log"; exit 1; }
  cmake --install "$out/work/build-$name" >>"$out/work/$name.log" 2>&1
  echo "build-libs: $name done ($(date -u +%H:%M:%S))" >&2
}

# No threads: they would need SharedArrayBuffer and cross-origin isolation.
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# FreeType with only what the game's TrueType fonts need: the TrueType driver
# (with its hinting), the SFNT tables and the anti-aliased renderer. The other
# font formats, the auto-hinter and compressed (WOFF, gzip) fonts stay out.
ft=$(srcdir freetype)
cat >"$ft/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* no compressed fonts */|' "$ft/include/freetype/config/ftoption.h"
build freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF

# Static installs export only the "-static" target names; the game asks for the plain ones.
# SDL2_image's config also asks for libpng although stb_image reads the PNGs.
cfg=$prefix/lib/cmake
sed -i 's/^\( *\)find_dependency(PNG.*$/\1# PNG comes from stb_image/' "$cfg"/SDL2_image/*.cmake || true
for lib in SDL2_image SDL2_ttf; do
  cat >>"$cfg/$lib/${lib}Config.cmake" <<EOF

if(TARGET $lib::$lib-static AND NOT TARGET $lib::$lib)
  add_library($lib::$lib INTERFACE IMPORTED)
  set_target_properties($lib::$lib PROPERTIES INTERFACE_LINK_LIBRARIES $lib::$lib-static)
endif()
EOF
done

# nlohmann/json is header-only: Debian's copy of the headers, without the rest of /usr/include.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$out/work" "$out/src"
touch "$prefix/.done"
ln -sfn "$key" "$out/prefix"
echo "$prefix"
