#pragma once
// Item pictures outside the run (the new-items notice) lie on the backing of
// their kind too: each backing takes the picture's place and opacity every
// frame, and the backing art that belongs to the picture shown.

#include <map>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class PictureBackings : public Behaviour {
 public:
  struct Pair {
    Ref<Image> picture;
    Ref<Image> backing;
  };
  std::vector<Pair> pairs;
  // Backing art by the name of an item picture; a picture not in it has none.
  std::map<std::string, Sprite> backingFor;

  const char* className() const override { return "PictureBackings"; }
  void lateUpdate() override;
};

}  // namespace pv
