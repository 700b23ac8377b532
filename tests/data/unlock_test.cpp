/*
 * Pins when the seven unlock steps open and how closely two colours must match to count as the
 * same. Utils takes its data from DataController::instance, so the fixture points that at a
 * controller of its own, sets the thresholds, and each case fills in treats and games before
 * asking about all steps at once. The colour test needs no controller.
 */
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "data/utils.h"

namespace pv {
namespace {

class Unlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    DataController::instance = &data;
    int t = 100;
    for (int* threshold : {&data.firstUnlockTreats, &data.secondUnlockTreats, &data.thirdUnlockTreats,
                           &data.fourthUnlockTreats, &data.fifthUnlockTreats, &data.sixthUnlockTreats,
                           &data.seventhUnlockTreats}) {
      *threshold = t;
      t *= 2;
    }
  }
  // The controller dies with the fixture, so the global pointer must be cleared or it would dangle
  // into later tests.
  void TearDown() override { DataController::instance = nullptr; }

  std::vector<bool> steps() const {
    return {Utils::isFirstUnlocked(),  Utils::isSecondUnlocked(), Utils::isThirdUnlocked(),
            Utils::isFourthUnlocked(), Utils::isFifthUnlocked(),  Utils::isSixthUnlocked(),
            Utils::isSeventhUnlocked()};
  }
  // Writes just as many counters as the list has, starting from the first, and leaves the rest as
  // they were. More than six values would run past the array.
  void gamesAfter(std::vector<int> games) {
    int* counters[] = {&data.gamesAfterFirstUnlock, &data.gamesAfterSecondUnlock,
                       &data.gamesAfterThirdUnlock, &data.gamesAfterFourthUnlock,
                       &data.gamesAfterFifthUnlock, &data.gamesAfterSixthUnlock};
    for (size_t i = 0; i < games.size(); ++i) *counters[i] = games[i];
  }

  DataController data;
};

struct Case {
  const char* name;
  int totalTreats;
  int numGamesPerUnlock;
  std::vector<int> gamesAfter;  // first .. sixth
  std::vector<bool> unlocked;   // first .. seventh
};

// Thresholds 100, 200, 400, 800, 1600, 3200, 6400.
TEST_F(Unlocks, FollowTreatsAndGamesAfterThePreviousStep) {
  // In the gap case the counters are 1, 0, 1: the second step opens on the first counter, the
  // third stays shut on the 0, and the fourth opens on the third counter although the third step
  // is shut. A step looks at the counter before it, not at whether the step before is open.
  const std::vector<Case> cases = {
      {"nothing yet", 99, 1, {}, {0, 0, 0, 0, 0, 0, 0}},
      {"exactly the first threshold", 100, 1, {}, {1, 0, 0, 0, 0, 0, 0}},
      {"no games needed: all met thresholds at once", 1600, 0, {}, {1, 1, 1, 1, 1, 0, 0}},
      {"no games needed, every threshold", 6400, 0, {}, {1, 1, 1, 1, 1, 1, 1}},
      {"one game needed, none played", 6400, 1, {}, {1, 0, 0, 0, 0, 0, 0}},
      {"one game after the first", 6400, 1, {1}, {1, 1, 0, 0, 0, 0, 0}},
      {"a gap in the chain keeps the later step locked", 6400, 1, {1, 0, 1}, {1, 1, 0, 1, 0, 0, 0}},
      {"whole chain with one game each", 6400, 1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
      {"games without the treats", 399, 1, {5, 5, 5, 5, 5, 5}, {1, 1, 0, 0, 0, 0, 0}},
      {"two games needed, one played", 6400, 2, {2, 1}, {1, 1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.totalTreats = c.totalTreats;
    data.numGamesPerUnlock = c.numGamesPerUnlock;
    // Clears what the previous case left, since a short list such as {2, 1} would otherwise keep
    // the old later counters.
    gamesAfter({0, 0, 0, 0, 0, 0});
    gamesAfter(c.gamesAfter);
    EXPECT_EQ(steps(), c.unlocked);
  }
}

// The first threshold of 100 is measured against totalTreats, so a million in treats does not open
// it.
TEST_F(Unlocks, TreatsFromOutsideARunDoNotCount) {
  data.treats = 1000000;
  data.totalTreats = 0;
  EXPECT_FALSE(Utils::isFirstUnlocked());
}

TEST(UnlocksWithoutData, AreAllLocked) {
  DataController::instance = nullptr;
  EXPECT_FALSE(Utils::isFirstUnlocked());
  EXPECT_FALSE(Utils::isSeventhUnlocked());
}

TEST(SameColor, ComparesThousandthsRoundedHalfToEven) {
  struct ColorCase {
    float a, b;
    bool same;
  };
  // The ties are real because 0.0625 is 1/16 and 0.1875 is 3/16, both exact in a float.
  const ColorCase cases[] = {
      {0.5004f, 0.4996f, true},                           // both 500
      {0.5f, 0.5011f, false},                             // 500 and 501
      {0.071f, 0.071f, true},   {0.0625f, 0.062f, true},  // 62.5 (exact) goes down to the even 62
      {0.1875f, 0.188f, true},                            // 187.5 (exact) goes up to the even 188
      {0.1875f, 0.187f, false}, {0.537f, 0.538f, false},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
    for (int component = 0; component < 4; ++component) {
      // The colours start equal and differ in one component, so the result depends on that
      // component alone, alpha included.
      Color x{0.2f, 0.4f, 0.6f, 1.0f}, y = x;
      float* px[] = {&x.r, &x.g, &x.b, &x.a};
      float* py[] = {&y.r, &y.g, &y.b, &y.a};
      *px[component] = c.a;
      *py[component] = c.b;
      EXPECT_EQ(Utils::sameColor(x, y), c.same) << "component " << component;
    }
  }
}

}  // namespace
}  // namespace pv
