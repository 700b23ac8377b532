/*
 * Polls the panels each frame and touches the shade only when its state differs.
 */
#include "fx/panel_shade.h"

namespace pv {

void PanelShade::lateUpdate() {
  if (!shade) return;
  bool up = false;
  for (const Ref<GameObject>& panel : panels) up = up || (panel && panel->activeInHierarchy());
  if (shade->activeSelf() != up) shade->setActive(up);
}

}  // namespace pv
