// UI controls: a value set by code never calls the bound operations; a
// player's change calls them once.

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv {
namespace {

// One kind of control and the steps that drive it. The two setters must give different values,
// because the test expects the player's step to be a change from what code set: the toggle goes to
// true and then false, the slider to 3 and then 7, the dropdown to 1 and then 2.
struct ControlCase {
  const char* name;
  // Makes the control on `go`, binding `calls` to its operation.
  std::function<void(GameObject* go, int* calls)> make;
  std::function<void(GameObject* go)> setByCode;
  std::function<void(GameObject* go)> setByPlayer;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlValues : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlValues, CodeChangesAreSilentAndAPlayerChangeCallsOnce) {
  const ControlCase& c = GetParam();
  Engine engine;
  GameObject* go = engine.create("Control");
  int calls = 0;
  c.make(go, &calls);
  c.setByCode(go);
  EXPECT_EQ(calls, 0);
  c.setByPlayer(go);
  EXPECT_EQ(calls, 1);
  c.setByPlayer(go);  // the same value again is no change
  EXPECT_EQ(calls, 1);
  // After the player's steps the control's object is also the selected one in the EventSystem.
  EXPECT_EQ(EventSystem::currentSelected(), go);
}

// The name of each case becomes part of its test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlValues,
    ::testing::Values(ControlCase{"toggle",
                                  [](GameObject* go, int* calls) {
                                    go->addComponent<Toggle>()->onValueChanged.push_back(
                                        [calls](bool) { ++*calls; });
                                  },
                                  [](GameObject* go) { go->getComponent<Toggle>()->setIsOn(true); },
                                  [](GameObject* go) { go->getComponent<Toggle>()->setFromPlayer(false); }},
                      ControlCase{"slider",
                                  [](GameObject* go, int* calls) {
                                    auto* s = go->addComponent<Slider>();
                                    // Leaves room for both 3 and 7, so clamping cannot make the
                                    // player's value equal to the one set by code.
                                    s->maxValue = 10;
                                    s->onValueChanged.push_back([calls](float) { ++*calls; });
                                  },
                                  [](GameObject* go) { go->getComponent<Slider>()->setValue(3); },
                                  [](GameObject* go) { go->getComponent<Slider>()->setFromPlayer(7); }},
                      ControlCase{"dropdown",
                                  [](GameObject* go, int* calls) {
                                    auto* d = go->addComponent<Dropdown>();
                                    d->options = {"a", "b", "c"};
                                    d->onValueChanged.push_back([calls](int) { ++*calls; });
                                  },
                                  [](GameObject* go) { go->getComponent<Dropdown>()->setValue(1); },
                                  [](GameObject* go) { go->getComponent<Dropdown>()->setFromPlayer(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Controls, ASliderClampsAndRoundsAPlayersValue) {
  Engine engine;
  auto* s = engine.create("Slider")->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 5;
  s->wholeNumbers = true;
  std::vector<float> seen;
  s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  // 9 is over the maximum and arrives as 5; 2.4 is within the range and rounds to 2. Listeners get
  // the adjusted value, not the raw one.
  s->setFromPlayer(9);
  s->setFromPlayer(2.4f);
  EXPECT_EQ(seen, (std::vector<float>{5, 2}));
}

TEST(Controls, AClickThroughThePointerCallsTheButtonOnce) {
  Engine engine;
  GameObject* canvas = engine.create("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* go = engine.create("Button", canvas);
  auto* rt = go->addComponent<RectTransform>();
  rt->sizeDelta = {200, 100};  // centred: x 540..740, y 310..410
  auto* b = go->addComponent<Button>();
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  // The press alone calls nothing; the click counts when the pointer is released over the same
  // button. The point (640, 360) is the centre of its rectangle.
  UiPointer::down({640, 360});
  EXPECT_EQ(clicks, 0);
  UiPointer::up({640, 360});
  EXPECT_EQ(clicks, 1);
  // Released elsewhere: no click. Not interactable: no click.
  UiPointer::down({640, 360});
  UiPointer::up({100, 100});
  b->interactable = false;
  UiPointer::down({640, 360});
  UiPointer::up({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST(Controls, AHandlerThatThrowsDoesNotStopTheOthers) {
  Engine engine;
  auto* b = engine.create("Button")->addComponent<Button>();
  int after = 0;
  b->addListener([] { throw std::runtime_error("broken"); });
  b->addListener([&] { ++after; });
  // Opened before the press, so that it collects the error line for the throwing handler. That
  // handler was added first, so a stop at its exception would leave after at 0.
  Debug::Capture log;
  b->pressFromPlayer();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace pv
