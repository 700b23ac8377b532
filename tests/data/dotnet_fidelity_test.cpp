// Values the game does not use itself are still written back as a .NET peer
// wrote them: the kind of a friend's date, a null leaderboards name, and the
// one empty string .NET has.

#include <gtest/gtest.h>

#include <functional>

#include "data/game_data.h"

namespace pv {
namespace {

// One value to carry through a save and a load. `set` changes a default GameData, and the two
// checks then look at the same bytes from both sides: as records and as loaded progress.
struct FidelityCase {
  const char* name;
  std::function<void(GameData&)> set;
  // Looks at the record graph of the file written.
  std::function<void(const nrbf::Document&)> inFile;
  // Looks at what loading the file gives.
  std::function<void(const GameData&)> loaded;
};

const nrbf::Record& root(const nrbf::Document& doc) { return *doc.root; }

// Follows the dictionary member to its KeyValuePairs array and takes slot 0, so the dictionary
// must hold at least one entry.
const nrbf::Record& firstPair(const nrbf::Document& doc, const char* dictionary) {
  return *root(doc).member(dictionary)->record()->member("KeyValuePairs")->record()->values[0].record();
}

// Counts string records, not references to them: three members pointing at one empty string count
// as one.
std::size_t emptyStrings(const nrbf::Document& doc) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) n += doc.at(i).isString() && doc.at(i).text.empty();
  return n;
}

FidelityCase friendOfKind(const char* name, DateTime::Kind kind) {
  // The ticks are the same for every kind, so the cases differ in the kind alone. The lambdas
  // capture by value because they run long after this function has returned.
  const std::int64_t ticks = DateTime::fromCivil(2026, 5, 31, 23, 0, 1).ticks;
  return {name,
          [=](GameData& g) {
            g.friendsInvitedThisWeek->add("100001", DateTime{ticks, kind});
          },
          [=](const nrbf::Document& doc) {
            const auto* t = firstPair(doc, "friendsInvitedThisWeek").member("value")->as<nrbf::DateTime>();
            // An ASSERT inside a lambda leaves only that lambda; the test goes on with its next
            // step.
            ASSERT_TRUE(t);
            EXPECT_EQ(t->ticks, ticks);
            EXPECT_EQ(t->kind, kind);
          },
          [=](const GameData& g) {
            const auto entries = g.friendsInvitedThisWeek->entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].second.ticks, ticks);
            EXPECT_EQ(entries[0].second.kind, kind);
          }};
}

std::vector<FidelityCase> fidelityCases() {
  return {
      friendOfKind("a friend's date in UTC", DateTime::Utc),
      friendOfKind("a friend's date of no kind", DateTime::Unspecified),
      friendOfKind("a friend's local date", DateTime::Local),
      friendOfKind("a friend's local date in the repeated hour", DateTime::LocalAmbiguous),
      {"a null leaderboards name", [](GameData& g) { g.leaderboardsName.reset(); },
       [](const nrbf::Document& doc) { EXPECT_TRUE(root(doc).member("leaderboardsName")->isNull()); },
       [](const GameData& g) { EXPECT_EQ(g.leaderboardsName, std::nullopt); }},
      {"an empty leaderboards name", [](GameData& g) { g.leaderboardsName = ""; },
       [](const nrbf::Document& doc) {
         // Together with the case before, this keeps null and empty apart: null has no string
         // record at all, while empty has one without text.
         const std::string* name = root(doc).member("leaderboardsName")->string();
         ASSERT_TRUE(name);
         EXPECT_EQ(*name, "");
       },
       [](const GameData& g) { EXPECT_EQ(g.leaderboardsName, ""); }},
      {"empty strings in three places",
       [](GameData& g) {
         g.leaderboardsName = "";
         g.musicPacks->add("", true);
         g.friendsInvitedThisWeek->add("", DateTime::fromCivil(2026, 1, 2));
       },
       [](const nrbf::Document& doc) {
         // The name, a music pack key and a friend key are all empty, yet only one record may hold
         // them.
         EXPECT_EQ(emptyStrings(doc), 1u);
         const nrbf::Record* name = root(doc).member("leaderboardsName")->record();
         // Compares addresses, not text: the key must refer to the very record that the name
         // refers to.
         EXPECT_EQ(firstPair(doc, "friendsInvitedThisWeek").member("key")->record(), name);
       },
       [](const GameData& g) {
         EXPECT_EQ(g.leaderboardsName, "");
         EXPECT_TRUE(g.musicPacks->contains(""));
         EXPECT_TRUE(g.friendsInvitedThisWeek->contains(""));
       }},
      {"equal strings that are not empty stay apart",
       [](GameData& g) {
         // The counterpart of the case above: sharing is for the empty string only, so the same
         // text set in two places must give two records.
         g.leaderboardsName = "calmMusic";
         g.skins.resize(1);
         g.skins[0].name = "calmMusic";
       },
       [](const nrbf::Document& doc) {
         const nrbf::Record* name = root(doc).member("leaderboardsName")->record();
         const nrbf::Record* skin = root(doc).member("skins")->record()->values[0].record();
         EXPECT_NE(skin->member("name")->record(), name);
       },
       [](const GameData& g) { EXPECT_EQ(g.skins[0].name, "calmMusic"); }},
  };
}

TEST(DotNetFidelity, AFileReadAndSavedAgainIsTheSameFile) {
  for (const FidelityCase& c : fidelityCases()) {
    SCOPED_TRACE(c.name);
    // A new GameData each time, so nothing set by one case reaches the next.
    GameData written;
    c.set(written);
    const auto bytes = savedata::serialize(written);
    Result<nrbf::Document> doc = savedata::readDocument(bytes);
    ASSERT_TRUE(doc) << doc.why();
    c.inFile(*doc);

    Result<GameData> loaded = savedata::deserialize(bytes, GameData{});
    ASSERT_TRUE(loaded) << loaded.why();
    c.loaded(*loaded);
    // Comparing bytes also catches what the case's own checks do not look at, such as the order of
    // records or a counter lost in loading.
    EXPECT_EQ(savedata::serialize(*loaded), bytes);
  }
}

}  // namespace
}  // namespace pv
