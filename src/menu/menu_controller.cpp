/*
 * Ties the main menu's controls to the saved progress. start copies the stored values into the
 * slider, drop-downs and toggles and decides which panels, buttons and gallery entries show;
 * update then keeps the treat and score texts current. Handlers bound to the controls change one
 * value in the DataController and call saveToFile at once, so no separate confirm step exists.
 * Resetting works on the save files directly and ends the game.
 */
#include "menu/menu_controller.h"

#include <filesystem>
#include <string>

#include "audio/sound_fx.h"
#include "data/difficulties.h"
#include "data/utils.h"
#include "menu/menu_support.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv {

using namespace menu;

namespace {
// A missing table or a missing key both count as off.
bool musicPack(const DataController& d, const char* key) {
  return d.musicPacks && d.musicPacks->valueOr(key, false);
}

// The table may not exist yet, so it is created on the first change.
void setMusicPack(DataController& d, const char* key, bool on) {
  if (!d.musicPacks) d.musicPacks = std::make_shared<MusicPacks>();
  d.musicPacks->set(key, on);
}

void showEntry(const Ref<GameObject>& locked, const Ref<GameObject>& entry) {
  locked->setActive(false);
  entry->setActive(true);
}
}  // namespace

void MenuController::start() {
  DataController& d = progress();
  // Values set by code do not reach the bound operations, so nothing is stored here.
  volumeSlider->setValue(d.settings->volume);
  spawnModeDropdown->setValue(d.spawnMode);
  // The save holds a difficulty's own number, while the drop-down needs its position;
  // setDifficulty converts the other way.
  difficultyDropdown->setValue(menuPositionOf(d.userDifficulty));

  // Until the age question is confirmed, its panel replaces the main menu; confirmOver13 swaps
  // them back.
  if (!d.userIsOver13) {
    ageScreenPanel->setActive(true);
    mainMenuPanel->setActive(false);
  }

  calmToggle->setIsOn(musicPack(d, "calmMusic"));
  mediumToggle->setIsOn(musicPack(d, "mediumMusic"));
  bouncyToggle->setIsOn(musicPack(d, "bouncyMusic"));
  soundFXToggle->setIsOn(d.settings->enableSoundFX);
  oneHandControlsToggle->setIsOn(d.isOneHandControls);
  leftHandedToggle->setIsOn(d.isLeftHanded);

  if (d.isFirstLaunch) {
    shopButton->setActive(false);
    settingsButton->setActive(false);
    creditsButton->setActive(false);
  }

  // Tiles are only opened here, never closed: one whose step is not unlocked keeps the state the
  // scene gave it.
  for (const GalleryTile& tile : gallery)
    if (Utils::isUnlocked(tile.step)) showEntry(tile.locked, tile.entry);

  setScreenHome();
}

void MenuController::update() {
  const DataController& d = progress();
  std::string treats = std::to_string(d.treats);
  treatsAmountInShop->text = treats;
  treatsAmountInMainMenu->text = treats;
  highScore->text = "High Score: " + std::to_string(d.highScore);
}

void MenuController::clickSound(bool isEnabling) {
  play(audioSource, isEnabling ? &SoundFX::toggleOn : &SoundFX::toggleOff);
}

void MenuController::startGame() { SceneManager::loadScene("Game"); }

void MenuController::updateVolumeInDataController(float volume) {
  play(audioSource, &SoundFX::toggleOn);
  DataController& d = progress();
  d.settings->volume = volume;
  d.saveToFile();
}

void MenuController::setSpawnMode(int mode) {
  DataController& d = progress();
  d.spawnMode = mode;
  d.saveToFile();
}

void MenuController::setDifficulty(int difficulty) {
  DataController& d = progress();
  // The drop-down lists the difficulties in the table's order; the save keeps
  // each one's own number.
  const std::vector<Difficulty>& rows = difficulties();
  // If the second row's saved number were 5, choosing position 1 would store 5. A position outside
  // the table is stored unchanged.
  d.userDifficulty = difficulty >= 0 && difficulty < static_cast<int>(rows.size())
                         ? rows[static_cast<std::size_t>(difficulty)].saved
                         : difficulty;
  d.saveToFile();
}

void MenuController::toggleCalmMusic(bool isEnabling) {
  clickSound(isEnabling);
  DataController& d = progress();
  setMusicPack(d, "calmMusic", isEnabling);
  d.saveToFile();
}

void MenuController::toggleMediumMusic(bool isEnabling) {
  clickSound(isEnabling);
  DataController& d = progress();
  setMusicPack(d, "mediumMusic", isEnabling);
  d.saveToFile();
}

void MenuController::toggleBouncyMusic(bool isEnabling) {
  clickSound(isEnabling);
  DataController& d = progress();
  setMusicPack(d, "bouncyMusic", isEnabling);
  d.saveToFile();
}

void MenuController::toggleSoundFX(bool isEnabling) {
  DataController& d = progress();
  // The click starts first; the new volume then applies to it and to every later effect.
  if (isEnabling) {
    // The true is passed outright because enableSoundFX still holds the old value until the end of
    // this method. Without a SoundFX component the volume step is skipped, but the setting is
    // still saved.
    play(audioSource, &SoundFX::toggleOn);
    if (SoundFX* fx = audioSource.get())
      fx->audioSource->setVolume(SoundFX::effectVolume(d.settings->volume, true));
  } else {
    play(audioSource, &SoundFX::toggleOff);
    if (SoundFX* fx = audioSource.get()) fx->audioSource->setVolume(0);
  }
  d.settings->enableSoundFX = isEnabling;
  d.saveToFile();
}

void MenuController::toggleOneHandControls(bool isEnabling) {
  clickSound(isEnabling);
  DataController& d = progress();
  d.isOneHandControls = isEnabling;
  d.saveToFile();
}

void MenuController::toggleLeftHanded(bool isEnabling) {
  clickSound(isEnabling);
  DataController& d = progress();
  d.isLeftHanded = isEnabling;
  d.saveToFile();
}

void MenuController::confirmOver13() {
  play(audioSource, &SoundFX::catSoft);
  ageScreenPanel->setActive(false);
  mainMenuPanel->setActive(true);
  DataController& d = progress();
  // Once stored, this keeps start from showing the age screen again.
  d.userIsOver13 = true;
  d.saveToFile();
}

void MenuController::declineOver13() { Application::quit(); }

void MenuController::resetProgress() {
  // The save file's name is fixed here on purpose: reset removes "data" whatever the controller calls it.
  std::filesystem::path file = Files::dataPath("data");
  std::error_code ec;
  // Without a save file nothing is deleted and the game keeps running.
  if (!std::filesystem::exists(file, ec)) return;
  // If the save cannot be deleted, the method stops before touching the previous copy, so the old
  // progress stays whole.
  if (!std::filesystem::remove(file, ec)) {
    Debug::logError("Could not delete the game data file: " + ec.message());
    return;
  }
  // The copy of the save before last goes too, or a damaged file later
  // would bring the old progress back.
  std::filesystem::remove(Files::dataPath("data.previous"), ec);
  // The DataController in memory still holds the old progress, and another saveToFile could write
  // it back, so the game ends here instead of running on.
  Application::quit();
}

void MenuController::viewPrivacyPolicy() { Application::openURL(privacyPolicyUrl); }

// These calls only report a screen name to analytics; they do not switch panels. start reports
// Home itself, since the menu opens there without a button press.
void MenuController::setScreenHome() { analytics().setCurrentScreen("Home", ""); }
void MenuController::setScreenShop() { analytics().setCurrentScreen("Shop", ""); }
void MenuController::setScreenSettings() { analytics().setCurrentScreen("Settings", ""); }
void MenuController::setScreenGameplay() { analytics().setCurrentScreen("Gameplay", ""); }
void MenuController::setScreenGetMoreTreats() { analytics().setCurrentScreen("GetMoreTreats", ""); }
void MenuController::setScreenSkins() { analytics().setCurrentScreen("Skins", ""); }
void MenuController::setScreenBGs() { analytics().setCurrentScreen("BGs", ""); }
void MenuController::setScreenPickups() { analytics().setCurrentScreen("Pickups", ""); }

}  // namespace pv
