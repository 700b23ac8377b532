/*
 * Puts the unlock questions to the shared DataController through pv::isUnlocked, and compares
 * colours in thousandths so that tiny float differences do not count.
 */
#include "data/utils.h"

#include <cmath>

#include "data/data_controller.h"

namespace pv::Utils {

namespace {
// Nearest integer, halves to the even neighbour, whatever the FPU's mode.
double roundHalfEven(double x) {
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  // An exact half goes to the even side: 2.5 has floor 2 and gives 2, while 3.5 has floor 3 and
  // gives 4.
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

bool sameComponent(float a, float b) { return roundHalfEven(a * 1000.0f) == roundHalfEven(b * 1000.0f); }
}  // namespace

bool isUnlocked(int step) {
  const DataController* d = DataController::instance;
  return d && pv::isUnlocked(*d, step);
}

bool isFirstUnlocked() { return isUnlocked(1); }
bool isSecondUnlocked() { return isUnlocked(2); }
bool isThirdUnlocked() { return isUnlocked(3); }
bool isFourthUnlocked() { return isUnlocked(4); }
bool isFifthUnlocked() { return isUnlocked(5); }
bool isSixthUnlocked() { return isUnlocked(6); }
bool isSeventhUnlocked() { return isUnlocked(7); }

bool sameColor(const Color& color1, const Color& color2) {
  return sameComponent(color1.r, color2.r) && sameComponent(color1.g, color2.g) &&
         sameComponent(color1.b, color2.b) && sameComponent(color1.a, color2.a);
}

}  // namespace pv::Utils
