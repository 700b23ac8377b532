#include "data/utils.h"

#include <cmath>

#include "data/data_controller.h"

namespace pv::Utils {

namespace {
// A step opens at its treat threshold once the previous step has seen enough
// finished games (the first step needs treats only).
bool unlocked(int threshold, const int* gamesAfterPrevious) {
  const DataController* d = DataController::instance;
  if (!d) return false;
  if (d->totalTreats < threshold) return false;
  return !gamesAfterPrevious || *gamesAfterPrevious >= d->numGamesPerUnlock;
}

// Nearest integer, halves to the even neighbour, whatever the FPU's mode.
double roundHalfEven(double x) {
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

bool sameComponent(float a, float b) { return roundHalfEven(a * 1000.0f) == roundHalfEven(b * 1000.0f); }
}  // namespace

bool isFirstUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->firstUnlockTreats, nullptr);
}
bool isSecondUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->secondUnlockTreats, &d->gamesAfterFirstUnlock);
}
bool isThirdUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->thirdUnlockTreats, &d->gamesAfterSecondUnlock);
}
bool isFourthUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->fourthUnlockTreats, &d->gamesAfterThirdUnlock);
}
bool isFifthUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->fifthUnlockTreats, &d->gamesAfterFourthUnlock);
}
bool isSixthUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->sixthUnlockTreats, &d->gamesAfterFifthUnlock);
}
bool isSeventhUnlocked() {
  const DataController* d = DataController::instance;
  return d && unlocked(d->seventhUnlockTreats, &d->gamesAfterSixthUnlock);
}

bool sameColor(const Color& color1, const Color& color2) {
  return sameComponent(color1.r, color2.r) && sameComponent(color1.g, color2.g) &&
         sameComponent(color1.b, color2.b) && sameComponent(color1.a, color2.a);
}

}  // namespace pv::Utils
