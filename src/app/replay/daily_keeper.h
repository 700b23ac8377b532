#pragma once
// Keeps the best daily run of each day as a replay, "daily-YYYY-MM-DD.json"
// in the data folder. The recording starts when the daily run's scene is
// built, from the save file and preferences of that moment, as if the game
// had been started just then and gone straight into the run: played back, the
// game starts, the menu starts the daily run of the recorded day, and the
// recorded input follows. Its checks hash the run's own scene (runHash), so
// the session before the run does not matter.

#include <optional>

#include "app/replay/replay_file.h"
#include "platform/input_log.h"
#include "run_state/daily_run.h"

namespace pv::replay {

class DailyKeeper : public daily::Listener, public InputListener {
 public:
  // The game's keeper (window, headless and the page install the same one).
  static void install();

  void started(const daily::Day& day) override;
  void finished(const daily::Day& day, int score, bool bestOfDay) override;
  void abandoned() override;
  void onInput(const InputEvent& event) override;
  void onFrame(Engine& engine, float dt) override;

  // The recording of the run in progress (tests look at it).
  const std::optional<Replay>& recording() const { return replay_; }

 private:
  void stop();

  std::optional<Replay> replay_;
  daily::Day day_;
  bool ending_ = false;
  bool keep_ = false;
};

// Frames of a daily replay before the run's own: the start scene's and the
// menu's, which starts the run.
inline constexpr long long kDailyLeadFrames = 2;

// Plays a daily replay back headless, in-process, and says whether it checks:
// "Checked: this run scores N", or why not (another version of the game, a
// damaged file, a run that went otherwise than recorded). For tests and the
// command line; the window and the page watch instead.
struct CheckResult {
  bool checked = false;
  int status = 2;       // 0 checked, 1 refused (played otherwise), 2 unreadable or another version
  std::string message;  // what the player reads
};
// The first step: read the file and refuse what cannot be checked.
Result<Replay> readForChecking(const std::string& text, CheckResult& refused);
std::string checkedMessage(const Replay& r);

}  // namespace pv::replay
