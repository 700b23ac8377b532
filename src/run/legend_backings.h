#pragma once
// The backings under the legend's pictures: each entry of the picture view
// lies on the backing its item kind has in the run (soft round for good,
// diamond for tricky, spiky for bad). The pager moves and hides entries, so
// every frame each backing takes its entry's place and visibility.

#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class LegendBackings : public Behaviour {
 public:
  struct Pair {
    Ref<GameObject> entry;
    Ref<GameObject> backing;
  };
  std::vector<Pair> pairs;

  const char* className() const override { return "LegendBackings"; }
  void lateUpdate() override;
  // Also when the view opens, so the first frame shows them in place.
  void start() override { lateUpdate(); }
};

}  // namespace pv
