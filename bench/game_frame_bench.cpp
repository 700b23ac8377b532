// One frame of the game scene's logic: every behaviour of a run, with the
// item pool as full as it gets (every unlock step and every upgrade owned).
// Rendering is not part of it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "cat/cat.h"
#include "content/scenes.h"
#include "data/data_controller.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "run/game_control.h"
#include "tutorial/tutorial_handler.h"
#include "world/pick_up_pool.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "pawvale-game-frame-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  pv::Files::setDataDir(dir);
  pv::Seeds::setMaster(1);
  pv::Debug::setStderr(false);

  pv::Engine engine;
  engine.setScreenSize(1280, 720);
  pv::content::registerScenes(engine);
  engine.loadSceneNow(pv::content::firstScene());
  engine.step(1 / 60.f);

  // A seasoned player: every step open and announced, every upgrade bought.
  pv::DataController& data = *pv::DataController::instance;
  data.totalTreats = 1'000'000;
  data.numGamesPerUnlock = 0;
  data.isTutorialOver = true;
  data.userIsOver13 = true;
  for (bool* shown : {&data.shownFirst, &data.shownSecond, &data.shownThird, &data.shownFourth,
                      &data.shownFifth, &data.shownSixth, &data.shownSeventh})
    *shown = true;
  for (size_t i = 0; i < data.pickups.size(); ++i)
    if (i != 13) data.pickups[i].upgradedFrequency = data.pickups[i].upgradedPower = true;
  data.userDifficulty = 3;  // ten thousand lives: the run never ends

  engine.loadSceneNow("Game");
  engine.step(1 / 60.f);
  pv::GameControl::instance->difficulty = 10;           // twice the base speed: a busy screen
  for (int i = 0; i < 600; ++i) engine.step(1 / 60.f);  // ten seconds in: items on every lane

  pv::Cat* cat = pv::GameControl::instance->cat.get();
  state.counters["pool"] =
      static_cast<double>(engine.find("PickUpPool")->getComponent<pv::PickUpPool>()->pickUps.size());
  for (auto _ : state) {
    cat->setHP(cat->getMaxHP());  // the run goes on
    engine.step(1 / 60.f);
    pv::audioBus().drain();
  }
  state.counters["objects"] = static_cast<double>(engine.objects().size());
  const pv::GameControl& run = *pv::GameControl::instance;
  if (run.gameOver || run.died || run.isPaused || pv::TutorialHandler::instance->pauseForExplanation)
    state.SkipWithError("the run stopped: the frames measured were not those of a run going on");
  pv::Debug::setStderr(true);
  pv::Seeds::clearMaster();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
