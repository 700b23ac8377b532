#pragma once
// The two overlays of the pause and game-over screens, the settings menu and
// the leave-run confirmation, as the buttons open and close them: the overlay
// itself, and the panel switcher taking the other controls out of the way
// and bringing them back. Also the label of the legend's switch button, which
// names the view it leads to. Not a scene behaviour: the buttons hold it.
// It reads the run through the state the run publishes (RunState::current).

#include "menu/disable_enable_some_ui.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "run_state/run_state.h"

namespace pv {

class PauseOverlays {
 public:
  Ref<DisableEnableSomeUI> panels;
  Ref<GameObject> confirmation;
  Ref<GameObject> settingsMenu;
  Ref<Text> legendSwitchLabel;

  // After the main-menu button: while the run goes on, the confirmation it
  // shows gets the screen to itself (after game over the button leaves at once).
  void clearWayForConfirmation();
  // "Stay": the confirmation goes and the pause screen comes back.
  void stayInRun();
  void openSettingsMenu();
  void closeSettingsMenu();
  // After the legend switched views: the button names the other one.
  void nameOtherLegendView();
};

}  // namespace pv
