// The phone layout's touch areas: a small control answers a finger a little
// beside it, the nearest of two close controls wins the room between them, a
// panel drawn over a control keeps its clicks, and on a desktop nothing grows.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace pv {
namespace {

class TouchArea : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* canvas = nullptr;

  void SetUp() override {
    canvas = engine.create("Canvas");
    canvas->addComponent<Canvas>();
    // As on a 667×375 phone: a canvas unit is 375/720 points, so 48 points are about 92 units.
    UiLayout::setPointsPerUnit(UiLayout::kSmallPhoneHeight / 720.0f);
  }
  void TearDown() override { UiLayout::setPointsPerUnit(0); }

  // A control at canvas position (x, y) of its bottom-left corner.
  GameObject* button(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* go = engine.create(name, parent ? parent : canvas);
    auto* rt = go->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.w, r.h};
    go->addComponent<Image>();
    go->addComponent<Button>();
    return go;
  }
  std::string hitAt(float x, float y) {
    GameObject* g = UiPointer::hit({x, y});
    return g ? g->name : "nothing";
  }
};

TEST_F(TouchArea, PhoneUnitsFollowThePointsOfTheScreen) {
  EXPECT_TRUE(UiLayout::phone());
  EXPECT_NEAR(UiLayout::units(UiLayout::kTouch), 48 * 720 / 375.0f, 0.01f);
  UiLayout::setPointsPerUnit(1);  // 1280×720 points: a desktop window
  EXPECT_FALSE(UiLayout::phone());
  EXPECT_EQ(UiLayout::units(UiLayout::kTouch), 0);
  UiLayout::setPointsPerUnit(-1);
  EXPECT_FALSE(UiLayout::phone());
}

TEST_F(TouchArea, ASmallControlAnswersAFingerBesideIt) {
  button("Small", {600, 300, 40, 30});
  struct Case {
    float x, y;
    const char* hits;
  } cases[] = {
      {620, 315, "Small"},    // on it
      {620, 345, "Small"},    // 30 units above its top: inside 92 units around it
      {580, 315, "Small"},    // left of it
      {620, 380, "nothing"},  // beyond half of 92 units from its middle
      {700, 315, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(hitAt(c.x, c.y), c.hits) << c.x << "," << c.y;
  Rect area = UiPointer::touchArea(engine.find("Small"));
  EXPECT_NEAR(area.w, 92.16f, 0.01f);
  EXPECT_NEAR(area.h, 92.16f, 0.01f);
}

TEST_F(TouchArea, TwoCloseControlsShareTheRoomBetweenThemAtTheMiddle) {
  button("Upper", {500, 360, 200, 40});
  button("Lower", {500, 300, 200, 40});  // a gap of 20 units
  EXPECT_EQ(hitAt(600, 355), "Upper");
  EXPECT_EQ(hitAt(600, 345), "Lower");
  EXPECT_EQ(hitAt(600, 410), "Upper");
  Rect upper = UiPointer::touchArea(engine.find("Upper"));
  Rect lower = UiPointer::touchArea(engine.find("Lower"));
  EXPECT_NEAR(upper.y, 350, 0.01f) << "half the gap";
  EXPECT_NEAR(lower.y + lower.h, 350, 0.01f);
  EXPECT_NEAR(upper.y + upper.h, 380 + 46.08f, 0.01f) << "the free side grows to 92 units";
}

TEST_F(TouchArea, APanelOverAControlKeepsItsClicks) {
  GameObject* control = button("Under", {600, 300, 40, 30});
  GameObject* cover = engine.create("Cover", canvas);
  auto* rt = cover->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {500, 340};
  rt->sizeDelta = {300, 100};
  cover->addComponent<Image>();
  EXPECT_EQ(hitAt(620, 350), "nothing") << "the panel drawn over it catches the point";
  EXPECT_EQ(hitAt(620, 320), "Under");
  EXPECT_EQ(hitAt(620, 290), "Under") << "below, where nothing covers it";
  // A control on a card (drawn after the card) grows over the card.
  GameObject* onCover = button("OnCover", {120, 40, 40, 30}, cover);  // at (620, 380) on the canvas
  EXPECT_EQ(hitAt(640, 370), "OnCover");
  (void)control;
  (void)onCover;
}

TEST_F(TouchArea, ADisabledOrDesktopControlDoesNotGrow) {
  GameObject* g = button("Small", {600, 300, 40, 30});
  g->getComponent<Button>()->interactable = false;
  EXPECT_EQ(hitAt(620, 345), "nothing");
  g->getComponent<Button>()->interactable = true;
  UiLayout::setPointsPerUnit(0);
  EXPECT_EQ(hitAt(620, 345), "nothing");
  EXPECT_EQ(hitAt(620, 315), "Small");
  Rect area = UiPointer::touchArea(g);
  EXPECT_EQ(area.w, 40);
  EXPECT_EQ(area.h, 30);
}

TEST_F(TouchArea, AnOpenListsRowsAreAFingerHighOnAPhone) {
  GameObject* go = engine.create("List", canvas);
  auto* rt = go->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {400, 500};
  rt->sizeDelta = {300, 46};
  auto* d = go->addComponent<Dropdown>();
  d->options = {"a", "b", "c"};
  EXPECT_NEAR(d->optionRect(0).h, 92.16f, 0.01f);
  EXPECT_NEAR(d->optionRect(1).y, 500 - 2 * 92.16f, 0.01f);
  UiLayout::setPointsPerUnit(0);
  EXPECT_EQ(d->optionRect(0).h, 46);
}

}  // namespace
}  // namespace pv
