#pragma once
// "Export progress" and "Import progress" in the menu's settings, where the
// front end can hand files to the player (see menu/progress_transfer.h).

namespace pv {
class GameObject;
}

namespace pv::content {

// Adds the two buttons and the line that tells how an import went to the
// settings panel; nothing when the front end offers no transfer.
void addProgressTransfer(GameObject* settingsPanel);

}  // namespace pv::content
