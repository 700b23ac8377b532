#include "app/replay/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/headless/scene_dump.h"
#include "data/preferences.h"
#include "platform/file_io.h"
#include "platform/navigation.h"
#include "platform/store.h"

#ifndef PAWVALE_VERSION
// Stands in for the game's version when the build does not define one.
#define PAWVALE_VERSION "unknown"
#endif

namespace pv::replay {

namespace {
using json = nlohmann::json;

constexpr const char* kFormatName = "pawvale replay";

// A decimal number as the game writes them ("-1.5", "2e-07", "1e+20"): no
// spaces, no leading plus, no hex, no infinity. (strtod: the web build's library has no
// floating-point from_chars; the game never changes the C locale.)
bool isNumber(const std::string& w, double* out = nullptr) {
  if (w.empty() || w.size() > 64 || w[0] == '+') return false;
  for (char c : w)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  char* end = nullptr;
  double v = std::strtod(w.c_str(), &end);
  if (end != w.c_str() + w.size() || !std::isfinite(v)) return false;
  if (out) *out = v;
  return true;
}

bool isWhole(const std::string& w, long long lo, long long hi) {
  long long v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  // Both bounds are allowed values. A number too big for long long sets ec and is refused, not
  // wrapped.
  return ec == std::errc() && end == w.data() + w.size() && v >= lo && v <= hi;
}

bool oneOf(const std::string& w, std::initializer_list<const char*> words) {
  for (const char* x : words)
    if (w == x) return true;
  return false;
}

// A replay that fails a check stops reading with one line.
struct Bad {
  std::string why;
};

// The result refers into j, so j has to outlive it.
const json& member(const json& j, const char* name, json::value_t type) {
  auto it = j.find(name);
  if (it == j.end()) throw Bad{std::string("no \"") + name + "\""};
  // The JSON library stores 42 as unsigned and -42 as signed, so asking for an integer must accept
  // both. Asking for a float accepts any number, since 1 may be written without a decimal point.
  bool ok = it->type() == type || (type == json::value_t::number_integer && it->is_number_unsigned()) ||
            (type == json::value_t::number_float && it->is_number());
  if (!ok) throw Bad{std::string("\"") + name + "\" has the wrong type"};
  return *it;
}

long long wholeNumber(const json& j, const char* what, long long lo, long long hi) {
  if (!j.is_number_integer()) throw Bad{std::string(what) + " is not a whole number"};
  // Large unsigned values are compared before the conversion: 18446744073709551615 would turn into
  // -1 as a long long. The cast of hi needs hi to be 0 or more.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
    throw Bad{std::string(what) + " is out of range"};
  long long v = j.get<long long>();
  if (v < lo || v > hi) throw Bad{std::string(what) + " is out of range"};
  return v;
}

std::string text(const json& j, const char* what, size_t maxBytes) {
  if (!j.is_string()) throw Bad{std::string(what) + " is not a text"};
  const auto& s = j.get_ref<const std::string&>();
  // The limit counts bytes, not characters.
  if (s.size() > maxBytes) throw Bad{std::string(what) + " is too long"};
  return s;
}

std::optional<std::string> startFile(const json& start, const char* name) {
  auto it = start.find(name);
  // A missing member and null both mean that there was no such file.
  if (it == start.end() || it->is_null()) return std::nullopt;
  // Base64 makes 4 characters of 3 bytes, so the length is limited before decoding. The bound is
  // not exact: 22369624 characters pass and can decode to 16777218 bytes, two over the limit,
  // which is why fromText measures the decoded files again.
  std::string encoded = text(*it, name, kMaxStartFileBytes * 4 / 3 + 4);
  std::string bytes;
  if (!base64Decode(encoded, bytes)) throw Bad{std::string("\"") + name + "\" is not base64"};
  return bytes;
}

// Only lower case digits pass, as hashOf writes them: hashes are compared as text, so "AB" and
// "ab" would differ.
bool isHash(const std::string& s) {
  if (s.size() != 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string hashText(const json& j, const char* what) {
  std::string s = text(j, what, 16);
  if (!isHash(s)) throw Bad{std::string(what) + " is not a hash"};
  return s;
}
}  // namespace

const char* gameVersion() { return PAWVALE_VERSION; }

std::string sceneHash(const Engine& engine) { return hashOf(headless::sceneDump(engine).dump()); }

std::string runHash(const Engine& engine) {
  nlohmann::ordered_json dump = headless::sceneDump(engine);
  nlohmann::ordered_json own = nlohmann::ordered_json::array();
  if (auto objects = dump.find("objects"); objects != dump.end() && objects->is_array())
    for (const auto& o : *objects)
      if (!o.value("keptAlive", false)) own.push_back(o);
  return hashOf(nlohmann::ordered_json{{"scene", dump.value("scene", "")}, {"objects", own}}.dump());
}

std::string checkHash(const Replay& r, const Engine& engine) {
  return r.daily ? runHash(engine) : sceneHash(engine);
}

std::string hashOf(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // The unsigned type matters: a negative char would be sign-extended and change the upper bits of
  // h too. The multiplication is meant to wrap at 64 bits.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  char buf[17];
  static const char* digits = "0123456789abcdef";
  // Filled from the last digit backwards, lowest four bits first. Leading zeros stay, so the text
  // is 16 digits long for any input.
  for (int i = 15; i >= 0; --i) {
    buf[i] = digits[h & 15];
    h >>= 4;
  }
  buf[16] = 0;
  return buf;
}

std::string base64Encode(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit digits from the top: "Man" becomes "TWFu". The
    // casts keep bytes above 127 from becoming negative.
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += abc[(v >> k) & 63];
  }
  size_t rest = bytes.size() - i;
  // One byte left over gives two digits and "==", two bytes give three digits and "=": "M" becomes
  // "TQ==" and "Ma" becomes "TWE=".
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += rest == 2 ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Use bytes only when the result is true; after a failure inside a group it holds what was decoded
// up to there. An empty text is valid and gives no bytes.
bool base64Decode(const std::string& text, std::string& bytes) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return false;
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only as the third or fourth character of the last group. It shifts in six
      // zero bits, so the digits before it stay at their places in v.
      if (c == '=' && last && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      int d = value(c);
      // A digit after padding is refused too, as in "TQ=A".
      if (d < 0 || pad > 0) return false;
      v = v << 6 | static_cast<unsigned>(d);
    }
    bytes += static_cast<char>((v >> 16) & 255);
    // Each padding character takes one byte off the group's three: "TQ==" yields just "M".
    if (pad < 2) bytes += static_cast<char>((v >> 8) & 255);
    if (pad < 1) bytes += static_cast<char>(v & 255);
  }
  return true;
}

Result<> checkEvent(const Event& e) {
  // Well formed, or the usage of the kind of event.
  auto need = [](bool ok, const char* usage) -> Result<> { return ok ? Result<>() : fail(usage); };
  const auto& a = e.args;
  auto count = [&](size_t n) { return a.size() == n; };
  const std::string& k = e.kind;
  if (k == "touches") {
    if (a.size() % 4 != 0 || a.size() > 40)
      return fail("touches: groups of finger, phase, x and y (at most 10)");
    for (size_t i = 0; i < a.size(); i += 4)
      if (!isWhole(a[i], -1'000'000, 1'000'000) || !isWhole(a[i + 1], 0, 4) || !isNumber(a[i + 2]) ||
          !isNumber(a[i + 3]))
        return fail("touches: a touch is not finger, phase (0-4), x, y");
    return {};
  }
  if (k == "screen")
    return need(count(2) && isWhole(a[0], 1, 16384) && isWhole(a[1], 1, 16384), "screen: width and height");
  if (k == "layout") return need(count(1) && isNumber(a[0]), "layout: points per canvas unit");
  if (k == "pointer")
    return need(count(3) && oneOf(a[0], {"down", "move", "up"}) && isNumber(a[1]) && isNumber(a[2]),
                "pointer: down|move|up X Y");
  if (k == "press") return need(count(1) && !a[0].empty(), "press: one object path");
  if (k == "toggle")
    return need(count(2) && !a[0].empty() && oneOf(a[1], {"on", "off"}), "toggle: PATH on|off");
  if (k == "slider") return need(count(2) && !a[0].empty() && isNumber(a[1]), "slider: PATH VALUE");
  if (k == "dropdown")
    return need(count(2) && !a[0].empty() && isWhole(a[1], 0, 1'000'000), "dropdown: PATH INDEX");
  if (k == "key") return need(count(1) && !a[0].empty() && a[0].size() <= 32, "key: a key's name");
  if (k == "command")
    return need(count(2) && commandNamed(a[0]) && deviceNamed(a[1]), "command: COMMAND DEVICE");
  if (k == "device") return need(count(1) && deviceNamed(a[0]), "device: touch|mouse|keyboard|pad");
  if (k == "focus") return need(count(1) && oneOf(a[0], {"on", "off"}), "focus: on|off");
  if (k == "store") {
    if (count(1) && oneOf(a[0], {"approve", "cancel"})) return {};
    if (count(2) && a[0] == "fail" && store::parsePurchaseFailureReason(a[1])) return {};
    return fail("store: approve|cancel|fail REASON");
  }
  if (k == "ad")
    return need(count(1) && oneOf(a[0], {"ready", "notready", "finished", "skipped", "failed"}),
                "ad: ready|notready|finished|skipped|failed");
  if (k == "invite") {
    if (count(1) && a[0] == "cancel") return {};
    if (!a.empty() && a[0] == "picked") return {};
    return fail("invite: cancel | picked ID...");
  }
  return fail("unknown input \"" + k.substr(0, 40) + "\"");
}

std::string toText(const Replay& r) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["format"] = kFormatName;
  j["version"] = kFormatVersion;
  j["game"] = r.game;
  j["seed"] = r.seed;
  j["clock"] = r.clockTicks;
  j["startScene"] = r.startScene;
  j["interactive"] = r.interactive;
  j["firstRunOpening"] = r.firstRunOpening;
  j["start"] = {{"save", r.save ? json(base64Encode(*r.save)) : json(nullptr)},
                {"preferences", r.preferences},
                {"friends", r.friends ? json(base64Encode(*r.friends)) : json(nullptr)}};
  j["frames"] = r.frames;
  json times = json::array();
  for (auto& [first, dt] : r.frameTimes) times.push_back(json::array({first, static_cast<double>(dt)}));
  j["frameTimes"] = std::move(times);
  json input = json::array();
  for (const Event& e : r.events) {
    json ev = json::array({e.frame, e.kind});
    for (auto& w : e.args) ev.push_back(w);
    input.push_back(std::move(ev));
  }
  j["input"] = std::move(input);
  j["checks"] = {{"every", r.checkEvery}, {"hashes", r.checks}};
  j["end"] = {{"dump", r.endDump}, {"save", r.endSave ? json(*r.endSave) : json(nullptr)}};
  if (r.daily)
    j["daily"] = {{"day", r.daily->day},
                  {"score", r.daily->score},
                  {"layout", static_cast<double>(r.daily->layoutScale)}};
  return j.dump() + "\n";
}

Result<Replay> fromText(const std::string& textIn) {
  if (textIn.size() > kMaxFileBytes)
    return fail("the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  json j;
  try {
    j = json::parse(textIn);
  } catch (const json::exception& e) {
    std::string what = e.what();
    return fail("the replay is not valid JSON (" + fileio::shortened(what.substr(0, what.find('\n')), 200) +
                ")");
  }
  try {
    using T = json::value_t;
    if (!j.is_object()) throw Bad{"the replay is not a JSON object"};
    auto f = j.find("format");
    if (f == j.end() || !f->is_string() || f->get<std::string>() != kFormatName)
      throw Bad{"this is not a Pawvale replay"};
    long long version = wholeNumber(member(j, "version", T::number_integer), "\"version\"", 0, 1'000'000);
    if (version > kFormatVersion)
      throw Bad{"the replay has format version " + std::to_string(version) + "; this game reads up to " +
                std::to_string(kFormatVersion) + " (a newer game made it)"};
    if (version < 1) throw Bad{"the replay's format version is not valid"};
    Replay r;
    r.game = text(member(j, "game", T::string), "\"game\"", 64);
    const json& seed = member(j, "seed", T::number_integer);
    if (!seed.is_number_unsigned() && seed.get<long long>() < 0) throw Bad{"\"seed\" is negative"};
    r.seed = seed.get<std::uint64_t>();
    // Year 1 to 9999, like the clock.
    r.clockTicks =
        wholeNumber(member(j, "clock", T::number_integer), "\"clock\"", 0, 3'155'378'975'999'999'999LL);
    r.startScene = text(member(j, "startScene", T::string), "\"startScene\"", 64);
    r.interactive = member(j, "interactive", T::boolean).get<bool>();
    if (auto opening = j.find("firstRunOpening"); opening != j.end()) {
      if (!opening->is_boolean()) throw Bad{"\"firstRunOpening\" is not true or false"};
      r.firstRunOpening = opening->get<bool>();
    }
    const json& start = member(j, "start", T::object);
    r.save = startFile(start, "save");
    r.friends = startFile(start, "friends");
    const json& preferences = member(start, "preferences", T::object);
    if (auto fits = Preferences::check(preferences); !fits) throw Bad{"\"preferences\": " + fits.why()};
    r.preferences = preferences;
    for (const std::optional<std::string>* file : {&r.save, &r.friends})
      if (*file && (*file)->size() > kMaxStartFileBytes) throw Bad{"a start file is too large"};

    r.frames = wholeNumber(member(j, "frames", T::number_integer), "\"frames\"", 0, kMaxFrames);
    const json& times = member(j, "frameTimes", T::array);
    if (times.size() > kMaxEvents) throw Bad{"too many frame times"};
    long long lastFirst = 0;
    for (const json& t : times) {
      if (!t.is_array() || t.size() != 2 || !t[1].is_number())
        throw Bad{"a frame time is not [frame, seconds]"};
      long long first = wholeNumber(t[0], "a frame time's frame", 1, kMaxFrames);
      double dt = t[1].get<double>();
      if (first <= lastFirst) throw Bad{"frame times are not in order"};
      if (!std::isfinite(dt) || dt < 0 || dt > 1) throw Bad{"a frame time is not from 0 to 1 s"};
      r.frameTimes.emplace_back(first, static_cast<float>(dt));
      lastFirst = first;
    }
    if (r.frames > 0 && (r.frameTimes.empty() || r.frameTimes.front().first != 1))
      throw Bad{"the first frame has no frame time"};

    const json& input = member(j, "input", T::array);
    if (input.size() > kMaxEvents) throw Bad{"too many input events"};
    long long lastFrame = 0;
    r.events.reserve(input.size());
    for (const json& ev : input) {
      if (!ev.is_array() || ev.size() < 2 || ev.size() > kMaxArgs + 2)
        throw Bad{"an input event is not [frame, kind, ...]"};
      Event e;
      e.frame = wholeNumber(ev[0], "an input event's frame", 0, r.frames);
      if (e.frame < lastFrame) throw Bad{"input events are not in frame order"};
      lastFrame = e.frame;
      e.kind = text(ev[1], "an input event's kind", 16);
      for (size_t i = 2; i < ev.size(); ++i)
        e.args.push_back(text(ev[i], "an input event's word", kMaxWordBytes));
      if (auto wellFormed = checkEvent(e); !wellFormed)
        throw Bad{"input event at frame " + std::to_string(e.frame) + ": " + wellFormed.why()};
      r.events.push_back(std::move(e));
    }

    const json& checks = member(j, "checks", T::object);
    r.checkEvery = wholeNumber(member(checks, "every", T::number_integer), "\"every\"", 1, kMaxFrames);
    const json& hashes = member(checks, "hashes", T::array);
    if (static_cast<long long>(hashes.size()) != r.frames / r.checkEvery)
      throw Bad{"the scene hashes do not fit the number of frames"};
    for (const json& h : hashes) r.checks.push_back(hashText(h, "a scene hash"));
    const json& end = member(j, "end", T::object);
    r.endDump = hashText(member(end, "dump", T::string), "the end dump's hash");
    auto save = end.find("save");
    if (save != end.end() && !save->is_null()) r.endSave = hashText(*save, "the end save's hash");
    if (auto d = j.find("daily"); d != j.end() && !d->is_null()) {
      if (!d->is_object()) throw Bad{"\"daily\" has the wrong type"};
      DailyClaim claim;
      claim.day = text(member(*d, "day", T::string), "the daily run's day", 10);
      if (claim.day.size() != 10 || claim.day[4] != '-' || claim.day[7] != '-')
        throw Bad{"the daily run's day is not a date"};
      for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (claim.day[i] < '0' || claim.day[i] > '9') throw Bad{"the daily run's day is not a date"};
      claim.score = static_cast<int>(
          wholeNumber(member(*d, "score", T::number_integer), "the daily run's score", 0, 2'147'483'647));
      if (auto layout = d->find("layout"); layout != d->end()) {
        if (!layout->is_number() || !(layout->get<double>() >= 0) || layout->get<double>() > 100)
          throw Bad{"the daily run's layout is not a scale"};
        claim.layoutScale = static_cast<float>(layout->get<double>());
      }
      r.daily = claim;
    }
    return r;
  } catch (const Bad& b) {
    // Words from the file are quoted in the line: it stays one line.
    return fail("damaged replay: " + fileio::shortened(b.why, 200));
  } catch (const json::exception& e) {
    return fail("damaged replay: " + fileio::shortened(e.what(), 200));
  }
}

Result<Replay> readFile(const std::filesystem::path& file) {
  fileio::ReadError error = fileio::ReadError::None;
  auto text = fileio::readPlainFile(file, kMaxFileBytes, &error);
  if (!text) {
    if (error == fileio::ReadError::TooLarge)
      return fail("the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    if (error == fileio::ReadError::Missing)
      return fail("no replay file " + fileio::printable(file.string()));
    return text.failure();
  }
  return fromText(*text);
}

Result<> writeFile(const Replay& r, const std::filesystem::path& file) {
  return fileio::writeWholeFile(file, toText(r));
}

}  // namespace pv::replay
