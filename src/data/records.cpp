/*
 * Turns the player's records into JSON text and back, adds what runs bring in, and keeps one
 * shared copy for the file in the data folder. The functions that are handed a Records work on
 * that value alone and touch no disk. shared(), save(), clear() and takeNotice() go through
 * loadIfNeeded() first, which reads the file once per path and sets a damaged one aside. Reading
 * runs through fromText() to parse(), whose checks throw Bad, and fromText() turns that into a
 * failed Result. Changes made through shared() stay in memory until save() is called.
 */
#include "data/records.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "data/item_kinds.h"
#include "data/save_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv::records {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "pawvale records";
constexpr int kVersion = 1;
// Counts stop here instead of wrapping round (and a file cannot claim more).
constexpr long long kMaxCount = 1'000'000'000'000'000LL;
constexpr double kMaxSeconds = 1e15;
// No day before 0001-01-01 or after 9999-12-31.
constexpr long long kLastDay = 3'652'058;

// An item kind of the game (one with items): its name is the key.
bool isItemKind(const std::string& name) {
  const ItemKind* k = itemKindNamed(name);
  return k && *k->tag;
}

// Negative amounts count as 0. With both sides at most kMaxCount the sum stays within 2e15, far
// inside a long long, before it is cut: 999'999'999'999'998 + 5 gives kMaxCount.
long long addCapped(long long a, long long b) {
  return std::min(kMaxCount, std::max(0LL, a) + std::max(0LL, b));
}

std::string dayText(long long day) {
  int y, mo, d, h, mi, s;
  DateTime{day * DateTime::ticksPerDay}.toCivil(y, mo, d, h, mi, s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, d);
  return buf;
}

std::optional<long long> dayFromText(const std::string& text) {
  auto t = DateTime::parse(text + "T00:00:00");
  if (!t || text.size() != 10) return std::nullopt;
  long long day = t->ticks / DateTime::ticksPerDay;
  // parse() may accept a day the calendar lacks; it must come back the same.
  if (dayText(day) != text) return std::nullopt;
  return day;
}

// Keeps the newest kDailyDays days, none older than the window of the newest.
void trimDays(Records& r) {
  auto& v = r.dailyBests;
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
  if (v.empty()) return;
  long long newest = v.back().day;
  // With 100 as the newest day, days up to 70 go and 71 to 100 stay, which is 30 days counting the
  // newest.
  std::erase_if(v,
                [&](const auto& d) { return d.day <= newest - static_cast<long long>(Records::kDailyDays); });
  if (v.size() > Records::kDailyDays) v.erase(v.begin(), v.end() - Records::kDailyDays);
}

// A JSON reader that says which member is wrong.
struct Bad {
  std::string why;
};

const json& member(const json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end()) throw Bad{std::string("\"") + name + "\" is missing"};
  return *it;
}

long long count(const json& v, const std::string& what) {
  // An unsigned number too large for long long turns negative in get(), so the test against 0
  // refuses it too: 18446744073709551615 reads as -1. A number written as 3.0 is refused by its
  // type.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxCount)
    throw Bad{what + " is not a count"};
  return v.get<long long>();
}

int score(const json& v, const std::string& what) {
  if (!v.is_number_integer() || v.get<long long>() < 0 ||
      v.get<long long>() > std::numeric_limits<int>::max())
    throw Bad{what + " is not a score"};
  return static_cast<int>(v.get<long long>());
}

std::map<std::string, long long> byKind(const json& v, const char* what) {
  if (!v.is_object()) throw Bad{std::string("\"") + what + "\" is not an object"};
  std::map<std::string, long long> out;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // A kind this version does not know is left out, not an error.
    if (!isItemKind(it.key())) continue;
    // Only known kinds get here, so the value of an unknown one is not even checked, and the next
    // save() leaves it out of the file.
    out[it.key()] = count(it.value(), std::string("\"") + what + "\" of " + it.key());
  }
  return out;
}

Records parse(const json& j) {
  if (!j.is_object()) throw Bad{"it is not a JSON object"};
  if (member(j, "format") != kFormat) throw Bad{"it is not a records file"};
  const json& version = member(j, "version");
  if (!version.is_number_integer() || version.get<long long>() < 1 || version.get<long long>() > kVersion)
    throw Bad{"it is of another version"};
  Records r;
  r.runsPlayed = count(member(j, "runsPlayed"), "\"runsPlayed\"");
  const json& secs = member(j, "secondsPlayed");
  if (!secs.is_number() || !(secs.get<double>() >= 0) || secs.get<double>() > kMaxSeconds)
    throw Bad{"\"secondsPlayed\" is not a time"};
  r.secondsPlayed = secs.get<double>();
  const json& best = member(j, "best");
  // The size must match exactly because the loops below index by the constants; a shorter array
  // would be read past its end.
  if (!best.is_array() || best.size() != Records::kDifficulties) throw Bad{"\"best\" is not 5 rows"};
  for (int d = 0; d < Records::kDifficulties; ++d) {
    const json& row = best[static_cast<size_t>(d)];
    if (!row.is_array() || row.size() != Records::kSpawnModes) throw Bad{"\"best\" is not 5 rows of 2"};
    for (int m = 0; m < Records::kSpawnModes; ++m)
      r.best[static_cast<size_t>(d)][static_cast<size_t>(m)] =
          score(row[static_cast<size_t>(m)], "a best score");
  }
  r.caught = byKind(member(j, "caught"), "caught");
  r.livesLost = byKind(member(j, "livesLost"), "livesLost");

  const json& dailyPart = member(j, "daily");
  if (!dailyPart.is_object()) throw Bad{"\"daily\" is not an object"};
  r.dailyRuns = count(member(dailyPart, "runs"), "the daily runs");
  // A streak past a million is lowered, not refused, which also makes it fit an int: 2'000'000
  // reads as 1'000'000.
  r.streak =
      static_cast<int>(std::min<long long>(count(member(dailyPart, "streak"), "the streak"), 1'000'000));
  r.bestStreak = static_cast<int>(
      std::min<long long>(count(member(dailyPart, "bestStreak"), "the best streak"), 1'000'000));
  const json& last = member(dailyPart, "lastDay");
  if (last.is_null()) {
    r.lastDailyDay = 0;
  } else {
    auto day = last.is_string() ? dayFromText(last.get<std::string>()) : std::nullopt;
    if (!day) throw Bad{"\"lastDay\" is not a date"};
    r.lastDailyDay = *day;
  }
  const json& days = member(dailyPart, "days");
  if (!days.is_array() || days.size() > Records::kDailyDays)
    throw Bad{"\"days\" is not a list of 30 days at most"};
  for (const json& d : days) {
    if (!d.is_array() || d.size() != 2 || !d[0].is_string())
      throw Bad{"a day of \"days\" is not [date, score]"};
    auto day = dayFromText(d[0].get<std::string>());
    if (!day) throw Bad{"a day of \"days\" is not a date"};
    for (const auto& seen : r.dailyBests)
      if (seen.day == *day) throw Bad{"a day of \"days\" is there twice"};
    r.dailyBests.push_back({*day, score(d[1], "a daily score")});
  }
  // The file may list its days in any order, so they are sorted and cut here just as addDaily()
  // leaves them.
  trimDays(r);
  return r;
}

struct Shared {
  // The path the records were read for, whether or not a file was there. Empty means nothing has
  // been read yet, which is how reload() brings about a new read.
  std::filesystem::path loadedFrom;
  Records records;
  std::string notice;
};
Shared& state() {
  static Shared s;
  return s;
}

std::filesystem::path filePath() { return Files::dataPath(kFileName); }

void setAside(const std::filesystem::path& file, const std::string& why) {
  std::filesystem::path aside = Files::dataPath(kDamagedName);
  std::error_code ec;
  // An older set-aside file goes first, and so does a folder of that name, which rename() could
  // not replace with a file. The error is not looked at because the rename sets ec anew.
  std::filesystem::remove_all(aside, ec);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    // Then it goes: a file that cannot be read is not worth keeping the records from.
    std::filesystem::remove_all(file, ec);
    Debug::logWarning("Records: " + file.string() + " does not read (" + why +
                      ") and could not be set aside");
  } else {
    Debug::logWarning("Records: " + file.string() + " does not read (" + why + "); kept as " +
                      aside.string());
  }
  state().notice =
      "Your records file was damaged, so your records start again from here. The old file is kept as " +
      std::string(kDamagedName) + ".";
}

void loadIfNeeded() {
  Shared& s = state();
  std::filesystem::path file = filePath();
  if (file == s.loadedFrom) return;
  // Set before the file is looked at, so a missing or refused file is not tried again at the next
  // call; the empty records below stand in for it.
  s.loadedFrom = file;
  s.records = Records{};
  std::error_code ec;
  // symlink_status() looks at the link itself, so a link to a missing file counts as there and is
  // set aside by the next test. With nothing there at all, the records simply start empty.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
  if (!std::filesystem::is_regular_file(file, ec)) return setAside(file, "it is not a file");
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return setAside(file, "it is larger than 64 KiB");
  auto bytes = savefile::readAll(file);
  if (!bytes) return setAside(file, bytes.why());
  auto read = fromText(std::string(bytes->begin(), bytes->end()));
  if (!read) return setAside(file, read.why());
  s.records = std::move(*read);
}

}  // namespace

std::string toText(const Records& r) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["runsPlayed"] = r.runsPlayed;
  // Kept to milliseconds: 12.34567 is written as 12.346, so a value read back can differ from the
  // one in memory by up to half a millisecond.
  j["secondsPlayed"] = std::round(r.secondsPlayed * 1000.0) / 1000.0;
  nlohmann::ordered_json best = nlohmann::ordered_json::array();
  for (const auto& row : r.best) best.push_back(nlohmann::ordered_json::array({row[0], row[1]}));
  j["best"] = best;
  j["caught"] = r.caught;
  j["livesLost"] = r.livesLost;
  nlohmann::ordered_json days = nlohmann::ordered_json::array();
  for (const auto& d : r.dailyBests) days.push_back(nlohmann::ordered_json::array({dayText(d.day), d.score}));
  nlohmann::ordered_json dailyPart = nlohmann::ordered_json::object();
  dailyPart["runs"] = r.dailyRuns;
  dailyPart["streak"] = r.streak;
  dailyPart["bestStreak"] = r.bestStreak;
  dailyPart["lastDay"] = r.lastDailyDay > 0 ? nlohmann::ordered_json(dayText(r.lastDailyDay)) : nullptr;
  dailyPart["days"] = days;
  j["daily"] = dailyPart;
  return j.dump(2) + "\n";
}

Result<Records> fromText(const std::string& text) {
  if (text.size() > kMaxFileBytes) return fail("it is larger than 64 KiB");
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("it is not JSON");
  try {
    return parse(j);
  } catch (const Bad& bad) {
    return fail(bad.why);
  } catch (const json::exception& e) {
    return fail(std::string("a member has the wrong type (") + e.what() + ")");
  }
}

void addRun(Records& r, int difficulty, int spawnMode, int score, double seconds) {
  r.runsPlayed = addCapped(r.runsPlayed, 1);
  // NaN fails this test too; let through, it would make std::min() return kMaxSeconds.
  if (seconds > 0) r.secondsPlayed = std::min(kMaxSeconds, r.secondsPlayed + seconds);
  int d = std::clamp(difficulty, 0, Records::kDifficulties - 1);
  int m = spawnMode != 0 ? 1 : 0;
  int& best = r.best[static_cast<size_t>(d)][static_cast<size_t>(m)];
  best = std::max(best, std::max(0, score));
}

void addItem(Records& r, const std::string& kind, int lives) {
  // Tested before the map is touched, because operator[] would add an entry for an unknown name.
  if (!isItemKind(kind)) return;
  r.caught[kind] = addCapped(r.caught[kind], 1);
  if (lives > 0) r.livesLost[kind] = addCapped(r.livesLost[kind], lives);
}

void addLivesLost(Records& r, const std::string& kind, int lives) {
  if (isItemKind(kind) && lives > 0) r.livesLost[kind] = addCapped(r.livesLost[kind], lives);
}

bool addDaily(Records& r, long long day, int score) {
  // Day 0 means "never played" in lastDailyDay, so it cannot be a day of play. A refused day
  // changes nothing, not even dailyRuns.
  if (day <= 0 || day > kLastDay) return false;
  score = std::max(0, score);
  r.dailyRuns = addCapped(r.dailyRuns, 1);
  if (r.lastDailyDay == 0 || day > r.lastDailyDay) {
    // With 100 as the last day and a streak of 4, day 101 gives 5 and day 103 gives 1; day 100 or
    // 99 does not get here.
    r.streak = r.lastDailyDay != 0 && day == r.lastDailyDay + 1 ? r.streak + 1 : 1;
    r.lastDailyDay = day;
  }
  // The same day again, or a day before the last one (the clock was set
  // back): the streak stands as it is.
  r.bestStreak = std::max(r.bestStreak, r.streak);

  bool newBest = false;
  auto it =
      std::find_if(r.dailyBests.begin(), r.dailyBests.end(), [&](const auto& d) { return d.day == day; });
  if (it == r.dailyBests.end()) {
    r.dailyBests.push_back({day, score});
    newBest = true;
  } else if (score > it->score) {
    it->score = score;
    newBest = true;
  }
  // With 100 as the newest day, a run of day 70 was added above and is dropped here, so
  // bestOfDay() gives -1 and the result is false although the run was counted.
  trimDays(r);
  // A day the window has no room for was not kept.
  return newBest && bestOfDay(r, day) == score;
}

int streakOn(const Records& r, long long today) {
  if (r.lastDailyDay == 0) return 0;
  // With 100 as the last day, the streak still shows on 101, when it can yet be continued, and
  // shows 0 on 102. r.streak itself keeps its number until addDaily() starts it again.
  if (today > r.lastDailyDay + 1) return 0;
  return r.streak;
}

int bestOfDay(const Records& r, long long day) {
  for (const auto& d : r.dailyBests)
    if (d.day == day) return d.score;
  return -1;
}

Records& shared() {
  loadIfNeeded();
  return state().records;
}

bool save() {
  // Without this, a save before the first read would write empty records over a good file.
  loadIfNeeded();
  std::string text = toText(state().records);
  Result<> written = savefile::replace(
      filePath(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!written) {
    Debug::logWarning("Records not saved: " + written.why());
    return false;
  }
  return true;
}

void clear() {
  // Reading first means a damaged file is set aside before the removal and not deleted by it.
  loadIfNeeded();
  state().records = Records{};
  std::error_code ec;
  std::filesystem::remove(filePath(), ec);
  Files::notifyReplaced(filePath());
}

std::string takeNotice() {
  loadIfNeeded();
  return std::exchange(state().notice, std::string());
}

void reload() {
  // The records stay in place until the next call that loads, which replaces them, so changes not
  // saved by then are lost.
  state().loadedFrom.clear();
  state().notice.clear();
}

}  // namespace pv::records
