#pragma once
// Takes the pause and game-over controls out of the way of the settings menu
// and the leave-run confirmation, and switches the item legend between its
// text view and its picture view. Lives next to the run controller.

#include "platform/object.h"

namespace pv {

class DisableEnableSomeUI : public Behaviour {
 public:
  // "PauseUnpase" is spelt so on purpose: the scene dumps and the scripts
  // know the pause/resume button by this name. Do not correct it.
  Ref<GameObject> PauseUnpase;
  Ref<GameObject> MainMenu;
  Ref<GameObject> Confirmation;
  Ref<GameObject> Settings;
  Ref<GameObject> SettingsMenu;
  Ref<GameObject> legendScrollView;  // set by the behaviour itself
  Ref<GameObject> mainMenuPanel;
  Ref<GameObject> playAgain;
  Ref<GameObject> gameOverText;
  Ref<GameObject> legendScrollviewVerbose;
  Ref<GameObject> legendScrollviewImages;
  Ref<GameObject> switchLegendTypeButton;

  void start() override;
  const char* className() const override { return "DisableEnableSomeUI"; }

  void disableForSettingsMenu();
  void enableForSettingsMenu();
  void disableForConfirmation();
  void enableForConfirmation();
  void disableMainMenuPanel();
  void enableMainMenuPanel();
  void switchLegendType();

 private:
  void hideForPanel(GameObject& otherPanel);
  void showAfterPanel(bool gameOverCard);
};

}  // namespace pv
