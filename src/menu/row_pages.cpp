/*
 * Shows one page of rows by switching the row objects on and off. show runs in every lateUpdate,
 * so it also pulls an out-of-range page back into range.
 */
#include "menu/row_pages.h"

#include <algorithm>

namespace pv {

std::vector<std::pair<std::string, std::string>> RowPages::debugFields() const {
  return {{"page", std::to_string(page)}, {"pages", std::to_string(pages)}};
}

bool RowPages::onPage(int i) const {
  int perColumn = std::max(1, rowsPerColumn);
  // With 7 rows per column and 2 pages, row 8 has place 1 in its column, so page 1.
  return (i % perColumn) % std::max(1, pages) == page;
}

void RowPages::previousPage() {
  page = std::max(0, page - 1);
  show();
}

void RowPages::nextPage() {
  page = std::min(std::max(1, pages) - 1, page + 1);
  show();
}

void RowPages::show() {
  page = std::clamp(page, 0, std::max(1, pages) - 1);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (GameObject* row = rows[static_cast<size_t>(i)].get()) row->setActive(onPage(i));
  if (Button* b = previousButton.get()) b->interactable = page > 0;
  if (Button* b = nextButton.get()) b->interactable = page < pages - 1;
}

}  // namespace pv
