/*
 * Calls the show and check commands as plain functions on reference files and on edited saves, and
 * looks at their status and their two text streams. A good file gives status 0 with the result on
 * `out`; a bad one gives 1 with the reason on `err`. The edited saves start as a GameData turned
 * into a document, which is patched and written to one temporary file.
 */
#include "app/headless/save_tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/data_fixture.h"
#include "data/game_data.h"

namespace pv {
namespace {

using nlohmann::ordered_json;

// The build has to define PAWVALE_SOURCE_DIR; with it the fixtures are found whatever the working
// directory is.
std::filesystem::path fixturePath(const char* name) {
  return std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fixtures" / "nrbf" / name;
}

TEST(SaveShow, PrintsEveryMemberInFileOrderWithLocalDatesAndDictionariesInSlotOrder) {
  std::ostringstream out, err;
  ASSERT_EQ(headless::saveShow(fixturePath("two_friends.bin"), out, err), 0) << err.str();
  // ordered_json keeps the keys as they were printed. The plain json type would sort them and hide
  // a wrong order.
  ordered_json j = ordered_json::parse(out.str());
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  ASSERT_EQ(keys.size(), 37u);
  EXPECT_EQ(keys.front(), "treats");
  EXPECT_EQ(keys[10], "musicPacks");
  EXPECT_EQ(keys.back(), "showArrowToPause");
  EXPECT_EQ(j["settings"], ordered_json::parse(R"({"volume": 100.0, "enableSoundFX": true})"));
  EXPECT_EQ(j["skins"].size(), 6u);
  EXPECT_EQ(j["pickups"][13], ordered_json::parse(R"({"name": null, "priceFrequency": 0, "pricePower": 0,
                                                     "upgradedFrequency": false, "upgradedPower": false})"));
  // Compared as text so that the order of the keys counts, which for a dictionary is its slot
  // order.
  EXPECT_EQ(j["musicPacks"].dump(), R"({"calmMusic":false,"mediumMusic":true,"bouncyMusic":true})");
  EXPECT_EQ(j["friendsInvitedThisWeek"].dump(),
            R"({"1234567890":"2024-03-30T21:15:00","9876543210":"2024-07-14T08:05:09"})");
  EXPECT_EQ(j["invitesSoFar"], 2);
  EXPECT_EQ(j["leaderboardsName"], "");
  EXPECT_TRUE(err.str().empty());
}

TEST(SaveCheck, AcceptsAGoodFileAndExplainsABadOne) {
  std::ostringstream out, err;
  EXPECT_EQ(headless::saveCheck(fixturePath("fresh_6_4_14.bin"), out, err), 0);
  EXPECT_NE(out.str().find(": ok"), std::string::npos);

  // A Mono file, but not a GameData.
  std::ostringstream out2, err2;
  EXPECT_EQ(headless::saveCheck(fixturePath("mixed_graph.bin"), out2, err2), 1);
  EXPECT_NE(err2.str().find("not a GameData"), std::string::npos) << err2.str();
  EXPECT_EQ(headless::saveShow(fixturePath("mixed_graph.bin"), out2, err2), 1);

  // Fresh streams, so the text searched for cannot be left over from the checks above.
  std::ostringstream out3, err3;
  EXPECT_EQ(headless::saveCheck(fixturePath("no such file"), out3, err3), 1);
  EXPECT_NE(err3.str().find("cannot open"), std::string::npos);
}

// `save check` judges a file the way the game loads it: a member the game
// always writes that is missing is damage; catalogue items past the game's
// own catalogue are not taken, so a null there is fine.
TEST(SaveCheck, JudgesMissingMembersAndNullsPastTheCatalogueAsTheGameDoes) {
  struct Case {
    const char* name;
    std::function<void(nrbf::Document&, nrbf::Record&)> edit;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"untouched", [](nrbf::Document&, nrbf::Record&) {}, 0, ": ok"},
      {"treats renamed",
       [](nrbf::Document& doc, nrbf::Record& root) {
         auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
         // A renamed member keeps its place and value, so the file still parses as a document and
         // just the lookup by name fails.
         info->members[0].name = "treaRs";
         root.classInfo = doc.keep(info);
       },
       1, "GameData.treats is missing"},
      {"a null skin past the catalogue",
       [](nrbf::Document&, nrbf::Record& root) {
         const_cast<nrbf::Record*>(root.member("skins")->record())->values.back() = nrbf::Value();
       },
       0, ": ok"},
      {"a null skin inside the catalogue",
       [](nrbf::Document&, nrbf::Record& root) {
         const_cast<nrbf::Record*>(root.member("skins")->record())->values[0] = nrbf::Value();
       },
       1, "an item of GameData.skins is null"},
  };
  // The process id keeps test runs that go on at the same time from writing to the same file.
  const auto file = std::filesystem::temp_directory_path() / ("pawvale-check-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData g;
    // Two skins more than the catalogue has, so the last value lies past it and value 0 lies
    // inside. Those are the two places the cases set to null.
    g.skins.resize(catalogue::skinEntries.size() + 2);
    g.backgrounds.resize(catalogue::backgroundEntries.size());
    g.pickups.resize(catalogue::pickupEntries.size());
    nrbf::Document doc = savedata::toDocument(g);
    c.edit(doc, const_cast<nrbf::Record&>(*doc.root));
    test::writeBytes(file, nrbf::write(doc));
    std::ostringstream out, err;
    EXPECT_EQ(headless::saveCheck(file, out, err), c.status);
    // The expected text is on `out` for status 0 and on `err` for status 1, so joining the streams
    // lets one check serve both.
    EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pv
