/*
 * Counts the seconds in which a run is really played and writes them to the shared records by one
 * of two ways. A run whose score has been banked goes in whole through bank(), while one that is
 * left early adds only its time on destruction; done_ keeps the two apart. DailyResult polls
 * done() and then fills its card once with the day's best and the streak.
 */
#include "run/run_records.h"

#include "data/data_controller.h"
#include "data/records.h"
#include "platform/time.h"
#include "run_state/daily_run.h"
#include "run_state/run_state.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

namespace {
std::string days(int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }
}  // namespace

std::vector<std::pair<std::string, std::string>> RunRecords::debugFields() const {
  return {{"done", done_ ? "true" : "false"},
          {"dayBest", std::to_string(dayBest_)},
          {"streak", std::to_string(streak_)}};
}

void RunRecords::start() {
  // The baseline for update(): a total that differs from it during game over means that this run
  // has been counted.
  if (DataController::instance) gamesBefore_ = DataController::instance->totalGamesPlayed;
}

void RunRecords::update() {
  const RunState* run = RunState::current;
  if (done_ || !run) return;
  // Time stands still for the records while the tutorial holds the run for an explanation, just as
  // it does in a pause.
  bool held = TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation;
  if (!run->gameOver && !run->isPaused && !held) seconds_ += Time::deltaTime();
  // The run controller banks the score on its first game-over frame and
  // counts the game: then the run is over for the records too.
  if (run->gameOver && DataController::instance && DataController::instance->totalGamesPlayed != gamesBefore_)
    bank();
}

void RunRecords::bank() {
  // The game total goes on differing from the baseline, so without this flag update() would bank
  // the run again every frame.
  done_ = true;
  const RunState* run = RunState::current;
  const DataController* data = DataController::instance;
  Records& r = records::shared();
  records::addRun(r, data->userDifficulty, data->spawnMode, run->score, seconds_);
  if (auto day = daily::current()) {
    // The score goes in before the day's best and the streak are read, so both are taken with this
    // run recorded.
    newDayBest_ = records::addDaily(r, day->number(), run->score);
    dayBest_ = records::bestOfDay(r, day->number());
    streak_ = records::streakOn(r, day->number());
  }
  records::save();
  // Does nothing in a normal run, since no daily run is in progress then.
  daily::runFinished(run->score, newDayBest_);
}

void RunRecords::onDestroy() {
  // A run left before its end keeps what it caught and the time it took.
  if (done_) return;
  if (seconds_ > 0) {
    Records& r = records::shared();
    r.secondsPlayed += seconds_;
  }
  records::save();
}

void DailyResult::start() {
  if (card) card->setActive(false);
  if (auto day = daily::current(); day && title) title->text = "Daily run of " + day->text();
}

void DailyResult::lateUpdate() {
  if (shown_ || !records || !records->done() || !daily::current()) return;
  shown_ = true;
  card->setActive(true);
  best->text =
      "Today's best: " + std::to_string(records->dayBest()) + (records->newDayBest() ? " (this run!)" : "");
  streak->text = "Streak: " + days(records->streak());
}

}  // namespace pv
