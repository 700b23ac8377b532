#pragma once
// The local clock with .NET-style ticks (100 ns since 0001-01-01, local time).

#include <cstdint>
#include <optional>
#include <string>

namespace pv {

struct DateTime {
  // .NET's kinds of date-time. The game's own times are local; a time read
  // from a save file keeps the kind it was written with, so that it is
  // written back the same.
  enum Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

  std::int64_t ticks = 0;  // local clock ticks
  Kind kind = Local;

  static constexpr std::int64_t ticksPerSecond = 10'000'000;
  static constexpr std::int64_t ticksPerDay = 86'400LL * ticksPerSecond;

  static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed.
  static std::optional<DateTime> parse(const std::string& text);
  void toCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  // "YYYY-MM-DDTHH:MM:SS" (with ".fffffff" when there are sub-second ticks).
  std::string toString() const;

  DateTime addDays(double days) const {
    return {ticks + static_cast<std::int64_t>(days * ticksPerDay), kind};
  }
  DateTime addSeconds(double s) const {
    return {ticks + static_cast<std::int64_t>(s * ticksPerSecond), kind};
  }
  // Like .NET, times compare by their ticks alone.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

namespace Clock {
// Local date-time now: the real clock, or a fixed start advanced by game frames.
DateTime now();
// Fixes the clock at `start`; afterwards it advances with the engine's
// unscaled frame time.
void setFixed(DateTime start);
void useRealClock();
bool isFixed();
}  // namespace Clock

}  // namespace pv
