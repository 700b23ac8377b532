#include "data/unlock_steps.h"

namespace pv {

bool isUnlocked(const DataController& data, int number) {
  if (number < 1 || number > unlockStepCount) return false;
  const UnlockStep& step = unlockSteps[number - 1];
  if (data.totalTreats < data.*step.threshold) return false;
  // The first step needs treats only.
  return number == 1 || data.*unlockSteps[number - 2].gamesAfter >= data.numGamesPerUnlock;
}

}  // namespace pv
