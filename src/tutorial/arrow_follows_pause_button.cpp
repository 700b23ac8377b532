/*
 * Hides the arrow through a DrawAdjust, added on first need, whenever the pause button is missing
 * or inactive in the hierarchy.
 */
#include "tutorial/arrow_follows_pause_button.h"

#include "platform/render.h"

namespace pv {

void ArrowFollowsPauseButton::lateUpdate() {
  if (!arrow) return;
  auto* adjust = arrow->getComponent<DrawAdjust>();
  if (!adjust) adjust = arrow->addComponent<DrawAdjust>();
  adjust->hidden = !pauseButton || !pauseButton->activeInHierarchy();
}

}  // namespace pv
