#pragma once
// The saved form of the progress (the root record of the save file) and its
// translation to and from the record graph of the file format.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/progress_records.h"
#include "nrbf/nrbf.h"
#include "platform/result.h"

namespace pv {

struct SkinSerializable {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::optional<std::string> name;
};

struct BackgroundSerializable {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::optional<std::string> name;
};

struct PickupSerializable {
  std::optional<std::string> name;
  int priceFrequency = 0;
  int pricePower = 0;
  bool upgradedFrequency = false;
  bool upgradedPower = false;
};

struct GameData {
  int treats = 0;
  int highScore = 0;
  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::vector<SkinSerializable> skins;
  std::vector<BackgroundSerializable> backgrounds;
  std::vector<PickupSerializable> pickups;
  int selectedSkin = 0;
  int selectedBackground = 0;
  int spawnMode = 0;
  bool userIsOver13 = false;
  std::shared_ptr<MusicPacks> musicPacks = std::make_shared<MusicPacks>();
  std::shared_ptr<FriendInvites> friendsInvitedThisWeek = std::make_shared<FriendInvites>();
  int invitesSoFar = 0;
  bool hasAllUpgrades = false;
  bool isFirstLaunch = false;
  bool isTutorialOver = false;
  int totalTreats = 0;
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
  int userDifficulty = 0;
  std::optional<std::string> leaderboardsName = "";  // null when a file says so
  bool isOneHandControls = false;
  bool isLeftHanded = false;
  bool showArrowToPause = false;
};

namespace savedfields {
struct SavedField;
}

namespace savedata {

// The library name our GameData classes are written under.
inline constexpr const char* gameLibrary = "GameModel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record graph of a GameData, as the .NET peer lays it out.
nrbf::Document toDocument(const GameData& data);
// The bytes of the save file.
std::vector<std::uint8_t> serialize(const GameData& data);

// Reading fails, with one line that says why, for a save file that cannot
// be taken as progress: unreadable bytes, a root that is not a GameData, a
// member of the wrong type, a missing object, a value that play cannot reach.

// Reads the save file's bytes into a record graph.
Result<nrbf::Document> readDocument(std::span<const std::uint8_t> bytes);
// Takes every GameData member into `into`. Fails for anything that is not a
// whole GameData: a member of the first release missing, a member of the
// wrong type or null where an object must be, a value outside what play can
// reach (`into` may then hold part of the file). A member that a later
// release added and the file lacks keeps the value `into` came with; unknown
// members are ignored. The catalogue arrays of `into` come in with the game's
// own lengths; items of the file past those lengths may be null.
Result<> fromDocument(const nrbf::Document& doc, GameData& into);
// The same with another list of saved fields than the game's own (`fields`
// must be rows of savedfields::table(), possibly with another `since`).
Result<> fromDocument(const nrbf::Document& doc, GameData& into,
                      std::span<const savedfields::SavedField> fields);
// Both steps at once: `into` (with the game's catalogue lengths) with the
// file taken in.
Result<GameData> deserialize(std::span<const std::uint8_t> bytes, GameData into);

}  // namespace savedata

}  // namespace pv
