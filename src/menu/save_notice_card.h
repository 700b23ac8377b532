#pragma once
// The menu's save-file notice: tells the player, in plain words and once, when
// progress was restored or started afresh after a damaged save file, or when
// a save failed.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

// Takes what the data controller has to tell and shows it on the card. Every
// frame, so a save that fails while the menu is open is told at once.
class SaveNoticeCard : public Behaviour {
 public:
  Ref<GameObject> card;
  Ref<Text> text;
  const char* className() const override { return "SaveNoticeCard"; }
  void update() override;
  // A tap on the card puts it away; what it told is not told again.
  void dismiss();

 private:
  std::vector<std::string> lines_;  // what the card shows, a notice a line
};

}  // namespace pv
