#include "data/preferences.h"

#include <string_view>

#include "data/save_file.h"
#include "platform/files.h"
#include "platform/log.h"

namespace pv {

Preferences& Preferences::shared() {
  static Preferences preferences;
  return preferences;
}

std::filesystem::path Preferences::path() const { return Files::dataPath("preferences.json"); }

void Preferences::loadIfNeeded() const {
  // Asked on every read, so every frame: no disk, no folder made.
  if (loaded_ && Files::isDataDir(loadedDir_)) return;
  loadedDir_ = Files::dataDir();
  loaded_ = true;
  std::filesystem::path file = loadedDir_ / "preferences.json";
  values_ = nlohmann::json::object();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  auto bytes = savefile::readAll(file);
  if (!bytes) {
    Debug::logWarning("Preferences not read (" + bytes.why() + "); the defaults apply");
    return;
  }
  nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!parsed.is_object()) {
    Debug::logWarning("Preferences file " + file.string() + " is not a JSON object; the defaults apply");
    return;
  }
  values_ = std::move(parsed);
}

void Preferences::write() const {
  std::string text = values_.dump(2) + "\n";
  std::string_view view(text);
  Result<> saved =
      savefile::replace(path(), std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size()));
  if (!saved) Debug::logWarning("Preferences not saved: " + saved.why());
}

void Preferences::reload() { loaded_ = false; }

bool Preferences::getBool(const std::string& key, bool fallback) const {
  loadIfNeeded();
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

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

void Preferences::replaceAll(nlohmann::json values) {
  loadIfNeeded();
  values_ = values.is_object() ? std::move(values) : nlohmann::json::object();
  write();
}

}  // namespace pv
