#pragma once
// What the get-more-treats panel shows around the three services: the
// balance adding up, why the video button is grey, and the notice of the
// last outcome.

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

// Shows the treats balance on the panel, so a purchase, a video or an invite
// can be seen adding up.
class TreatsBalance : public Behaviour {
 public:
  Ref<Text> balanceText;
  const char* className() const override { return "TreatsBalance"; }
  void lateUpdate() override;
};

// Tells the player why the video button is grey, and what watching brings.
class VideoHint : public Behaviour {
 public:
  Ref<Button> watchButton;
  Ref<Text> hintText;
  const char* className() const override { return "VideoHint"; }
  void lateUpdate() override;
};

// The outcome notice speaks of one event only: a new purchase, video or
// invite puts the last outcome away before it starts.
class TreatsNotice : public Behaviour {
 public:
  Ref<GameObject> notice;
  Ref<Text> text;
  const char* className() const override { return "TreatsNotice"; }
  // Hides the notice and empties its text. The font size stays: once a failed
  // purchase has made it smaller, later outcomes of the same visit keep it.
  void clear();
  // A tap on the notice puts it away; its text stays until the next outcome.
  void dismiss();
};

}  // namespace pv
