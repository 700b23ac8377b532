#include "world/pick_up_pool.h"

#include <algorithm>
#include <set>

#include "data/data_controller.h"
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

  const Pickup* scoreBoost = nullptr;
  for (const Pickup& p : data->pickups)
    if (p.name == "ScoreBoost") {
      scoreBoost = &p;
      break;
    }
  bool scoreBoostUpgraded = scoreBoost && scoreBoost->upgradedPower;
  addUnlockedItems(scoreBoost, scoreBoostUpgraded);
  applyFrequencyUpgrades(*data, scoreBoostUpgraded);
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

// Each step brings its kinds and displaces a stand-by entry of the base list.
void PickUpPool::addUnlockedItems(const Pickup* scoreBoost, bool scoreBoostUpgraded) {
  if (Utils::isFirstUnlocked()) {
    if (!scoreBoost) Debug::logError("PickUpPool: no catalogue record named \"ScoreBoost\"");
    if (scoreBoostUpgraded && pickupsToAdd.size() > 7 && pickupsToAdd[7])
      if (auto* r = pickupsToAdd[7]->getComponent<SpriteRenderer>()) r->sprite = plus50;
    append(7);
    removeAt(20);
  }
  if (Utils::isSecondUnlocked()) {
    append(3);
    removeAt(19);
  }
  if (Utils::isThirdUnlocked()) {
    append(0);
    append(8);
    append(9);
    append(10);
    removeAt(18);
    removeAt(17);
  }
  if (Utils::isFourthUnlocked()) {
    append(1);
    append(2);
    removeAt(16);
    removeAt(15);
  }
  if (Utils::isFifthUnlocked()) {
    append(4);
    removeAt(14);
  }
  if (Utils::isSixthUnlocked()) {
    append(5);
    append(6);
    append(11);
    removeAt(13);
  }
  if (Utils::isSeventhUnlocked()) {
    append(12);
    append(13);
    append(14);
  }
}

// Frequency upgrades: one more of a good kind, or one fewer of a bad kind.
void PickUpPool::applyFrequencyUpgrades(const DataController& data, bool scoreBoostUpgraded) {
  for (const Pickup& p : data.pickups) {
    if (!p.upgradedFrequency) continue;
    if (p.name == "BlowDryer") {
      pickUps.push_back(blowDryerDup);
    } else if (p.name == "FreshFish") {
      pickUps.push_back(freshFishDup);
    } else if (p.name == "Milk") {
      pickUps.push_back(milkDup);
    } else if (p.name == "LuckUp") {
      pickUps.push_back(luckUpDup);
    } else if (p.name == "Fureball") {
      pickUps.push_back(fureballDup);
    } else if (p.name == "CatHospital") {
      pickUps.push_back(catHospitalDup);
    } else if (p.name == "ScoreBoost") {
      if (scoreBoostUpgraded && scoreBoostDup)
        if (auto* r = scoreBoostDup->getComponent<SpriteRenderer>()) r->sprite = plus50;
      pickUps.push_back(scoreBoostDup);
    } else if (p.name == "LuckDown") {
      removeFirst(luckDown2Remove);
    } else if (p.name == "Doggo") {
      removeFirst(doggo2Remove);
    } else if (p.name == "VacuumCleaner") {
      removeFirst(vacuumCleaner2Remove);
    } else if (p.name == "Lightning") {
      removeFirst(lightning2Remove);
    } else if (p.name == "Poison") {
      removeFirst(poison2Remove);
    }
  }
}

void PickUpPool::append(size_t toAddIndex) {
  if (toAddIndex >= pickupsToAdd.size()) {
    Debug::logError("PickUpPool: pickupsToAdd has no entry " + std::to_string(toAddIndex));
    return;
  }
  pickUps.push_back(pickupsToAdd[toAddIndex]);
}

void PickUpPool::removeAt(size_t index) {
  if (index >= pickUps.size()) {
    Debug::logError("PickUpPool: pickUps has no entry " + std::to_string(index) + " to remove");
    return;
  }
  pickUps.erase(pickUps.begin() + static_cast<std::ptrdiff_t>(index));
}

void PickUpPool::removeFirst(const Ref<GameObject>& item) {
  GameObject* target = item.get();
  if (!target) return;
  auto it = std::find_if(pickUps.begin(), pickUps.end(),
                         [&](const Ref<GameObject>& e) { return e.get() == target; });
  if (it != pickUps.end()) pickUps.erase(it);
}

void PickUpPool::update() {
  const RunState* run = RunState::current;
  if (!run || run->died || run->gameOver || run->isPaused ||
      (TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation))
    return;

  timeSinceLastSpawned += Time::deltaTime();
  if (timeSinceLastSpawned >= spawnDelay / (run->difficulty / static_cast<float>(run->baseDifficulty))) {
    timeSinceLastSpawned = 0;
    spawnWave();
    spawnYPosition = -4;
  }
}

void PickUpPool::spawnWave() {
  // A wave needs different idle items; when fewer than itemsToSpawn are idle,
  // the wave places what there is and ends early.
  std::set<GameObject*> idle;
  for (const Ref<GameObject>& item : pickUps)
    if (isIdle(item)) idle.insert(item.get());
  int toPlace = std::min(itemsToSpawn, static_cast<int>(idle.size()));
  if (toPlace < itemsToSpawn)
    Debug::logWarning("PickUpPool: only " + std::to_string(toPlace) + " idle pick ups for a wave of " +
                      std::to_string(itemsToSpawn));

  int placed = 0;
  while (placed < toPlace) {
    const Ref<GameObject>& item =
        pickUps[static_cast<size_t>(rand.next(0, static_cast<int>(pickUps.size())))];
    if (!isIdle(item)) continue;
    int k = rand.next(0, spawnRandomOffset);
    item->setPosition({spawnXPosition + static_cast<float>(k), spawnYPosition, 0});
    spawnYPosition += 2;
    ++placed;
  }
}

}  // namespace pv
