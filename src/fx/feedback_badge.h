#pragma once
// What an effect did, told at the cat in one badge: a dark plate with the icon
// of what changed (lives, luck or treats), an arrow up for a gain or down for
// a loss, and the number the cat shows, outlined. It reads on every background
// and never covers the cat's lane ahead, where the next item comes from: it
// sits above the cat's back, and where the status bars leave no room for that
// (the top lane) behind the cat at its height, always inside the play area.
//
// The cat's own feedback (the icons it flashes and the magnitude text) keeps
// running as the game's rules say; the badge follows their opacity and content
// and draws them, so they are hidden from view (never changed).

#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv {

class Cat;

class FeedbackBadge : public Behaviour {
 public:
  Ref<Cat> cat;
  // The badge's parts, children of this object (on a canvas of 1280×720 units).
  Ref<Image> plate, icon, arrow, cause;
  Ref<Text> number;
  Sprite livesIcon, luckIcon, treatsIcon, upArrow, downArrow, skunkIcon;
  // Canvas units from the cat's centre to the badge's centre: above its back
  // (far enough back that no corner reaches past the cat's nose into the lane
  // above), or behind it.
  Vec2 aboveCat{-40, 97};
  Vec2 behindCat{-154, 0};
  // The lowest edge of the status bars (canvas units from the bottom); the
  // badge stays this far under it.
  float hudBottom = 664;
  float gapBelowHud = 8;
  // The badge keeps this far inside the play area's edges.
  float edgeMargin = 4;
  Color gainColor{0.35f, 1, 0.35f, 1};
  Color lossColor{1, 0.52f, 0.52f, 1};

  const char* className() const override { return "FeedbackBadge"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void start() override;
  void lateUpdate() override;

  enum class What { None, Lives, Luck, Treats };
  enum class Place { AboveCat, BehindCat };
  Place place() const { return place_; }

 private:
  What what_ = What::None;
  bool gain_ = true;
  Place place_ = Place::AboveCat;
};

}  // namespace pv
