#pragma once
// The upgrades shop: frequency and power upgrades of the item kinds.
//
// Row children by number: 0 name and picture (not used here), 1 frequency
// panel, 2 power panel (only on rows with exactly three children). Panel
// children: 0 label text, 1 lock image, 2 price text. The panels' buy buttons
// are named "FrequencyBuyButton" and "PowerBuyButton".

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
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Bound to both buy buttons of a row; the pressed control's name says which.
  void BuyUpgrade(int pickupIndex);
  // Grants one random upgrade that is not owned yet among the rows the unlock
  // steps allow; false when there is none left. Plays nothing and does not save.
  bool unlockRandomUpgrade();

 private:
  enum class OwnedBy { Start, Purchase, Invites };
  void markOwned(GameObject* panel, OwnedBy how);
};

}  // namespace pv
