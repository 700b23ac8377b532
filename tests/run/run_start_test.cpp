// The run's set-up, the score tick and the difficulty ramp.

#include <limits>

#include "run/run_scene.h"

namespace pv::test {

namespace {

// One difficulty setting with the values it should leave in the run: the lives a continue gives
// and the first and highest difficulty.
struct DifficultyRow {
  int userDifficulty;
  int saveHP;
  float difficulty;
  float maxDifficulty;
};

// treatsGainFrequency says whether the TreatsGain record has its frequency upgrade, which shortens
// the time between points.
struct ScoreRow {
  int userDifficulty;
  bool treatsGainFrequency;
  float seconds;
  int points;
};

// The frame length is part of the row because a rise depends on summed frame times, so exact and
// inexact sums are both tried.
struct RampRow {
  int userDifficulty;
  bool tutorialOver;
  float seconds;
  float dt;
  float difficulty;
};

}  // namespace

class RunStart : public RunScene {};

TEST_F(RunStart, SceneStartSetsTheRunUpFromTheProgress) {
  prepare = [](DataController& d) {
    d.selectedBackground = 1;
    d.spawnMode = 1;
    d.settings->enableSoundFX = false;
  };
  prepareRun = [](GameControl& g) { g.isVerboseLegend = true; };
  begin();
  // Records can still be changed between begin() and the first step. This upgrade is what raises
  // the points for a plain item from 3 to 5.
  record("TreatsGain").upgradedPower = true;  // read at start, which has not run yet
  engine.step(0.25f);

  EXPECT_EQ(GameControl::instance, run);
  EXPECT_FALSE(data->isFirstLaunch);
  EXPECT_EQ(bgSprite("BG1"), bgB);
  EXPECT_EQ(bgSprite("BG2"), bgB);
  // Spawn mode 1 halves the default speed of -4.
  EXPECT_FLOAT_EQ(run->scrollSpeed, -2.0f);
  EXPECT_EQ(run->pointsForPickup, 5);
  // This is the rate without the frequency upgrade: 0.3 points a second at speed factor 1, or one
  // point every 3.33 s.
  EXPECT_FLOAT_EQ(run->scoreIncreaseSpeed, 0.3f);
  EXPECT_FALSE(run->soundFXToggle->isOn());
  EXPECT_EQ(run->legendScrollView.get(), obj("Canvas/LegendScrollviewVerbose"));
}

TEST_F(RunStart, DefaultPlacementModeScrollsFasterAndPlainItemsGiveThreePoints) {
  prepareRun = [](GameControl& g) { g.isVerboseLegend = false; };
  begin();
  engine.step(0.25f);
  EXPECT_FLOAT_EQ(run->scrollSpeed, -4.0f);
  EXPECT_EQ(run->pointsForPickup, 3);
  EXPECT_TRUE(run->soundFXToggle->isOn());
  EXPECT_EQ(run->legendScrollView.get(), obj("Canvas/LegendScrollviewImages"));
}

TEST_F(RunStart, DifficultySettingChoosesContinueLivesAndDifficultyRange) {
  // For setting 3 the first and the highest difficulty are equal, so there is no room to rise.
  // Setting 4 has the largest float as its limit, so in practice it has none.
  const DifficultyRow rows[] = {
      {0, 5, 2.0f, 10.0f},
      {1, 4, 5.0f, 15.0f},
      {2, 3, 10.0f, 20.0f},
      {3, 10000, 0.2f, 0.2f},
      {4, 3, 10.0f, std::numeric_limits<float>::max()},
      {7, 3, 6.0f, 9.0f},  // unknown setting: the scene's values stay
  };
  for (const DifficultyRow& row : rows) {
    SCOPED_TRACE("userDifficulty " + std::to_string(row.userDifficulty));
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    prepare = [&](DataController& d) { d.userDifficulty = row.userDifficulty; };
    prepareRun = [](GameControl& g) {
      // 6 and 9 match none of the known settings' values, so the last row can show that an unknown
      // setting leaves both untouched. Its continue lives are still 3.
      g.difficulty = 6;
      g.maxDifficulty = 9;
    };
    fresh.loadSceneNow("T");
    fresh.step(0.25f);
    EXPECT_EQ(GameControlProbe::saveHP(*run), row.saveHP);
    EXPECT_FLOAT_EQ(run->difficulty, row.difficulty);
    EXPECT_FLOAT_EQ(run->maxDifficulty, row.maxDifficulty);
  }
}

TEST_F(RunStart, ScoreTicksAtTheRateOfDifficultyAndUpgrade) {
  // The expected times fit a rate of difficulty / 5 times 0.5 with the upgrade or 0.3 without.
  // Setting 3 has difficulty 0.2, so 0.04 * 0.3 = 0.012 points a second, or 83.3 s for a point.
  // Frames of 0.25 s first pass that at 83.5 s.
  const ScoreRow rows[] = {
      // speed factor 1 with the upgrade: a point every 2 s
      {1, true, 1.75f, 0},
      {1, true, 2.0f, 1},
      {1, true, 10.0f, 5},
      // without it every 3.33 s, which frames of 0.25 s reach at 3.5 s
      {1, false, 3.25f, 0},
      {1, false, 3.5f, 1},
      {1, false, 35.0f, 10},
      // factor 2: a point a second
      {2, true, 10.0f, 10},
      // factor 0.04: a point every 83.3 s
      {3, false, 83.25f, 0},
      {3, false, 83.5f, 1},
  };
  for (const ScoreRow& row : rows) {
    SCOPED_TRACE("userDifficulty " + std::to_string(row.userDifficulty) +
                 (row.treatsGainFrequency ? " upgraded" : "") + " after " + std::to_string(row.seconds) +
                 " s");
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    prepare = [&](DataController& d) {
      d.userDifficulty = row.userDifficulty;
      for (Pickup& p : d.pickups)
        if (p.name == "TreatsGain") p.upgradedFrequency = row.treatsGainFrequency;
    };
    fresh.loadSceneNow("T");
    for (int i = 0; i < static_cast<int>(row.seconds / 0.25f + 0.5f); ++i) fresh.step(0.25f);
    EXPECT_EQ(run->score, row.points);
    // The leading space is part of the label's text.
    std::string shown = " " + std::to_string(row.points);
    if (row.points > 0) {
      EXPECT_EQ(run->scoreText->text, shown);
    }
  }
}

TEST_F(RunStart, AFrameLongerThanTheTickPeriodAddsOnePoint) {
  prepare = [](DataController& d) { d.userDifficulty = 2; };
  begin();
  record("TreatsGain").upgradedFrequency = true;
  // At setting 2 with the upgrade a point is due every second, yet a 10 s frame adds one and not
  // ten. Time beyond one period in a frame is not made up, as the second long frame confirms.
  engine.step(10.0f);
  EXPECT_EQ(run->score, 1);
  engine.step(10.0f);
  EXPECT_EQ(run->score, 2);
}

TEST_F(RunStart, DifficultyRisesEveryFifteenSecondsOfPlayAfterTheTutorial) {
  // Each full 15 s of play adds 1 up to the limit: 150 s takes setting 4 from 10 to 20. Setting 0
  // would go from 2 to 12 in that time but stops at 10. The row with 1/60 s frames runs to 61 s
  // and not 60, so a small rounding error in the sum cannot hide the fourth rise.
  const RampRow rows[] = {
      {4, true, 14.75f, 0.25f, 10},
      {4, true, 15.0f, 0.25f, 11},  // frames land exactly on the mark: one
                                    // rise, not two
      {4, true, 15.25f, 0.25f, 11},
      {4, true, 30.0f, 0.25f, 12},
      {4, true, 150.0f, 0.25f, 20},
      {4, true, 61.0f, 1 / 60.f, 14},
      {4, false, 60.0f, 0.25f, 10},  // tutorial period: no ramp
      {2, true, 300.0f, 0.5f, 20},   // stops at its ceiling
      {0, true, 150.0f, 0.5f, 10},
      {3, true, 60.0f, 0.5f, 0.2f},  // never rises
  };
  for (const RampRow& row : rows) {
    SCOPED_TRACE("userDifficulty " + std::to_string(row.userDifficulty) + " after " +
                 std::to_string(row.seconds) + " s" + (row.tutorialOver ? "" : " in the tutorial"));
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    prepare = [&](DataController& d) {
      d.userDifficulty = row.userDifficulty;
      d.isTutorialOver = row.tutorialOver;
    };
    fresh.loadSceneNow("T");
    for (int i = 0; i < static_cast<int>(row.seconds / row.dt + 0.5f); ++i) fresh.step(row.dt);
    EXPECT_FLOAT_EQ(run->difficulty, row.difficulty);
    if (!row.tutorialOver) {
      // During the tutorial the play time itself stands still, so the ramp begins from zero once
      // the tutorial is over.
      EXPECT_EQ(GameControlProbe::playTime(*run), 0.0f);
    }
  }
}

TEST_F(RunStart, PauseAndTutorialHoldStopScoreAndPlayTime) {
  prepare = [](DataController& d) {
    d.userDifficulty = 2;
    d.isTutorialOver = true;
  };
  begin();
  record("TreatsGain").upgradedFrequency = true;
  run_for(3.0f);
  ASSERT_EQ(run->score, 3);
  float played = GameControlProbe::playTime(*run);

  run->clickOnPausePlay();
  // The pause is longer than 15 s on purpose. If play time went on, the difficulty would have
  // reached 11 by the end of it.
  run_for(20.0f);
  EXPECT_EQ(run->score, 3);
  EXPECT_FLOAT_EQ(GameControlProbe::playTime(*run), played);
  EXPECT_FLOAT_EQ(run->difficulty, 10);
  run->clickOnPausePlay();

  GameObject* holder = createObject("TutorialHandler");
  auto* tutorial = holder->addComponent<TutorialHandler>();
  // The disabled handler does nothing by itself; the run only reads its hold flag through the
  // shared instance.
  tutorial->enabled = false;
  TutorialHandler::instance = tutorial;
  tutorial->pauseForExplanation = true;
  run_for(20.0f);
  EXPECT_EQ(run->score, 3);
  EXPECT_FLOAT_EQ(GameControlProbe::playTime(*run), played);

  tutorial->pauseForExplanation = false;
  // Exactly 3 s had counted before the two holds, so one more second brings exactly one point.
  // Time gathered during a hold would show up here.
  run_for(1.0f);
  EXPECT_EQ(run->score, 4);
  // The static pointer must not outlive this scene, or later tests would find a destroyed handler.
  TutorialHandler::instance = nullptr;
}

TEST_F(RunStart, ScoreAndPlayTimeGoOnWhileTheContinueIsOffered) {
  prepare = [](DataController& d) {
    d.userDifficulty = 2;
    d.isTutorialOver = true;
    d.treats = 10000;
  };
  begin();
  record("TreatsGain").upgradedFrequency = true;
  // The run has to start before died is set. This frame also counts as play, which is why the
  // total below is 3.25 s and not 3.
  engine.step(0.25f);
  run->died = true;
  run_for(3.0f);
  EXPECT_TRUE(shown("Canvas/SaveMePanel"));
  EXPECT_FALSE(run->gameOver);
  EXPECT_EQ(run->score, 3);
  EXPECT_FLOAT_EQ(GameControlProbe::playTime(*run), 3.25f);
}

TEST_F(RunStart, ASecondRunControllerRemovesItsOwnObject) {
  begin();
  engine.step(0.25f);
  GameObject* second = createObject("SecondGameControl");
  second->addComponent<GameControl>();
  // The second controller gives way when its frame runs: its whole object is removed, and the
  // shared instance still points to the first.
  engine.step(0.25f);
  EXPECT_EQ(GameControl::instance, run);
  EXPECT_EQ(obj("SecondGameControl"), nullptr);
}

TEST_F(RunStart, TheSharedInstanceGoesWithItsScene) {
  begin();
  engine.step(0.25f);
  ASSERT_EQ(GameControl::instance, run);
  engine.loadSceneNow("Menu");
  // The instance is static, so without this reset it would keep pointing at a controller destroyed
  // with its scene.
  EXPECT_EQ(GameControl::instance, nullptr);
}

}  // namespace pv::test
