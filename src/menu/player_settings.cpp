/*
 * Carries the key bindings and text size between the preferences, the live Keys and UiText state,
 * and the settings panel. apply loads both and then installs a handler that saves the bindings
 * when Keys reports a change. The panel's key choices therefore go through Keys alone, while
 * setTextSize writes its own preference. The panel tracks a pending key choice in choosing_, which
 * holds the action's index, or -1 when it waits for nothing.
 */
#include "menu/player_settings.h"

#include <cmath>

#include "data/preferences.h"
#include "platform/keys.h"
#include "platform/log.h"

namespace pv {

const std::vector<float>& PlayerSettings::textScales() {
  static const std::vector<float> scales{1.0f, 1.25f, 1.5f};
  return scales;
}

void PlayerSettings::apply() {
  Preferences& prefs = Preferences::shared();
  UiText::setScale(static_cast<float>(prefs.getNumber(PreferenceKeys::textScale, 1)));
  std::map<std::string, std::vector<std::string>> table;
  nlohmann::json saved = prefs.get(PreferenceKeys::keyBindings);
  if (saved.is_object())
    for (auto& [command, keys] : saved.items()) {
      // Values that are not arrays and elements that are not strings are skipped, so one malformed
      // entry does not stop the others from loading.
      if (!keys.is_array()) continue;
      for (auto& k : keys)
        if (k.is_string()) table[command].push_back(k.get<std::string>());
    }
  // The handler is off while the saved keys go in, so loading them cannot trigger a save through a
  // handler left by an earlier call.
  Keys::setOnChange(nullptr);
  Keys::setOverrides(table);
  Keys::setOnChange([] {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [command, keys] : Keys::overrides()) out[command] = keys;
    Preferences::shared().set(PreferenceKeys::keyBindings, out);
  });
}

void KeyBindingsPanel::start() {
  if (!textSize) return;
  float scale = UiText::scale();
  int best = 0;
  const auto& scales = PlayerSettings::textScales();
  // Picks the offered size nearest the current scale: 1.3 is 0.3, 0.05 and 0.2 away from the
  // three, so option 1 is shown. On a tie the smaller size stays, because the comparison is
  // strict.
  for (int i = 0; i < static_cast<int>(scales.size()); ++i)
    if (std::fabs(scales[static_cast<size_t>(i)] - scale) <
        std::fabs(scales[static_cast<size_t>(best)] - scale))
      best = i;
  textSize->setValue(best);
}

void KeyBindingsPanel::lateUpdate() {
  bool keys = Navigation::keysSeen();
  if (keysCard) keysCard->setActive(keys);
  if (menuKeys) menuKeys->setActive(keys);
  if (auto* rt = textCard ? textCard->getComponent<RectTransform>() : nullptr)
    rt->anchoredPosition.x = keys ? 310.0f : 0.0f;
  if (choosing_ >= 0 && !Keys::capturing()) choosing_ = -1;  // given up while the panel was away
  const auto& actions = Keys::rebindable();
  // Labels are rebuilt from Keys on each pass, so binding or resetting keys needs no label update
  // of its own. The double bound allows for fewer labels than actions.
  for (size_t i = 0; i < keyLabels.size() && i < actions.size(); ++i) {
    Text* label = keyLabels[i].get();
    if (!label) continue;
    if (static_cast<int>(i) == choosing_) {
      label->text = "Press a key...";
      continue;
    }
    auto keys = Keys::keysFor(actions[i]);
    std::string shown;
    for (auto& k : keys) shown += (shown.empty() ? "" : " / ") + Keys::displayName(k);
    label->text = shown.empty() ? "(none)" : shown;
  }
}

void KeyBindingsPanel::onDestroy() {
  // A panel that goes while it waits for a key does not take the next one.
  if (choosing_ >= 0 && Keys::capturing()) Keys::captureNext(nullptr);
}

void KeyBindingsPanel::chooseKey(int action) {
  const auto& actions = Keys::rebindable();
  if (action < 0 || action >= static_cast<int>(actions.size())) return;
  choosing_ = action;
  // The callback may run after the panel is gone, so it holds a Ref it can test instead of a bare
  // this.
  Ref<KeyBindingsPanel> self(this);
  Command command = actions[static_cast<size_t>(action)];
  Keys::captureNext([self, command](const std::string& key) {
    KeyBindingsPanel* panel = self.get();
    // Left by the pad or the mouse while waiting: the key is the game's again.
    if (!panel || !panel->gameObject()->activeInHierarchy()) return false;
    panel->choosing_ = -1;
    if (key.empty()) return true;  // Esc: the key stays as it was
    if (!Keys::bind(command, key))
      Debug::log("Keys: \"" + key + "\" works the menus and cannot be given to " + commandName(command));
    return true;
  });
}

void KeyBindingsPanel::resetKeys() {
  // A capture is cancelled only if this panel is the one waiting for a key.
  if (choosing_ >= 0) Keys::captureNext(nullptr);
  choosing_ = -1;
  Keys::resetBindings();
}

void KeyBindingsPanel::setTextSize(int option) {
  const auto& scales = PlayerSettings::textScales();
  if (option < 0 || option >= static_cast<int>(scales.size())) return;
  float scale = scales[static_cast<size_t>(option)];
  UiText::setScale(scale);
  Preferences::shared().set(PreferenceKeys::textScale, scale);
}

std::vector<std::pair<std::string, std::string>> KeyBindingsPanel::debugFields() const {
  return {{"choosing", std::to_string(choosing_)}};
}

}  // namespace pv
