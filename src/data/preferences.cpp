/*
 * Keeps the preferences as one JSON object in memory, backed by a file in the data directory. Each
 * access first makes sure that the values of the current data directory are loaded; a change is
 * made in memory and then written out as a whole. Text from the file and values handed in as a
 * whole must pass limits on depth and size. Trouble with the file is logged and not reported to
 * the caller, who then gets fallbacks.
 */
#include "data/preferences.h"

#include <algorithm>
#include <string_view>

#include "data/save_file.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv {

Preferences& Preferences::shared() {
  static Preferences preferences;
  return preferences;
}

std::filesystem::path Preferences::path() const { return Files::dataPath("preferences.json"); }

namespace {
// How deep `text` nests arrays and objects, counted up to `limit` + 1.
int nesting(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  // Brackets inside strings do not count, so "[[" as a string adds no depth. The scan ends as soon
  // as the limit is passed.
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// How deep a value nests, counted up to `limit` + 1 (never deeper).
int nesting(const nlohmann::json& j, int limit) {
  if (!j.is_structured()) return 0;
  // Stops the recursion on deeply nested values; by this point the sum is already above the limit
  // the first caller gave.
  if (limit < 0) return 1;
  int deepest = 0;
  for (const auto& item : j) deepest = std::max(deepest, nesting(item, limit - 1));
  return deepest + 1;
}
}  // namespace

Result<> Preferences::check(const nlohmann::json& values) {
  if (!values.is_object()) return fail("the preferences are not a JSON object");
  // Depth is tested before size because dump() itself recurses through the nested values.
  if (nesting(values, kMaxDepth) > kMaxDepth)
    return fail("the preferences nest deeper than " + std::to_string(kMaxDepth) + " levels");
  if (values.dump().size() > kMaxBytes)
    return fail("the preferences are larger than " + fileio::sizeText(kMaxBytes));
  return {};
}

Result<nlohmann::json> Preferences::parse(std::string_view text) {
  if (text.size() > kMaxBytes) return fail("the preferences are larger than " + fileio::sizeText(kMaxBytes));
  // Counted on the raw text, before the parser builds any value from it.
  if (nesting(text, kMaxDepth) > kMaxDepth)
    return fail("the preferences nest deeper than " + std::to_string(kMaxDepth) + " levels");
  // With exceptions off, malformed text yields a discarded value, which the object test below
  // refuses.
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!parsed.is_object()) return fail("the preferences are not a JSON object");
  // The written form can be longer than the text read: 1e5 becomes 100000.0. So the size is tested
  // again on the parsed values.
  if (auto ok = check(parsed); !ok) return ok.failure();
  return parsed;
}

void Preferences::loadIfNeeded() const {
  // Asked on every read, so every frame: no disk, no folder made.
  if (loaded_ && Files::isDataDir(loadedDir_)) return;
  loadedDir_ = Files::dataDir();
  // Set before reading, so that a missing or refused file is not tried again on every access.
  loaded_ = true;
  std::filesystem::path file = loadedDir_ / "preferences.json";
  // Emptied first, so each early return below leaves no values of an earlier directory.
  values_ = nlohmann::json::object();
  fileio::ReadError error = fileio::ReadError::None;
  auto text = fileio::readPlainFile(file, kMaxBytes, &error);
  if (!text) {
    if (error != fileio::ReadError::Missing)
      Debug::logWarning("Preferences not read (" + text.why() + "); the defaults apply");
    return;
  }
  auto parsed = parse(*text);
  if (!parsed) {
    Debug::logWarning("Preferences file " + fileio::printable(file.string()) + " not taken (" + parsed.why() +
                      "); the defaults apply");
    return;
  }
  values_ = std::move(*parsed);
}

void Preferences::write() const {
  // Compact: the file is for the game, and a compact file is as large as its
  // values and no larger.
  std::string text = values_.dump() + "\n";
  std::string_view view(text);
  Result<> saved =
      savefile::replace(path(), std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size()));
  if (!saved) Debug::logWarning("Preferences not saved: " + saved.why());
}

// Only marks the values as stale; the next access drops them and reads the file.
void Preferences::reload() { loaded_ = false; }

bool Preferences::getBool(const std::string& key, bool fallback) const {
  loadIfNeeded();
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Takes whole numbers as well as fractions; a value of another type gives the fallback.
double Preferences::getNumber(const std::string& key, double fallback) const {
  loadIfNeeded();
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
  loadIfNeeded();
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

nlohmann::json Preferences::get(const std::string& key) const {
  loadIfNeeded();
  auto it = values_.find(key);
  return it != values_.end() ? *it : nlohmann::json();
}

void Preferences::set(const std::string& key, nlohmann::json value) {
  loadIfNeeded();
  // An unchanged value costs no write. The contains test comes first because [] would insert a
  // missing key.
  if (values_.contains(key) && values_[key] == value) return;
  values_[key] = std::move(value);
  write();
}

void Preferences::erase(const std::string& key) {
  loadIfNeeded();
  if (values_.erase(key) > 0) write();
}

const nlohmann::json& Preferences::all() const {
  loadIfNeeded();
  return values_;
}

// Refused values are replaced by an empty object, which is also written over the file.
void Preferences::replaceAll(nlohmann::json values) {
  loadIfNeeded();
  if (auto ok = check(values); !ok) {
    Debug::logWarning("Preferences not taken (" + ok.why() + "); the defaults apply");
    values = nlohmann::json::object();
  }
  values_ = std::move(values);
  write();
}

}  // namespace pv
