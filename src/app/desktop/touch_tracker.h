#pragma once
// Turns pointer events (the left mouse button, or a finger) into the first
// touch of each frame: Began on the frame after the press, Moved or Stationary
// while held, Ended on the frame after the release. A press and release within
// one frame still give a Began frame and then an Ended frame.
//
// One pointer owns the touch from press to release; presses of any other
// pointer meanwhile are ignored (so a mouse and a finger never fight, and a
// touch screen's second finger does not move the first).

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace pv::desktop {

class TouchTracker {
 public:
  // Which pointer: the mouse, or a finger by its SDL finger id.
  struct Pointer {
    enum class Kind { Mouse, Finger } kind = Kind::Mouse;
    std::int64_t id = 0;
    friend bool operator==(const Pointer&, const Pointer&) = default;
  };

  // Positions are game-view pixels, y up. Each returns true when the event
  // belongs to the touch (and so also goes to the UI pointer).
  bool press(Pointer p, Vec2 pos);
  bool move(Pointer p, Vec2 pos);
  bool release(Pointer p, Vec2 pos);
  // The window lost the pointer (focus lost): the touch ends as Canceled.
  bool cancel();

  // The touches of the frame about to run (none or one), and advances.
  std::vector<Touch> nextFrame();

  bool held() const { return owner_.has_value(); }

 private:
  struct Edge {
    TouchPhase phase;
    Vec2 pos;
  };
  bool owns(Pointer p) const { return owner_ == p; }

  std::optional<Pointer> owner_;
  std::deque<Edge> edges_;  // begins and ends not yet delivered, one per frame
  Vec2 current_;            // where the held pointer is now
  Vec2 reported_;           // where the last delivered touch was
  bool down_ = false;       // a touch is in progress for the game (Began delivered, not Ended)
};

}  // namespace pv::desktop
