/*
 * Builds the privacy text around the given folder and shows it whole or in two parts. start fills
 * pages_ once and sets the first page; turnPage then only moves the index, and show puts the
 * matching text and button label on screen.
 */
#include "menu/privacy_statement.h"

#include <algorithm>

#include "platform/files.h"

namespace pv {

std::string privacyStatement(const std::filesystem::path& dataDir) {
  return "Pawvale sends nothing anywhere. It has no accounts and no online services: the store, the videos "
         "and the friend invites are stand-ins that run on this device, and nothing is charged.\n\n"
         "What it keeps, in " +
         dataDir.string() +
         ":\n"
         "- data: your progress (treats, high score, skins, backgrounds, upgrades, unlocked items, the "
         "game's "
         "settings, your answer to the age question, and the friends you invited this week with the date); "
         "data.previous is the save before it, and a save that could not be read is kept aside as "
         "data.damaged-...\n"
         "- preferences.json: the preferences of this device (keys, text size, hints already seen)\n"
         "- analytics.jsonl (and analytics.jsonl.1, its older part): a log of what you did in the game "
         "(screens, lane changes, purchases, videos, invites), read by no one but you\n"
         "- the screenshots you take with F12\n\n"
         "Reset progress (in the settings) removes data; delete the folder to remove everything.";
}

void PrivacyStatement::start() {
  std::string all = privacyStatement(Files::dataDir());
  pages_ = {all};
  if (pageButton) {
    // Split at the line break nearest the middle.
    const size_t middle = all.size() / 2;
    // The positions are unsigned, so the smaller is taken from the larger; with middle 500, a
    // break at 480 is 20 away instead of wrapping to a huge number.
    auto away = [middle](size_t at) { return at > middle ? at - middle : middle - at; };
    size_t best = std::string::npos;
    for (size_t at = all.find('\n'); at != std::string::npos; at = all.find('\n', at + 1))
      if (best == std::string::npos || away(at) < away(best)) best = at;
    if (best != std::string::npos) {
      // Skips the whole run of line breaks, so the second page opens with text and not with a
      // blank line.
      size_t next = all.find_first_not_of('\n', best);
      pages_ = {all.substr(0, best), next == std::string::npos ? std::string() : all.substr(next)};
    }
  }
  page = 0;
  show();
}

void PrivacyStatement::turnPage() {
  // Two pages turn 0, 1, 0; the minimum of 1 avoids a division by zero while pages_ is still
  // empty.
  page = (page + 1) % static_cast<int>(std::max<size_t>(1, pages_.size()));
  show();
}

void PrivacyStatement::show() {
  if (statement && !pages_.empty()) statement->text = pages_[static_cast<size_t>(page) % pages_.size()];
  if (Button* b = pageButton.get()) {
    b->gameObject()->setActive(pages_.size() > 1);
    // On the last page the next turn wraps to the first, hence the other label.
    if (GameObject* label = b->gameObject()->find("Text"))
      label->getComponent<Text>()->text = page + 1 < static_cast<int>(pages_.size()) ? "More" : "Start";
  }
}

}  // namespace pv
