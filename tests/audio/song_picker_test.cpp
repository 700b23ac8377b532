/*
 * Runs the song picker frame by frame on silent clips and checks which track starts, when it
 * changes, and what happens to the label, pitch and volume. A test sets the packs and the run
 * flags, builds the objects, then steps an engine; the first step makes the play list and starts a
 * track. Starts are seen through the source's play count, and the choice through the picker's
 * index into the play list. Tests that loop over cases make a local engine before building, so
 * that each round has its own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "audio/random_song_picker.h"
#include "audio_scene.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv::testing {
namespace {

constexpr float kDt = 0.25f;  // exact in binary, so track ends fall on known frames

// The pointers refer to the objects of the latest build. In tests with a local engine they are
// good only for that round, until the next build sets them again.
class SongPickerTest : public AudioScene {
 protected:
  RandomSongPicker* picker = nullptr;
  AudioSource* source = nullptr;
  Slider* slider = nullptr;
  Text* label = nullptr;
  ClipPtr tutorial = clipOf("tutorial", 1.0f);

  // Builds the player; nothing runs until the first frame.
  void build(int calm, int medium, int bouncy, float trackSeconds = 0.5f) {
    // The source sits on the picker's own object and is not assigned to a field, unlike the slider
    // and the label. The label starts with a known text, so a test can tell that the picker has
    // not written to it.
    GameObject* sliderObject = createObject("VolumeSlider");
    slider = sliderObject->addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    GameObject* labelObject = createObject("SongNumberText");
    label = labelObject->addComponent<Text>();
    label->text = "scene text";

    GameObject* go = createObject("RandomSongPicker");
    source = go->addComponent<AudioSource>();
    picker = go->addComponent<RandomSongPicker>();
    picker->calmMusic = clipsOf("calm", calm, trackSeconds);
    picker->mediumMusic = clipsOf("medium", medium, trackSeconds);
    picker->bouncyMusic = clipsOf("bouncy", bouncy, trackSeconds);
    picker->volumeSlider = slider;
    picker->songNumberText = labelObject;
    picker->tutorialAudio = tutorial;
    picker->volumeFraction = 200;
  }

  // The play-list index of every track started from now on, over `n` frames.
  std::vector<int> startsOver(int n) {
    std::vector<int> starts;
    int seen = source->playCount;
    for (int i = 0; i < n; ++i) {
      engine.step(kDt);
      // The play count tells a restart of the same track from no change, which the index could
      // not: with one track it stays 0.
      if (source->playCount != seen) {
        seen = source->playCount;
        starts.push_back(picker->randomInt);
      }
    }
    return starts;
  }
};

TEST_F(SongPickerTest, OneTrackPlaysAgainAndAgain) {
  setPacks(false, true, false);
  build(0, 1, 0);
  engine.step(kDt);
  ASSERT_EQ(source->playCount, 1);
  EXPECT_EQ(source->clip, picker->mediumMusic[0]);
  // A half-second track at quarter-second frames ends every second frame.
  std::vector<int> starts = startsOver(8);
  // Four zeros: eight frames at two frames a track, each time index 0. The label is the pack code
  // 10, for medium alone, and the index plus one.
  EXPECT_EQ(starts, std::vector<int>(4, 0));
  EXPECT_EQ(source->clip, picker->mediumMusic[0]);
  EXPECT_EQ(picker->usedTracks, std::set<int>{0});
  EXPECT_EQ(label->text, "Song #10-1");
}

TEST_F(SongPickerTest, TwoTracksPlayBothInEveryCycle) {
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(seed);
    // Seeded before the engine and the picker exist, so that each round draws a different order.
    // The loop below steps the local engine, which startsOver would not.
    Seeds::setMaster(static_cast<std::uint64_t>(seed));
    Engine local;
    setPacks(false, false, true);
    build(0, 0, 2);
    local.step(kDt);
    std::vector<int> starts{picker->randomInt};
    int seen = source->playCount;
    while (starts.size() < 8) {
      local.step(kDt);
      if (source->playCount != seen) {
        seen = source->playCount;
        starts.push_back(picker->randomInt);
      }
    }
    // Starts are compared in pairs. An order of 1, 0, 0, 1 is fine, since a track may repeat
    // across the border of two cycles; 1, 1 within a pair is not.
    for (std::size_t cycle = 0; cycle < starts.size(); cycle += 2)
      EXPECT_NE(starts[cycle], starts[cycle + 1]) << "cycle starting at start " << cycle;
  }
}

TEST_F(SongPickerTest, NoRepeatWithinACycleOfFive) {
  setPacks(true, true, false);
  // Calm and medium are on, so the list has 2 + 3 = 5 tracks; the four bouncy clips are there to
  // be left out.
  build(2, 3, 4);
  engine.step(kDt);
  std::vector<int> starts{picker->randomInt};
  // Twenty frames at two frames a track give ten more starts, enough with the first one for two
  // full cycles of five.
  std::vector<int> later = startsOver(2 * 10);
  starts.insert(starts.end(), later.begin(), later.end());
  ASSERT_GE(starts.size(), 10u);
  for (std::size_t cycle = 0; cycle + 5 <= 10; cycle += 5) {
    std::set<int> seen(starts.begin() + static_cast<long>(cycle),
                       starts.begin() + static_cast<long>(cycle + 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
  }
}

// The label numbers tracks across the whole play list, after the pack code.
TEST_F(SongPickerTest, LabelNumbersAcrossPacks) {
  setPacks(false, true, true);
  build(3, 4, 2);
  engine.step(kDt);
  // Run until the first bouncy track (play-list index 4) has started.
  for (int i = 0; i < 40 && picker->randomInt != 4; ++i) engine.step(kDt);
  ASSERT_EQ(picker->randomInt, 4);
  EXPECT_EQ(source->clip, picker->bouncyMusic[0]);
  // With calm off, the medium tracks take indices 0 to 3 and the first bouncy one is 4, shown as
  // 5. The off pack leaves no gap in the numbers.
  EXPECT_EQ(label->text, "Song #11-5");
  EXPECT_EQ(picker->availableAudio.size(), 6u);
}

TEST_F(SongPickerTest, PackCodeReadsLikeTheSwitches) {
  // The code is a decimal number with calm as hundreds, medium as tens and bouncy as units, so
  // leading zeros vanish: off, on, on reads as 11.
  const std::vector<std::tuple<bool, bool, bool, int>> cases{
      {true, true, true, 111},   {false, true, true, 11},  {true, false, true, 101}, {false, false, true, 1},
      {true, false, false, 100}, {false, true, false, 10}, {true, true, false, 110}};
  for (auto [calm, medium, bouncy, code] : cases) {
    SCOPED_TRACE(code);
    Engine local;
    setPacks(calm, medium, bouncy);
    build(1, 1, 1);
    local.step(kDt);
    EXPECT_EQ(picker->musicPacksBitmap, code);
    EXPECT_EQ(label->text, "Song #" + std::to_string(code) + "-" + std::to_string(picker->randomInt + 1));
  }
}

TEST_F(SongPickerTest, EmptyPlayListIsASilentRunWithoutErrors) {
  // There are two ways to an empty list: packs switched on that hold no clips, and clips whose
  // packs are all off.
  for (bool packsOnButEmpty : {false, true}) {
    SCOPED_TRACE(packsOnButEmpty);
    Engine local;
    Debug::Capture log;
    if (packsOnButEmpty) {
      setPacks(true, true, true);
      build(0, 0, 0);
    } else {
      setPacks(false, false, false);
      build(2, 2, 2);
    }
    // A pause would normally bend the pitch down; with no track it has to stay at 1.
    run->isPaused = true;
    for (int i = 0; i < 30; ++i) local.step(kDt);
    EXPECT_TRUE(picker->availableAudio.empty());
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(source->playCount, 0);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_EQ(label->text, "scene text");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
  }
}

TEST_F(SongPickerTest, MissingPackKeyCountsAsOff) {
  // Set directly, because setPacks would write all three keys.
  data->musicPacks->set("mediumMusic", true);  // no calm or bouncy key at all
  build(2, 1, 2);
  engine.step(kDt);
  ASSERT_EQ(picker->availableAudio.size(), 1u);
  EXPECT_EQ(picker->availableAudio[0], picker->mediumMusic[0]);
  EXPECT_EQ(picker->musicPacksBitmap, 10);
}

TEST_F(SongPickerTest, FirstLaunchOpensWithTheTutorialTrack) {
  data->isFirstLaunch = true;
  setPacks(false, true, false);
  build(0, 3, 0);
  engine.step(kDt);
  EXPECT_EQ(source->clip, tutorial);
  // The tutorial track stands outside the play list, so it does not use up a place in the first
  // cycle.
  EXPECT_TRUE(picker->usedTracks.empty());
  EXPECT_EQ(label->text, "scene text");
  // The flag stays set through the tutorial track and its change: no label yet.
  frames(4, kDt);  // the one-second tutorial track has ended
  EXPECT_NE(source->clip, tutorial);
  EXPECT_EQ(source->playCount, 2);
  EXPECT_EQ(picker->usedTracks, std::set<int>{picker->randomInt});
  EXPECT_EQ(label->text, "scene text");
  // Once the flag is clear the next change sets it.
  data->isFirstLaunch = false;
  frames(2, kDt);
  // The third start is the second track from the play list, half a second after the first.
  EXPECT_EQ(source->playCount, 3);
  EXPECT_EQ(label->text, "Song #10-" + std::to_string(picker->randomInt + 1));
}

TEST_F(SongPickerTest, FirstLaunchLabelIsSetAtTheFirstChangeAfterTheFlagClears) {
  data->isFirstLaunch = true;
  setPacks(false, true, false);
  build(0, 2, 0);
  engine.step(kDt);
  // Clearing the flag does not cut the tutorial track short: it still plays its full second, and
  // the label waits for the change that follows.
  data->isFirstLaunch = false;  // the run controller's start-up, after ours
  frames(2, kDt);
  EXPECT_EQ(source->clip, tutorial);
  EXPECT_EQ(label->text, "scene text");
  frames(2, kDt);
  EXPECT_NE(source->clip, tutorial);
  EXPECT_EQ(label->text, "Song #10-" + std::to_string(picker->randomInt + 1));
}

TEST_F(SongPickerTest, StartSetsTheSliderAndTheVolumeFromIt) {
  data->settings->volume = 250;  // beyond the slider's range
  setPacks(false, true, false);
  build(0, 1, 0, 60.0f);
  engine.step(kDt);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  // The slider holds the setting to its maximum of 100, and the volume is taken from there: 100 /
  // 200 is 0.5, where 250 would have given 1.25.
  EXPECT_FLOAT_EQ(source->volume(), 100.0f / 200.0f);
}

TEST_F(SongPickerTest, PauseBendsThePitchDownAndTheVolumeFollowsTheSlider) {
  setPacks(false, true, false);
  build(0, 1, 0, 600.0f);
  engine.step(1 / 60.f);
  ASSERT_FLOAT_EQ(source->pitch(), 1.0f);

  run->isPaused = true;
  // The pitch moves by 0.01 a frame, so fifteen frames take it from 1 to 0.85. The margin allows
  // for one step more or less from rounding.
  frames(15, 1 / 60.f);
  EXPECT_NEAR(source->pitch(), 0.85f, 0.011f);
  frames(10, 1 / 60.f);
  EXPECT_NEAR(source->pitch(), 0.85f, 0.011f);  // held there
  EXPECT_LT(source->pitch(), 0.86f);

  slider->setValue(40);
  engine.step(1 / 60.f);
  EXPECT_FLOAT_EQ(source->volume(), 40.0f / 200.0f);

  run->isPaused = false;
  // One frame more than the fifteen needed to climb back.
  frames(16, 1 / 60.f);
  EXPECT_NEAR(source->pitch(), 1.0f, 0.011f);
  // While the run goes on the volume is left alone.
  slider->setValue(90);
  frames(3, 1 / 60.f);
  EXPECT_FLOAT_EQ(source->volume(), 40.0f / 200.0f);
}

TEST_F(SongPickerTest, GameOverAndDyingBendThePitchToo) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    Engine local;
    run->isPaused = false;
    // Both flags are written in each round because the run state is shared between rounds; just
    // one cause is active at a time.
    run->gameOver = which == 0;
    run->died = which == 1;
    setPacks(false, true, false);
    build(0, 1, 0, 600.0f);
    for (int i = 0; i < 20; ++i) local.step(1 / 60.f);
    EXPECT_NEAR(source->pitch(), 0.85f, 0.011f);
  }
}

TEST_F(SongPickerTest, TrackTimeCountsInPitchScaledFrames) {
  setPacks(false, true, false);
  build(0, 1, 0, 600.0f);
  engine.step(0.5f);
  EXPECT_FLOAT_EQ(picker->audioPlayedFor, 0.5f);
  run->died = true;
  engine.step(0.5f);  // pitch now 0.99
  // The pitch drops first and then scales the same frame: 0.5 + 0.495 = 0.995. A slowed track gets
  // through less of its clip per frame, so its time has to be counted at that pace.
  EXPECT_NEAR(picker->audioPlayedFor, 0.5f + 0.5f * 0.99f, 1e-5f);
}

}  // namespace
}  // namespace pv::testing
