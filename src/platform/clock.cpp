/*
 * Converts between calendar dates and ticks counted from 0001-01-01, and tells the current time.
 * Clock::now() reads either the system's local time or a fixed start that advances with the
 * engine's realtime; setFixed() and useRealClock() switch between them through state shared by the
 * whole file.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine.h"

namespace pv {

namespace {
// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(int y, int m, int d) {
  // Years run from March here, so a leap day is the last day of its year and shifts no later
  // month.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy =
      (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  // For 0001-01-01 the year becomes 0 and doy 306, so unixDays is 306 - 719468 = -719162 and the
  // result is 0.
  return unixDays + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void civilFromDays(std::int64_t days, int& y, int& m, int& d) {
  std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The divisions take out leap days before dividing by 365. Day 1460, the first leap day of an
  // era, gives 1459 / 365 = 3; uncorrected it would give year 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool fixed = false;
DateTime fixedStart;
double fixedAt = 0;
}  // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
  std::int64_t secs = daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
  return {secs * ticksPerSecond};
}

std::optional<DateTime> DateTime::parse(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // Exactly six conversions are required: a seventh means text follows the seconds.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return {};
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 ||
      mi < 0 || s < 0)
    return {};
  DateTime t = fromCivil(y, mo, d, h, mi, s);
  int y2, mo2, d2, h2, mi2, s2;
  t.toCivil(y2, mo2, d2, h2, mi2, s2);
  // Comparing the day is enough, since an overlong date spills at most three days into the next
  // month: 2023-02-30 comes back as March 2.
  if (d2 != d) return {};  // e.g. February 30
  return t;
}

void DateTime::toCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  std::int64_t secs = ticks / ticksPerSecond;
  std::int64_t days = secs / 86400;
  std::int64_t rest = secs % 86400;
  civilFromDays(days, year, month, day);
  hour = static_cast<int>(rest / 3600);
  minute = static_cast<int>(rest / 60 % 60);
  second = static_cast<int>(rest % 60);
}

std::string DateTime::toString() const {
  int y, mo, d, h, mi, s;
  toCivil(y, mo, d, h, mi, s);
  char buf[48];
  std::int64_t frac = ticks % ticksPerSecond;
  if (frac)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, mo, d, h, mi, s,
                  static_cast<long long>(frac));
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

DateTime Clock::now() {
  if (fixed) {
    double elapsed = (Engine::exists() ? Engine::current().realtime() : 0.0) - fixedAt;
    return fixedStart.addSeconds(elapsed);
  }
  auto tp = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm local{};
  localtime_r(&t, &local);
  // The calendar fields hold whole seconds, so the fraction comes from the same reading and is
  // added as ten ticks per microsecond.
  auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()).count() % 1000000;
  DateTime dt = DateTime::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec);
  dt.ticks += micros * 10;
  return dt;
}

void Clock::setFixed(DateTime start) {
  fixed = true;
  fixedStart = start;
  // Without an engine the baseline is 0, matching what now() then reads, so the clock stands still
  // at the start.
  fixedAt = Engine::exists() ? Engine::current().realtime() : 0.0;
}

void Clock::useRealClock() { fixed = false; }

bool Clock::isFixed() { return fixed; }

}  // namespace pv
