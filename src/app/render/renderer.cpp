/*
 * Draws one frame: draw() fits the view, clears around it and paints the background, then the
 * world sprites and, for the current engine, the interface. drawUi() walks the objects in drawing
 * order, passes each object's look, transform, reference size and hidden flag down to its
 * children, and calls the drawer of each control it finds. The drawers end in a few primitives:
 * fillRect for plain areas, blit for textures from the two caches, and drawText. The view, the
 * statistics, the layout list and the text group sizes are members rebuilt during a frame, so the
 * view must be set before anything is drawn and the group sizes before the first text.
 */
#include "app/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::render {

namespace {

// Colours of the controls the renderer draws itself.
constexpr Color kInk{0.20f, 0.15f, 0.25f, 1};
constexpr Color kBoxFill{1, 1, 1, 1};
constexpr Color kOnFill{0.30f, 0.72f, 0.38f, 1};
constexpr Color kOnEdge{0.16f, 0.48f, 0.22f, 1};
constexpr Color kTrack{0.80f, 0.78f, 0.85f, 1};
constexpr Color kTrackEdge{0.55f, 0.52f, 0.60f, 1};
constexpr Color kFill{0.98f, 0.62f, 0.25f, 1};
constexpr Color kHighlight{0.78f, 0.87f, 1.0f, 1};
// Mostly see-through, so what the bar covers still shows; the handle is nearly solid.
constexpr Color kScrollTrack{0.20f, 0.15f, 0.25f, 0.22f};
constexpr Color kScrollHandle{0.36f, 0.30f, 0.45f, 0.95f};

// The renderer's own pictures, white so colour can tint them.
const char* glyphSvg(const char* name) {
  if (std::strcmp(name, "circle") == 0)
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><circle cx="50" cy="50" r="50" fill="#ffffff"/></svg>)";
  if (std::strcmp(name, "check") == 0)
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><polyline points="18,52 41,74 82,28" fill="none" stroke="#ffffff" stroke-width="15" stroke-linecap="round" stroke-linejoin="round"/></svg>)";
  if (std::strcmp(name, "chevronDown") == 0)
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><polyline points="18,34 50,66 82,34" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/></svg>)";
  if (std::strcmp(name, "chevronUp") == 0)
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><polyline points="18,66 50,34 82,66" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/></svg>)";
  // A new glyph needs its own branch above, because drawGlyph() looks the drawing up by the same
  // name it gives the texture cache.
  return "";
}

Uint8 to8(float v) {
  // Written as a negation so that NaN ends up at 0 too, together with zero and negatives, and
  // never reaches lround. In between, 0.5 becomes lround(127.5) = 128.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255));
}

// Red goes in the top byte and alpha in the lowest, as raster::Tint wants it: {1, 0.5, 0, 1} packs
// to 0xFF8000FF, and opaque white equals kNoTint.
raster::Tint pack(Color c) {
  return (static_cast<raster::Tint>(to8(c.r)) << 24) | (static_cast<raster::Tint>(to8(c.g)) << 16) |
         (static_cast<raster::Tint>(to8(c.b)) << 8) | to8(c.a);
}

int iround(float v) { return toPixel(v); }

// Right and bottom edges are exclusive, so a rectangle that merely touches the view counts as
// outside, and so does one without area.
bool offscreen(const PixelRect& r, const ViewRect& v) {
  return r.w <= 0 || r.h <= 0 || r.x >= v.x + v.w || r.y >= v.y + v.h || r.x + r.w <= v.x || r.y + r.h <= v.y;
}

// A rectangle narrower than 2 * by comes back with a zero or negative size; fillRect, fillRounded
// and drawGlyph skip those.
PixelRect inset(const PixelRect& r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

// The multipliers stack but the greyness takes the stronger of the two: two nested greyed controls
// give dark 0.7225 and alpha 0.3025, with grey still 0.85.
Renderer::Look composeLook(Renderer::Look a, Renderer::Look b) {
  return {a.dark * b.dark, std::max(a.grey, b.grey), a.alpha * b.alpha};
}

// How a control shows its state: greyed with everything on it while not
// interactable; its own face darker while held (the label stays readable).
Renderer::Look greyedLook(const Selectable& s) {
  if (!s.interactable) return {0.85f, 0.85f, 0.55f};
  return {};
}
// drawUi() adds this only to the look it draws the object with, not to the state its children
// inherit.
Renderer::Look pressedLook(const Selectable& s) {
  if (s.interactable && s.pressed) return {0.72f, 0, 1};
  return {};
}

// What an object hands down while drawUi() walks the tree. A child starts from a copy of its
// parent's and changes only its own copy.
struct UiState {
  Renderer::Look look;  // what the children inherit
  Renderer::Xf xf;
  // Holds until a root Canvas supplies its own reference size.
  Vec2 ref{1280, 720};
  bool hidden = false;
};

}  // namespace

Color Renderer::Look::apply(Color c) const {
  if (grey > 0) {
    // The weights add up to 1, so a colour that is already grey keeps its value. Greying comes
    // before darkening: pure red at grey 0.85 becomes (0.405, 0.255, 0.255), and dark 0.85 then
    // brings red to about 0.34.
    float l = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
    c.r += (l - c.r) * grey;
    c.g += (l - c.g) * grey;
    c.b += (l - c.b) * grey;
  }
  return {c.r * dark, c.g * dark, c.b * dark, c.a * alpha};
}

// Both corners are mapped and then sorted, so a negative scale still gives a positive size. The
// mirroring is lost here, which is why drawUi() passes the signs of the scales to drawImage()
// separately.
Rect Renderer::Xf::apply(const Rect& r) const {
  float x0 = ox + sx * r.x, x1 = ox + sx * (r.x + r.w);
  float y0 = oy + sy * r.y, y1 = oy + sy * (r.y + r.h);
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path assetsDir) : target_(target) {
  SDL_RendererInfo info{};
  // When the driver's name cannot be read, bake_ keeps its default of true.
  if (target_ && SDL_GetRendererInfo(target_, &info) == 0 && info.name)
    bake_ = std::strcmp(info.name, "software") == 0;
  // bake_ must be settled by now, because the texture cache is handed its value here.
  textures_ = std::make_unique<TextureCache>(target_, assetsDir / "sprites", bake_);
  texts_ = std::make_unique<TextCache>(target_);
}

Renderer::~Renderer() = default;

void Renderer::draw(Engine& engine) {
  // Reset before the check for a target, so lastFrame() and lastLayout() never report an older
  // frame.
  stats_ = {};
  layout_.clear();
  if (!target_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target_, &w, &h);
  view_ = letterbox(w, h);
  // The bars lie outside the view, so a clip still set on the target would cut their fills away.
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
  // Only the bars need clearing when the view's background covers the rest.
  if (direct_ && bake_ && view_.w > 0 && view_.h > 0) {
    // Top, bottom, left, right. The side bars span only the view's height, so none overlap. A
    // 1280×800 target with a 1280×720 view at y = 40 gets two bars 40 high, and the empty side
    // bars are skipped below.
    SDL_Rect bars[4] = {{0, 0, w, view_.y},
                        {0, view_.y + view_.h, w, h - view_.y - view_.h},
                        {0, view_.y, view_.x, view_.h},
                        {view_.x + view_.w, view_.y, w - view_.x - view_.w, view_.h}};
    for (auto& b : bars)
      if (b.w > 0 && b.h > 0) SDL_RenderFillRect(target_, &b);
  } else {
    SDL_RenderClear(target_);
  }
  if (view_.w > 0 && view_.h > 0) {
    SDL_Rect clip{view_.x, view_.y, view_.w, view_.h};
    SDL_RenderSetClipRect(target_, &clip);
    // Alpha is forced to 1: after the branch that fills only the bars, the view still holds the
    // previous pixels, and this fill has to replace them.
    fillRect({view_.x, view_.y, view_.w, view_.h}, {background.r, background.g, background.b, 1});
    drawWorld(engine);
    // The interface order comes from the current engine, so another engine gets its world drawn
    // without an interface.
    if (Engine::exists() && &Engine::current() == &engine) drawUi();
    SDL_RenderSetClipRect(target_, nullptr);
  }
  textures_->endFrame();
  texts_->endFrame();
}

void Renderer::drawWorld(Engine& engine) {
  struct Item {
    int order;
    size_t index;
    SpriteRenderer* r;
  };
  std::vector<Item> items;
  size_t index = 0;
  for (GameObject* go : engine.objects()) {
    for (auto& comp : go->components()) {
      auto* r = dynamic_cast<SpriteRenderer*>(comp.get());
      // The negated alpha test drops NaN as well as zero and negative values.
      if (!r || r->destroyed() || !r->enabled || r->sprite.empty() || !(r->color.a > 0)) continue;
      // Leaves the component loop rather than skipping one: being active belongs to the object, so
      // its other sprites would fail the same test.
      if (!go->activeInHierarchy()) break;
      items.push_back({r->order, index++, r});
    }
  }
  // The sort must be stable: sprites of equal order stay as collected, by object and then by
  // component, and later ones cover earlier ones.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });

  float ppu = pixelsPerUnit(view_);
  for (auto& it : items) {
    SpriteRenderer* r = it.r;
    GameObject* go = r->gameObject();
    const DrawAdjust adjust = DrawAdjust::composed(*go);
    if (adjust.hidden) continue;
    // The offset is added in world units, before the camera mapping, so it grows and shrinks with
    // the view.
    Vec3 p = go->position() + Vec3{adjust.offset.x, adjust.offset.y, 0};
    Vec3 s = go->lossyScale();
    Color tinted{r->color.r * adjust.tint.r, r->color.g * adjust.tint.g, r->color.b * adjust.tint.b,
                 r->color.a * adjust.tint.a * adjust.alpha};
    // The size is taken without its sign; the sign of the scale becomes a flip in drawSprite()
    // below.
    float w = std::fabs(r->sprite.size.x * s.x) * ppu;
    float h = std::fabs(r->sprite.size.y * s.y) * ppu;
    // Bad numbers draw nothing (a million pixels is no picture either).
    if (!(w < 1e6f) || !(h < 1e6f) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    Vec2 c = worldToTarget(view_, {p.x, p.y});
    // Both edges are rounded, not a position and a width, so two sprites that meet at one
    // coordinate share the same pixel edge with no gap or overlap.
    int x0 = toPixel(c.x - w / 2), x1 = toPixel(c.x + w / 2);
    int y0 = toPixel(c.y - h / 2), y1 = toPixel(c.y + h / 2);
    // A sprite at least half a pixel wide keeps one pixel even when both edges round to the same
    // place. A thinner one may end up with zero and is then dropped by offscreen().
    PixelRect pr{x0, y0, std::max(x1 - x0, w >= 0.5f ? 1 : 0), std::max(y1 - y0, h >= 0.5f ? 1 : 0)};
    if (offscreen(pr, view_)) continue;
    drawSprite(r->sprite.file(), pr, s.x < 0, s.y < 0, tinted);
    ++stats_.sprites;
  }
}

void Renderer::blit(SDL_Texture* texture, SDL_Rect src, const PixelRect& dst) {
  if (!texture || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
  // The part of the destination that lies inside the view; when that is all of it, the copy goes
  // out unchanged.
  int x0 = std::max(dst.x, view_.x), y0 = std::max(dst.y, view_.y);
  int x1 = std::min(dst.x + dst.w, view_.x + view_.w), y1 = std::min(dst.y + dst.h, view_.y + view_.h);
  if (x0 >= x1 || y0 >= y1) return;
  if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
    SDL_Rect d{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopy(target_, texture, &src, &d);
    return;
  }
  // The part of the source under the visible part (whole source pixels).
  double fx = static_cast<double>(src.w) / dst.w, fy = static_cast<double>(src.h) / dst.h;
  // Widened outwards to whole source pixels. With a source 100 wide drawn 250 wide at x = -56 and
  // the view starting at 0, fx is 0.4, the first visible source pixel is 22.4, and sx0 becomes 22.
  int sx0 = static_cast<int>(std::floor((x0 - dst.x) * fx)),
      sx1 = static_cast<int>(std::ceil((x1 - dst.x) * fx));
  int sy0 = static_cast<int>(std::floor((y0 - dst.y) * fy)),
      sy1 = static_cast<int>(std::ceil((y1 - dst.y) * fy));
  // Rounding error in the scale can push ceil one past the end of the source.
  sx1 = std::min(sx1, src.w);
  sy1 = std::min(sy1, src.h);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  SDL_Rect s{src.x + sx0, src.y + sy0, sx1 - sx0, sy1 - sy0};
  // Where those source pixels land, so the picture does not slide.
  SDL_Rect d{dst.x + static_cast<int>(std::lround(sx0 / fx)), dst.y + static_cast<int>(std::lround(sy0 / fy)),
             0, 0};
  // The far edge is rounded from the same origin as the near one, and the size is their
  // difference. In the example above d.x is -56 + 55 = -1, so the copy may stick out of the view
  // by a little; the clip rectangle set in draw() cuts that off.
  d.w = dst.x + static_cast<int>(std::lround(sx1 / fx)) - d.x;
  d.h = dst.y + static_cast<int>(std::lround(sy1 / fy)) - d.y;
  SDL_RenderCopy(target_, texture, &s, &d);
}

void Renderer::drawSprite(const std::string& file, const PixelRect& r, bool flipX, bool flipY, Color c) {
  if (r.w <= 0 || r.h <= 0 || !(c.a > 0)) return;
  // Size, mirroring and colour are all part of the request, so blit() has nothing left to do but
  // copy.
  auto d = textures_->sprite(file, r.w, r.h, flipX, flipY, pack(c));
  if (!d.texture) return;
  PixelRect dst = r;
  // An exact texture is copied at its own size and centred, since stretching it by a pixel or two
  // would cost a scaled copy and blur it.
  if (d.exact) dst = {r.x + (r.w - d.w) / 2, r.y + (r.h - d.h) / 2, d.w, d.h};
  blit(d.texture, {0, 0, d.w, d.h}, dst);
}

// Returns false when SDL has to do the fill instead, and true when the fill is finished, which
// includes having nothing visible to fill. Nothing has been written when it returns false.
bool Renderer::fillDirect(const PixelRect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 a) {
  if (!direct_ || !bake_) return false;
  // Asked again for each fill, so the function may return another surface from one call to the
  // next.
  SDL_Surface* s = direct_();
  // A surface that needs locking may have no pixel pointer until it is locked, so a null pointer
  // counts against the others only.
  if (!s || (!SDL_MUSTLOCK(s) && !s->pixels)) return false;
  Uint32 fmt = s->format->format;
  // Both formats have 32-bit pixels with red at bit 16, green at 8 and blue at 0, which the
  // packing below relies on.
  if (fmt != SDL_PIXELFORMAT_ARGB8888 && fmt != SDL_PIXELFORMAT_RGB888) return false;
  // Inside the view (the clip) and the surface.
  int x0 = std::max({r.x, view_.x, 0}), y0 = std::max({r.y, view_.y, 0});
  int x1 = std::min({r.x + r.w, view_.x + view_.w, s->w}),
      y1 = std::min({r.y + r.h, view_.y + view_.h, s->h});
  if (x0 >= x1 || y0 >= y1) return true;
  SDL_RenderFlush(target_);  // what was queued before lies underneath
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  auto* base = static_cast<Uint8*>(s->pixels);
  int n = x1 - x0;
  if (a == 255) {
    Uint32 p = 0xFF000000u | (Uint32(red) << 16) | (Uint32(green) << 8) | blue;
    // The pitch is in bytes, so the row is found through the byte pointer before the cast; x0 then
    // counts whole pixels.
    for (int y = y0; y < y1; ++y) std::fill_n(reinterpret_cast<Uint32*>(base + y * s->pitch) + x0, n, p);
  } else {
    // dst = src·a + dst·(1 − a) per channel (alpha too), rounded down the way
    // SDL's own fill rounds, so both paths give the same pixels. Two channels
    // share each multiply (every product fits in 16 bits), and v / 255 is
    // (v + 1 + (v >> 8)) >> 8, exact for every product of two bytes.
    Uint32 inv = 255 - a;
    // The source is multiplied by its alpha once, outside the loops. With red 200 and a = 128 it
    // adds 200 * 128 / 255 = 100; over a red of 50 the scaled rest is 50 * 127 / 255 = 24, which
    // makes 124.
    Uint32 src = (Uint32(a) << 24) | ((red * Uint32(a) / 255) << 16) | ((green * Uint32(a) / 255) << 8) |
                 (blue * Uint32(a) / 255);
    auto scale = [inv](Uint32 pair) {  // two channels at bits 0 and 16
      Uint32 v = pair * inv;
      return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    for (int y = y0; y < y1; ++y) {
      Uint32* row = reinterpret_cast<Uint32*>(base + y * s->pitch) + x0;
      for (int i = 0; i < n; ++i) {
        Uint32 d = row[i];
        // The sum cannot carry into the next channel: the scaled pixel is at most 255 - a and the
        // source at most a, so each byte stays within 255.
        row[i] = scale(d & 0x00FF00FFu) + (scale((d >> 8) & 0x00FF00FFu) << 8) + src;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

void Renderer::fillRect(const PixelRect& r, Color c) {
  if (r.w <= 0 || r.h <= 0) return;
  Uint8 a = to8(c.a);
  // Catches any alpha that rounds to 0, below about 0.002, and not just zero itself.
  if (a == 0) return;
  // The direct path is tried first; the SDL calls below run only when it declines.
  if (fillDirect(r, to8(c.r), to8(c.g), to8(c.b), a)) return;
  SDL_SetRenderDrawBlendMode(target_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(target_, to8(c.r), to8(c.g), to8(c.b), a);
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRect(target_, &rect);
}

void Renderer::fillRounded(const PixelRect& r, float radius, Color c) {
  if (r.w <= 0 || r.h <= 0 || to8(c.a) == 0) return;
  // No real corner is rounder than half the view (and a huge one costs a huge circle).
  int rad = std::min({iround(radius), r.w / 2, r.h / 2, std::max(1, view_.h / 2)});
  // Reached with no radius to speak of or with a box one pixel thick, where there is no corner to
  // draw.
  if (rad < 1) {
    fillRect(r, c);
    return;
  }
  // Four quarter circles and three rectangles that do not overlap, so
  // see-through colours stay even.
  auto d = textures_->glyph("circle", glyphSvg("circle"), 2 * rad, 2 * rad, pack(c));
  // Without the circle the box still appears, with square corners.
  if (!d.texture) {
    fillRect(r, c);
    return;
  }
  // Taken from the texture's real width, so the quarters stay right if it is not exactly 2 * rad
  // wide. srcs and dsts list the corners in the same order and are paired by index.
  int q = d.w / 2;
  SDL_Rect srcs[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  PixelRect dsts[4] = {{r.x, r.y, rad, rad},
                       {r.x + r.w - rad, r.y, rad, rad},
                       {r.x, r.y + r.h - rad, rad, rad},
                       {r.x + r.w - rad, r.y + r.h - rad, rad, rad}};
  for (int i = 0; i < 4; ++i) blit(d.texture, srcs[i], dsts[i]);
  // The middle column takes the full height and the two side strips only what lies between the
  // corners. A 100×40 box with radius 10 gets 80×40 in the middle and 10×20 on each side.
  fillRect({r.x + rad, r.y, r.w - 2 * rad, r.h}, c);
  fillRect({r.x, r.y + rad, rad, r.h - 2 * rad}, c);
  fillRect({r.x + r.w - rad, r.y + rad, rad, r.h - 2 * rad}, c);
}

// The edge colour fills the whole shape and the fill is laid over it, smaller by the border on
// each side, so a see-through fill blends with the edge colour beneath it.
void Renderer::framed(const PixelRect& r, float radius, float border, Color fill, Color edge) {
  int b = std::max(1, iround(border));
  fillRounded(r, radius, edge);
  // The inner radius is smaller by the border, which keeps the inner and outer corners concentric:
  // radius 8 with a border of 3 gives 5.
  fillRounded(inset(r, b), std::max(0.0f, radius - b), fill);
}

void Renderer::fillCircle(float cx, float cy, float diameter, Color c) {
  int d = std::max(1, iround(diameter));
  auto g = textures_->glyph("circle", glyphSvg("circle"), d, d, pack(c));
  if (!g.texture) return;
  blit(g.texture, {0, 0, g.w, g.h}, {iround(cx - d / 2.0f), iround(cy - d / 2.0f), d, d});
}

void Renderer::drawGlyph(const char* name, const PixelRect& r, Color c) {
  if (r.w <= 0 || r.h <= 0) return;
  auto g = textures_->glyph(name, glyphSvg(name), r.w, r.h, pack(c));
  if (!g.texture) return;
  blit(g.texture, {0, 0, g.w, g.h}, r);
}

PixelRect Renderer::drawText(const std::string& text, const PixelRect& r, int pixelSize, bool bold, bool wrap,
                             Text::Align align, Text::VAlign valign, Color c) {
  Uint8 a = to8(c.a);
  if (text.empty() || a == 0 || pixelSize <= 0) return {};
  TextCache::Style st;
  st.pixelSize = pixelSize;
  st.bold = bold;
  // A wrap width of 0 stands for no wrapping, so a wrapping text in a box without width asks for 1
  // instead.
  st.wrapWidth = wrap ? std::max(1, r.w) : 0;
  st.align = align;
  // The style's colour stays opaque and the alpha is applied when the texture is drawn, so a
  // fading text asks the cache for the same style each frame.
  st.color = {to8(c.r), to8(c.g), to8(c.b), 255};
  auto d = texts_->get(text, st);
  if (!d.texture) return {};
  int x = r.x, y = r.y;
  // A text larger than its box sticks out evenly: 120 wide in a box of 100 starts 10 to the left
  // of it.
  if (align == Text::Align::Center) x = r.x + (r.w - d.w) / 2;
  if (align == Text::Align::Right) x = r.x + r.w - d.w;
  if (valign == Text::VAlign::Middle) y = r.y + (r.h - d.h) / 2;
  if (valign == Text::VAlign::Bottom) y = r.y + r.h - d.h;
  // Set before each copy, because a texture keeps the last alpha it was given and the same one may
  // be drawn again with another.
  SDL_SetTextureAlphaMod(d.texture, a);
  blit(d.texture, {0, 0, d.w, d.h}, {x, y, d.w, d.h});
  return {x, y, d.w, d.h};
}

void Renderer::drawImage(const Image& img, const PixelRect& pr, const Look& look, float scale, bool flipX,
                         bool flipY) {
  // The corner radius is in canvas units, so the panel branch multiplies it by scale; a sprite
  // ignores it.
  Color c = look.apply(img.color);
  if (!img.sprite.empty())
    drawSprite(img.sprite.file(), pr, flipX, flipY, c);
  else
    fillRounded(pr, img.cornerRadius * scale, c);
  ++stats_.images;
}

void Renderer::drawToggle(const Toggle& t, const PixelRect& pr, const Look& look) {
  // The box at the left, as tall as the control; the label is a child Text.
  int side = std::min(pr.h, pr.w);
  int pad = std::max(1, side / 10);
  // Centred vertically, which matters when the control is taller than wide. A control 40 high and
  // 200 wide gives pad 4 and a box of 32, with a radius of 6.4 and an edge of 2.56.
  PixelRect box{pr.x + pad, pr.y + (pr.h - side) / 2 + pad, side - 2 * pad, side - 2 * pad};
  float rad = box.w * 0.2f, edge = std::max(2.0f, box.w * 0.08f);
  if (t.isOn()) {
    framed(box, rad, edge, look.apply(kOnFill), look.apply(kOnEdge));
    drawGlyph("check", inset(box, box.w / 8), look.apply({1, 1, 1, 1}));
  } else {
    framed(box, rad, edge, look.apply(kBoxFill), look.apply(kInk));
  }
  ++stats_.controls;
}

void Renderer::drawSlider(const Slider& s, const PixelRect& pr, const Look& look) {
  float span = s.maxValue - s.minValue;
  // An empty range puts the handle at the left end instead of dividing by zero. A reversed range
  // works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  float f = span != 0 ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
  int th = std::max(4, pr.h * 3 / 10);
  PixelRect track{pr.x, pr.y + (pr.h - th) / 2, pr.w, th};
  float hx = pr.x + f * pr.w;
  framed(track, th / 2.0f, std::max(1.0f, th / 6.0f), look.apply(kTrack), look.apply(kTrackEdge));
  // Runs from the left end to the handle's centre, whose disc hides the cut. At the minimum it has
  // no width and fillRounded() skips it.
  PixelRect filled{track.x, track.y, iround(hx) - track.x, track.h};
  fillRounded(filled, th / 2.0f, look.apply(kFill));
  float hd = std::max(10.0f, pr.h * 0.9f);
  float cy = pr.y + pr.h / 2.0f;
  fillCircle(hx, cy, hd, look.apply(kInk));
  // A smaller white disc on the dark one leaves a ring as the outline: a control 40 high has discs
  // of 36 and 28.
  fillCircle(hx, cy, hd - 2 * std::max(2.0f, hd / 9), look.apply({1, 1, 1, 1}));
  ++stats_.controls;
}

void Renderer::drawDropdown(const Dropdown& d, const PixelRect& pr, const Look& look, float scaleY) {
  float rad = pr.h * 0.2f, edge = std::max(2.0f, pr.h / 22.0f);
  framed(pr, rad, edge, look.apply(kBoxFill), look.apply(kInk));
  int v = d.value();
  // An index outside the options shows no label, and the box and chevron are still drawn.
  std::string label = v >= 0 && v < static_cast<int>(d.options.size()) ? d.options[v] : "";
  int padX = pr.h * 3 / 10;
  int chev = pr.h * 2 / 5;
  // Leaves a pad at each end and the chevron's width free: a box 200×40 has padX 12 and chev 16,
  // so 160 remain for the label.
  PixelRect textRect{pr.x + padX, pr.y, pr.w - 2 * padX - chev, pr.h};
  Color ink = look.apply(kInk);
  int px = listTextSize(label, false, textRect, scaleY);
  PixelRect letters =
      drawText(label, textRect, px, false, false, Text::Align::Left, Text::VAlign::Middle, ink);
  if (recordLayout && letters.w > 0)
    layout_.push_back({d.gameObject(), letters, static_cast<float>(px), std::clamp(ink.a, 0.0f, 1.0f), true,
                       false, static_cast<float>(listWantedSize(textRect, scaleY))});
  PixelRect chevRect{pr.x + pr.w - padX - chev, pr.y + (pr.h - chev) / 2, chev, chev};
  drawGlyph(d.expanded ? "chevronUp" : "chevronDown", chevRect, look.apply(kInk));
  ++stats_.controls;
}

void Renderer::drawScrollbar(const Scrollbar& sb, const PixelRect& pr, const Look& look) {
  // The shape alone decides the direction; a square bar counts as horizontal.
  bool vertical = pr.h > pr.w;
  int thick = vertical ? pr.w : pr.h;
  fillRounded(pr, thick / 2.0f, look.apply(kScrollTrack));
  float value = std::clamp(sb.value, 0.0f, 1.0f);
  int len = vertical ? pr.h : pr.w;
  // The handle never gets shorter than the bar is thick, or than the bar's length if that is less.
  // With thickness 10, length 200 and size 0.02 it is 10 long instead of 4, and 190 pixels are
  // left to travel.
  int hl = std::max(std::min(thick, len), iround(sb.size() * len));
  int free = len - hl;
  PixelRect handle = vertical
                         // value 1 is the top, as in a list scrolled to its start
                         ? PixelRect{pr.x, pr.y + iround((1 - value) * free), pr.w, hl}
                         : PixelRect{pr.x + iround(value * free), pr.y, hl, pr.h};
  fillRounded(inset(handle, std::max(1, thick / 8)), thick / 2.0f, look.apply(kScrollHandle));
  ++stats_.controls;
}

float Renderer::smallestTextSize(const Text& t, float boxHeight) {
  // On a phone a paragraph (a wrapping text with room for two lines) stays
  // at body size, every other text at the smallest a phone reads well.
  bool body = t.wrap && boxHeight >= 2.0f * static_cast<float>(t.fontSize);
  // In canvas units; callers multiply by their scale to get pixels.
  return std::max(static_cast<float>(UiText::kMinDrawnSize),
                  UiLayout::units(body ? UiLayout::kBodyText : UiLayout::kMinText));
}

int Renderer::wantedTextSize(const Text& t, float scaleY, float boxHeight) {
  float designed = static_cast<float>(t.fontSize);
  // The player's text scale is applied after the raise to the smallest size, so a tiny text grows
  // from the readable size and not from its designed one.
  float wanted = std::max(designed, smallestTextSize(t, boxHeight)) * UiText::scale();
  // The cap limits growth but never goes under the designed or the smallest size. Designed 20,
  // smallest 16 and scale 1.5 want 30: a cap of 24 gives 24, a cap of 18 gives 20.
  if (t.largestDrawnSize > 0)
    wanted = std::min(
        wanted, std::max({designed, smallestTextSize(t, boxHeight), static_cast<float>(t.largestDrawnSize)}));
  // The limit keeps the conversion to int in range when a scale is absurdly large.
  return iround(std::min(wanted * scaleY, 1e6f));
}

int Renderer::fittedTextSize(const Text& t, const PixelRect& pr, float scaleY) {
  // Drawn at least at the smallest readable size and the player's text
  // size, then as large as fits its box (a long number shrinks instead of
  // running out of its card; a line never wraps where it fitted on one).
  float boxHeight = scaleY > 0 ? static_cast<float>(pr.h) / scaleY : 0;
  int px = wantedTextSize(t, scaleY, boxHeight);
  int designedPx = iround(std::min(static_cast<float>(t.fontSize) * scaleY, 1e6f));
  // On a phone nothing shrinks under the phone's smallest size.
  int smallest = UiLayout::phone() ? static_cast<int>(std::ceil(smallestTextSize(t, boxHeight) * scaleY)) : 6;
  // A box without width cannot be fitted, so its text keeps the wanted size.
  if (pr.w > 0 && px > 0) {
    TextCache::Style st;
    st.bold = t.bold;
    st.wrapWidth = t.wrap ? std::max(1, pr.w) : 0;
    st.pixelSize = designedPx;
    // A box lower than one line of the designed size may hold that line.
    int oneLine = texts_->measure("Ag", st).h;
    px = texts_->fit(t.text, st, px, pr.w, std::max(pr.h, oneLine), smallest);
  }
  return px;
}

// Must run before the first text is drawn: a member early in the order may have to shrink because
// of one that comes much later.
void Renderer::measureSizeGroups(const std::vector<GameObject*>& order) {
  groupSizes_.clear();
  for (GameObject* g : order) {
    auto* t = g->getComponent<Text>();
    // Texts that are off or empty must not shrink the rest of their group.
    if (!t || !t->enabled || t->sizeGroup.empty() || t->text.empty() || !g->activeInHierarchy()) continue;
    auto* rt = g->getComponent<RectTransform>();
    if (!rt) continue;
    Vec2 ref{1280, 720};
    // Does not stop at the first canvas found, so the outermost one decides. drawUi() agrees, as a
    // canvas below an object already visited inherits its reference size.
    for (const GameObject* a = g; a; a = a->parent())
      if (auto* c = a->getComponent<Canvas>()) ref = c->referenceSize;
    float scaleY = ref.y > 0 ? static_cast<float>(view_.h) / ref.y : 1;
    int px = fittedTextSize(*t, canvasRectToTarget(view_, rt->rect(), ref), scaleY);
    // The first member stores its size and later ones can only lower it: 24, 20 and 22 end as 20.
    auto [it, fresh] = groupSizes_.emplace(t->sizeGroup, px);
    if (!fresh) it->second = std::min(it->second, px);
  }
}

void Renderer::drawUiText(const GameObject& g, const Text& t, const PixelRect& pr, const Look& look,
                          float scaleY) {
  // Fitted again on its own, since the scale here includes the inherited one that the group pass
  // leaves out; the smaller of the two sizes wins.
  int px = fittedTextSize(t, pr, scaleY);
  if (!t.sizeGroup.empty())
    if (auto it = groupSizes_.find(t.sizeGroup); it != groupSizes_.end()) px = std::min(px, it->second);
  // Half a pixel of tolerance keeps plain rounding from being reported. With a smallest size of 16
  // and scaleY 1.5 the limit is 23.5, so 23 pixels is recorded as about 15.3 units.
  if (scaleY > 0 && px < smallestTextSize(t, pr.h / scaleY) * scaleY - 0.5f)
    stats_.smallTexts.emplace_back(g.path(), static_cast<float>(px) / scaleY);
  if (auto* o = g.getComponent<TextOutline>(); o && o->enabled) {
    // The text in the outline's colour, around the text itself.
    Color oc = look.apply(o->color);
    // The outline fades with its text, or a see-through text would leave its outline standing.
    oc.a *= std::clamp(t.color.a, 0.0f, 1.0f);
    int w = std::max(1, iround(o->width * scaleY));
    // Eight shifted copies surround the letters. They go first so the text itself lies on top, and
    // they are left out of the recorded layout.
    for (auto [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
      drawText(t.text, {pr.x + dx * w, pr.y + dy * w, pr.w, pr.h}, px, t.bold, t.wrap, t.alignment,
               t.verticalAlignment, oc);
  }
  Color ink = look.apply(t.color);
  PixelRect letters = drawText(t.text, pr, px, t.bold, t.wrap, t.alignment, t.verticalAlignment, ink);
  if (recordLayout && letters.w > 0)
    layout_.push_back({&g, letters, static_cast<float>(px), std::clamp(ink.a, 0.0f, 1.0f), true, false,
                       static_cast<float>(wantedTextSize(t, scaleY, scaleY > 0 ? pr.h / scaleY : 0))});
  ++stats_.texts;
}

int Renderer::listTextSize(const std::string& label, bool bold, const PixelRect& r, float scaleY) {
  // About half the row's height, never under the smallest readable size, and
  // grown with the player's text size like every other text; shrunk only
  // where a long label would run out of its row.
  TextCache::Style st;
  // Bold letters are wider, so the weight measured here has to be the one the label is drawn with.
  st.bold = bold;
  int smallest =
      UiLayout::phone() ? static_cast<int>(std::ceil(UiLayout::units(UiLayout::kMinText) * scaleY)) : 6;
  return texts_->fit(label, st, listWantedSize(r, scaleY), std::max(1, r.w), std::max(1, r.h), smallest);
}

int Renderer::listWantedSize(const PixelRect& r, float scaleY) {
  float smallest = std::max(static_cast<float>(UiText::kMinDrawnSize), UiLayout::units(UiLayout::kMinText));
  // 48% of the row, so a row 50 high asks for 24 pixels before the player's scale; the row's real
  // limits are applied afterwards by the fit in listTextSize().
  float wanted = std::max(static_cast<float>(r.h) * 0.48f, smallest * scaleY) * UiText::scale();
  return iround(std::min(wanted, 1e6f));
}

void Renderer::drawOpenList(const Dropdown& d, const Look& look, const Xf& xf, Vec2 ref) {
  float scaleY = ref.y > 0 ? static_cast<float>(view_.h) / ref.y * std::fabs(xf.sy) : 1;
  int n = static_cast<int>(d.options.size());
  // Must come before rows[0] is used below.
  if (n == 0) return;
  std::vector<PixelRect> rows;
  // Start beyond any real coordinate, so the first row replaces both. Taking the extremes works
  // whether the rows run down or up from the box.
  int top = 1 << 30, bottom = -(1 << 30);
  for (int i = 0; i < n; ++i) {
    PixelRect r = canvasRectToTarget(view_, xf.apply(d.optionRect(i)), ref);
    rows.push_back(r);
    top = std::min(top, r.y);
    bottom = std::max(bottom, r.y + r.h);
  }
  PixelRect all{rows[0].x, top, rows[0].w, bottom - top};
  float edge = std::max(2.0f, rows[0].h / 22.0f);
  framed(all, rows[0].h * 0.2f, edge, look.apply(kBoxFill), look.apply(kInk));
  int e = iround(edge);
  // The rows' letters are the size of the closed list's (a phone's rows are taller, not its letters).
  auto* own = d.gameObject()->getComponent<RectTransform>();
  int ownHeight = own ? canvasRectToTarget(view_, xf.apply(own->rect()), ref).h : rows[0].h;
  for (int i = 0; i < n; ++i) {
    PixelRect r = rows[i];
    bool current = i == d.value();
    if (current)
      fillRect({r.x + e, std::max(r.y, top + e), r.w - 2 * e, std::min(r.h, bottom - e - r.y)},
               look.apply(kHighlight));
    // A thin line at the top of each row but the first, where the frame's edge already is.
    if (i > 0) fillRect({r.x + e, r.y, r.w - 2 * e, 1}, look.apply({kInk.r, kInk.g, kInk.b, 0.25f}));
    int padX = r.h * 3 / 10;
    PixelRect textRect{r.x + padX, r.y, r.w - 2 * padX, r.h};
    PixelRect sizing{textRect.x, textRect.y, textRect.w, std::min(r.h, ownHeight)};
    drawText(d.options[i], textRect, listTextSize(d.options[i], current, sizing, scaleY), current, false,
             Text::Align::Left, Text::VAlign::Middle, look.apply(kInk));
    if (i == Navigation::focusedOption()) drawFocusRing(inset(r, e));
  }
}

void Renderer::drawUi() {
  std::unordered_map<const GameObject*, UiState> states;
  struct OpenList {
    Dropdown* d;
    UiState st;
  };
  std::vector<OpenList> openLists;
  GameObject* focus = Navigation::focused();
  std::optional<PixelRect> focusRing;
  const std::vector<GameObject*> order = uiDrawOrder();
  measureSizeGroups(order);

  for (GameObject* g : order) {
    UiState st;
    // Relies on a parent coming before its children in the order. An object whose parent has no
    // state starts afresh, and only then is its own Canvas read.
    if (auto it = states.find(g->parent()); g->parent() && it != states.end()) {
      st = it->second;
    } else if (auto* canvas = g->getComponent<Canvas>()) {
      st.ref = canvas->referenceSize;
      st.hidden = !canvas->enabled;
    }
    auto* rt = g->getComponent<RectTransform>();
    auto* sel = g->getComponent<Selectable>();
    // Stored in the state, so everything on a greyed control is greyed with it.
    if (sel && sel->enabled) st.look = composeLook(st.look, greyedLook(*sel));
    Rect layout = rt ? rt->rect() : Rect{};
    // Scale about the pivot, inherited by the children (a pulsing button grows with its label).
    if (rt && !g->getComponent<Canvas>() && (g->localScale.x != 1 || g->localScale.y != 1)) {
      // The offset px - s * px keeps the pivot where it is: with the pivot at 100 and scale 1.2 it
      // is -20, so 100 stays at 100 while 150 moves to 160.
      float px = layout.x + layout.w * rt->pivot.x, py = layout.y + layout.h * rt->pivot.y;
      Xf own{px - g->localScale.x * px, g->localScale.x, py - g->localScale.y * py, g->localScale.y};
      // The object's own map is applied first and the parent's to its result: ox + sx * (own.ox +
      // own.sx * p).
      st.xf = {st.xf.ox + st.xf.sx * own.ox, st.xf.sx * own.sx, st.xf.oy + st.xf.sy * own.oy,
               st.xf.sy * own.sy};
    }
    // Composed on top of the scale above. The hidden flag and the alpha go into the state as well,
    // so they reach the children.
    if (auto* adjust = g->getComponent<DrawAdjust>(); adjust && adjust->enabled && rt) {
      st.hidden = st.hidden || adjust->hidden;
      st.look.alpha *= adjust->alpha;
      float px = layout.x + layout.w * rt->pivot.x, py = layout.y + layout.h * rt->pivot.y;
      Xf own{adjust->offset.x + px - adjust->scale.x * px, adjust->scale.x,
             adjust->offset.y + py - adjust->scale.y * py, adjust->scale.y};
      st.xf = {st.xf.ox + st.xf.sx * own.ox, st.xf.sx * own.sx, st.xf.oy + st.xf.sy * own.oy,
               st.xf.sy * own.sy};
    }
    // Saved before the skip below, so children of a hidden object, or of one without a rectangle,
    // still find what they inherit.
    states[g] = st;
    if (!rt || st.hidden) continue;

    Rect cr = st.xf.apply(layout);
    PixelRect pr = canvasRectToTarget(view_, cr, st.ref);
    float scale = st.ref.y > 0 ? view_.h / st.ref.y : 1;
    float scaleY = scale * std::fabs(st.xf.sy);
    const Look look = sel && sel->enabled ? composeLook(st.look, pressedLook(*sel)) : st.look;
    // Only remembered here and drawn at the end. A hidden object never gets this far, so it shows
    // no ring.
    if (g == focus) focusRing = pr;

    // The parts of one object are drawn in a fixed order, its image first and its text last, so a
    // label is not covered by its own panel.
    if (auto* img = g->getComponent<Image>(); img && img->enabled && !offscreen(pr, view_)) {
      drawImage(*img, pr, look, scale, st.xf.sx < 0, st.xf.sy < 0);
      if (recordLayout)
        layout_.push_back(
            {g, pr, 0, std::clamp(look.apply(img->color).a, 0.0f, 1.0f), false, !img->sprite.empty()});
    }

    if (auto* t = g->getComponent<Toggle>(); t && t->enabled) drawToggle(*t, pr, look);

    if (auto* s = g->getComponent<Slider>(); s && s->enabled) drawSlider(*s, pr, look);

    if (auto* d = g->getComponent<Dropdown>(); d && d->enabled) {
      drawDropdown(*d, pr, look, scaleY);
      // Put off until the walk is over, since objects later in the order would paint over the
      // list. The state is copied for that.
      if (d->expanded) openLists.push_back({d, st});
    }

    if (auto* sb = g->getComponent<Scrollbar>(); sb && sb->enabled) drawScrollbar(*sb, pr, look);

    if (auto* t = g->getComponent<Text>(); t && t->enabled && !t->text.empty())
      drawUiText(*g, *t, pr, look, scaleY);
  }

  // The open list of a drop-down covers everything under it.
  for (auto& [d, st] : openLists) drawOpenList(*d, st.look, st.xf, st.ref);

  // The keyboard's focus, drawn over everything so it is never hidden.
  if (focusRing) drawFocusRing(*focusRing);
}

void Renderer::drawFocusRing(const PixelRect& r) {
  // One 180th of the view's height, so 4 pixels at 720, and no thinner than 3.
  int t = std::max(3, view_.h / 180);
  // Grown by two thicknesses on each side, so both bands lie outside the control and the dark one
  // ends at its edge.
  PixelRect o{r.x - 2 * t, r.y - 2 * t, r.w + 4 * t, r.h + 4 * t};
  // A dark edge inside a bright one reads on light and dark faces alike.
  constexpr Color bright{1.0f, 0.85f, 0.15f, 1};
  constexpr Color dark{0.10f, 0.08f, 0.16f, 1};
  for (auto [ring, c] : {std::pair{o, bright}, std::pair{inset(o, t), dark}}) {
    fillRect({ring.x, ring.y, ring.w, t}, c);
    fillRect({ring.x, ring.y + ring.h - t, ring.w, t}, c);
    // The sides leave out the corners, which the top and bottom strips have already filled.
    fillRect({ring.x, ring.y + t, t, ring.h - 2 * t}, c);
    fillRect({ring.x + ring.w - t, ring.y + t, t, ring.h - 2 * t}, c);
  }
}

}  // namespace pv::render
