#pragma once
// The status counter that changed pulses once: it grows a little and back in
// a quarter of a second while a light wash over it fades (the wash alone with
// reduced motion). Lives and luck pulse when their display changes; the
// treats counter when an item is taken (its steady tick does not).

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class HudPulse : public Behaviour {
 public:
  struct Counter {
    Ref<GameObject> pill;  // the status display's background
    Ref<Image> wash;       // a light cover over it, transparent at rest
    Ref<Text> watched;     // pulses when this text changes (null: only by pulse())
    std::string last;
    float age = 1e9f;
  };
  std::vector<Counter> counters;

  static constexpr float seconds = 0.25f;
  static constexpr float grow = 0.12f;

  const char* className() const override { return "HudPulse"; }
  void start() override;
  void lateUpdate() override;
  void pulse(int counter);
};

}  // namespace pv
