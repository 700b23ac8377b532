#pragma once
// The balance report: the runs of many autoplay players summed up per
// setting (difficulty and item placement), as an HTML page with SVG plots and
// the raw numbers as CSV.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pv::balance {

const char* difficultyName(int difficulty);
const char* spawnModeName(int mode);
inline constexpr int kSpawnModes = 2;
// The seven unlock steps, then "every shop item could be bought" (the treats
// in hand would pay for it all), then "earned the whole shop" (the lifetime
// treats reach its price: what a player who never paid for a continue has).
inline constexpr int kMilestones = 9;
const char* milestoneName(int i);

struct RunRow {
  int difficulty = 0, spawnMode = 0, player = 0;
  std::uint64_t seed = 0;
  int run = 0;  // the player's run number, from 1
  int score = 0;
  double seconds = 0;  // of play
  int continues = 0;
  int livesLost = 0;
  std::map<std::string, int> lostBy;  // item kind → lives
  int treatsEarned = 0;
  int treats = 0;             // in hand after the run
  double sessionSeconds = 0;  // the player's time in the game so far (menus too)
  std::array<bool, 7> unlocked{};
  bool canBuyAll = false;
  bool earnedShop = false;
  std::string ended;
};

// Reads one line a balance player wrote; false when it is not one.
bool parseRunLine(const std::string& line, RunRow& row);

struct MilestoneSummary {
  int reached = 0, players = 0;
  // Medians over the players who reached it.
  double medianRuns = 0, medianMinutes = 0;
};

struct SettingSummary {
  int difficulty = 0, spawnMode = 0;
  int runs = 0, players = 0;
  double scoreMean = 0, scoreMedian = 0, scoreP10 = 0, scoreP90 = 0;
  double minutesMedian = 0;          // run length
  double treatsPerMinuteMedian = 0;  // treats earned per minute of play, per run
  std::map<std::string, double> livesLostPerRun;
  std::array<double, 4> continueShare{};  // share of runs with 0, 1, 2, 3 or more continues
  std::array<MilestoneSummary, kMilestones> milestones{};
};

// Median (the mean of the middle two for an even count) and nearest-rank
// quantiles; 0 for no values.
double median(std::vector<double> v);
double quantile(std::vector<double> v, double q);

// The rows of one setting, all its players.
SettingSummary summarize(const std::vector<RunRow>& rows);

struct ReportInfo {
  int runsPerSetting = 0, playerRuns = 0, jobs = 0;
  std::uint64_t seed = 0;
  double wallSeconds = 0;
  std::string save;  // "" for new players
};

// Whether `--out` may take the report: a folder still to be made, an empty
// one, or one that holds an earlier report and nothing else (which the new
// report replaces); never "/".
Result<> usableReportFolder(const std::filesystem::path& dir);

// Writes report.html, runs.csv, progression.csv and summary.csv into `dir`.
// Or why one of them could not be written.
Result<> writeReport(const std::filesystem::path& dir, const std::vector<RunRow>& rows,
                     const ReportInfo& info);

}  // namespace pv::balance
