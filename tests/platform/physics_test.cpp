// Bodies and trigger areas: movement by velocity and one report per overlap.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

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

// Many areas moving about, some on the same spot, one made late on an early
// object (so the areas are not in the order their objects were made), one
// whose bounds are no number: new contacts are told in the order a test of
// every pair in the list of areas gives, frame after frame.
TEST(Physics, ContactsAreToldInTheOrderOfATestOfEveryPair) {
  Journal j;
  Engine engine;
  std::vector<GameObject*> items;
  for (int i = 0; i < 24; ++i)
    items.push_back(probeOn(engine, j, std::string("i").append(std::to_string(i)))->gameObject());
  std::vector<Collider2D*> areas;
  for (size_t i = 1; i < items.size(); ++i) areas.push_back(items[i]->addComponent<Collider2D>());
  areas.push_back(items[0]->addComponent<Collider2D>());
  GameObject* lost = probeOn(engine, j, "lost")->gameObject();
  areas.push_back(lost->addComponent<Collider2D>());
  lost->localPosition = {std::nanf(""), 0, 0};

  auto place = [&](int frame) {
    for (size_t i = 0; i < items.size(); ++i) {
      int k = static_cast<int>(i) * 7 + frame * 3;
      // A third of them parked on one spot, the rest spread over a few lanes.
      if (i % 3 == 0)
        items[i]->localPosition = {-12, -10, 0};
      else
        items[i]->localPosition = {static_cast<float>(k % 11) * 0.7f, static_cast<float>(k % 3) * 0.8f, 0};
    }
  };
  auto overlap = [](const Collider2D* a, const Collider2D* b) {
    Vec2 amin, amax, bmin, bmax;
    a->bounds(amin, amax);
    b->bounds(bmin, bmax);
    return !(amin.x >= bmax.x || bmin.x >= amax.x || amin.y >= bmax.y || bmin.y >= amax.y);
  };
  std::set<std::pair<const Collider2D*, const Collider2D*>> before;
  engine.step(0.1f);  // started
  place(0);
  for (int frame = 1; frame < 12; ++frame) {
    j.clear();
    place(frame);
    Journal expected;
    std::set<std::pair<const Collider2D*, const Collider2D*>> now;
    for (size_t a = 0; a < areas.size(); ++a)
      for (size_t b = a + 1; b < areas.size(); ++b) {
        if (!overlap(areas[a], areas[b])) continue;
        now.insert({areas[a], areas[b]});
        if (before.count({areas[a], areas[b]})) continue;
        auto told = [](const Collider2D* self, const Collider2D* other) {
          std::string line = self->gameObject()->name;
          line.append(".enter ").append(other->gameObject()->name);
          return line;
        };
        expected.push_back(told(areas[a], areas[b]));
        expected.push_back(told(areas[b], areas[a]));
      }
    before = now;
    engine.step(0.1f);
    Journal told;
    for (auto& l : j)
      if (l.find(".enter") != std::string::npos) told.push_back(l);
    EXPECT_EQ(told, expected) << "frame " << frame;
    EXPECT_FALSE(expected.empty()) << "frame " << frame;
  }
}

}  // namespace
}  // namespace pv
