// Keys and pads over a small canvas: the focus walks only what a player could
// touch, Enter and Esc find the panel on top, an open list keeps the keys.

#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/keys.h"
#include "platform/ui.h"

namespace pv {
namespace {

// Lays out buttons, dialogs, a list and a slider on one canvas, sends key names through
// Keys::press, and checks where the focus went and which buttons fired. Each button made by the
// helper writes its name into a shared list when pressed, so the tests read presses as a sequence.
// Focus and key bindings are reached through static calls and not through the engine, so they are
// reset before each test.
class Navigate : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* canvas = nullptr;
  std::vector<std::string> pressed;

  void SetUp() override {
    canvas = engine.create("Canvas");
    canvas->addComponent<Canvas>();
    Navigation::setFocused(nullptr);
    Keys::resetBindings();
  }
  GameObject* rect(GameObject* parent, const std::string& name, Rect r) {
    GameObject* go = engine.create(name, parent);
    auto* rt = go->addComponent<RectTransform>();
    // With both anchors and the pivot at (0, 0), the position is the rect's bottom-left corner
    // measured from its parent's, and sizeDelta is the plain size. That lets the tests pass x, y,
    // width and height as they are, with y going up.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.w, r.h};
    return go;
  }
  Button* button(GameObject* parent, const std::string& name, Rect r) {
    GameObject* go = rect(parent, name, r);
    go->addComponent<Image>();
    auto* b = go->addComponent<Button>();
    // The name is captured by value because the listener runs long after this call has returned.
    b->addListener([this, name] { pressed.push_back(name); });
    return b;
  }
  // A dialog: a backdrop over the whole canvas with a card and two buttons.
  DialogKeys* dialog(const std::string& name) {
    GameObject* backdrop = rect(canvas, name, {0, 0, 1280, 720});
    backdrop->addComponent<Image>();
    Button* ok = button(backdrop, name + "Ok", {400, 300, 200, 60});
    Button* cancel = button(backdrop, name + "Cancel", {700, 300, 200, 60});
    auto* keys = backdrop->addComponent<DialogKeys>();
    keys->confirm = Ref<GameObject>(ok->gameObject());
    keys->back = Ref<GameObject>(cancel->gameObject());
    return keys;
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (GameObject* g : Navigation::focusable()) names.push_back(g->name);
    return names;
  }
  void key(const std::string& k) { Keys::press(engine, k); }
};

TEST_F(Navigate, TheFocusWalksTheReachableControlsInReadingOrder) {
  button(canvas, "BottomLeft", {100, 100, 200, 60});
  button(canvas, "TopRight", {900, 600, 200, 60});
  button(canvas, "TopLeft", {100, 600, 200, 60});
  button(canvas, "Greyed", {500, 600, 200, 60})->interactable = false;
  // Made in a different order on purpose: the upper row (y=600) comes first, left to right, then
  // y=100. Greyed sits between the two upper buttons but is skipped because it is not
  // interactable.
  EXPECT_EQ(order(), (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft"}));
  key("tab");
  EXPECT_EQ(Navigation::focused()->name, "TopLeft");
  key("shift+tab");
  EXPECT_EQ(Navigation::focused()->name, "BottomLeft") << "back from the first goes round to the last";
  key("return");
  EXPECT_EQ(pressed, std::vector<std::string>{"BottomLeft"});

  // A dialog over them: only its own buttons can be reached, and a pointer
  // player sees no ring.
  dialog("Question");
  // BottomLeft held the focus until now; the backdrop covers it, so it drops out of both the order
  // and the focus.
  EXPECT_EQ(order(), (std::vector<std::string>{"QuestionOk", "QuestionCancel"}));
  EXPECT_EQ(Navigation::focused(), nullptr) << "a covered control keeps no focus";
  key("tab");
  EXPECT_EQ(Navigation::focused()->name, "QuestionOk");
  Navigation::noteDevice(InputDevice::Mouse);
  EXPECT_EQ(Navigation::focused(), nullptr);
}

TEST_F(Navigate, EnterAndEscPressTheButtonsOfThePanelOnTop) {
  dialog("Lower");
  DialogKeys* upper = dialog("Upper");
  // Both dialogs fill the same area with buttons in the same places, so only the later one being
  // on top decides. Nothing is focused, so Enter goes to the panel's confirm button.
  key("return");
  key("escape");
  EXPECT_EQ(pressed, (std::vector<std::string>{"UpperOk", "UpperCancel"}));
  upper->gameObject()->setActive(false);
  key("space");
  EXPECT_EQ(pressed.back(), "LowerOk");
  // The pad does the same.
  Navigation::input(engine, Command::Back, InputDevice::Pad);
  EXPECT_EQ(pressed.back(), "LowerCancel");
}

TEST_F(Navigate, AnOpenListTakesTheKeysAndEscClosesItUnchanged) {
  GameObject* go = rect(canvas, "List", {400, 400, 300, 50});
  auto* list = go->addComponent<Dropdown>();
  list->options = {"Easy", "Normal", "Hard"};
  // No option has index -1, so finding it still there after Esc proves that the listener was not
  // called.
  int chosen = -1;
  list->onValueChanged.push_back([&](int v) { chosen = v; });
  button(canvas, "Below", {400, 200, 300, 50});
  key("tab");
  ASSERT_EQ(Navigation::focused(), go);
  key("return");
  EXPECT_TRUE(list->expanded);
  key("down");
  key("down");
  EXPECT_EQ(Navigation::focusedOption(), 2);
  EXPECT_EQ(Navigation::focused(), go) << "the arrows walk the list, not the focus";
  key("escape");
  EXPECT_FALSE(list->expanded);
  EXPECT_EQ(chosen, -1);
  key("return");
  // One step down gives option 1, so the reopened list starts again from the unchanged value 0 and
  // not from option 2, where Esc left it.
  key("down");
  key("return");
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(list->expanded);
}

TEST_F(Navigate, ASliderMovesWithLeftAndRight) {
  GameObject* go = rect(canvas, "Volume", {400, 400, 300, 40});
  auto* slider = go->addComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  slider->setValue(50);
  key("tab");
  key("right");
  // One press moves the value by 5 on this 0 to 100 range: 50 to 55, then two presses left give
  // 45.
  EXPECT_EQ(slider->value(), 55);
  key("left");
  key("left");
  EXPECT_EQ(slider->value(), 45);
}

}  // namespace
}  // namespace pv
