// The frame loop: who gets called, and in which order.

#include <gtest/gtest.h>

#include "platform/log.h"
#include "probe.h"

namespace pv {
namespace {

using testing::Journal;
using testing::linesOf;
using testing::Probe;
using testing::probeOn;

TEST(Frame, StartRunsOnceBeforeTheFirstUpdate) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  probeOn(engine, j, "a");
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(j, (Journal{"a.awake", "a.start", "a.update", "a.lateUpdate", "a.update", "a.lateUpdate"}));
}

TEST(Frame, UpdatesRunInCreationOrderAndNewcomersJoinNextFrame) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  probeOn(engine, j, "b");
  probeOn(engine, j, "c");
  bool made = false;
  a->onUpdate = [&] {
    if (!made) probeOn(engine, j, "d");
    made = true;
  };
  engine.step(0.1f);
  // d was made during a's update: awake at once, nothing else this frame.
  EXPECT_EQ(linesOf(j, "d."), (Journal{"d.awake"}));
  j.clear();
  engine.step(0.1f);
  Journal updates;
  for (auto& l : j)
    if (l.find(".update") != std::string::npos || l.find(".start") != std::string::npos) updates.push_back(l);
  EXPECT_EQ(updates, (Journal{"d.start", "a.update", "b.update", "c.update", "d.update"}));
}

TEST(Frame, LateUpdateComesAfterEveryUpdateAndRoutine) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  probeOn(engine, j, "b");
  engine.step(0.1f);
  a->startRoutine("steps", testing::threeSteps(&j, "r"));
  engine.step(0.1f);
  j.clear();
  engine.step(0.1f);
  EXPECT_EQ(j, (Journal{"a.update", "b.update", "r.2", "a.lateUpdate", "b.lateUpdate"}));
}

TEST(Frame, InactiveObjectsGetNoCallsUntilActivated) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  GameObject* parent = engine.create("parent");
  parent->setActive(false);
  probeOn(engine, j, "child", parent);
  GameObject* self = engine.create("self");
  self->setActive(false);
  self->addComponent<Probe>(&j, "self");
  // Overlapping trigger areas on the inactive objects report nothing either.
  self->addComponent<Collider2D>();
  parent->find("child")->addComponent<Collider2D>();
  for (int i = 0; i < 3; ++i) engine.step(0.1f);
  EXPECT_TRUE(j.empty()) << j.front();

  parent->setActive(true);
  EXPECT_EQ(j, (Journal{"child.awake"}));
  engine.step(0.1f);
  EXPECT_EQ(j, (Journal{"child.awake", "child.start", "child.update", "child.lateUpdate"}));
}

TEST(Frame, ADisabledBehaviourIsSkippedButItsObjectStaysActive) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  engine.step(0.1f);
  a->enabled = false;
  j.clear();
  engine.step(0.1f);
  EXPECT_TRUE(j.empty());
}

TEST(Frame, AnExceptionIsOneErrorLineAndTheFrameGoesOn) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  probeOn(engine, j, "b");
  a->onUpdate = [] { throw std::runtime_error("bad data"); };
  Debug::Capture log;
  engine.step(0.1f);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("a.Probe.update: bad data"), std::string::npos) << log.lines()[0].text;
  // a's own later calls and b's calls all ran.
  EXPECT_EQ(linesOf(j, "b."), (Journal{"b.awake", "b.start", "b.update", "b.lateUpdate"}));
  EXPECT_EQ(linesOf(j, "a.lateUpdate"), (Journal{"a.lateUpdate"}));
}

TEST(Frame, AReadThroughAMissingReferenceIsOneErrorLine) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  Ref<GameObject> gone;
  a->onUpdate = [&] { gone->setActive(false); };
  Debug::Capture log;
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(log.count(LogLevel::Error), 2);
  EXPECT_EQ(linesOf(j, "a.lateUpdate").size(), 2u);
}

TEST(Frame, ExceptionsInStartAndRoutinesAreLoggedToo) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  a->onStart = [] { throw std::runtime_error("start failed"); };
  Debug::Capture log;
  engine.step(0.1f);
  a->startRoutine("boom", [](Journal* jj) -> Routine {
    jj->push_back("boom.1");
    co_await nextFrame();
    throw std::runtime_error("routine failed");
  }(&j));
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(log.count(LogLevel::Error), 2);
  EXPECT_TRUE(log.contains(LogLevel::Error, "a.Probe.start: start failed"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "a.Probe.boom: routine failed"));
  EXPECT_EQ(engine.routineCount(), 0);
  // The behaviour still updates after its start failed.
  EXPECT_EQ(linesOf(j, "a.update").size(), 3u);
}

TEST(Frame, DestroyWaitsForTheEndOfTheFrame) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  Probe* b = probeOn(engine, j, "b");
  GameObject* bObject = b->gameObject();
  a->onUpdate = [&] { destroy(bObject); };
  engine.step(0.1f);
  // b still ran this frame; it went at the end.
  EXPECT_EQ(linesOf(j, "b."), (Journal{"b.awake", "b.start", "b.update", "b.lateUpdate", "b.destroy"}));
  EXPECT_EQ(engine.find("b"), nullptr);
}

TEST(Frame, ARefToADestroyedObjectReadsEmpty) {
  Engine engine;
  GameObject* go = engine.create("thing");
  auto* col = go->addComponent<Collider2D>();
  Ref<GameObject> ref(go);
  Ref<Collider2D> compRef(col);
  destroy(go);
  EXPECT_EQ(ref.get(), go) << "still there until the end of the frame";
  engine.step(0.1f);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(compRef.get(), nullptr);
  EXPECT_THROW(ref->setActive(true), MissingObject);
}

TEST(Frame, GameTimeFollowsTheTimeScale) {
  Engine engine;
  engine.setTimeScale(0.5f);
  engine.step(0.25f);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(engine.time(), 0.125);
  EXPECT_DOUBLE_EQ(engine.realtime(), 0.25);
}

}  // namespace
}  // namespace pv
