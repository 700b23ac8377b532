#pragma once
// The player's personal records: runs played, the best score of every
// difficulty and spawn mode, the time played, the items caught and the lives
// lost by item kind, the daily streak and the best daily scores of the last
// 30 days. They live in "records.json" beside the save file and never in it
// (the save file's fields are fixed); the progress reset leaves them alone,
// and the records screen clears them on its own.
//
// The file is read as carefully as every other file of ours: at most 64 KiB,
// every member checked, lists bounded. A file that does not read is set aside
// as "records.json.damaged" (replacing an older one) and the records start
// afresh, with a notice for the records screen; nothing else is touched.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pv {

struct Records {
  static constexpr int kDifficulties = 5;  // Easy ... Insane
  static constexpr int kSpawnModes = 2;    // scattered, neat columns
  static constexpr size_t kDailyDays = 30;

  struct DailyBest {
    long long day = 0;  // the clock's day number (daily::Day::number)
    int score = 0;
    friend bool operator==(const DailyBest&, const DailyBest&) = default;
  };

  long long runsPlayed = 0;
  double secondsPlayed = 0;
  // best[difficulty][spawn mode]
  std::array<std::array<int, kSpawnModes>, kDifficulties> best{};
  // By item kind ("Milk", "Doggo", ...: the kinds' names); only the game's own.
  std::map<std::string, long long> caught;
  std::map<std::string, long long> livesLost;

  // Days in a row with a daily run, ending on lastDailyDay (0: never played).
  int streak = 0;
  int bestStreak = 0;
  long long lastDailyDay = 0;
  long long dailyRuns = 0;
  // The best score of each day, oldest first: at most kDailyDays days, none
  // more than kDailyDays - 1 days before the newest.
  std::vector<DailyBest> dailyBests;

  friend bool operator==(const Records&, const Records&) = default;
};

namespace records {

inline constexpr const char* kFileName = "records.json";
inline constexpr const char* kDamagedName = "records.json.damaged";
inline constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// The file's text, and the records it holds (or why it does not read).
std::string toText(const Records& r);
Result<Records> fromText(const std::string& text);

// --- What a run adds ---------------------------------------------------------

// A run ended with `score` after `seconds` of play.
void addRun(Records& r, int difficulty, int spawnMode, int score, double seconds);
// The cat touched an item of that kind and lost `lives` by it (0 for most).
void addItem(Records& r, const std::string& kind, int lives);
// Lives lost by an item's lasting effect (the poison's ticks).
void addLivesLost(Records& r, const std::string& kind, int lives);
// A daily run of day `day` ended with `score`. The streak grows by a day in
// a row, starts again at 1 after a gap, and stays as it is for a second run
// the same day or a day before the last one (a clock set back). True when the
// score is the best of that day so far.
bool addDaily(Records& r, long long day, int score);

// --- What the screens read ---------------------------------------------------

// The streak as of `today`: broken (0) when the last daily run was before
// yesterday; a clock set back to before the last run shows it as it stands.
int streakOn(const Records& r, long long today);
// The best score of that day; -1 when it has none.
int bestOfDay(const Records& r, long long day);

// --- The records of the data directory ---------------------------------------

// Loaded on first use (and again when the data directory changes).
Records& shared();
// Writes the shared records (crash-safe); false, with a warning in the log,
// when the file could not be written (the records still hold for this run).
bool save();
// Clears the shared records and removes the file.
void clear();
// "" or what the records screen says about a damaged file set aside (once).
std::string takeNotice();
// Forgets what was read (tests, and after the data directory changes).
void reload();

}  // namespace records
}  // namespace pv
