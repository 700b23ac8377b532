/*
 * Runs the save tool's show and check commands on files and compares status, output and error
 * text. Some inputs are stored fixtures; the others start as a GameData turned into an
 * nrbf::Document, which a test alters record by record before writing it to a temporary file. That
 * detour makes files that plain serializing of a GameData would not give, such as shared records,
 * unknown members and nulls in odd places.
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

std::filesystem::path fixturePath(const char* name) {
  return std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fixtures" / "nrbf" / name;
}

TEST(SaveShow, PrintsEveryMemberInFileOrderWithLocalDatesAndDictionariesInSlotOrder) {
  std::ostringstream out, err;
  ASSERT_EQ(headless::saveShow(fixturePath("two_friends.bin"), out, err), 0) << err.str();
  ordered_json j = ordered_json::parse(out.str());
  std::vector<std::string> keys;
  // ordered_json keeps the order of the text it parsed, so the positions checked below are those
  // of the printout.
  for (auto& [k, v] : j.items()) keys.push_back(k);
  ASSERT_EQ(keys.size(), 37u);
  EXPECT_EQ(keys.front(), "treats");
  EXPECT_EQ(keys[10], "musicPacks");
  EXPECT_EQ(keys.back(), "showArrowToPause");
  EXPECT_EQ(j["settings"], ordered_json::parse(R"({"volume": 100.0, "enableSoundFX": true})"));
  EXPECT_EQ(j["skins"].size(), 6u);
  EXPECT_EQ(j["pickups"][13], ordered_json::parse(R"({"name": null, "priceFrequency": 0, "pricePower": 0,
                                                     "upgradedFrequency": false, "upgradedPower": false})"));
  // Comparing the dumped text pins the order of the entries as well as their values.
  EXPECT_EQ(j["musicPacks"].dump(), R"({"calmMusic":false,"mediumMusic":true,"bouncyMusic":true})");
  EXPECT_EQ(j["friendsInvitedThisWeek"].dump(),
            R"({"1234567890":"2024-03-30T21:15:00","9876543210":"2024-07-14T08:05:09"})");
  EXPECT_EQ(j["invitesSoFar"], 2);
  EXPECT_EQ(j["leaderboardsName"], "");
  EXPECT_TRUE(err.str().empty());
}

// A save with a member the game does not know: a chain of arrays, each of
// whose items all refer to the next array (width^levels paths to the last),
// and a skin name that is the leaderboards name's string record (long: short
// strings are shown wherever they are used).
std::vector<std::uint8_t> saveWithSharedRecords(int levels, int width) {
  GameData g;
  // Two skins, because the second one's name is replaced below.
  g.skins.resize(2);
  g.leaderboardsName = std::string(100, 'W');
  nrbf::Document doc = savedata::toDocument(g);
  nrbf::Record& root = const_cast<nrbf::Record&>(*doc.root);
  // The class description is changed as a copy and then put in place of the root's. Its member
  // list and the root's values run in parallel, so the added "extra" needs the value pushed at the
  // end of the root's values.
  auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
  info->members.push_back({"extra", nrbf::TypeInfo::object()});
  root.classInfo = doc.keep(info);
  // The chain is built from its far end: each new array points all its items at the one before,
  // and next ends up at the outermost array. The addresses are held across later add calls, so
  // records in doc must not move.
  const nrbf::Record* next = &doc.addString("the end");
  for (int level = 0; level < levels; ++level) {
    nrbf::Record& a = doc.addArray(nrbf::TypeInfo::object(), static_cast<std::size_t>(width));
    for (auto& item : a.values) item = nrbf::Value(next);
    next = &a;
  }
  root.values.push_back(nrbf::Value(next));
  const nrbf::Record* skins = root.member("skins")->record();
  // Copies the reference, not the text, so both members lead to one string record. Index 3 has to
  // be the skin's name, which the test reads back as skins[1].name.
  const_cast<nrbf::Record*>(skins->values[1].record())->values[3] = *root.member("leaderboardsName");
  return nrbf::write(doc);
}

TEST(SaveShow, ShowsARecordThatSeveralValuesShareOnceAndRefersToItAfterwards) {
  // 24 levels of 4 items are just 96 references in the file, but 4^24, about 281 million million,
  // paths to the last string. Printing each path in full would never finish.
  const auto bytes = saveWithSharedRecords(24, 4);
  const auto file = std::filesystem::temp_directory_path() / ("pawvale-shared-" + std::to_string(::getpid()));
  test::writeBytes(file, bytes);
  std::ostringstream out, err;
  ASSERT_EQ(headless::saveShow(file, out, err), 0) << err.str();
  std::filesystem::remove(file);
  EXPECT_LT(out.str().size(), 16 * bytes.size()) << "the output grows with the paths, not the file";

  ordered_json j = ordered_json::parse(out.str());
  // The skins come first in file order.
  EXPECT_EQ(j["skins"][1]["name"]["$value"], std::string(100, 'W'));
  // The first use prints the record as $value with an $id; a later use prints just a $ref holding
  // that $id.
  EXPECT_EQ(j["leaderboardsName"], (ordered_json{{"$ref", j["skins"][1]["name"]["$id"]}}));
  const ordered_json& top = j["extra"];  // only the root refers to it
  ASSERT_TRUE(top.is_array());
  ASSERT_EQ(top.size(), 4u);
  // top[0] is wrapped in $value because four items share its array, while top itself is printed
  // bare.
  const ordered_json& second = top[0]["$value"];
  ASSERT_TRUE(second.is_array());
  for (int i = 1; i < 4; ++i) EXPECT_EQ(top[i], (ordered_json{{"$ref", top[0]["$id"]}}));
  // One level further down the same rule holds, so sharing is also noticed inside a record that is
  // itself shared.
  EXPECT_EQ(second[1], (ordered_json{{"$ref", second[0]["$id"]}}));
}

// A member name written once in the file is shown with every object of its
// class: many small objects of a class with a long member name.
TEST(SaveShow, ShowsOnlyAsMuchAsTheFileSizeAllowsAndSaysSo) {
  GameData g;
  nrbf::Document doc = savedata::toDocument(g);
  nrbf::Record& root = const_cast<nrbf::Record&>(*doc.root);
  auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
  info->members.push_back({"extra", nrbf::TypeInfo::object()});
  root.classInfo = doc.keep(info);
  // With 2000 objects and a name of 10,000 letters, the names alone would print as 20,000,000
  // characters, far more than the limit checked below.
  auto wordy = std::make_shared<nrbf::ClassInfo>(
      nrbf::ClassInfo{"Wordy",
                      savedata::gameLibrary,
                      {{std::string(10'000, 'm'), nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Int32)}}});
  nrbf::Record& all = doc.addArray(nrbf::TypeInfo::object(), 2000);
  for (auto& item : all.values) {
    nrbf::Record& o = doc.addClass(wordy);
    o.values[0] = nrbf::Primitive(std::int32_t{1});
    item = nrbf::Value(&o);
  }
  root.values.push_back(nrbf::Value(&all));
  const auto bytes = nrbf::write(doc);
  const auto file = std::filesystem::temp_directory_path() / ("pawvale-wordy-" + std::to_string(::getpid()));
  test::writeBytes(file, bytes);
  std::ostringstream out, err;
  // A shortened printout still counts as success; the notice about it goes to the error stream.
  EXPECT_EQ(headless::saveShow(file, out, err), 0);
  std::filesystem::remove(file);

  EXPECT_LT(out.str().size(), 2 * (16 * bytes.size() + (1 << 20)));
  EXPECT_NE(err.str().find("shown only in part"), std::string::npos) << err.str();
  // Parsing also proves that the cut leaves well-formed JSON, with its brackets closed.
  ordered_json j = ordered_json::parse(out.str());
  EXPECT_EQ(j["treats"], 0);
  ASSERT_TRUE(j["extra"].is_array());
  EXPECT_LT(j["extra"].size(), 2000u);
  // The last item of the cut array carries the "..." mark, so a reader of the output alone can see
  // that items are left out.
  EXPECT_NE(j["extra"].back().dump().find("..."), std::string::npos) << j["extra"].back().dump();
}

TEST(SaveCheck, AcceptsAGoodFileAndExplainsABadOne) {
  std::ostringstream out, err;
  EXPECT_EQ(headless::saveCheck(fixturePath("fresh_6_4_14.bin"), out, err), 0);
  EXPECT_NE(out.str().find(": ok"), std::string::npos);

  // A Mono file, but not a GameData.
  std::ostringstream out2, err2;
  EXPECT_EQ(headless::saveCheck(fixturePath("mixed_graph.bin"), out2, err2), 1);
  EXPECT_NE(err2.str().find("not a GameData"), std::string::npos) << err2.str();
  // Show refuses the same file with the same status instead of printing what it can.
  EXPECT_EQ(headless::saveShow(fixturePath("mixed_graph.bin"), out2, err2), 1);

  std::ostringstream out3, err3;
  EXPECT_EQ(headless::saveCheck(fixturePath("no such file"), out3, err3), 1);
  EXPECT_NE(err3.str().find("no file"), std::string::npos) << err3.str();
}

// `save check` judges a file the way the game loads it: a member the game
// always writes that is missing is damage; catalogue items past the game's
// own catalogue are not taken, so a null there is fine.
TEST(SaveCheck, JudgesMissingMembersAndNullsPastTheCatalogueAsTheGameDoes) {
  // Each edit gets a document made from sound data, just before it is written, so a case differs
  // from "untouched" by its one change. The text in says may be in either stream: ": ok" goes to
  // the output, complaints to the errors.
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
         // Member 0 is treats. Its value stays in place, so the name is the one thing that no
         // longer fits.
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
  const auto file = std::filesystem::temp_directory_path() / ("pawvale-check-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData g;
    // Two skins more than the catalogue has: with N entries the last index is N + 1, so
    // values.back() in the cases above lies past the catalogue and values[0] inside it.
    g.skins.resize(catalogue::skinEntries.size() + 2);
    g.backgrounds.resize(catalogue::backgroundEntries.size());
    g.pickups.resize(catalogue::pickupEntries.size());
    nrbf::Document doc = savedata::toDocument(g);
    c.edit(doc, const_cast<nrbf::Record&>(*doc.root));
    // The cases share one path; each write replaces the file of the case before.
    test::writeBytes(file, nrbf::write(doc));
    std::ostringstream out, err;
    EXPECT_EQ(headless::saveCheck(file, out, err), c.status);
    EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pv
