#pragma once
// The player's progress and the catalogues, held by the one DataController
// that lives from the start scene to the end of the app.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/net_dictionary.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/render.h"

namespace pv {

struct Settings {
  float volume = 0;
  bool enableSoundFX = true;
};

struct Skin {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::string name;
  std::vector<Sprite> animation;
};

struct Background {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::string name;
  Sprite sprite;
};

struct Pickup {
  std::string name;
  Sprite sprite;
  int priceFrequency = 0;
  int pricePower = 0;
  bool upgradedFrequency = false;
  bool upgradedPower = false;
};

struct GameData;

using MusicPacks = NetDictionary<bool>;
using FriendInvites = NetDictionary<DateTime>;

class DataController : public Behaviour {
  std::string gameDataFilename = "data";

 public:
  DataController();
  ~DataController() override;

  static DataController* instance;

  int treats = 0;
  int highScore = 0;
  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::vector<Skin> skins;
  std::vector<Background> backgrounds;
  std::vector<Pickup> pickups;
  int selectedSkin = 0;
  int selectedBackground = 0;
  int spawnMode = 0;
  bool userIsOver13 = false;
  std::shared_ptr<MusicPacks> musicPacks;
  std::shared_ptr<FriendInvites> friendsInvitedThisWeek = std::make_shared<FriendInvites>();
  int invitesSoFar = 0;
  bool hasAllUpgrades = false;
  bool isFirstLaunch = true;
  bool isTutorialOver = false;
  int totalTreats = 0;
  int firstUnlockTreats = 0;
  int secondUnlockTreats = 0;
  int thirdUnlockTreats = 0;
  int fourthUnlockTreats = 0;
  int fifthUnlockTreats = 0;
  int sixthUnlockTreats = 0;
  int seventhUnlockTreats = 0;
  bool shownFirst = false;
  bool shownSecond = false;
  bool shownThird = false;
  bool shownFourth = false;
  bool shownFifth = false;
  bool shownSixth = false;
  bool shownSeventh = false;
  int totalGamesPlayed = 0;
  int gamesAfterFirstUnlock = 0;
  int gamesAfterSecondUnlock = 0;
  int gamesAfterThirdUnlock = 0;
  int gamesAfterFourthUnlock = 0;
  int gamesAfterFifthUnlock = 0;
  int gamesAfterSixthUnlock = 0;
  int gamesAfterSeventhUnlock = 0;
  int numGamesPerUnlock = 0;
  int userDifficulty = 0;
  std::optional<std::string> leaderboardsName = "";  // null when a file says so
  bool isOneHandControls = false;
  bool isLeftHanded = false;
  bool showArrowToPause = false;

  void start() override;
  void onDestroy() override;
  const char* className() const override { return "DataController"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Writes the whole progress to the save file.
  void saveToFile();

 private:
  void loadFromFile();
  // The saved form of the current progress; shares settings and both
  // dictionaries with this controller.
  GameData makeGameData() const;
  // Moves a damaged save aside so that nothing overwrites it.
  void keepDamagedFile(const std::filesystem::path& path, const std::string& why);
};

// Adds without overflowing: the sum stops at the largest int (and the
// smallest, for negative amounts).
int saturatingAdd(int a, int b);

}  // namespace pv
