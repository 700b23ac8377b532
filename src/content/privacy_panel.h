#pragma once
// The privacy statement's page in the menu (the statement itself: see
// menu/privacy_statement.h).

#include "platform/object.h"

namespace pv {

// "PrivacyPanel": a full-screen panel with the statement and a back button
// ("PrivacyBackButton"), inactive until shown.
GameObject* buildPrivacyPanel(GameObject* canvas);

}  // namespace pv
