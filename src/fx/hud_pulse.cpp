/*
 * Runs each counter's pulse from its age: a changed text or pulse() sets it to 0, and lateUpdate()
 * works out scale and wash from it before adding the frame's time.
 */
#include "fx/hud_pulse.h"

#include <cmath>
#include <numbers>

#include "fx/motion.h"
#include "platform/time.h"

namespace pv {

void HudPulse::start() {
  // Taking the present texts as already seen keeps the first frame from pulsing.
  for (Counter& c : counters)
    if (c.watched) c.last = c.watched->text;
}

void HudPulse::pulse(int counter) {
  if (counter < 0 || counter >= static_cast<int>(counters.size())) return;
  counters[static_cast<size_t>(counter)].age = 0;
}

void HudPulse::lateUpdate() {
  bool reduced = fx::reducedMotion();
  float dt = Time::deltaTime();
  for (Counter& c : counters) {
    if (c.watched && c.watched->text != c.last) {
      c.last = c.watched->text;
      c.age = 0;
    }
    float t = c.age / seconds;
    bool on = t < 1;
    if (c.pill) {
      // The sine is 0 at both ends, so the scale peaks at 1.12 halfway.
      float s = on && !reduced ? 1 + grow * std::sin(std::numbers::pi_v<float> * t) : 1;
      fx::adjustOf(*c.pill).scale = {s, s};
    }
    if (c.wash) {
      Color w = c.wash->color;
      w.a = on ? 0.35f * (1 - t) : 0;
      c.wash->color = w;
    }
    c.age += dt;
  }
}

}  // namespace pv
