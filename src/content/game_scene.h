#pragma once
// The "Game" scene: one run. Built in this order: the music player, the
// interface under "Canvas" (status displays, pause button and pause menu with
// the item legend, leave-run confirmation, settings menu, continue offer,
// game-over panel, movement buttons, new-items notice, arrow to the pause
// button, song label), then the world, then the run controller, the tutorial
// and the sound effects, with every control wired to its operation.

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

void buildGameScene();

// Lays the active entries of a legend view out in a grid, a page at a time
// (the engine has no clipping scroll view, so long legends turn pages). Lives
// on the legend view; entries switched on or off by the run are picked up on
// the next frame.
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
  int page = 0;

  const char* className() const override { return "LegendPager"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override { layOut(); }
  void lateUpdate() override { layOut(); }

  void previousPage();
  void nextPage();
  int pageCount() const;
  void layOut();
};

// Centres the new-items notice's first picture when the step brings one
// item, and sets the two side by side when it brings two (the second picture
// is see-through until the tutorial colours it).
class NewItemsPictures : public Behaviour {
 public:
  Ref<RectTransform> first, second;
  Ref<Image> secondImage;
  float spacing = 85;

  const char* className() const override { return "NewItemsPictures"; }
  void lateUpdate() override;
};

}  // namespace pv
