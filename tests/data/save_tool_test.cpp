#include "app/headless/save_tool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "data/data_fixture.h"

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
  for (auto& [k, v] : j.items()) keys.push_back(k);
  ASSERT_EQ(keys.size(), 37u);
  EXPECT_EQ(keys.front(), "treats");
  EXPECT_EQ(keys[10], "musicPacks");
  EXPECT_EQ(keys.back(), "showArrowToPause");
  EXPECT_EQ(j["settings"], ordered_json::parse(R"({"volume": 100.0, "enableSoundFX": true})"));
  EXPECT_EQ(j["skins"].size(), 6u);
  EXPECT_EQ(j["pickups"][13], ordered_json::parse(R"({"name": null, "priceFrequency": 0, "pricePower": 0,
                                                     "upgradedFrequency": false, "upgradedPower": false})"));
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

  std::ostringstream out3, err3;
  EXPECT_EQ(headless::saveCheck(fixturePath("no such file"), out3, err3), 1);
  EXPECT_NE(err3.str().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace pv
