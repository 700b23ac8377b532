// The press on Play as the headless front end runs it: the longest frame from
// the frame that delivers the press (and loads the game scene at its end) to
// the first frame of the run. Goal: at most 20 ms of work.
//
// One iteration in a fresh process: the first run of the process is the one a
// player waits for (bench/footprint.sh runs it that way).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/headless/player_input.h"
#include "content/scenes.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

void BM_PressPlayToFirstRunFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "pawvale-play-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  pv::Files::setDataDir(dir);
  pv::Seeds::setMaster(1);
  pv::Debug::setStderr(false);

  for (auto _ : state) {
    pv::Engine engine;
    engine.setScreenSize(1280, 720);
    pv::content::registerScenes(engine);
    pv::headless::PlayerInput input;
    auto frame = [&] {
      auto started = std::chrono::steady_clock::now();
      if (auto failed = input.deliver(engine)) state.SkipWithError(failed->why.c_str());
      engine.step(1 / 60.f);
      pv::audioBus().drain();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    engine.loadSceneNow(pv::content::firstScene());
    for (int i = 0; i < 600 && engine.activeScene() != "Menu"; ++i) frame();
    frame();  // the menu starts up and asks the age question
    input.press("ConfirmOver13Button", 1);
    for (int i = 0; i < 10; ++i) frame();

    input.press("StartGameButton", 2);
    double longest = 0;
    int frames = 0;
    while (engine.activeScene() != "Game" && frames < 600) {
      longest = std::max(longest, frame());
      ++frames;
    }
    longest = std::max(longest, frame());  // the run's first frame: start-up of its behaviours
    state.SetIterationTime(longest);
    state.counters["frames"] = frames + 1;
    if (engine.activeScene() != "Game")
      state.SkipWithError(("Play did not start a run: " + engine.activeScene()).c_str());
  }
  pv::Debug::setStderr(true);
  pv::Seeds::clearMaster();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PressPlayToFirstRunFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
