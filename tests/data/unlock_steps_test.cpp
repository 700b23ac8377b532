#include "data/unlock_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "content/catalogue.h"
#include "data/item_kinds.h"
#include "data/saved_fields.h"

namespace pv {
namespace {

// Member pointers have no order, only equality.
template <class T>
bool allDistinct(const std::vector<T>& v) {
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = i + 1; j < v.size(); ++j)
      if (v[i] == v[j]) return false;
  return true;
}

TEST(UnlockSteps, AreNumberedFirstToSeventhAndEachHasFieldsOfItsOwn) {
  std::vector<int DataController::*> thresholds, counters;
  std::vector<bool DataController::*> shown;
  for (std::size_t i = 0; i < unlockSteps.size(); ++i) {
    const UnlockStep& step = unlockSteps[i];
    EXPECT_EQ(step.number, static_cast<int>(i) + 1);
    thresholds.push_back(step.threshold);
    counters.push_back(step.gamesAfter);
    shown.push_back(step.shown);
  }
  EXPECT_TRUE(allDistinct(thresholds));
  EXPECT_TRUE(allDistinct(counters));
  EXPECT_TRUE(allDistinct(shown));
}

// The save file names a step's counter and flag after the step; the
// thresholds come from the catalogue and are not saved.
TEST(UnlockSteps, SaveTheirCountersAndShownFlagsUnderTheirOwnNamesButNotTheirThresholds) {
  const char* ordinals[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"};
  for (const UnlockStep& step : unlockSteps) {
    SCOPED_TRACE(step.number);
    const std::string ordinal = ordinals[step.number - 1];
    std::string counterName, shownName;
    bool thresholdSaved = false;
    for (const savedfields::SavedField& field : savedfields::table()) {
      if (const auto* f = std::get_if<savedfields::Int32>(&field.place)) {
        if (f->game == step.gamesAfter) counterName = field.name;
        if (f->game == step.threshold) thresholdSaved = true;
      }
      if (const auto* f = std::get_if<savedfields::Boolean>(&field.place))
        if (f->game == step.shown) shownName = field.name;
    }
    EXPECT_EQ(counterName, "gamesAfter" + ordinal + "Unlock");
    EXPECT_EQ(shownName, "shown" + ordinal);
    EXPECT_FALSE(thresholdSaved);
  }
}

TEST(UnlockSteps, TheCatalogueGivesEveryStepItsThreshold) {
  DataController d;
  catalogue::applyCatalogue(d);
  for (const UnlockStep& step : unlockSteps) {
    EXPECT_EQ(d.*step.threshold, catalogue::unlockTreats[step.number - 1]) << step.number;
    // Just below it the step is shut, at it open (no games needed here).
    d.numGamesPerUnlock = 0;
    d.totalTreats = d.*step.threshold - 1;
    EXPECT_FALSE(isUnlocked(d, step.number)) << step.number;
    d.totalTreats = d.*step.threshold;
    EXPECT_TRUE(isUnlocked(d, step.number)) << step.number;
  }
}

TEST(UnlockSteps, ANumberThatIsNoStepIsNeverOpen) {
  DataController d;
  d.totalTreats = 1'000'000;
  for (int number : {0, -1, unlockStepCount + 1}) EXPECT_FALSE(isUnlocked(d, number)) << number;
}

// Of the first release's 14 records, the last are those of the kinds the steps
// bring, in step order (the random upgrade grant of invites counts on it for
// those records; later records follow them, each waiting for its own step).
TEST(UnlockSteps, BringTheLastOfTheFirstReleasesPickupsInStepOrder) {
  const std::size_t firstRelease = 14;
  ASSERT_GE(catalogue::pickupEntries.size(), firstRelease);
  std::set<std::string> records;
  for (std::size_t i = 0; i < firstRelease; ++i) records.insert(catalogue::pickupEntries[i].name);
  std::vector<std::string> brought, last;
  for (const UnlockStep& step : unlockSteps)
    for (const ItemKind* kind : kindsBroughtBy(step.number))
      if (records.count(kind->name)) brought.push_back(kind->name);
  ASSERT_LE(brought.size(), firstRelease);
  for (std::size_t i = firstRelease - brought.size(); i < firstRelease; ++i)
    last.push_back(catalogue::pickupEntries[i].name);
  EXPECT_EQ(brought, last);
}

// Every step brings at least one new item, and no item tag opens twice.
TEST(UnlockSteps, EachBringsAnItemAndNoItemTagComesTwice) {
  std::set<std::string> tags;
  for (const UnlockStep& step : unlockSteps) {
    int items = 0;
    for (const ItemKind* kind : kindsBroughtBy(step.number))
      if (*kind->tag) {
        ++items;
        EXPECT_TRUE(tags.insert(kind->tag).second) << kind->tag;
      }
    EXPECT_GT(items, 0) << "step " << step.number;
  }
}

}  // namespace
}  // namespace pv
