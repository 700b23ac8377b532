/*
 * Gives the menu behaviours checked access to things that may be absent. A missing progress record
 * or child ends the operation with MissingObject, while surplus shop rows and a missing sound
 * player are only logged and the caller carries on.
 */
#include "menu/menu_support.h"

#include <cstdint>

#include "audio/sound_fx.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/log.h"

namespace pv::menu {

DataController& progress() {
  if (!DataController::instance) throw MissingObject("no DataController");
  return *DataController::instance;
}

GameObject& childAt(GameObject& parent, int i) {
  if (GameObject* c = parent.child(i)) return *c;
  throw MissingObject(parent.path() + " has no child " + std::to_string(i));
}

int rowsWithRecords(const char* shop, size_t rows, size_t records) {
  if (rows > records) {
    Debug::logError(std::string(shop) + ": " + std::to_string(rows) + " rows but only " +
                    std::to_string(records) + " records; the extra rows stay as they are");
    // With 8 rows and 6 records this returns 6, so a loop bounded by the result stays inside the
    // records.
    return static_cast<int>(records);
  }
  return static_cast<int>(rows);
}

void play(const Ref<SoundFX>& fx, void (SoundFX::*effect)()) {
  if (SoundFX* s = fx.get()) {
    (s->*effect)();
    return;
  }
  Debug::logError("no sound-effects player; the effect is skipped");
}

void logSpend(const std::string& itemName, int price) {
  analytics().logEvent(
      AnalyticsNames::spendVirtualCurrency,
      {{AnalyticsNames::itemName, itemName}, {AnalyticsNames::value, static_cast<std::int64_t>(price)}});
}

}  // namespace pv::menu
