#pragma once
// Bodies that move by their velocity (no gravity, no drag) and trigger areas
// that report the first frame of an overlap.

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

class Rigidbody2D : public Component {
 public:
  Vec2 velocity;
};

// An axis-aligned box around the object's position, scaled by its world scale.
// Switching `enabled` off ends its contacts; switching it on again while it
// overlaps something reports a new contact.
// Physics runs before start, so an overlap on an object's first frame is
// reported on the frame after, once its behaviours have started.
class Collider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  bool isTrigger = true;

  // World-space box: min corner and max corner.
  void bounds(Vec2& min, Vec2& max) const;
};

}  // namespace pv
