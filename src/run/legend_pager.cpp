/*
 * Places the active children of the content root on a grid, one page at a time, and moves the
 * entries of other pages far off the canvas. Turning a page only changes the page number and then
 * runs the same layout that start and the late update run. Each layout works out the entries, the
 * page size and the page count afresh, so nothing about them has to be kept in step between
 * frames.
 */
#include "run/legend_pager.h"

#include <algorithm>

namespace pv {

std::vector<std::pair<std::string, std::string>> LegendPager::debugFields() const {
  return {{"page", std::to_string(page)}, {"pageCount", std::to_string(pageCount())}};
}

namespace {

std::vector<GameObject*> activeEntries(const GameObject* root) {
  std::vector<GameObject*> out;
  if (!root) return out;
  for (GameObject* c : root->children())
    if (c->activeSelf()) out.push_back(c);
  return out;
}

}  // namespace

// A phone draws the entries at body size, larger than designed.
bool LegendPager::largeText() const {
  return largeTextRows > 0 && (UiText::scale() > 1.01f || UiLayout::phone());
}
int LegendPager::rowsNow() const { return largeText() ? largeTextRows : rows; }

int LegendPager::pageCount() const {
  int perPage = std::max(1, columns * rowsNow());
  int n = static_cast<int>(activeEntries(content.get()).size());
  // Rounds up: 9 entries at 8 a page give (9 + 7) / 8 = 2 pages. An empty legend still counts as
  // one page, so the last page index never falls below 0.
  return std::max(1, (n + perPage - 1) / perPage);
}

void LegendPager::previousPage() {
  page = std::max(0, page - 1);
  layOut();
}

void LegendPager::nextPage() {
  page = std::min(pageCount() - 1, page + 1);
  layOut();
}

void LegendPager::layOut() {
  int perPage = std::max(1, columns * rowsNow());
  const Vec2 first = largeText() ? largeTextFirstCell : firstCell;
  const Vec2 step = largeText() ? largeTextCellStep : cellStep;
  int pages = pageCount();
  // Entries may have been switched off, or the text size changed, since the last layout, so the
  // page may now lie past the end.
  page = std::clamp(page, 0, pages - 1);
  std::vector<GameObject*> entries = activeEntries(content.get());
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    // An entry without a RectTransform is not moved but still uses up its slot, which leaves a
    // gap.
    auto* rt = entries[static_cast<size_t>(i)]->getComponent<RectTransform>();
    if (!rt) continue;
    // With 8 a page, entry 11 on page 1 gets slot 3, which in 2 columns is column 1, row 1.
    int slot = i - page * perPage;
    if (slot < 0 || slot >= perPage) {
      rt->anchoredPosition = {-100000, 0};  // on another page: far off the canvas
      continue;
    }
    int col = slot % std::max(1, columns), row = slot / std::max(1, columns);
    rt->anchoredPosition = {first.x + static_cast<float>(col) * step.x,
                            first.y + static_cast<float>(row) * step.y};
  }
  if (previousButton) previousButton->setActive(pages > 1);
  if (nextButton) nextButton->setActive(pages > 1);
  if (Button* b = previousButton ? previousButton->getComponent<Button>() : nullptr)
    b->interactable = page > 0;
  if (Button* b = nextButton ? nextButton->getComponent<Button>() : nullptr)
    b->interactable = page < pages - 1;
  if (pageLabel) pageLabel->text = pages > 1 ? std::to_string(page + 1) + " / " + std::to_string(pages) : "";
}

}  // namespace pv
