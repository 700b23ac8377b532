#pragma once
// The item pool: the items that waves draw from, grown by the unlock steps and
// the frequency upgrades, and the waves of five items, one per lane.

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render.h"

namespace pv {

class DataController;

// One item of the pool, with what the pool needs to know of its kind.
struct PoolItem {
  Ref<GameObject> item;
  // Its kind's name: the name of its shop record, if the kind has one.
  std::string kind;
  // In pickupsToAdd the unlock step that appends it; in standBy the step that
  // takes it out of the base list.
  int step = 0;
};

// What one shop record's frequency upgrade does to the pool: add a spare item
// of a good kind, or take the first item of a bad kind out.
struct FrequencyItems {
  std::string record;
  Ref<GameObject> spare;
  Ref<GameObject> takeOut;
};

// The scene builder fills the lists from the item kinds' rows
// (content/game_world.cpp); the pool only follows them.
class PickUpPool : public Behaviour {
 public:
  float spawnDelay = 4;
  // The base list: the items in play from the start, in the order the waves
  // draw from.
  std::vector<Ref<GameObject>> pickUps;
  // What the unlock steps append, in this order, each when its step is open.
  std::vector<PoolItem> pickupsToAdd;
  // Stand-by entries of the base list and the step that takes each out.
  std::vector<PoolItem> standBy;
  // In the shop records' order of the catalogue: what each frequency upgrade does.
  std::vector<FrequencyItems> frequency;
  // Kinds whose appended and spare items show plus50 once their record's
  // power upgrade is bought.
  std::vector<std::string> poweredKinds;
  Sprite plus50;

  const char* className() const override { return "PickUpPool"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;

 private:
  friend struct PickUpPoolProbe;  // tests look at the wave state

  // What start makes of the saved progress, in this order.
  void setSpawnTiming(int spawnMode);
  void addUnlockedItems(const DataController& data);
  void applyFrequencyUpgrades(const DataController& data);
  // Whether items of this kind show plus50 now; an error when a powered kind
  // has no record.
  bool showsPlus50(const DataController& data, const std::string& kind) const;
  void showPlus50(const Ref<GameObject>& item);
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
