#include "app/headless/save_tool.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "content/catalogue.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/clock.h"

namespace pv::headless {

namespace {

using nlohmann::ordered_json;

// Reads and checks the file the way the game does; null (with why on `err`)
// when it does not load.
std::optional<nrbf::Document> load(const std::filesystem::path& file, GameData& data, std::ostream& err) {
  std::string error;
  auto bytes = savefile::readAll(file, error);
  if (!bytes) {
    err << error << "\n";
    return std::nullopt;
  }
  // The game reads the catalogues as far as its own lengths go.
  data.skins.resize(catalogue::skinEntries.size());
  data.backgrounds.resize(catalogue::backgroundEntries.size());
  data.pickups.resize(catalogue::pickupEntries.size());
  try {
    nrbf::Document doc = savedata::readDocument(*bytes);
    savedata::fromDocument(doc, data);
    return doc;
  } catch (const DamagedSave& e) {
    err << file.string() << ": damaged: " << e.what() << "\n";
    return std::nullopt;
  }
}

// The shortest text that reads back as the same float, as a JSON number.
ordered_json number(float f) {
  if (!std::isfinite(f)) return std::to_string(f);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

ordered_json primitive(const nrbf::Primitive& p) {
  return std::visit(
      [](const auto& x) -> ordered_json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, nrbf::DateTime>)
          return DateTime{x.ticks}.toString();
        else if constexpr (std::is_same_v<T, nrbf::TimeSpan>)
          return x.ticks;
        else if constexpr (std::is_same_v<T, nrbf::Decimal>)
          return std::string(x.text());
        else if constexpr (std::is_same_v<T, char32_t>)
          return static_cast<std::uint32_t>(x);
        else if constexpr (std::is_same_v<T, float>)
          return number(x);
        else
          return x;
      },
      p);
}

bool isDictionary(const nrbf::Record& r) {
  return r.isClass() && r.className().rfind("System.Collections.Generic.Dictionary`2", 0) == 0;
}

// Whatever the file holds under a member. Depth is bounded: known members are
// shallow, and unknown ones are shown only so far.
ordered_json json(const nrbf::Value& v, int depth) {
  if (v.isNull()) return nullptr;
  if (const auto* p = v.primitive()) return primitive(*p);
  const nrbf::Record& r = *v.record();
  if (depth > 16) return "...";
  if (r.isString()) return r.text;
  if (r.isArray()) {
    ordered_json a = ordered_json::array();
    for (const auto& item : r.values) a.push_back(json(item, depth + 1));
    return a;
  }
  ordered_json o = ordered_json::object();
  if (isDictionary(r)) {
    const nrbf::Value* pairs = r.member("KeyValuePairs");
    if (pairs && pairs->record())
      for (const auto& pair : pairs->record()->values) {
        const nrbf::Record* kv = pair.record();
        const nrbf::Value* key = kv ? kv->member("key") : nullptr;
        const nrbf::Value* value = kv ? kv->member("value") : nullptr;
        if (key && key->string() && value) o[*key->string()] = json(*value, depth + 1);
      }
    return o;
  }
  for (std::size_t i = 0; i < r.values.size(); ++i)
    o[r.classInfo->members[i].name] = json(r.values[i], depth + 1);
  return o;
}

}  // namespace

int saveShow(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  GameData data;
  auto doc = load(file, data, err);
  if (!doc) return 1;
  ordered_json shown = json(nrbf::Value(doc->root), 0);
  out << shown.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
  return 0;
}

int saveCheck(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  GameData data;
  if (!load(file, data, err)) return 1;
  // The game would load it; it corrects a selection its catalogue lacks.
  if (data.selectedSkin < 0 || data.selectedSkin >= static_cast<int>(catalogue::skinEntries.size()))
    out << "warning: selected skin " << data.selectedSkin
        << " is not in the catalogue; the game uses skin 0\n";
  if (data.selectedBackground < 0 ||
      data.selectedBackground >= static_cast<int>(catalogue::backgroundEntries.size()))
    out << "warning: selected background " << data.selectedBackground
        << " is not in the catalogue; the game uses background 0\n";
  out << file.string() << ": ok\n";
  return 0;
}

}  // namespace pv::headless
