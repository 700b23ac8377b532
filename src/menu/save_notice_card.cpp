#include "menu/save_notice_card.h"

#include <string>
#include <vector>

#include "data/data_controller.h"

namespace pv {

void SaveNoticeCard::update() {
  DataController* d = DataController::instance;
  if (!d || !card || !text) return;
  std::vector<std::string> notices = d->takeSaveNotices();
  if (notices.empty()) return;
  // Whatever the player has not dismissed yet stays above the news, except
  // that a failed save is told once, with its latest reason.
  if (!card->activeSelf()) lines_.clear();
  for (const std::string& n : notices) {
    if (DataController::isSaveFailedNotice(n)) std::erase_if(lines_, DataController::isSaveFailedNotice);
    lines_.push_back(n);
  }
  std::string shown;
  for (const std::string& line : lines_) shown += (shown.empty() ? "" : "\n") + line;
  text->text = shown;
  card->setActive(true);
}

void SaveNoticeCard::dismiss() {
  if (card) card->setActive(false);
}

}  // namespace pv
