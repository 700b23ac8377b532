#pragma once
// Takes an item that drifted far past the left edge back to the parking spot.

#include "platform/object.h"

namespace pv {

class ResetPickup : public Behaviour {
 public:
  const char* className() const override { return "ResetPickup"; }
  void update() override;
};

}  // namespace pv
