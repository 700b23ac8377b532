// The keyboard and the pad in the "Game" scene: the movement keys reach the
// cat only when nothing covers the run, Esc pauses and goes back out of the
// panels, Enter closes the new-items notice, and the continue offer and game
// over keep out the run's keys that were still held when they came up.

#include <gtest/gtest.h>

#include <cmath>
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
#include "platform/physics.h"
#include "run/first_run_opening.h"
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
  bool firstLaunch = false;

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
      data->isFirstLaunch = firstLaunch;
      buildGameScene();
    });
  }
  void TearDown() override {
    showFirstRunOpening(false);
    Navigation::noteDevice(InputDevice::Mouse);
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

TEST_F(KeysInRun, TheSongLabelDimsWithThePauseMenuAndGameOver) {
  startRun();
  const std::string shade = "Canvas/SongNumberBG/Shade";
  EXPECT_FALSE(shown(shade));
  key("escape");
  ASSERT_TRUE(GameControl::instance->isPaused);
  EXPECT_TRUE(shown(shade)) << "the song label stays bright over the pause menu";
  key("escape");
  EXPECT_FALSE(shown(shade));
  engine.find("Cat")->getComponent<Cat>()->setHP(0);
  for (int i = 0; i < 600 && !GameControl::instance->gameOver; ++i) frames(1);
  ASSERT_TRUE(GameControl::instance->gameOver);
  frames(1);
  EXPECT_TRUE(shown(shade)) << "the song label stays bright over game over";
  // Drawn last in its pill, over the label.
  GameObject* pill = engine.find("Canvas/SongNumberBG");
  EXPECT_EQ(pill->child(pill->childCount() - 1)->name, "Shade");
}

// The controls hint is learnt per way to play; a count kept before it counted
// each way stands for all of them.
struct HintCase {
  const char* name;
  nlohmann::json oldCount, byInput;  // null: not in the preferences
  InputDevice device;
  bool shown;
};

class ControlsHintByInput : public KeysInRun, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ControlsHintByInput, EachWayToPlayRetiresItsOwnHint) {
  const HintCase& c = GetParam();
  if (!c.oldCount.is_null()) Preferences::shared().set(PreferenceKeys::controlsHintMoves, c.oldCount);
  if (!c.byInput.is_null()) Preferences::shared().set(PreferenceKeys::controlsHintMovesByInput, c.byInput);
  Navigation::noteDevice(c.device);
  startRun();
  EXPECT_EQ(shown("Canvas/ControlsHint"), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Hint, ControlsHintByInput,
    ::testing::Values(
        HintCase{"new_player", nullptr, nullptr, InputDevice::Keyboard, true},
        HintCase{"learnt_before_by_any_input", 5, nullptr, InputDevice::Pad, false},
        HintCase{"learnt_with_the_mouse_not_the_keys", nullptr, {{"mouse", 5}}, InputDevice::Keyboard, true},
        HintCase{
            "learnt_with_the_mouse", nullptr, {{"mouse", 5}, {"keyboard", 2}}, InputDevice::Mouse, false},
        HintCase{"counted_each_way_over_an_old_count", 5, {{"touch", 1}}, InputDevice::Touch, true}),
    [](const ::testing::TestParamInfo<HintCase>& i) { return std::string(i.param.name); });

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

// A player's very first run opens with the card of the items and the
// controls, when the front end shows it; the run is held under it, and one
// tap or key goes on. Any other run, or a front end that does not show it,
// starts as it always did.
struct OpeningCase {
  const char* name;
  bool frontEndShows;
  bool firstLaunch;
  bool opens;
};

class FirstRunOpeningShown : public KeysInRun, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(FirstRunOpeningShown, OnlyTheVeryFirstRunOpensWithTheCard) {
  const OpeningCase& c = GetParam();
  showFirstRunOpening(c.frontEndShows);
  firstLaunch = c.firstLaunch;
  startRun();
  EXPECT_EQ(shown("Canvas/FirstRunOpening"), c.opens);
  EXPECT_EQ(TutorialHandler::instance->pauseForExplanation, c.opens);
  // The first launch is over either way, as the run's rules say.
  EXPECT_FALSE(DataController::instance->isFirstLaunch);
}

INSTANTIATE_TEST_SUITE_P(Runs, FirstRunOpeningShown,
                         ::testing::Values(OpeningCase{"first_run_in_the_window", true, true, true},
                                           OpeningCase{"later_run_in_the_window", true, false, false},
                                           OpeningCase{"first_run_of_a_script", false, true, false}),
                         [](const ::testing::TestParamInfo<OpeningCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(KeysInRun, TheOpeningHoldsTheRunAndTellsTheControlsOfTheInputInUse) {
  showFirstRunOpening(true);
  firstLaunch = true;
  Navigation::noteDevice(InputDevice::Keyboard);
  startRun();
  ASSERT_TRUE(shown("Canvas/FirstRunOpening"));
  auto text = [&](const std::string& path) {
    return engine.find("Canvas/FirstRunOpening/Card/" + path)->getComponent<Text>()->text;
  };
  EXPECT_EQ(text("Good/Line"), "catch");
  EXPECT_EQ(text("Tricky/Line"), "careful");
  EXPECT_EQ(text("Bad/Line"), "dodge");
  EXPECT_EQ(engine.find("Canvas/FirstRunOpening/Card/Good/Picture")->getComponent<Image>()->sprite.name,
            "item_milk");
  EXPECT_EQ(engine.find("Canvas/FirstRunOpening/Card/Bad/Backing")->getComponent<Image>()->sprite.name,
            "backing_bad");
  EXPECT_EQ(text("Controls"), "Press Up or Down to change lanes, Esc to pause");
  EXPECT_EQ(text("GoOn"), "Press a key to start");
  // Another way to play shows its own controls.
  Navigation::noteDevice(InputDevice::Touch);
  frames(1);
  EXPECT_EQ(text("Controls"), "Swipe up or down to change lanes");
  EXPECT_EQ(text("GoOn"), "Tap to start");
  // Held: five seconds pass, nothing scrolls and no item comes in, the cat stays.
  auto itemsInView = [&] {
    int n = 0;
    for (GameObject* g : engine.objects())
      if (g->getComponent<Collider2D>() && g->name != "Cat" && std::abs(g->position().x) < 10.5f) ++n;
    return n;
  };
  float background = engine.find("BG1")->position().x;
  frames(300);
  EXPECT_EQ(engine.find("BG1")->position().x, background);
  EXPECT_EQ(itemsInView(), 0);
  EXPECT_EQ(catY(), 0);
  // A lane key goes on and moves nothing; then the keys steer the cat.
  key("down");
  EXPECT_FALSE(shown("Canvas/FirstRunOpening"));
  EXPECT_FALSE(TutorialHandler::instance->pauseForExplanation);
  EXPECT_EQ(catY(), 0);
  key("up");
  EXPECT_EQ(catY(), 2);
  frames(300);
  EXPECT_NE(engine.find("BG1")->position().x, background) << "the run is still held";
  EXPECT_GT(itemsInView(), 0) << "the run is still held";
}

TEST_F(KeysInRun, ATapOnTheOpeningGoesOnAndPressesNothingBehindIt) {
  showFirstRunOpening(true);
  firstLaunch = true;
  startRun();
  ASSERT_TRUE(shown("Canvas/FirstRunOpening"));
  GameObject* up = engine.find("Canvas/ButtonUp");
  Rect r = up->getComponent<RectTransform>()->rect();
  Vec2 at{(r.x + r.w / 2) * engine.screenWidth() / 1280.0f, (r.y + r.h / 2) * engine.screenHeight() / 720.0f};
  auto tap = [&] {
    engine.setTouches({Touch{0, at, TouchPhase::Began}});
    frames(1);
    engine.setTouches({Touch{0, at, TouchPhase::Ended}});
    frames(1);
    engine.setTouches({});
    frames(1);
  };
  // The click that pressed Play may arrive late (a phone's browser sends one
  // after the touch): a tap at once does not go on.
  tap();
  EXPECT_TRUE(shown("Canvas/FirstRunOpening")) << "the tap on Play closed the card at once";
  frames(30);
  // A tap where the up button is: it only closes the card.
  tap();
  EXPECT_FALSE(shown("Canvas/FirstRunOpening"));
  EXPECT_EQ(catY(), 0) << "the tap went through the card to the up button";
}

}  // namespace pv::test
