// The keyboard and the pad in the "Game" scene: the movement keys reach the
// cat only when nothing covers the run, Esc pauses and goes back out of the
// panels, Enter closes the new-items notice, and the continue offer and game
// over keep out the run's keys that were still held when they came up.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/game_scene.h"
#include "data/data_controller.h"
#include "data/preferences.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/navigation.h"
#include "run/game_control.h"
#include "tutorial/tutorial_handler.h"

namespace pv::test {

class KeysInRun : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  // Lifetime treats the run starts with: enough for the first unlock step shows its notice.
  int totalTreats = 0;
  int treats = 0;

  void SetUp() override {
    dataDir =
        std::filesystem::temp_directory_path() /
        ("pawvale-keys-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    Keys::resetBindings();
    setAnalytics(std::make_shared<RecordingAnalytics>());
    engine.registerScene("Menu", [] {});
    engine.registerScene("Game", [this] {
      auto* data = createObject("DataController")->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      data->totalTreats = totalTreats;
      data->treats = treats;
      buildGameScene();
    });
  }
  void TearDown() override {
    Keys::resetBindings();
    std::filesystem::remove_all(dataDir);
  }

  void startRun() {
    engine.loadSceneNow("Game");
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1 / 60.f);
  }
  // A key as the window hands it in: before the frame that sees it.
  void key(const std::string& name) {
    Keys::press(engine, name);
    frames(1);
  }
  float catY() const { return engine.find("Cat")->position().y; }
  // The cat loses its last life with the lane key held down (the window
  // repeats it), until the continue offer comes up.
  void dieHoldingDown() {
    engine.find("Cat")->getComponent<Cat>()->setHP(0);
    for (int i = 0; i < 120 && !shown("Canvas/SaveMePanel"); ++i) key("down");
    ASSERT_TRUE(shown("Canvas/SaveMePanel"));
  }
  std::string focusName() const {
    GameObject* f = Navigation::focused();
    return f ? f->name : "";
  }
  bool shown(const std::string& path) const { return engine.find(path)->activeInHierarchy(); }
};

TEST_F(KeysInRun, TheNewItemsNoticeTakesTheMovementKeysAndEnterClosesIt) {
  totalTreats = 1000000000;
  startRun();
  ASSERT_TRUE(shown("Canvas/NewItemsUnlocked"));
  for (const char* k : {"up", "down", "w", "s"}) {
    key(k);
    EXPECT_EQ(catY(), 0) << k << " moved the cat behind the notice";
  }
  Navigation::input(engine, Command::Up, InputDevice::Pad);
  frames(1);
  EXPECT_EQ(catY(), 0) << "the pad moved the cat behind the notice";
  EXPECT_TRUE(shown("Canvas/NewItemsUnlocked"));

  key("return");
  EXPECT_FALSE(shown("Canvas/NewItemsUnlocked"));
  EXPECT_FALSE(TutorialHandler::instance->pauseForExplanation);
  key("up");
  EXPECT_EQ(catY(), 2) << "with the notice gone the key moves the cat";
}

TEST_F(KeysInRun, EscPausesAndGoesBackOutOfEachPanel) {
  startRun();
  ASSERT_FALSE(shown("Canvas/NewItemsUnlocked"));
  key("escape");
  EXPECT_TRUE(GameControl::instance->isPaused);
  // Paused, the arrows walk the pause menu and leave the cat where it is.
  key("down");
  EXPECT_EQ(catY(), 0);
  ASSERT_NE(Navigation::focused(), nullptr);

  engine.find("Canvas/ButtonMainMenu")->getComponent<Button>()->pressFromPlayer();
  frames(1);
  ASSERT_TRUE(shown("Canvas/Confirmation"));
  key("escape");  // "Stay"
  EXPECT_FALSE(shown("Canvas/Confirmation"));
  EXPECT_TRUE(GameControl::instance->isPaused);

  engine.find("Canvas/ButtonSettings")->getComponent<Button>()->pressFromPlayer();
  frames(1);
  ASSERT_TRUE(shown("Canvas/SettingsMenu"));
  key("escape");  // "Done"
  EXPECT_FALSE(shown("Canvas/SettingsMenu"));

  key("escape");  // out of the pause menu
  EXPECT_FALSE(GameControl::instance->isPaused);
  key("up");
  EXPECT_EQ(catY(), 2);
  // Enter and Space in a running game press nothing (no pause by accident).
  key("space");
  key("space");
  key("return");
  EXPECT_FALSE(GameControl::instance->isPaused);
  EXPECT_EQ(Navigation::focused(), nullptr);
}

// What each key does in the continue offer: pressed at once (held on from the
// run) or after the offer has been up a while.
struct OfferKeyCase {
  const char* key;
  float after;        // seconds the offer has been up
  bool offerStays;    // the offer is still open afterwards
  const char* focus;  // the control with the ring afterwards
};

class KeysInTheOffer : public KeysInRun, public ::testing::WithParamInterface<OfferKeyCase> {};

TEST_P(KeysInTheOffer, TheRunsKeysWaitAndUpDownMoveNoFocus) {
  const OfferKeyCase& c = GetParam();
  treats = 5000;
  startRun();
  dieHoldingDown();
  // The offer opens with its main button focused for a keyboard player.
  EXPECT_EQ(focusName(), "SaveMeButton");
  frames(static_cast<int>(c.after * 60));
  key(c.key);
  EXPECT_EQ(shown("Canvas/SaveMePanel"), c.offerStays) << c.key << " after " << c.after << " s";
  if (c.offerStays) {
    EXPECT_EQ(focusName(), c.focus) << c.key << " after " << c.after << " s";
  }
  EXPECT_FALSE(GameControl::instance->gameOver) << c.key << " after " << c.after << " s";
}

INSTANTIATE_TEST_SUITE_P(Offer, KeysInTheOffer,
                         ::testing::Values(OfferKeyCase{"down", 0, true, "SaveMeButton"},
                                           OfferKeyCase{"s", 0, true, "SaveMeButton"},
                                           OfferKeyCase{"up", 0, true, "SaveMeButton"},
                                           OfferKeyCase{"escape", 0, true, "SaveMeButton"},
                                           OfferKeyCase{"p", 0.2f, true, "SaveMeButton"},
                                           OfferKeyCase{"down", 1, true, "SaveMeButton"},
                                           OfferKeyCase{"w", 1, true, "SaveMeButton"},
                                           OfferKeyCase{"right", 0, true, "DontSaveMeButton"},
                                           OfferKeyCase{"tab", 0.2f, true, "DontSaveMeButton"},
                                           OfferKeyCase{"left", 1, true, "DontSaveMeButton"},
                                           OfferKeyCase{"return", 0.2f, false, ""}));

TEST_F(KeysInRun, EscAfterTheMomentDeclinesTheOfferAndGameOverFocusesPlayAgain) {
  treats = 5000;
  startRun();
  dieHoldingDown();
  frames(40);  // past the moment the run's keys wait
  key("escape");
  EXPECT_FALSE(shown("Canvas/SaveMePanel"));
  for (int i = 0; i < 60 && !GameControl::instance->gameOver; ++i) frames(1);
  ASSERT_TRUE(GameControl::instance->gameOver);
  // Game over also opens under a hand on the run's keys: Down moves nothing
  // and its main button (Play again) has the ring.
  key("down");
  EXPECT_EQ(focusName(), "PlayAgainButton");
}

TEST_F(KeysInRun, AnArrowGivenAwayNeverLightsTheRunsButtons) {
  startRun();
  ASSERT_TRUE(Keys::bind(Command::Up, "i"));
  ASSERT_TRUE(Keys::bind(Command::Down, "k"));
  for (const char* arrow : {"up", "down", "up"}) {
    key(arrow);
    EXPECT_EQ(Navigation::focused(), nullptr) << arrow << " put a ring on " << focusName();
    EXPECT_EQ(catY(), 0) << arrow;
  }
  key("i");
  EXPECT_EQ(catY(), 2);
  EXPECT_EQ(Navigation::focused(), nullptr);
  // Paused, the given-away arrows walk the pause menu as before.
  key("escape");
  ASSERT_TRUE(GameControl::instance->isPaused);
  key("down");
  EXPECT_NE(Navigation::focused(), nullptr);
}

TEST_F(KeysInRun, ARunActionRemappedToAnotherKeyLeavesTheOldOne) {
  startRun();
  ASSERT_TRUE(Keys::bind(Command::Up, "i"));
  key("w");
  EXPECT_EQ(catY(), 0);
  key("i");
  EXPECT_EQ(catY(), 2);
  EXPECT_FALSE(Keys::bind(Command::Up, "escape")) << "the menu keys stay where they are";
  EXPECT_EQ(Keys::keysFor(Command::Up), std::vector<std::string>{"i"});
  // Taking a key away from another action.
  ASSERT_TRUE(Keys::bind(Command::Down, "i"));
  EXPECT_TRUE(Keys::keysFor(Command::Up).empty());
  key("i");
  EXPECT_EQ(catY(), 0);
}

}  // namespace pv::test
