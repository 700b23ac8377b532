#pragma once
// Text textures (SDL2_ttf, DejaVu Sans), built once per text, size, colour and
// layout, and kept while they are drawn: making one costs far more than drawing it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace pv::render {

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Breaks text into lines: "\n" always breaks; with wrapWidth > 0 words move to
// the next line when the line would grow wider than wrapWidth. A word wider
// than the line stays whole (it overflows rather than splitting), except a
// folder's path, which breaks after its slashes.
std::vector<std::string> layoutLines(const std::string& text, int wrapWidth,
                                     const std::function<int(const std::string&)>& widthOf);

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Style {
    int pixelSize = 24;
    bool bold = false;
    int wrapWidth = 0;  // 0: no wrapping
    Text::Align align = Text::Align::Center;
    SDL_Color color{0, 0, 0, 255};  // alpha is applied when drawing
  };
  struct Drawn {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  // Null texture for empty text or when the font is missing (warned once).
  Drawn get(const std::string& text, const Style& style);
  // The size get() would give, without drawing it (0 × 0 without a font).
  Drawn measure(const std::string& text, const Style& style);
  // The largest pixel size from `start` down at which the text fits `maxW` ×
  // `maxH` (wrapped at maxW when the style wraps); remembered per text and box.
  // Never below `smallest` pixels (the text then runs out of the box).
  int fit(const std::string& text, Style style, int start, int maxW, int maxH, int smallest = 6);
  void endFrame();
  int built() const { return built_; }

  static constexpr int kMaxPixelSize = 400;

 private:
  struct Entry {
    Drawn drawn;
    long long lastUsed = 0;
  };
  TTF_Font* font(bool bold, int px);

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, int> fits_;
  long long frame_ = 0;
  int built_ = 0;
};

}  // namespace pv::render
