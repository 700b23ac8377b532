// Every text of the game's screens is drawn at 20 units or more (20 px at
// 1280×720): the scenes as built for the game, each panel shown in turn and
// drawn by the software renderer, with nothing squeezed below that to fit.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "content/game_scene.h"
#include "content/menu_scene.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/files.h"
#include "platform/log.h"
#include "render/render_fixture.h"

namespace pv::render::testing {
namespace {

class ReadableText : public RenderTest {
 protected:
  std::filesystem::path dataDir;
  Debug::Capture log;  // missing test sprites and the like stay out of the output

  void SetUp() override {
    RenderTest::SetUp();
    dataDir =
        std::filesystem::temp_directory_path() /
        ("pawvale-readable-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    setAnalytics(std::make_shared<RecordingAnalytics>());
  }
  void TearDown() override {
    std::filesystem::remove_all(dataDir);
    RenderTest::TearDown();
  }

  // A scene with a player who has played before (every menu button is there).
  void load(const std::string& name, std::function<void()> build, int totalTreats = 0) {
    engine.registerScene(name, [build, totalTreats] {
      auto* data = createObject("DataController")->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      data->userIsOver13 = true;
      data->isFirstLaunch = false;
      data->totalTreats = totalTreats;
      data->treats = 999999999;
      build();
    });
    engine.loadSceneNow(name);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1 / 60.f);
  }
  void press(const std::string& path) {
    GameObject* go = engine.find(path);
    ASSERT_NE(go, nullptr) << path;
    go->getComponent<Button>()->pressFromPlayer();
    frames(2);
  }
  // Draws what is on screen now and lists the texts drawn too small.
  void expectReadable(const std::string& screen) {
    draw();
    keep("readable-" + screen);
    for (auto& [path, size] : renderer->lastFrame().smallTexts)
      ADD_FAILURE() << screen << ": " << path << " is drawn at " << size << " units";
  }
};

TEST_F(ReadableText, EveryMenuScreenDrawsItsTextsAt20UnitsOrMore) {
  load("Menu", buildMenuScene);
  expectReadable("home");
  press("Canvas/MainMenuPanel/ShopButton");
  expectReadable("shop-skins");
  press("Canvas/ShopPanel/SetScreenBGsButton");
  expectReadable("shop-backgrounds");
  press("Canvas/ShopPanel/SetScreenPickupsButton");
  expectReadable("shop-upgrades");
  press("Canvas/ShopPanel/SetScreenHomeButton");
  press("Canvas/MainMenuPanel/SettingsButton");
  expectReadable("settings");
  press("Canvas/SettingsPanel/KeysAndTextButton");
  expectReadable("keys-and-text");
  press("Canvas/KeysAndTextPanel/KeysBackButton");
  press("Canvas/SettingsPanel/ViewPrivacyPolicyButton");
  expectReadable("privacy");
  press("Canvas/PrivacyPanel/PrivacyBackButton");
  press("Canvas/SettingsPanel/ResetProgressButton");
  expectReadable("reset-question");
  press("Canvas/SettingsPanel/ResetConfirmation/Card/CancelResetButton");
  press("Canvas/SettingsPanel/SetScreenHomeButton");
  press("Canvas/MainMenuPanel/CreditsButton");
  expectReadable("credits");
  press("Canvas/CreditsPanel/SetScreenHomeButton");
  press("Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton");
  expectReadable("get-more-treats");
}

TEST_F(ReadableText, EveryScreenOfARunDrawsItsTextsAt20UnitsOrMore) {
  // Enough lifetime treats for the first new-items notice.
  load("Game", buildGameScene, 1000000000);
  expectReadable("new-items");
  engine.find("Canvas/NewItemBG")->setActive(false);
  engine.find("Canvas/NewItemsUnlocked")->setActive(false);
  press("Canvas/ButtonPausePlay");
  expectReadable("pause-pictures");
  press("Canvas/SwitchLegendType");
  expectReadable("pause-details");
  Button* next = engine.find("Canvas/LegendScrollviewVerbose/NextPageButton")->getComponent<Button>();
  for (int page = 2; next->interactable && page < 10; ++page) {
    press("Canvas/LegendScrollviewVerbose/NextPageButton");
    expectReadable("pause-details-" + std::to_string(page));
  }
  press("Canvas/ButtonSettings");
  expectReadable("pause-settings");
  press("Canvas/SettingsMenu/EnableForSettingsMenuButton");
  press("Canvas/ButtonMainMenu");
  expectReadable("leave-question");
  press("Canvas/Confirmation/EnableForConfirmationButton");
  // The offer and the end of a run, as the scene has them.
  for (const char* panel : {"Canvas/SaveMePanel", "Canvas/GameOverPanel"}) {
    engine.find(panel)->setActive(true);
    expectReadable(std::string(panel).substr(7));
    engine.find(panel)->setActive(false);
  }
}

}  // namespace
}  // namespace pv::render::testing
