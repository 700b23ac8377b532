// Timed routines: first step at once, waits in game time, stopping, and the
// end of a routine with its object or scene.

#include <gtest/gtest.h>

#include <functional>

#include "probe.h"

namespace pv {
namespace {

using testing::Journal;
using testing::Probe;
using testing::probeOn;
using testing::threeSteps;

Routine waitThenNote(Journal* j, double seconds) {
  co_await waitSeconds(seconds);
  j->push_back("waited");
}

TEST(Routines, TheFirstStepRunsAtOnce) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  j.clear();
  a->startRoutine("steps", threeSteps(&j, "r"));
  EXPECT_EQ(j, (Journal{"r.1"}));
  engine.step(0.1f);
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "r."), (Journal{"r.1", "r.2", "r.3"}));
  EXPECT_EQ(engine.routineCount(), 0);
}

struct WaitCase {
  const char* name;
  float timeScale;
  float dt;
  double wait;
  int framesToResume;  // -1: never
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheFrameTheGameTimeIsDue) {
  const WaitCase& c = GetParam();
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  engine.setTimeScale(c.timeScale);
  a->startRoutine("wait", waitThenNote(&j, c.wait));
  int resumedAt = -1;
  for (int frame = 1; frame <= 1000 && resumedAt < 0; ++frame) {
    engine.step(c.dt);
    if (!testing::linesOf(j, "waited").empty()) resumedAt = frame;
  }
  EXPECT_EQ(resumedAt, c.framesToResume);
  EXPECT_EQ(engine.routineCount(), c.framesToResume < 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineWaits,
                         ::testing::Values(WaitCase{"half_second", 1, 0.125f, 0.5, 4},
                                           WaitCase{"half_speed", 0.5f, 0.125f, 0.5, 8},
                                           WaitCase{"zero_wait_is_next_frame", 1, 0.125f, 0, 2},
                                           WaitCase{"not_before_it_is_due", 1, 0.125f, 0.51, 5},
                                           WaitCase{"time_scale_zero_never_ends", 0, 0.125f, 0.5, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes the frame of each of its two steps.
Routine twoSteps(Engine& engine, std::vector<long long>* frames) {
  frames->push_back(engine.frameCount());
  co_await nextFrame();
  frames->push_back(engine.frameCount());
}

struct StartCase {
  const char* name;
  // Arranges for `begin` to be called during frame 3; without it, `begin` is
  // called just before frame 3, where the front end delivers a press.
  std::function<void(Engine&, Probe&, std::function<void()> begin)> arrange;
};

TEST(Routines, TheSecondStepComesOneFrameAfterTheFrameThatStartedThem) {
  const StartCase cases[] = {
      {"a button press", nullptr},
      {"update",
       [](Engine& e, Probe& p, auto begin) {
         p.onUpdate = [&e, begin] {
           if (e.frameCount() == 3) begin();
         };
       }},
      {"lateUpdate",
       [](Engine& e, Probe& p, auto begin) {
         p.onLateUpdate = [&e, begin] {
           if (e.frameCount() == 3) begin();
         };
       }},
      {"a service answer",
       [](Engine& e, Probe& p, auto begin) {
         p.onLateUpdate = [&e, begin] {
           if (e.frameCount() == 2) e.post(begin);  // delivered at the start of frame 3
         };
       }},
      {"another routine",
       [](Engine& e, Probe& p, auto begin) {
         p.onUpdate = [&e, &p, begin] {
           if (e.frameCount() == 3)
             p.startRoutine("outer", [](std::function<void()> b) -> Routine {
               b();
               co_return;
             }(begin));
         };
       }},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;  // outlives the engine, which reports onDestroy into it
    Engine engine;
    Probe* p = probeOn(engine, j, "p");
    std::vector<long long> frames;
    bool startedAtOnce = false;
    auto begin = [&] {
      p->startRoutine("two", twoSteps(engine, &frames));
      startedAtOnce = frames.size() == 1;
    };
    if (c.arrange) c.arrange(engine, *p, begin);
    for (int frame = 1; frame <= 6; ++frame) {
      if (!c.arrange && frame == 3) begin();
      engine.step(0.1f);
    }
    EXPECT_TRUE(startedAtOnce);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], 4);
  }
}

TEST(Routines, StoppingByNameStopsOnlyThatOne) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  Probe* b = probeOn(engine, j, "b");
  a->startRoutine("x", threeSteps(&j, "ax"));
  a->startRoutine("y", threeSteps(&j, "ay"));
  b->startRoutine("x", threeSteps(&j, "bx"));
  a->stopRoutine("x");
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "ax."), (Journal{"ax.1"}));
  EXPECT_EQ(testing::linesOf(j, "ay."), (Journal{"ay.1", "ay.2"}));
  EXPECT_EQ(testing::linesOf(j, "bx."), (Journal{"bx.1", "bx.2"}));
  EXPECT_EQ(engine.routineCount(), 2);
}

TEST(Routines, StoppingFromInsideAnUpdateTakesEffectThatFrame) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  a->startRoutine("x", threeSteps(&j, "x"));
  a->onUpdate = [a] { a->stopRoutine("x"); };
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "x."), (Journal{"x.1"}));
}

TEST(Routines, EndWhenTheirObjectIsDeactivatedAndStayEnded) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  GameObject* parent = engine.create("parent");
  Probe* a = probeOn(engine, j, "a", parent);
  a->startRoutine("x", threeSteps(&j, "x"));
  parent->setActive(false);
  engine.step(0.1f);
  parent->setActive(true);
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "x."), (Journal{"x.1"}));
  EXPECT_EQ(engine.routineCount(), 0);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  a->gameObject()->setActive(false);
  a->startRoutine("x", threeSteps(&j, "x"));
  EXPECT_TRUE(testing::linesOf(j, "x.").empty());
  EXPECT_EQ(engine.routineCount(), 0);
}

TEST(Routines, EndWhenTheirObjectIsDestroyed) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* a = probeOn(engine, j, "a");
  a->startRoutine("x", threeSteps(&j, "x"));
  engine.step(0.1f);
  destroy(a->gameObject());
  engine.step(0.1f);  // the destroy happens at the end of this frame
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "x."), (Journal{"x.1", "x.2"}));
  EXPECT_EQ(engine.routineCount(), 0);
}

TEST(Routines, EndWithTheirScene) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  engine.registerScene("A", [&] {
    Probe* p = probeOn(engine, j, "a");
    p->onStart = [p, &j] { p->startRoutine("long", waitThenNote(&j, 1.0)); };
  });
  engine.registerScene("B", [] {});
  engine.loadSceneNow("A");
  engine.step(0.1f);
  EXPECT_EQ(engine.routineCount(), 1);
  engine.loadScene("B");
  engine.step(0.1f);
  for (int i = 0; i < 20; ++i) engine.step(0.1f);
  EXPECT_TRUE(testing::linesOf(j, "waited").empty());
  EXPECT_EQ(engine.routineCount(), 0);
}

TEST(Routines, ARoutineOnAKeptAliveObjectOutlivesTheScene) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  engine.registerScene("A", [] {});
  engine.registerScene("B", [] {});
  engine.loadSceneNow("A");
  Probe* keeper = probeOn(engine, j, "keeper");
  dontDestroyOnLoad(keeper->gameObject());
  keeper->startRoutine("x", threeSteps(&j, "x"));
  engine.loadScene("B");
  engine.step(0.1f);
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(testing::linesOf(j, "x."), (Journal{"x.1", "x.2", "x.3"}));
}

}  // namespace
}  // namespace pv
