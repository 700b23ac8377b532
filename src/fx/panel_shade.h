#pragma once
// A shade over a control that is drawn above the backdrops of some panels
// (the song label over the pause menu and game over): while one of those
// panels is up, the shade, in the backdrop's colour, dims the control as the
// backdrop dims everything else.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class PanelShade : public Behaviour {
 public:
  Ref<GameObject> shade;  // shown while a panel is up
  std::vector<Ref<GameObject>> panels;

  const char* className() const override { return "PanelShade"; }
  void lateUpdate() override;
};

}  // namespace pv
