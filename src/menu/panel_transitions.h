#pragma once
// Menu screens come in softly: a screen that was just shown fades in and
// rises a little over 150 ms (fades only, with reduced motion). Drawn only:
// the screen is active and usable from its first frame, nothing waits.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class PanelTransitions : public Behaviour {
 public:
  struct Panel {
    Ref<GameObject> panel;
    bool wasShown = false;
    float age = 1e9f;
  };
  std::vector<Panel> panels;

  static constexpr float seconds = 0.15f;
  static constexpr float rise = 24;  // canvas units

  const char* className() const override { return "PanelTransitions"; }
  void start() override;
  void lateUpdate() override;
};

}  // namespace pv
