#pragma once
// A simple player for headless runs. It plays from the menu through runs the
// way a person would, from what is on screen: it answers the age question,
// starts runs, closes the new-items notice with a tap, steers the cat with the
// movement buttons toward good items and away from bad ones, takes a continue
// when the offer is up, and goes back to the menu after game over. It tires
// as a run goes on, so runs end. At the end it prints one line per run.

#include <ostream>
#include <string>
#include <vector>

#include "app/headless/run_options.h"
#include "platform/random.h"

namespace pv {
class Engine;
class GameObject;
}  // namespace pv

namespace pv::headless {

// The live objects that bear an item tag, in creation order, taken again only
// when the engine's objects change (tags are given as the scene is built).
class ItemObjects {
 public:
  const std::vector<GameObject*>& of(const Engine& engine);

 private:
  const Engine* engine_ = nullptr;
  unsigned long long version_ = 0;
  std::vector<GameObject*> items_;
};

class Autoplay : public FrameHook {
 public:
  struct RunReport {
    int score = 0;
    int livesLost = 0;
    int continues = 0;
    double seconds = 0;  // of play, pauses and the game-over screen not counted
    std::string ended;   // "game over", "leaving the run", or "the end of the play time"
    int treatsAfter = 0;
  };

  explicit Autoplay(const RunOptions& options);

  void beforeFrame(FrameContext& ctx) override;
  bool finish(std::ostream& out, std::ostream& err) override;

  const std::vector<RunReport>& runs() const { return runs_; }
  // The line printed for a run (numbered from 1).
  static std::string describe(int number, const RunReport& run);

 private:
  void inMenu(FrameContext& ctx);
  void inGame(FrameContext& ctx);
  void steer(FrameContext& ctx, GameObject* cat);
  void closeRun(const std::string& how);

  SystemRandom rng_;
  ItemObjects items_;
  std::string scene_;
  long long sceneFrames_ = 0;
  int wait_ = 0;  // frames until the next deliberate action

  bool inRun_ = false;
  bool overSeen_ = false;
  RunReport current_;
  int shownLives_ = -1;
  int mostLives_ = 0;
  double runSeconds_ = 0;
  bool awaitingTreats_ = false;
  std::vector<RunReport> runs_;
};

}  // namespace pv::headless
