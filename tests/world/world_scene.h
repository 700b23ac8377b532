#pragma once
// A small run scene for the world: a data controller and a run controller
// whose fields the tests set directly, and items made on demand.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/game_control.h"
#include "world/pick_up_pool.h"
#include "world/repeating_bg.h"
#include "world/reset_pickup.h"
#include "world/scrolling_object.h"

namespace pv {

// The wave clock is handed out by reference, so a test could also set it; the other two are
// copies.
struct PickUpPoolProbe {
  static float& timeSinceLastSpawned(PickUpPool& p) { return p.timeSinceLastSpawned; }
  static int spawnRandomOffset(PickUpPool& p) { return p.spawnRandomOffset; }
  static float spawnYPosition(PickUpPool& p) { return p.spawnYPosition; }
};

// "b7" and the like (built up in place: GCC 12 warns about `"b" + to_string`).
inline std::string numbered(const std::string& prefix, int i) {
  std::string out = prefix;
  out += std::to_string(i);
  return out;
}

class WorldScene : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it, which covers lines logged while the
  // engine is torn down.
  Debug::Capture quiet;  // keeps the game's log lines off the test output
  Engine engine;
  std::filesystem::path dataDir;
  DataController* data = nullptr;
  GameControl* run = nullptr;
  std::function<void(DataController&)> prepare = [](DataController&) {};
  std::function<void()> content = [] {};

  void SetUp() override {
    dataDir =
        std::filesystem::temp_directory_path() /
        ("pawvale-world-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an interrupted earlier run of the same test may have left behind.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Builds the scene: the two controllers, then `content`; runs the first frame.
  void begin() {
    engine.registerScene("T", [this] {
      GameObject* dataObject = createObject("DataController");
      data = dataObject->addComponent<DataController>();
      DataController::instance = data;
      data->pickups = catalogue::pickups();
      lockAllSteps(*data);
      prepare(*data);
      GameObject* runObject = createObject("GameControl");
      run = runObject->addComponent<GameControl>();
      run->enabled = false;  // only its run state is used
      GameControl::instance = run;
      RunState::current = run;
      run->difficulty = 5;
      run->scrollSpeed = -4;
      content();
    });
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
  }

  // The catalogue record of that name.
  static Pickup& record(DataController& d, const std::string& name) {
    for (Pickup& p : d.pickups)
      if (p.name == name) return p;
    throw std::runtime_error("no catalogue record " + name);
  }

  static void lockAllSteps(DataController& d) {
    for (int* t : {&d.firstUnlockTreats, &d.secondUnlockTreats, &d.thirdUnlockTreats, &d.fourthUnlockTreats,
                   &d.fifthUnlockTreats, &d.sixthUnlockTreats, &d.seventhUnlockTreats})
      *t = INT_MAX;
  }
  // Relies on lockAllSteps having run: the first steps get a threshold of 0, which 100 treats
  // meet, and the rest keep INT_MAX. The count must lie between 0 and 7, the size of the array.
  static void unlockSteps(DataController& d, int steps) {
    int* thresholds[] = {&d.firstUnlockTreats,  &d.secondUnlockTreats, &d.thirdUnlockTreats,
                         &d.fourthUnlockTreats, &d.fifthUnlockTreats,  &d.sixthUnlockTreats,
                         &d.seventhUnlockTreats};
    d.numGamesPerUnlock = 0;
    d.totalTreats = 100;
    for (int i = 0; i < steps; ++i) *thresholds[i] = 0;
  }

  // An item parked at the parking spot.
  GameObject* item(const std::string& name, const std::string& tag = "RandomCutesy") {
    GameObject* go =
        ui::makeSprite(nullptr, name, Sprite{name, {1.5f, 1.5f}, ""}, {-12, -10, 0})->gameObject();
    go->tag = tag;
    go->addComponent<Collider2D>();
    go->addComponent<Rigidbody2D>();
    return go;
  }

  std::vector<std::string> names(const std::vector<Ref<GameObject>>& list) const {
    std::vector<std::string> out;
    // A reference whose object is gone still yields an entry, so the positions in a compared list
    // do not shift.
    for (auto& r : list) out.push_back(r ? r->name : "<gone>");
    return out;
  }

  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
};

}  // namespace pv
