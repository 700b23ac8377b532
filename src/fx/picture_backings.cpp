/*
 * Copies opacity and anchored position one way, from picture to backing, and looks up the
 * backing's art by the picture's sprite name.
 */
#include "fx/picture_backings.h"

namespace pv {

void PictureBackings::lateUpdate() {
  for (Pair& p : pairs) {
    if (!p.picture || !p.backing) continue;
    auto it = backingFor.find(p.picture->sprite.name);
    bool has = it != backingFor.end();
    if (has && !(p.backing->sprite == it->second)) p.backing->sprite = it->second;
    Color c = p.backing->color;
    // Without matching art the backing turns transparent but keeps its old sprite.
    c.a = has ? p.picture->color.a : 0;
    p.backing->color = c;
    auto* from = p.picture->gameObject()->getComponent<RectTransform>();
    auto* to = p.backing->gameObject()->getComponent<RectTransform>();
    if (from && to) to->anchoredPosition = from->anchoredPosition;
  }
}

}  // namespace pv
