// Our half of the interop test with the .NET peer (tests/interop/peer.cs).
// tests/interop/interop.sh runs these with PAWVALE_INTEROP_DIR set; without it
// they are skipped.

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "platform/log.h"

namespace pv {
namespace {

using test::readBytes;

std::filesystem::path interopDir() {
  // getenv gives null when the variable is not set, and a path must not be built from null. The
  // empty path stands for "not set", and a variable set to an empty string ends up the same way.
  const char* dir = std::getenv("PAWVALE_INTEROP_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

class InteropFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests can use interopDir()
    // without checking it.
    if (interopDir().empty()) GTEST_SKIP() << "run by tests/interop/interop.sh";
  }
  // Leaves no pointer behind to a controller that ended with its test.
  void TearDown() override { DataController::instance = nullptr; }
};

// The same values and dictionary history as Twin() in peer.cs.
void ourValues(DataController& d) {
  // Has to come first: the lines below index into the lists it fills, up to pickups[13].
  catalogue::applyCatalogue(d);
  // The plain sum would be 2147488000, past the largest 32-bit int, 2147483647, so this tries the
  // upper end of the range.
  d.treats = saturatingAdd(2147483000, 5000);
  d.highScore = 999;
  // 12.25 has an exact binary form, so no rounding can make the two sides differ.
  d.settings->volume = 12.25f;
  d.settings->enableSoundFX = false;
  d.skins[3].isUnlocked = true;
  d.skins[3].isSelected = true;
  d.backgrounds[1].isUnlocked = true;
  d.pickups[0].upgradedFrequency = true;
  d.pickups[13].upgradedFrequency = true;
  d.pickups[13].upgradedPower = true;
  d.selectedSkin = 3;
  d.selectedBackground = 1;
  d.spawnMode = 2;
  d.userIsOver13 = true;
  d.musicPacks->set("calmMusic", true);
  d.musicPacks->set("mediumMusic", false);
  // Removing and adding again leaves the same keys but a different history, which shows in the
  // counter and slots that are saved. Setting the value directly would not be the same test.
  d.musicPacks->remove("bouncyMusic");
  d.musicPacks->add("bouncyMusic", true);
  d.friendsInvitedThisWeek->add("friend-a", DateTime::fromCivil(2026, 6, 1, 12, 0, 0));
  d.friendsInvitedThisWeek->add("friend-b", DateTime::fromCivil(2026, 5, 30, 8, 30, 15));
  // Only friend-c is left in the end, but the two adds and the clear are part of the history that
  // the file records.
  d.friendsInvitedThisWeek->clear();
  d.friendsInvitedThisWeek->add("friend-c", DateTime::fromCivil(2026, 5, 31, 23, 0, 1));
  d.invitesSoFar = 1;
  d.hasAllUpgrades = false;
  d.isFirstLaunch = false;
  d.isTutorialOver = true;
  d.totalTreats = 5000;
  d.shownFirst = true;
  d.shownSecond = true;
  d.totalGamesPlayed = 12;
  d.gamesAfterFirstUnlock = 10;
  d.gamesAfterSecondUnlock = 8;
  d.userDifficulty = 2;
  // The literal is split because a hex escape takes in every hex digit after it: the c after \xAF
  // and the d after \xB8 would become part of the escape. The text is 11 characters in 15 bytes of
  // UTF-8.
  d.leaderboardsName =
      "\xC3\x9Cn\xC3\xAF"
      "c\xC3\xB8"
      "d\xC3\xA9 cat";
  d.isOneHandControls = false;
  d.isLeftHanded = true;
  d.showArrowToPause = true;
}

TEST_F(InteropFiles, WriteOurProgress) {
  Files::setDataDir(interopDir() / "ours");
  DataController d;
  ourValues(d);
  Debug::Capture log;
  d.saveToFile();
  // The save reports trouble through the log, so the test checks that and the file's presence; the
  // contents are for the peer to judge.
  EXPECT_EQ(log.count(LogLevel::Error), 0);
  EXPECT_TRUE(std::filesystem::exists(interopDir() / "ours" / "data"));
}

// Theirs() in peer.cs: 7 skins, 3 backgrounds and 15 pickups against our 6, 4
// and 14; loaded through the start scene as the game does.
TEST_F(InteropFiles, LoadTheirProgress) {
  Files::setDataDir(interopDir() / "theirs");
  ASSERT_TRUE(std::filesystem::exists(interopDir() / "theirs" / "data"));
  Debug::Capture log;
  Engine engine;
  engine.registerScene(content::kStartScene, content::buildStartScene);
  engine.registerScene("Menu", [] {});
  engine.loadSceneNow(content::kStartScene);
  engine.step(1.0f / 60);
  EXPECT_EQ(engine.activeScene(), "Menu");
  EXPECT_EQ(log.count(LogLevel::Error), 0);
  EXPECT_EQ(log.count(LogLevel::Warning), 0);
  const DataController& d = *DataController::instance;

  EXPECT_EQ(d.treats, 123456);
  EXPECT_EQ(d.highScore, 7890);
  EXPECT_EQ(d.settings->volume, 42.5f);
  EXPECT_FALSE(d.settings->enableSoundFX);
  // Their seventh skin has no place in our catalogue and is dropped, without a warning in the log.
  ASSERT_EQ(d.skins.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // Skins 0, 2 and 4 are unlocked and only 4 is selected, in line with selectedSkin below.
    EXPECT_EQ(d.skins[static_cast<size_t>(i)].isUnlocked, i % 2 == 0) << i;
    EXPECT_EQ(d.skins[static_cast<size_t>(i)].isSelected, i == 4) << i;
  }
  ASSERT_EQ(d.backgrounds.size(), 4u);
  EXPECT_TRUE(d.backgrounds[0].isUnlocked);
  EXPECT_FALSE(d.backgrounds[0].isSelected);
  EXPECT_FALSE(d.backgrounds[1].isUnlocked);
  EXPECT_TRUE(d.backgrounds[2].isUnlocked && d.backgrounds[2].isSelected);
  EXPECT_FALSE(d.backgrounds[3].isUnlocked);  // not in the file: the scene's value
  ASSERT_EQ(d.pickups.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    // The two patterns differ on purpose: 0 has only the frequency, 1 only the power, 9 both and 2
    // neither, so swapped fields would show.
    EXPECT_EQ(d.pickups[static_cast<size_t>(i)].upgradedFrequency, i % 3 == 0) << i;
    EXPECT_EQ(d.pickups[static_cast<size_t>(i)].upgradedPower, i % 4 == 1) << i;
  }
  EXPECT_EQ(d.selectedSkin, 4);
  EXPECT_EQ(d.selectedBackground, 2);
  EXPECT_EQ(d.spawnMode, 1);
  EXPECT_TRUE(d.userIsOver13);
  // The comparison includes the order, which is neither sorted nor free to change: it is the order
  // of the slots in the file.
  EXPECT_EQ(d.musicPacks->entries(),
            (std::vector<std::pair<std::string, bool>>{
                {"calmMusic", true}, {"extraMusic", false}, {"bouncyMusic", false}, {"mediumMusic", true}}));
  // The counter and table size come from the file. Rebuilding the dictionary by adding its four
  // entries would not be sure to give the same numbers.
  EXPECT_EQ(d.musicPacks->version(), 8);
  EXPECT_EQ(d.musicPacks->hashSize(), 7);
  // 100004 stands before 100003, so loading must not sort the keys. The half second in the last
  // date shows that fractions survive.
  EXPECT_EQ(d.friendsInvitedThisWeek->entries(),
            (std::vector<std::pair<std::string, DateTime>>{
                {"100001", DateTime::fromCivil(2024, 3, 30, 21, 15, 0)},
                {"100004", DateTime::fromCivil(2026, 2, 28, 6, 7, 8)},
                {"100003", DateTime::fromCivil(2026, 1, 1, 0, 0, 0).addSeconds(0.5)}}));
  EXPECT_EQ(d.friendsInvitedThisWeek->version(), 5);
  EXPECT_EQ(d.friendsInvitedThisWeek->hashSize(), 3);
  EXPECT_EQ(d.invitesSoFar, 3);
  EXPECT_TRUE(d.hasAllUpgrades);
  EXPECT_FALSE(d.isFirstLaunch);
  EXPECT_TRUE(d.isTutorialOver);
  EXPECT_EQ(d.totalTreats, 654321);
  EXPECT_EQ((std::vector<bool>{d.shownFirst, d.shownSecond, d.shownThird, d.shownFourth, d.shownFifth,
                               d.shownSixth, d.shownSeventh}),
            (std::vector<bool>{true, false, true, false, true, false, true}));
  EXPECT_EQ(d.totalGamesPlayed, 77);
  // Seven different numbers, so any two fields that changed places would be noticed.
  EXPECT_EQ((std::vector<int>{d.gamesAfterFirstUnlock, d.gamesAfterSecondUnlock, d.gamesAfterThirdUnlock,
                              d.gamesAfterFourthUnlock, d.gamesAfterFifthUnlock, d.gamesAfterSixthUnlock,
                              d.gamesAfterSeventhUnlock}),
            (std::vector<int>{70, 60, 50, 40, 30, 20, 10}));
  EXPECT_EQ(d.userDifficulty, 4);
  EXPECT_EQ(d.leaderboardsName, "Sir Whiskers \xE2\x9C\x93");
  EXPECT_TRUE(d.isOneHandControls && d.isLeftHanded && d.showArrowToPause);
}

// With catalogues as long as the peer's, loading their file and saving it
// again gives their bytes back: counters, capacities and slot order included.
TEST_F(InteropFiles, ResaveTheirProgress) {
  Files::setDataDir(interopDir() / "theirs");
  Engine engine;
  DataController d;
  // The lists must be as long as the peer's before start() loads the file. With our usual lengths,
  // items would be dropped or added and the bytes could not match.
  d.skins.resize(7);
  d.backgrounds.resize(3);
  d.pickups.resize(15);
  d.start();
  // Changed after loading and before saving, so their file stays untouched for the comparison.
  Files::setDataDir(interopDir() / "resaved");
  d.saveToFile();
  EXPECT_EQ(readBytes(interopDir() / "resaved" / "data"), readBytes(interopDir() / "theirs" / "data"));
}

// Odd() in peer.cs: what the game does not use comes back as the peer wrote
// it, down to the kind bits of each date and the one empty string.
TEST_F(InteropFiles, ResaveValuesKeptAsRead) {
  Files::setDataDir(interopDir() / "odd");
  ASSERT_TRUE(std::filesystem::exists(interopDir() / "odd" / "data"));
  Engine engine;
  DataController d;
  // Lengths for this file, which differ from those in the test above; a wrong one would change the
  // saved bytes.
  d.skins.resize(6);
  d.backgrounds.resize(4);
  d.pickups.resize(14);
  Debug::Capture log;
  d.start();
  EXPECT_EQ(log.count(LogLevel::Error), 0);
  EXPECT_EQ(d.leaderboardsName, std::nullopt);
  const auto friends = d.friendsInvitedThisWeek->entries();
  // Stops here on a wrong count, since the lines below index up to friends[2].
  ASSERT_EQ(friends.size(), 3u);
  EXPECT_EQ(friends[0].first, "utc");
  EXPECT_EQ(friends[0].second.kind, DateTime::Utc);
  EXPECT_EQ(friends[0].second, DateTime::fromCivil(2026, 5, 31, 23, 0, 1));
  EXPECT_EQ(friends[1].second.kind, DateTime::Unspecified);
  // An empty key is an ordinary key, here and in the music packs, and must not be taken for a
  // missing one.
  EXPECT_EQ(friends[2].first, "");
  EXPECT_EQ(friends[2].second.kind, DateTime::Local);
  EXPECT_TRUE(d.musicPacks->contains(""));

  Files::setDataDir(interopDir() / "odd-resaved");
  d.saveToFile();
  // Covers what the checks above leave out, such as the single record for the empty string.
  EXPECT_EQ(readBytes(interopDir() / "odd-resaved" / "data"), readBytes(interopDir() / "odd" / "data"));
}

}  // namespace
}  // namespace pv
