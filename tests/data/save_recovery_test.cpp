// The save file's way through trouble: the previous save kept and restored,
// saves that fail, folders and links in the file's place, leftovers of saves
// that were killed.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <functional>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/log.h"

namespace pv {
namespace {

using test::DataDirTest;
using test::readBytes;
using test::writeBytes;

// The bytes of a whole save holding `treats`, catalogues at the game's lengths.
std::vector<std::uint8_t> saveWith(int treats) {
  // Apart from the lengths, treats is all that is set here, so that number tells the tests which
  // save they are looking at.
  GameData g;
  g.treats = treats;
  g.skins.resize(catalogue::skinEntries.size());
  g.backgrounds.resize(catalogue::backgroundEntries.size());
  g.pickups.resize(catalogue::pickupEntries.size());
  return savedata::serialize(g);
}

// Treats in the save file; -1 (which no save holds) when it does not read.
int treatsIn(const std::filesystem::path& file) {
  Result<GameData> g = savedata::deserialize(readBytes(file), GameData{});
  if (!g) {
    // ADD_FAILURE records the reason without ending the test, so the checks that follow still run
    // and report.
    ADD_FAILURE() << file.string() << ": " << g.why();
    return -1;
  }
  return g->treats;
}

// Taking the notices also empties the list, so a second call sees just what came in between. The
// "|" after each one lets an exact comparison show how many there were.
std::string allNotices(DataController& d) {
  std::string all;
  for (auto& n : d.takeSaveNotices()) all += n + "|";
  return all;
}

using SaveRecovery = DataDirTest;

TEST_F(SaveRecovery, EachSaveKeepsTheFileItReplacesAsThePrevious) {
  writeBytes(dataFile(), saveWith(10));
  // Kept for a byte comparison later: the previous save has to be the replaced file as it was, not
  // the same progress written anew.
  const auto loaded = readBytes(dataFile());
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_EQ(d->treats, 10);
  EXPECT_FALSE(std::filesystem::exists(dir / "data.previous"));  // loading alone writes nothing

  d->treats = 20;
  d->saveToFile();
  EXPECT_EQ(readBytes(dir / "data.previous"), loaded);
  EXPECT_EQ(treatsIn(dataFile()), 20);
  d->treats = 30;
  d->saveToFile();
  // The previous save moves on by one step with each save: 10 is on disk when 20 is written, and
  // 20 when 30 is written.
  EXPECT_EQ(treatsIn(dir / "data.previous"), 20);
  EXPECT_EQ(treatsIn(dataFile()), 30);
  EXPECT_TRUE(d->takeSaveNotices().empty());
}

TEST_F(SaveRecovery, AFileThisRunDidNotLoadIsNeverKeptAsThePrevious) {
  // A controller that never loaded does not know what "data" holds.
  writeBytes(dataFile(), {1, 2, 3});
  // This is the one readable save in the folder. Keeping the three bytes of "data" in its place
  // would lose it.
  writeBytes(dir / "data.previous", saveWith(5));
  DataController d;
  catalogue::applyCatalogue(d);
  d.saveToFile();
  EXPECT_EQ(treatsIn(dir / "data.previous"), 5);
}

TEST_F(SaveRecovery, ADamagedFileIsKeptAsideAndThePreviousSaveTakesItsPlace) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> previous;  // empty: no previous save
    int treats;                          // what the game then plays with
    const char* told;
  };
  const std::vector<Case> cases = {
      {"a good previous save", saveWith(40), 40, "Your progress was restored from the previous save."},
      {"no previous save", {}, 0, "The game started with fresh progress."},
      {"a damaged previous save", {9, 9, 9}, 0, "The game started with fresh progress."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leftovers would change the next case: a previous save could be restored, and a kept file of
    // the same name would push the new one to a name ending in "-2".
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    const std::vector<std::uint8_t> bad = {'n', 'o', 'p', 'e'};
    writeBytes(dataFile(), bad);
    if (!c.previous.empty()) writeBytes(dir / "data.previous", c.previous);

    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    ASSERT_TRUE(d);
    EXPECT_EQ(engine.activeScene(), "Menu");
    EXPECT_EQ(d->treats, c.treats);
    // The damaged file is kept, byte for byte, and the player is told where.
    const std::filesystem::path kept = dir / "data.damaged-20260601-120000";
    // The name carries the time of setting aside. It can be written out here because the clock
    // gives a fixed time in these tests.
    EXPECT_EQ(readBytes(kept), bad);
    const std::string told = allNotices(*d);
    EXPECT_NE(told.find("Your saved progress was damaged."), std::string::npos) << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
    // What the game plays with is on disk again.
    EXPECT_EQ(treatsIn(dataFile()), c.treats);
    // Restoring copies the previous save and leaves it in place, so it is still there if the new
    // file is damaged as well.
    if (c.treats == 40) {
      EXPECT_EQ(readBytes(dir / "data.previous"), c.previous);
    }
    // Three bytes pick out the case with the damaged previous save. That file is set aside too,
    // under its own name.
    if (c.previous.size() == 3) {
      EXPECT_EQ(readBytes(dir / "data.previous.damaged-20260601-120000"), c.previous);
    }
  }
}

// Without "data", a previous save that loads is the player's progress: its
// last save never reached the disk, or the file was deleted by hand.
TEST_F(SaveRecovery, AMissingFileWithAGoodPreviousSaveIsRestoredWithANotice) {
  writeBytes(dir / "data.previous", saveWith(1448));
  const auto previous = readBytes(dir / "data.previous");
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  EXPECT_EQ(d->treats, 1448);
  EXPECT_EQ(allNotices(*d),
            "Your save file was missing. Your progress was restored from the previous save.|");
  EXPECT_EQ(treatsIn(dataFile()), 1448);
  EXPECT_EQ(readBytes(dir / "data.previous"), previous);
  // From then on saves go on as usual.
  d->treats = 1500;
  d->saveToFile();
  EXPECT_EQ(treatsIn(dataFile()), 1500);
  EXPECT_EQ(treatsIn(dir / "data.previous"), 1448);
}

TEST_F(SaveRecovery, AMissingFileWithADamagedPreviousSaveStartsFreshAndKeepsIt) {
  const std::vector<std::uint8_t> bad = {9, 9, 9};
  writeBytes(dir / "data.previous", bad);
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  EXPECT_EQ(d->treats, 0);
  const std::filesystem::path kept = dir / "data.previous.damaged-20260601-120000";
  EXPECT_EQ(readBytes(kept), bad);
  EXPECT_EQ(allNotices(*d),
            "Your save file was missing and the previous save was damaged. The game started with fresh "
            "progress. The damaged file was kept as " +
                kept.string() + ".|");
  EXPECT_EQ(treatsIn(dataFile()), 0);
}

// Writes fail past a few bytes while it lives, as on a full disk (a file
// larger than the limit cannot be written; renames still work).
class WritesFail {
 public:
  WritesFail() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~WritesFail() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(SaveRecovery, ADamagedSaveOnAFullDiskThenANormalStartKeepsTheProgress) {
  writeBytes(dataFile(), {'n', 'o', 'p', 'e'});
  writeBytes(dir / "data.previous", saveWith(1448));
  {
    // The first start: the damaged file goes aside, the previous save is
    // played with, and the save that would put it back in place fails.
    WritesFail full;
    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    EXPECT_EQ(DataController::instance->treats, 1448);
    EXPECT_FALSE(std::filesystem::exists(dataFile()));
    EXPECT_EQ(treatsIn(dir / "data.previous"), 1448);
  }
  // The next start, with room again, finds no "data".
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  EXPECT_EQ(d->treats, 1448);
  EXPECT_NE(allNotices(*d).find("Your progress was restored from the previous save."), std::string::npos);
  EXPECT_EQ(treatsIn(dataFile()), 1448);
  d->treats = 1449;
  d->saveToFile();
  EXPECT_EQ(treatsIn(dir / "data.previous"), 1448);
}

// The bytes of a whole save holding 7 treats, changed by `edit`.
std::vector<std::uint8_t> saveEdited(const std::function<void(GameData&)>& edit) {
  GameData g;
  g.treats = 7;
  g.skins.resize(catalogue::skinEntries.size());
  g.backgrounds.resize(catalogue::backgroundEntries.size());
  g.pickups.resize(catalogue::pickupEntries.size());
  edit(g);
  return savedata::serialize(g);
}

std::function<void(GameData&)> invitedIn(int year) {
  return [year](GameData& g) {
    g.friendsInvitedThisWeek->add("1234", DateTime::fromCivil(year, 5, 6, 7, 8, 9));
  };
}

// Values no play can give a field are damage: the file is kept aside, the
// previous save restored, the player told; values at the edge of what play
// can give load as they are.
TEST_F(SaveRecovery, AValueOutsideWhatPlayCanReachIsDamageAndThePreviousSaveIsRestored) {
  const int skins = static_cast<int>(catalogue::skinEntries.size());
  const int backgrounds = static_cast<int>(catalogue::backgroundEntries.size());
  const struct {
    const char* name;
    std::function<void(GameData&)> edit;
    const char* why;  // empty: loads as it is
  } cases[] = {
      {"treats below 0", [](GameData& g) { g.treats = -1; }, "GameData.treats is -1, below 0"},
      {"highScore below 0", [](GameData& g) { g.highScore = INT_MIN; },
       "GameData.highScore is -2147483648, below 0"},
      {"totalTreats below 0", [](GameData& g) { g.totalTreats = -7; }, "GameData.totalTreats is -7, below 0"},
      {"a games counter below 0", [](GameData& g) { g.gamesAfterFirstUnlock = -1728053247; },
       "GameData.gamesAfterFirstUnlock is -1728053247, below 0"},
      {"totalGamesPlayed below 0", [](GameData& g) { g.totalGamesPlayed = -1; },
       "GameData.totalGamesPlayed is -1, below 0"},
      {"invitesSoFar below 0", [](GameData& g) { g.invitesSoFar = -3; },
       "GameData.invitesSoFar is -3, below 0"},
      {"a skin before the first", [](GameData& g) { g.selectedSkin = -150994942; },
       "GameData.selectedSkin is -150994942, below 0"},
      {"a skin past the file's skins", [&](GameData& g) { g.selectedSkin = skins; },
       "GameData.selectedSkin is 6, past the 6 entries saved"},
      {"a background past the file's backgrounds", [&](GameData& g) { g.selectedBackground = backgrounds; },
       "GameData.selectedBackground is 4, past the 4 entries saved"},
      {"a spawn mode past the table", [](GameData& g) { g.spawnMode = 16384; },
       "GameData.spawnMode is 16384, above 1"},
      {"a spawn mode below 0", [](GameData& g) { g.spawnMode = -1; }, "GameData.spawnMode is -1, below 0"},
      {"a difficulty no row has", [](GameData& g) { g.userDifficulty = 234881024; },
       "GameData.userDifficulty is 234881024, not one of the game's"},
      {"a difficulty below 0", [](GameData& g) { g.userDifficulty = -1; },
       "GameData.userDifficulty is -1, below 0"},
      {"an invite in the year 5679", invitedIn(5679),
       "GameData.friendsInvitedThisWeek[\"1234\"] is dated 5679, outside 1970 to 2199"},
      {"an invite before 1970", invitedIn(1969),
       "GameData.friendsInvitedThisWeek[\"1234\"] is dated 1969, outside 1970 to 2199"},
      // The edges of what play can give.
      {"the most treats", [](GameData& g) { g.treats = INT_MAX; }, ""},
      {"the last skin", [&](GameData& g) { g.selectedSkin = skins - 1; }, ""},
      {"the last background", [&](GameData& g) { g.selectedBackground = backgrounds - 1; }, ""},
      {"the last spawn mode", [](GameData& g) { g.spawnMode = 1; }, ""},
      {"the last difficulty", [](GameData& g) { g.userDifficulty = 4; }, ""},
      {"an invite on a clock reset to 1970", invitedIn(1970), ""},
      {"an invite in 2199", invitedIn(2199), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    const auto bad = saveEdited(c.edit);
    writeBytes(dataFile(), bad);
    writeBytes(dir / "data.previous", saveWith(40));
    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    ASSERT_TRUE(d);
    const std::string told = allNotices(*d);
    if (std::string(c.why).empty()) {
      EXPECT_NE(d->treats, 40);  // the file itself, not the previous save
      EXPECT_EQ(told, "");
      EXPECT_EQ(log.count(LogLevel::Error), 0);
      continue;
    }
    EXPECT_EQ(d->treats, 40);
    EXPECT_NE(
        told.find("Your saved progress was damaged. Your progress was restored from the previous save."),
        std::string::npos)
        << told;
    EXPECT_EQ(readBytes(dir / "data.damaged-20260601-120000"), bad);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, std::string("The game data file is damaged (") + c.why +
                                          "); kept it as data.damaged-20260601-120000 and restored the "
                                          "progress from data.previous."))
        << c.why;
    EXPECT_EQ(treatsIn(dataFile()), 40);
  }
}

TEST_F(SaveRecovery, AFolderNamedDataIsMovedAsideLikeADamagedFile) {
  // At start-up.
  std::filesystem::create_directories(dataFile() / "inside");
  // The note shows that the folder was moved with its contents and not emptied or made anew.
  writeBytes(dataFile() / "inside" / "note", {7});
  writeBytes(dir / "data.previous", saveWith(12));
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  EXPECT_EQ(d->treats, 12);
  EXPECT_TRUE(std::filesystem::is_regular_file(dataFile()));
  EXPECT_EQ(readBytes(dir / "data.damaged-20260601-120000" / "inside" / "note"),
            std::vector<std::uint8_t>{7});
  EXPECT_EQ(allNotices(*d),
            "A folder was in the place of your save file. Your progress was restored from the "
            "previous save. The folder was kept as " +
                (dir / "data.damaged-20260601-120000").string() + ".|");

  // And when one turns up later.
  std::filesystem::remove(dataFile());
  // The start-up above left a regular file here, which had to go before a folder could take the
  // name.
  std::filesystem::create_directories(dataFile());
  Debug::Capture log;
  d->treats = 13;
  d->saveToFile();
  EXPECT_EQ(treatsIn(dataFile()), 13);
  // With the clock standing still, this folder would get the name of the first one; the "-2" keeps
  // both.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data.damaged-20260601-120000-2"));
  EXPECT_NE(allNotices(*d).find("A folder was in the place of the save file."), std::string::npos);
}

TEST_F(SaveRecovery, AFailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_TRUE(d);
  // Start-up has to leave no notice waiting, or the exact comparison below would pick it up.
  EXPECT_TRUE(d->takeSaveNotices().empty());

  // The data folder turns into a plain file: nothing can be written in it.
  writeBytes(dir / "blocked", {1});
  Files::setDataDir(dir / "blocked");
  Debug::Capture log;
  d->treats = 50;
  d->saveToFile();
  // Opening a path beneath a plain file fails with ENOTDIR, which is worded for the player as a
  // missing folder.
  EXPECT_EQ(allNotices(*d), "Progress could not be saved: its folder is missing.|");
  d->treats = 60;
  d->saveToFile();
  EXPECT_TRUE(d->takeSaveNotices().empty());  // told once
  EXPECT_EQ(log.count(LogLevel::Error), 2);   // the log has each one

  Files::setDataDir(dir);
  d->treats = 70;
  // Besides writing 70, this success ends the run of failures, which is why the next failure is
  // told again.
  d->saveToFile();
  EXPECT_EQ(treatsIn(dataFile()), 70);
  EXPECT_TRUE(d->takeSaveNotices().empty());
  // A new failure after a good save is news again.
  Files::setDataDir(dir / "blocked");
  d->saveToFile();
  EXPECT_EQ(d->takeSaveNotices().size(), 1u);
}

// Failures for several reasons before the menu shows them: one notice, with
// the latest reason.
TEST_F(SaveRecovery, FailedSavesLeaveOneNoticeWithTheLatestReason) {
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_TRUE(d->takeSaveNotices().empty());
  Debug::Capture log;
  writeBytes(dir / "blocked", {1});
  Files::setDataDir(dir / "blocked");
  d->saveToFile();
  d->saveToFile();
  Files::setDataDir(dir);
  {
    WritesFail full;
    d->saveToFile();
  }
  EXPECT_EQ(allNotices(*d), "Progress could not be saved: file too large.|");
  EXPECT_EQ(log.count(LogLevel::Error), 3);
  // The same again is not news; a save that works ends the failure.
  {
    WritesFail full;
    d->saveToFile();
  }
  EXPECT_TRUE(d->takeSaveNotices().empty());
  d->saveToFile();
  EXPECT_TRUE(d->takeSaveNotices().empty());
}

TEST_F(SaveRecovery, TheFirstSaveIsReportedCreatedOnlyWhenItWasWritten) {
  for (bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "blocked");
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    writeBytes(dir / "blocked", {1});
    Files::setDataDir(writable ? dir : dir / "blocked");
    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    EXPECT_EQ(engine.activeScene(), "Menu");
    // Both runs reach the menu. A failed first save changes just the log line and the notice, so
    // the player can still play.
    EXPECT_EQ(log.contains(LogLevel::Info, "Created the game data file."), writable);
    EXPECT_EQ(DataController::instance->takeSaveNotices().size(), writable ? 0u : 1u);
  }
}

TEST_F(SaveRecovery, StaleTemporaryFilesOfKeptScreenshotsAndReplaysAreRemovedAtStartUp) {
  const std::vector<std::string> ours = {"screenshot-20260601-120000.png.tmp-AbC123",
                                         "replay-20260601-120000.json.tmp-zz9ZZ9"};
  const std::vector<std::string> notOurs = {"screenshot-1.png", "photo.png.tmp-AbC123",
                                            "replay-1.json.tmp-abc", "replay-1.json.tmp-abcdefg"};
  for (const auto& name : ours) writeBytes(dir / name, {1});
  for (const auto& name : notOurs) writeBytes(dir / name, {1});
  Engine engine;
  runStartScene(engine);
  for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : notOurs) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST_F(SaveRecovery, StaleTemporaryFilesOfOurOwnAreRemovedAtStartUp) {
  // A leftover is one of the game's own file names, then ".tmp-" and exactly six letters or
  // digits. Five or seven characters, a dot among the six, or another name in front keep a file
  // from being removed.
  const std::vector<std::string> ours = {"data.tmp-AbC123", "data.tmp-zzzzzz", "data.previous.tmp-Q1w2E3",
                                         "preferences.json.tmp-9x8Y7z"};
  const std::vector<std::string> notOurs = {"data.tmp-abcde", "data.tmp-abcdefg", "data.tmp-ab.def",
                                            "notes.tmp-abcdef", "xdata.tmp-abcdef"};
  for (auto& n : ours) writeBytes(dir / n, {1});
  for (auto& n : notOurs) writeBytes(dir / n, {2});
  // "folder" has six letters, so this name fits the pattern; it stays because it is a directory.
  std::filesystem::create_directories(dir / "data.tmp-folder");
  Engine engine;
  runStartScene(engine);
  for (auto& n : ours) EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
  for (auto& n : notOurs) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data.tmp-folder"));
}

TEST_F(SaveRecovery, ASaveGoesThroughASymbolicLinkAndReplacesItsTarget) {
  std::filesystem::create_directories(dir / "elsewhere");
  writeBytes(dir / "elsewhere" / "progress", saveWith(8));
  // The leftover lies beside the link's target and carries the target's name, so the clean-up has
  // to follow the link to find it.
  writeBytes(dir / "elsewhere" / "progress.tmp-Kill3d", {1});  // a save killed earlier
  // A relative target is resolved from the folder that holds the link, here `dir`, and not from
  // the working directory.
  std::filesystem::create_symlink("elsewhere/progress", dataFile());
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_EQ(d->treats, 8);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "progress.tmp-Kill3d"));
  d->treats = 9;
  d->saveToFile();
  // Renaming a new file onto the link's own path would replace the link with a plain file and
  // leave the target at 8 treats.
  EXPECT_TRUE(std::filesystem::is_symlink(dataFile()));
  EXPECT_EQ(treatsIn(dir / "elsewhere" / "progress"), 9);
  // The previous save stays in the data folder, beside the link and not beside its target.
  EXPECT_EQ(treatsIn(dir / "data.previous"), 8);
  // The target, and no temporary file beside it.
  auto left = std::distance(std::filesystem::directory_iterator(dir / "elsewhere"), {});
  EXPECT_EQ(left, 1);
}

TEST_F(SaveRecovery, ALinkToAFileNotYetMadeGetsItsFirstSave) {
  std::filesystem::create_directories(dir / "elsewhere");
  // The link points at nothing yet. Start-up has to take that as a first start, not as a damaged
  // file, and create the target through the link.
  std::filesystem::create_symlink(dir / "elsewhere" / "progress", dataFile());
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Created the game data file."));
  EXPECT_TRUE(std::filesystem::is_symlink(dataFile()));
  EXPECT_EQ(treatsIn(dir / "elsewhere" / "progress"), 0);
}

TEST(SaveFileReasons, FailuresReadInPlainWords) {
  struct Case {
    int code;
    const char* plain;
  };
  // A used-up quota (EDQUOT) reads like a full disk.
  for (Case c : {Case{ENOSPC, "the disk is full"}, Case{EDQUOT, "the disk is full"},
                 Case{EROFS, "the disk is read-only"}, Case{EACCES, "the game may not write to its folder"},
                 Case{ENOTDIR, "its folder is missing"}})
    EXPECT_EQ(savefile::plainReason(c.code), c.plain) << c.code;
}

// A rename that finds no new file: something else removed it while the save
// went on. Only a folder that is really gone is a missing folder.
TEST_F(SaveRecovery, ANewFileRemovedBeforeItsRenameIsNotAMissingFolder) {
  using Step = savefile::Replaced::Step;
  const struct {
    Step step;
    std::filesystem::path folder;
    const char* plain;
  } cases[] = {
      {Step::rename, dir, "the new file was removed before it could take the old one's place"},
      {Step::rename, dir / "gone", "its folder is missing"},
      {Step::create, dir, "its folder is missing"},
  };
  for (const auto& c : cases) {
    savefile::Replaced failed{fail("cannot"), ENOENT, {}, c.step, c.folder};
    EXPECT_EQ(savefile::plainReason(failed), c.plain) << c.folder;
  }
}

}  // namespace
}  // namespace pv
