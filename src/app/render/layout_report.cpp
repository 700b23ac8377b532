/*
 * Lists where each reachable control takes a touch, from the navigation's focusable objects, and
 * which texts show, from the renderer's last layout.
 */
#include "app/render/layout_report.h"

#include "platform/navigation.h"
#include "platform/ui.h"

namespace pv::render {

LayoutReport layoutReport(const Renderer& renderer) {
  LayoutReport report;
  const ViewRect& view = renderer.view();
  for (GameObject* go : Navigation::focusable()) {
    auto* d = go->getComponent<Dropdown>();
    if (d && d->expanded) {
      // An open list answers with its rows, over everything.
      for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
        report.controls.push_back(
            {go->path() + "#" + std::to_string(i), canvasRectToTarget(view, d->optionRect(i))});
      // The rows replace the drop-down's own area: three options give path#0 to path#2 and no
      // plain path.
      continue;
    }
    report.controls.push_back({go->path(), canvasRectToTarget(view, UiPointer::touchArea(go))});
  }
  for (const Renderer::Placed& p : renderer.lastLayout()) {
    if (!p.text || p.alpha <= 0.05f || p.rect.w <= 0) continue;
    // Overlap is strict: with a view from 0 to 100, a text starting at 99 counts and one at 100
    // does not.
    bool onScreen = p.rect.x < view.x + view.w && p.rect.x + p.rect.w > view.x &&
                    p.rect.y < view.y + view.h && p.rect.y + p.rect.h > view.y;
    if (onScreen) report.texts.push_back({p.object->path(), p.size});
  }
  return report;
}

}  // namespace pv::render
