#pragma once
// Small pieces the menu behaviours share: reaching the progress record, the
// numbered children of the shop rows, and playing an effect that may be missing.

#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class DataController;
class SoundFX;

namespace menu {

// The shared progress record; throws MissingObject when there is none, which
// the engine reports in the log.
DataController& progress();

// Child i of a row or panel; throws MissingObject (with the row's path) when
// the scene does not have it.
GameObject& childAt(GameObject& parent, int i);

// A component the scene must provide on an object.
template <class T>
T& componentOn(GameObject& go, const char* what) {
  if (T* c = go.getComponent<T>()) return *c;
  throw MissingObject(go.path() + " has no " + what);
}

inline Text& textOn(GameObject& go) { return componentOn<Text>(go, "text"); }
inline Image& imageOn(GameObject& go) { return componentOn<Image>(go, "image"); }
inline RectTransform& rectOn(GameObject& go) { return componentOn<RectTransform>(go, "rectangle"); }

// Rows the shop can fill: the rows that have a record. Extra rows are a fault
// of the scene and are reported once.
int rowsWithRecords(const char* shop, size_t rows, size_t records);

// Plays one effect of the sound-effects player; a missing player is reported
// and the operation goes on without the sound.
void play(const Ref<SoundFX>& fx, void (SoundFX::*effect)());

// The spend-virtual-currency event of the shops.
void logSpend(const std::string& itemName, int price);

inline constexpr const char* selectedLabel = "SELECTED";

}  // namespace menu
}  // namespace pv
