#pragma once
// Draws a frame of the game into an SDL_Renderer: the world through the camera,
// then the user interface on top. Shared by the window and the screenshots.
//
// The game view is the largest 16:9 rectangle centred in the target (black
// bars around it). Drawing order:
//   1. world sprites of enabled renderers on objects active in the hierarchy,
//      by order, then creation order; colour and alpha modulate, a negative
//      scale mirrors;
//   2. canvases in uiDrawOrder(): images, control decorations, texts;
//   3. the open list of an expanded drop-down, over everything.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/render/text_cache.h"
#include "app/render/texture_cache.h"
#include "app/render/view.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace pv {
class Engine;
}

namespace pv::render {

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target, std::filesystem::path assetsDir = Files::assetsDir());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the current frame of `engine` (which must be Engine::current(): the
  // UI order comes from it) over the whole output. Does not present.
  void draw(Engine& engine);

  // The game view of the last draw, in target pixels.
  const ViewRect& view() const { return view_; }
  // Behind the world, inside the view.
  Color background{0.16f, 0.20f, 0.30f, 1};

  struct Stats {
    int sprites = 0;   // world sprites drawn
    int images = 0;    // UI images drawn
    int texts = 0;     // texts drawn
    int controls = 0;  // toggles, sliders, drop-downs, scroll bars drawn
    // Texts that had to be drawn smaller than UiText::kMinDrawnSize to fit
    // their boxes: the object's path and the size drawn, in canvas units.
    std::vector<std::pair<std::string, float>> smallTexts;
  };
  // Where each text and picture of the interface landed in the last draw, in
  // target pixels and drawing order; filled only while recordLayout is on
  // (layout checks and the page's measurements ask for it).
  struct Placed {
    const GameObject* object = nullptr;
    PixelRect rect;   // a picture or panel: its rectangle; a text: its letters
    float size = 0;   // a text's drawn size in target pixels
    float alpha = 1;  // how visible it is, 0 … 1
    bool text = false;
    bool picture = false;  // an image with a sprite (not a plain panel)
    float wanted = 0;      // a text's size before it was fitted to its box
  };
  bool recordLayout = false;
  const std::vector<Placed>& lastLayout() const { return layout_; }
  const Stats& lastFrame() const { return stats_; }
  const TextureCache& textures() const { return *textures_; }
  const TextCache& texts() const { return *texts_; }
  // True when colour and mirroring are baked into textures (software renderer).
  bool bakesTint() const { return bake_; }

  // The surface a software renderer draws into (its target surface, or the
  // window's surface). When set, plain rectangles are filled straight into it:
  // SDL blends fills several times slower. Null from the function: SDL fills.
  void setDirectTarget(std::function<SDL_Surface*()> surface) { direct_ = std::move(surface); }

  // UI look, shared by the drawing code.
  struct Look {
    float dark = 1;   // rgb multiplier
    float grey = 0;   // 0 colour .. 1 grey
    float alpha = 1;  // alpha multiplier
    Color apply(Color c) const;
  };
  // A 1D affine map per axis (p → offset + scale * p), in canvas units.
  struct Xf {
    float ox = 0, sx = 1, oy = 0, sy = 1;
    Rect apply(const Rect& r) const;
  };

 private:
  void drawWorld(Engine& engine);
  void drawUi();
  // One control of the UI, in its pixel rectangle `pr` with the look it
  // inherits; `scale` is the canvas's pixels per unit.
  void drawImage(const Image& img, const PixelRect& pr, const Look& look, float scale, bool flipX,
                 bool flipY);
  void drawToggle(const Toggle& t, const PixelRect& pr, const Look& look);
  void drawSlider(const Slider& s, const PixelRect& pr, const Look& look);
  void drawDropdown(const Dropdown& d, const PixelRect& pr, const Look& look, float scaleY);
  // The pixel size of a drop-down's label in a row `r` (its own box or a row of the open list).
  int listTextSize(const std::string& label, bool bold, const PixelRect& r, float scaleY);
  static int listWantedSize(const PixelRect& r, float scaleY);
  void drawScrollbar(const Scrollbar& sb, const PixelRect& pr, const Look& look);
  void drawUiText(const GameObject& g, const Text& t, const PixelRect& pr, const Look& look, float scaleY);
  // The pixel size a text is drawn at in its box `pr`, on its own.
  int fittedTextSize(const Text& t, const PixelRect& pr, float scaleY);
  // Its size before fitting: the designed size, the smallest readable size and the player's text size.
  static int wantedTextSize(const Text& t, float scaleY, float boxHeight);
  // The smallest size it may be drawn at, in canvas units, for a box this high.
  static float smallestTextSize(const Text& t, float boxHeight);
  // The size of each text group this frame: the smallest of its members'.
  void measureSizeGroups(const std::vector<GameObject*>& order);
  // The open list of a drop-down, over everything under it.
  void drawOpenList(const Dropdown& d, const Look& look, const Xf& xf, Vec2 ref);

  // Copies (part of) a texture to a target rectangle, clipped to the view
  // first: SDL's software renderer allocates the whole destination of a
  // scaled copy, however little of it shows.
  void blit(SDL_Texture* texture, SDL_Rect src, const PixelRect& dst);
  void fillRect(const PixelRect& r, Color c);
  void drawFocusRing(const PixelRect& r);
  bool fillDirect(const PixelRect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha);
  void fillRounded(const PixelRect& r, float radius, Color c);
  void framed(const PixelRect& r, float radius, float border, Color fill, Color edge);
  void fillCircle(float cx, float cy, float diameter, Color c);
  void drawGlyph(const char* name, const PixelRect& r, Color c);
  void drawSprite(const std::string& file, const PixelRect& r, bool flipX, bool flipY, Color c);
  // Returns where the letters went (empty when nothing was drawn).
  PixelRect drawText(const std::string& text, const PixelRect& r, int pixelSize, bool bold, bool wrap,
                     Text::Align align, Text::VAlign valign, Color c);

  SDL_Renderer* target_;
  std::function<SDL_Surface*()> direct_;
  bool bake_ = true;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  ViewRect view_;
  Stats stats_;
  std::vector<Placed> layout_;
  std::unordered_map<std::string, int> groupSizes_;
};

}  // namespace pv::render
