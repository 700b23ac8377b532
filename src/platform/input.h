#pragma once
// Touch input in pixels of the game view, vertical axis upward from the bottom.

#include <vector>

#include "platform/math.h"

namespace pv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {
int touchCount();
// Touch i of this frame (the first touch is 0); a default touch when out of range.
Touch getTouch(int i);
}  // namespace Input

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace pv
