#pragma once
// The main menu: settings controls, the age question, the unlocked item
// entries, the treats and high-score displays, and the screen reports.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class SoundFX;

class MenuController : public Behaviour {
 public:
  Ref<Text> treatsAmountInShop;
  Ref<Text> treatsAmountInMainMenu;
  Ref<Text> highScore;
  Ref<Slider> volumeSlider;
  Ref<Dropdown> spawnModeDropdown;
  Ref<GameObject> ageScreenPanel;
  Ref<GameObject> mainMenuPanel;
  Ref<Toggle> calmToggle;
  Ref<Toggle> mediumToggle;
  Ref<Toggle> bouncyToggle;
  Ref<Toggle> soundFXToggle;
  Ref<Toggle> oneHandControlsToggle;
  Ref<Toggle> leftHandedToggle;
  Ref<SoundFX> audioSource;
  Ref<GameObject> shopButton;
  Ref<GameObject> settingsButton;
  Ref<GameObject> creditsButton;
  // The "Items to discover" gallery: one tile per kind a step brings, its
  // entry shown in place of its locked placeholder once the step is open.
  struct GalleryTile {
    Ref<GameObject> entry;
    Ref<GameObject> locked;
    int step = 0;
  };
  std::vector<GalleryTile> gallery;
  Ref<Dropdown> difficultyDropdown;
  // The page viewPrivacyPolicy opens; the scene builder gives it.
  std::string privacyPolicyUrl;

  void start() override;
  void update() override;
  const char* className() const override { return "MenuController"; }

  // Bound to the menu's controls.
  void startGame();
  void updateVolumeInDataController(float volume);
  void setSpawnMode(int mode);
  void setDifficulty(int difficulty);
  void toggleCalmMusic(bool isEnabling);
  void toggleMediumMusic(bool isEnabling);
  void toggleBouncyMusic(bool isEnabling);
  void toggleSoundFX(bool isEnabling);
  void toggleOneHandControls(bool isEnabling);
  void toggleLeftHanded(bool isEnabling);
  void confirmOver13();
  void declineOver13();
  void resetProgress();
  void viewPrivacyPolicy();

  // Screen reports: each only tells the analytics service which screen is shown.
  void setScreenHome();
  void setScreenShop();
  void setScreenSettings();
  void setScreenGameplay();
  void setScreenGetMoreTreats();
  void setScreenSkins();
  void setScreenBGs();
  void setScreenPickups();

 private:
  void clickSound(bool isEnabling);
};

}  // namespace pv
