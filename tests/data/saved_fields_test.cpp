/*
 * Tests the table of saved fields: its order against a fixture file, the places its rows hold, and
 * how a value travels between DataController, GameData and the nrbf document in the file. A row's
 * place is a variant of field kinds, each with a pointer to a member of GameData (saved) and one
 * of DataController (game), so the helpers visit it to compare or change a field without naming
 * it. The whole-save test changes one field of a controller, saves, reads the file back as
 * GameData, then runs the start scene and compares the loaded controller. The tests on missing or
 * mistyped members edit a document in memory and hand it to the reader.
 */
#include "data/saved_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "data/data_fixture.h"
#include "nrbf/nrbf.h"

namespace pv {
namespace {

using savedfields::Overloaded;
using savedfields::SavedField;
using test::DataDirTest;
using test::nrbfFixture;
using test::readBytes;
using test::writeBytes;

// Where two DataControllers differ in the saved field `field`; "" when they
// agree. Catalogues are compared by the flags that travel, the settings and
// dictionaries by value.
std::string difference(const SavedField& field, const DataController& a, const DataController& b) {
  // The visit picks the comparison by the kind of row. Plain values compare with ==, while the
  // kinds held through pointers need their contents compared, since two controllers hold separate
  // objects even when the values agree.
  const bool same =
      std::visit(Overloaded{
                     [&](const savedfields::SettingsRecord& f) {
                       const Settings* x = (a.*f.game).get();
                       const Settings* y = (b.*f.game).get();
                       // A null record on either side counts as a difference, even when both are
                       // null, so a controller that lost its settings cannot pass as equal.
                       return x && y && x->volume == y->volume && x->enableSoundFX == y->enableSoundFX;
                     },
                     [&]<class V>(const savedfields::Dictionary<V>& f) {
                       // The version and hash size count as well as the entries: two dictionaries
                       // with the same pairs but another history of changes are reported as
                       // different.
                       const auto& x = a.*f.game;
                       const auto& y = b.*f.game;
                       return x && y && x->entries() == y->entries() && x->version() == y->version() &&
                              x->hashSize() == y->hashSize();
                     },
                     [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                       const std::vector<E>& x = a.*f.game;
                       const std::vector<E>& y = b.*f.game;
                       // The sizes must agree before the loop, which indexes y by the positions of
                       // x.
                       if (x.size() != y.size()) return false;
                       for (std::size_t i = 0; i < x.size(); ++i)
                         for (const auto& flag : f.flags)
                           if (x[i].*flag.entry != y[i].*flag.entry) return false;
                       return true;
                     },
                     [&]<class T>(const savedfields::Plain<T>& f) { return a.*f.game == b.*f.game; },
                 },
                 field.place);
  return same ? "" : field.name;
}

// The saved fields in which two DataControllers differ.
std::vector<std::string> differences(const DataController& a, const DataController& b) {
  // Names come out in table order, so a test can compare the result with a list: one changed field
  // gives exactly its own name, and equal controllers give an empty list.
  std::vector<std::string> out;
  for (const SavedField& field : savedfields::table())
    if (std::string d = difference(field, a, b); !d.empty()) out.push_back(d);
  return out;
}

// Gives the saved field `field` of `d` another value, one the game keeps on
// loading (a selection stays inside the catalogue).
void change(const SavedField& field, DataController& d) {
  // The new value must differ from the start value and still pass the reader's range checks, or
  // the load would treat the file as damaged. That is why numbers move by one only (a spawnMode
  // above 1 is refused), the invite is dated 2025, within 1970 to 2199, and "jazz" is none of the
  // three packs a new controller has. A volume of 12.25 is exact in a float, so it can be compared
  // with ==.
  std::visit(Overloaded{
                 [&](const savedfields::Int32& f) { d.*f.game += 1; },
                 [&](const savedfields::Boolean& f) { d.*f.game = !(d.*f.game); },
                 [&](const savedfields::String& f) { d.*f.game = "Whiskers"; },
                 [&](const savedfields::SettingsRecord& f) {
                   (d.*f.game)->volume = 12.25f;
                   (d.*f.game)->enableSoundFX = !(d.*f.game)->enableSoundFX;
                 },
                 [&](const savedfields::MusicPacksField& f) { (d.*f.game)->add("jazz", true); },
                 [&](const savedfields::FriendInvitesField& f) {
                   (d.*f.game)->add("1234", DateTime::fromCivil(2025, 1, 2, 3, 4, 5));
                 },
                 [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                   // Flips each travelling flag of the second item. at(1) throws when the
                   // catalogue has fewer than two items, so the controller must have had
                   // applyCatalogue first.
                   for (const auto& flag : f.flags) (d.*f.game).at(1).*flag.entry ^= true;
                 },
             },
             field.place);
}

TEST(SavedFieldTable, NamesTheMembersOfTheDotNetPeersFileInItsOrder) {
  const nrbf::Document doc = nrbf::read(nrbfFixture("fresh_6_4_14.bin"));
  std::vector<std::string> peer, ours;
  for (const nrbf::MemberInfo& m : doc.root->classInfo->members) peer.push_back(m.name);
  for (const SavedField& field : savedfields::table()) ours.push_back(field.name);
  // Whole lists are compared, so a row that is missing, extra, renamed or out of order fails here.
  EXPECT_EQ(ours, peer);
}

// The save file keeps its fields and the upgrade records by position, so
// what the first release saved stays where it is: rows and records are only
// ever added after these.
TEST(SavedFieldTable, TheFirstReleasesMembersAndUpgradeRecordsKeepTheirPlaces) {
  const std::vector<std::string> firstRelease = {"treats",
                                                 "highScore",
                                                 "settings",
                                                 "skins",
                                                 "backgrounds",
                                                 "pickups",
                                                 "selectedSkin",
                                                 "selectedBackground",
                                                 "spawnMode",
                                                 "userIsOver13",
                                                 "musicPacks",
                                                 "friendsInvitedThisWeek",
                                                 "invitesSoFar",
                                                 "hasAllUpgrades",
                                                 "isFirstLaunch",
                                                 "isTutorialOver",
                                                 "totalTreats",
                                                 "shownFirst",
                                                 "shownSecond",
                                                 "shownThird",
                                                 "shownFourth",
                                                 "shownFifth",
                                                 "shownSixth",
                                                 "shownSeventh",
                                                 "totalGamesPlayed",
                                                 "gamesAfterFirstUnlock",
                                                 "gamesAfterSecondUnlock",
                                                 "gamesAfterThirdUnlock",
                                                 "gamesAfterFourthUnlock",
                                                 "gamesAfterFifthUnlock",
                                                 "gamesAfterSixthUnlock",
                                                 "gamesAfterSeventhUnlock",
                                                 "userDifficulty",
                                                 "leaderboardsName",
                                                 "isOneHandControls",
                                                 "isLeftHanded",
                                                 "showArrowToPause"};
  // Guards the list above against an accidental edit: a name dropped from its end would otherwise
  // just move that row into the looser check for later rows.
  ASSERT_EQ(firstRelease.size(), 37u);
  const auto table = savedfields::table();
  ASSERT_GE(table.size(), firstRelease.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    if (i < firstRelease.size()) {
      EXPECT_EQ(table[i].name, firstRelease[i]);
      EXPECT_EQ(table[i].since, savedfields::firstRelease);
    } else {
      // A later row names a release, and none before the row above it.
      EXPECT_GT(table[i].since, savedfields::firstRelease);
      // Reading the row above is in range, because this branch starts at index 37.
      EXPECT_GE(table[i].since, table[i - 1].since);
    }
    EXPECT_LT(table[i].since, static_cast<int>(std::size(savedfields::releases)));
  }

  const std::vector<std::string> firstUpgrades = {
      "Milk",       "Doggo",      "LuckUp",      "LuckDown",  "Lightning",     "BlowDryer", "Fureball",
      "TreatsGain", "ScoreBoost", "CatHospital", "FreshFish", "VacuumCleaner", "Poison",    "ExtraHP"};
  const auto pickups = catalogue::pickups();
  ASSERT_GE(pickups.size(), firstUpgrades.size());
  // Only the first 14 places are pinned; pickups added after them are free to have any name.
  for (std::size_t i = 0; i < firstUpgrades.size(); ++i) EXPECT_EQ(pickups[i].name, firstUpgrades[i]) << i;
}

// A member that a later release added is missing from the saves of the
// releases before it: the field keeps the value the game starts with, and
// the next save writes it. A member of the first release is still required.
TEST(SavedFieldTable, AMemberOfALaterReleaseMissingFromTheFileKeepsItsStartValue) {
  // showArrowToPause, as if a later release had brought it.
  const auto table = savedfields::table();
  // A copy, so that one row's release can be changed without touching the real table, which the
  // second pass below still uses.
  std::vector<SavedField> later(table.begin(), table.end());
  // Counted from 0, this is the last of the 37 members of the first release; the next line stops
  // the test if the row has moved.
  const std::size_t showArrow = 36;
  ASSERT_STREQ(later[showArrow].name, "showArrowToPause");
  later[showArrow].since = savedfields::firstRelease + 1;
  const auto at = static_cast<std::ptrdiff_t>(showArrow);

  DataController writer;
  writer.treats = 321;
  writer.showArrowToPause = true;
  GameData written;
  savedfields::copyOut(writer, written);
  nrbf::Document doc = savedata::toDocument(written);
  nrbf::Record& root = const_cast<nrbf::Record&>(*doc.root);
  // The class info is edited in a copy, which the document then keeps and the root record points
  // to.
  auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
  info->members.erase(info->members.begin() + at);
  // Names and values are matched by position, so both lists lose the same index; dropping only one
  // would leave them with different lengths.
  root.values.erase(root.values.begin() + at);
  root.classInfo = doc.keep(info);
  // Writing and reading again makes the older save pass through real bytes rather than only the
  // edited records.
  const nrbf::Document older = nrbf::read(nrbf::write(doc));

  for (const bool since : {true, false}) {
    SCOPED_TRACE(since ? "a later member" : "a member of the first release");
    DataController game;
    GameData into;
    // The target is filled from a new controller before reading, so a member absent from the file
    // leaves the start value standing.
    savedfields::copyOut(game, into);
    // The same bytes are read twice: with the altered table the missing member is accepted, with
    // the default table it is damage.
    Result<> read = since ? savedata::fromDocument(older, into, later) : savedata::fromDocument(older, into);
    if (!since) {
      EXPECT_FALSE(read);
      EXPECT_EQ(read.why(), "GameData.showArrowToPause is missing");
      continue;
    }
    ASSERT_TRUE(read) << read.why();
    EXPECT_EQ(into.treats, 321);
    EXPECT_FALSE(into.showArrowToPause);  // the start value, not the writer's
    savedfields::copyIn(into, game);
    // Set to true, unlike the start value of false, so the check below shows that the next save
    // wrote the member's current value.
    game.showArrowToPause = true;
    GameData resaved;
    savedfields::copyOut(game, resaved);
    const nrbf::Document again = nrbf::read(savedata::serialize(resaved));
    ASSERT_GT(again.root->classInfo->members.size(), showArrow);
    EXPECT_EQ(again.root->classInfo->members[showArrow].name, "showArrowToPause");
    const bool* written = again.root->values[showArrow].as<bool>();
    ASSERT_TRUE(written);
    EXPECT_TRUE(*written);
  }
}

// Two rows on one field would save it twice and load one of them over the other.
TEST(SavedFieldTable, NoTwoRowsShareAFieldOfGameDataOrOfTheDataController) {
  const auto table = savedfields::table();
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      std::visit(
          [&](const auto& a, const auto& b) {
            // Visiting two variants builds this lambda for every pair of kinds, and pointers to
            // members of unrelated types do not compare. The constexpr test drops the mixed pairs,
            // so only rows of the same kind are checked against each other.
            if constexpr (std::is_same_v<decltype(a), decltype(b)>) {
              EXPECT_NE(a.saved, b.saved) << table[i].name << " and " << table[j].name;
              EXPECT_NE(a.game, b.game) << table[i].name << " and " << table[j].name;
            }
          },
          table[i].place, table[j].place);
}

TEST(SavedFieldTable, ANewDataControllerHoldsTheStartValues) {
  DataController d;
  EXPECT_TRUE(d.isFirstLaunch);
  EXPECT_EQ(d.leaderboardsName, "");
  ASSERT_TRUE(d.settings);
  EXPECT_EQ(d.settings->volume, 0);
  EXPECT_TRUE(d.settings->enableSoundFX);
  ASSERT_TRUE(d.musicPacks && d.friendsInvitedThisWeek);
  EXPECT_EQ(d.musicPacks->entries(),
            (std::vector<std::pair<std::string, bool>>{
                {"calmMusic", false}, {"mediumMusic", true}, {"bouncyMusic", true}}));
  EXPECT_EQ(d.friendsInvitedThisWeek->hashSize(), 0);
  // Each controller has records of its own.
  DataController other;
  // These compare the pointers, not the contents: with a shared record, a change in one controller
  // would show in the other. The last check then confirms that the separate records hold equal
  // values.
  EXPECT_NE(d.settings, other.settings);
  EXPECT_NE(d.musicPacks, other.musicPacks);
  EXPECT_NE(d.friendsInvitedThisWeek, other.friendsInvitedThisWeek);
  EXPECT_TRUE(differences(d, other).empty());
}

using SavedFields = DataDirTest;

// Whether two saved forms agree in the field `field`: every member of a
// catalogue's items, the settings' members, a dictionary's entries and history.
bool sameInSave(const SavedField& field, const GameData& a, const GameData& b) {
  // Compares two records member by member. Each entry's where is itself a variant of member
  // pointers, so members of different types can share one list; the first mismatch ends the walk.
  auto sameRecord = [](const auto& members, const auto& x, const auto& y) {
    for (const auto& m : members)
      if (!std::visit([&](auto p) { return x.*p == y.*p; }, m.where)) return false;
    return true;
  };
  return std::visit(Overloaded{
                        [&](const savedfields::SettingsRecord& f) {
                          const auto& x = a.*f.saved;
                          const auto& y = b.*f.saved;
                          return x && y && sameRecord(f.members, *x, *y);
                        },
                        [&]<class V>(const savedfields::Dictionary<V>& f) {
                          const auto& x = a.*f.saved;
                          const auto& y = b.*f.saved;
                          return x && y && x->entries() == y->entries() && x->version() == y->version() &&
                                 x->hashSize() == y->hashSize();
                        },
                        [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                          // Unlike difference(), which looks at the flags alone, this compares all
                          // the listed members of each saved item, so a change that spills into a
                          // neighbouring member of the file is noticed.
                          const std::vector<S>& x = a.*f.saved;
                          const std::vector<S>& y = b.*f.saved;
                          if (x.size() != y.size()) return false;
                          for (std::size_t i = 0; i < x.size(); ++i)
                            if (!sameRecord(f.members, x[i], y[i])) return false;
                          return true;
                        },
                        [&]<class T>(const savedfields::Plain<T>& f) { return a.*f.saved == b.*f.saved; },
                    },
                    field.place);
}

// The progress in the save file, read the way the game reads it.
GameData readSave(const std::filesystem::path& file) {
  DataController game;
  catalogue::applyCatalogue(game);
  GameData g;
  // The reader gets a GameData already filled with start values and catalogue items, not an empty
  // one.
  savedfields::copyOut(game, g);
  Result<GameData> read = savedata::deserialize(readBytes(file), std::move(g));
  EXPECT_TRUE(read) << read.why();
  // The failure above does not stop the test, so an unreadable file still has to yield something:
  // an empty GameData, which the caller goes on to compare.
  return read ? std::move(*read) : GameData{};
}

// Each field changed alone reaches the file (and only that member of the
// file changes) and comes back into the same field, and no other field moves.
TEST_F(SavedFields, EveryFieldChangedAloneSurvivesASaveAndALoad) {
  DataController fresh;
  catalogue::applyCatalogue(fresh);
  // An unchanged save is the baseline for the file, and the controller fresh, never altered
  // afterwards, is the baseline for the game.
  fresh.saveToFile();
  const GameData before = readSave(dataFile());
  for (const SavedField& field : savedfields::table()) {
    SCOPED_TRACE(field.name);
    // Each field starts with an empty folder, so no file from the field before it, such as a
    // previous save, can be loaded in place of this one.
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    DataController writer;
    catalogue::applyCatalogue(writer);
    change(field, writer);
    // Checks change() itself first: had it altered nothing, or a second field, the checks below
    // would prove little.
    EXPECT_EQ(differences(fresh, writer), std::vector<std::string>{field.name});
    writer.saveToFile();

    const GameData after = readSave(dataFile());
    std::vector<std::string> changedInFile;
    for (const SavedField& f : savedfields::table())
      if (!sameInSave(f, before, after)) changedInFile.push_back(f.name);
    EXPECT_EQ(changedInFile, std::vector<std::string>{field.name});

    Engine engine;
    runStartScene(engine);
    ASSERT_TRUE(DataController::instance);
    // Comparing with the writer, not with fresh, catches both a value that was lost and one loaded
    // into the wrong field.
    EXPECT_EQ(differences(writer, *DataController::instance), std::vector<std::string>{});
  }
}

// The reader asks for every row: each member, missing or of another type,
// is damage named after it (missing only for a member of the first release).
TEST(SavedFieldTable, EveryMemberMissingOrOfAnotherTypeIsDamageNamedAfterIt) {
  DataController d;
  GameData g;
  savedfields::copyOut(d, g);
  const auto table = savedfields::table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    for (const bool missing : {true, false}) {
      nrbf::Document doc = savedata::toDocument(g);
      nrbf::Record& root = const_cast<nrbf::Record&>(*doc.root);
      auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
      if (missing) {
        // Renaming, say, treats to treatsX keeps the number and places of the members, so only the
        // search for that name fails. Index i serves the table and the document alike, as the
        // document's members follow the table's order.
        info->members[i].name += "X";
      } else {
        // A Decimal is none of the types the game writes.
        info->members[i].type = nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Decimal);
        // The declared type and the value change together, so the document stays consistent and
        // can be written; the mismatch is left for the reader to find.
        root.values[i] = nrbf::Primitive(nrbf::Decimal{"1"});
      }
      root.classInfo = doc.keep(info);
      Result<GameData> read = savedata::deserialize(nrbf::write(doc), GameData{});
      // Only absence is forgiven for a later member; one present with the wrong type is still
      // damage.
      if (missing && table[i].since != savedfields::firstRelease) {
        EXPECT_TRUE(read) << read.why();  // a save from before the member was added
        continue;
      }
      EXPECT_FALSE(read) << "read as a whole GameData";
      const std::string& why = read.why();
      // For treats this gives "GameData.treats is missing" or "GameData.treats is a". Only that
      // prefix is compared, which leaves the rest of a type message open.
      const std::string expected =
          std::string("GameData.") + table[i].name + (missing ? " is missing" : " is a");
      EXPECT_EQ(why.substr(0, expected.size()), expected) << why;
    }
  }
}

}  // namespace
}  // namespace pv
