/*
 * Breaks text into lines, draws them with SDL_ttf into one texture per text and style, and keeps
 * the textures while they are in use. get and measure share the font lookup and layoutLines, so a
 * measured text breaks where the drawn one does; fit calls measure at falling sizes. get stamps an
 * entry with the current frame number, and endFrame advances that number and drops stale entries,
 * so it belongs once in each frame. The textures handed out stay the cache's own.
 */
#include "app/render/text_cache.h"

#include <algorithm>
#include <set>

#include "platform/log.h"

namespace pv::render {

namespace {
// How long an unused text is kept: one last used in frame 10 is still there when the count reaches
// 130 and goes at 131.
constexpr long long kKeepFrames = 120;

void warnOnce(const std::string& key, const std::string& line) {
  // One set for the whole process, so a second cache that meets the same problem stays quiet.
  static std::set<std::string> warned;
  if (warned.insert(key).second) Debug::logWarning(line);
}
}  // namespace

// The result has at least one line, even for empty text, which is what lets callers compute size()
// - 1. A line break at the very end adds an empty last line.
std::vector<std::string> layoutLines(const std::string& text, int wrapWidth,
                                     const std::function<int(const std::string&)>& widthOf) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidth <= 0 || widthOf(para) <= wrapWidth) {
      lines.push_back(para);
    } else {
      // Greedy: as many words as fit; the spaces at a break are dropped.
      std::string line;
      // With one unit per character and wrapWidth 5, "aa bb cc" fills the line to "aa bb" (5
      // fits), finds "aa bb cc" too wide, and gives "aa bb" and "cc".
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        if (word.empty()) {
          // An empty word means two spaces in a row. The extra one is kept inside a line but
          // dropped at its start.
          if (!line.empty()) line += ' ';
          continue;
        }
        if (widthOf(word) > wrapWidth && word.find('/') != std::string::npos) {
          // A folder too long for the line breaks after its slashes.
          bool first = true;
          // Each piece ends with its slash, and only the first is set off from the line by a
          // space. With one unit per character and wrapWidth 6, "in /usr/lib/x" becomes "in /",
          // "usr/" and "lib/x".
          for (size_t p = 0; p < word.size();) {
            size_t slash = word.find('/', p);
            size_t end = slash == std::string::npos ? word.size() : slash + 1;
            std::string piece = word.substr(p, end - p);
            p = end;
            std::string candidate = line.empty() ? piece : line + (first ? " " : "") + piece;
            if (line.empty() || widthOf(candidate) <= wrapWidth) {
              line = candidate;
            } else {
              while (!line.empty() && line.back() == ' ') line.pop_back();
              lines.push_back(line);
              line = piece;
            }
            first = false;
          }
          continue;
        }
        std::string candidate = line.empty() ? word : line + " " + word;
        // An empty line takes the word whatever its width; otherwise a word that is too wide would
        // push an empty line ahead of itself.
        if (line.empty() || widthOf(candidate) <= wrapWidth) {
          line = candidate;
        } else {
          while (!line.empty() && line.back() == ' ') line.pop_back();
          lines.push_back(line);
          line = word;
        }
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  // TTF_Init counts its callers, so every cache can start and stop it.
  if (TTF_Init() == 0)
    ttfStarted_ = true;
  else
    warnOnce("ttf", std::string("Text drawing unavailable: ") + TTF_GetError());
}

TextCache::~TextCache() {
  // Textures go first, which needs the SDL renderer to be still alive, so it must outlive the
  // cache. Fonts must be closed before TTF_Quit, and that is called only to match a TTF_Init that
  // succeeded.
  for (auto& [k, e] : entries_)
    if (e.drawn.texture) SDL_DestroyTexture(e.drawn.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (ttfStarted_) {
    const char* path = bold ? kFontBold : kFontRegular;
    f = TTF_OpenFont(path, px);
    if (!f) warnOnce(path, std::string("Font ") + path + " could not be opened: " + TTF_GetError());
  }
  // A null font is remembered too, so a file that won't open is tried once per weight and size,
  // not on each call.
  fonts_[key] = f;
  return f;
}

TextCache::Drawn TextCache::get(const std::string& text, const Style& style) {
  if (text.empty() || style.pixelSize <= 0) return {};
  int px = std::min(style.pixelSize, kMaxPixelSize);
  // Everything that changes the pixels is in the key. Alpha is left out because the ink is always
  // opaque, and the text comes last so that nothing in it can be mistaken for a style field. The
  // size is the capped one, so requests for 500 and 400 share an entry.
  std::string key = std::to_string(px) + (style.bold ? "b" : "r") + std::to_string(style.wrapWidth) + "a" +
                    std::to_string(static_cast<int>(style.align)) + "c" + std::to_string(style.color.r) +
                    "," + std::to_string(style.color.g) + "," + std::to_string(style.color.b) + "|" + text;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.drawn;
  }

  TTF_Font* f = font(style.bold, px);
  if (!f) return {};
  auto widthOf = [f](const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
  };
  std::vector<std::string> lines = layoutLines(text, style.wrapWidth, widthOf);
  SDL_Color ink{style.color.r, style.color.g, style.color.b, 255};
  std::vector<SDL_Surface*> rendered;
  // Starts at 1 so that a text of nothing but line breaks still gets a surface with a valid size.
  int width = 1;
  for (auto& line : lines) {
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), ink);
    rendered.push_back(s);
    if (s) width = std::max(width, s->w);
  }
  int skip = TTF_FontLineSkip(f);
  // The last line counts with its full height, the ones before it with the line skip: three lines
  // with skip 28 and height 27 need 2 * 28 + 27 = 83.
  int height = std::max(1, skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f));
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  Drawn d;
  if (page) {
    SDL_FillRect(page, nullptr, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
      SDL_Surface* s = rendered[i];
      if (!s) continue;
      int x = 0;
      if (style.align == Text::Align::Center) x = (width - s->w) / 2;
      if (style.align == Text::Align::Right) x = width - s->w;
      SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
      // Copies the glyphs' colour and alpha as they are. Blending onto the empty page would darken
      // the soft edges, as their colour would be multiplied by alpha here and again when the
      // texture is drawn.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, nullptr, page, &dst);
    }
    d.texture = SDL_CreateTextureFromSurface(renderer_, page);
    if (d.texture) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
    d.w = width;
    d.h = height;
    SDL_FreeSurface(page);
  }
  for (auto* s : rendered)
    if (s) SDL_FreeSurface(s);
  ++built_;
  // Stored even when the texture is null, so a text that could not be drawn is not laid out anew
  // on each call.
  entries_[key] = Entry{d, frame_};
  return d;
}

TextCache::Drawn TextCache::measure(const std::string& text, const Style& style) {
  if (text.empty() || style.pixelSize <= 0) return {};
  TTF_Font* f = font(style.bold, std::min(style.pixelSize, kMaxPixelSize));
  if (!f) return {};
  auto widthOf = [f](const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
  };
  std::vector<std::string> lines = layoutLines(text, style.wrapWidth, widthOf);
  Drawn d;
  for (auto& line : lines) d.w = std::max(d.w, widthOf(line));
  d.h = TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
  return d;
}

int TextCache::fit(const std::string& text, Style style, int start, int maxW, int maxH, int smallest) {
  // Colour and alignment don't change the size and stay out of the key, as does style.pixelSize,
  // which the search overwrites.
  std::string key = std::to_string(start) + (style.bold ? "b" : "r") + std::to_string(style.wrapWidth) + "x" +
                    std::to_string(maxW) + "x" + std::to_string(maxH) + "s" + std::to_string(smallest) + "|" +
                    text;
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  const int kSmallest = std::max(6, smallest);
  int px = std::max(kSmallest, start);
  // Each step takes off about a sixteenth, and at least one pixel: 64, 60, 56, 52. The smallest
  // size is returned without being measured, since there is nothing left to try. Without a font
  // the measure is 0 × 0, so the start size is taken.
  while (px > kSmallest) {
    style.pixelSize = px;
    Drawn d = measure(text, style);
    if (d.w <= maxW && d.h <= maxH) break;
    px = std::max(kSmallest, std::min(px - 1, px * 15 / 16));
  }
  // Texts change (a counting score); the memory of old ones is let go now and then.
  if (fits_.size() > 4096) fits_.clear();
  fits_[key] = px;
  return px;
}

void TextCache::endFrame() {
  ++frame_;
  // Destroys the texture before its entry goes, as nothing else frees it. A caller that holds on
  // to a Drawn across frames may be left with a destroyed texture, so it should ask get again.
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
    if (kv.second.drawn.texture) SDL_DestroyTexture(kv.second.drawn.texture);
    return true;
  });
}

}  // namespace pv::render
