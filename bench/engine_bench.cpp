// One frame of the engine's logic in a scene shaped like a run: 60 moving
// bodies with trigger areas scrolling past a cat in five lanes, and a canvas
// of 30 controls with their labels. No drawing, no sound. Goal: under 20 µs.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace pv {
namespace {

// Scrolls left and comes back at the right edge, like a recycled item.
class Scroller : public Behaviour {
 public:
  const char* className() const override { return "Scroller"; }
  void update() override {
    GameObject* go = gameObject();
    if (go->localPosition.x < -11) go->localPosition.x += 24;
  }
};

// Counts contacts and shows a score, like the cat and the run controller.
class Catcher : public Behaviour {
 public:
  const char* className() const override { return "Catcher"; }
  Text* score = nullptr;
  int contacts = 0;
  int ticks = 0;
  void start() override { startRoutine("tick", tick()); }
  void onTriggerEnter2D(Collider2D&) override { ++contacts; }
  void lateUpdate() override { score->text = ' ' + std::to_string(contacts + ticks); }
  Routine tick() {
    while (true) {
      ++ticks;
      co_await waitSeconds(0.1);
    }
  }
};

void buildScene(Engine& engine) {
  GameObject* canvas = engine.create("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* cat = engine.create("Cat");
  cat->localPosition = {-6, 0, 0};
  cat->addComponent<SpriteRenderer>()->sprite = Sprite{"cat_ginger_idle", {2, 2}, ""};
  cat->addComponent<Collider2D>()->size = {1.5f, 1.5f};
  auto* catcher = cat->addComponent<Catcher>();

  for (int i = 0; i < 60; ++i) {
    GameObject* item = engine.create("Item" + std::to_string(i));
    item->tag = "HPIncrease";
    item->localPosition = {-11.0f + static_cast<float>(i % 12) * 2.0f,
                           -4.0f + static_cast<float>(i % 5) * 2.0f, 0};
    item->addComponent<SpriteRenderer>()->sprite = Sprite{"item_fish", {1, 1}, ""};
    item->addComponent<Rigidbody2D>()->velocity = {-3.0f - static_cast<float>(i % 3), 0};
    item->addComponent<Collider2D>()->size = {0.8f, 0.8f};
    item->addComponent<Scroller>();
  }

  for (int i = 0; i < 30; ++i) {
    GameObject* control = engine.create("Control" + std::to_string(i), canvas);
    auto* rt = control->addComponent<RectTransform>();
    rt->anchoredPosition = {static_cast<float>(i % 6) * 150 - 375, static_cast<float>(i / 6) * 100 - 200};
    rt->sizeDelta = {140, 80};
    control->addComponent<Image>();
    switch (i % 3) {
      case 0:
        control->addComponent<Button>()->addListener([] {});
        break;
      case 1:
        control->addComponent<Toggle>();
        break;
      default:
        control->addComponent<Slider>();
        break;
    }
    GameObject* label = engine.create("Text", control);
    label->addComponent<RectTransform>();
    Text* t = label->addComponent<Text>();
    t->text = "Label " + std::to_string(i);
    if (i == 0) catcher->score = t;
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  engine.registerScene("Bench", [&] { buildScene(engine); });
  engine.loadSceneNow("Bench");
  for (int i = 0; i < 120; ++i) engine.step(1.0f / 60);  // settle: started, contacts known
  auto* catcher = engine.find("Cat")->getComponent<Catcher>();
  int before = catcher->contacts;
  for (auto _ : state) {
    engine.step(1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.counters["contacts"] =
      benchmark::Counter(static_cast<double>(catcher->contacts - before), benchmark::Counter::kAvgIterations);
  state.SetLabel("60 bodies with trigger areas, 30 controls");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pv
