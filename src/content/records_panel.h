#pragma once
// The home screen's "Daily run" and "Records" buttons, and the records screen
// with its "Clear records" question and the list of replays to watch.

#include "platform/object.h"

namespace pv::content {

struct DailyScreens {
  GameObject* records = nullptr;  // the records screen, inactive until shown
};

// Adds the two buttons to the home panel and the records screen to the canvas;
// the screen's back button returns to `home`.
DailyScreens buildDailyScreens(GameObject* canvas, GameObject* home);

}  // namespace pv::content
