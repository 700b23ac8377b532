// The legend's pages: how many, which entries each shows, and the page
// controls, as entries are shown and hidden by the run.

#include "run/legend_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui_kit.h"
#include "platform/engine.h"

namespace pv {
namespace {

// Lays out small numbered entries with a LegendPager of two columns and two rows, and checks where
// they land. begin() builds the scene, connects the pager to its content, buttons and label, and
// runs one frame so that the first layout is done. Tests then turn pages or hide entries and read
// the positions, the label and the buttons.
class LegendPagerTest : public ::testing::Test {
 protected:
  Engine engine;
  LegendPager* pager = nullptr;
  // Filled in order of creation, so the index matches the number in the entry's name. begin()
  // appends without clearing, so call it once per test.
  std::vector<GameObject*> entries;
  Button* previous = nullptr;
  Button* next = nullptr;
  Text* label = nullptr;

  // A 2 x 2 pager over `count` entries, all shown.
  void begin(int count) {
    engine.registerScene("T", [this, count] {
      GameObject* view = ui::makeCanvas();
      GameObject* content = ui::makeGroup(view, "Content");
      for (int i = 0; i < count; ++i) entries.push_back(ui::makeGroup(content, "Entry" + std::to_string(i)));
      previous = ui::makeButton(view, "PreviousPageButton", "<", {0, 0}, {10, 10});
      next = ui::makeButton(view, "NextPageButton", ">", {0, 0}, {10, 10});
      label = ui::makeText(view, "PageLabel", "", {0, 0}, {10, 10});
      pager = view->addComponent<LegendPager>();
      pager->content = Ref<GameObject>(content);
      pager->previousButton = Ref<GameObject>(previous->gameObject());
      pager->nextButton = Ref<GameObject>(next->gameObject());
      pager->pageLabel = Ref<Text>(label);
      pager->columns = 2;
      pager->rows = 2;
      pager->firstCell = {10, -10};
      // The step is counted from the first cell, and y goes down: the fourth entry, in column 1
      // and row 1, lands at (10 + 100, -10 - 50) = (110, -60).
      pager->cellStep = {100, -50};
    });
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
  }

  Vec2 at(int entry) const {
    return entries[static_cast<size_t>(entry)]->getComponent<RectTransform>()->anchoredPosition;
  }
  // Cells in this grid have x = 10 or x = 110, so a position at or below -1000 can only mean an
  // entry put aside for another page.
  bool onThisPage(int entry) const { return at(entry).x > -1000; }
};

// One row of the page count table. A single page has an empty label and hidden buttons.
struct PagesCase {
  const char* name;
  int entries;
  int pages;
  const char* label;
  bool controlsShown;
};

class LegendPagesTest : public LegendPagerTest, public ::testing::WithParamInterface<PagesCase> {};

// The count is rounded up, with a minimum of one: 5 entries need 2 pages, 12 need 3, and none
// still gives 1.
TEST_P(LegendPagesTest, OnePageOfCellsPerFourEntries) {
  const PagesCase& c = GetParam();
  begin(c.entries);
  EXPECT_EQ(pager->pageCount(), c.pages);
  EXPECT_EQ(label->text, c.label);
  EXPECT_EQ(previous->gameObject()->activeSelf(), c.controlsShown);
  EXPECT_EQ(next->gameObject()->activeSelf(), c.controlsShown);
}

INSTANTIATE_TEST_SUITE_P(Counts, LegendPagesTest,
                         ::testing::Values(PagesCase{"None", 0, 1, "", false},
                                           PagesCase{"OnePageFull", 4, 1, "", false},
                                           PagesCase{"OneOver", 5, 2, "1 / 2", true},
                                           PagesCase{"ThreePages", 12, 3, "1 / 3", true}),
                         [](const ::testing::TestParamInfo<PagesCase>& info) {
                           // Uses the case name as the test's suffix, which must be unique and
                           // free of spaces.
                           return std::string(info.param.name);
                         });

TEST_F(LegendPagerTest, EntriesFillTheCellsRowByRow) {
  begin(6);
  EXPECT_EQ(at(0), (Vec2{10, -10}));
  EXPECT_EQ(at(1), (Vec2{110, -10}));
  EXPECT_EQ(at(2), (Vec2{10, -60}));
  EXPECT_EQ(at(3), (Vec2{110, -60}));
  EXPECT_FALSE(onThisPage(4));
  // The second page starts again at the first cell, so entry 4 takes the position that entry 0
  // had.
  pager->nextPage();
  EXPECT_EQ(at(4), (Vec2{10, -10}));
  EXPECT_EQ(at(5), (Vec2{110, -10}));
  EXPECT_FALSE(onThisPage(0));
  EXPECT_EQ(label->text, "2 / 2");
  EXPECT_TRUE(previous->interactable);
  EXPECT_FALSE(next->interactable);
}

// Nine entries make three pages. Of the five forward turns just two take effect, ending at index
// 2, which the label shows as "3 / 3" because it counts from one.
TEST_F(LegendPagerTest, TurningStopsAtTheFirstAndTheLastPage) {
  begin(9);
  pager->previousPage();
  EXPECT_EQ(pager->page, 0);
  EXPECT_FALSE(previous->interactable);
  for (int i = 0; i < 5; ++i) pager->nextPage();
  EXPECT_EQ(pager->page, 2);
  EXPECT_EQ(label->text, "3 / 3");
}

// Hidden entries take no cell; when the page in view is gone, the last page shows.
TEST_F(LegendPagerTest, HiddenEntriesGiveUpTheirCellsOnTheNextFrame) {
  begin(9);
  pager->nextPage();
  pager->nextPage();
  // Leaves entries 0, 6, 7 and 8, exactly one page. The page in view was index 2, so it must fall
  // back to 0 and the survivors must close up in their old order.
  for (int i : {1, 2, 3, 4, 5}) entries[static_cast<size_t>(i)]->setActive(false);
  engine.step(1 / 60.f);
  EXPECT_EQ(pager->pageCount(), 1);
  EXPECT_EQ(pager->page, 0);
  EXPECT_EQ(label->text, "");
  EXPECT_FALSE(previous->gameObject()->activeSelf());
  EXPECT_EQ(at(0), (Vec2{10, -10}));
  EXPECT_EQ(at(6), (Vec2{110, -10}));
  EXPECT_EQ(at(7), (Vec2{10, -60}));
  EXPECT_EQ(at(8), (Vec2{110, -60}));
}

}  // namespace
}  // namespace pv
