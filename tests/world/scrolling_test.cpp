/*
 * Checks how scrolling speed follows the run state, the mode and the difficulty, how the two
 * background strips take turns without a gap, and how items return to the parking spot. Velocities
 * are read from the rigid bodies after a frame, while positions show where the movement has led.
 * Tests build strips or items in content, then change the run's fields between engine steps.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "world/world_scene.h"

namespace pv {
namespace {

class Scrolling : public WorldScene {
 protected:
  GameObject* bg1 = nullptr;
  GameObject* bg2 = nullptr;
  std::vector<GameObject*> items;

  // The centres lie one picture width apart, so the edges meet. Only bg1 gets a ScrollingObject,
  // which sets the speed of both strips through its references.
  void strips() {
    Sprite picture{"bg_livingroom", {22.5f, 11.25f}, ""};
    bg1 = ui::makeSprite(nullptr, "BG1", picture, {0, 0, 0})->gameObject();
    bg2 = ui::makeSprite(nullptr, "BG2", picture, {22.5f, 0, 0})->gameObject();
    bg1->tag = "Background1";
    bg2->tag = "Background2";
    for (GameObject* s : {bg1, bg2}) {
      s->addComponent<Rigidbody2D>();
      s->addComponent<RepeatingBg>();
    }
    auto* scroll = bg1->addComponent<ScrollingObject>();
    scroll->BG1 = bg1;
    scroll->BG2 = bg2;
  }
  GameObject* scrollingItem(const std::string& name, Vec3 at) {
    GameObject* go = item(name);
    go->localPosition = at;
    go->addComponent<ScrollingObject>();
    go->addComponent<ResetPickup>();
    // The list only grows, so tests that use it load the scene once.
    items.push_back(go);
    return go;
  }
  Vec2 velocity(GameObject* go) const { return go->getComponent<Rigidbody2D>()->velocity; }
};

TEST_F(Scrolling, OutsideModeZeroEverythingMovesAtOneSpeedThatFollowsTheDifficulty) {
  prepare = [](DataController& d) { d.spawnMode = 1; };
  content = [this] {
    strips();
    for (int i = 0; i < 5; ++i) scrollingItem(numbered("i", i), {11, -4.f + 2 * i, 0});
    // Written after begin() has set -4 and before the first frame works out the velocities.
    run->scrollSpeed = -2;
  };
  begin();
  for (GameObject* it : items) EXPECT_EQ(velocity(it), (Vec2{-2, 0}));
  // Strips move at half the speed of the items. Raising the difficulty from 5 to 10 below doubles
  // both: -4 for items, -2 for strips.
  EXPECT_EQ(velocity(bg1), (Vec2{-1, 0}));
  EXPECT_EQ(velocity(bg2), (Vec2{-1, 0}));

  // Pausing stops items and strips in the same frame; resuming picks up a
  // difficulty raised meanwhile.
  run->isPaused = true;
  engine.step(1 / 60.f);
  for (GameObject* it : items) EXPECT_EQ(velocity(it), (Vec2{0, 0}));
  EXPECT_EQ(velocity(bg1), (Vec2{0, 0}));
  EXPECT_EQ(velocity(bg2), (Vec2{0, 0}));
  run->difficulty = 10;
  run->isPaused = false;
  engine.step(1 / 60.f);
  for (GameObject* it : items) EXPECT_EQ(velocity(it), (Vec2{-4, 0}));
  EXPECT_EQ(velocity(bg2), (Vec2{-2, 0}));
  // The column stays a column.
  engine.step(0.5f);
  for (GameObject* it : items) EXPECT_EQ(it->position().x, items[0]->position().x);
}

TEST_F(Scrolling, InModeZeroEachItemHasItsOwnRepeatableExtraSpeed) {
  content = [this] {
    for (int i = 0; i < 4; ++i) scrollingItem(numbered("i", i), {11, 0, 0});
  };
  begin();
  std::set<float> speeds;
  for (GameObject* it : items) {
    auto* s = it->getComponent<ScrollingObject>();
    // Seeding the generator with the item's id repeats the draw that the component made. This
    // holds only while the offset is the first value drawn after such a seeding.
    Random::initState(static_cast<int>(it->instanceId()));
    float expected = Random::value() * s->maxVelocityOffset;
    EXPECT_EQ(s->randomVelocityOffset, expected);
    EXPECT_GE(s->randomVelocityOffset, 0);
    EXPECT_LE(s->randomVelocityOffset, 1);
    // The extra is subtracted from a negative speed, so it makes the item faster to the left,
    // never slower.
    EXPECT_FLOAT_EQ(velocity(it).x, -4 - expected);
    speeds.insert(velocity(it).x);
  }
  EXPECT_EQ(speeds.size(), items.size());
}

TEST_F(Scrolling, EveryStopOfTheRunHaltsTheWorld) {
  content = [this] {
    strips();
    scrollingItem("i", {5, 0, 0});
  };
  begin();
  // Each pass leaves exactly one flag set, which shows that each is enough by itself.
  for (int which = 0; which < 3; ++which) {
    run->died = which == 0;
    run->gameOver = which == 1;
    run->isPaused = which == 2;
    engine.step(1 / 60.f);
    EXPECT_EQ(velocity(items[0]), (Vec2{0, 0})) << which;
    EXPECT_EQ(velocity(bg1), (Vec2{0, 0})) << which;
  }
}

TEST_F(Scrolling, TheSecondStripNeverSetsAVelocityItself) {
  content = [this] {
    strips();
    bg1->getComponent<ScrollingObject>()->enabled = false;
    auto* own = bg2->addComponent<ScrollingObject>();
    own->BG1 = bg1;
    own->BG2 = bg2;
    // A marker value: a component that wrote to its own strip would turn it into 0 once the run is
    // paused.
    bg2->getComponent<Rigidbody2D>()->velocity = {7, 0};
  };
  begin();
  run->isPaused = true;
  engine.step(1 / 60.f);
  EXPECT_EQ(velocity(bg2), (Vec2{7, 0}));
  EXPECT_EQ(velocity(bg1), (Vec2{0, 0}));
}

struct WrapCase {
  float x;
  float scale;
  float after;
};

TEST_F(Scrolling, AStripLeftOfItsOwnWidthJumpsPastItsTwin) {
  content = [this] {
    strips();
    bg1->getComponent<ScrollingObject>()->enabled = false;  // placed by hand here
  };
  begin();
  run->isPaused = true;  // strips wrap whether the run goes or not
  // The width is 22.5 times the scale, and a strip jumps by two widths less 0.02 only when it is
  // beyond one width: -30 becomes 14.98, while exactly -22.5 stays. At scale 2 the width is 45, so
  // -44 stays and -45.5 becomes 44.48.
  const WrapCase cases[] = {
      {-22.5f, 1, -22.5f}, {-22.51f, 1, -22.51f + 45 - 0.02f}, {-30, 1, -30 + 45 - 0.02f},
      {-44, 2, -44},       {-45.5f, 2, -45.5f + 90 - 0.02f},
  };
  for (const WrapCase& c : cases) {
    // The length is measured in the strip's first frame, so each case loads the scene afresh and
    // sets the scale before stepping. The load also replaces run, which is why isPaused is set
    // again below.
    engine.loadSceneNow("T");
    bg1->localScale = {c.scale, c.scale, 1};
    engine.step(1 / 60.f);  // start measures the strip
    EXPECT_EQ(bg1->getComponent<RepeatingBg>()->horizontalLength(), 22.5f * c.scale);
    run->isPaused = true;
    bg1->localPosition = {c.x, 1.5f, 3};
    engine.step(1 / 60.f);
    EXPECT_FLOAT_EQ(bg1->position().x, c.after) << c.x;
    EXPECT_EQ(bg1->position().y, 1.5f);
    // The jump keeps y but puts z to 0; a strip that stays where it is keeps its z of 3.
    EXPECT_EQ(bg1->position().z, c.x == c.after ? 3 : 0);
  }
}

TEST_F(Scrolling, TwoStripsKeepTheScreenCovered) {
  content = [this] { strips(); };
  begin();
  // About 67 s at 2 units per second make some 133 units, nearly six widths, so each strip wraps
  // more than once.
  for (int i = 0; i < 2000; ++i) {
    engine.step(1 / 30.f);
    float left = std::min(bg1->position().x, bg2->position().x) - 11.25f;
    float right = std::max(bg1->position().x, bg2->position().x) + 11.25f;
    ASSERT_LE(left, -10) << i;
    ASSERT_GE(right, 10) << i;
    ASSERT_LE(std::fabs(bg1->position().x - bg2->position().x), 22.5f + 1e-3f) << i;  // no gap between them
  }
}

TEST_F(Scrolling, AParkedItemDriftsToMinusFiftyAndComesBackStayingIdle) {
  prepare = [](DataController& d) { d.spawnMode = 1; };
  content = [this] { scrollingItem("parked", {-12, -10, 0}); };
  begin();  // no time has passed for the item's body yet
  GameObject* it = items[0];
  it->localPosition = {-12, -10, 0};
  // 4 units per second in quarter-second frames: one unit a frame.
  for (int i = 1; i <= 38; ++i) {
    engine.step(0.25f);
    ASSERT_FLOAT_EQ(it->position().x, -12 - i);
    ASSERT_LT(it->position().x, -11);
  }
  // After 38 frames the item stands at exactly -50 and has not returned; the next unit takes it
  // past that limit.
  engine.step(0.25f);
  EXPECT_EQ(it->position(), (Vec3{-12, -10, 0}));

  // The return does not wait for the run.
  run->isPaused = true;
  it->localPosition = {-70, 3, 0};
  engine.step(0.25f);
  EXPECT_EQ(it->position(), (Vec3{-12, -10, 0}));
}

}  // namespace
}  // namespace pv
