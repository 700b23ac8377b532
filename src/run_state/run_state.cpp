/*
 * Carries out the small changes that others may make to the run's shared state, and withdraws the
 * published pointer when that run is destroyed.
 */
#include "run_state/run_state.h"

#include <string>

namespace pv {

RunState* RunState::current = nullptr;

std::string counterText(int n) {
  std::string shown = " ";
  shown += std::to_string(n);
  return shown;
}

RunState::~RunState() {
  // If another run has already published itself, destroying this one must leave that pointer
  // alone.
  if (current == this) current = nullptr;
}

void RunState::catDied() { died = true; }

void RunState::addPoints(int points) { score += points; }

void RunState::pickedUp() {
  score += pointsForPickup;
  scoreText->text = counterText(score);
}

void RunState::setVerboseLegend(bool verbose) {
  isVerboseLegend = verbose;
  legendScrollView = verbose ? legendScrollviewVerbose : legendScrollviewImages;
}

}  // namespace pv
