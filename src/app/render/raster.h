#pragma once
// Turning pictures into pixels: SVG art at the size it is drawn, the stand-in
// for missing art, and the mirrored and tinted copies the software renderer
// blits fastest (it has a slow path for colour modulation and flips).

#include <SDL.h>

#include <cstdint>
#include <string>

namespace pv::render::raster {

// Rewrites the root <svg> element so the drawing fills exactly w×h pixels,
// stretched when the aspect differs (nanosvg keeps the aspect otherwise).
std::string stretchedSvg(const std::string& svg, int w, int h);

// The art at exactly w×h, ARGB8888; null when it does not parse.
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h);

// Missing art: a magenta and black checker with a white cross, w×h.
SDL_Surface* standIn(int w, int h);

// RGBA packed as 0xRRGGBBAA.
using Tint = std::uint32_t;
inline constexpr Tint kNoTint = 0xFFFFFFFFu;

// A new ARGB8888 copy of `base`, mirrored and multiplied by `tint`.
SDL_Surface* variant(SDL_Surface* base, bool flipX, bool flipY, Tint tint);

// True when every pixel is fully opaque (then it can be copied without blending).
bool isOpaque(SDL_Surface* s);

}  // namespace pv::render::raster
