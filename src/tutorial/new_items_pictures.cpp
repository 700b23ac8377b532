#include "tutorial/new_items_pictures.h"

#include <algorithm>

namespace pv {

namespace {
RectTransform* rectOf(const Ref<Image>& image) {
  return image ? image->gameObject()->getComponent<RectTransform>() : nullptr;
}
}  // namespace

void NewItemsPictures::lateUpdate() {
  int total = static_cast<int>(pictures.size());
  int shown = 0;
  for (const Ref<Image>& p : pictures)
    if (p && p->color.a > 0) ++shown;
  // The pictures at full size take 2 * spacing each; past the room they shrink.
  float pitch = 2 * spacing;
  float scale = 1;
  if (shown > 0 && pitch * static_cast<float>(shown) > room) {
    scale = room / (pitch * static_cast<float>(shown));
    pitch *= scale;
  }
  for (int i = 0; i < total; ++i) {
    RectTransform* rect = rectOf(pictures[static_cast<size_t>(i)]);
    if (!rect) continue;
    // A see-through slot keeps the place it would have with all of them shown.
    int of = i < shown ? shown : total;
    rect->anchoredPosition.x = static_cast<float>(2 * i - (of - 1)) * pitch / 2;
    rect->sizeDelta = pictureSize * scale;
    if (static_cast<size_t>(i) < backings.size())
      if (RectTransform* under = rectOf(backings[static_cast<size_t>(i)]))
        under->sizeDelta = backingSize * scale;
  }
}

}  // namespace pv
