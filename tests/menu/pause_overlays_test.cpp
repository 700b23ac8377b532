// The overlays of the pause and game-over screens as their buttons open and
// close them: what is left on screen after each sequence of presses.

#include "menu/pause_overlays.h"

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace pv::test {
namespace {

// Builds a scene of empty named groups, runs sequences of overlay button methods on it and
// compares the set of groups left active with an expected set. beginScreen wires the same objects
// into the panel switcher, the overlays and the run state; show then sets the starting picture,
// the presses run one after another, and shown reads the result back. RunState::current is state
// shared beyond one test, so it is set before the scene begins and cleared at tear-down. The names
// listed here become the keys of the object map, and an expected set can only be met by names from
// this list.
const char* const kControls[] = {
    "PauseUnpase", "MainMenu", "Confirmation", "Settings",     "SettingsMenu",
    "Verbose",     "Images",   "PlayAgain",    "GameOverText", "SwitchLegendTypeButton"};

class PauseOverlaysTest : public MenuTest {
 protected:
  // No run controller in the scene: only the run state it publishes is read.
  std::shared_ptr<RunState> run = std::make_shared<RunState>();
  PauseOverlays overlays;
  std::map<std::string, GameObject*> objects;
  Text* switchLabel = nullptr;

  // RunState::current refers to run, which this fixture owns and which dies with it. Clearing it
  // here keeps the next test from finding the state of a finished one.
  void TearDown() override {
    RunState::current = nullptr;
    MenuTest::TearDown();
  }

  // Fills objects, so it has to come before show, shown or a press. It does not choose which
  // groups are active; a test that cares calls show afterwards.
  void beginScreen(bool gameOver) {
    RunState::current = run.get();
    run->gameOver = gameOver;
    begin([this] {
      GameObject* canvas = ui::makeCanvas();
      for (const char* n : kControls) objects[n] = ui::makeGroup(canvas, n);
      switchLabel =
          ui::makeText(objects["SwitchLegendTypeButton"], "Text", "Show details", {0, 0}, {100, 40});
      // The run state and the panel switcher below get the same two legend views, so whichever of
      // them is consulted speaks of the same objects. A key that is not in kControls would be
      // added to the map with a null pointer, and show would then call through it.
      run->legendScrollviewVerbose = Ref<GameObject>(objects["Verbose"]);
      run->legendScrollviewImages = Ref<GameObject>(objects["Images"]);
      auto* ui = createObject("PanelSwitch")->addComponent<DisableEnableSomeUI>();
      ui->PauseUnpase = Ref<GameObject>(objects["PauseUnpase"]);
      ui->MainMenu = Ref<GameObject>(objects["MainMenu"]);
      ui->Confirmation = Ref<GameObject>(objects["Confirmation"]);
      ui->Settings = Ref<GameObject>(objects["Settings"]);
      ui->SettingsMenu = Ref<GameObject>(objects["SettingsMenu"]);
      ui->playAgain = Ref<GameObject>(objects["PlayAgain"]);
      ui->gameOverText = Ref<GameObject>(objects["GameOverText"]);
      ui->legendScrollviewVerbose = Ref<GameObject>(objects["Verbose"]);
      ui->legendScrollviewImages = Ref<GameObject>(objects["Images"]);
      ui->switchLegendTypeButton = Ref<GameObject>(objects["SwitchLegendTypeButton"]);
      overlays.panels = Ref<DisableEnableSomeUI>(ui);
      overlays.confirmation = Ref<GameObject>(objects["Confirmation"]);
      overlays.settingsMenu = Ref<GameObject>(objects["SettingsMenu"]);
      overlays.legendSwitchLabel = Ref<Text>(switchLabel);
    });
  }

  // Switches every object, not only the named ones, so the starting picture owes nothing to how
  // the scene was built.
  void show(const std::set<std::string>& shown) {
    for (auto& [n, go] : objects) go->setActive(shown.count(n) > 0);
  }
  // Reads each object's own active flag. The result is a set, so the order of the controls never
  // matters in a comparison.
  std::set<std::string> shown() const {
    std::set<std::string> out;
    for (auto& [n, go] : objects)
      if (go->activeSelf()) out.insert(n);
    return out;
  }
};

// Of the two legend views only the pictures are up. Verbose, Confirmation and SettingsMenu are off
// and must be off again after an overlay closes.
const std::set<std::string> kPauseScreen = {"PauseUnpase", "MainMenu", "Settings", "Images",
                                            "SwitchLegendTypeButton"};
const std::set<std::string> kGameOverScreen = {"MainMenu", "Settings", "PlayAgain", "GameOverText"};

struct OverlayCase {
  const char* name;
  bool gameOver;
  std::set<std::string> before;
  // Called in order on the same overlays object, so a later press sees what the earlier ones left
  // behind.
  std::vector<void (PauseOverlays::*)()> presses;
  std::set<std::string> after;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OverlayCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class PauseOverlaysTableTest : public PauseOverlaysTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(PauseOverlaysTableTest, LeavesTheExpectedControlsOnScreen) {
  const OverlayCase& c = GetParam();
  beginScreen(c.gameOver);
  show(c.before);
  for (auto press : c.presses) (overlays.*press)();
  EXPECT_EQ(shown(), c.after);
}

// Takes the set by value, so the shared constants stay as they are. A name that is already in the
// set changes nothing.
std::set<std::string> with(std::set<std::string> s, const std::string& extra) {
  s.insert(extra);
  return s;
}

// Each row compares the whole screen, so a control wrongly left on fails just like a missing one.
// In SettingsOpenAndClosedWhilePaused five controls give way to SettingsMenu alone, and closing
// must bring back exactly those five. The names become test names, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Presses, PauseOverlaysTableTest,
    ::testing::Values(OverlayCase{"SettingsOpenWhilePaused",
                                  false,
                                  kPauseScreen,
                                  {&PauseOverlays::openSettingsMenu},
                                  {"SettingsMenu"}},
                      OverlayCase{"SettingsOpenAndClosedWhilePaused",
                                  false,
                                  kPauseScreen,
                                  {&PauseOverlays::openSettingsMenu, &PauseOverlays::closeSettingsMenu},
                                  kPauseScreen},
                      OverlayCase{"SettingsOpenAfterGameOver",
                                  true,
                                  kGameOverScreen,
                                  {&PauseOverlays::openSettingsMenu},
                                  {"SettingsMenu"}},
                      // Closing brings back play again and the text, not the pause button or the legend.
                      OverlayCase{"SettingsOpenAndClosedAfterGameOver",
                                  true,
                                  kGameOverScreen,
                                  {&PauseOverlays::openSettingsMenu, &PauseOverlays::closeSettingsMenu},
                                  kGameOverScreen},
                      // The run controller has shown the confirmation; it gets the screen to itself.
                      OverlayCase{"ConfirmationWhilePaused",
                                  false,
                                  with(kPauseScreen, "Confirmation"),
                                  {&PauseOverlays::clearWayForConfirmation},
                                  {"Confirmation"}},
                      OverlayCase{"StayAfterTheConfirmation",
                                  false,
                                  with(kPauseScreen, "Confirmation"),
                                  {&PauseOverlays::clearWayForConfirmation, &PauseOverlays::stayInRun},
                                  kPauseScreen},
                      // After game over the main-menu button leaves at once: nothing is switched.
                      OverlayCase{"MainMenuAfterGameOver",
                                  true,
                                  kGameOverScreen,
                                  {&PauseOverlays::clearWayForConfirmation},
                                  kGameOverScreen},
                      // Opening the settings puts an open confirmation away.
                      OverlayCase{"SettingsOverTheConfirmation",
                                  false,
                                  {"Confirmation"},
                                  {&PauseOverlays::openSettingsMenu},
                                  {"SettingsMenu"}}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

// The label tells what the next press would bring, not what is on screen. It starts as "Show
// details", so the first switch has to rewrite it, and the third round proves that it alternates
// instead of changing once.
TEST_F(PauseOverlaysTest, TheLegendSwitchNamesTheViewItLeadsTo) {
  beginScreen(false);
  for (const char* expected : {"Show pictures", "Show details", "Show pictures"}) {
    overlays.panels->switchLegendType();
    overlays.nameOtherLegendView();
    EXPECT_EQ(switchLabel->text, expected);
  }
}

TEST_F(PauseOverlaysTest, AMissingPanelSwitcherIsOneErrorAfterTheConfirmationWent) {
  beginScreen(false);
  show(with(kPauseScreen, "Confirmation"));
  // Taken away only after the scene is built and shown, so that the confirmation is up and
  // everything except the switcher is in place.
  overlays.panels = nullptr;
  Debug::Capture cap;
  // The guard turns the failure at the empty reference into one logged error, and the test goes on
  // to check how far stayInRun came.
  engine.guarded(nullptr, "test", [this] { overlays.stayInRun(); });
  EXPECT_EQ(cap.count(LogLevel::Error), 1);
  // The confirmation went before the switcher was reached.
  EXPECT_FALSE(objects["Confirmation"]->activeSelf());
}

}  // namespace
}  // namespace pv::test
