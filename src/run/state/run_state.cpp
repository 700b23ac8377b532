#include "run/state/run_state.h"

#include <string>

namespace pv {

RunState* RunState::current = nullptr;

RunState::~RunState() {
  // A newer run may already have published itself here, and its pointer has to survive this one's
  // end.
  if (current == this) current = nullptr;
}

void RunState::catDied() { died = true; }

void RunState::addPoints(int points) { score += points; }

void RunState::pickedUp() {
  score += pointsForPickup;
  // The score display: a space, then the number (as the run writes it).
  std::string shown = " ";
  shown += std::to_string(score);
  scoreText->text = shown;
}

void RunState::setVerboseLegend(bool verbose) {
  isVerboseLegend = verbose;
  legendScrollView = verbose ? legendScrollviewVerbose : legendScrollviewImages;
}

}  // namespace pv
