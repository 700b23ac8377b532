/*
 * Turns SVG text into ARGB8888 surfaces and makes altered copies of them. rasteriseSvg checks for
 * a root tag, has stretchedSvg rewrite that tag for the wanted size, lets SDL_image draw the
 * result and then settles format and size. standIn paints its pixels without any source art, while
 * variant and isOpaque work on finished surfaces. Functions that return a surface give the caller
 * a new one to free, or null on failure, and no state is kept between calls.
 */
#include "app/render/raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace pv::render::raster {

namespace {

// Position just past the end of the start tag that begins at `from` ('>' outside quotes).
size_t tagEnd(const std::string& s, size_t from) {
  // Holds the quote character that opened the current value, so the other kind of quote or a '>'
  // inside it counts as plain text. The result is the index of the '>' itself, npos if the tag
  // never closes.
  char quote = 0;
  for (size_t i = from; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

size_t rootTag(const std::string& s) {
  for (size_t at = s.find("<svg"); at != std::string::npos; at = s.find("<svg", at + 4)) {
    // The character after the name must end it, so a longer name such as "<svgfoo" is passed over.
    // Text that stops right after "<svg" gives '\0' here and is no match.
    char next = at + 4 < s.size() ? s[at + 4] : '\0';
    if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/') return at;
  }
  return std::string::npos;
}

// The number at the start of an attribute value ("120px" → 120); 0 when none.
float leadingNumber(const std::string& v) { return std::strtof(v.c_str(), nullptr); }

}  // namespace

// Without a complete root tag the text comes back unchanged. Otherwise the old size attributes are
// cut out and new ones appended: width="120px" height="60" stretched to 300×300 first gains a
// viewBox of 0 0 120 60, so the old coordinates still span the whole picture.
std::string stretchedSvg(const std::string& svg, int w, int h) {
  size_t start = rootTag(svg);
  if (start == std::string::npos) return svg;
  size_t end = tagEnd(svg, start);
  if (end == std::string::npos) return svg;
  bool selfClosing = end > start && svg[end - 1] == '/';
  size_t attrEnd = selfClosing ? end - 1 : end;
  std::string attrs = svg.substr(start + 4, attrEnd - (start + 4));

  // The leading \s keeps names like stroke-width from matching, and it is removed together with
  // the attribute.
  static const std::regex sizeAttr(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  static const std::regex viewBoxAttr(R"re(\sviewBox\s*=)re");
  float oldW = 0, oldH = 0;
  for (std::sregex_iterator it(attrs.begin(), attrs.end(), sizeAttr), stop; it != stop; ++it) {
    std::string value = (*it)[2].str();
    value = value.substr(1, value.size() - 2);
    if ((*it)[1] == "width") oldW = leadingNumber(value);
    if ((*it)[1] == "height") oldH = leadingNumber(value);
  }
  std::string rest = std::regex_replace(attrs, sizeAttr, "");
  // Without a viewBox the old size is the drawing's coordinate system.
  if (!std::regex_search(rest, viewBoxAttr) && oldW > 0 && oldH > 0)
    rest += " viewBox=\"0 0 " + std::to_string(oldW) + " " + std::to_string(oldH) + "\"";
  rest += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
          "\" preserveAspectRatio=\"none\"";
  // The tail starts at attrEnd, so it brings back the "/>" or ">" that was kept out of attrs.
  return svg.substr(0, start + 4) + rest + svg.substr(attrEnd);
}

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
  // SDL_image leaks a little on every file it cannot parse: turn away what is
  // plainly not SVG (the cache tries a broken file only once anyway).
  if (w <= 0 || h <= 0 || rootTag(svg) == std::string::npos) return nullptr;
  std::string text = stretchedSvg(svg, w, h);
  // The stream reads straight from text's buffer without a copy, so text has to stay alive and
  // unchanged until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  // The loader leaves the stream open, so it is closed here whether or not parsing worked.
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* out = raw;
  if (raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
    out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!out) return nullptr;
  }
  // nanosvg rounds up; keep the promised size.
  if (out->w != w || out->h != h) {
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact) {
      // Without blending the copy keeps the alpha values as they are. Only the shared area is
      // copied: extra rows and columns are cut off, and missing ones stay transparent. If exact
      // could not be made, the result is null.
      SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
      SDL_Rect src{0, 0, std::min(w, out->w), std::min(h, out->h)};
      SDL_BlitSurface(out, &src, exact, nullptr);
    }
    SDL_FreeSurface(out);
    out = exact;
  }
  return out;
}

SDL_Surface* standIn(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // For 120×60 the cells are 60 / 6 = 10 pixels and the cross reaches 1.5 pixels to either side of
  // its diagonals. The minimums keep both visible in tiny pictures.
  int cell = std::max(4, std::min(w, h) / 6);
  float thick = std::max(1.5f, std::min(w, h) / 40.0f);
  float len = std::sqrt(static_cast<float>(w) * w + static_cast<float>(h) * h);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      // Distance to both diagonals.
      float px = x + 0.5f, py = y + 0.5f;
      // The cross product with the diagonal, divided by the diagonal's length, is the distance
      // from the pixel's centre to that line. The second one mirrors y to get the other diagonal.
      float d1 = std::fabs(px * h - py * w) / len;
      float d2 = std::fabs(px * h - (h - py) * w) / len;
      bool cross = std::min(d1, d2) <= thick;
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      row[x] = cross ? 0xFFFFFFFFu : (magenta ? 0xFFFF00FFu : 0xFF000000u);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// The base is left as it was; a temporary ARGB8888 copy is made if its format differs and freed on
// each way out after that.
SDL_Surface* variant(SDL_Surface* base, bool flipX, bool flipY, Tint tint) {
  if (!base) return nullptr;
  SDL_Surface* src = base;
  if (base->format->format != SDL_PIXELFORMAT_ARGB8888) {
    src = SDL_ConvertSurfaceFormat(base, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
  }
  int w = src->w, h = src->h;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    if (src != base) SDL_FreeSurface(src);
    return nullptr;
  }
  Uint32 tr = (tint >> 24) & 0xFF, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
  bool tinted = tint != kNoTint;
  SDL_LockSurface(src);
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    // Flips choose which source pixel is read, while the output is written in order: with w = 4,
    // output column 0 reads column 3.
    int sy = flipY ? h - 1 - y : y;
    auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* o = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      Uint32 p = in[flipX ? w - 1 - x : x];
      if (tinted) {
        // (v * t + 127) / 255, rounded like the blitter's modulation.
        auto mul = [](Uint32 v, Uint32 t) { return (v * t + 127) / 255; };
        // The tint's alpha is its lowest byte but the pixel's is the highest, so channels are
        // matched by hand. A factor of 255 leaves a value unchanged; 200 times 128 gives 25727 /
        // 255 = 100.
        Uint32 a = mul(p >> 24, ta), r = mul((p >> 16) & 0xFF, tr), g = mul((p >> 8) & 0xFF, tg),
               b = mul(p & 0xFF, tb);
        p = (a << 24) | (r << 16) | (g << 8) | b;
      }
      o[x] = p;
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(src);
  if (src != base) SDL_FreeSurface(src);
  return out;
}

bool isOpaque(SDL_Surface* s) {
  // Other formats are reported as not opaque without a look at their pixels, which at worst costs
  // a blended copy.
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace pv::render::raster
