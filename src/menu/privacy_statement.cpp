#include "menu/privacy_statement.h"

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
  if (statement) statement->text = privacyStatement(Files::dataDir());
}

}  // namespace pv
