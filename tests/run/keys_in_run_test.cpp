// The keyboard and the pad in the "Game" scene: the movement keys reach the
// cat only when nothing covers the run, Esc pauses and goes back out of the
// panels, Enter closes the new-items notice.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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
