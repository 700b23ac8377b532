#pragma once
// What a run adds to the personal records (data/records.h): the time played
// while the run goes on and, once the run's game-over bookkeeping has banked
// the score, the run itself (and for a daily run, its day's score and the
// streak). The items caught and the lives lost are added by the cat as they
// happen. A daily run's results card also shows today's best and the streak
// (DailyResult, an object of its own beside the card).

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class RunRecords : public Behaviour {
 public:
  const char* className() const override { return "RunRecords"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // The run was banked and written to the records.
  bool done() const { return done_; }
  // For a daily run: the best of its day and the streak after it (-1 before).
  int dayBest() const { return dayBest_; }
  int streak() const { return streak_; }
  bool newDayBest() const { return newDayBest_; }

 private:
  void bank();

  int gamesBefore_ = 0;
  double seconds_ = 0;
  bool done_ = false;
  int dayBest_ = -1;
  int streak_ = -1;
  bool newDayBest_ = false;
};

// The line under a daily run's results: "Daily run of 2027-01-04", today's
// best and the streak. Hidden in normal runs.
class DailyResult : public Behaviour {
 public:
  Ref<RunRecords> records;
  Ref<GameObject> card;  // shown once a daily run is banked
  Ref<Text> title, best, streak;

  const char* className() const override { return "DailyResult"; }
  void start() override;
  void lateUpdate() override;

 private:
  bool shown_ = false;
};

}  // namespace pv
