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
  // Whatever the player has not dismissed yet stays above the news.
  std::string shown = card->activeSelf() ? text->text : std::string();
  for (const std::string& n : notices) shown += (shown.empty() ? "" : "\n") + n;
  text->text = shown;
  card->setActive(true);
}

void SaveNoticeCard::dismiss() {
  if (card) card->setActive(false);
}

}  // namespace pv
