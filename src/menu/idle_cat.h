#pragma once
// The cat of the main menu is alive: it blinks now and then, flicks its tail
// and breathes. Its picture stays the selected skin's idle frame; the poses
// are drawn by a second picture over it (the skin's "_blink" and "_flick"
// art), and the breathing is a drawn-only scale. With reduced motion it only
// blinks.

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class IdleCat : public Behaviour {
 public:
  Ref<Image> cat;   // the menu's cat picture
  Ref<Image> pose;  // drawn in its place during a blink or a flick

  static constexpr float blinkEvery = 3.7f;
  static constexpr float blinkSeconds = 0.16f;
  static constexpr float flickEvery = 5.3f;
  static constexpr float flickSeconds = 0.45f;
  static constexpr float breathSeconds = 2.6f;

  const char* className() const override { return "IdleCat"; }
  void lateUpdate() override;

 private:
  float time_ = 0;
};

}  // namespace pv
