/*
 * Maps points between target pixels, the game view, the world and the canvas. letterbox() places
 * the view, and the conversions take that ViewRect, scale by its size and flip y where the two
 * systems disagree on which way is up.
 */
#include "app/render/view.h"

#include <cmath>

namespace pv::render {

ViewRect letterbox(int targetW, int targetH) {
  if (targetW <= 0 || targetH <= 0) return {};
  ViewRect v;
  // Integer compare so exact 16:9 sizes never lose a pixel to rounding.
  if (static_cast<long long>(targetW) * 9 >= static_cast<long long>(targetH) * 16) {
    // Wide target, bars at the sides: 2000×1000 gives a 1778×1000 view at x 111.
    v.h = targetH;
    v.w = static_cast<int>(std::lround(targetH * 16.0 / 9.0));
  } else {
    // Tall target, bars above and below: 1920×1200 gives a 1920×1080 view at y 60.
    v.w = targetW;
    v.h = static_cast<int>(std::lround(targetW * 9.0 / 16.0));
  }
  if (v.w > targetW) v.w = targetW;
  if (v.h > targetH) v.h = targetH;
  v.x = (targetW - v.w) / 2;
  v.y = (targetH - v.h) / 2;
  return v;
}

// The right and bottom edges are outside: a view at 0 and 1280 wide ends just below 1280.
bool insideView(const ViewRect& v, Vec2 p) {
  return p.x >= v.x && p.x < v.x + v.w && p.y >= v.y && p.y < v.y + v.h;
}

Vec2 targetToView(const ViewRect& v, Vec2 p) {
  return {p.x - static_cast<float>(v.x), static_cast<float>(v.y + v.h) - p.y};
}

Vec2 viewToCanvas(const ViewRect& v, Vec2 p, Vec2 ref) {
  if (v.w <= 0 || v.h <= 0) return {};
  return {p.x * ref.x / static_cast<float>(v.w), p.y * ref.y / static_cast<float>(v.h)};
}

float pixelsPerUnit(const ViewRect& v) { return static_cast<float>(v.h) / (2 * kCameraHalfHeight); }

// The world's origin lands mid-view: at 1280×720 the scale is 64, giving 10 * 64 = 640 and 5.625 *
// 64 = 360.
Vec2 worldToTarget(const ViewRect& v, Vec2 w) {
  float sx = static_cast<float>(v.w) / (2 * kCameraHalfWidth);
  float sy = static_cast<float>(v.h) / (2 * kCameraHalfHeight);
  return {static_cast<float>(v.x) + (w.x + kCameraHalfWidth) * sx,
          static_cast<float>(v.y) + (kCameraHalfHeight - w.y) * sy};
}

Vec2 canvasToTarget(const ViewRect& v, Vec2 c, Vec2 ref) {
  if (ref.x <= 0 || ref.y <= 0) return {static_cast<float>(v.x), static_cast<float>(v.y)};
  return {static_cast<float>(v.x) + c.x * static_cast<float>(v.w) / ref.x,
          static_cast<float>(v.y + v.h) - c.y * static_cast<float>(v.h) / ref.y};
}

int toPixel(float v) {
  // Far outside any target, and safe to add and subtract.
  constexpr float kFar = 1e7f;
  // A negated test, because NaN fails every comparison and must be caught before lround.
  if (!(v > -kFar)) return -static_cast<int>(kFar);
  if (!(v < kFar)) return static_cast<int>(kFar);
  return static_cast<int>(std::lround(v));
}

PixelRect canvasRectToTarget(const ViewRect& v, const Rect& r, Vec2 ref) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return {};
  Vec2 a = canvasToTarget(v, {r.x, r.y + r.h}, ref);  // top-left
  Vec2 b = canvasToTarget(v, {r.x + r.w, r.y}, ref);  // bottom-right
  // Edges are rounded rather than sizes: at one pixel per unit, two neighbours 10.4 wide have
  // edges 0, 10 and 21, so they meet without a gap.
  int x0 = toPixel(a.x), y0 = toPixel(a.y);
  int x1 = toPixel(b.x), y1 = toPixel(b.y);
  // Negative sizes (a rect turned inside out by its anchors) draw nothing.
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace pv::render
