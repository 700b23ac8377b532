/*
 * Keeps the state of daily runs in variables that outlive any scene: the day asked for, the day
 * running, the session's seeds set aside, and the listener. A request stays until it is cancelled,
 * so each beginRun starts the same day again. beginRun puts the day's seed in place and endRun
 * brings the session's seeds back. The listener hears of the start and then of either the finish
 * or the abandonment, which the over flag decides.
 */
#include "run_state/daily_run.h"

#include <charconv>
#include <cstdio>

#include "platform/clock.h"
#include "platform/object.h"

namespace pv::daily {

namespace {
std::optional<Day> chosen;
std::optional<Day> asked;
bool launch = false;
std::optional<Day> running;
Seeds::State sessionSeeds;
long long firstId = 0;
bool over = false;
Listener* told = nullptr;

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : days[m - 1];
}
}  // namespace

long long Day::number() const { return DateTime::fromCivil(year, month, day).ticks / DateTime::ticksPerDay; }

Day Day::fromNumber(long long number) {
  int y, mo, d, h, mi, s;
  DateTime{number * DateTime::ticksPerDay}.toCivil(y, mo, d, h, mi, s);
  return {y, mo, d};
}

std::string Day::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::optional<Day> Day::parse(const std::string& text) {
  // The length is settled first, so the fixed offsets used below stay inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto part = [&](size_t at, size_t len, int& out) {
    // from_chars alone would accept a minus sign, or stop early at a stray character and still
    // give a number.
    for (size_t i = at; i < at + len; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + len, out);
    return true;
  };
  Day d;
  if (!part(0, 4, d.year) || !part(5, 2, d.month) || !part(8, 2, d.day)) return std::nullopt;
  // The month must be checked before daysIn, which uses it as an array index. 2027-02-29 is
  // refused here, 2028-02-29 is accepted.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysIn(d.year, d.month))
    return std::nullopt;
  return d;
}

Day today() {
  int y, mo, d, h, mi, s;
  Clock::now().toCivil(y, mo, d, h, mi, s);
  return {y, mo, d};
}

// 2027-01-04 becomes 20270104 before the constant is added, so different calendar days start from
// different sums. The unsigned arithmetic wraps the same way everywhere; changing any constant
// would change the run of every day.
std::uint64_t seedFor(const Day& day) {
  // The date's digits mixed (splitmix64), so neighbouring days are far apart.
  std::uint64_t z = static_cast<std::uint64_t>(day.year) * 10000u +
                    static_cast<std::uint64_t>(day.month) * 100u + static_cast<std::uint64_t>(day.day) +
                    0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

Day dayToPlay() { return chosen ? *chosen : today(); }
void chooseDay(std::optional<Day> day) { chosen = day; }

void request(const Day& day) { asked = day; }
void cancel() { asked.reset(); }
std::optional<Day> requested() { return asked; }

void startAtLaunch(bool on) { launch = on; }
bool takeStartAtLaunch() {
  bool was = launch;
  launch = false;
  return was;
}

void beginRun() {
  // A run still in progress must end first, or the save below would keep that day's seeds as the
  // session's.
  endRun();
  if (!asked) return;
  running = asked;
  over = false;
  sessionSeeds = Seeds::save();
  Seeds::setMaster(seedFor(*running));
  firstId = Object::nextInstanceId();
  if (told) told->started(*running);
}

void endRun() {
  if (!running) return;
  // Cleared before the listener is told, so current() already gives nothing inside abandoned().
  running.reset();
  Seeds::restore(sessionSeeds);
  if (!over && told) told->abandoned();
}

std::optional<Day> current() { return running; }
long long firstObjectId() { return running ? firstId : 0; }

void setListener(Listener* l) { told = l; }
Listener* listener() { return told; }

void runFinished(int score, bool bestOfDay) {
  // A second report of the same run is dropped. The run stays current until endRun, so the results
  // can still ask for its day.
  if (!running || over) return;
  over = true;
  if (told) told->finished(*running, score, bestOfDay);
}

}  // namespace pv::daily
