#pragma once
// Sits on a label next to a volume slider: shows the slider's value and
// stores it as the volume setting.

#include <string>

#include "platform/object.h"

namespace pv {

class VolumeSlider : public Behaviour {
 public:
  const char* className() const override { return "VolumeSlider"; }

  // Bound to the slider's value-changed event. Needs a Text on this object.
  void changeValueFromSlider(float value);
};

// A number in the short general form a player reads: "70", "33.5", "0.25"
// (no trailing zeros, no decimal point for whole values).
std::string shortDecimal(float value);

}  // namespace pv
