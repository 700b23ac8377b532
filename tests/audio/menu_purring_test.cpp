#include <gtest/gtest.h>

#include "audio/menu_purring_audio.h"
#include "audio_scene.h"

namespace pv::testing {
namespace {

constexpr float kDt = 0.25f;
constexpr int kNever = 10000;  // the draw is at most 9999
constexpr int kAlways = -1;

class MenuPurringTest : public AudioScene {
 protected:
  MenuPurringAudio* purring = nullptr;
  AudioSource* source = nullptr;

  void build(int clipCount) {
    GameObject* go = createObject("MenuPurringAudio");
    source = go->addComponent<AudioSource>();
    source->setLoop(true);
    purring = go->addComponent<MenuPurringAudio>();
    purring->clips = clipsOf("purr", clipCount, 8.0f);
    purring->source = source;
    purring->meowClip = clipOf("meow", 1.0f);
    purring->meowProbability = kNever;
  }
};

TEST_F(MenuPurringTest, WithTwoClipsTheFirstAlwaysPurrs) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Seeds::setMaster(static_cast<std::uint64_t>(seed));
    Engine local;
    build(2);
    local.step(kDt);
    EXPECT_EQ(purring->index, 0);
    EXPECT_EQ(source->clip, purring->clips[0]);
    EXPECT_EQ(source->playCount, 1);
  }
}

TEST_F(MenuPurringTest, WithOneClipThatOnePurrs) {
  build(1);
  engine.step(kDt);
  EXPECT_EQ(purring->index, 0);
  EXPECT_EQ(source->clip, purring->clips[0]);
}

TEST_F(MenuPurringTest, VolumeFollowsTheSettingEveryFrame) {
  data->settings->volume = 70;
  build(2);
  engine.step(kDt);
  EXPECT_FLOAT_EQ(source->volume(), 70.0f / 350.0f);
  data->settings->volume = 35;
  engine.step(kDt);
  EXPECT_FLOAT_EQ(source->volume(), 0.1f);
  // A volume of 0 is silent here (effects would still play at 0.15).
  data->settings->volume = 0;
  engine.step(kDt);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

TEST_F(MenuPurringTest, MeowInterruptsAndThePurringComesBackFromTheStart) {
  build(2);
  engine.step(kDt);
  purring->meowProbability = kAlways;
  engine.step(kDt);
  purring->meowProbability = kNever;
  EXPECT_EQ(source->clip, purring->meowClip);
  EXPECT_EQ(source->playCount, 2);
  // The one-second meow is counted in frame time: four frames of a quarter.
  frames(3, kDt);
  EXPECT_EQ(source->clip, purring->meowClip);
  engine.step(kDt);
  EXPECT_EQ(source->clip, purring->clips[0]);
  EXPECT_EQ(source->playCount, 3);
}

TEST_F(MenuPurringTest, OverlappingMeowsEachPutThePurringBack) {
  build(2);
  engine.step(kDt);
  purring->meowProbability = kAlways;
  engine.step(kDt);  // first meow, frame 2
  purring->meowProbability = kNever;
  frames(2, kDt);
  purring->meowProbability = kAlways;
  engine.step(kDt);  // second meow, frame 5: the meow starts again
  purring->meowProbability = kNever;
  EXPECT_EQ(source->clip, purring->meowClip);
  EXPECT_EQ(source->playCount, 3);

  engine.step(kDt);  // frame 6: the first routine ends and cuts the second meow short
  EXPECT_EQ(source->clip, purring->clips[0]);
  EXPECT_EQ(source->playCount, 4);
  frames(2, kDt);
  EXPECT_EQ(source->playCount, 4);
  engine.step(kDt);  // frame 9: the second routine ends and starts the purring once more
  EXPECT_EQ(source->clip, purring->clips[0]);
  EXPECT_EQ(source->playCount, 5);
  frames(8, kDt);
  EXPECT_EQ(source->playCount, 5);
}

TEST_F(MenuPurringTest, OnlyADrawAboveTheThresholdMeows) {
  MenuPurringAudio fresh;
  EXPECT_EQ(fresh.meowProbability, 9998);
  EXPECT_EQ(fresh.volumeFraction, 350);
  build(2);
  // 9999 is the highest draw, so a threshold of 9999 never meows...
  purring->meowProbability = 9999;
  frames(60000, 1 / 60.f);
  EXPECT_EQ(source->playCount, 1);
  // ...and the default meows about once in ten thousand frames.
  purring->meowProbability = 9998;
  frames(60000, 1 / 60.f);
  int meows = (source->playCount - 1) / 2;
  EXPECT_GE(meows, 1);
  EXPECT_LE(meows, 20);
}

}  // namespace
}  // namespace pv::testing
