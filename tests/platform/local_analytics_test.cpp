// The local analytics log: one JSON line per report, one open file, and a
// bounded size on disk.

#include "platform/local/local_analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"

namespace pv {
namespace {

class LocalAnalyticsLog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pawvale-analytics-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Clock::setFixed(DateTime::fromCivil(2026, 6, 1, 12, 0, 0));
  }
  void TearDown() override {
    Clock::useRealClock();
    std::filesystem::remove_all(dir);
  }
  // The "n" of every report in a file, in order; every line must be JSON.
  std::vector<std::int64_t> reportsIn(const std::filesystem::path& file) {
    std::vector<std::int64_t> ns;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(j.is_object()) << line;
      if (j.is_object() && j.contains("params")) ns.push_back(j["params"]["n"].get<std::int64_t>());
    }
    return ns;
  }
  std::filesystem::path dir;
};

TEST_F(LocalAnalyticsLog, TheFileIsOpenedOnceAndKeptOpen) {
  LocalAnalytics log(dir / "analytics.jsonl");
  log.logEvent("first", {{"n", std::int64_t{1}}});
  // Were the file opened for each report, the next would start a new file.
  std::filesystem::rename(dir / "analytics.jsonl", dir / "moved.jsonl");
  log.logEvent("second", {{"n", std::int64_t{2}}});
  log.setCurrentScreen("Home", "");
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
  EXPECT_EQ(reportsIn(dir / "moved.jsonl"), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(LocalAnalyticsLog, ABigLogTurnsIntoTheOlderFileAndANewOneStarts) {
  const std::uintmax_t limit = 400;
  // A log left by an earlier run counts toward the size.
  { std::ofstream(dir / "analytics.jsonl") << "{\"params\":{\"n\":0}}\n"; }
  std::ofstream(dir / "analytics.jsonl.1") << "{\"params\":{\"n\":-1}}\n";
  {
    LocalAnalytics log(dir / "analytics.jsonl", limit);
    for (std::int64_t n = 1; n <= 100; ++n) log.logEvent("event", {{"n", n}});
  }
  const auto current = reportsIn(dir / "analytics.jsonl");
  const auto older = reportsIn(dir / "analytics.jsonl.1");
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), limit);
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl.1"), limit);
  // Nothing lost between the two files: the older one ends where the
  // current one begins, and the current one ends with the last report.
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(current.back(), 100);
  EXPECT_EQ(older.back() + 1, current.front());
  for (std::size_t i = 1; i < current.size(); ++i) EXPECT_EQ(current[i], current[i - 1] + 1);
  for (std::size_t i = 1; i < older.size(); ++i) EXPECT_EQ(older[i], older[i - 1] + 1);
  // Only the two files: no third one piles up.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

TEST_F(LocalAnalyticsLog, ALogThatIsNoPlainFileIsLeftAloneWithoutWaiting) {
  // A fifo with no reader would block a plain open for writing for ever.
  ASSERT_EQ(::mkfifo((dir / "analytics.jsonl").c_str(), 0644), 0);
  Debug::Capture captured;
  {
    LocalAnalytics log(dir / "analytics.jsonl");
    for (std::int64_t n = 1; n <= 3; ++n) log.logEvent("event", {{"n", n}});
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "analytics.jsonl"));
  ASSERT_EQ(captured.count(LogLevel::Warning), 1);  // said once
  EXPECT_NE(captured.lines()[0].text.find("analytics.jsonl is not a plain file; analytics are not kept"),
            std::string::npos)
      << captured.lines()[0].text;
}

}  // namespace
}  // namespace pv
