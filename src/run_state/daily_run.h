#pragma once
// The daily run: a normal run whose random numbers come from the day's date
// (the local date), so it starts the same for every player that day and the
// same input gives the same run. The menu starts one; the game scene asks
// here whether the run it builds is one; the front end listens to keep the
// best one of each day as a replay.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/random.h"

namespace pv::daily {

// A calendar day.
struct Day {
  int year = 1970, month = 1, day = 1;
  // Days since 0001-01-01 (the clock's day number): neighbours differ by one.
  long long number() const;
  static Day fromNumber(long long number);
  // "2027-01-04"
  std::string text() const;
  // A day written as "YYYY-MM-DD" that exists in the calendar; else nothing.
  static std::optional<Day> parse(const std::string& text);
  friend bool operator==(const Day&, const Day&) = default;
};

// The local date of the game's clock now.
Day today();
// The master seed of the run of that day (the same on every computer).
std::uint64_t seedFor(const Day& day);

// The day the next daily run plays: today, unless a day was chosen for this
// session (--daily DAY).
Day dayToPlay();
void chooseDay(std::optional<Day> day);

// A daily run is asked for: the next loads of the game scene are daily runs
// of `day` until the menu is loaded again (play again after a daily run plays
// the same day once more).
void request(const Day& day);
void cancel();
std::optional<Day> requested();

// Asked at start-up (--daily): the menu starts the daily run as soon as it
// is up, once.
void startAtLaunch(bool on);
bool takeStartAtLaunch();

// Called by the game scene's builder before it makes anything: a requested
// daily run takes its seeds from its day (whatever --seed says); the seeds
// of the session are kept for after it.
void beginRun();
// The run ended (its scene is left): the session's seeds go on.
void endRun();
// The daily run in progress; nothing in a normal run.
std::optional<Day> current();
// The number of the first object the run's scene made: objects seeded by
// their number count from here, so the run does not depend on how many
// objects the session made before.
long long firstObjectId();

// The front end's part: it records the daily run and keeps the best one.
class Listener {
 public:
  virtual ~Listener() = default;
  // The daily run's scene is about to be built (inside the frame that loads it).
  virtual void started(const Day& day) = 0;
  // The run is over and banked: its score, and whether it is the best of its
  // day so far (the frame is still running).
  virtual void finished(const Day& day, int score, bool bestOfDay) = 0;
  // The run's scene was left before it ended.
  virtual void abandoned() = 0;
};
void setListener(Listener* listener);
Listener* listener();

// Tells the listener (the run's records keeper does, once it is banked).
void runFinished(int score, bool bestOfDay);

}  // namespace pv::daily
