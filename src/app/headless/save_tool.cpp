#include "app/headless/save_tool.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "content/catalogue.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "data/saved_fields.h"
#include "platform/clock.h"

namespace pv::headless {

namespace {

using nlohmann::ordered_json;

// Reads and checks the file the way the game does; null (with why on `err`)
// when it does not load.
std::optional<nrbf::Document> load(const std::filesystem::path& file, GameData& data, std::ostream& err) {
  // An absolute limit, whatever the file claims to be: the game reads no
  // larger save.
  auto bytes = savefile::readAll(file, savefile::kMaxSaveBytes);
  if (!bytes) {
    err << bytes.why() << "\n";
    return std::nullopt;
  }
  // The game reads the catalogues as far as its own lengths go.
  // Like the game, read into the saved form of the game's own progress.
  DataController game;
  catalogue::applyCatalogue(game);
  savedfields::copyOut(game, data);
  Result<nrbf::Document> doc = savedata::readDocument(*bytes);
  Result<> read = doc ? savedata::fromDocument(*doc, data) : doc.failure();
  if (!read) {
    err << file.string() << ": damaged: " << read.why() << "\n";
    return std::nullopt;
  }
  return std::move(*doc);
}

// The shortest text that reads back as the same float, as a JSON number.
ordered_json number(float f) {
  if (!std::isfinite(f)) return std::to_string(f);
  char buf[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

ordered_json primitive(const nrbf::Primitive& p) {
  return std::visit(
      [](const auto& x) -> ordered_json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, nrbf::DateTime>)
          return DateTime{x.ticks}.toString() + (x.kind == nrbf::DateTime::Utc ? "Z" : "");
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

// Whatever the file holds, as JSON. A record that several values refer to
// (other than a short string) is shown once, as {"$id": ID, "$value": ...}, and as {"$ref": ID} wherever it
// is met again, so that the output grows with the file and not with the
// number of paths through it. Depth is bounded: known members are shallow,
// and unknown ones are shown only so far.
class Shower {
 public:
  // `fileSize` sets how much may be shown: member names are written once in
  // a file but shown with every object, so an odd file could still ask for
  // far more than it holds. Past the limit the rest is shown as "...".
  Shower(const nrbf::Document& doc, std::uintmax_t fileSize) : left_(16 * fileSize + (1 << 20)) {
    for (std::size_t i = 0; i < doc.size(); ++i)
      for (const nrbf::Value& v : doc.at(i).values)
        if (const nrbf::Record* r = v.record()) ++referrers_[r];
  }

  // Whether the output was cut short.
  bool cut() const { return cut_; }

  ordered_json json(const nrbf::Value& v, int depth) {
    // A value takes a line: its indentation, a key and punctuation.
    if (!spend(40)) return "...";
    if (v.isNull()) return nullptr;
    if (const auto* p = v.primitive()) return primitive(*p);
    const nrbf::Record& r = *v.record();
    if (depth > 16) return "...";
    if (!shared(r)) return record(r, depth);
    if (!shown_.insert(&r).second) return {{"$ref", r.id}};
    ordered_json o = {{"$id", r.id}};
    o["$value"] = record(r, depth);
    return o;
  }

 private:
  bool spend(std::size_t n) {
    if (cut_ || n > left_) return !(cut_ = true);
    left_ -= n;
    return true;
  }

  ordered_json record(const nrbf::Record& r, int depth) {
    if (r.isString()) return spend(r.text.size()) ? ordered_json(r.text) : ordered_json("...");
    if (r.isArray()) {
      ordered_json a = ordered_json::array();
      for (const auto& item : r.values) {
        a.push_back(json(item, depth + 1));
        if (cut_) break;
      }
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
          if (cut_) break;
          if (key && key->string() && value && spend(key->string()->size()))
            o[keyText(*key->record())] = json(*value, depth + 1);
        }
      return o;
    }
    for (std::size_t i = 0; i < r.values.size() && !cut_; ++i) {
      const std::string& name = r.classInfo->members[i].name;
      if (spend(name.size()))
        o[name] = json(r.values[i], depth + 1);
      else
        o["..."] = "...";
    }
    return o;
  }

  // A long key string that several pairs share is written out once too.
  std::string keyText(const nrbf::Record& key) {
    if (!shared(key) || shown_.insert(&key).second) return key.text;
    return "$ref " + std::to_string(key.id);
  }

  // Short strings are shown where they are used, however often (.NET shares
  // its one empty string, for one); anything else that several values refer
  // to is shown once.
  bool shared(const nrbf::Record& r) {
    if (r.isString() && r.text.size() <= 64) return false;
    return referrers_[&r] > 1;
  }

  std::unordered_map<const nrbf::Record*, int> referrers_;
  std::unordered_set<const nrbf::Record*> shown_;
  std::uintmax_t left_;
  bool cut_ = false;
};

}  // namespace

int saveShow(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  GameData data;
  auto doc = load(file, data, err);
  if (!doc) return 1;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  Shower shower(*doc, ec ? 0 : size);
  ordered_json shown = shower.json(nrbf::Value(doc->root), 0);
  out << shown.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
  if (shower.cut())
    err << file.string() << ": shown only in part: the rest would be far longer than the file\n";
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
