// Bodies and trigger areas: movement by velocity and one report per overlap.

#include <gtest/gtest.h>

#include "probe.h"

namespace pv {
namespace {

using testing::Journal;
using testing::linesOf;
using testing::probeOn;

// Sets up two probes with trigger areas, a cat at the origin and a fish out of reach at x=5, and
// steps the engine once so that both have started. The tests then move the fish, step again and
// read the contacts from the journal, where each side writes its own line.
struct Pair {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  GameObject* cat;
  GameObject* fish;
  Collider2D* catArea;
  Collider2D* fishArea;

  Pair() {
    cat = probeOn(engine, j, "cat")->gameObject();
    fish = probeOn(engine, j, "fish")->gameObject();
    catArea = cat->addComponent<Collider2D>();
    fishArea = fish->addComponent<Collider2D>();
    fish->localPosition = {5, 0, 0};
    engine.step(0.1f);  // started, apart
    // Drops the lines from setup, so a test can compare the whole journal with what its own steps
    // produced.
    j.clear();
  }
  // Counts the cat's side only, so one contact counts as one and not two.
  int contacts() { return static_cast<int>(linesOf(j, "cat.enter fish").size()); }
};

TEST(Physics, BodiesMoveByTheirVelocityInGameTime) {
  Engine engine;
  GameObject* go = engine.create("ball");
  go->addComponent<Rigidbody2D>()->velocity = {2, -1};
  engine.setTimeScale(0.5f);
  engine.step(0.5f);
  // Half a second at half speed is 0.25 s of game time: 2 * 0.25 = 0.5 and -1 * 0.25 = -0.25.
  EXPECT_FLOAT_EQ(go->position().x, 0.5f);
  EXPECT_FLOAT_EQ(go->position().y, -0.25f);
}

TEST(Physics, AContactIsReportedOnceToBothSidesWhileTheyOverlap) {
  Pair p;
  p.fish->localPosition = {0.5f, 0, 0};
  p.engine.step(0.1f);
  // Contacts are reported before the updates of the same frame, so an update can already act on
  // them.
  EXPECT_EQ(p.j, (Journal{"cat.enter fish", "fish.enter cat", "cat.update", "fish.update", "cat.lateUpdate",
                          "fish.lateUpdate"}));
  for (int i = 0; i < 5; ++i) p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 1);
}

TEST(Physics, LeavingAndComingBackIsANewContact) {
  Pair p;
  p.fish->localPosition = {0.5f, 0, 0};
  p.engine.step(0.1f);
  p.fish->localPosition = {5, 0, 0};
  // This step while apart is needed: it is where the engine sees the overlap end.
  p.engine.step(0.1f);
  p.fish->localPosition = {0.5f, 0, 0};
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 2);
}

TEST(Physics, NoContactWhileAnAreaIsSwitchedOffAndANewOneWhenItIsBack) {
  Pair p;
  p.fishArea->enabled = false;
  p.fish->localPosition = {0.5f, 0, 0};
  p.engine.step(0.1f);
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 0);
  p.fishArea->enabled = true;  // still overlapping
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 1);
  // Switching off the other side ends the contact as well, so the count goes from 1 to 2.
  p.catArea->enabled = false;
  p.engine.step(0.1f);
  p.catArea->enabled = true;
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 2);
}

TEST(Physics, ABodyMovingIntoAnAreaIsReportedTheFrameItArrives) {
  Pair p;
  p.fish->addComponent<Rigidbody2D>()->velocity = {-10, 0};  // 1 unit a frame
  int arrived = 0;
  // Stops at the first contact. After 10 frames the fish would be at x=-5, past the cat, and
  // arrived would stay 0.
  for (int frame = 1; frame <= 10 && !arrived; ++frame) {
    p.engine.step(0.1f);
    if (p.contacts()) arrived = frame;
  }
  // From x=5 the areas (1 wide) overlap once the fish is below x=1: after 5 frames at x=0.
  EXPECT_EQ(arrived, 5);
}

TEST(Physics, AnOverlapOnTheFirstFrameIsReportedOnceTheBehavioursHaveStarted) {
  Journal j;
  Engine engine;
  probeOn(engine, j, "cat")->gameObject()->addComponent<Collider2D>();
  probeOn(engine, j, "fish")->gameObject()->addComponent<Collider2D>();  // on top of the cat
  engine.step(0.1f);
  engine.step(0.1f);
  engine.step(0.1f);
  Journal calls;
  // Keeps only the start and enter lines, in their order; the two extra steps above would show a
  // repeated report.
  for (auto& l : j)
    if (l.find(".start") != std::string::npos || l.find(".enter") != std::string::npos) calls.push_back(l);
  EXPECT_EQ(calls, (Journal{"cat.start", "fish.start", "cat.enter fish", "fish.enter cat"}));
}

TEST(Physics, TouchingEdgesDoNotCount) {
  Pair p;
  // The cat's area ends at x=0.5 and the fish's begins there, so they share an edge but no width.
  p.fish->localPosition = {1, 0, 0};
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 0);
}

TEST(Physics, AnAreaScalesWithItsObject) {
  Pair p;
  p.fish->localPosition = {1.5f, 0, 0};
  // The fish now spans 0 to 3 and reaches the cat's -0.5 to 0.5; unscaled it would span 1 to 2 and
  // miss.
  p.fish->localScale = {3, 1, 1};  // half width 1.5
  p.engine.step(0.1f);
  EXPECT_EQ(p.contacts(), 1);
}

}  // namespace
}  // namespace pv
