/*
 * Turns SVG art into textures in two steps: a Base is the picture rasterised at one size, and its
 * Variants are textures made from it for one mirroring and tint. sprite() and glyph() find or fill
 * a Source, then get() picks or makes the base and the variant. Returned textures stay owned by
 * the cache and can be freed by a later request or endFrame(), so draw them at once. The SDL
 * renderer must outlive the cache.
 */
#include "app/render/texture_cache.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/log.h"

namespace pv::render {

namespace {

// Frames a texture may go undrawn before it is freed.
constexpr long long kKeepFrames = 120;
// While a picture is being rasterised at new sizes this often, nearby rasters stand in.
constexpr long long kAnimatingFrames = 10;
// How far each side of a borrowed raster may be off, as a part of the asked size: for 200 pixels,
// 170 to 230 will do.
constexpr float kNearby = 0.15f;
constexpr size_t kMaxVariants = 12;

// One warning per missing name for the whole run, however many renderers draw it.
void warnOnce(const std::string& name, const std::string& line) {
  static std::set<std::string> warned;
  if (warned.insert(name).second) Debug::logWarning(line);
}

bool near(int a, int b, float tolerance) { return std::abs(a - b) <= std::max(1.0f, tolerance * b); }

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, bool bakeTint)
    : renderer_(renderer), dir_(std::move(spritesDir)), bake_(bakeTint) {}

TextureCache::~TextureCache() {
  for (auto* m : {&sources_, &glyphs_})
    for (auto& [name, src] : *m)
      for (auto& b : src.bases) freeBase(b);
}

void TextureCache::freeBase(Base& b) {
  for (auto& v : b.variants)
    if (v.texture) SDL_DestroyTexture(v.texture);
  b.variants.clear();
  if (b.surface) SDL_FreeSurface(b.surface);
  b.surface = nullptr;
}

// Marked as loaded before the file is opened, so a missing one is not looked for again on each
// draw.
void TextureCache::load(Source& src, const std::string& file) {
  src.loaded = true;
  std::filesystem::path path = dir_ / (file + ".svg");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    src.missing = true;
    warnOnce(file, "Sprite '" + file + "': no art file " + path.string() + "; drawing a stand-in");
    return;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  src.svg = ss.str();
}

TextureCache::Drawn TextureCache::sprite(const std::string& file, int w, int h, bool flipX, bool flipY,
                                         raster::Tint tint) {
  Source& src = sources_[file];
  if (!src.loaded) load(src, file);
  return get(src, file, w, h, flipX, flipY, tint, bake_, true);
}

TextureCache::Drawn TextureCache::glyph(const std::string& key, const std::string& svg, int w, int h,
                                        raster::Tint tint) {
  Source& src = glyphs_[key];
  if (!src.loaded) {
    src.loaded = true;
    src.svg = svg;
  }
  // Small and drawn in many colours: modulate instead of keeping a copy per
  // colour; cheap to rasterise, so always at the exact size.
  return get(src, key, w, h, false, false, tint, false, false);
}

// Unreadable art counts as missing only once rasterising it has failed; a name not asked for yet
// gives false.
bool TextureCache::isMissing(const std::string& file) const {
  auto it = sources_.find(file);
  return it != sources_.end() && it->second.missing;
}

TextureCache::Drawn TextureCache::get(Source& src, const std::string& name, int w, int h, bool flipX,
                                      bool flipY, raster::Tint tint, bool bake, bool nearby) {
  if (w <= 0 || h <= 0) return {};
  int askW = w, askH = h;
  w = std::min(w, kMaxSide);
  h = std::min(h, kMaxSide);

  Base* base = nullptr;
  for (auto& b : src.bases)
    if (std::abs(b.w - w) <= 1 && std::abs(b.h - h) <= 1) base = &b;
  // A size that changed since an earlier frame is being animated; several sizes
  // within one frame (the same picture drawn twice) are each drawn exactly.
  long long sinceRaster = frame_ - src.lastRaster;
  // After a raster in frame 100, frames 101 to 109 may borrow a near size, and frame 110
  // rasterises afresh.
  if (!base && nearby && sinceRaster >= 1 && sinceRaster < kAnimatingFrames) {
    int best = 1 << 30;
    for (auto& b : src.bases) {
      int d = std::abs(b.w - w) + std::abs(b.h - h);
      if (near(b.w, w, kNearby) && near(b.h, h, kNearby) && d < best) {
        best = d;
        base = &b;
      }
    }
  }
  if (!base) {
    SDL_Surface* s = nullptr;
    if (!src.missing) {
      s = raster::rasteriseSvg(src.svg, w, h);
      if (!s) {
        src.missing = true;
        warnOnce(name, "Sprite '" + name + "': its art could not be read; drawing a stand-in");
      }
    }
    if (!s) s = raster::standIn(w, h);
    if (!s) return {};
    ++rasterised_;
    src.lastRaster = frame_;
    src.bases.push_back(Base{w, h, s, frame_, {}});
    base = &src.bases.back();
  }
  base->lastUsed = frame_;

  // Without baking, the tint stays out of the key, so one variant serves all colours.
  raster::Tint key = bake ? tint : raster::kNoTint;
  bool fx = flipX, fy = flipY;
  Variant* var = nullptr;
  for (auto& v : base->variants)
    if (v.flipX == fx && v.flipY == fy && v.tint == key) var = &v;
  if (!var) {
    if (base->variants.size() >= kMaxVariants) {
      auto oldest =
          std::min_element(base->variants.begin(), base->variants.end(),
                           [](const Variant& a, const Variant& b) { return a.lastUsed < b.lastUsed; });
      // The base surface stays, so a dropped variant can be made again without rasterising.
      SDL_DestroyTexture(oldest->texture);
      base->variants.erase(oldest);
    }
    SDL_Surface* v = raster::variant(base->surface, fx, fy, key);
    if (!v) return {};
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, v);
    bool opaque = raster::isOpaque(v);
    SDL_FreeSurface(v);
    if (!tex) return {};
    // Blending is skipped only for opaque pictures with their alpha baked in; under modulation, a
    // later tint may still make the same texture translucent.
    SDL_SetTextureBlendMode(tex, opaque && bake ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    base->variants.push_back(Variant{fx, fy, key, tex, frame_});
    var = &base->variants.back();
  }
  var->lastUsed = frame_;
  // The modulation sits on the shared texture, so it is set on each call and holds until the next.
  // Red is the top byte and alpha the lowest: 0x11223344 gives red 0x11 and alpha 0x44.
  if (!bake) {
    SDL_SetTextureColorMod(var->texture, (tint >> 24) & 0xFF, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(var->texture, tint & 0xFF);
  }
  Drawn d;
  d.texture = var->texture;
  d.w = base->w;
  d.h = base->h;
  // Compared with the size before clamping: asking for 5000 gives a 4096 raster, which is not
  // exact and needs scaling.
  d.exact = std::abs(base->w - askW) <= 1 && std::abs(base->h - askH) <= 1;
  return d;
}

void TextureCache::endFrame() {
  ++frame_;
  for (auto* m : {&sources_, &glyphs_}) {
    for (auto& [name, src] : *m) {
      for (auto& b : src.bases) {
        std::erase_if(b.variants, [&](Variant& v) {
          if (frame_ - v.lastUsed <= kKeepFrames) return false;
          SDL_DestroyTexture(v.texture);
          return true;
        });
        // freeBase() nulls the surface, which marks the base for the erase_if below. The source
        // itself stays, with its SVG text and missing flag.
        if (b.variants.empty() && frame_ - b.lastUsed > kKeepFrames) freeBase(b);
      }
      std::erase_if(src.bases, [](const Base& b) { return b.surface == nullptr; });
    }
  }
}

}  // namespace pv::render
