#pragma once
// Where the game view sits in a window or image, and how pixels map to the
// game's coordinate systems. No SDL here, so the input code and tests can use it.
//
// Three pixel conventions meet:
//   target pixels  window or image pixels, origin top-left, y down (SDL's);
//   view pixels    pixels of the game view, origin bottom-left, y up (touches);
//   canvas units   the UI's 1280×720 reference units, origin bottom-left, y up.

#include "platform/math.h"
#include "platform/ui.h"

namespace pv::render {

// The camera shows x −10..10 and y −5.625..5.625.
inline constexpr float kCameraHalfWidth = 10.0f;
inline constexpr float kCameraHalfHeight = 5.625f;

// The game view inside the target, in target pixels.
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The largest 16:9 rectangle centred in a target of targetW×targetH pixels;
// what lies outside is the black bars.
ViewRect letterbox(int targetW, int targetH);

// True when a target pixel lies inside the game view.
bool insideView(const ViewRect& view, Vec2 targetPx);
// Target pixel (y down) → game-view pixel (y up from the bottom of the view).
Vec2 targetToView(const ViewRect& view, Vec2 targetPx);
// Game-view pixel → canvas units.
Vec2 viewToCanvas(const ViewRect& view, Vec2 viewPx, Vec2 referenceSize = {1280, 720});

// The other way, for drawing.
Vec2 worldToTarget(const ViewRect& view, Vec2 world);
// World units → pixels at the view's scale.
float pixelsPerUnit(const ViewRect& view);
Vec2 canvasToTarget(const ViewRect& view, Vec2 canvas, Vec2 referenceSize = {1280, 720});

// A pixel coordinate: rounded, and clamped far outside any target (NaN goes
// far left) so that bad numbers stay harmless.
int toPixel(float v);

// A canvas rectangle in target pixels, edges rounded so neighbours abut.
// Empty when a number is not finite.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // top-left corner, y down
};
PixelRect canvasRectToTarget(const ViewRect& view, const Rect& r, Vec2 referenceSize = {1280, 720});

}  // namespace pv::render
