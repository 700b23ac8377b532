/*
 * Draws the replay controls as flat rectangles with cached text and turns a pointer position into
 * an action. The layout is fixed in 1280×720 canvas units and mapped through the ViewRect, so draw
 * and hit agree at any window size as long as both get the same view. hit only names the action;
 * apply changes the public state, which the next draw shows.
 */
#include "app/render/watch_bar.h"

#include <algorithm>

namespace pv::render {

namespace {
// The bar along the top, in canvas units (y up).
constexpr float kBarY = 688, kBarH = 60, kButtonH = 50;
struct Spot {
  WatchBar::Action action;
  float x, w;  // centre and width
};
// draw picks these by index and hit by action, so a new order here needs the same change in draw.
// Spots must not overlap, as hit takes the first match; Pause covers x 15 to 165 and Speed1 175 to
// 255.
constexpr Spot kSpots[] = {{WatchBar::Action::Pause, 90, 150},
                           {WatchBar::Action::Speed1, 215, 80},
                           {WatchBar::Action::Speed2, 305, 80},
                           {WatchBar::Action::Speed4, 395, 80},
                           {WatchBar::Action::Close, 1190, 160}};

void fill(SDL_Renderer* r, const ViewRect& view, Rect rect, SDL_Color c) {
  PixelRect p = canvasRectToTarget(view, rect);
  SDL_Rect sr{p.x, p.y, p.w, p.h};
  // Set each time because the mode belongs to the shared renderer; without blending the bar's
  // alpha would not let the picture show through.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &sr);
}

Rect around(float cx, float cy, float w, float h) { return Rect{cx - w / 2, cy - h / 2, w, h}; }
}  // namespace

WatchBar::WatchBar(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(std::make_unique<TextCache>(renderer)) {}

void WatchBar::text(const ViewRect& view, float cx, float cy, float w, const std::string& s, int size,
                    SDL_Color c, bool bold) {
  if (s.empty()) return;
  float scale = static_cast<float>(view.h) / 720.0f;
  TextCache::Style style;
  // Sizes are given for a view 720 high: in one 1080 high, 26 becomes 39. Small views stop at 8
  // pixels.
  style.pixelSize = std::max(8, static_cast<int>(static_cast<float>(size) * scale));
  style.bold = bold;
  style.wrapWidth = static_cast<int>(w * scale);
  style.color = c;
  TextCache::Drawn d = texts_->get(s, style);
  if (!d.texture) return;
  Vec2 centre = canvasToTarget(view, {cx, cy});
  SDL_Rect dst{static_cast<int>(centre.x) - d.w / 2, static_cast<int>(centre.y) - d.h / 2, d.w, d.h};
  SDL_RenderCopy(renderer_, d.texture, nullptr, &dst);
}

void WatchBar::button(const ViewRect& view, float x, float w, const std::string& label, bool on) {
  SDL_Color face = on ? SDL_Color{250, 158, 64, 255} : SDL_Color{92, 158, 237, 255};
  fill(renderer_, view, around(x, kBarY, w, kButtonH), face);
  text(view, x, kBarY, w, label, 26, SDL_Color{255, 255, 255, 255}, true);
}

void WatchBar::draw(const ViewRect& view) {
  fill(renderer_, view, around(640, kBarY, 1280, kBarH), SDL_Color{26, 20, 41, 215});
  button(view, kSpots[0].x, kSpots[0].w, paused ? "Play" : "Pause", paused);
  button(view, kSpots[1].x, kSpots[1].w, "1x", speed == 1);
  button(view, kSpots[2].x, kSpots[2].w, "2x", speed == 2);
  button(view, kSpots[3].x, kSpots[3].w, "4x", speed == 4);
  button(view, kSpots[4].x, kSpots[4].w, "Close", false);
  // Canvas y points up, so the title at +12 sits above the progress at -14.
  text(view, 780, kBarY + 12, 560, title, 22, SDL_Color{255, 255, 255, 255}, true);
  text(view, 780, kBarY - 14, 560, progress, 20, SDL_Color{255, 255, 255, 220}, false);
  if (!verdict.empty()) {
    fill(renderer_, view, around(640, 360, 900, 150), SDL_Color{26, 20, 41, 235});
    SDL_Color c = checked ? SDL_Color{120, 220, 130, 255} : SDL_Color{255, 200, 90, 255};
    text(view, 640, 378, 860, verdict, checked ? 40 : 26, c, true);
    text(view, 640, 310, 860, "Close (or Esc) goes back to the game.", 22, SDL_Color{255, 255, 255, 220},
         false);
  }
  // Ages the texts once per draw. A changing frame count leaves a texture for each text it shows,
  // and this is what lets the old ones go.
  texts_->endFrame();
}

WatchBar::Action WatchBar::hit(const ViewRect& view, int x, int y) const {
  Vec2 canvas = viewToCanvas(view, targetToView(view, {static_cast<float>(x), static_cast<float>(y)}));
  // Only the buttons' height counts, not the whole bar: y 663 to 713. A point between two buttons,
  // such as x 170, also gives None.
  if (std::abs(canvas.y - kBarY) > kButtonH / 2) return Action::None;
  for (const Spot& s : kSpots)
    if (std::abs(canvas.x - s.x) <= s.w / 2) return s.action;
  return Action::None;
}

// Close changes nothing here; the caller has to act on the true. Choosing a speed leaves a paused
// replay paused.
bool WatchBar::apply(Action a) {
  switch (a) {
    case Action::Pause:
      paused = !paused;
      break;
    case Action::Speed1:
      speed = 1;
      break;
    case Action::Speed2:
      speed = 2;
      break;
    case Action::Speed4:
      speed = 4;
      break;
    case Action::Close:
      return true;
    case Action::None:
      break;
  }
  return false;
}

}  // namespace pv::render
