#include "world/pick_up_pool.h"

#include <algorithm>
#include <set>

#include "data/data_controller.h"
#include "data/unlock_steps.h"
#include "data/utils.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run_state/run_state.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

namespace {
// An item waits for a wave once it is left of the screen (parked, or scrolled past).
bool isIdle(const Ref<GameObject>& item) { return item && item->position().x < -11; }
}  // namespace

std::vector<std::pair<std::string, std::string>> PickUpPool::debugFields() const {
  return {{"pickUps", std::to_string(pickUps.size())},
          {"spawnDelay", std::to_string(spawnDelay)},
          {"timeSinceLastSpawned", std::to_string(timeSinceLastSpawned)},
          {"spawnRandomOffset", std::to_string(spawnRandomOffset)}};
}

void PickUpPool::start() {
  rand = clockSeededRandom();

  DataController* data = DataController::instance;
  if (!data) {
    Debug::logError("PickUpPool: no DataController; the pool keeps its base list");
    return;
  }
  setSpawnTiming(data->spawnMode);
  addUnlockedItems(*data);
  applyFrequencyUpgrades(*data);
}

// Scattered waves come at random offsets every 2 s; neat columns line up, a little slower.
void PickUpPool::setSpawnTiming(int spawnMode) {
  if (spawnMode == 0) {
    spawnRandomOffset = 5;
    spawnDelay = 2;
  } else {
    spawnRandomOffset = 0;
    spawnDelay = 2.3f;
  }
}

bool PickUpPool::showsPlus50(const DataController& data, const std::string& kind) const {
  if (std::find(poweredKinds.begin(), poweredKinds.end(), kind) == poweredKinds.end()) return false;
  for (const Pickup& p : data.pickups)
    if (p.name == kind) return p.upgradedPower;
  Debug::logError("PickUpPool: no catalogue record named \"" + kind + "\"");
  return false;
}

void PickUpPool::showPlus50(const Ref<GameObject>& item) {
  if (item)
    if (auto* r = item->getComponent<SpriteRenderer>()) r->sprite = plus50;
}

// Each open step, in step order, appends its items and takes its stand-by
// entries out of the base list.
void PickUpPool::addUnlockedItems(const DataController& data) {
  for (int step = 1; step <= unlockStepCount; ++step) {
    if (!Utils::isUnlocked(step)) continue;
    for (const PoolItem& added : pickupsToAdd) {
      if (added.step != step) continue;
      if (showsPlus50(data, added.kind)) showPlus50(added.item);
      pickUps.push_back(added.item);
    }
    for (const PoolItem& gone : standBy)
      if (gone.step == step) removeFirst(gone.item);
  }
}

// Frequency upgrades: one more of a good kind, or one fewer of a bad kind.
void PickUpPool::applyFrequencyUpgrades(const DataController& data) {
  for (const Pickup& p : data.pickups) {
    if (!p.upgradedFrequency) continue;
    for (const FrequencyItems& f : frequency) {
      if (f.record != p.name) continue;
      if (f.spare) {
        if (showsPlus50(data, f.record)) showPlus50(f.spare);
        pickUps.push_back(f.spare);
      }
      if (f.takeOut) removeFirst(f.takeOut);
    }
  }
}

// Compares the objects themselves and takes out one entry at most. An unset reference or an item
// not in the list changes nothing.
void PickUpPool::removeFirst(const Ref<GameObject>& item) {
  GameObject* target = item.get();
  if (!target) return;
  auto it = std::find_if(pickUps.begin(), pickUps.end(),
                         [&](const Ref<GameObject>& e) { return e.get() == target; });
  if (it != pickUps.end()) pickUps.erase(it);
}

void PickUpPool::update() {
  const RunState* run = RunState::current;
  // Returning before the timer is advanced freezes it, so after a pause the next wave comes after
  // the time that was left.
  if (!run || run->died || run->gameOver || run->isPaused ||
      (TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation))
    return;

  timeSinceLastSpawned += Time::deltaTime();
  // The wait shrinks as difficulty grows: with a delay of 2 and a base of 5, difficulty 5 gives 2
  // s and difficulty 10 gives 1 s. At RunState's initial difficulty of 0 the floating-point
  // quotient is infinite, so no wave comes yet.
  if (timeSinceLastSpawned >= spawnDelay / (run->difficulty / static_cast<float>(run->baseDifficulty))) {
    timeSinceLastSpawned = 0;
    spawnWave();
    // spawnWave() moves the height up by 2 per item, so it goes back to the bottom row here; a
    // wave of three stands at -4, -2 and 0.
    spawnYPosition = -4;
  }
}

void PickUpPool::spawnWave() {
  // A wave needs different idle items; when fewer than itemsToSpawn are idle,
  // the wave places what there is and ends early.
  std::set<GameObject*> idle;
  // A set counts an object once even if the list holds it twice, which keeps toPlace at the number
  // of items that can really be placed.
  for (const Ref<GameObject>& item : pickUps)
    if (isIdle(item)) idle.insert(item.get());
  int toPlace = std::min(itemsToSpawn, static_cast<int>(idle.size()));
  if (toPlace < itemsToSpawn)
    Debug::logWarning("PickUpPool: only " + std::to_string(toPlace) + " idle pick ups for a wave of " +
                      std::to_string(itemsToSpawn));

  int placed = 0;
  // Draws at random from the whole list and tries again on a busy item. It ends because toPlace is
  // no more than the idle count, and with no idle items it does not draw at all. Each placed item
  // has to stop being idle, so spawnXPosition must not lie left of -11.
  while (placed < toPlace) {
    const Ref<GameObject>& item =
        pickUps[static_cast<size_t>(rand.next(0, static_cast<int>(pickUps.size())))];
    if (!isIdle(item)) continue;
    // The upper bound is exclusive: an offset of 5 shifts an item by 0 to 4 units.
    int k = rand.next(0, spawnRandomOffset);
    item->setPosition({spawnXPosition + static_cast<float>(k), spawnYPosition, 0});
    spawnYPosition += 2;
    ++placed;
  }
}

}  // namespace pv
