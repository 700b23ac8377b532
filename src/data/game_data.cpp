#include "data/game_data.h"

#include <array>
#include <unordered_set>

namespace pv::savedata {

namespace {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Document;
using nrbf::MemberInfo;
using nrbf::PrimitiveType;
using nrbf::Record;
using nrbf::TypeInfo;
using nrbf::Value;

const std::string ms = nrbf::systemLibrary;
const std::string dictionaryPrefix = "System.Collections.Generic.Dictionary`2";
const std::string stringArg = "[System.String, " + ms + "]";
const std::string comparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + stringArg + "]";

TypeInfo int32() { return TypeInfo::ofPrimitive(PrimitiveType::Int32); }
TypeInfo boolean() { return TypeInfo::ofPrimitive(PrimitiveType::Boolean); }
TypeInfo userClass(const char* name) { return TypeInfo::userClass(name, gameLibrary); }

// The class descriptions of one dictionary type: with and without pairs.
struct DictionaryClasses {
  std::string name;
  std::string pairName;
  std::shared_ptr<const ClassInfo> empty;  // never held an entry: no pairs member
  std::shared_ptr<const ClassInfo> full;
  std::shared_ptr<const ClassInfo> pair;
  TypeInfo pairType;  // the item type of the pair array
};

DictionaryClasses dictionaryClasses(const char* valueType, PrimitiveType valuePrimitive) {
  DictionaryClasses c;
  std::string args = "[" + stringArg + ",[" + std::string(valueType) + ", " + ms + "]]";
  c.name = dictionaryPrefix + args;
  c.pairName = "System.Collections.Generic.KeyValuePair`2" + args;
  c.pairType = TypeInfo::systemClass(c.pairName);
  std::vector<MemberInfo> members = {
      {"Version", int32()},
      {"Comparer", TypeInfo::systemClass(comparerName)},
      {"HashSize", int32()},
  };
  c.empty = std::make_shared<ClassInfo>(ClassInfo{c.name, "", members});
  members.push_back({"KeyValuePairs", TypeInfo::systemClass(c.pairName + "[]")});
  c.full = std::make_shared<ClassInfo>(ClassInfo{c.name, "", members});
  c.pair = std::make_shared<ClassInfo>(ClassInfo{
      c.pairName, "", {{"key", TypeInfo::string()}, {"value", TypeInfo::ofPrimitive(valuePrimitive)}}});
  return c;
}

struct Classes {
  DictionaryClasses musicPacks = dictionaryClasses("System.Boolean", PrimitiveType::Boolean);
  DictionaryClasses friends = dictionaryClasses("System.DateTime", PrimitiveType::DateTime);
  std::shared_ptr<const ClassInfo> comparer = std::make_shared<ClassInfo>(ClassInfo{comparerName, "", {}});
  std::shared_ptr<const ClassInfo> settings = std::make_shared<ClassInfo>(
      ClassInfo{"Settings",
                gameLibrary,
                {{"volume", TypeInfo::ofPrimitive(PrimitiveType::Single)}, {"enableSoundFX", boolean()}}});
  std::shared_ptr<const ClassInfo> skin =
      std::make_shared<ClassInfo>(ClassInfo{"SkinSerializable",
                                            gameLibrary,
                                            {{"price", int32()},
                                             {"isUnlocked", boolean()},
                                             {"isSelected", boolean()},
                                             {"name", TypeInfo::string()}}});
  std::shared_ptr<const ClassInfo> background =
      std::make_shared<ClassInfo>(ClassInfo{"BackgroundSerializable",
                                            gameLibrary,
                                            {{"price", int32()},
                                             {"isUnlocked", boolean()},
                                             {"isSelected", boolean()},
                                             {"name", TypeInfo::string()}}});
  std::shared_ptr<const ClassInfo> pickup =
      std::make_shared<ClassInfo>(ClassInfo{"PickupSerializable",
                                            gameLibrary,
                                            {{"name", TypeInfo::string()},
                                             {"priceFrequency", int32()},
                                             {"pricePower", int32()},
                                             {"upgradedFrequency", boolean()},
                                             {"upgradedPower", boolean()}}});
  std::shared_ptr<const ClassInfo> gameData;
  // The item types of the three arrays.
  TypeInfo skinItem = userClass("SkinSerializable");
  TypeInfo backgroundItem = userClass("BackgroundSerializable");
  TypeInfo pickupItem = userClass("PickupSerializable");

  Classes() {
    std::vector<MemberInfo> m = {
        {"treats", int32()},
        {"highScore", int32()},
        {"settings", userClass("Settings")},
        {"skins", userClass("SkinSerializable[]")},
        {"backgrounds", userClass("BackgroundSerializable[]")},
        {"pickups", userClass("PickupSerializable[]")},
        {"selectedSkin", int32()},
        {"selectedBackground", int32()},
        {"spawnMode", int32()},
        {"userIsOver13", boolean()},
        {"musicPacks", TypeInfo::systemClass(musicPacks.name)},
        {"friendsInvitedThisWeek", TypeInfo::systemClass(friends.name)},
        {"invitesSoFar", int32()},
        {"hasAllUpgrades", boolean()},
        {"isFirstLaunch", boolean()},
        {"isTutorialOver", boolean()},
        {"totalTreats", int32()},
    };
    for (const char* n : {"shownFirst", "shownSecond", "shownThird", "shownFourth", "shownFifth",
                          "shownSixth", "shownSeventh"})
      m.push_back({n, boolean()});
    m.push_back({"totalGamesPlayed", int32()});
    for (const char* n : {"gamesAfterFirstUnlock", "gamesAfterSecondUnlock", "gamesAfterThirdUnlock",
                          "gamesAfterFourthUnlock", "gamesAfterFifthUnlock", "gamesAfterSixthUnlock",
                          "gamesAfterSeventhUnlock"})
      m.push_back({n, int32()});
    m.push_back({"userDifficulty", int32()});
    m.push_back({"leaderboardsName", TypeInfo::string()});
    m.push_back({"isOneHandControls", boolean()});
    m.push_back({"isLeftHanded", boolean()});
    m.push_back({"showArrowToPause", boolean()});
    gameData = std::make_shared<ClassInfo>(ClassInfo{"GameData", gameLibrary, std::move(m)});
  }
};

const Classes& classes() {
  static const Classes c;
  return c;
}

// The strings of one document. .NET has a single empty string, so every ""
// is one record that later uses refer back to; other equal strings are
// separate objects there, and here.
class Strings {
 public:
  explicit Strings(Document& doc) : doc_(doc) {}
  Value operator()(const std::string& s) {
    if (!s.empty()) return Value(&doc_.addString(s));
    if (!empty_) empty_ = &doc_.addString("");
    return Value(empty_);
  }
  Value operator()(const std::optional<std::string>& s) { return s ? (*this)(*s) : Value(); }

 private:
  Document& doc_;
  const Record* empty_ = nullptr;
};

template <class V, class ToPrimitive>
const Record* dictionary(Document& doc, Strings& str, const NetDictionary<V>& d, const DictionaryClasses& c,
                         const Record* comparer, ToPrimitive toPrimitive) {
  Record& r = doc.addClass(d.hashSize() == 0 ? c.empty : c.full);
  r.values[0] = nrbf::Primitive(std::int32_t{d.version()});
  r.values[1] = Value(comparer);
  r.values[2] = nrbf::Primitive(std::int32_t{d.hashSize()});
  if (d.hashSize() != 0) {
    Record& pairs = doc.addArray(c.pairType, 0);
    pairs.values.reserve(static_cast<size_t>(d.count()));
    d.forEachEntry([&](const std::string& key, const V& value) {
      Record& pair = doc.addClass(c.pair);
      pair.inlined = true;
      pair.values[0] = str(key);
      pair.values[1] = toPrimitive(value);
      pairs.values.emplace_back(&pair);
    });
    r.values[3] = Value(&pairs);
  }
  return &r;
}

// ---- reading ----

[[noreturn]] void damaged(const std::string& why) { throw DamagedSave(why); }

std::string withArticle(const std::string& noun) {
  bool vowel = !noun.empty() && std::string("AEIOUaeiou").find(noun[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + noun;
}

std::string describe(const Value& v) {
  if (v.isNull()) return "null";
  if (const auto* p = v.primitive()) return withArticle(nrbf::primitiveTypeName(nrbf::primitiveType(*p)));
  const Record* r = v.record();
  if (r->isString()) return "a String";
  if (r->isArray()) return "an array";
  return withArticle(r->className()) + " object";
}

struct Reading {
  Reading(const Record& r, const char* owner) : r(r), owner(owner) {}

  const Record& r;
  const char* owner;
  // Members are asked for in file order: search from the last one found on.
  mutable std::size_t next = 0;

  const Value* find(const char* name) const { return search(name); }

  // Every file the game or a .NET peer writes carries every member, so a
  // missing one means damage, not a value to keep.
  const Value& need(const char* name) const {
    if (const Value* v = find(name)) return *v;
    missing(name);
  }
  [[noreturn, gnu::noinline]] void missing(const char* name) const {
    damaged(std::string(owner) + "." + name + " is missing");
  }

  const Value* search(const char* cname) const {
    const std::string_view name(cname);
    if (!r.classInfo) return nullptr;
    const auto& members = r.classInfo->members;
    const std::size_t n = std::min(members.size(), r.values.size());
    for (std::size_t j = 0; j < n; ++j) {
      std::size_t i = next + j < n ? next + j : next + j - n;
      if (members[i].name == name) {
        next = i + 1;
        return &r.values[i];
      }
    }
    return nullptr;
  }

  template <class T>
  [[gnu::always_inline]] void primitive(const char* name, T& out, const char* typeName) const {
    const Value& v = need(name);
    const T* x = v.as<T>();
    if (!x) wrongType(name, v, typeName);
    out = *x;
  }
  [[noreturn, gnu::noinline]] void wrongType(const char* name, const Value& v, const char* typeName) const {
    damaged(std::string(owner) + "." + name + " is " + describe(v) + ", not " + withArticle(typeName));
  }
  void integer(const char* name, int& out) const {
    std::int32_t x = out;
    primitive(name, x, "Int32");
    out = x;
  }
  void flag(const char* name, bool& out) const { primitive(name, out, "Boolean"); }
  void optionalString(const char* name, std::optional<std::string>& out) const {
    const Value& v = need(name);
    if (v.isNull())
      out.reset();
    else if (const std::string* s = v.string())
      out = *s;
    else
      damaged(std::string(owner) + "." + name + " is " + describe(v) + ", not a String");
  }
  // A class object of the given class, required non-null.
  const Record* object(const char* name, const std::string& className) const {
    const Value* v = &need(name);
    const Record* o = v->record();
    if (!o || !o->isClass() || o->className() != className)
      damaged(std::string(owner) + "." + name + " is " + describe(*v) + ", not a " + className + " object");
    return o;
  }
  const Record* array(const char* name) const {
    const Value* v = &need(name);
    const Record* a = v->record();
    if (!a || !a->isArray())
      damaged(std::string(owner) + "." + name + " is " + describe(*v) + ", not an array");
    return a;
  }
};

// `out` comes in with the game's own catalogue length: items past it are not
// taken, so a null there is no damage.
template <class T, class Fill>
void readArray(const Reading& parent, const char* name, const char* className, std::vector<T>& out,
               Fill fill) {
  const Record* a = parent.array(name);
  const std::size_t taken = out.size();
  std::vector<T> items;
  items.reserve(a->values.size());
  for (std::size_t i = 0; i < a->values.size(); ++i) {
    const Value& v = a->values[i];
    const Record* o = v.record();
    if (i >= taken && v.isNull()) continue;
    if (!o || !o->isClass() || o->className() != className)
      damaged(std::string("an item of GameData.") + name + " is " + describe(v) + ", not a " + className +
              " object");
    fill(Reading{*o, className}, items.emplace_back());
  }
  out = std::move(items);
}

// Puts `value` in `into`: in place when nothing else holds the object, else
// in a new one (so that no other holder sees it change).
template <class T>
void store(std::shared_ptr<T>& into, T&& value) {
  if (into && into.use_count() == 1)
    *into = std::move(value);
  else
    into = std::make_shared<T>(std::move(value));
}

template <class V, class FromValue>
std::optional<NetDictionary<V>> readDictionary(const Reading& parent, const char* name, const char* valueType,
                                               FromValue fromValue) {
  const Value* v = &parent.need(name);
  const Record* d = v->record();
  if (!d || !d->isClass() || d->className().rfind(dictionaryPrefix, 0) != 0)
    damaged(std::string("GameData.") + name + " is " + describe(*v) + ", not a dictionary");
  Reading dict{*d, name};
  int version = 0, hashSize = 0;
  dict.integer("Version", version);
  dict.need("Comparer");
  dict.integer("HashSize", hashSize);
  if (hashSize < 0) damaged(std::string(name) + ".HashSize is negative");
  std::vector<std::pair<std::string, V>> entries;
  const Value* pairsValue = dict.find("KeyValuePairs");
  if (hashSize != 0 && (!pairsValue || pairsValue->isNull()))
    damaged(std::string(name) + " has a size but no entries");
  if (pairsValue && !pairsValue->isNull()) {
    const Record* pairs = pairsValue->record();
    if (!pairs || !pairs->isArray())
      damaged(std::string(name) + ".KeyValuePairs is " + describe(*pairsValue) + ", not an array");
    entries.reserve(pairs->values.size());
    std::unordered_set<std::string> seen;
    auto isNew = [&](const std::string& k) {
      if (pairs->values.size() > 16) return seen.insert(k).second;
      for (auto& e : entries)
        if (e.first == k) return false;
      return true;
    };
    for (const Value& pv : pairs->values) {
      const Record* pair = pv.record();
      const Value* key = nullptr;
      const Value* value = nullptr;
      if (pair && pair->isClass()) {
        Reading entry{*pair, name};
        key = entry.find("key");
        value = entry.find("value");
      }
      if (!key || !value)
        damaged(std::string("an entry of ") + name + " is " + describe(pv) + ", not a key and value");
      const std::string* k = key->string();
      if (!k) damaged(std::string("a key of ") + name + " is " + describe(*key) + ", not a String");
      auto x = fromValue(*value);
      if (!x)
        damaged(std::string("the value of ") + name + "[\"" + *k + "\"] is " + describe(*value) + ", not " +
                withArticle(valueType));
      if (!isNew(*k)) damaged(std::string(name) + " holds the key \"" + *k + "\" twice");
      entries.emplace_back(*k, *x);
    }
  }
  return NetDictionary<V>::fromFile(version, hashSize, entries);
}

}  // namespace

nrbf::Document toDocument(const GameData& g) {
  const Classes& c = classes();
  Document doc;
  Strings str(doc);
  Record& root = doc.addClass(c.gameData);
  doc.root = &root;
  auto& v = root.values;
  auto i32 = [](int x) { return Value(nrbf::Primitive(std::int32_t{x})); };
  auto flag = [](bool x) { return Value(nrbf::Primitive(x)); };

  v[0] = i32(g.treats);
  v[1] = i32(g.highScore);
  if (g.settings) {
    Record& s = doc.addClass(c.settings);
    s.values[0] = nrbf::Primitive(g.settings->volume);
    s.values[1] = flag(g.settings->enableSoundFX);
    v[2] = Value(&s);
  }
  Record& skins = doc.addArray(c.skinItem, g.skins.size());
  for (size_t i = 0; i < g.skins.size(); ++i) {
    Record& e = doc.addClass(c.skin);
    Value* ev = e.values.data();
    ev[0].emplace<std::int32_t>(g.skins[i].price);
    ev[1].emplace<bool>(g.skins[i].isUnlocked);
    ev[2].emplace<bool>(g.skins[i].isSelected);
    ev[3] = str(g.skins[i].name);
    skins.values[i] = Value(&e);
  }
  v[3] = Value(&skins);
  Record& backgrounds = doc.addArray(c.backgroundItem, g.backgrounds.size());
  for (size_t i = 0; i < g.backgrounds.size(); ++i) {
    const auto& b = g.backgrounds[i];
    Record& e = doc.addClass(c.background);
    Value* ev = e.values.data();
    ev[0].emplace<std::int32_t>(b.price);
    ev[1].emplace<bool>(b.isUnlocked);
    ev[2].emplace<bool>(b.isSelected);
    ev[3] = str(b.name);
    backgrounds.values[i] = Value(&e);
  }
  v[4] = Value(&backgrounds);
  Record& pickups = doc.addArray(c.pickupItem, g.pickups.size());
  for (size_t i = 0; i < g.pickups.size(); ++i) {
    const auto& p = g.pickups[i];
    Record& e = doc.addClass(c.pickup);
    Value* ev = e.values.data();
    ev[0] = str(p.name);
    ev[1].emplace<std::int32_t>(p.priceFrequency);
    ev[2].emplace<std::int32_t>(p.pricePower);
    ev[3].emplace<bool>(p.upgradedFrequency);
    ev[4].emplace<bool>(p.upgradedPower);
    pickups.values[i] = Value(&e);
  }
  v[5] = Value(&pickups);
  v[6] = i32(g.selectedSkin);
  v[7] = i32(g.selectedBackground);
  v[8] = i32(g.spawnMode);
  v[9] = flag(g.userIsOver13);
  // Both dictionaries share the one string comparer, as on .NET.
  const Record* comparer = &doc.addClass(c.comparer);
  if (g.musicPacks)
    v[10] = Value(dictionary(doc, str, *g.musicPacks, c.musicPacks, comparer,
                             [](bool b) { return nrbf::Primitive(b); }));
  if (g.friendsInvitedThisWeek)
    v[11] = Value(dictionary(doc, str, *g.friendsInvitedThisWeek, c.friends, comparer, [](const DateTime& t) {
      return nrbf::Primitive(nrbf::DateTime{t.ticks, t.kind});
    }));
  v[12] = i32(g.invitesSoFar);
  v[13] = flag(g.hasAllUpgrades);
  v[14] = flag(g.isFirstLaunch);
  v[15] = flag(g.isTutorialOver);
  v[16] = i32(g.totalTreats);
  v[17] = flag(g.shownFirst);
  v[18] = flag(g.shownSecond);
  v[19] = flag(g.shownThird);
  v[20] = flag(g.shownFourth);
  v[21] = flag(g.shownFifth);
  v[22] = flag(g.shownSixth);
  v[23] = flag(g.shownSeventh);
  v[24] = i32(g.totalGamesPlayed);
  v[25] = i32(g.gamesAfterFirstUnlock);
  v[26] = i32(g.gamesAfterSecondUnlock);
  v[27] = i32(g.gamesAfterThirdUnlock);
  v[28] = i32(g.gamesAfterFourthUnlock);
  v[29] = i32(g.gamesAfterFifthUnlock);
  v[30] = i32(g.gamesAfterSixthUnlock);
  v[31] = i32(g.gamesAfterSeventhUnlock);
  v[32] = i32(g.userDifficulty);
  v[33] = str(g.leaderboardsName);
  v[34] = flag(g.isOneHandControls);
  v[35] = flag(g.isLeftHanded);
  v[36] = flag(g.showArrowToPause);
  return doc;
}

std::vector<std::uint8_t> serialize(const GameData& data) { return nrbf::write(toDocument(data)); }

nrbf::Document readDocument(std::span<const std::uint8_t> bytes) {
  try {
    return nrbf::read(bytes);
  } catch (const nrbf::FormatError& e) {
    damaged(e.what());
  }
}

void fromDocument(const nrbf::Document& doc, GameData& g) {
  const Record* root = doc.root;
  if (!root || !root->isClass() || root->className() != "GameData")
    damaged("the root object is " + (root ? describe(Value(root)) : std::string("missing")) +
            ", not a GameData");
  Reading r{*root, "GameData"};

  r.integer("treats", g.treats);
  r.integer("highScore", g.highScore);
  if (const Record* s = r.object("settings", "Settings")) {
    Settings settings = g.settings ? *g.settings : Settings{};
    Reading rs{*s, "Settings"};
    rs.primitive("volume", settings.volume, "Single");
    rs.flag("enableSoundFX", settings.enableSoundFX);
    store(g.settings, std::move(settings));
  }
  readArray(r, "skins", "SkinSerializable", g.skins, [](const Reading& e, SkinSerializable& s) {
    e.integer("price", s.price);
    e.flag("isUnlocked", s.isUnlocked);
    e.flag("isSelected", s.isSelected);
    e.optionalString("name", s.name);
  });
  readArray(r, "backgrounds", "BackgroundSerializable", g.backgrounds,
            [](const Reading& e, BackgroundSerializable& b) {
              e.integer("price", b.price);
              e.flag("isUnlocked", b.isUnlocked);
              e.flag("isSelected", b.isSelected);
              e.optionalString("name", b.name);
            });
  readArray(r, "pickups", "PickupSerializable", g.pickups, [](const Reading& e, PickupSerializable& p) {
    e.optionalString("name", p.name);
    e.integer("priceFrequency", p.priceFrequency);
    e.integer("pricePower", p.pricePower);
    e.flag("upgradedFrequency", p.upgradedFrequency);
    e.flag("upgradedPower", p.upgradedPower);
  });
  r.integer("selectedSkin", g.selectedSkin);
  r.integer("selectedBackground", g.selectedBackground);
  r.integer("spawnMode", g.spawnMode);
  r.flag("userIsOver13", g.userIsOver13);
  if (auto d = readDictionary<bool>(r, "musicPacks", "Boolean", [](const Value& v) -> std::optional<bool> {
        if (const bool* b = v.as<bool>()) return *b;
        return std::nullopt;
      }))
    store(g.musicPacks, std::move(*d));
  if (auto d = readDictionary<DateTime>(r, "friendsInvitedThisWeek", "DateTime",
                                        [](const Value& v) -> std::optional<DateTime> {
                                          if (const auto* t = v.as<nrbf::DateTime>())
                                            return DateTime{t->ticks, DateTime::Kind(t->kind & 3)};
                                          return std::nullopt;
                                        }))
    store(g.friendsInvitedThisWeek, std::move(*d));
  r.integer("invitesSoFar", g.invitesSoFar);
  r.flag("hasAllUpgrades", g.hasAllUpgrades);
  r.flag("isFirstLaunch", g.isFirstLaunch);
  r.flag("isTutorialOver", g.isTutorialOver);
  r.integer("totalTreats", g.totalTreats);
  r.flag("shownFirst", g.shownFirst);
  r.flag("shownSecond", g.shownSecond);
  r.flag("shownThird", g.shownThird);
  r.flag("shownFourth", g.shownFourth);
  r.flag("shownFifth", g.shownFifth);
  r.flag("shownSixth", g.shownSixth);
  r.flag("shownSeventh", g.shownSeventh);
  r.integer("totalGamesPlayed", g.totalGamesPlayed);
  r.integer("gamesAfterFirstUnlock", g.gamesAfterFirstUnlock);
  r.integer("gamesAfterSecondUnlock", g.gamesAfterSecondUnlock);
  r.integer("gamesAfterThirdUnlock", g.gamesAfterThirdUnlock);
  r.integer("gamesAfterFourthUnlock", g.gamesAfterFourthUnlock);
  r.integer("gamesAfterFifthUnlock", g.gamesAfterFifthUnlock);
  r.integer("gamesAfterSixthUnlock", g.gamesAfterSixthUnlock);
  r.integer("gamesAfterSeventhUnlock", g.gamesAfterSeventhUnlock);
  r.integer("userDifficulty", g.userDifficulty);
  // Nothing in the game reads it; a null name stays null.
  r.optionalString("leaderboardsName", g.leaderboardsName);
  r.flag("isOneHandControls", g.isOneHandControls);
  r.flag("isLeftHanded", g.isLeftHanded);
  r.flag("showArrowToPause", g.showArrowToPause);
}

void deserialize(std::span<const std::uint8_t> bytes, GameData& into) {
  fromDocument(readDocument(bytes), into);
}

}  // namespace pv::savedata
