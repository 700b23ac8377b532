#pragma once
// Small scenes for the audio behaviours: a progress record and a run
// controller that the tests set directly, and clips made of silence whose
// length is all that matters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_controller.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "run_state/run_state.h"

namespace pv::testing {

// A clip of `seconds` of silence at 100 samples a second.
inline ClipPtr clipOf(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 100;
  c->samples.assign(static_cast<std::size_t>(seconds * 100 + 0.5f), 0.0f);
  return c;
}

inline std::vector<ClipPtr> clipsOf(const std::string& prefix, int n, float seconds) {
  std::vector<ClipPtr> out;
  for (int i = 0; i < n; ++i) out.push_back(clipOf(prefix + std::to_string(i), seconds));
  return out;
}

class AudioScene : public ::testing::Test {
 protected:
  Engine engine;
  // Not scene objects: only their fields are read.
  std::shared_ptr<DataController> data = std::make_shared<DataController>();
  std::shared_ptr<RunState> run = std::make_shared<RunState>();

  void SetUp() override {
    Seeds::setMaster(1234);
    DataController::instance = data.get();
    RunState::current = run.get();
    data->settings = std::make_shared<Settings>();
    data->settings->volume = 60;
    data->settings->enableSoundFX = true;
    data->musicPacks = std::make_shared<MusicPacks>();
    data->isFirstLaunch = false;
    audioBus().drain();
  }
  void TearDown() override {
    if (DataController::instance == data.get()) DataController::instance = nullptr;
    if (RunState::current == run.get()) RunState::current = nullptr;
    Seeds::clearMaster();
    audioBus().drain();
  }

  void setPacks(bool calm, bool medium, bool bouncy) {
    data->musicPacks->set("calmMusic", calm);
    data->musicPacks->set("mediumMusic", medium);
    data->musicPacks->set("bouncyMusic", bouncy);
  }

  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
};

}  // namespace pv::testing
