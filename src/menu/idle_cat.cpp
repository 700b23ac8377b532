#include "menu/idle_cat.h"

#include <cmath>
#include <numbers>

#include "fx/motion.h"
#include "platform/time.h"

namespace pv {

void IdleCat::lateUpdate() {
  if (!cat || !pose) return;
  time_ += Time::deltaTime();
  bool reduced = fx::reducedMotion();
  // Blinks come a little after the start; the flick falls between blinks.
  bool blinking = std::fmod(time_ + blinkEvery - 1.2f, blinkEvery) < blinkSeconds;
  bool flicking = !reduced && std::fmod(time_ + flickEvery - 2.5f, flickEvery) < flickSeconds;
  const char* suffix = blinking ? "_blink" : flicking ? "_flick" : nullptr;

  DrawAdjust& own = fx::adjustOf(*cat->gameObject());
  const Sprite& base = cat->sprite;
  own.hidden = suffix != nullptr && !base.empty();
  if (own.hidden) {
    Sprite s{base.name + suffix, base.size, base.file() + suffix};
    if (!(pose->sprite == s)) pose->sprite = s;
  }
  fx::adjustOf(*pose->gameObject()).hidden = !own.hidden;

  // Breathing: a slow rise of a percent and a half, from the feet.
  float breath =
      reduced ? 0 : 0.015f * (0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * time_ / breathSeconds));
  own.scale = {1, 1 + breath};
  fx::adjustOf(*pose->gameObject()).scale = own.scale;
}

}  // namespace pv
