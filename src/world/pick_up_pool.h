#pragma once
// The item pool: the items that waves draw from, grown by the unlock steps and
// the frequency upgrades, and the waves of five items, one per lane.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render.h"

namespace pv {

class DataController;
struct Pickup;

class PickUpPool : public Behaviour {
 public:
  float spawnDelay = 4;
  std::vector<Ref<GameObject>> pickUps;
  std::vector<Ref<GameObject>> pickupsToAdd;
  // fureballDup: "Fureball" is spelt so on purpose, like the item tag it copies.
  Ref<GameObject> scoreBoostDup, milkDup, freshFishDup, blowDryerDup, luckUpDup, fureballDup, catHospitalDup;
  Ref<GameObject> luckDown2Remove, lightning2Remove, doggo2Remove, vacuumCleaner2Remove, poison2Remove;
  Sprite plus50;

  const char* className() const override { return "PickUpPool"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;

 private:
  friend struct PickUpPoolProbe;  // tests look at the wave state

  // What start makes of the saved progress, in this order.
  void setSpawnTiming(int spawnMode);
  void addUnlockedItems(const Pickup* scoreBoost, bool scoreBoostUpgraded);
  void applyFrequencyUpgrades(const DataController& data, bool scoreBoostUpgraded);
  void append(size_t toAddIndex);
  void removeAt(size_t index);
  void removeFirst(const Ref<GameObject>& item);
  void spawnWave();

  int itemsToSpawn = 5;
  float timeSinceLastSpawned = 4;

 public:
  float spawnXPosition = 11;

 private:
  float spawnYPosition = -4;
  int spawnRandomOffset = 0;
  SystemRandom rand{0};
};

}  // namespace pv
