#pragma once
// The upgrades shop: frequency and power upgrades of item kinds, bought with
// treats, and the free random upgrade that friend invites earn.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class SoundFX;

class UpgradesShop : public Behaviour {
 public:
  std::vector<Ref<GameObject>> pickups;
  Ref<GameObject> treatsAmount;
  float insufficientTreatsTime = 0;
  Ref<SoundFX> audioSource;
  Color unlockedByInvitesColor{0.537f, 0.062f, 0.651f, 1};

  void start() override;
  void update() override;
  const char* className() const override { return "UpgradesShop"; }

  void BuyUpgrade(int pickupIndex);
  // Grants one upgrade the player does not own yet; false when none is left.
  bool unlockRandomUpgrade();
};

}  // namespace pv
