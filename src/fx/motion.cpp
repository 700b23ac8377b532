/*
 * Reads the preference afresh on each call and gives effects on one object a common DrawAdjust.
 */
#include "fx/motion.h"

#include <algorithm>

#include "data/preferences.h"

namespace pv::fx {

bool reducedMotion() { return Preferences::shared().getBool(PreferenceKeys::reducedMotion, false); }

DrawAdjust& adjustOf(GameObject& go) {
  if (auto* a = go.getComponent<DrawAdjust>()) return *a;
  return *go.addComponent<DrawAdjust>();
}

float easeOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float u = 1 - t;
  // Cubic: t = 0.5 gives 1 - 0.125 = 0.875.
  return 1 - u * u * u;
}

}  // namespace pv::fx
