/*
 * Turns key names into commands for Navigation, with a table of changeable keys in front of a
 * fixed set of menu keys. press() offers a key to a waiting taker first, then looks it up through
 * commandFor(). bind() and setOverrides() refuse reserved keys and take a key from its old action
 * before giving it out, so a key belongs to one action at most. The table, the taker and the
 * change listener are statics that these calls share.
 */
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/engine.h"
#include "platform/input_log.h"

namespace pv::Keys {

namespace {

const std::map<Command, std::vector<std::string>>& defaults() {
  static const std::map<Command, std::vector<std::string>> table{
      {Command::Up, {"up", "w"}}, {Command::Down, {"down", "s"}}, {Command::Pause, {"p"}}};
  return table;
}

// Starts as a copy of the defaults. Its entries stay the rebindable commands, since bind() and
// setOverrides() check isRebindable() before they write.
std::map<Command, std::vector<std::string>>& table() {
  static std::map<Command, std::vector<std::string>> t = defaults();
  return t;
}

std::function<void()>& onChange() {
  static std::function<void()> f;
  return f;
}

std::function<bool(const std::string&)>& taker() {
  static std::function<bool(const std::string&)> f;
  return f;
}

void changed() {
  if (onChange()) onChange()();
}

bool isRebindable(Command c) { return defaults().count(c) > 0; }

// The run's movement buttons are there to press.
bool laneButtonsReachable(Engine& engine) {
  for (const char* name : {"ButtonUp", "ButtonDown"})
    if (GameObject* go = engine.find(name); go && Navigation::reachable(go)) return true;
  return false;
}

}  // namespace

const std::vector<Command>& rebindable() {
  static const std::vector<Command> order{Command::Up, Command::Down, Command::Pause};
  return order;
}

std::vector<std::string> keysFor(Command command) {
  auto it = table().find(command);
  return it == table().end() ? std::vector<std::string>{} : it->second;
}

bool reserved(const std::string& key) {
  static const std::vector<std::string> menuKeys{"escape",    "return", "keypad_enter", "space", "tab",
                                                 "shift+tab", "left",   "right",        "f11",   "f12"};
  return key.empty() || std::find(menuKeys.begin(), menuKeys.end(), key) != menuKeys.end();
}

bool bind(Command command, const std::string& key) {
  if (!isRebindable(command) || reserved(key)) return false;
  // Binding Up to "s" leaves Down with "down" alone and frees "up" and "w"; binding Up to "p"
  // leaves Pause with no key.
  for (auto& [c, keys] : table()) std::erase(keys, key);
  table()[command] = {key};
  changed();
  return true;
}

void resetBindings() {
  table() = defaults();
  changed();
}

std::map<std::string, std::vector<std::string>> overrides() {
  std::map<std::string, std::vector<std::string>> out;
  for (auto& [c, keys] : table())
    if (keys != defaults().at(c)) out[commandName(c)] = keys;
  return out;
}

void setOverrides(const std::map<std::string, std::vector<std::string>>& overrides) {
  table() = defaults();
  // Names come in sorted order, so when two of them claim the same key the later one keeps it.
  for (auto& [name, keys] : overrides) {
    auto c = commandNamed(name);
    if (!c || !isRebindable(*c)) continue;
    std::vector<std::string> usable;
    for (auto& k : keys)
      if (!reserved(k)) usable.push_back(k);
    // An action with no usable key stays on its defaults, less any that other entries claim.
    if (usable.empty()) continue;
    for (auto& [other, theirs] : table())
      for (auto& k : usable) std::erase(theirs, k);
    table()[*c] = usable;
  }
}

void setOnChange(std::function<void()> listener) { onChange() = std::move(listener); }

std::optional<Command> commandFor(const std::string& key) {
  // The table goes first: "up" gives the command of the action that holds it, and reaches Previous
  // below only when none does.
  for (auto& [c, keys] : table())
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return c;
  if (key == "escape") return Command::Back;
  if (key == "return" || key == "keypad_enter" || key == "space") return Command::Confirm;
  if (key == "tab") return Command::Next;
  if (key == "shift+tab") return Command::Previous;
  if (key == "left") return Command::Left;
  if (key == "right") return Command::Right;
  // Arrows that were given away still walk the menus.
  if (key == "up") return Command::Previous;
  if (key == "down") return Command::Next;
  return std::nullopt;
}

std::string displayName(const std::string& key) {
  static const std::map<std::string, std::string> names{
      {"up", "Up"},        {"down", "Down"},   {"left", "Left"}, {"right", "Right"},        {"escape", "Esc"},
      {"return", "Enter"}, {"space", "Space"}, {"tab", "Tab"},   {"backspace", "Backspace"}};
  if (auto it = names.find(key); it != names.end()) return it->second;
  std::string out = key;
  for (char& ch : out)
    if (ch == '_') ch = ' ';
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold. "keypad_enter" comes out as "Keypad enter".
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

void captureNext(std::function<bool(const std::string&)> f) { taker() = std::move(f); }
bool capturing() { return static_cast<bool>(taker()); }
void cancelCapture() {
  // The taker is cleared before it is called, so a new captureNext() made from inside it survives.
  if (auto f = std::exchange(taker(), nullptr)) f("");
}

std::string press(Engine& engine, const std::string& key) {
  // Stays open until press() returns, so entries opened by the taker or by Navigation nest inside
  // it and are not reported as further input.
  InputLog::Entry input("key", {key});
  if (capturing()) {
    auto f = std::exchange(taker(), nullptr);
    if (f(key == "escape" ? std::string() : key))
      return key == "escape" ? "stopped choosing a key" : "chose the key \"" + key + '"';
  }
  auto command = commandFor(key);
  if (!command) {
    Navigation::noteDevice(InputDevice::Keyboard);
    return "";
  }
  // An arrow given away walks the menus only: in a run it would light a
  // button's focus ring, and in a dialog Up and Down move nothing.
  bool givenAwayArrow =
      (key == "up" || key == "down") && (command == Command::Previous || command == Command::Next);
  // With Up moved to "i", the key "up" gives Previous and stops here during a run; on the default
  // table it gives Command::Up and goes through.
  if (givenAwayArrow &&
      (Navigation::inDialog() || Navigation::runKeysHeldBack() || laneButtonsReachable(engine))) {
    Navigation::noteDevice(InputDevice::Keyboard);
    return "";
  }
  return Navigation::input(engine, *command, InputDevice::Keyboard);
}

}  // namespace pv::Keys
