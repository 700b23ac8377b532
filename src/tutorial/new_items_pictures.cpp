/*
 * Puts a lone picture at x 0 and a pair at minus and plus spacing, judging by the second picture's
 * alpha each frame.
 */
#include "tutorial/new_items_pictures.h"

namespace pv {

void NewItemsPictures::lateUpdate() {
  if (!first || !second || !secondImage) return;
  bool pair = secondImage->color.a > 0;
  first->anchoredPosition.x = pair ? -spacing : 0;
  second->anchoredPosition.x = spacing;
}

}  // namespace pv
