#pragma once
// Centres the new-items notice's first picture when the step brings one
// item, and sets the two side by side when it brings two (the second picture
// is see-through until the tutorial colours it).

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class NewItemsPictures : public Behaviour {
 public:
  Ref<RectTransform> first, second;
  Ref<Image> secondImage;
  float spacing = 85;

  const char* className() const override { return "NewItemsPictures"; }
  void lateUpdate() override;
};

}  // namespace pv
