/*
 * Mirrors each legend entry's visibility and position onto its paired backing every frame; size is
 * not copied, so a backing keeps its own.
 */
#include "run/legend_backings.h"

#include "platform/ui.h"

namespace pv {

void LegendBackings::lateUpdate() {
  for (Pair& p : pairs) {
    if (!p.entry || !p.backing) continue;
    bool shown = p.entry->activeSelf();
    if (p.backing->activeSelf() != shown) p.backing->setActive(shown);
    // Hidden entries are followed too.
    auto* from = p.entry->getComponent<RectTransform>();
    auto* to = p.backing->getComponent<RectTransform>();
    if (!from || !to) continue;
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->anchoredPosition = from->anchoredPosition;
  }
}

}  // namespace pv
