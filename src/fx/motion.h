#pragma once
// Shared by the effects: the player's reduced-motion preference, the drawn-only
// adjustment of an object, and the easing the effects use.

#include "platform/object.h"
#include "platform/render.h"

namespace pv::fx {

// True when the player asked for reduced motion: no shakes, bursts or slides.
bool reducedMotion();

// The object's DrawAdjust, added on first use.
DrawAdjust& adjustOf(GameObject& go);

// 0 → 0, 1 → 1, fast at first; clamped outside 0..1.
float easeOut(float t);

// Flashes start at most this often (three a second), whatever asks for them.
inline constexpr float minFlashInterval = 1.0f / 3.0f;

}  // namespace pv::fx
