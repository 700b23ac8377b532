#include "data/data_controller.h"

#include <climits>
#include <system_error>

#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv {

DataController* DataController::instance = nullptr;

DataController::DataController() {
  musicPacks = std::make_shared<MusicPacks>();
  musicPacks->add("calmMusic", false);
  musicPacks->add("mediumMusic", true);
  musicPacks->add("bouncyMusic", true);
}

DataController::~DataController() {
  if (instance == this) instance = nullptr;
}

void DataController::start() {
  if (instance == nullptr) {
    instance = this;
    if (gameObject()) dontDestroyOnLoad(gameObject());
    loadFromFile();
    SceneManager::loadScene("Menu");
  } else if (instance != this) {
    if (gameObject()) destroy(gameObject());
  }
}

void DataController::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::vector<std::pair<std::string, std::string>> DataController::debugFields() const {
  return {
      {"treats", std::to_string(treats)},
      {"highScore", std::to_string(highScore)},
      {"totalTreats", std::to_string(totalTreats)},
      {"totalGamesPlayed", std::to_string(totalGamesPlayed)},
      {"selectedSkin", std::to_string(selectedSkin)},
      {"selectedBackground", std::to_string(selectedBackground)},
      {"userDifficulty", std::to_string(userDifficulty)},
      {"isFirstLaunch", isFirstLaunch ? "true" : "false"},
      {"isTutorialOver", isTutorialOver ? "true" : "false"},
  };
}

void DataController::loadFromFile() {
  const std::filesystem::path path = Files::dataPath(gameDataFilename);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    saveToFile();
    Debug::log("Created the game data file.");
    return;
  }

  std::string error;
  auto bytes = savefile::readAll(path, error);
  if (!bytes) {
    Debug::logError("Could not read the game data file (" + error + "); playing on with fresh progress.");
    return;
  }
  // Members the file lacks keep the values we have.
  GameData gameData = makeGameData();
  try {
    savedata::deserialize(*bytes, gameData);
  } catch (const DamagedSave& e) {
    keepDamagedFile(path, e.what());
    return;
  }

  treats = gameData.treats;
  highScore = gameData.highScore;
  settings = gameData.settings;

  for (size_t i = 0; i < skins.size() && i < gameData.skins.size(); ++i) {
    skins[i].isUnlocked = gameData.skins[i].isUnlocked;
    skins[i].isSelected = gameData.skins[i].isSelected;
  }
  for (size_t i = 0; i < backgrounds.size() && i < gameData.backgrounds.size(); ++i) {
    backgrounds[i].isUnlocked = gameData.backgrounds[i].isUnlocked;
    backgrounds[i].isSelected = gameData.backgrounds[i].isSelected;
  }
  for (size_t i = 0; i < pickups.size() && i < gameData.pickups.size(); ++i) {
    pickups[i].upgradedFrequency = gameData.pickups[i].upgradedFrequency;
    pickups[i].upgradedPower = gameData.pickups[i].upgradedPower;
  }

  selectedBackground = gameData.selectedBackground;
  selectedSkin = gameData.selectedSkin;
  spawnMode = gameData.spawnMode;
  userIsOver13 = gameData.userIsOver13;
  musicPacks = gameData.musicPacks;
  friendsInvitedThisWeek = gameData.friendsInvitedThisWeek;
  invitesSoFar = gameData.invitesSoFar;
  hasAllUpgrades = gameData.hasAllUpgrades;
  isFirstLaunch = gameData.isFirstLaunch;
  totalTreats = gameData.totalTreats;
  shownFirst = gameData.shownFirst;
  shownSecond = gameData.shownSecond;
  shownThird = gameData.shownThird;
  shownFourth = gameData.shownFourth;
  shownFifth = gameData.shownFifth;
  shownSixth = gameData.shownSixth;
  shownSeventh = gameData.shownSeventh;
  userDifficulty = gameData.userDifficulty;
  leaderboardsName = gameData.leaderboardsName;
  totalGamesPlayed = gameData.totalGamesPlayed;
  gamesAfterFirstUnlock = gameData.gamesAfterFirstUnlock;
  gamesAfterSecondUnlock = gameData.gamesAfterSecondUnlock;
  gamesAfterThirdUnlock = gameData.gamesAfterThirdUnlock;
  gamesAfterFourthUnlock = gameData.gamesAfterFourthUnlock;
  gamesAfterFifthUnlock = gameData.gamesAfterFifthUnlock;
  gamesAfterSixthUnlock = gameData.gamesAfterSixthUnlock;
  gamesAfterSeventhUnlock = gameData.gamesAfterSeventhUnlock;
  isOneHandControls = gameData.isOneHandControls;
  isLeftHanded = gameData.isLeftHanded;
  showArrowToPause = gameData.showArrowToPause;
  isTutorialOver = gameData.isTutorialOver;

  // The shops and the run index the catalogues with these; a selection the
  // catalogue no longer has falls back to the first entry.
  if (!skins.empty() && (selectedSkin < 0 || selectedSkin >= static_cast<int>(skins.size()))) {
    Debug::logWarning("The saved skin " + std::to_string(selectedSkin) +
                      " is not in the catalogue; using skin 0.");
    selectedSkin = 0;
  }
  if (!backgrounds.empty() &&
      (selectedBackground < 0 || selectedBackground >= static_cast<int>(backgrounds.size()))) {
    Debug::logWarning("The saved background " + std::to_string(selectedBackground) +
                      " is not in the catalogue; using background 0.");
    selectedBackground = 0;
  }
}

void DataController::keepDamagedFile(const std::filesystem::path& path, const std::string& why) {
  const std::filesystem::path kept = savefile::damagedPath(path, Clock::now());
  std::error_code ec;
  std::filesystem::rename(path, kept, ec);
  if (ec) {
    Debug::logError("The game data file is damaged (" + why + ") and could not be moved aside (" +
                    ec.message() + "); playing on with fresh progress.");
    return;
  }
  Debug::logError("The game data file is damaged (" + why + "); kept it as " + kept.filename().string() +
                  " and started with fresh progress.");
  saveToFile();
}

GameData DataController::makeGameData() const {
  GameData gameData;
  gameData.treats = treats;
  gameData.highScore = highScore;
  gameData.settings = settings;

  gameData.skins.resize(skins.size());
  for (size_t i = 0; i < skins.size(); ++i) {
    gameData.skins[i].isUnlocked = skins[i].isUnlocked;
    gameData.skins[i].isSelected = skins[i].isSelected;
  }
  gameData.backgrounds.resize(backgrounds.size());
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    gameData.backgrounds[i].isUnlocked = backgrounds[i].isUnlocked;
    gameData.backgrounds[i].isSelected = backgrounds[i].isSelected;
  }
  gameData.pickups.resize(pickups.size());
  for (size_t i = 0; i < pickups.size(); ++i) {
    gameData.pickups[i].upgradedFrequency = pickups[i].upgradedFrequency;
    gameData.pickups[i].upgradedPower = pickups[i].upgradedPower;
  }

  gameData.selectedSkin = selectedSkin;
  gameData.selectedBackground = selectedBackground;
  gameData.spawnMode = spawnMode;
  gameData.userIsOver13 = userIsOver13;
  gameData.musicPacks = musicPacks;
  gameData.friendsInvitedThisWeek = friendsInvitedThisWeek;
  gameData.invitesSoFar = invitesSoFar;
  gameData.hasAllUpgrades = hasAllUpgrades;
  gameData.isFirstLaunch = isFirstLaunch;
  gameData.isTutorialOver = isTutorialOver;
  gameData.totalTreats = totalTreats;
  gameData.shownFirst = shownFirst;
  gameData.shownSecond = shownSecond;
  gameData.shownThird = shownThird;
  gameData.shownFourth = shownFourth;
  gameData.shownFifth = shownFifth;
  gameData.shownSixth = shownSixth;
  gameData.shownSeventh = shownSeventh;
  gameData.totalGamesPlayed = totalGamesPlayed;
  gameData.gamesAfterFirstUnlock = gamesAfterFirstUnlock;
  gameData.gamesAfterSecondUnlock = gamesAfterSecondUnlock;
  gameData.gamesAfterThirdUnlock = gamesAfterThirdUnlock;
  gameData.gamesAfterFourthUnlock = gamesAfterFourthUnlock;
  gameData.gamesAfterFifthUnlock = gamesAfterFifthUnlock;
  gameData.gamesAfterSixthUnlock = gamesAfterSixthUnlock;
  gameData.gamesAfterSeventhUnlock = gamesAfterSeventhUnlock;
  gameData.userDifficulty = userDifficulty;
  gameData.leaderboardsName = leaderboardsName;
  gameData.isOneHandControls = isOneHandControls;
  gameData.isLeftHanded = isLeftHanded;
  gameData.showArrowToPause = showArrowToPause;
  return gameData;
}

void DataController::saveToFile() {
  const std::filesystem::path path = Files::dataPath(gameDataFilename);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = savedata::serialize(makeGameData());
  } catch (const std::exception& e) {
    Debug::logError(std::string("Could not save the game data: ") + e.what());
    return;
  }
  if (std::string error = savefile::replace(path, bytes); !error.empty())
    Debug::logError("Could not save the game data to " + path.string() + ": " + error);
}

int saturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace pv
