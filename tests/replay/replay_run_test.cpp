// Recording a run and playing it back with the game itself: the replay ends
// with the very same scene dump and save file, and a replay whose input was
// changed stops at the first scene check after the change, saying so.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Touches, keys, a game pad, a purchase in the store and a paid continue.
const char* kScript = R"(scene Menu
frames 1
press ConfirmOver13Button
frames 1
press SetScreenGetMoreTreatsButton
frames 1
press Buy50
frames 1
store approve
frames 2
press Canvas/GetMoreTreatsPanel/BackButton
frames 1
pad down
frames 2
key tab
frames 2
press StartGameButton
scene Game
frames 2
tap 640 360
frames 3
swipe up
frames 20
key up
frames 10
key down
frames 10
touch began 600 300
frames 3
touch moved 600 400
touch ended 600 500
frames 20
key up
until Canvas/SaveMePanel active true 600
wait 1
press SaveMeButton
wait 3
key pause
frames 30
key pause
wait 2
)";

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pawvale-replay-test-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "run.pvs") << kScript;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with these arguments; the exit status, standard error in `err`.
  int run(const std::string& args, std::string* err = nullptr) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" PAWVALE_BINARY "' " + args + " >'" +
                      (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    if (err) *err = read(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string p(const char* name) const {
    std::string quoted(1, '\'');
    quoted += (dir / name).string();
    quoted += '\'';
    return quoted;
  }

  // Records the script's run into replay.json, its dump and its save file.
  void record(const std::string& more = "") {
    ASSERT_EQ(
        run("--headless --seed 11 --clock 2026-06-01T12:00:00 --data-dir " + p("recorded") + " --script " +
            p("run.pvs") + " --record " + p("replay.json") + " --dump " + p("recorded.json") + more),
        0)
        << read(dir / "err.txt");
  }

  fs::path dir;
};

TEST_F(ReplayRun, PlayingBackGivesTheRecordedDumpAndSaveFileByteForByte) {
  record();
  auto replay = nlohmann::json::parse(read(dir / "replay.json"));
  // What the run was made of is all there.
  std::set<std::string> kinds;
  for (auto& e : replay["input"]) kinds.insert(e[1].get<std::string>());
  for (const char* kind : {"touches", "pointer", "press", "key", "command", "device", "store"})
    EXPECT_TRUE(kinds.count(kind)) << kind;

  ASSERT_EQ(
      run("--replay " + p("replay.json") + " --data-dir " + p("replayed") + " --dump " + p("replayed.json")),
      0)
      << read(dir / "err.txt");
  EXPECT_NE(read(dir / "out.txt").find("the same as the recording"), std::string::npos);
  std::string recordedDump = read(dir / "recorded.json"), replayedDump = read(dir / "replayed.json");
  ASSERT_FALSE(recordedDump.empty());
  EXPECT_TRUE(recordedDump == replayedDump) << "the dumps differ";
  std::string recordedSave = read(dir / "recorded" / "data"), replayedSave = read(dir / "replayed" / "data");
  ASSERT_FALSE(recordedSave.empty());
  EXPECT_TRUE(recordedSave == replayedSave) << "the save files differ";
  // The purchase and the continue happened: 50000 treats bought, 500 paid.
  EXPECT_NE(recordedDump.find("\"treats\": \"49500\""), std::string::npos);
}

// The phone layout builds other screens and answers touches elsewhere: the
// replay keeps it and plays back in it, without being told.
TEST_F(ReplayRun, ARunInThePhoneLayoutPlaysBackInIt) {
  record(" --layout phone");
  auto replay = nlohmann::json::parse(read(dir / "replay.json"));
  bool kept = false;
  for (auto& e : replay["input"])
    if (e[1] == "layout" && e[0] == 0) kept = true;
  EXPECT_TRUE(kept) << "no layout before the first frame";
  ASSERT_EQ(
      run("--replay " + p("replay.json") + " --data-dir " + p("replayed") + " --dump " + p("replayed.json")),
      0)
      << read(dir / "err.txt");
  EXPECT_TRUE(read(dir / "recorded.json") == read(dir / "replayed.json")) << "the dumps differ";
}

TEST_F(ReplayRun, OneChangedInputFailsAtTheFirstSceneCheckAfterIt) {
  record();
  auto replay = nlohmann::json::parse(read(dir / "replay.json"));
  // The first key press in the run goes the other way.
  long long changedAt = -1;
  for (auto& e : replay["input"])
    if (e[1] == "key" && e[2] == "up") {
      e[2] = "down";
      changedAt = e[0].get<long long>();
      break;
    }
  ASSERT_GE(changedAt, 0);
  std::ofstream(dir / "changed.json") << replay.dump();

  std::string err;
  EXPECT_EQ(run("--replay " + p("changed.json") + " --data-dir " + p("replayed"), &err), 1);
  long long every = replay["checks"]["every"].get<long long>();
  long long firstCheck = (changedAt / every + 1) * every;
  EXPECT_NE(err.find("differs from the recording at frame " + std::to_string(firstCheck) + " "),
            std::string::npos)
      << err;
  // The game's own log comes first; the verdict is the last line.
  std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
  EXPECT_EQ(last.rfind("pawvale: the replay differs", 0), 0u) << err;
}

TEST_F(ReplayRun, AReplayNeedsAnEmptyDataFolderAndNeverTouchesAPlayersSave) {
  record();
  std::string before = read(dir / "recorded" / "data");
  std::string err;
  EXPECT_EQ(run("--replay " + p("replay.json") + " --data-dir " + p("recorded"), &err), 2);
  EXPECT_NE(err.find("empty folder"), std::string::npos) << err;
  EXPECT_EQ(read(dir / "recorded" / "data"), before);
}

TEST_F(ReplayRun, ADamagedReplayStopsBeforeTheGameStartsWithOneLine) {
  struct Case {
    const char* content;
    const char* says;
  };
  const Case cases[] = {
      {"not json at all", "not valid JSON"},
      {"{\"format\": \"pawvale replay\", \"version\": 99}", "format version 99"},
      {"[1, 2, 3]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad.json") << c.content;
    std::string err;
    EXPECT_EQ(run("--replay " + p("bad.json") + " --headless", &err), 2) << c.content;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
