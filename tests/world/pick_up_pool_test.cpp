#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "world/world_scene.h"

namespace pv {
namespace {

class PoolScene : public WorldScene {
 protected:
  PickUpPool* pool = nullptr;
  std::vector<GameObject*> base, toAdd;
  // buildPool copies this into the data, so a change takes effect at the next begin().
  int spawnMode = 0;

  void SetUp() override {
    WorldScene::SetUp();
    content = [this] { buildPool(); };
  }

  // A pool of numbered items laid out as the game's: 21 base entries ("b0"
  // to "b20", the last eight stand-by), 15 additions ("t0" to "t14") and the
  // spares, each for the kind of the game's item at that place.
  void buildPool() {
    // Needed because one test can build several scenes; without it base[3] would still be an item
    // of the first one.
    base.clear();
    toAdd.clear();
    for (int i = 0; i < 21; ++i) base.push_back(item(numbered("b", i)));
    for (int i = 0; i < 15; ++i) toAdd.push_back(item(numbered("t", i)));
    pool = createObject("PickUpPool")->addComponent<PickUpPool>();
    for (auto* b : base) pool->pickUps.emplace_back(b);
    // The same kinds and steps, in the same order, as the game's own list, so entry i describes
    // item "t" i: t7 is the ScoreBoost of step 1.
    const std::pair<const char*, int> added[15] = {
        {"FreshFish", 3},     {"UpsideDown", 4}, {"UpsideDown", 4}, {"CatHospital", 2},   {"Lambda", 5},
        {"ForceUp", 6},       {"ForceDown", 6},  {"ScoreBoost", 1}, {"VacuumCleaner", 3}, {"FreshFish", 3},
        {"VacuumCleaner", 3}, {"ForceUp", 6},    {"Poison", 7},     {"Antidote", 7},      {"Poison", 7}};
    for (int i = 0; i < 15; ++i)
      pool->pickupsToAdd.push_back(
          {Ref<GameObject>(toAdd[static_cast<size_t>(i)]), added[i].first, added[i].second});
    // Read with the offset 13: b20 goes at step 1, b17 and b18 at step 3, and b13 last, at step 6.
    const int givenUpAt[8] = {6, 5, 4, 4, 3, 3, 2, 1};  // b13 to b20
    for (int i = 0; i < 8; ++i)
      pool->standBy.push_back({Ref<GameObject>(base[static_cast<size_t>(13 + i)]), "", givenUpAt[i]});
    // These spares are not in catalogue order, so a test that expects catalogue order can tell
    // whether the pool follows the data's records or this list.
    for (const char* spare :
         {"ScoreBoost", "Milk", "FreshFish", "BlowDryer", "LuckUp", "Fureball", "CatHospital"})
      pool->frequency.push_back({spare, Ref<GameObject>(item(std::string(spare) + "Spare")), {}});
    // The first three are in the pool from the start, while t8 and t12 enter it with steps 3 and
    // 7. Until then their take-outs find nothing to remove.
    const std::pair<const char*, GameObject*> takeOut[] = {{"LuckDown", base[3]},
                                                           {"Lightning", base[4]},
                                                           {"Doggo", base[1]},
                                                           {"VacuumCleaner", toAdd[8]},
                                                           {"Poison", toAdd[12]}};
    for (auto [record, first] : takeOut) pool->frequency.push_back({record, {}, Ref<GameObject>(first)});
    pool->poweredKinds = {"ScoreBoost"};
    pool->plus50 = Sprite{"plus50", {1.5f, 1.5f}, "item_scoreboost50"};
    data->spawnMode = spawnMode;
  }

  GameObject* spare(const char* kind) { return engine.find(std::string(kind) + "Spare"); }

  // Both ends are included, and a start beyond the end gives an empty list.
  static std::vector<std::string> range(const char* prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(numbered(prefix, i));
    return out;
  }

  // Waves place items at x 11 or further right. In this scene they stay there, so a full wave
  // raises the count by five.
  int placedCount() const {
    int n = 0;
    for (auto* g : engine.objects())
      if (g->getComponent<Collider2D>() && g->position().x >= 11) ++n;
    return n;
  }
};

struct StepsCase {
  int steps;
  std::vector<std::string> appended;  // in order, after the remaining base entries
  int baseKept;                       // base entries 0 .. baseKept-1 remain
};

TEST_F(PoolScene, UnlockStepsAppendTheirKindsAndDisplaceStandByEntries) {
  // The appended names are ordered by step first and by list index within a step. Three steps give
  // t7, then t3, then t0, t8, t9 and t10, while b20, b19, b18 and b17 leave, so 17 of 21 base
  // entries remain. Step 7 has no stand-by entry, so the count stays at 13.
  const StepsCase cases[] = {
      {0, {}, 21},
      {1, {"t7"}, 20},
      {2, {"t7", "t3"}, 19},
      {3, {"t7", "t3", "t0", "t8", "t9", "t10"}, 17},
      {4, {"t7", "t3", "t0", "t8", "t9", "t10", "t1", "t2"}, 15},
      {5, {"t7", "t3", "t0", "t8", "t9", "t10", "t1", "t2", "t4"}, 14},
      {6, {"t7", "t3", "t0", "t8", "t9", "t10", "t1", "t2", "t4", "t5", "t6", "t11"}, 13},
      {7,
       {"t7", "t3", "t0", "t8", "t9", "t10", "t1", "t2", "t4", "t5", "t6", "t11", "t12", "t13", "t14"},
       13},
  };
  for (const StepsCase& c : cases) {
    prepare = [c](DataController& d) { unlockSteps(d, c.steps); };
    begin();
    pool->enabled = false;
    std::vector<std::string> expected = range("b", 0, c.baseKept - 1);
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(names(pool->pickUps), expected) << c.steps << " steps";
  }
}

TEST_F(PoolScene, UpgradedScoreBoostShowsPlus50) {
  prepare = [](DataController& d) {
    unlockSteps(d, 1);
    record(d, "ScoreBoost").upgradedPower = true;
  };
  begin();
  EXPECT_EQ(toAdd[7]->getComponent<SpriteRenderer>()->sprite.name, "plus50");
  // Without the frequency upgrade the spare is not in the pool and keeps its own picture.
  EXPECT_EQ(spare("ScoreBoost")->getComponent<SpriteRenderer>()->sprite.name, "ScoreBoostSpare");
}

TEST_F(PoolScene, FrequencyUpgradesAddGoodKindsInCatalogueOrderAndTakeOutBadOnes) {
  prepare = [](DataController& d) {
    for (Pickup& p : d.pickups) p.upgradedFrequency = true;
    record(d, "ScoreBoost").upgradedPower = true;  // the spare score boost shows plus50 before step 1
  };
  begin();
  // Catalogue order: Milk, Doggo, LuckUp, LuckDown, Lightning, BlowDryer, Fureball, TreatsGain, ScoreBoost,
  // CatHospital, FreshFish, VacuumCleaner (not in the pool: nothing), Poison (nothing), ExtraLife (nothing).
  std::vector<std::string> expected = {"b0", "b2"};
  for (auto& n : range("b", 5, 20)) expected.push_back(n);
  for (const char* n : {"MilkSpare", "LuckUpSpare", "BlowDryerSpare", "FureballSpare", "ScoreBoostSpare",
                        "CatHospitalSpare", "FreshFishSpare"})
    expected.push_back(n);
  EXPECT_EQ(names(pool->pickUps), expected);
  EXPECT_EQ(spare("ScoreBoost")->getComponent<SpriteRenderer>()->sprite.name, "plus50");
}

TEST_F(PoolScene, RemovingABadKindTakesOnlyItsFirstOccurrence) {
  // Replaces the fixture's callback, so it has to call buildPool itself before changing the list.
  // Afterwards b1 stands at 1 and 10, and b4 at 4 and at the end.
  content = [this] {
    buildPool();
    pool->pickUps[10] = base[1];  // a second entry of the same doggo
    pool->pickUps.push_back(base[4]);
  };
  prepare = [](DataController& d) {
    unlockSteps(d, 7);
    for (const char* bad : {"Doggo", "Lightning", "Poison"}) record(d, bad).upgradedFrequency = true;
  };
  begin();
  auto list = names(pool->pickUps);
  EXPECT_EQ(std::count(list.begin(), list.end(), "b1"), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), "b4"), 1);
  // t12 comes in only through step 7, so its absence shows that take-outs run after the steps have
  // appended their items.
  EXPECT_EQ(std::count(list.begin(), list.end(), "t12"), 0);
  // 13 base entries outlast the steps, 15 are appended, one extra b4 was pushed and three are
  // taken out, which makes 26.
  EXPECT_EQ(list.size(), 13u + 15u + 1u - 3u);
}

TEST_F(PoolScene, AWavePutsOneIdleItemOnEveryLane) {
  for (int mode : {0, 1}) {
    spawnMode = mode;
    begin();  // the first wave comes in the first running frame
    std::vector<float> rows;
    for (auto* g : engine.objects()) {
      if (!g->getComponent<Collider2D>() || g->position().x < 11) continue;
      rows.push_back(g->position().y);
      float x = g->position().x;
      if (mode == 0) {
        EXPECT_GE(x, 11);
        EXPECT_LE(x, 15);
        // Offsets are whole units, so an item stands in one of five columns and not in between.
        EXPECT_EQ(x, std::floor(x));
      } else {
        EXPECT_EQ(x, 11);
      }
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<float>{-4, -2, 0, 2, 4})) << mode;
    // The row is back at the lowest lane after a wave, ready for the next one. An offset range of
    // 5 stands for 0 to 4, giving x 11 to 15, and 0 keeps mode 1 at x 11.
    EXPECT_EQ(PickUpPoolProbe::spawnYPosition(*pool), -4);
    EXPECT_EQ(PickUpPoolProbe::spawnRandomOffset(*pool), mode == 0 ? 5 : 0);
    EXPECT_FLOAT_EQ(pool->spawnDelay, mode == 0 ? 2.f : 2.3f);
  }
}

TEST_F(PoolScene, OffsetsSpreadOverFiveColumnsInModeZero) {
  // A fixed master seed makes the draws repeatable. Twelve first waves of five items give 60
  // draws, ample to reach all five columns.
  Seeds::setMaster(7);
  std::set<float> columns;
  for (int i = 0; i < 12; ++i) {
    begin();
    for (auto* g : engine.objects())
      if (g->getComponent<Collider2D>() && g->position().x >= 11) columns.insert(g->position().x);
  }
  Seeds::clearMaster();
  EXPECT_EQ(columns, (std::set<float>{11, 12, 13, 14, 15}));
}

// The interval is the mode's spawn delay times 5 over the difficulty: 2.3 * 5 / 2.5 = 4.6 and 2 *
// 5 / 20 = 0.5.
struct IntervalCase {
  int spawnMode;
  float difficulty;
  float interval;
};

TEST_F(PoolScene, WavesComeEverySpawnDelayDividedByTheSpeedFactor) {
  // 1/64 is exact in binary, so adding up frames brings no rounding error.
  const float dt = 1 / 64.f;
  const IntervalCase cases[] = {{0, 5, 2},      {1, 5, 2.3f},  {0, 10, 1},
                                {1, 10, 1.15f}, {0, 20, 0.5f}, {1, 2.5f, 4.6f}};
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.spawnMode) + " at difficulty " + std::to_string(c.difficulty));
    spawnMode = c.spawnMode;
    // Difficulty is set along with the pool, so it already counts for the first wave.
    content = [this, c] {
      buildPool();
      run->difficulty = c.difficulty;
    };
    begin();
    // The clock starts at 4 s: the first wave comes at once, or once the rest has passed.
    int first = 0;
    while (placedCount() == 0) {
      engine.step(dt);
      ASSERT_LT(++first, 10000);
    }
    // Only the 4.6 second case has to wait, for about 0.6 seconds; in the others begin() has
    // already placed the wave and first stays 0.
    EXPECT_NEAR(first * dt, std::max(0.f, c.interval - 4), dt);
    int frames = 0;
    while (placedCount() == 5) {
      engine.step(dt);
      ASSERT_LT(++frames, 10000);
    }
    EXPECT_EQ(placedCount(), 10);
    EXPECT_NEAR(frames * dt, c.interval, dt);
  }
}

TEST_F(PoolScene, AStoppedRunHoldsTheWaveClockWhereItWas) {
  const float dt = 1 / 64.f;
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    begin();
    ASSERT_EQ(placedCount(), 5);
    frames(64, dt);  // half the interval
    // Exactly one of the three flags is set in each round, so each has to hold the clock by
    // itself.
    run->isPaused = which == 0;
    run->died = which == 1;
    run->gameOver = which == 2;
    // 640 frames are 10 seconds, time for five waves if the clock kept running.
    frames(640, dt);
    EXPECT_EQ(placedCount(), 5);
    run->isPaused = run->died = run->gameOver = false;
    // 64 frames before the stop and 63 after it make 127, one short of the 2 second interval; the
    // next frame completes it.
    frames(63, dt);
    EXPECT_EQ(placedCount(), 5);
    frames(1, dt);
    EXPECT_EQ(placedCount(), 10);
  }
}

TEST_F(PoolScene, AWaveEndsEarlyWhenTooFewItemsAreIdle) {
  content = [this] {
    buildPool();
    // Items away from their parking place do not count as idle, which leaves b0, b1 and b2 for
    // five lanes.
    for (size_t i = 3; i < base.size(); ++i) base[i]->localPosition = {0, 0, 0};  // in play
    pool->pickUps.push_back(base[0]);  // a duplicate entry is still one item
  };
  Debug::Capture log;
  begin();
  EXPECT_EQ(placedCount(), 3);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_EQ(log.count(LogLevel::Error), 0);

  // With none idle at all the next wave places nothing and the frame goes on.
  frames(200, 1 / 64.f);
  EXPECT_EQ(placedCount(), 3);
}

TEST_F(PoolScene, AnEmptyPoolPlacesNothing) {
  content = [this] {
    buildPool();
    pool->pickUps.clear();
  };
  Debug::Capture log;
  begin();
  EXPECT_EQ(placedCount(), 0);
  // Only errors are ruled out here; a warning, like the one for a short wave, would not fail the
  // test.
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace pv
