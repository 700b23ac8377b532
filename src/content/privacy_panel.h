#pragma once
// The privacy statement, shown in the game: what Pawvale keeps on this
// computer and that it sends nothing anywhere. The same facts as the privacy
// page shipped with the package.

#include <filesystem>
#include <string>

#include "platform/object.h"

namespace pv {

// The statement for a data folder.
std::string privacyStatement(const std::filesystem::path& dataDir);

// "PrivacyPanel": a full-screen panel with the statement and a back button
// ("PrivacyBackButton"), inactive until shown.
GameObject* buildPrivacyPanel(GameObject* canvas);

}  // namespace pv
