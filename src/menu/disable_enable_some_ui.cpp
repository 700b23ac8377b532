#include "menu/disable_enable_some_ui.h"

#include "run_state/run_state.h"

namespace pv {

namespace {
RunState& runController() {
  if (!RunState::current) throw MissingObject("no GameControl");
  return *RunState::current;
}
bool runIsOver() { return runController().gameOver; }
}  // namespace

void DisableEnableSomeUI::start() {
  legendScrollView = runController().isVerboseLegend ? legendScrollviewVerbose : legendScrollviewImages;
}

void DisableEnableSomeUI::disableForSettingsMenu() {
  PauseUnpase->setActive(false);
  MainMenu->setActive(false);
  Confirmation->setActive(false);
  Settings->setActive(false);
  legendScrollView->setActive(false);
  switchLegendTypeButton->setActive(false);
  if (runIsOver()) {
    playAgain->setActive(false);
    gameOverText->setActive(false);
  }
}

void DisableEnableSomeUI::enableForSettingsMenu() {
  if (!runIsOver()) {
    PauseUnpase->setActive(true);
    MainMenu->setActive(true);
    Settings->setActive(true);
    legendScrollView->setActive(true);
    switchLegendTypeButton->setActive(true);
  } else {
    MainMenu->setActive(true);
    Settings->setActive(true);
    playAgain->setActive(true);
    gameOverText->setActive(true);
  }
}

void DisableEnableSomeUI::disableForConfirmation() {
  PauseUnpase->setActive(false);
  MainMenu->setActive(false);
  Settings->setActive(false);
  SettingsMenu->setActive(false);
  legendScrollView->setActive(false);
  switchLegendTypeButton->setActive(false);
}

void DisableEnableSomeUI::enableForConfirmation() {
  if (!runIsOver()) {
    PauseUnpase->setActive(true);
    MainMenu->setActive(true);
    Settings->setActive(true);
    legendScrollView->setActive(true);
    switchLegendTypeButton->setActive(true);
  } else {
    MainMenu->setActive(true);
    Settings->setActive(true);
  }
}

void DisableEnableSomeUI::disableMainMenuPanel() { mainMenuPanel->setActive(false); }

void DisableEnableSomeUI::enableMainMenuPanel() { mainMenuPanel->setActive(true); }

void DisableEnableSomeUI::switchLegendType() {
  RunState& run = runController();
  if (run.isVerboseLegend) {
    run.setVerboseLegend(false);
    legendScrollView = legendScrollviewImages;
    legendScrollviewVerbose->setActive(false);
    legendScrollviewImages->setActive(true);
  } else {
    run.setVerboseLegend(true);
    legendScrollView = legendScrollviewVerbose;
    legendScrollviewVerbose->setActive(true);
    legendScrollviewImages->setActive(false);
  }
}

}  // namespace pv
