// The balance report against the game's own autoplay: the same seeds played
// directly give the very runs the report lists, and the report's summary is
// what those runs add up to.

#include "app/balance/balance_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Treats bought and Hard picked (the settings open after a first, short run).
const char* kBuyTreats = R"(scene Menu
frames 1
press ConfirmOver13Button
frames 1
press StartGameButton
scene Game
wait 1
key pause
frames 2
press ButtonMainMenu
frames 2
press GoToMainMenuButton
scene Menu
frames 1
press SetScreenGetMoreTreatsButton
frames 1
press Buy50
frames 1
store approve
frames 2
press Canvas/GetMoreTreatsPanel/BackButton
frames 2
press SettingsButton
frames 1
dropdown DifficultyDropdown 2
frames 2
)";

// A file that can't be opened gives an empty string, so the caller's own check fails instead of
// this helper.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the game through the shell without a display in its environment. The arguments go in as
// they are, so callers must quote paths themselves. Standard output lands in `out` and error
// output is dropped. The result is the exit code, or -1 when the process did not exit normally,
// which no expected code matches.
int run(const std::string& args, const fs::path& out) {
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" PAWVALE_BINARY "' " + args;
  cmd += " >'";
  cmd += out.string();
  cmd += "' 2>/dev/null";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and most special characters from the shell; the path itself must not contain a
// single quote.
std::string quoted(const fs::path& p) {
  std::string q(1, '\'');
  q += p.string();
  q += '\'';
  return q;
}

// A CSV file as rows of named fields.
std::vector<std::map<std::string, std::string>> csv(const fs::path& file) {
  std::istringstream in(read(file));
  std::string line;
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  // Splits at every comma and knows no quoted fields. std::getline yields nothing after a final
  // comma, so the empty last field is added by hand: "a,b," gives "a", "b" and "".
  auto split = [](const std::string& l) {
    std::vector<std::string> out;
    std::stringstream ss(l);
    for (std::string f; std::getline(ss, f, ',');) out.push_back(f);
    if (!l.empty() && l.back() == ',') out.push_back("");
    return out;
  };
  while (std::getline(in, line)) {
    auto fields = split(line);
    if (header.empty()) {
      header = fields;
      continue;
    }
    std::map<std::string, std::string> row;
    // A short line simply lacks its last columns, so a later at() on one of them throws instead of
    // reading an empty value.
    for (size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

struct DirectRun {
  int score, livesLost, continues, seconds, treats;
};

// The autoplay's own lines: "run 1: score 233, lives lost 11, ended by game over, 141 s, treats 233".
std::vector<DirectRun> directRuns(const std::string& text) {
  // The continues group is optional: "ended by game over after 2 continues" gives 2, and without
  // that part the group is unmatched and counts as 0. The iterator skips all text that does not
  // fit, including runs that ended in some other way.
  std::regex line(
      R"(run \d+: score (\d+), lives lost (\d+), ended by game over(?: after (\d+) continues?)?, (\d+) s, treats (\d+))");
  std::vector<DirectRun> out;
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    const auto& m = *it;
    out.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3].matched ? std::stoi(m[3]) : 0, std::stoi(m[4]),
                   std::stoi(m[5])});
  }
  return out;
}

TEST(BalanceReport, ListsTheRunsTheAutoplayPlaysOnTheSameSeedsAndSumsThemUp) {
  // The process id keeps test processes running at the same time apart; the directory is still
  // cleared in case an earlier process with the same id left one behind.
  fs::path dir = fs::temp_directory_path() / ("pawvale-balance-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the script is completely on disk
  // before the game reads it.
  std::ofstream(dir / "buy.pvs") << kBuyTreats;
  // Players on Hard who bought treats, so continues are paid for from the
  // first run and the runs stay short.
  ASSERT_EQ(run("--headless --seed 1 --clock 2026-06-01T12:00:00 --data-dir " + quoted(dir / "start") +
                    " --script " + quoted(dir / "buy.pvs"),
                dir / "buy.txt"),
            0);
  fs::path save = dir / "start" / "data";
  ASSERT_TRUE(fs::exists(save));

  const int players = 2, runsEach = 2;
  // Four runs at two per player make two players, and with --seed 5 they play on seeds 5 and 6.
  // The direct runs below rely on this numbering.
  ASSERT_EQ(run("balance --runs 4 --player-runs 2 --difficulty 2 --spawn-mode 0 --jobs 2 --seed 5 --save " +
                    quoted(save) + " --out " + quoted(dir / "report"),
                dir / "balance.txt"),
            0)
      << read(dir / "balance.txt");

  // The same players, played directly.
  std::vector<std::vector<DirectRun>> direct;
  for (int p = 0; p < players; ++p) {
    fs::path data = dir / ("direct" + std::to_string(p));
    fs::create_directories(data);
    // Both players start from their own copy of the same save, so what one direct play stores
    // can't change the start of the other.
    fs::copy_file(save, data / "data");
    fs::path out = dir / ("direct" + std::to_string(p) + ".txt");
    ASSERT_EQ(run("--headless --autoplay --seed " + std::to_string(5 + p) +
                      " --clock 2026-06-01T12:00:00 --seconds 540 --data-dir " + quoted(data),
                  out),
              0);
    direct.push_back(directRuns(read(out)));
    // The fixed playing time may fit in more runs than the report lists; the extra ones are
    // ignored, but fewer would make the lookups below go out of range.
    ASSERT_GE(direct.back().size(), static_cast<size_t>(runsEach)) << read(out);
  }

  auto rows = csv(dir / "report" / "runs.csv");
  ASSERT_EQ(rows.size(), static_cast<size_t>(players * runsEach));
  std::vector<double> scores;
  int withContinue = 0;
  for (const auto& row : rows) {
    int p = std::stoi(row.at("player")), r = std::stoi(row.at("run"));
    SCOPED_TRACE("player " + row.at("player") + " run " + row.at("run"));
    // The report counts players from 0 and runs from 1.
    const DirectRun& d = direct[static_cast<size_t>(p)][static_cast<size_t>(r - 1)];
    EXPECT_EQ(std::stoi(row.at("score")), d.score);
    EXPECT_EQ(std::stoi(row.at("lives_lost")), d.livesLost);
    EXPECT_EQ(std::stoi(row.at("continues")), d.continues);
    // The report may give fractions of a second while the autoplay's line has whole ones, so the
    // fraction is cut off before comparing.
    EXPECT_EQ(static_cast<int>(std::stod(row.at("seconds"))), d.seconds);
    EXPECT_EQ(std::stoi(row.at("treats")), d.treats);
    EXPECT_EQ(row.at("seed"), std::to_string(5 + p));
    scores.push_back(d.score);
    withContinue += d.continues > 0 ? 1 : 0;
  }
  // Guards the choice of seeds: without a continue in any run, the comparison of that column would
  // only compare zeros.
  EXPECT_GT(withContinue, 0) << "no run used a continue; the check of continue use would be empty";

  auto summary = csv(dir / "report" / "summary.csv");
  ASSERT_EQ(summary.size(), 1u);
  std::sort(scores.begin(), scores.end());
  // With four sorted scores the median is the mean of the second and third.
  double mean = (scores[0] + scores[1] + scores[2] + scores[3]) / 4, middle = (scores[1] + scores[2]) / 2;
  EXPECT_NEAR(std::stod(summary[0].at("score_mean")), mean, 0.01);
  EXPECT_NEAR(std::stod(summary[0].at("score_median")), middle, 0.01);
  // The share of runs without a continue: one run with a continue out of four gives 0.75.
  EXPECT_NEAR(std::stod(summary[0].at("continue_0")), (4 - withContinue) / 4.0, 1e-4);
  // Unlock step 1: lifetime treats (the runs' scores, not the bought ones) reach 150.
  std::vector<double> stepRuns;
  // Adds up each player's scores and notes the first run at which the total reaches 150. Scores of
  // 90 and 80 give totals of 90 and 170, so 2 is noted. A player who never gets there adds no
  // entry and lowers the count before the "/2".
  for (auto& runs : direct) {
    int total = 0;
    for (int r = 0; r < runsEach; ++r)
      if ((total += runs[static_cast<size_t>(r)].score) >= 150) {
        stepRuns.push_back(r + 1);
        break;
      }
  }
  EXPECT_EQ(summary[0].at("step1_reached"), std::to_string(stepRuns.size()) + "/2");
  EXPECT_NEAR(std::stod(summary[0].at("step1_runs_median")), pv::balance::median(stepRuns), 0.01);

  // progression.csv: a line per player and milestone, each milestone under a name of its own.
  std::map<std::string, int> linesPerMilestone;
  for (const auto& row : csv(dir / "report" / "progression.csv")) ++linesPerMilestone[row.at("milestone")];
  EXPECT_EQ(linesPerMilestone.size(), static_cast<size_t>(pv::balance::kMilestones));
  for (const auto& [name, lines] : linesPerMilestone) EXPECT_EQ(lines, players) << name;

  std::string html = read(dir / "report" / "report.html");
  for (const char* section :
       {"Score per run", "Run length", "Treats earned per minute", "Lives lost per item kind", "Continue use",
        "Minutes until each step", "Runs until each step"})
    EXPECT_NE(html.find(section), std::string::npos) << section;
  size_t svgs = 0;
  // Searching on from one past the last hit finds every chart; seven are expected, as many as the
  // section titles above.
  for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++svgs;
  EXPECT_EQ(svgs, 7u);
  // Reached only if no ASSERT ended the test early, so after such a failure the files stay for
  // inspection.
  fs::remove_all(dir);
}

// The rows of runs.csv without the columns of the session (which a split
// player starts afresh), keyed by setting, player and run.
std::map<std::string, std::string> runsByKey(const fs::path& file) {
  std::map<std::string, std::string> out;
  for (const auto& row : csv(file)) {
    std::string key = row.at("difficulty") + "/" + row.at("player") + "/" + row.at("run");
    std::string value = row.at("seed");
    for (const char* column : {"score", "seconds", "continues", "lives_lost", "treats_earned", "ended"})
      value += "," + row.at(column);
    out[key] = value;
  }
  return out;
}

// However many jobs play it, a report is the same; split, a long player's
// first runs are those it plays unsplit, and its other runs are played by
// players numbered and seeded after the setting's others.
TEST(BalanceReport, TheJobsDoNotChangeTheRunsAndASplitPlayerStartsAsBefore) {
  fs::path dir = fs::temp_directory_path() / ("pawvale-balance-jobs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string common =
      "balance --runs 6 --player-runs 6 --difficulty 1,3 --max-run-minutes 0.2 --seed 4 ";
  for (const char* name : {"one", "three", "split"}) {
    std::string args = common + (name[0] == 't' ? "--jobs 3" : "--jobs 1");
    if (name[0] == 's') args += " --split-players";
    ASSERT_EQ(run(args + " --out " + quoted(dir / name), dir / (std::string(name) + ".txt")), 0)
        << read(dir / (std::string(name) + ".txt"));
  }
  auto one = runsByKey(dir / "one" / "runs.csv"), three = runsByKey(dir / "three" / "runs.csv");
  ASSERT_EQ(one.size(), 12u);
  EXPECT_EQ(one, three);
  EXPECT_EQ(read(dir / "one" / "summary.csv"), read(dir / "three" / "summary.csv"));

  // Both settings' players are twice a third of the one job's share: two players of three runs each.
  auto split = runsByKey(dir / "split" / "runs.csv");
  ASSERT_EQ(split.size(), 12u);
  for (const char* setting : {"Normal", "Zen"}) {
    SCOPED_TRACE(setting);
    for (int r = 1; r <= 3; ++r) {
      std::string first = std::string(setting) + "/0/" + std::to_string(r);
      EXPECT_EQ(split.at(first), one.at(first));
      std::string second = std::string(setting) + "/1/" + std::to_string(r);
      ASSERT_TRUE(split.count(second));
      EXPECT_EQ(split.at(second).substr(0, 2), "5,");
    }
    EXPECT_FALSE(split.count(std::string(setting) + "/0/4"));
  }
  fs::remove_all(dir);
}

// The single line is counted in the error output alone, since only that stream is redirected to
// the file.
TEST(BalanceReport, BadArgumentsGiveOneLineAndExitTwo) {
  fs::path out = fs::temp_directory_path() / ("pawvale-balance-args-" + std::to_string(::getpid()) + ".txt");
  for (const char* args : {"balance --difficulty 7", "balance --spawn-mode x", "balance --runs 0",
                           "balance --save /no/such/file"}) {
    std::string cmd = "env -u DISPLAY '" PAWVALE_BINARY "' ";
    cmd += args;
    cmd += " 2>'";
    cmd += out.string();
    cmd += "'";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << args;
    std::string err = read(out);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
  }
  fs::remove(out);
}

// The report goes into a new or empty folder, or replaces an earlier report;
// it never mixes with other files, and never goes into "/".
TEST(BalanceReport, OutTakesAnEmptyFolderOrAnEarlierReportOnly) {
  const fs::path base = fs::temp_directory_path() / ("pawvale-balance-out-" + std::to_string(::getpid()));
  fs::remove_all(base);
  struct Case {
    const char* name;
    std::vector<const char*> files;
    const char* says;  // "" when it is usable
  };
  for (const Case& c : {Case{"new", {}, ""}, Case{"empty", {}, ""},
                        Case{"earlier", {"report.html", "runs.csv", "progression.csv", "summary.csv"}, ""},
                        Case{"notes", {"todo.txt"}, "is not empty and holds no earlier report (todo.txt)"},
                        Case{"mixed", {"report.html", "photo.jpg"}, "holds no earlier report (photo.jpg)"},
                        Case{"no report", {"runs.csv"}, "holds no earlier report"}}) {
    const fs::path dir = base / c.name;
    if (std::string(c.name) != "new") fs::create_directories(dir);
    for (const char* f : c.files) std::ofstream(dir / f) << "x";
    auto usable = pv::balance::usableReportFolder(dir);
    EXPECT_EQ(usable.ok(), std::string(c.says).empty()) << c.name << ": " << usable.why();
    EXPECT_NE(usable.why().find(c.says), std::string::npos) << c.name << ": " << usable.why();
  }
  for (const char* root : {"/", "/.", "//"}) {
    auto usable = pv::balance::usableReportFolder(root);
    EXPECT_FALSE(usable) << root;
    EXPECT_EQ(usable.why(), "the report is never written into /") << root;
  }
  fs::remove_all(base);
}

}  // namespace
