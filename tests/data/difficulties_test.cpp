// The difficulty table: a row for every value the settings offer, none beyond.
#include "data/difficulties.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(Difficulties, EveryValueTheSettingsOfferHasARowAndNoOtherDoes) {
  ASSERT_EQ(difficulties().size(), 5u);
  for (int d = 0; d < 5; ++d) {
    const Difficulty* level = difficultyFor(d);
    ASSERT_NE(level, nullptr) << d;
    EXPECT_EQ(level, &difficulties()[static_cast<size_t>(d)]);
    EXPECT_GT(level->lives, 0) << level->name;
    EXPECT_GT(level->continueLives, 0) << level->name;
    EXPECT_GT(level->startDifficulty, 0) << level->name;
    EXPECT_LE(level->startDifficulty, level->maxDifficulty) << level->name;
  }
  for (int outside : {-1, 5, 1000}) EXPECT_EQ(difficultyFor(outside), nullptr) << outside;
}

}  // namespace
}  // namespace pv
