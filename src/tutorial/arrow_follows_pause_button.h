#pragma once
// The blinking arrow points at the pause button, so it is seen only while the
// button is (not during the continue offer or after game over). Drawn only:
// the arrow's own state stays the tutorial's.

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class ArrowFollowsPauseButton : public Behaviour {
 public:
  Ref<GameObject> arrow;
  Ref<GameObject> pauseButton;

  const char* className() const override { return "ArrowFollowsPauseButton"; }
  void lateUpdate() override;
};

}  // namespace pv
