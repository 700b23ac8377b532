/*
 * Turns SDL mouse and finger events into the game's touch and the UI pointer. A position goes from
 * window coordinates to target pixels, then to view pixels for the tracker, then to canvas units
 * for the UI. The tracker decides whether an event belongs to the current touch, and the UI
 * pointer is told only when it does, so the two stay in step.
 */
#include "app/desktop/pointer_input.h"

#include <algorithm>
#include <cstdint>

#include "platform/navigation.h"
#include "platform/ui.h"

namespace pv::desktop {

namespace {
// Window coordinates to target pixels (they differ on high-density screens).
Vec2 toPixels(SDL_Window* window, SDL_Renderer* renderer, float wx, float wy) {
  // With a 1280 wide window on a 2560 pixel wide output, x = 100 becomes 200. The max keeps a
  // window of size zero from being a divisor.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  return {wx * pw / std::max(1, ww), wy * ph / std::max(1, wh)};
}
}  // namespace

bool PointerInput::handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer,
                          const render::ViewRect& view) {
  using Kind = TouchTracker::Pointer::Kind;
  // There is one mouse pointer, with id 0; its kind keeps it apart from a finger whose id is also
  // 0.
  const TouchTracker::Pointer mouse{Kind::Mouse, 0};
  auto at = [&](float x, float y) { return toPixels(window, renderer, x, y); };
  switch (e.type) {
    // Touch screens make both finger and mouse events; the mouse events they
    // make carry SDL_TOUCH_MOUSEID and are skipped, so each press counts once.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        down(mouse, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), view);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        move(mouse, at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), view);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        up(mouse, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), view);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse: already handled
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window, &ww, &wh);
      // SDL gives finger positions as fractions of the window, so 0.5 across a 1280 wide window is
      // first made 640 and then scaled like a mouse position.
      Vec2 px = at(e.tfinger.x * ww, e.tfinger.y * wh);
      TouchTracker::Pointer p{Kind::Finger, static_cast<std::int64_t>(e.tfinger.fingerId)};
      if (e.type == SDL_FINGERDOWN) down(p, px, view);
      if (e.type == SDL_FINGERMOTION) move(p, px, view);
      if (e.type == SDL_FINGERUP) up(p, px, view);
      return true;
    }
    default:
      return false;
  }
}

void PointerInput::cancel() {
  // The UI hears a release only if a touch was held, at a point far off the canvas.
  if (touches_.cancel()) UiPointer::up({-1e6f, -1e6f});  // lets go of a held control
}

void PointerInput::down(TouchTracker::Pointer p, Vec2 px, const render::ViewRect& view) {
  if (!render::insideView(view, px)) return;  // a press on the bars is not in the game
  Vec2 v = render::targetToView(view, px);
  Navigation::noteDevice(p.kind == TouchTracker::Pointer::Kind::Finger ? InputDevice::Touch
                                                                       : InputDevice::Mouse);
  if (touches_.press(p, v)) UiPointer::down(render::viewToCanvas(view, v));
}

void PointerInput::move(TouchTracker::Pointer p, Vec2 px, const render::ViewRect& view) {
  // Unlike a press, a move or release is not checked against the view, so a drag begun in the game
  // goes on over the bars and still gets its end.
  Vec2 v = render::targetToView(view, px);
  if (touches_.move(p, v)) UiPointer::move(render::viewToCanvas(view, v));
}

void PointerInput::up(TouchTracker::Pointer p, Vec2 px, const render::ViewRect& view) {
  Vec2 v = render::targetToView(view, px);
  if (touches_.release(p, v)) UiPointer::up(render::viewToCanvas(view, v));
}

}  // namespace pv::desktop
