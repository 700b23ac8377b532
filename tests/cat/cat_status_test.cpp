#include <gtest/gtest.h>

#include <cmath>

#include "cat/cat_scene.h"

namespace pv {
namespace {

class CatStatus : public CatScene {
 protected:
  // Quarter-second frames keep the timers exact.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(0.25f);
  }
};

struct TickCase {
  bool upgraded;
  float interval;
  int frames;  // quarter seconds per tick
};

TEST_F(CatStatus, PoisonTakesALifeEveryIntervalWhileTheRunGoes) {
  for (TickCase c : {TickCase{false, 2, 8}, TickCase{true, 3, 12}}) {
    SCOPED_TRACE(c.interval);
    prepare = [c](DataController& d) {
      d.userDifficulty = 9;
      for (Pickup& p : d.pickups)
        if (p.name == "Poison") p.upgradedPower = c.upgraded;
    };
    begin();
    EXPECT_EQ(cat->poisonTik, c.interval);
    touch("Poison");
    frames(c.frames - 1);
    EXPECT_EQ(cat->getHP(), 9);  // a full interval after the skunk
    frames(1);
    EXPECT_EQ(cat->getHP(), 8);
    EXPECT_EQ(HPAmount->text, " 8");
    EXPECT_GT(alpha("EffectSkunkTik"), 0);
    EXPECT_GT(alpha("EffectBrokenHeart"), 0);
    auto* number = engine.find("EffectMagnitude")->getComponent<Text>();
    EXPECT_EQ(number->text, "1");
    EXPECT_EQ(number->color.r, 1);
    EXPECT_EQ(number->color.g, 0);

    // The timer stands still while paused.
    run->isPaused = true;
    frames(40);
    EXPECT_EQ(cat->getHP(), 8);
    run->isPaused = false;
    frames(c.frames - 1);
    EXPECT_EQ(cat->getHP(), 8);
    frames(1);
    EXPECT_EQ(cat->getHP(), 7);
    EXPECT_EQ(run->score, run->pointsForPickup);  // ticks score nothing; only the skunk's contact did
  }
}

TEST_F(CatStatus, APoisonedCatWithOneLifeLosesItAndDies) {
  begin();
  touch("Poison");
  cat->setHP(1);
  frames(8);
  EXPECT_EQ(cat->getHP(), 0);
  EXPECT_EQ(HPAmount->text, " 0");
  frames(1);
  EXPECT_TRUE(run->died);
}

TEST_F(CatStatus, AFlashFadesInThenVanishes) {
  begin();
  touch("HPIncrease", "Milk");
  float dt = 1 / 60.f;
  float previous = alpha("EffectFullHeart");
  EXPECT_NEAR(previous, dt * 2, 1e-6);
  // Touched between frames, the contact counts as the coming frame's: the
  // fade's next step comes on the frame after.
  engine.step(dt);
  EXPECT_EQ(alpha("EffectFullHeart"), previous);
  int frames = 0;
  while (previous < 1) {
    engine.step(dt);
    float now = alpha("EffectFullHeart");
    EXPECT_NEAR(now - previous, dt * 2, 1e-5);
    previous = now;
    ASSERT_LT(++frames, 100);
  }
  engine.step(dt);
  EXPECT_EQ(alpha("EffectFullHeart"), 0);
  EXPECT_NEAR(frames, 29, 1);  // about half a second at the default speed
  engine.step(dt);
  EXPECT_EQ(alpha("EffectFullHeart"), 0);
}

TEST_F(CatStatus, TheNumberTakesItsColourWithoutItsOpacity) {
  begin();
  Text* number = engine.find("EffectMagnitude")->getComponent<Text>();
  number->color = {0.3f, 0.3f, 0.3f, 0.9f};
  cat->startRoutine("setAndFadeText", cat->setAndFadeText(number, "7", Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(number->text, "7");
  EXPECT_EQ(number->color.r, 0.2f);
  EXPECT_EQ(number->color.b, 0.6f);
  EXPECT_NEAR(number->color.a, 2 / 60.f, 1e-6);
}

TEST_F(CatStatus, TwoFlashesOnOneIconFadeItInFaster) {
  begin();
  touch("HPIncrease", "Milk");
  touch("HPIncrease", "Milk");
  EXPECT_NEAR(alpha("EffectFullHeart"), 4 / 60.f, 1e-6);
  engine.step(1 / 60.f);  // the frame of the touches
  engine.step(1 / 60.f);
  EXPECT_NEAR(alpha("EffectFullHeart"), 8 / 60.f, 1e-6);
}

TEST_F(CatStatus, TheFurballFliesRightAndComesBackAtTen) {
  begin();
  setCatY(2);
  CatProbe::hasFureball(*cat) = true;
  touch("HPDecrease", "Doggo");
  fureballCast->localPosition = {-6, 2, 0};
  run->isPaused = true;  // the return works whatever the run does
  auto* body = fureballCast->getComponent<Rigidbody2D>();
  int frames = 0;
  while (fureballCast->activeSelf()) {
    engine.step(0.05f);
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(frames, 13);  // 16 units at 25 per second, noticed on the frame it passes 10
  EXPECT_EQ(body->velocity, (Vec2{0, 0}));
  EXPECT_EQ(fureballCast->position(), (Vec3{-6, 2, 0}));
}

TEST_F(CatStatus, ASecondLaunchLetsTheFurballFlyOnFromWhereItIs) {
  begin();
  cat->castFureball();
  fureballCast->localPosition = {4, 0, 0};
  cat->castFureball();
  EXPECT_EQ(fureballCast->position().x, 4);
  EXPECT_EQ(fureballCast->getComponent<Rigidbody2D>()->velocity, (Vec2{25, 0}));
}

}  // namespace
}  // namespace pv
