#pragma once
// A small burst where an item was taken: the item's class shape (round, diamond
// or spiky shards) spreads and fades in a third of a second. An item counts as
// taken when it goes from the screen straight to the parking spot, which only
// a contact with the cat does. Bursts are off with reduced motion. A taken item
// also pulses the treats counter (every item scores).

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"

namespace pv {

class HudPulse;

class PickupBursts : public Behaviour {
 public:
  struct Watched {
    Ref<GameObject> item;
    Sprite burst;
    Vec3 last{-12, -10, 0};
  };
  std::vector<Watched> items;
  // Burst pictures to reuse (objects with a SpriteRenderer, inactive when idle).
  std::vector<Ref<GameObject>> bursts;
  Ref<HudPulse> pulse;
  int treatsCounter = 2;  // which of the pulse's counters is the treats one

  static constexpr float seconds = 0.33f;

  const char* className() const override { return "PickupBursts"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void lateUpdate() override;

 private:
  void burstAt(Vec3 where, const Sprite& art);
  std::vector<float> age_;
  int taken_ = 0;
};

}  // namespace pv
