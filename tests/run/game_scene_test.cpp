// The "Game" scene as built for the game: every object the run controller,
// the tutorial and the scripts look up by name is there, the music player
// comes before the run controller, and the controls reach their operations.

#include "content/game_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/random_song_picker.h"
#include "content/catalogue.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "run/game_control.h"
#include "run/legend_pager.h"
#include "tutorial/tutorial_handler.h"

namespace pv::test {

// Builds the real "Game" scene around a data controller filled from the catalogue, then checks it
// from outside: by looking objects up by path and by working the controls as a player would. SetUp
// loads the scene and runs one frame, so each test begins in a started run. The data controller is
// created, published as the instance and filled before buildGameScene runs. Tests that press
// several controls depend on the state left by the presses before.
class GameScene : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  // Set by the scene builder when the scene loads. A test that loads another scene must set it
  // again, or it would still point to the controller of the earlier scene.
  DataController* data = nullptr;

  void SetUp() override {
    dataDir =
        std::filesystem::temp_directory_path() /
        ("pawvale-gamescene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run of the same test may have left, so that no old save
    // is loaded. The test's name in the path keeps the tests apart.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    setAnalytics(std::make_shared<RecordingAnalytics>());
    // An empty scene is enough here, since the tests only check that leaving the run asks for a
    // load.
    engine.registerScene("Menu", [] {});
    engine.registerScene("Game", [this] {
      GameObject* dataObject = createObject("DataController");
      data = dataObject->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      buildGameScene();
    });
    engine.loadSceneNow("Game");
    engine.step(1 / 60.f);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  GameObject* at(const std::string& path) const { return engine.find(path); }
  // The path must lead to an existing object with a Button, as neither lookup is checked before
  // use.
  void press(const std::string& path) { at(path)->getComponent<Button>()->pressFromPlayer(); }
};

TEST_F(GameScene, EveryLegendEntryAndPlaceholderIsADirectChildOfItsContentRoot) {
  // These names are needed in both views. The placeholder for Fish is LockedFreshFish, and Milk,
  // Clover, Octopuss, Doggo and Lightning have no placeholder of their own.
  const char* const both[] = {"ScoreBoost",
                              "Fish",
                              "Milk",
                              "Clover",
                              "Octopuss",
                              "Doggo",
                              "VacuumCleaner",
                              "CatHospital",
                              "Poison",
                              "Lightning",
                              "UpsideDown",
                              "Lambda",
                              "ForceUpDown",
                              "Antidote",
                              "LockedScoreBoost",
                              "LockedCatHospital",
                              "LockedFreshFish",
                              "LockedVacuumCleaner",
                              "LockedUpsideDown",
                              "LockedLambda",
                              "LockedForceUpDown",
                              "LockedPoison",
                              "LockedAntidote"};
  GameObject* verbose = at("Canvas/LegendScrollviewVerbose/LegendContentVerbose");
  GameObject* images = at("Canvas/LegendScrollviewImages/LegendContentImages");
  // Both roots are dereferenced in the loop below, so a missing one has to end the test here.
  ASSERT_NE(verbose, nullptr);
  ASSERT_NE(images, nullptr);
  for (const char* name : both) {
    EXPECT_NE(verbose->find(name), nullptr) << name;
    EXPECT_NE(images->find(name), nullptr) << name;
  }
  // The bike and its placeholder are required in the text view alone.
  EXPECT_NE(verbose->find("InvisibleBike"), nullptr);
  EXPECT_NE(verbose->find("LockedInvisibleBike"), nullptr);
  // Each text entry carries its picture on itself and its explanation on its first child. The
  // order of children matters, because the text is reached by index and not by name.
  for (GameObject* entry : verbose->children()) {
    ASSERT_NE(entry->child(0), nullptr) << entry->name;
    EXPECT_NE(entry->child(0)->getComponent<Text>(), nullptr) << entry->name;
    EXPECT_NE(entry->getComponent<Image>(), nullptr) << entry->name;
  }
}

TEST_F(GameScene, TheObjectsLookedUpByNameAreWhereTheRunExpectsThem) {
  // A missing path is reported by name and the loop goes on, so one run lists all the missing
  // objects.
  for (const char* path : {"Canvas/SaveMePanel/SaveMeButton/TreatsText",
                           "Canvas/SaveMePanel/SaveMeButton/Scrollbar",
                           "Canvas/ButtonUp/ImageArrow",
                           "Canvas/ButtonDown/ImageArrow",
                           "Canvas/NewItemsUnlocked/Image",
                           "Canvas/NewItemsUnlocked/Image (1)",
                           "Canvas/NewItemBG",
                           "Canvas/ArrowToPause",
                           "Canvas/GameOverPanel/PlayAgainButton",
                           "Canvas/Confirmation/GoToMainMenuButton",
                           "Canvas/Confirmation/EnableForConfirmationButton",
                           "Canvas/SettingsMenu/VolumeSlider",
                           "Canvas/SettingsMenu/SoundFXToggle",
                           "Canvas/SettingsMenu/EnableForSettingsMenuButton",
                           "Canvas/StatusBGHP/HPAmount",
                           "Canvas/StatusBGLuck/LuckAmount",
                           "Canvas/StatusBGTreats/ScoreText",
                           "GameControl",
                           "TutorialHandler",
                           "DisableEnableSomeUI",
                           "SoundFX",
                           "Cat",
                           "BG1",
                           "BG2"})
    EXPECT_NE(at(path), nullptr) << path;
  // The game-over text is reached as the panel's first child, so putting another child in front of
  // it would break the lookup even though all names still match.
  EXPECT_NE(at("Canvas/GameOverPanel")->child(0)->getComponent<Text>(), nullptr);
  // After the first frame both instance pointers must refer to the components in this scene.
  EXPECT_EQ(GameControl::instance, at("GameControl")->getComponent<GameControl>());
  EXPECT_EQ(TutorialHandler::instance, at("TutorialHandler")->getComponent<TutorialHandler>());
  EXPECT_EQ(TutorialHandler::instance->scoreToEndTutorial, catalogue::scoreToEndTutorial);
}

// Compares positions in the engine's object list, which stands for the order of creation.
TEST_F(GameScene, TheMusicPlayerIsCreatedBeforeTheRunController) {
  auto objects = engine.objects();
  auto music = std::find_if(objects.begin(), objects.end(),
                            [](GameObject* g) { return g->getComponent<RandomSongPicker>() != nullptr; });
  auto run = std::find_if(objects.begin(), objects.end(),
                          [](GameObject* g) { return g->getComponent<GameControl>() != nullptr; });
  // Both searches must succeed before the comparison: a missing controller would give the end
  // position, and any music player found would then seem to come first.
  ASSERT_NE(music, objects.end());
  ASSERT_NE(run, objects.end());
  EXPECT_LT(music - objects.begin(), run - objects.begin());
}

// One long walk through the pause menu. Opening a panel hides the pause button and closing it
// brings the button back, which is checked for the settings.
TEST_F(GameScene, PauseMenuControlsReachTheirOperations) {
  press("Canvas/ButtonPausePlay");
  ASSERT_TRUE(GameControl::instance->isPaused);
  // A first pause opens the picture legend, so the switch below leads to the text view.
  EXPECT_TRUE(at("Canvas/LegendScrollviewImages")->activeSelf());

  press("Canvas/SwitchLegendType");
  EXPECT_TRUE(GameControl::instance->isVerboseLegend);
  EXPECT_TRUE(at("Canvas/LegendScrollviewVerbose")->activeSelf());
  // The controller's reference has to follow the switch, not just the visibility of the two views.
  EXPECT_EQ(GameControl::instance->legendScrollView.get(), at("Canvas/LegendScrollviewVerbose"));

  press("Canvas/ButtonSettings");
  EXPECT_TRUE(at("Canvas/SettingsMenu")->activeSelf());
  EXPECT_FALSE(at("Canvas/ButtonPausePlay")->activeSelf());
  at("Canvas/SettingsMenu/SoundFXToggle")->getComponent<Toggle>()->setFromPlayer(false);
  EXPECT_FALSE(data->settings->enableSoundFX);
  // One move of the slider must reach both the stored setting and the label, where 25 appears
  // without decimals.
  at("Canvas/SettingsMenu/VolumeSlider")->getComponent<Slider>()->setFromPlayer(25);
  EXPECT_FLOAT_EQ(data->settings->volume, 25);
  EXPECT_EQ(at("Canvas/SettingsMenu/VolumeLabel")->getComponent<Text>()->text, "25");
  press("Canvas/SettingsMenu/EnableForSettingsMenuButton");
  EXPECT_FALSE(at("Canvas/SettingsMenu")->activeSelf());
  EXPECT_TRUE(at("Canvas/ButtonPausePlay")->activeSelf());

  press("Canvas/ButtonMainMenu");
  EXPECT_TRUE(at("Canvas/Confirmation")->activeSelf());
  EXPECT_FALSE(at("Canvas/ButtonPausePlay")->activeSelf());
  press("Canvas/Confirmation/EnableForConfirmationButton");
  EXPECT_FALSE(at("Canvas/Confirmation")->activeSelf());
  // Opening and declining the confirmation must bring back the legend view chosen earlier, not the
  // picture view that a pause starts with.
  EXPECT_TRUE(at("Canvas/LegendScrollviewVerbose")->activeSelf());
  press("Canvas/ButtonMainMenu");
  press("Canvas/Confirmation/GoToMainMenuButton");
  // No frame runs after the press, so the load is still waiting and the old scene is still in
  // place.
  EXPECT_TRUE(engine.loadPending());
}

// With every music pack off nothing plays, and the track label says so
// instead of naming the tutorial track.
TEST_F(GameScene, TheTrackLabelOfASilentRunSaysTheMusicIsOff) {
  engine.registerScene("Silent", [this] {
    GameObject* dataObject = createObject("DataController");
    data = dataObject->addComponent<DataController>();
    DataController::instance = data;
    catalogue::applyCatalogue(*data);
    data->isFirstLaunch = false;
    // The packs are replaced and switched off before buildGameScene, so the scene is built with no
    // music to choose from.
    data->musicPacks = std::make_shared<MusicPacks>();
    for (const char* pack : {"calmMusic", "mediumMusic", "bouncyMusic"}) data->musicPacks->set(pack, false);
    buildGameScene();
  });
  engine.loadSceneNow("Silent");
  engine.step(1 / 60.f);
  EXPECT_EQ(at("Canvas/SongNumberBG/SongNumberText")->getComponent<Text>()->text, "Music off");
}

// The label names the view that a press would open, not the one on screen. The second press checks
// that the way back restores the first label.
TEST_F(GameScene, TheLegendSwitchNamesTheViewItLeadsTo) {
  press("Canvas/ButtonPausePlay");
  Text* label = at("Canvas/SwitchLegendType/Text")->getComponent<Text>();
  EXPECT_TRUE(at("Canvas/LegendScrollviewImages")->activeSelf());
  EXPECT_EQ(label->text, "Show details");
  press("Canvas/SwitchLegendType");
  EXPECT_TRUE(at("Canvas/LegendScrollviewVerbose")->activeSelf());
  EXPECT_EQ(label->text, "Show pictures");
  press("Canvas/SwitchLegendType");
  EXPECT_TRUE(at("Canvas/LegendScrollviewImages")->activeSelf());
  EXPECT_EQ(label->text, "Show details");
}

TEST_F(GameScene, TheTextLegendTurnsPagesOverItsShownEntries) {
  press("Canvas/ButtonPausePlay");
  press("Canvas/SwitchLegendType");
  // The pager lays out its entries during a frame, so one must pass after the text view appears
  // before its pages can be counted.
  engine.step(1 / 60.f);
  auto* pager = at("Canvas/LegendScrollviewVerbose")->getComponent<LegendPager>();
  ASSERT_NE(pager, nullptr);
  // With a single page the checks below would prove little, and the first page might not be full.
  ASSERT_GT(pager->pageCount(), 1);
  // Counts entries on the current page. Entries of other pages stay active and are moved far to
  // the left, so being active is not enough and the x position is tested too.
  auto onPage = [&] {
    int n = 0;
    for (GameObject* e : at("Canvas/LegendScrollviewVerbose/LegendContentVerbose")->children())
      if (e->activeSelf() && e->getComponent<RectTransform>()->anchoredPosition.x > -1000) ++n;
    return n;
  };
  EXPECT_EQ(onPage(), pager->columns * pager->rows);
  int shownOnPages = 0;
  // Counts each page before turning it. The press after the last page has no effect on the sum,
  // because the loop has ended by then.
  for (int page = 0; page < pager->pageCount(); ++page) {
    shownOnPages += onPage();
    press("Canvas/LegendScrollviewVerbose/NextPageButton");
  }
  int active = 0;
  for (GameObject* e : at("Canvas/LegendScrollviewVerbose/LegendContentVerbose")->children())
    if (e->activeSelf()) ++active;
  // An entry left out of all pages would make the sum too small, and one shown on two pages would
  // make it too large.
  EXPECT_EQ(shownOnPages, active) << "every shown entry is on exactly one page";
}

}  // namespace pv::test
