#pragma once
// The local clock with .NET-style ticks (100 ns since 0001-01-01, local time).

#include <cstdint>
#include <optional>
#include <string>

namespace pv {

struct DateTime {
  std::int64_t ticks = 0;  // local clock ticks

  static constexpr std::int64_t ticksPerSecond = 10'000'000;
  static constexpr std::int64_t ticksPerDay = 86'400LL * ticksPerSecond;

  static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed.
  static std::optional<DateTime> parse(const std::string& text);
  void toCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  // "YYYY-MM-DDTHH:MM:SS" (with ".fffffff" when there are sub-second ticks).
  std::string toString() const;

  DateTime addDays(double days) const { return {ticks + static_cast<std::int64_t>(days * ticksPerDay)}; }
  DateTime addSeconds(double s) const { return {ticks + static_cast<std::int64_t>(s * ticksPerSecond)}; }
  auto operator<=>(const DateTime&) const = default;
};

namespace Clock {
// Local date-time now: the real clock, or a fixed start advanced by game frames.
DateTime now();
// Fixes the clock at `start`; afterwards it advances with the engine's
// unscaled frame time.
void setFixed(DateTime start);
void useRealClock();
}  // namespace Clock

}  // namespace pv
