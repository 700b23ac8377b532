// The personal records: what runs add, the daily streak across a gap,
// midnight and a clock set back, a bounded file, and a damaged file replaced
// with a notice while the save file stays as it was.

#include "data/records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "run_state/daily_run.h"

namespace pv {
namespace {

std::string readText(const std::filesystem::path& p) {
  auto b = test::readBytes(p);
  return std::string(b.begin(), b.end());
}

long long dayAt(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  Clock::setFixed(DateTime::fromCivil(y, mo, d, h, mi, s));
  return daily::today().number();
}

TEST(RecordsStreak, GrowsDayByDayAndStartsAgainAfterAGap) {
  Records r;
  long long d = daily::Day{2027, 1, 4}.number();
  records::addDaily(r, d, 100);
  records::addDaily(r, d + 1, 50);
  records::addDaily(r, d + 2, 70);
  EXPECT_EQ(r.streak, 3);
  // A day missed: the next daily run starts a new streak; the best one stays.
  records::addDaily(r, d + 4, 10);
  EXPECT_EQ(r.streak, 1);
  EXPECT_EQ(r.bestStreak, 3);
  // Shown on the screen: broken once a whole day has passed without one.
  EXPECT_EQ(records::streakOn(r, d + 4), 1);
  EXPECT_EQ(records::streakOn(r, d + 5), 1);
  EXPECT_EQ(records::streakOn(r, d + 6), 0);
}

TEST(RecordsStreak, TwoRunsEitherSideOfMidnightAreTwoDaysInARow) {
  Records r;
  long long late = dayAt(2027, 1, 4, 23, 59, 59);
  long long early = dayAt(2027, 1, 5, 0, 0, 1);
  Clock::useRealClock();
  EXPECT_EQ(early, late + 1);
  records::addDaily(r, late, 40);
  records::addDaily(r, early, 30);
  EXPECT_EQ(r.streak, 2);
  // And across the end of a month and a year.
  Records y;
  records::addDaily(y, daily::Day{2026, 12, 31}.number(), 1);
  records::addDaily(y, daily::Day{2027, 1, 1}.number(), 1);
  EXPECT_EQ(y.streak, 2);
}

TEST(RecordsStreak, AClockSetBackNeitherBreaksNorGrowsIt) {
  Records r;
  long long d = daily::Day{2027, 1, 10}.number();
  records::addDaily(r, d - 1, 10);
  records::addDaily(r, d, 20);
  ASSERT_EQ(r.streak, 2);
  // The clock now says two days ago: that day's score is kept, the streak stands.
  EXPECT_TRUE(records::addDaily(r, d - 2, 99));
  EXPECT_EQ(r.streak, 2);
  EXPECT_EQ(r.lastDailyDay, d);
  EXPECT_EQ(records::streakOn(r, d - 2), 2);
  EXPECT_EQ(records::bestOfDay(r, d - 2), 99);
  // The same day twice counts once.
  records::addDaily(r, d, 5);
  EXPECT_EQ(r.streak, 2);
  EXPECT_EQ(records::bestOfDay(r, d), 20);
  records::addDaily(r, d + 1, 1);
  EXPECT_EQ(r.streak, 3);
}

TEST(RecordsDaily, KeepsTheBestOfEachOfTheLast30Days) {
  Records r;
  long long d = daily::Day{2027, 1, 4}.number();
  for (int i = 0; i < 45; ++i) records::addDaily(r, d + i, i);
  ASSERT_EQ(r.dailyBests.size(), Records::kDailyDays);
  EXPECT_EQ(r.dailyBests.front().day, d + 15);
  EXPECT_EQ(r.dailyBests.back().day, d + 44);
  EXPECT_TRUE(records::addDaily(r, d + 44, 100));
  EXPECT_FALSE(records::addDaily(r, d + 44, 50));
  EXPECT_EQ(records::bestOfDay(r, d + 44), 100);
  // A day older than the window is not kept (and is no best).
  EXPECT_FALSE(records::addDaily(r, d, 1000));
  EXPECT_EQ(records::bestOfDay(r, d), -1);
}

TEST(RecordsRuns, BestPerDifficultyAndSpawnModeAndItemsByKind) {
  Records r;
  records::addRun(r, 2, 1, 300, 61.5);
  records::addRun(r, 2, 1, 200, 10);
  records::addRun(r, 0, 0, 50, 5);
  records::addRun(r, 99, 7, 10, 1);  // out of range: the last difficulty, columns
  EXPECT_EQ(r.runsPlayed, 4);
  EXPECT_DOUBLE_EQ(r.secondsPlayed, 77.5);
  EXPECT_EQ(r.best[2][1], 300);
  EXPECT_EQ(r.best[0][0], 50);
  EXPECT_EQ(r.best[4][1], 10);
  records::addItem(r, "Doggo", 2);
  records::addItem(r, "Milk", 0);
  records::addItem(r, "NoSuchKind", 3);
  records::addLivesLost(r, "Poison", 1);
  EXPECT_EQ(r.caught.at("Doggo"), 1);
  EXPECT_EQ(r.livesLost.at("Doggo"), 2);
  EXPECT_EQ(r.caught.at("Milk"), 1);
  EXPECT_FALSE(r.livesLost.contains("Milk"));
  EXPECT_FALSE(r.caught.contains("NoSuchKind"));
  EXPECT_EQ(r.livesLost.at("Poison"), 1);
}

TEST(RecordsFile, ReadsBackWhatItWrote) {
  Records r;
  records::addRun(r, 1, 0, 123, 45.25);
  records::addItem(r, "LuckUp", 0);
  long long d = daily::Day{2027, 1, 4}.number();
  records::addDaily(r, d, 77);
  records::addDaily(r, d + 1, 88);
  auto back = records::fromText(records::toText(r));
  ASSERT_TRUE(back) << back.why();
  EXPECT_EQ(*back, r);
}

// One mutation of a good file each; every one is refused with a reason.
TEST(RecordsFile, RefusesWhatIsNotARecordsFile) {
  Records r;
  records::addDaily(r, daily::Day{2027, 1, 4}.number(), 5);
  nlohmann::json good = nlohmann::json::parse(records::toText(r));
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
  };
  const std::vector<Case> cases = {
      {"another format", [](auto& j) { j["format"] = "pawvale replay"; }},
      {"a newer version", [](auto& j) { j["version"] = 2; }},
      {"a negative count", [](auto& j) { j["runsPlayed"] = -1; }},
      {"a text for a count", [](auto& j) { j["runsPlayed"] = "7"; }},
      {"a time that is no number", [](auto& j) { j["secondsPlayed"] = nullptr; }},
      {"four difficulties", [](auto& j) { j["best"].erase(0); }},
      {"a best score too large", [](auto& j) { j["best"][0][0] = 1LL << 40; }},
      {"a caught count below zero", [](auto& j) { j["caught"]["Milk"] = -3; }},
      {"a day that is no date", [](auto& j) { j["daily"]["days"][0][0] = "2027-02-30"; }},
      {"the same day twice", [](auto& j) { j["daily"]["days"].push_back(j["daily"]["days"][0]); }},
      {"no daily part", [](auto& j) { j.erase("daily"); }},
      {"31 days",
       [](auto& j) {
         for (int i = 1; i <= 30; ++i)
           j["daily"]["days"].push_back(
               {std::string("2026-12-") + (i < 10 ? "0" : "") + std::to_string(i), 1});
       }},
  };
  for (const Case& c : cases) {
    nlohmann::json j = good;
    c.change(j);
    auto read = records::fromText(j.dump());
    EXPECT_FALSE(read) << c.what;
  }
  EXPECT_FALSE(records::fromText("{\"format\": \"pawvale records\""));
  EXPECT_FALSE(records::fromText(std::string(records::kMaxFileBytes + 1, ' ')));
  // A kind this version does not know is no damage.
  nlohmann::json j = good;
  j["caught"]["SomeFutureKind"] = 4;
  EXPECT_TRUE(records::fromText(j.dump()));
}

class RecordsOnDisk : public test::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    records::reload();
  }
  void TearDown() override {
    records::reload();
    DataDirTest::TearDown();
  }
};

TEST_F(RecordsOnDisk, ADamagedFileIsSetAsideWithANoticeAndNothingElseIsLost) {
  std::ofstream(dir / "data", std::ios::binary) << "the save file's bytes";
  std::ofstream(dir / "preferences.json") << "{\"reducedMotion\": true}\n";
  std::ofstream(dir / records::kFileName) << "{\"format\": \"pawvale records\", \"runsPl";
  Records& r = records::shared();
  EXPECT_EQ(r, Records{});
  std::string notice = records::takeNotice();
  EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
  EXPECT_EQ(records::takeNotice(), "");  // told once
  EXPECT_TRUE(std::filesystem::exists(dir / records::kDamagedName));
  EXPECT_FALSE(std::filesystem::exists(dir / records::kFileName));
  // New records go on from here, and the save and preferences are untouched.
  records::addRun(r, 0, 0, 10, 1);
  ASSERT_TRUE(records::save());
  auto back = records::fromText(readText(dir / records::kFileName));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->runsPlayed, 1);
  EXPECT_EQ(readText(dir / "data"), "the save file's bytes");
  EXPECT_EQ(readText(dir / "preferences.json"), "{\"reducedMotion\": true}\n");
}

TEST_F(RecordsOnDisk, AFileLargerThanTheLimitIsNotReadAtAll) {
  std::ofstream(dir / records::kFileName) << std::string(records::kMaxFileBytes + 10, '{');
  EXPECT_EQ(records::shared(), Records{});
  EXPECT_NE(records::takeNotice(), "");
  EXPECT_EQ(std::filesystem::file_size(dir / records::kDamagedName), records::kMaxFileBytes + 10);
}

TEST_F(RecordsOnDisk, AFolderInItsPlaceIsSetAsideToo) {
  std::filesystem::create_directories(dir / records::kFileName / "inside");
  EXPECT_EQ(records::shared(), Records{});
  EXPECT_NE(records::takeNotice(), "");
  records::addRun(records::shared(), 0, 0, 1, 1);
  EXPECT_TRUE(records::save());
}

TEST_F(RecordsOnDisk, ClearingRemovesTheRecordsAndLeavesTheSaveFile) {
  std::ofstream(dir / "data", std::ios::binary) << "progress";
  records::addRun(records::shared(), 1, 0, 500, 30);
  ASSERT_TRUE(records::save());
  records::clear();
  EXPECT_EQ(records::shared(), Records{});
  EXPECT_FALSE(std::filesystem::exists(dir / records::kFileName));
  EXPECT_EQ(readText(dir / "data"), "progress");
  records::reload();
  EXPECT_EQ(records::shared(), Records{});
}

}  // namespace
}  // namespace pv
