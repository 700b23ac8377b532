#pragma once
// Drives an item, or both background strips, leftwards at a speed that
// follows the run's difficulty.

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace pv {

class ScrollingObject : public Behaviour {
 public:
  Ref<Rigidbody2D> rb2d;
  float maxVelocityOffset = 1;
  Ref<GameObject> BG1, BG2;
  float randomVelocityOffset = 0;

  const char* className() const override { return "ScrollingObject"; }
  void start() override;
  void update() override;
};

}  // namespace pv
