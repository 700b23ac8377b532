/*
 * Pairs each overlay with the matching disable or enable call on the panel switcher, so whatever
 * opening takes away, closing brings back.
 */
#include "menu/pause_overlays.h"

namespace pv {

namespace {
const RunState& run() {
  if (!RunState::current) throw MissingObject("no GameControl");
  return *RunState::current;
}
}  // namespace

void PauseOverlays::clearWayForConfirmation() {
  // After game over no confirmation is shown, so the panels must stay usable.
  if (!run().gameOver) panels->disableForConfirmation();
}

void PauseOverlays::stayInRun() {
  confirmation->setActive(false);
  panels->enableForConfirmation();
}

void PauseOverlays::openSettingsMenu() {
  panels->disableForSettingsMenu();
  settingsMenu->setActive(true);
}

void PauseOverlays::closeSettingsMenu() {
  settingsMenu->setActive(false);
  panels->enableForSettingsMenu();
}

void PauseOverlays::nameOtherLegendView() {
  if (legendSwitchLabel) legendSwitchLabel->text = run().isVerboseLegend ? "Show pictures" : "Show details";
}

}  // namespace pv
