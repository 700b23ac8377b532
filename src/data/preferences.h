#pragma once
// The player's preferences of our own (reduced motion, text size, key
// bindings, hints already seen, ...). They live in "preferences.json" beside
// the save file and never in it: the save file's fields are fixed, and a
// .NET peer must read it as it is.
//
// Reads never fail: a missing or unreadable file, a missing key or a value of
// the wrong type gives the default the caller passes. Every change is written
// to disk at once, crash-safe like the save file; a failed write is one
// warning in the log and the value still holds for this run.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace pv {

// The keys in use, in one place so two features never pick the same one.
namespace PreferenceKeys {
inline constexpr const char* reducedMotion = "reducedMotion";  // bool
inline constexpr const char* textScale = "textScale";          // number, 1 = as designed
inline constexpr const char* controlsHintMoves =
    "controlsHintMoves";  // number: lane changes seen by the hint before it counted each way to play
inline constexpr const char* controlsHintMovesByInput =
    "controlsHintMovesByInput";                            // object: {"touch": 2, "keyboard": 5, ...}
inline constexpr const char* keyBindings = "keyBindings";  // object: {"up": ["i"], ...}, only what differs
}  // namespace PreferenceKeys

class Preferences {
 public:
  // What a preferences file may be: a few hundred bytes in play, so these
  // bounds only refuse a file that is not ours (nested without end, say).
  static constexpr std::uintmax_t kMaxBytes = 64u << 10;
  static constexpr int kMaxDepth = 16;
  // Whether `values` may be kept as preferences (an object within the
  // bounds above, counted as written), or why not.
  static Result<> check(const nlohmann::json& values);
  // The preferences file's text as read: the values, or why they are refused.
  static Result<nlohmann::json> parse(std::string_view text);

  // The preferences of the current data directory (loaded on first use, and
  // again when the data directory changes).
  static Preferences& shared();

  bool getBool(const std::string& key, bool fallback) const;
  double getNumber(const std::string& key, double fallback) const;
  std::string getString(const std::string& key, const std::string& fallback) const;
  // Any JSON value (objects for tables such as key bindings); null when unset.
  nlohmann::json get(const std::string& key) const;

  void set(const std::string& key, nlohmann::json value);
  void erase(const std::string& key);

  // The whole file's content (replays keep a copy) and its replacement.
  const nlohmann::json& all() const;
  void replaceAll(nlohmann::json values);

  std::filesystem::path path() const;
  // Forgets what was read, so the next read takes the file as it is now.
  void reload();

 private:
  void loadIfNeeded() const;
  void write() const;

  // The data directory the values were read from.
  mutable bool loaded_ = false;
  mutable std::filesystem::path loadedDir_;
  mutable nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace pv
