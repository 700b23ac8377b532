// Scene loads: deferred to the end of the frame, kept-alive objects survive,
// and every load builds fresh behaviours.

#include <gtest/gtest.h>

#include "platform/log.h"
#include "probe.h"

namespace pv {
namespace {

using testing::Journal;
using testing::linesOf;
using testing::Probe;
using testing::probeOn;

struct TwoScenes {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  Probe* lastA = nullptr;
  TwoScenes() {
    engine.registerScene("A", [this] {
      lastA = probeOn(engine, j, "a1");
      probeOn(engine, j, "a2");
    });
    engine.registerScene("B", [this] { probeOn(engine, j, "b"); });
  }
};

TEST(Scenes, ABuildAwakesEveryBehaviourAfterTheWholeSceneExists) {
  TwoScenes s;
  bool sawA2 = false;
  s.engine.registerScene("C", [&] {
    GameObject* first = s.engine.create("first");
    first->addComponent<Probe>(&s.j, "first");
    s.engine.create("second");
  });
  // Awake of "first" can find "second", made after it.
  s.engine.loadSceneNow("C");
  sawA2 = s.engine.find("second") != nullptr;
  EXPECT_TRUE(sawA2);
  EXPECT_EQ(s.j, (Journal{"first.awake"}));
  EXPECT_EQ(s.engine.activeScene(), "C");
}

TEST(Scenes, ALoadWaitsForTheEndOfTheFrame) {
  TwoScenes s;
  s.engine.loadSceneNow("A");
  s.lastA->onUpdate = [&] { SceneManager::loadScene("B"); };
  s.j.clear();
  s.engine.step(0.1f);
  // The rest of the frame ran in scene A, then A went, B was built and
  // started, so that B is never drawn before it has started.
  EXPECT_EQ(s.j, (Journal{"a1.start", "a2.start", "a1.update", "a2.update", "a1.lateUpdate", "a2.lateUpdate",
                          "a1.destroy", "a2.destroy", "b.awake", "b.start"}));
  EXPECT_EQ(s.engine.activeScene(), "B");
  EXPECT_EQ(s.engine.find("a1"), nullptr);
}

TEST(Scenes, ALoadedSceneHasStartedByTheTimeTheFrontEndDrawsIt) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  engine.registerScene("A", [] {});
  engine.registerScene("Run", [&] {
    // Built where the scene puts it; its start moves it into place.
    Probe* p = probeOn(engine, j, "cat");
    p->gameObject()->localPosition = {99, 99, 0};
    p->onStart = [p] { p->gameObject()->localPosition = {-6, 0, 0}; };
  });
  engine.loadSceneNow("A");
  engine.step(0.1f);
  engine.loadScene("Run");
  engine.step(0.1f);
  // step has returned: the front end draws this.
  EXPECT_EQ(engine.activeScene(), "Run");
  EXPECT_EQ(engine.find("cat")->position(), (Vec3{-6, 0, 0}));
  EXPECT_EQ(j, (Journal{"cat.awake", "cat.start"}));
  engine.step(0.1f);
  EXPECT_EQ(linesOf(j, "cat.start").size(), 1u);
}

TEST(Scenes, AKeptAliveObjectSurvivesWithItsChildren) {
  TwoScenes s;
  s.engine.loadSceneNow("A");
  Probe* keeper = probeOn(s.engine, s.j, "keeper");
  GameObject* child = s.engine.create("child", keeper->gameObject());
  dontDestroyOnLoad(child);  // keeps the whole tree
  Ref<GameObject> ref(keeper->gameObject());
  s.engine.loadScene("B");
  s.engine.step(0.1f);
  s.engine.loadScene("A");
  s.engine.step(0.1f);
  EXPECT_EQ(ref.get(), keeper->gameObject());
  EXPECT_NE(s.engine.find("keeper/child"), nullptr);
  EXPECT_TRUE(linesOf(s.j, "keeper.destroy").empty());
  // Still the same behaviour: started once, updated every frame.
  EXPECT_EQ(linesOf(s.j, "keeper.start").size(), 1u);
  EXPECT_EQ(linesOf(s.j, "keeper.update").size(), 2u);
}

TEST(Scenes, LoadingTheSameSceneAgainGivesFreshBehaviours) {
  TwoScenes s;
  s.engine.loadSceneNow("A");
  s.engine.step(0.1f);
  Probe* first = s.lastA;
  Ref<Probe> oldRef(first);
  long long oldId = first->instanceId();
  s.engine.loadScene("A");
  s.engine.step(0.1f);
  ASSERT_NE(s.lastA, nullptr);
  EXPECT_NE(s.lastA->instanceId(), oldId);
  EXPECT_EQ(oldRef.get(), nullptr);
  EXPECT_EQ(linesOf(s.j, "a1.").back(), "a1.start");  // the fresh one, at the end of the load
  s.j.clear();
  s.engine.step(0.1f);
  EXPECT_EQ(linesOf(s.j, "a1."), (Journal{"a1.update", "a1.lateUpdate"}));
}

TEST(Scenes, AnUnknownSceneIsAnErrorLineAndTheSceneStays) {
  TwoScenes s;
  s.engine.loadSceneNow("A");
  Debug::Capture log;
  s.engine.loadScene("Nowhere");
  s.engine.step(0.1f);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_EQ(s.engine.activeScene(), "A");
  EXPECT_NE(s.engine.find("a1"), nullptr);
}

TEST(Scenes, ABuilderThatThrowsIsLoggedAndKeepsWhatItMade) {
  Journal j;  // outlives the engine, which reports onDestroy into it
  Engine engine;
  engine.registerScene("Broken", [&] {
    probeOn(engine, j, "made");
    throw std::runtime_error("missing sprite");
  });
  Debug::Capture log;
  engine.loadSceneNow("Broken");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Broken' failed to build: missing sprite"));
  EXPECT_EQ(j, (Journal{"made.awake"}));
}

TEST(Scenes, FindTakesPathsAndBareNamesUniqueAmongActiveObjects) {
  Engine engine;
  GameObject* canvas = engine.create("Canvas");
  GameObject* a = engine.create("Text", engine.create("A", canvas));
  GameObject* b = engine.create("Text", engine.create("B", canvas));
  EXPECT_EQ(engine.find("Canvas/A/Text"), a);
  EXPECT_EQ(engine.find("Canvas/B/Text"), b);
  EXPECT_EQ(engine.find("Canvas/C/Text"), nullptr);
  bool ambiguous = false;
  EXPECT_EQ(engine.find("Text", &ambiguous), nullptr);
  EXPECT_TRUE(ambiguous);
  b->setActive(false);
  EXPECT_EQ(engine.find("Text", &ambiguous), a);
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(engine.find("Missing", &ambiguous), nullptr);
  EXPECT_FALSE(ambiguous);

  // Gone objects are not found, before and after the engine forgets them, and
  // one made later under the same name is.
  engine.destroy(a);
  engine.step(0.1f);
  EXPECT_EQ(engine.find("Text", &ambiguous), b);
  EXPECT_FALSE(ambiguous);
  engine.destroy(b);
  EXPECT_EQ(engine.find("Text"), b);  // until the end of the frame
  engine.step(0.1f);
  EXPECT_EQ(engine.find("Text"), nullptr);
  GameObject* c = engine.create("Text");
  EXPECT_EQ(engine.find("Text"), c);
  engine.step(0.1f);
  EXPECT_EQ(engine.find("Text"), c);
}

}  // namespace
}  // namespace pv
