#pragma once
// What a player meets on the screen as it was last drawn: where each control
// answers a finger and how large each text is, in target pixels. The phone
// layout's promises (touch areas, text sizes) are checked against it, by the
// tests and by the page's own measurements.

#include <string>
#include <vector>

#include "app/render/renderer.h"

namespace pv::render {

struct LayoutReport {
  struct Control {
    std::string path;  // an open list's row: the drop-down's path, "#", the row
    PixelRect touch;
  };
  struct Label {
    std::string path;
    float size = 0;  // the drawn size of its letters
  };
  std::vector<Control> controls;
  std::vector<Label> texts;
};

// The controls a player can reach now and the texts of the renderer's last
// draw (made with recordLayout on; texts that do not show are left out).
LayoutReport layoutReport(const Renderer& renderer);

}  // namespace pv::render
