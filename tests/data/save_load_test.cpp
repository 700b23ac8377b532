/*
 * Checks how the progress of a DataController goes to the save file and back, from the exact bytes
 * written to the merge of saved catalogues with those in memory. Files are made by saveToFile(),
 * from a reference fixture, or by editing the document built from a GameData; they are loaded by
 * start() or by running the start scene in an Engine. DataController::instance is shared by the
 * whole process, and a controller that finds another one there loads nothing. Tests that call
 * start() on a local controller therefore set it back to null afterwards.
 */
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "platform/log.h"

namespace pv {
namespace {

using test::DataDirTest;
using test::nrbfFixture;
using test::readBytes;
using test::writeBytes;

// The values the two reference files were written with: 6 skins, 4
// backgrounds and 14 pickups, nothing owned, volume 100.
void referenceValues(DataController& d) {
  // The fixtures are compared byte for byte, so the lengths of these arrays matter as much as the
  // flags in them.
  d.skins.assign(6, Skin{});
  d.backgrounds.assign(4, Background{});
  d.pickups.assign(14, Pickup{});
  d.settings->volume = 100;
  d.settings->enableSoundFX = true;
}

using SaveLoad = DataDirTest;

TEST_F(SaveLoad, FreshProgressIsWrittenExactlyAsTheDotNetPeerWritesIt) {
  DataController d;
  referenceValues(d);
  d.saveToFile();
  EXPECT_EQ(readBytes(dataFile()), nrbfFixture("fresh_6_4_14.bin"));
}

TEST_F(SaveLoad, TwoInvitedFriendsAreWrittenExactlyAsTheDotNetPeerWritesThem) {
  DataController d;
  referenceValues(d);
  // The order of the two adds matters, because the dictionary's entries are written in slot order.
  d.friendsInvitedThisWeek->add("1234567890", DateTime::fromCivil(2024, 3, 30, 21, 15, 0));
  d.friendsInvitedThisWeek->add("9876543210", DateTime::fromCivil(2024, 7, 14, 8, 5, 9));
  // Adding to the dictionary does not touch this counter, so it is set by hand to match the
  // fixture.
  d.invitesSoFar = 2;
  d.saveToFile();
  EXPECT_EQ(readBytes(dataFile()), nrbfFixture("two_friends.bin"));
}

TEST_F(SaveLoad, ReadsTheReferenceFile) {
  writeBytes(dataFile(), nrbfFixture("two_friends.bin"));
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->invitesSoFar, 2);
  EXPECT_EQ(d->settings->volume, 100);
  EXPECT_TRUE(d->isFirstLaunch);
  auto friends = d->friendsInvitedThisWeek->entries();
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].first, "1234567890");
  EXPECT_EQ(friends[0].second, DateTime::fromCivil(2024, 3, 30, 21, 15, 0));
  EXPECT_EQ(friends[1].second, DateTime::fromCivil(2024, 7, 14, 8, 5, 9));
  // Two adds to an empty dictionary give version 2 and the first capacity, 3.
  EXPECT_EQ(d->friendsInvitedThisWeek->version(), 2);
  EXPECT_EQ(d->friendsInvitedThisWeek->hashSize(), 3);
  // The fallback is true, so a missing key could not pass for a stored false.
  EXPECT_EQ(d->musicPacks->valueOr("calmMusic", true), false);
  // The reference file owns nothing, so the catalogue's free first skin is
  // taken back to locked, as the file says.
  EXPECT_FALSE(d->skins[0].isUnlocked);
}

TEST_F(SaveLoad, FirstStartWritesAFreshFileAndReachesTheMenu) {
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  EXPECT_EQ(engine.activeScene(), "Menu");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Created the game data file."));
  ASSERT_TRUE(DataController::instance);
  EXPECT_EQ(DataController::instance->gameObject()->name, "DataController");

  // Looks at the raw document instead of loading it, so that the written layout itself is checked.
  Result<nrbf::Document> doc = savedata::readDocument(readBytes(dataFile()));
  ASSERT_TRUE(doc) << doc.why();
  const nrbf::Record& root = *doc->root;
  EXPECT_TRUE(*root.member("isFirstLaunch")->as<bool>());
  const nrbf::Record* friends = root.member("friendsInvitedThisWeek")->record();
  // A dictionary that never held an entry is written without this member at all, not with an empty
  // array.
  EXPECT_EQ(friends->member("KeyValuePairs"), nullptr);
  const nrbf::Record* pairs = root.member("musicPacks")->record()->member("KeyValuePairs")->record();
  std::vector<std::pair<std::string, bool>> packs;
  for (auto& v : pairs->values)
    packs.emplace_back(*v.record()->member("key")->string(), *v.record()->member("value")->as<bool>());
  EXPECT_EQ(packs, (std::vector<std::pair<std::string, bool>>{
                       {"calmMusic", false}, {"mediumMusic", true}, {"bouncyMusic", true}}));
}

TEST_F(SaveLoad, SavedCatalogueItemsCarryOnlyTheirFlags) {
  DataController d;
  catalogue::applyCatalogue(d);
  d.skins[2].isUnlocked = true;
  d.pickups[13].upgradedPower = true;
  d.saveToFile();
  Result<nrbf::Document> doc = savedata::readDocument(readBytes(dataFile()));
  ASSERT_TRUE(doc) << doc.why();
  const nrbf::Record* skins = doc->root->member("skins")->record();
  ASSERT_EQ(skins->values.size(), catalogue::skinEntries.size());
  // Prices and names belong to the catalogue in the build; in the file their members exist but
  // hold 0 and null.
  for (auto& v : skins->values) {
    EXPECT_EQ(*v.record()->member("price")->as<std::int32_t>(), 0);
    EXPECT_TRUE(v.record()->member("name")->isNull());
  }
  EXPECT_TRUE(*skins->values[2].record()->member("isUnlocked")->as<bool>());
  const nrbf::Record* p13 = doc->root->member("pickups")->record()->values[13].record();
  EXPECT_TRUE(p13->member("name")->isNull());
  EXPECT_EQ(*p13->member("priceFrequency")->as<std::int32_t>(), 0);
  EXPECT_TRUE(*p13->member("upgradedPower")->as<bool>());
}

// How many skins the file holds and how many the loading controller has.
struct MergeCase {
  const char* name;
  std::size_t inFile;
  std::size_t inMemory;
};

TEST_F(SaveLoad, CataloguesMergeByPosition) {
  Engine engine;
  for (MergeCase c :
       {MergeCase{"file shorter", 5, 6}, MergeCase{"file longer", 6, 5}, MergeCase{"same", 6, 6}}) {
    SCOPED_TRACE(c.name);
    {
      DataController writer;
      writer.skins.assign(c.inFile, Skin{});
      // Every saved flag is true, so a flag that is true after loading shows that the file reached
      // that entry.
      for (auto& s : writer.skins) s.isUnlocked = s.isSelected = true;
      writer.saveToFile();
    }
    // The reader must find no instance when it starts, or it would take itself for a second
    // controller and load nothing.
    DataController::instance = nullptr;
    DataController reader;
    reader.skins.assign(c.inMemory, Skin{});
    // The file holds 0 for every price, so 77 survives only if loading leaves prices alone.
    for (auto& s : reader.skins) s.price = 77;
    // A scene value the file cannot reach stays.
    if (c.inMemory > c.inFile) reader.skins.back().isSelected = false, reader.skins.back().isUnlocked = false;
    reader.start();
    // The length in memory wins. With 5 skins in the file and 6 in memory, entries 0 to 4 take the
    // saved flags and entry 5 keeps its own; with 6 and 5 the last saved one is dropped.
    ASSERT_EQ(reader.skins.size(), c.inMemory);
    for (std::size_t i = 0; i < c.inMemory; ++i) {
      bool fromFile = i < c.inFile;
      EXPECT_EQ(reader.skins[i].isUnlocked, fromFile) << i;
      EXPECT_EQ(reader.skins[i].isSelected, fromFile) << i;
      EXPECT_EQ(reader.skins[i].price, 77);
    }
    DataController::instance = nullptr;
  }
}

// The dictionaries' change counters are part of the file, so a save that altered a dictionary on
// the way would show up as different bytes.
TEST_F(SaveLoad, SavingTwiceWithoutAChangeWritesIdenticalFiles) {
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  d->friendsInvitedThisWeek->add("42", Clock::now());
  d->musicPacks->set("calmMusic", true);
  d->treats = 1234;
  d->saveToFile();
  auto first = readBytes(dataFile());
  d->saveToFile();
  EXPECT_EQ(readBytes(dataFile()), first);
}

TEST_F(SaveLoad, EveryFieldSurvivesASaveAndALoad) {
  {
    // The writer lives in a block of its own and is gone before the engine creates the controller
    // that loads.
    DataController w;
    catalogue::applyCatalogue(w);
    // The treats, high score, invite and game counters each get a different number, so two of them
    // swapped on the way would be noticed.
    w.treats = 1;
    w.highScore = 2;
    // 33.5 has an exact float value, so it can be compared with plain equality after loading.
    w.settings->volume = 33.5f;
    w.settings->enableSoundFX = false;
    w.skins[1].isUnlocked = true;
    w.backgrounds[3].isSelected = true;
    w.pickups[7].upgradedFrequency = true;
    w.selectedSkin = 1;
    w.selectedBackground = 3;
    w.spawnMode = 1;
    w.userIsOver13 = true;
    // The new pack takes the slot that the removed one frees, so it ends up between the other two
    // and not at the end.
    w.musicPacks->remove("mediumMusic");
    w.musicPacks->add("jazz", true);
    w.friendsInvitedThisWeek->add("a", DateTime::fromCivil(2025, 1, 2, 3, 4, 5));
    w.invitesSoFar = 4;
    w.hasAllUpgrades = true;
    // Fresh progress has true here, so false is the value that proves the field was loaded.
    w.isFirstLaunch = false;
    w.isTutorialOver = true;
    w.totalTreats = 5;
    // Only some of the seven flags are set; the others are checked to be still false, which would
    // reveal neighbours mixed up.
    w.shownFirst = w.shownThird = w.shownSeventh = true;
    w.totalGamesPlayed = 6;
    w.gamesAfterFirstUnlock = 7;
    w.gamesAfterSeventhUnlock = 8;
    w.userDifficulty = 3;
    w.leaderboardsName = "Whiskers";
    w.isOneHandControls = w.isLeftHanded = w.showArrowToPause = true;
    w.saveToFile();
  }
  Engine engine;
  runStartScene(engine);
  DataController& r = *DataController::instance;
  EXPECT_EQ(r.treats, 1);
  EXPECT_EQ(r.highScore, 2);
  EXPECT_EQ(r.settings->volume, 33.5f);
  EXPECT_FALSE(r.settings->enableSoundFX);
  EXPECT_TRUE(r.skins[1].isUnlocked);
  EXPECT_TRUE(r.backgrounds[3].isSelected);
  EXPECT_TRUE(r.pickups[7].upgradedFrequency);
  EXPECT_EQ(r.selectedSkin, 1);
  EXPECT_EQ(r.selectedBackground, 3);
  EXPECT_EQ(r.spawnMode, 1);
  EXPECT_TRUE(r.userIsOver13);
  // The dictionary in the file replaces the one the catalogue filled: a merge of the two would
  // bring mediumMusic back.
  EXPECT_EQ(r.musicPacks->entries(), (std::vector<std::pair<std::string, bool>>{
                                         {"calmMusic", false}, {"jazz", true}, {"bouncyMusic", true}}));
  // Three starting packs, one removal and one add make five changes.
  EXPECT_EQ(r.musicPacks->version(), 5);
  EXPECT_EQ(r.friendsInvitedThisWeek->valueOr("a", {}), DateTime::fromCivil(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ(r.invitesSoFar, 4);
  EXPECT_TRUE(r.hasAllUpgrades);
  EXPECT_FALSE(r.isFirstLaunch);
  EXPECT_TRUE(r.isTutorialOver);
  EXPECT_EQ(r.totalTreats, 5);
  EXPECT_TRUE(r.shownFirst && r.shownThird && r.shownSeventh);
  EXPECT_FALSE(r.shownSecond || r.shownFourth || r.shownFifth || r.shownSixth);
  EXPECT_EQ(r.totalGamesPlayed, 6);
  EXPECT_EQ(r.gamesAfterFirstUnlock, 7);
  EXPECT_EQ(r.gamesAfterSeventhUnlock, 8);
  EXPECT_EQ(r.userDifficulty, 3);
  EXPECT_EQ(r.leaderboardsName, "Whiskers");
  EXPECT_TRUE(r.isOneHandControls && r.isLeftHanded && r.showArrowToPause);
}

// Stands for a file from a later build that has one more field: the known fields must still load.
TEST_F(SaveLoad, UnknownMembersAreIgnored) {
  GameData g;
  g.treats = 500;
  g.highScore = 9;
  nrbf::Document doc = savedata::toDocument(g);
  nrbf::Record& root = const_cast<nrbf::Record&>(*doc.root);
  // The class description is copied and the copy extended, so the original stays as it was.
  auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
  // The name goes to the end of one list and its value to the end of the other, because a value
  // belongs to the member at the same position.
  info->members.push_back({"comesFromTheFuture", nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Int64)});
  root.values.push_back(nrbf::Primitive(std::int64_t{1}));
  // The document takes the new description into its keeping, and the record then refers to that
  // one.
  root.classInfo = doc.keep(info);
  writeBytes(dataFile(), nrbf::write(doc));

  Engine engine;
  DataController d;
  d.start();
  EXPECT_EQ(d.treats, 500);
  EXPECT_EQ(d.highScore, 9);
  // The controller is a local of this test, so the shared pointer must not go on pointing at it.
  DataController::instance = nullptr;
}

// The catalogue arrays of a file written by a build with more entries, where
// the extra entries are null: they lie past what this build takes, so they
// are ignored. A null within the catalogue's length is still damage.
TEST_F(SaveLoad, NullCatalogueItemsPastTheCatalogueAreIgnored) {
  struct Case {
    const char* name;
    std::size_t nullAt;  // index of the null skin
    bool loads;
  };
  // This build has 6 skins, indices 0 to 5, and the file has 10. A null at 6 or 9 is never taken;
  // one at 5 is.
  for (Case c : {Case{"one past the end", 6, true}, Case{"far past the end", 9, true},
                 Case{"the last taken one", 5, false}}) {
    SCOPED_TRACE(c.name);
    // Empties the folder so that nothing an earlier case left there can affect this one.
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    GameData g;
    g.treats = 77;
    g.skins.resize(10);
    g.skins[1].isUnlocked = true;
    nrbf::Document doc = savedata::toDocument(g);
    const_cast<nrbf::Record*>(doc.root->member("skins")->record())->values[c.nullAt] = nrbf::Value();
    writeBytes(dataFile(), nrbf::write(doc));

    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    ASSERT_TRUE(d);
    ASSERT_EQ(d->skins.size(), 6u);
    // Damage to one skin rejects the whole file: treats stays 0 as well, and a single error is
    // logged.
    EXPECT_EQ(d->treats, c.loads ? 77 : 0);
    EXPECT_EQ(d->skins[1].isUnlocked, c.loads);
    EXPECT_EQ(log.count(LogLevel::Error), c.loads ? 0 : 1);
  }
}

// A build with longer catalogues saved a selection that this one does not
// have (a selection past the file's own catalogue is damage instead).
TEST_F(SaveLoad, ASelectionOutsideTheCatalogueFallsBackToTheFirstEntry) {
  {
    DataController w;
    catalogue::applyCatalogue(w);
    // With three extra entries the 6 skins become 9, and the selected index 8 is valid inside the
    // file but outside this build's catalogue.
    w.skins.resize(w.skins.size() + 3);
    w.backgrounds.resize(w.backgrounds.size() + 2);
    w.selectedSkin = static_cast<int>(w.skins.size()) - 1;
    w.selectedBackground = static_cast<int>(w.backgrounds.size()) - 1;
    w.saveToFile();
  }
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  EXPECT_EQ(DataController::instance->selectedSkin, 0);
  EXPECT_EQ(DataController::instance->selectedBackground, 0);
  // One warning for each of the two selections and no error, as the file as a whole is accepted.
  EXPECT_EQ(log.count(LogLevel::Warning), 2);
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(SaveLoad, ASecondDataControllerRemovesItselfAndLoadsNothing) {
  Engine engine;
  runStartScene(engine);
  DataController* first = DataController::instance;
  first->treats = 10;  // not saved: a second load would undo it
  // This scene brings a second controller into a running game, as a return to the start scene
  // would.
  engine.registerScene("Start again", [] {
    GameObject* go = createObject("DataController");
    go->addComponent<DataController>();
  });
  engine.loadSceneNow("Start again");
  // The frames give the new controller time to start, find the first one and be removed.
  engine.step(1.0f / 60);
  engine.step(1.0f / 60);
  EXPECT_EQ(DataController::instance, first);
  EXPECT_EQ(first->treats, 10);
  int controllers = 0;
  // The shared pointer alone would not reveal a duplicate still alive, so the engine's objects are
  // counted too.
  for (GameObject* go : engine.objects())
    if (go->getComponent<DataController>()) ++controllers;
  EXPECT_EQ(controllers, 1);
}

TEST_F(SaveLoad, AFailedWriteLogsOneErrorAndTheGameGoesOn) {
  // The data folder is a plain file, so nothing can be written in it.
  writeBytes(dir / "not-a-folder", {1});
  // A path below a plain file can be neither created nor opened, whatever rights the user running
  // the test has.
  Files::setDataDir(dir / "not-a-folder");
  DataController d;
  Debug::Capture log;
  d.treats = 3;
  d.saveToFile();
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_EQ(readBytes(dir / "not-a-folder"), std::vector<std::uint8_t>{1});
  // No temporary file is left behind.
  int files = 0;
  // The lock file is left out of the count, so the one regular file remaining is not-a-folder
  // itself.
  for (auto& e : std::filesystem::directory_iterator(dir))
    files += e.is_regular_file() && e.path().filename() != FolderLock::kFileName;
  EXPECT_EQ(files, 1);
}

TEST(SaturatingAdd, StopsAtTheLimits) {
  struct Case {
    int a, b, sum;
  };
  // Signed overflow is undefined in C++, so a sum out of range has to stop at the limit: INT_MAX -
  // 5 plus 10 gives INT_MAX. INT_MAX plus INT_MIN is in range and must stay -1.
  for (Case c : {Case{1, 2, 3}, Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX - 5, 10, INT_MAX},
                 Case{INT_MIN, -1, INT_MIN}, Case{INT_MAX, INT_MIN, -1}, Case{-5, 3, -2}})
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace pv
