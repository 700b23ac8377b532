#pragma once
// The checks of the seven unlock steps (data/unlock_steps.h) on the shared
// DataController, and a colour comparison. Every answer is worked out afresh
// from the DataController's fields; nothing is stored.

#include "data/unlock_steps.h"
#include "platform/math.h"

namespace pv::Utils {

// Whether unlock step `step` (1 to 7) is open; false without a DataController.
bool isUnlocked(int step);
// The same for each step by name.
bool isFirstUnlocked();
bool isSecondUnlocked();
bool isThirdUnlocked();
bool isFourthUnlocked();
bool isFifthUnlocked();
bool isSixthUnlocked();
bool isSeventhUnlocked();

// Equal when each component agrees after ×1000 and rounding half to even.
bool sameColor(const Color& color1, const Color& color2);

}  // namespace pv::Utils
