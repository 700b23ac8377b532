#pragma once
// What a run shows to everything that moves in it: the flags the cat, the
// world, the music and the pause menu read every frame, and the few changes
// they may make, each a named operation. The run controller (GameControl)
// is a RunState and publishes itself as RunState::current while it runs; the
// readers know this state only, never the controller, so the run can use
// them without a cycle.

#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

// The run's counters on screen (lives, luck, score): a space, then the number.
std::string counterText(int n);

class RunState {
 public:
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  virtual ~RunState();

  // The run in progress; null outside one. Readers take it as const.
  static RunState* current;

  float scrollSpeed = -1.5f;
  bool gameOver = false;
  Ref<Text> scoreText;
  bool isPaused = false;
  int pointsForPickup = 5;
  Ref<GameObject> legendScrollView;
  Ref<GameObject> legendScrollviewVerbose, legendScrollviewImages;
  bool isVerboseLegend = false;
  float difficulty = 0;
  int baseDifficulty = 5;
  int score = 0;
  bool died = false;

  // The cat has no lives left.
  void catDied();
  // A score item's points.
  void addPoints(int points);
  // Every item the cat touches: its points, and the score display follows.
  void pickedUp();
  // The pause menu's legend switch: the verbose list or the pictures.
  void setVerboseLegend(bool verbose);
};

}  // namespace pv
