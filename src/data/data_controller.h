#pragma once
// The player's progress and the catalogues, held by the one DataController
// that lives from the start scene to the end of the app.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/net_dictionary.h"
#include "data/progress_records.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/result.h"

namespace pv {

struct GameData;

class DataController : public Behaviour {
  std::string gameDataFilename = "data";

 public:
  DataController();
  ~DataController() override;

  static DataController* instance;

  // The fields the save file holds start with the values of the saved field
  // table (data/saved_fields.cpp), which the constructor gives them; the
  // unlock thresholds and numGamesPerUnlock are not saved and come from the
  // start scene.
  int treats{};
  int highScore{};
  std::shared_ptr<Settings> settings;
  std::vector<Skin> skins;
  std::vector<Background> backgrounds;
  std::vector<Pickup> pickups;
  int selectedSkin{};
  int selectedBackground{};
  int spawnMode{};
  bool userIsOver13{};
  std::shared_ptr<MusicPacks> musicPacks;
  std::shared_ptr<FriendInvites> friendsInvitedThisWeek;
  int invitesSoFar{};
  bool hasAllUpgrades{};
  bool isFirstLaunch{};
  bool isTutorialOver{};
  int totalTreats{};
  int firstUnlockTreats = 0;
  int secondUnlockTreats = 0;
  int thirdUnlockTreats = 0;
  int fourthUnlockTreats = 0;
  int fifthUnlockTreats = 0;
  int sixthUnlockTreats = 0;
  int seventhUnlockTreats = 0;
  bool shownFirst{};
  bool shownSecond{};
  bool shownThird{};
  bool shownFourth{};
  bool shownFifth{};
  bool shownSixth{};
  bool shownSeventh{};
  int totalGamesPlayed{};
  int gamesAfterFirstUnlock{};
  int gamesAfterSecondUnlock{};
  int gamesAfterThirdUnlock{};
  int gamesAfterFourthUnlock{};
  int gamesAfterFifthUnlock{};
  int gamesAfterSixthUnlock{};
  int gamesAfterSeventhUnlock{};
  int numGamesPerUnlock = 0;
  int userDifficulty{};
  std::optional<std::string> leaderboardsName{};  // null when a file says so
  bool isOneHandControls{};
  bool isLeftHanded{};
  bool showArrowToPause{};

  void start() override;
  void onDestroy() override;
  const char* className() const override { return "DataController"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Writes the whole progress to the save file.
  void saveToFile();

  // What the player should be told about the save file, in plain words:
  // progress restored or started afresh after a damaged or missing file, a
  // save that failed. The menu shows these and takes them, so each is shown
  // once.
  std::vector<std::string> takeSaveNotices();
  // Whether a notice tells of a failed save. There is only ever one of those
  // to show, with the latest reason: a newer one takes the older one's place.
  static bool isSaveFailedNotice(const std::string& notice);

 private:
  void loadFromFile();
  // The saved form of the current progress; shares settings and both
  // dictionaries with this controller.
  GameData makeGameData() const;
  // The progress in the file at `path`, or why it cannot be taken.
  Result<GameData> readSaveFile(const std::filesystem::path& path, fileio::ReadError* error = nullptr) const;
  // A "data" that is there but may not be read: kept as it is, the player told.
  void leaveUnreadable(const std::filesystem::path& path, fileio::ReadError error, const std::string& why);
  // Takes a save's progress into this controller.
  void apply(const GameData& gameData);
  // Moves a damaged save (or whatever is in its place) aside so that nothing
  // overwrites it; where it went, or why it could not be moved.
  Result<std::filesystem::path> keepAside(const std::filesystem::path& path);
  bool writeSaveFile();

  // Not saved: how this run stands with the file on disk.
  // "data" holds progress this run loaded cleanly or wrote itself, so a save
  // may keep it as "data.previous".
  bool dataIsGood_ = false;
  // A damaged "data" could not be moved aside; the next save tries again
  // rather than write over it.
  bool damagedInPlace_ = false;
  // "data" is there but may not be read (permission denied, a loop of
  // links): it may be intact, so it stays where it is and nothing is saved
  // over it.
  bool unreadableInPlace_ = false;
  // What the player has been told about saves failing ("" after a save that
  // worked): a failure for the same reason is not told again.
  std::string toldSaveFailed_;
  std::vector<std::string> saveNotices_;
};

// Adds without overflowing: the sum stops at the largest int (and the
// smallest, for negative amounts).
int saturatingAdd(int a, int b);

}  // namespace pv
