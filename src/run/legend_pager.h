#pragma once
// Lays the active entries of a legend view out in a grid, a page at a time
// (the engine has no clipping scroll view, so long legends turn pages). Lives
// on the legend view; entries switched on or off by the run are picked up on
// the next frame.

#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class LegendPager : public Behaviour {
 public:
  Ref<GameObject> content;
  Ref<GameObject> previousButton, nextButton;
  Ref<Text> pageLabel;
  int columns = 2;
  int rows = 4;
  // Centre of the first cell, relative to the content root's top-left corner,
  // and the step from cell to cell (canvas units).
  Vec2 firstCell{0, 0};
  Vec2 cellStep{100, -100};
  // With the player's text larger than designed: fewer rows a page, further
  // apart, so entries keep their size instead of shrinking (0: as above).
  int largeTextRows = 0;
  Vec2 largeTextFirstCell{0, 0};
  Vec2 largeTextCellStep{100, -100};
  int page = 0;

  const char* className() const override { return "LegendPager"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override { layOut(); }
  void lateUpdate() override { layOut(); }

  void previousPage();
  void nextPage();
  int pageCount() const;
  void layOut();

 private:
  bool largeText() const;
  int rowsNow() const;
};

}  // namespace pv
