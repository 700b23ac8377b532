#pragma once
// Keys by name, and the table of which key does what. Front ends name their
// keys in lower case ("up", "w", "escape", "return", "space", "tab",
// "shift+tab", "f1", ...) and hand them in through press(); the web page and
// scripts do the same, so a key does the same thing everywhere.
//
// The run's actions (Up, Down, Pause) may be put on other keys; the keys that
// work the menus (Esc, Enter, Space, Tab, the arrows Left and Right) stay as
// they are, so a player can always find the way back.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/navigation.h"

namespace pv::Keys {

// The actions a player may rebind, in the order the settings list them.
const std::vector<Command>& rebindable();
// The keys of a rebindable action, the first one being the one shown.
std::vector<std::string> keysFor(Command command);
// Puts the action on this key alone; another action that had the key loses it.
// False for a key that cannot be bound (the menu keys, an empty name).
bool bind(Command command, const std::string& key);
void resetBindings();
bool reserved(const std::string& key);

// The rebound actions by command name ({"up": ["i"]}), and loading them back;
// names or keys that make no sense are skipped.
std::map<std::string, std::vector<std::string>> overrides();
void setOverrides(const std::map<std::string, std::vector<std::string>>& table);
// Told after every change of the table (the game keeps it in its preferences).
void setOnChange(std::function<void()> listener);

// The command a key gives now, if any.
std::optional<Command> commandFor(const std::string& key);
// A key's name as a player reads it ("Up", "W", "Esc").
std::string displayName(const std::string& key);

// The next key goes to `taker` instead of the game (choosing a key in the
// settings); Esc gives "" and cancels. A taker that returns false no longer
// wants keys (its panel was closed): the key then does what it always does.
void captureNext(std::function<bool(const std::string&)> taker);
bool capturing();
void cancelCapture();

// The one way in for a key press. Returns what it did, for the log.
std::string press(Engine& engine, const std::string& key);

}  // namespace pv::Keys
