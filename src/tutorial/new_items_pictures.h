#pragma once
// Lays the new-items notice's pictures out side by side, centred: the shown
// ones (the tutorial colours as many as the step brings kinds; the rest stay
// see-through) are spread across the card, and shrink together with their
// backings when there are more than fit.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class NewItemsPictures : public Behaviour {
 public:
  // One slot per picture, in order, and the backing under each.
  std::vector<Ref<Image>> pictures;
  std::vector<Ref<Image>> backings;
  // Half the distance between two pictures' centres at full size.
  float spacing = 85;
  // The width the pictures may take across the card.
  float room = 600;
  Vec2 pictureSize{160, 160};
  Vec2 backingSize{192, 192};

  const char* className() const override { return "NewItemsPictures"; }
  void lateUpdate() override;
};

}  // namespace pv
