// The pause screen's panel switcher, beside a run controller whose flags the
// tests set directly.

#include "menu/disable_enable_some_ui.h"

#include <map>
#include <set>

#include "menu_fixture.h"
#include "run_state/run_state.h"

namespace pv::test {
namespace {

// Checks which panels each operation of the switcher turns on or off, and which legend view it
// treats as the one in use. The fixture publishes a bare run state, builds one group per name
// listed here and hands the same objects to both the run state and the switcher. Table cases then
// put all groups in one state, call a single operation and compare the names that flipped, once
// for a run going on and once for a run that is over. The remaining tests follow the legend view
// at start, through two switches, and when no run state is published.
const char* const kControls[] = {
    "PauseUnpase", "MainMenu",      "Confirmation", "Settings",     "SettingsMenu",          "Verbose",
    "Images",      "MainMenuPanel", "PlayAgain",    "GameOverText", "SwitchLegendTypeButton"};

class PanelSwitchTest : public MenuTest {
 protected:
  // No run controller in the scene: only the run state it publishes is used.
  std::shared_ptr<RunState> run = std::make_shared<RunState>();
  // Null until beginSwitcher has built the scene; the table test relies on this to build it only
  // once.
  DisableEnableSomeUI* ui = nullptr;
  std::map<std::string, GameObject*> objects;

  void TearDown() override {
    // The published pointer refers to a member of this fixture, so it is cleared before the
    // fixture goes away; otherwise the next test could find a dangling run state.
    RunState::current = nullptr;
    MenuTest::TearDown();
  }

  // Publishes the run state and sets its flags before the scene is built, because the switcher
  // picks its legend view from them when it starts.
  void beginSwitcher(bool verbose, bool gameOver) {
    RunState::current = run.get();
    run->isVerboseLegend = verbose;
    run->gameOver = gameOver;
    begin([this] {
      GameObject* canvas = ui::makeCanvas();
      for (const char* n : kControls) objects[n] = ui::makeGroup(canvas, n);
      run->legendScrollviewVerbose = Ref<GameObject>(objects["Verbose"]);
      run->legendScrollviewImages = Ref<GameObject>(objects["Images"]);
      ui = createObject("PanelSwitch")->addComponent<DisableEnableSomeUI>();
      ui->PauseUnpase = Ref<GameObject>(objects["PauseUnpase"]);
      ui->MainMenu = Ref<GameObject>(objects["MainMenu"]);
      ui->Confirmation = Ref<GameObject>(objects["Confirmation"]);
      ui->Settings = Ref<GameObject>(objects["Settings"]);
      ui->SettingsMenu = Ref<GameObject>(objects["SettingsMenu"]);
      ui->mainMenuPanel = Ref<GameObject>(objects["MainMenuPanel"]);
      ui->playAgain = Ref<GameObject>(objects["PlayAgain"]);
      ui->gameOverText = Ref<GameObject>(objects["GameOverText"]);
      // These are the same two objects the run state received above, so the tests can compare
      // either side's current view with one entry of the map.
      ui->legendScrollviewVerbose = Ref<GameObject>(objects["Verbose"]);
      ui->legendScrollviewImages = Ref<GameObject>(objects["Images"]);
      ui->switchLegendTypeButton = Ref<GameObject>(objects["SwitchLegendTypeButton"]);
    });
  }

  // Every control set to `on`, then the one operation; the names that end up
  // with the other state.
  std::set<std::string> switched(void (DisableEnableSomeUI::*op)(), bool startOn) {
    // Needs beginSwitcher to have run. A control that the operation sets to the state it already
    // has does not show up in the result, so a case that starts on reveals only what is switched
    // off, and the reverse.
    for (auto& [n, go] : objects) go->setActive(startOn);
    (ui->*op)();
    std::set<std::string> out;
    for (auto& [n, go] : objects)
      if (go->activeSelf() != startOn) out.insert(n);
    return out;
  }
};

struct SwitchCase {
  const char* name;
  void (DisableEnableSomeUI::*op)();
  // One value serves both passes, so an operation is checked in one direction only.
  bool startOn;  // the operation switches off (start on) or on (start off)
  std::set<std::string> runGoesOn;
  std::set<std::string> runIsOver;
};

class PanelSwitchTableTest : public PanelSwitchTest, public ::testing::WithParamInterface<SwitchCase> {};

// The images view is the legend in use (the run controller starts with it).
TEST_P(PanelSwitchTableTest, SwitchesTheListedControls) {
  const SwitchCase& c = GetParam();
  for (bool over : {false, true}) {
    SCOPED_TRACE(over ? "run over" : "run goes on");
    // The second pass reuses the scene and changes only the flag below, so the operation has to
    // read gameOver when it is called. For enableForSettingsMenu the expected names go from five,
    // with PauseUnpase, to four, with PlayAgain and GameOverText.
    if (!ui) beginSwitcher(false, over);
    run->gameOver = over;
    EXPECT_EQ(switched(c.op, c.startOn), over ? c.runIsOver : c.runGoesOn);
  }
}

// Verbose is in none of the sets because the scene is built with the images view in use. The pairs
// are not mirror images: disableForSettingsMenu hides Confirmation, but enableForSettingsMenu does
// not bring it back. The last argument turns each case's name into the test's suffix, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, PanelSwitchTableTest,
    ::testing::Values(SwitchCase{"disableForSettingsMenu",
                                 &DisableEnableSomeUI::disableForSettingsMenu,
                                 true,
                                 {"PauseUnpase", "MainMenu", "Confirmation", "Settings", "Images",
                                  "SwitchLegendTypeButton"},
                                 {"PauseUnpase", "MainMenu", "Confirmation", "Settings", "Images",
                                  "SwitchLegendTypeButton", "PlayAgain", "GameOverText"}},
                      SwitchCase{"enableForSettingsMenu",
                                 &DisableEnableSomeUI::enableForSettingsMenu,
                                 false,
                                 {"PauseUnpase", "MainMenu", "Settings", "Images", "SwitchLegendTypeButton"},
                                 {"MainMenu", "Settings", "PlayAgain", "GameOverText"}},
                      SwitchCase{"disableForConfirmation",
                                 &DisableEnableSomeUI::disableForConfirmation,
                                 true,
                                 {"PauseUnpase", "MainMenu", "Settings", "SettingsMenu", "Images",
                                  "SwitchLegendTypeButton"},
                                 {"PauseUnpase", "MainMenu", "Settings", "SettingsMenu", "Images",
                                  "SwitchLegendTypeButton"}},
                      SwitchCase{"enableForConfirmation",
                                 &DisableEnableSomeUI::enableForConfirmation,
                                 false,
                                 {"PauseUnpase", "MainMenu", "Settings", "Images", "SwitchLegendTypeButton"},
                                 {"MainMenu", "Settings"}},
                      SwitchCase{"disableMainMenuPanel",
                                 &DisableEnableSomeUI::disableMainMenuPanel,
                                 true,
                                 {"MainMenuPanel"},
                                 {"MainMenuPanel"}},
                      SwitchCase{"enableMainMenuPanel",
                                 &DisableEnableSomeUI::enableMainMenuPanel,
                                 false,
                                 {"MainMenuPanel"},
                                 {"MainMenuPanel"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

class PanelSwitchStartTest : public PanelSwitchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelSwitchStartTest, StartTakesTheLegendViewTheRunControllerUses) {
  // The parameter is the verbose flag: true expects the Verbose object, false the Images one.
  beginSwitcher(GetParam(), false);
  EXPECT_EQ(ui->legendScrollView.get(), objects[GetParam() ? "Verbose" : "Images"]);
}

INSTANTIATE_TEST_SUITE_P(Views, PanelSwitchStartTest, ::testing::Bool());

TEST_F(PanelSwitchTest, SwitchingTheLegendTwiceReturnsToTheFirstView) {
  beginSwitcher(false, false);
  ui->switchLegendType();
  EXPECT_TRUE(run->isVerboseLegend);
  // The run state and the switcher each hold their own reference to the current view, and a switch
  // has to move both together with the flag.
  EXPECT_EQ(run->legendScrollView.get(), objects["Verbose"]);
  EXPECT_EQ(ui->legendScrollView.get(), objects["Verbose"]);
  EXPECT_TRUE(objects["Verbose"]->activeSelf());
  EXPECT_FALSE(objects["Images"]->activeSelf());

  ui->switchLegendType();
  EXPECT_FALSE(run->isVerboseLegend);
  EXPECT_EQ(run->legendScrollView.get(), objects["Images"]);
  EXPECT_EQ(ui->legendScrollView.get(), objects["Images"]);
  EXPECT_FALSE(objects["Verbose"]->activeSelf());
  EXPECT_TRUE(objects["Images"]->activeSelf());

  // The settings menu then hides the view in use, not the other one.
  objects["Verbose"]->setActive(true);
  ui->disableForSettingsMenu();
  EXPECT_FALSE(objects["Images"]->activeSelf());
  // The second switch had turned this view off, so it was turned on by hand; only then does its
  // staying on show that the operation left it alone.
  EXPECT_TRUE(objects["Verbose"]->activeSelf());
}

TEST_F(PanelSwitchTest, WithoutARunControllerTheOperationIsReported) {
  beginSwitcher(false, false);
  // Cleared only after the scene is built, so the start still finds a run state and the missing
  // one is met by the operation alone.
  RunState::current = nullptr;
  Debug::Capture cap;
  engine.guarded(ui, "test", [this] { ui->switchLegendType(); });
  EXPECT_EQ(cap.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace pv::test
