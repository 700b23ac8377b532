#pragma once
// The menu's get-more-treats panel: treat packs, a rewarded video and friend invites.

namespace pv {
class GameObject;
class UpgradesShop;

// Builds "GetMoreTreatsPanel" under the menu's canvas (inactive until shown).
GameObject* buildTreatsPanel(GameObject* canvas, UpgradesShop* upgradesShop);
}  // namespace pv
