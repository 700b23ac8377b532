// The difficulty table: a row for every value the settings offer, none beyond,
// each under the number saves keep for it.
#include "data/difficulties.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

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

// Saves name a difficulty by its number: these never change, and no two rows
// share one, wherever the rows stand in the drop-down.
TEST(Difficulties, EachRowKeepsTheNumberSavesKnowItBy) {
  const std::map<int, std::string> saved = {
      {0, "Easy"}, {1, "Normal"}, {2, "Hard"}, {3, "Zen"}, {4, "Insane"}};
  std::set<int> seen;
  for (std::size_t i = 0; i < difficulties().size(); ++i) {
    const Difficulty& row = difficulties()[i];
    EXPECT_TRUE(seen.insert(row.saved).second) << row.saved;
    EXPECT_EQ(menuPositionOf(row.saved), static_cast<int>(i));
    if (auto it = saved.find(row.saved); it != saved.end()) {
      EXPECT_EQ(row.name, it->second);
    }
  }
  for (const auto& [number, name] : saved) EXPECT_NE(difficultyFor(number), nullptr) << name;
  EXPECT_EQ(menuPositionOf(-1), -1);
}

}  // namespace
}  // namespace pv
