#pragma once
// The mouse and the fingers of an SDL window, turned into the game's touch and
// the UI pointer. Shared by the desktop window and the web page: both letterbox
// the game view into their window and count each press once.

#include <SDL.h>

#include <vector>

#include "app/desktop/touch_tracker.h"
#include "app/render/view.h"
#include "platform/input.h"

namespace pv::desktop {

class PointerInput {
 public:
  // Handles a mouse button, mouse motion or finger event of the window whose
  // game view is `view`; returns false for every other event.
  bool handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer, const render::ViewRect& view);
  // The window lost the pointer: the touch ends and a held control is let go.
  void cancel();
  // The touches of the frame about to run.
  std::vector<Touch> nextFrame() { return touches_.nextFrame(); }

 private:
  void down(TouchTracker::Pointer p, Vec2 targetPx, const render::ViewRect& view);
  void move(TouchTracker::Pointer p, Vec2 targetPx, const render::ViewRect& view);
  void up(TouchTracker::Pointer p, Vec2 targetPx, const render::ViewRect& view);

  TouchTracker touches_;
};

}  // namespace pv::desktop
