// The six game-over text sequences and the long-wait reward.

#include "run/run_scene.h"

namespace pv::test {

namespace {

// Drives the game-over label by calling handleGameOverScreens directly, so the number of calls
// decides how much game time has passed. Most tests switch the run controller's own frames off and
// take one engine step of 0.5 s first, after which each call to a timed sequence counts as 0.5 s.
// The elapsed time and the reward belong to one run, so tests that need a new start build a scene
// in a new engine. The last test leaves the controller enabled and checks that ordinary frames
// reach the same texts.
struct TextRow {
  int sequence;
  float t;  // seconds since game over, in steps of 0.5 s
  const char* text;
  int fontSize;
};

// The text and size expected wherever the handler has not touched the label. Sequence 0 changes
// the text but keeps this size.
constexpr const char* sceneText = "SCENE";
constexpr int sceneSize = 40;

}  // namespace

class GameOverTexts : public RunScene {
 protected:
  // The run controller without its frames: the texts are driven directly,
  // 0.5 s of game time per call.
  void beginStill() {
    // Must be set before begin(), which builds the scene. With the controller enabled, the step
    // below would run its frame as well.
    prepareRun = [](GameControl& g) { g.enabled = false; };
    begin();
    GameControl::instance = run;
    engine.step(0.5f);
  }
  Text& panelText() const { return *obj("Canvas/GameOverPanel")->child(0)->getComponent<Text>(); }
};

TEST_F(GameOverTexts, EachSequenceShowsItsTextAndSizeAtItsTime) {
  // Several rows stand on both sides of a change: sequence 1 still has the scene's text at 19.5 s
  // and changes at 20 s. Sequences 6 and -1 have no texts, so the label stays as the scene made
  // it.
  const TextRow rows[] = {
      {0, 0.5f, "You got 7 treats.\nAstonishing.", sceneSize},
      {0, 100.0f, "You got 7 treats.\nAstonishing.", sceneSize},
      {1, 19.5f, sceneText, sceneSize},
      {1, 20.0f, "Or is it?", sceneSize},
      {1, 29.5f, "Or is it?", sceneSize},
      {1, 30.0f, "Of course it is! What are you doing staring at a 'game over' screen?", 30},
      {2, 39.5f, sceneText, sceneSize},
      {2, 40.0f, "What are you waiting for? Nothing is going to happen.", 30},
      {2, 80.0f, "No, seriously.", 46},
      {2, 120.0f, "You need to find something better to do.", 40},
      {2, 160.0f, "Fine, here are extra 200000 treats. Now please leave.", 30},
      {2, 200.0f, "Fine, here are extra 200000 treats. Now please leave.", 30},
      {3, 0.5f, "Knock knock.", 46},
      {3, 5.0f, "Who's there?", 46},  // keeps the size the first text set
      {3, 20.0f, "There is no knock knock jokes here, you've wasted your time.", 30},
      {4, 0.5f, "Do you like haikus?", 46},
      {4, 5.0f, "Here is one for you:\nAbominable\nAbominable Snowman\nAbominable", 30},
      {4, 10.0f, "And here is an even better one:\nAbominable\nAbominable Snowman\nAbominable", 25},
      {4, 15.0f, "Oh wait, it's the same one. My bad.", 40},
      {5, 0.5f, "I have only two words to say to you right now.", 30},
      {5, 5.0f, "Lorem Ipsum ;)", 46},
      {6, 10.0f, sceneText, sceneSize},
      {-1, 10.0f, sceneText, sceneSize},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE("sequence " + std::to_string(row.sequence) + " at " + std::to_string(row.t) + " s");
    // Elapsed time adds up inside the controller, so each row needs its own scene to start from
    // zero.
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    prepareRun = [](GameControl& g) { g.enabled = false; };
    fresh.loadSceneNow("T");
    GameControl::instance = run;
    fresh.step(0.5f);
    run->score = 7;
    // Turns seconds into calls. The added 0.5 rounds to the nearest count, so that the cast cannot
    // lose a call: 19.5 s gives 39.5, cut to 39 calls.
    for (int i = 0; i < static_cast<int>(row.t / 0.5f + 0.5f); ++i) run->handleGameOverScreens(row.sequence);
    Text& shownText = *fresh.find("Canvas/GameOverPanel")->child(0)->getComponent<Text>();
    EXPECT_EQ(shownText.text, row.text);
    EXPECT_EQ(shownText.fontSize, row.fontSize);
  }
}

TEST_F(GameOverTexts, SequenceZeroDoesNotAdvanceTheClock) {
  beginStill();
  for (int i = 0; i < 10; ++i) run->handleGameOverScreens(0);
  EXPECT_EQ(GameControlProbe::timeSinceGameEnded(*run), 0.0f);
  run->handleGameOverScreens(3);
  EXPECT_FLOAT_EQ(GameControlProbe::timeSinceGameEnded(*run), 0.5f);
}

TEST_F(GameOverTexts, WaitingLongGivesTwoHundredThousandTreatsOnce) {
  prepare = [](DataController& d) {
    d.treats = 1000;
    d.totalTreats = 5000;
    d.highScore = 10;
  };
  beginStill();
  run->score = 35;
  for (int i = 0; i < 319; ++i) run->handleGameOverScreens(2);  // 159.5 s
  EXPECT_EQ(data->treats, 1000);
  // The save file is missing until the reward is given, so its presence further down shows that
  // the reward itself writes it.
  EXPECT_FALSE(saveFileExists());
  run->handleGameOverScreens(2);  // 160 s
  EXPECT_EQ(data->treats, 201000);
  // The label shows 35 + 200000, while run->score stays 35. The reward goes to the spendable
  // treats only, not to the lifetime total or the high score.
  EXPECT_EQ(run->scoreText->text, " 200035");
  EXPECT_TRUE(saveFileExists());
  for (int i = 0; i < 100; ++i) run->handleGameOverScreens(2);
  EXPECT_EQ(data->treats, 201000);
  EXPECT_EQ(run->score, 35);
  EXPECT_EQ(data->totalTreats, 5000);
  EXPECT_EQ(data->highScore, 10);
}

TEST_F(GameOverTexts, ANewRunCanGiveTheRewardAgain) {
  for (int runs = 1; runs <= 2; ++runs) {
    SCOPED_TRACE("run " + std::to_string(runs));
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    prepareRun = [](GameControl& g) { g.enabled = false; };
    // Carries the first run's result into the second: run 2 starts with 200000 and must end with
    // 400000.
    prepare = [&](DataController& d) { d.treats = (runs - 1) * 200000; };
    fresh.loadSceneNow("T");
    GameControl::instance = run;
    fresh.step(0.5f);
    for (int i = 0; i < 320; ++i) run->handleGameOverScreens(2);
    EXPECT_EQ(data->treats, runs * 200000);
  }
}

TEST_F(GameOverTexts, TheGameOverBranchPlaysTheDrawnSequenceEveryFrame) {
  begin();
  engine.step(0.25f);
  run->score = 12;
  run->gameOver = true;
  engine.step(0.25f);
  // The probe hands out the controller's own field, which is why the test can read the drawn
  // number here and overwrite it below.
  int drawn = GameControlProbe::gameOverTextGenerated(*run);
  EXPECT_GE(drawn, 0);
  EXPECT_LE(drawn, 5);
  // Pin the sequence that shows the score at once and never changes.
  GameControlProbe::gameOverTextGenerated(*run) = 0;
  run_for(2.0f);
  EXPECT_EQ(text("Canvas/GameOverPanel/GameOverText").text, "You got 12 treats.\nAstonishing.");
}

}  // namespace pv::test
