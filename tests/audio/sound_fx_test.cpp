/*
 * Puts one AudioSource and one SoundFX on the same object and checks what the operations leave on
 * the source: the clip chosen, the count of one-shots, the volume and the commands queued on the
 * audio bus. SetUp fills the clip list by position, so the tests can compare a played clip with an
 * index. The volume test writes the shared settings before it calls an operation, because the
 * operation takes its volume from them.
 */
#include "audio/sound_fx.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "audio_scene.h"
#include "platform/log.h"

namespace pv::testing {
namespace {

class SoundFXTest : public AudioScene {
 protected:
  SoundFX* fx = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    AudioScene::SetUp();
    GameObject* go = createObject("SoundFX");
    source = go->addComponent<AudioSource>();
    fx = go->addComponent<SoundFX>();
    // Seven clips give positions 0 to 6, one for each operation; a shorter list would send the
    // later ones down the missing-clip path.
    fx->clips = clipsOf("effect", 7, 0.2f);
    fx->audioSource = source;
  }
};

// Every operation plays its own entry of the table once, as a one-shot.
TEST_F(SoundFXTest, EachOperationPlaysItsEntry) {
  const std::vector<std::pair<std::function<void(SoundFX&)>, int>> table{
      {[](SoundFX& f) { f.startGame(); }, 0},  {[](SoundFX& f) { f.toggleOn(); }, 1},
      {[](SoundFX& f) { f.toggleOff(); }, 2},  {[](SoundFX& f) { f.buySuccess(); }, 3},
      {[](SoundFX& f) { f.buyFailure(); }, 4}, {[](SoundFX& f) { f.catSoft(); }, 5},
      {[](SoundFX& f) { f.catHarsh(); }, 6}};
  for (const auto& [operation, position] : table) {
    SCOPED_TRACE(position);
    int before = source->oneShotCount;
    operation(*fx);
    EXPECT_EQ(source->clip, fx->clips[static_cast<std::size_t>(position)]);
    EXPECT_EQ(source->lastOneShot, fx->clips[static_cast<std::size_t>(position)]);
    EXPECT_EQ(source->oneShotCount, before + 1);
  }
  EXPECT_EQ(source->playCount, 0);  // never a plain play, which would cut the others short
}

TEST_F(SoundFXTest, VolumeFollowsTheSettings) {
  // Above zero the expected volume is the setting divided by 300, so 60 gives 0.2. Exactly 0 gives
  // 0.15, which is no lower bound: 0.5 still gives about 0.0017.
  const std::vector<std::tuple<bool, float, float>> cases{
      {true, 60, 0.2f},  {true, 0, 0.15f}, {true, 100, 100.0f / 300.0f}, {true, 0.5f, 0.5f / 300.0f},
      {false, 60, 0.0f}, {false, 0, 0.0f}};
  for (auto [enabled, volume, expected] : cases) {
    SCOPED_TRACE(::testing::Message() << enabled << " " << volume);
    data->settings->enableSoundFX = enabled;
    data->settings->volume = volume;
    int before = source->oneShotCount;
    fx->buySuccess();
    EXPECT_FLOAT_EQ(source->volume(), expected);
    // Switched off, the effect still starts, silently.
    EXPECT_EQ(source->oneShotCount, before + 1);
    EXPECT_FLOAT_EQ(SoundFX::effectVolume(volume, enabled), expected);
  }
}

TEST_F(SoundFXTest, OneShotsReachTheMixerWithoutStoppingEachOther) {
  // Empties the bus first, so the two commands counted below come from the two calls alone.
  audioBus().drain();
  fx->toggleOn();
  fx->toggleOff();
  std::vector<AudioCommand> commands = audioBus().drain();
  ASSERT_EQ(commands.size(), 2u);
  for (const AudioCommand& c : commands) {
    EXPECT_EQ(c.kind, AudioCommand::Kind::OneShot);
    EXPECT_EQ(c.sourceId, source->id());
  }
  EXPECT_EQ(commands[0].clip, fx->clips[1]);
  EXPECT_EQ(commands[1].clip, fx->clips[2]);
}

TEST_F(SoundFXTest, MissingClipIsReportedAndNothingPlays) {
  // Positions 0 to 2 remain, while catHarsh asks for 6.
  fx->clips.resize(3);
  Debug::Capture log;
  fx->catHarsh();
  EXPECT_EQ(source->oneShotCount, 0);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace pv::testing
