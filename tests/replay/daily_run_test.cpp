// The daily run: its random numbers come from the day's date, so the same
// day, settings and input give the same run whatever --seed says and whatever
// the session played before it, and another day gives another run. The best
// daily run of each day is kept as a replay anyone can check; a replay whose
// score, input or game version was changed is refused, saying why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A first run left early (the home screen then offers the daily run), then
// `history` (what else the session did), then the daily run: its input counts
// from the press, and it is played to its end.
std::string session(const std::string& history) {
  return R"(scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 2
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 2
)" + history +
         R"(press DailyRunButton
scene Game
frames 40
key up
frames 50
key up
frames 70
key down
frames 30
swipe down
until Canvas/GameOverPanel/DailyResultCard active true 900
frames 3
)";
}

class DailyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pawvale-daily-test-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(const std::string& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" PAWVALE_BINARY "' " + args + " >'" +
                      (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    if (out) *out = read(dir / "out.txt");
    if (err) *err = read(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string p(const std::string& name) const {
    std::string quoted(1, '\'');
    quoted += (dir / name).string();
    quoted += '\'';
    return quoted;
  }

  // Plays a session into data folder `name`; returns its kept daily replay.
  nlohmann::json play(const std::string& name, const std::string& seed, const std::string& clock,
                      const std::string& history, const std::string& day) {
    std::ofstream(dir / (name + ".pvs")) << session(history);
    std::string err;
    EXPECT_EQ(run("--headless --seed " + seed + " --clock " + clock + " --data-dir " + p(name) +
                      " --script " + p(name + ".pvs"),
                  nullptr, &err),
              0)
        << err;
    fs::path kept = dir / name / ("daily-" + day + ".json");
    EXPECT_TRUE(fs::exists(kept)) << name;
    return fs::exists(kept) ? nlohmann::json::parse(read(kept)) : nlohmann::json();
  }

  fs::path dir;
};

TEST_F(DailyRun, TheSameDayAndInputGiveTheSameRunWhateverTheSeedAndAnotherDayAnother) {
  nlohmann::json a = play("a", "1", "2027-01-04T10:00:00", "", "2027-01-04");
  // Another seed, another time of the day, and a session that did more first.
  nlohmann::json b =
      play("b", "987654321", "2027-01-04T18:30:00",
           "press RecordsButton\nframes 20\npress RecordsBackButton\nframes 200\n", "2027-01-04");
  nlohmann::json c = play("c", "1", "2027-01-05T10:00:00", "", "2027-01-05");
  ASSERT_TRUE(a.is_object() && b.is_object() && c.is_object());
  EXPECT_GT(a["checks"]["hashes"].size(), 3u);
  EXPECT_EQ(a["daily"]["score"], b["daily"]["score"]);
  EXPECT_EQ(a["checks"]["hashes"], b["checks"]["hashes"]);
  EXPECT_EQ(a["end"]["dump"], b["end"]["dump"]);
  // The first check already sees another day's items.
  EXPECT_NE(a["checks"]["hashes"][0], c["checks"]["hashes"][0]);

  // The records know the day and its streak.
  auto records = nlohmann::json::parse(read(dir / "a" / "records.json"));
  EXPECT_EQ(records["daily"]["days"][0][0], "2027-01-04");
  EXPECT_EQ(records["daily"]["days"][0][1], a["daily"]["score"]);
  EXPECT_EQ(records["daily"]["streak"], 1);
}

TEST_F(DailyRun, AKeptReplayChecksAndTamperedOnesAreRefusedWithTheirReason) {
  nlohmann::json kept = play("a", "5", "2027-01-04T10:00:00", "", "2027-01-04");
  ASSERT_TRUE(kept.is_object());
  std::ofstream(dir / "kept.json") << kept.dump();
  std::string out, err;
  ASSERT_EQ(run("--headless --replay " + p("kept.json"), &out, &err), 0) << err;
  int score = kept["daily"]["score"].get<int>();
  EXPECT_NE(out.find("Checked: this run scores " + std::to_string(score) + "\n"), std::string::npos) << out;

  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a higher score", [](auto& j) { j["daily"]["score"] = j["daily"]["score"].template get<int>() + 100; },
       1, "Not checked: the replay says its daily run scored"},
      {"other input",
       [](auto& j) {
         for (auto& e : j["input"])
           if (e[1] == "key" && e[2] == "up") {
             e[2] = "down";
             break;
           }
       },
       1, "Not checked: the replay differs from the recording at frame"},
      {"another version", [](auto& j) { j["game"] = "0.0.1"; }, 2, "made by version 0.0.1"},
      {"another day", [](auto& j) { j["daily"]["day"] = "2027-01-05"; }, 1,
       "Not checked: the replay differs"},
      {"no day at all", [](auto& j) { j["daily"]["day"] = "2027-13-45"; }, 2,
       "Not checked: the file is damaged"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = kept;
    c.change(j);
    std::ofstream(dir / "changed.json", std::ios::trunc) << j.dump();
    EXPECT_EQ(run("--headless --replay " + p("changed.json"), &out, &err), c.status) << c.what << "\n" << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << "\n" << err;
    EXPECT_EQ(out.find("Checked"), std::string::npos) << c.what;
  }
  // A damaged file: cut short.
  std::string text = kept.dump();
  std::ofstream(dir / "cut.json", std::ios::trunc) << text.substr(0, text.size() / 2);
  EXPECT_EQ(run("--headless --replay " + p("cut.json"), &out, &err), 2);
  EXPECT_NE(err.find("not valid JSON"), std::string::npos) << err;
}

TEST_F(DailyRun, DailyStartsTheDaysRunStraightAwayAndRefusesANonDate) {
  std::string err;
  ASSERT_EQ(run("--headless --daily 2027-01-04 --data-dir " + p("d") + " --seconds 5 --dump " + p("d.json"),
                nullptr, &err),
            0)
      << err;
  auto dump = nlohmann::json::parse(read(dir / "d.json"));
  EXPECT_EQ(dump["scene"], "Game");
  EXPECT_EQ(run("--headless --daily 2027-02-30", nullptr, &err), 2);
  EXPECT_NE(err.find("--daily"), std::string::npos) << err;
}

}  // namespace
