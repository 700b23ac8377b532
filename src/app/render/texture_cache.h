#pragma once
// Textures of sprite art, rasterised at the size they are drawn and kept while
// they are in use. A size that changes every frame (an animated scale) reuses
// the nearest raster for a few frames instead of rasterising each frame.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/render/raster.h"

namespace pv::render {

class TextureCache {
 public:
  // bakeTint: colour and mirroring go into the texture (the software renderer
  // blits modulated and flipped pictures slowly); otherwise colour is applied
  // as texture modulation.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, bool bakeTint);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Drawn {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;    // texture size
    bool exact = false;  // within a pixel of the asked size: copy without scaling
  };

  // The art file spritesDir/<file>.svg; the stand-in when it is missing or broken.
  Drawn sprite(const std::string& file, int w, int h, bool flipX, bool flipY, raster::Tint tint);
  // A picture of the renderer's own (check mark, chevron, circle), from SVG text.
  Drawn glyph(const std::string& key, const std::string& svg, int w, int h, raster::Tint tint);

  // Frees what has not been drawn for a while; call once per frame.
  void endFrame();

  // Rasterisations so far (tests check the cache is used).
  int rasterised() const { return rasterised_; }
  // True when the art file of `file` is missing or could not be read.
  bool isMissing(const std::string& file) const;

  static constexpr int kMaxSide = 4096;

 private:
  struct Variant {
    bool flipX = false, flipY = false;
    raster::Tint tint = raster::kNoTint;
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  struct Base {
    int w = 0, h = 0;
    SDL_Surface* surface = nullptr;
    long long lastUsed = 0;
    std::vector<Variant> variants;
  };
  struct Source {
    bool loaded = false;
    bool missing = false;
    std::string svg;
    long long lastRaster = -1000;
    std::vector<Base> bases;
  };

  Drawn get(Source& src, const std::string& name, int w, int h, bool flipX, bool flipY, raster::Tint tint,
            bool bake, bool nearby);
  void load(Source& src, const std::string& file);
  void freeBase(Base& b);

  SDL_Renderer* renderer_;
  std::filesystem::path dir_;
  bool bake_;
  std::map<std::string, Source> sources_;
  std::map<std::string, Source> glyphs_;
  long long frame_ = 0;
  int rasterised_ = 0;
};

}  // namespace pv::render
