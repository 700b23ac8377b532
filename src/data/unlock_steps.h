#pragma once
// The seven unlock steps, first to seventh, one row each, in the order every
// reader walks them. A step opens when the lifetime treats (totalTreats) reach
// its threshold and, from the second step on, the previous step has seen
// numGamesPerUnlock finished games while it was open. The checks never look
// at earlier steps directly: the chain holds because a step's games counter
// only rises while that step is open.
//
// Other tables refer to a step by its number: the catalogue's thresholds
// (unlockTreats[number - 1]) and the item kinds, whose unlockStep column says
// what each step brings (kindsBroughtBy in data/item_kinds.h).

#include <array>

#include "data/data_controller.h"

namespace pv {

inline constexpr int unlockStepCount = 7;

struct UnlockStep {
  int number;  // 1 to 7
  // The step's DataController fields: its treat threshold (from the
  // catalogue, not saved), the games finished while it was open and whether
  // its new-items notice has been shown (both saved, under these fields'
  // names).
  int DataController::*threshold;
  int DataController::*gamesAfter;
  bool DataController::*shown;
};

inline constexpr std::array<UnlockStep, unlockStepCount> unlockSteps = {{
    {1, &DataController::firstUnlockTreats, &DataController::gamesAfterFirstUnlock,
     &DataController::shownFirst},
    {2, &DataController::secondUnlockTreats, &DataController::gamesAfterSecondUnlock,
     &DataController::shownSecond},
    {3, &DataController::thirdUnlockTreats, &DataController::gamesAfterThirdUnlock,
     &DataController::shownThird},
    {4, &DataController::fourthUnlockTreats, &DataController::gamesAfterFourthUnlock,
     &DataController::shownFourth},
    {5, &DataController::fifthUnlockTreats, &DataController::gamesAfterFifthUnlock,
     &DataController::shownFifth},
    {6, &DataController::sixthUnlockTreats, &DataController::gamesAfterSixthUnlock,
     &DataController::shownSixth},
    {7, &DataController::seventhUnlockTreats, &DataController::gamesAfterSeventhUnlock,
     &DataController::shownSeventh},
}};

// Whether step `number` is open for `data`; false for a number that is no step.
bool isUnlocked(const DataController& data, int number);

}  // namespace pv
