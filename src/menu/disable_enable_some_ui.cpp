/*
 * Clears the pause or game-over controls away for the settings menu and the leave confirmation,
 * and brings them back afterwards. What returns depends on the run's gameOver flag at that moment,
 * not on what was hidden. start must come first, as it points legendScrollView at the view in use,
 * which hiding and showing then work on. Without a current RunState, the run lookups throw
 * MissingObject.
 */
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

// A panel over the pause menu: the pause menu's controls and the other panel go.
void DisableEnableSomeUI::hideForPanel(GameObject& otherPanel) {
  PauseUnpase->setActive(false);
  MainMenu->setActive(false);
  Settings->setActive(false);
  otherPanel.setActive(false);
  legendScrollView->setActive(false);
  switchLegendTypeButton->setActive(false);
}

// Back from a panel: the pause menu's controls of a running run, or the
// buttons of the game-over screen (with its card when `gameOverCard`).
void DisableEnableSomeUI::showAfterPanel(bool gameOverCard) {
  if (!runIsOver()) {
    PauseUnpase->setActive(true);
    MainMenu->setActive(true);
    Settings->setActive(true);
    legendScrollView->setActive(true);
    switchLegendTypeButton->setActive(true);
    return;
  }
  MainMenu->setActive(true);
  Settings->setActive(true);
  if (gameOverCard) {
    playAgain->setActive(true);
    gameOverText->setActive(true);
  }
}

void DisableEnableSomeUI::disableForSettingsMenu() {
  hideForPanel(*Confirmation);
  // hideForPanel leaves the game-over card alone, so it is hidden separately here.
  if (runIsOver()) {
    playAgain->setActive(false);
    gameOverText->setActive(false);
  }
}

void DisableEnableSomeUI::enableForSettingsMenu() { showAfterPanel(true); }

void DisableEnableSomeUI::disableForConfirmation() { hideForPanel(*SettingsMenu); }

// The card is not asked for because disableForConfirmation never hid it.
void DisableEnableSomeUI::enableForConfirmation() { showAfterPanel(false); }

void DisableEnableSomeUI::disableMainMenuPanel() { mainMenuPanel->setActive(false); }

void DisableEnableSomeUI::enableMainMenuPanel() { mainMenuPanel->setActive(true); }

void DisableEnableSomeUI::switchLegendType() {
  RunState& run = runController();
  if (run.isVerboseLegend) {
    run.setVerboseLegend(false);
    // legendScrollView has to follow the flag, or the next panel would hide one view and leave the
    // visible one on screen.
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
