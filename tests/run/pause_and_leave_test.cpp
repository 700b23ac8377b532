// Pause and resume, the movement buttons, the sound switch and leaving the run.

#include "platform/app.h"
#include "run/run_scene.h"

namespace pv::test {

namespace {

// The picture legend is listed and the verbose one is not, so the pause test needs a run that
// starts with isVerboseLegend false.
const char* const pauseScreen[] = {"Canvas/PauseMenuBG", "Canvas/ButtonMainMenu", "Canvas/ButtonSettings",
                                   "Canvas/LegendScrollviewImages", "Canvas/SwitchLegendType"};
const char* const playScreen[] = {"Canvas/ButtonUp",     "Canvas/ButtonDown",     "Canvas/StatusBGHP",
                                  "Canvas/StatusBGLuck", "Canvas/StatusBGTreats", "Canvas/StatusHP",
                                  "Canvas/StatusLuck",   "Canvas/StatusTreats"};

struct LayoutRow {
  bool oneHand;
  bool leftHanded;
  Vec2 up, down, size;
};

}  // namespace

class PauseAndLeave : public RunScene {
 protected:
  // Loading the scene only builds it. The single frame after it runs the start code, so a test
  // sees the run set up and 0.25 s old.
  void started() {
    begin();
    engine.step(0.25f);
  }
  RectTransform& rect(const char* path) const { return *obj(path)->getComponent<RectTransform>(); }
  Color colour(const char* path) const { return obj(path)->getComponent<Image>()->color; }
};

TEST_F(PauseAndLeave, PauseShowsTheMenuAndResumeRestoresWhatWasVisible) {
  started();
  // The projectile is built inactive and at rest. It gets a speed here so that the pause has
  // something to stop and the resume has something to give back.
  GameObject* shot = obj("FureballCast");
  shot->setActive(true);
  shot->getComponent<Rigidbody2D>()->velocity = {25, 0};

  obj("Canvas/ButtonPausePlay")->getComponent<Button>()->pressFromPlayer();
  EXPECT_TRUE(run->isPaused);
  for (const char* path : pauseScreen) EXPECT_TRUE(shown(path)) << path;
  for (const char* path : playScreen) EXPECT_FALSE(shown(path)) << path;
  EXPECT_EQ(obj("Canvas/ButtonPausePlay")->getComponent<Image>()->sprite.name, "ui_play");
  EXPECT_EQ(shot->getComponent<Rigidbody2D>()->velocity, (Vec2{0, 0}));
  // Four more frames while paused show that the velocity is held at zero and not merely cleared
  // once.
  run_for(1.0f);
  EXPECT_EQ(shot->getComponent<Rigidbody2D>()->velocity, (Vec2{0, 0}));

  obj("Canvas/ButtonPausePlay")->getComponent<Button>()->pressFromPlayer();
  EXPECT_FALSE(run->isPaused);
  for (const char* path : pauseScreen) EXPECT_FALSE(shown(path)) << path;
  for (const char* path : playScreen) EXPECT_TRUE(shown(path)) << path;
  // Resuming must hide both legend views, and the verbose one is not in pauseScreen, so it is
  // checked separately.
  EXPECT_FALSE(shown("Canvas/LegendScrollviewVerbose"));
  EXPECT_EQ(obj("Canvas/ButtonPausePlay")->getComponent<Image>()->sprite.name, "ui_pause");
  EXPECT_EQ(shot->getComponent<Rigidbody2D>()->velocity, (Vec2{25, 0}));
  // The list is compared whole: one report for each press, in this order, and none from starting
  // the scene.
  EXPECT_EQ(reports->screens(), (std::vector<std::string>{"Pause", "Gameplay"}));
}

// Resuming has to give back the stored speed, here zero. A fixed launch speed such as the 25 above
// would send off a projectile that was not thrown.
TEST_F(PauseAndLeave, AWaitingProjectileStaysPutThroughPauseAndResume) {
  started();
  run->clickOnPausePlay();
  run->clickOnPausePlay();
  EXPECT_EQ(obj("FureballCast")->getComponent<Rigidbody2D>()->velocity, (Vec2{0, 0}));
}

TEST_F(PauseAndLeave, MovementButtonsFollowTheControlSettings) {
  // In the one-hand rows the left-handed layout is the right-handed one moved 707.1 to the left:
  // 157.4 becomes -549.7 and 555.8 becomes -151.3. The heights stay the same.
  const LayoutRow rows[] = {
      {true, false, {157.4f, 243.3f}, {555.8f, 80.8f}, {35, 90}},
      {true, true, {-549.7f, 243.3f}, {-151.3f, 80.8f}, {35, 90}},
      {false, true, {-398.7f, 37.8f}, {398.7f, 37.8f}, {100, 100}},
      {false, false, {10, 20}, {-10, 20}, {100, 100}},  // the scene's layout
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(std::string(row.oneHand ? "one hand" : "two hands") +
                 (row.leftHanded ? ", left-handed" : ""));
    // The layout is applied when the run starts, so each row needs its own engine and scene.
    // build() points the fixture's data and run at that row's objects, so use them only within the
    // row.
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    // build() calls prepare, so it has to be replaced before the scene is loaded below.
    prepare = [&](DataController& d) {
      d.isOneHandControls = row.oneHand;
      d.isLeftHanded = row.leftHanded;
    };
    fresh.loadSceneNow("T");
    fresh.step(0.25f);
    auto* up = fresh.find("Canvas/ButtonUp")->getComponent<RectTransform>();
    auto* down = fresh.find("Canvas/ButtonDown")->getComponent<RectTransform>();
    EXPECT_EQ(up->anchoredPosition, row.up);
    EXPECT_EQ(down->anchoredPosition, row.down);
    EXPECT_EQ(up->sizeDelta, row.size);
    EXPECT_EQ(down->sizeDelta, row.size);
  }
}

TEST_F(PauseAndLeave, ControlsFadeOnceOverThreeSecondsAndStayUsable) {
  started();
  // Frames of 0.375 s: the fade takes exactly eight steps of 1/8.
  const float dt = 0.375f;
  // This frame makes the last frame time 0.375 s. With the 0.25 s left by started(), the first
  // fade step would be 1/12 instead of 1/8, and the fade would need a ninth frame, ending at 3.375
  // s.
  engine.step(dt);
  // As a press does: between frames, so the first step belongs to the coming
  // frame and runs at once (with the last frame's time), the next step on the
  // frame after. The last step is then 3 s of frames after the press.
  run->fadeControlsOut();
  // The second call must not add a second fade. Two fades together would lower the alpha twice as
  // fast and finish well before 3 s.
  run->fadeControlsOut();
  float elapsed = 0;
  // The 10 s limit ends the loop if the buttons stop fading, so the test fails instead of hanging.
  while (colour("Canvas/ButtonUp").a > 0 && elapsed < 10) {
    engine.step(dt);
    elapsed += dt;
  }
  // An exact comparison works because 0.375 and its multiples up to 3 have exact float values.
  EXPECT_EQ(elapsed, 3.0f);
  Color faded = colour("Canvas/ButtonUp");
  EXPECT_EQ(colour("Canvas/ButtonUp/ImageArrow"), faded);
  EXPECT_EQ(colour("Canvas/ButtonDown"), faded);
  EXPECT_EQ(colour("Canvas/ButtonDown/ImageArrow"), faded);
  EXPECT_TRUE(obj("Canvas/ButtonUp")->getComponent<Button>()->interactable);
  // The fade has ended; later calls start nothing.
  engine.step(0.25f);
  run->fadeControlsOut();
  // The colour is put back after the call. Had a new fade begun, the alpha would drop below 1
  // during the next second.
  obj("Canvas/ButtonUp")->getComponent<Image>()->color = Color::white();
  run_for(1.0f);
  EXPECT_EQ(colour("Canvas/ButtonUp"), Color::white());
}

TEST_F(PauseAndLeave, LeavingARunningRunBanksTheScoreOnce) {
  prepare = [](DataController& d) {
    d.treats = 10;
    d.highScore = 5;
    d.totalTreats = 100;
    d.totalGamesPlayed = 3;
  };
  started();
  run->score = 40;
  // While a run is still going, this click only opens the confirmation. The score is banked and
  // the scene change requested by goToMainMenu().
  run->clickMainMenuButton();
  EXPECT_TRUE(shown("Canvas/Confirmation"));
  EXPECT_FALSE(engine.loadPending());
  EXPECT_EQ(data->treats, 10);

  run->goToMainMenu();
  // The score of 40 is added to both sums, 10 + 40 = 50 and 100 + 40 = 140, and replaces the high
  // score of 5. The count of games played stays at 3.
  EXPECT_EQ(data->treats, 50);
  EXPECT_EQ(data->highScore, 40);
  EXPECT_EQ(data->totalTreats, 140);
  EXPECT_EQ(data->totalGamesPlayed, 3);
  EXPECT_TRUE(saveFileExists());
  // The scene change is only requested at this point; the next frame carries it out.
  EXPECT_TRUE(engine.loadPending());
  engine.step(0.25f);
  EXPECT_EQ(engine.activeScene(), "Menu");
}

TEST_F(PauseAndLeave, LeavingAfterGameOverAddsNothingMore) {
  prepare = [](DataController& d) { d.treats = 10; };
  started();
  run->score = 40;
  run->gameOver = true;
  // The frame after gameOver is set banks the score, 10 + 40 = 50. The menu click then goes
  // straight to the menu, and banking again would give 90.
  engine.step(0.25f);
  ASSERT_EQ(data->treats, 50);
  run->clickMainMenuButton();
  EXPECT_FALSE(shown("Canvas/Confirmation"));
  EXPECT_EQ(data->treats, 50);
  EXPECT_EQ(data->totalTreats, 40);
  engine.step(0.25f);
  EXPECT_EQ(engine.activeScene(), "Menu");
}

TEST_F(PauseAndLeave, PlayingAgainLoadsANewRunWithoutBanking) {
  prepare = [](DataController& d) { d.treats = 10; };
  started();
  run->score = 40;
  run->loadGameScene();
  // Starting over drops the 40 points: the treats stay at 10.
  EXPECT_EQ(data->treats, 10);
  engine.step(0.25f);
  EXPECT_EQ(engine.activeScene(), "Game");
}

TEST_F(PauseAndLeave, SoundEffectsSwitchSetsTheEffectsVolume) {
  prepare = [](DataController& d) { d.settings->volume = 0; };
  started();
  AudioSource& source = *fx->audioSource;
  run->toggleSoundFX(true);
  // A volume setting of 0 still gives effects at 0.15 once they are switched on. With the setting
  // at 90 the same switch gives 0.3, so the setting is read again at each switch-on.
  EXPECT_FLOAT_EQ(source.volume(), 0.15f);
  EXPECT_EQ(source.lastOneShot->name, "toggleOn");
  EXPECT_TRUE(data->settings->enableSoundFX);
  EXPECT_TRUE(saveFileExists());

  run->toggleSoundFX(false);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  EXPECT_EQ(source.lastOneShot->name, "toggleOff");
  EXPECT_FALSE(data->settings->enableSoundFX);

  data->settings->volume = 90;
  run->toggleSoundFX(true);
  EXPECT_FLOAT_EQ(source.volume(), 0.3f);
}

TEST_F(PauseAndLeave, LosingTheWindowFocusPausesARunningRun) {
  started();
  Application::notifyFocus(false);
  EXPECT_TRUE(run->isPaused);
  EXPECT_TRUE(shown("Canvas/PauseMenuBG"));
  Application::notifyFocus(true);
  EXPECT_TRUE(run->isPaused);  // resuming is the player's choice
  Application::notifyFocus(false);
  EXPECT_TRUE(run->isPaused);  // an already paused run stays paused
}

TEST_F(PauseAndLeave, FocusLossLeavesDeadOverAndHeldRunsAlone) {
  started();
  // No frame runs in this test after the flags are set, so only the focus handler reacts to them
  // and no game-over work is started.
  run->died = true;
  Application::notifyFocus(false);
  EXPECT_FALSE(run->isPaused);
  run->died = false;
  run->gameOver = true;
  Application::notifyFocus(false);
  EXPECT_FALSE(run->isPaused);
  run->gameOver = false;

  GameObject* holder = createObject("TutorialHandler");
  auto* tutorial = holder->addComponent<TutorialHandler>();
  // With the behaviour disabled its own code stays out of the way, so the shared instance and the
  // hold flag are set by hand.
  tutorial->enabled = false;
  TutorialHandler::instance = tutorial;
  tutorial->pauseForExplanation = true;
  Application::notifyFocus(false);
  EXPECT_FALSE(run->isPaused);
  // The instance is static and outlives the test, so it is cleared before the handler it points to
  // is destroyed.
  TutorialHandler::instance = nullptr;
}

TEST_F(PauseAndLeave, TheFocusHandlerGoesWithTheRun) {
  started();
  engine.loadSceneNow("Menu");
  EXPECT_NO_THROW(Application::notifyFocus(false));  // must not reach the destroyed controller
  // A second run must react to focus again, so its controller has to register a handler of its
  // own. begin() also points run at the new controller.
  begin();
  engine.step(0.25f);
  Application::notifyFocus(false);
  EXPECT_TRUE(run->isPaused);
}

}  // namespace pv::test
