#include "menu/panel_transitions.h"

#include <cmath>

#include "fx/motion.h"
#include "platform/time.h"

namespace pv {

void PanelTransitions::start() {
  // What shows when the menu opens is simply there.
  for (Panel& p : panels) p.wasShown = p.panel && p.panel->activeInHierarchy();
}

void PanelTransitions::lateUpdate() {
  bool reduced = fx::reducedMotion();
  float dt = Time::deltaTime();
  for (Panel& p : panels) {
    if (!p.panel) continue;
    bool shown = p.panel->activeInHierarchy();
    if (shown && !p.wasShown) p.age = 0;
    p.wasShown = shown;
    if (!shown) continue;
    DrawAdjust& a = fx::adjustOf(*p.panel);
    float t = p.age / seconds;
    float e = fx::easeOut(t);
    // A few steps of opacity, so each picture is tinted a few times, not every frame.
    a.alpha = t < 1 ? std::round((0.4f + 0.6f * e) * 5) / 5 : 1;
    a.offset = {0, t < 1 && !reduced ? -rise * (1 - e) : 0};
    p.age += dt;
  }
}

}  // namespace pv
