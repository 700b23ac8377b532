#include "data/game_data.h"

#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <variant>

#include "data/saved_fields.h"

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
using savedfields::Overloaded;

// These constants build on one another and are initialised from top to bottom, so each must stay
// below the ones it uses.
const std::string ms = nrbf::systemLibrary;
const std::string dictionaryPrefix = "System.Collections.Generic.Dictionary`2";
const std::string stringArg = "[System.String, " + ms + "]";
const std::string comparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + stringArg + "]";

TypeInfo int32() { return TypeInfo::ofPrimitive(PrimitiveType::Int32); }
TypeInfo boolean() { return TypeInfo::ofPrimitive(PrimitiveType::Boolean); }
// User classes carry gameLibrary as their library, while the descriptions of system classes below
// carry an empty library name.
TypeInfo userClass(std::string name) { return TypeInfo::userClass(std::move(name), gameLibrary); }

// The class descriptions of one dictionary type: with and without pairs.
struct DictionaryClasses {
  std::string name;
  std::string pairName;
  std::shared_ptr<const ClassInfo> empty;  // never held an entry: no pairs member
  std::shared_ptr<const ClassInfo> full;
  std::shared_ptr<const ClassInfo> pair;
  TypeInfo pairType;  // the item type of the pair array
};

// The type arguments sit in the class name, each in its own brackets: for System.Boolean, args is
// [[System.String, ms],[System.Boolean, ms]] with the text of ms put in. The order of the members
// here fixes the slots that dictionary() fills by number: 0 Version, 1 Comparer, 2 HashSize, 3
// KeyValuePairs.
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
  // ClassInfo takes a copy of members, so the pairs member added next reaches only the full
  // description.
  c.empty = std::make_shared<ClassInfo>(ClassInfo{c.name, "", members});
  members.push_back({"KeyValuePairs", TypeInfo::systemClass(c.pairName + "[]")});
  c.full = std::make_shared<ClassInfo>(ClassInfo{c.name, "", members});
  // key must stay first and value second, because dictionary() writes them to slots 0 and 1 of
  // each pair.
  c.pair = std::make_shared<ClassInfo>(ClassInfo{
      c.pairName, "", {{"key", TypeInfo::string()}, {"value", TypeInfo::ofPrimitive(valuePrimitive)}}});
  return c;
}

// The saved type of a member of a small record.
template <class R>
TypeInfo memberType(const savedfields::RecordMember<R>& m) {
  // There is one case for each kind of member pointer and no catch-all, so a new kind of record
  // member does not compile until its saved type is given here.
  return std::visit(Overloaded{
                        [](int R::*) { return int32(); },
                        [](bool R::*) { return boolean(); },
                        [](float R::*) { return TypeInfo::ofPrimitive(PrimitiveType::Single); },
                        [](std::optional<std::string> R::*) { return TypeInfo::string(); },
                    },
                    m.where);
}

// Keeps the members in the order of the span. record() walks the same span and writes by position,
// so name and value match only as long as both use the same table.
template <class R>
std::shared_ptr<const ClassInfo> recordClass(const char* name,
                                             std::span<const savedfields::RecordMember<R>> members) {
  ClassInfo info{name, gameLibrary, {}};
  for (const auto& m : members) info.members.push_back({m.name, memberType(m)});
  return std::make_shared<ClassInfo>(std::move(info));
}

struct Classes {
  DictionaryClasses musicPacks = dictionaryClasses("System.Boolean", PrimitiveType::Boolean);
  DictionaryClasses friends = dictionaryClasses("System.DateTime", PrimitiveType::DateTime);
  std::shared_ptr<const ClassInfo> comparer = std::make_shared<ClassInfo>(ClassInfo{comparerName, "", {}});
  std::shared_ptr<const ClassInfo> gameData;
  // Per saved field: the class of its record (the settings, a catalogue's
  // items) and, for a catalogue, the item type of its array.
  std::vector<std::shared_ptr<const ClassInfo>> recordOf;
  // Holds an entry for non-catalogue fields too, a default TypeInfo, so that it can be indexed by
  // the field's place in the table. recordOf does the same with a null pointer.
  std::vector<TypeInfo> itemOf;

  // Any value type other than bool gets the DateTime description, so a third kind of dictionary
  // needs a branch of its own here.
  template <class V>
  const DictionaryClasses& dictionary() const {
    if constexpr (std::is_same_v<V, bool>)
      return musicPacks;
    else
      return friends;
  }

  Classes() {
    std::vector<MemberInfo> m;
    // Each pass adds exactly one entry to m, recordOf and itemOf, whatever the kind of field.
    // Skipping one for some kind would shift the later fields against the table.
    for (const savedfields::SavedField& field : savedfields::table()) {
      std::shared_ptr<const ClassInfo> record;
      TypeInfo item;
      TypeInfo type = std::visit(Overloaded{
                                     [](const savedfields::Int32&) { return int32(); },
                                     [](const savedfields::Boolean&) { return boolean(); },
                                     [](const savedfields::String&) { return TypeInfo::string(); },
                                     [&](const savedfields::SettingsRecord& f) {
                                       record = recordClass(f.className, f.members);
                                       return userClass(f.className);
                                     },
                                     [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                                       record = recordClass(f.className, f.members);
                                       item = userClass(f.className);
                                       // The member's type is the array, named with [] after the
                                       // item class, while itemOf keeps the item class itself for
                                       // the array record.
                                       return userClass(std::string(f.className) + "[]");
                                     },
                                     [&]<class V>(const savedfields::Dictionary<V>&) {
                                       return TypeInfo::systemClass(dictionary<V>().name);
                                     },
                                 },
                                 field.place);
      m.push_back({field.name, std::move(type)});
      recordOf.push_back(std::move(record));
      itemOf.push_back(std::move(item));
    }
    // takeIn compares the root's class name with this same text, so the two must change together.
    gameData = std::make_shared<ClassInfo>(ClassInfo{"GameData", gameLibrary, std::move(m)});
  }
};

// Built at the first call rather than at program start, so the field table is not asked for during
// static initialisation. Later calls get the same object.
const Classes& classes() {
  static const Classes c;
  return c;
}

// The strings of one document. .NET has a single empty string, so every ""
// is one record that later uses refer back to; other equal strings are
// separate objects there, and here.
class Strings {
 public:
  // Use one of these per document: empty_ points to a record of doc_ and would be wrong in
  // another. The record pointers kept here and in the functions below are held while more records
  // are added, so Document must keep its records at fixed addresses.
  explicit Strings(Document& doc) : doc_(doc) {}
  Value operator()(const std::string& s) {
    if (!s.empty()) return Value(&doc_.addString(s));
    if (!empty_) empty_ = &doc_.addString("");
    return Value(empty_);
  }
  // An absent string becomes a null value, and a present but empty one becomes the shared ""
  // record, so the difference survives a save and a load.
  Value operator()(const std::optional<std::string>& s) { return s ? (*this)(*s) : Value(); }

 private:
  Document& doc_;
  const Record* empty_ = nullptr;
};

// The class depends on hashSize, not on the number of entries: with hashSize 0 the record has
// three slots and no pair array, while a dictionary with hashSize 3 and no entries still gets slot
// 3 with an empty array. Choosing by count() would lose that difference.
template <class V, class ToPrimitive>
const Record* dictionary(Document& doc, Strings& str, const NetDictionary<V>& d, const DictionaryClasses& c,
                         const Record* comparer, ToPrimitive toPrimitive) {
  Record& r = doc.addClass(d.hashSize() == 0 ? c.empty : c.full);
  r.values[0] = nrbf::Primitive(std::int32_t{d.version()});
  r.values[1] = Value(comparer);
  r.values[2] = nrbf::Primitive(std::int32_t{d.hashSize()});
  if (d.hashSize() != 0) {
    // Starts at length 0 and grows by one value per entry, so its length comes from what
    // forEachEntry visits; count() only sets the reserve.
    Record& pairs = doc.addArray(c.pairType, 0);
    pairs.values.reserve(static_cast<size_t>(d.count()));
    d.forEachEntry([&](const std::string& key, const V& value) {
      Record& pair = doc.addClass(c.pair);
      // KeyValuePair is a struct in .NET, not an object with an identity of its own, so its record
      // is marked as inlined. The other records made here are not.
      pair.inlined = true;
      pair.values[0] = str(key);
      pair.values[1] = toPrimitive(value);
      pairs.values.emplace_back(&pair);
    });
    r.values[3] = Value(&pairs);
  }
  return &r;
}

// A small record (the settings, a catalogue item) with its members from `from`.
template <class R>
const Record* record(Document& doc, Strings& str, const std::shared_ptr<const ClassInfo>& info,
                     std::span<const savedfields::RecordMember<R>> members, const R& from) {
  Record& r = doc.addClass(info);
  // The generic case takes what the two named ones leave, bool and float, and stores the value
  // with its own type. The int case stands apart to fix the width at 32 bits, and strings must go
  // through str so that they become records of the document.
  for (std::size_t j = 0; j < members.size(); ++j)
    r.values[j] = std::visit(Overloaded{
                                 [&](int R::*m) { return Value(nrbf::Primitive(std::int32_t{from.*m})); },
                                 [&](std::optional<std::string> R::*m) { return str(from.*m); },
                                 [&]<class T>(T R::*m) { return Value(nrbf::Primitive(from.*m)); },
                             },
                             members[j].where);
  return &r;
}

// A DateTime is split into its ticks and kind; a bool passes through unchanged. fromPrimitive is
// the way back.
template <class V>
nrbf::Primitive toPrimitive(const V& value) {
  if constexpr (std::is_same_v<V, DateTime>)
    return nrbf::DateTime{value.ticks, value.kind};
  else
    return value;
}

// ---- reading ----

// Carries why a file is not a whole GameData out of the reading below, to the
// public functions that turn it into a failure.
class DamagedSave : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Being noreturn lets the callers use a pointer right after the check that calls this, without an
// else branch.
[[noreturn]] void damaged(const std::string& why) { throw DamagedSave(why); }

// Goes by the first letter, not the sound: Int32 becomes "an Int32" and Boolean "a Boolean".
std::string withArticle(const std::string& noun) {
  bool vowel = !noun.empty() && std::string("AEIOUaeiou").find(noun[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + noun;
}

// Names what was found instead of the expected value, for the failure messages. Null and
// primitives must be ruled out first, since the lines after them use the record pointer unchecked.
std::string describe(const Value& v) {
  if (v.isNull()) return "null";
  if (const auto* p = v.primitive()) return withArticle(nrbf::primitiveTypeName(nrbf::primitiveType(*p)));
  const Record* r = v.record();
  if (r->isString()) return "a String";
  if (r->isArray()) return "an array";
  return withArticle(r->className()) + " object";
}

// Looks up members of one record by name. It keeps a reference to the record and the bare owner
// pointer, so both must outlive it. The owner only serves to begin the messages. Lookups move
// `next` even through const methods, so one Reading must not be shared between threads.
struct Reading {
  Reading(const Record& r, const char* owner) : r(r), owner(owner) {}

  const Record& r;
  const char* owner;
  // Members are asked for in file order: search from the last one found on.
  mutable std::size_t next = 0;

  // Returns null only when the member is absent. A member that is there but holds null comes back
  // as a Value whose isNull() is true, and callers must tell the two apart.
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
    // Names come from the class and values from the record; the smaller of the two sizes keeps the
    // index within both.
    const std::size_t n = std::min(members.size(), r.values.size());
    for (std::size_t j = 0; j < n; ++j) {
      // Goes round the members once, starting at next: with n = 5 and next = 3 the order is 3, 4,
      // 0, 1, 2. After a match on the last member next equals n, and the subtraction brings the
      // first step back to 0. Members in another order are still found, only with more
      // comparisons.
      std::size_t i = next + j < n ? next + j : next + j - n;
      if (members[i].name == name) {
        next = i + 1;
        return &r.values[i];
      }
    }
    return nullptr;
  }

  // The type must match exactly, with no conversion between number types, and `out` is written
  // only after that check, so it keeps its value when this throws.
  template <class T>
  [[gnu::always_inline]] void primitive(const char* name, T& out, const char* typeName) const {
    const Value& v = need(name);
    const T* x = v.as<T>();
    if (!x) wrongType(name, v, typeName);
    out = *x;
  }
  // For a HashSize that holds null the message ends in "HashSize is null, not an Int32".
  [[noreturn, gnu::noinline]] void wrongType(const char* name, const Value& v, const char* typeName) const {
    damaged(std::string(owner) + "." + name + " is " + describe(v) + ", not " + withArticle(typeName));
  }
  // Goes through a std::int32_t because T picks the type looked for in the file, which must be the
  // 32-bit one.
  void integer(const char* name, int& out) const {
    std::int32_t x = out;
    primitive(name, x, "Int32");
    out = x;
  }
  void flag(const char* name, bool& out) const { primitive(name, out, "Boolean"); }
  // Null is a legal value here and clears `out`, the counterpart of the null that Strings writes
  // for an absent string. Only a missing member or another type counts as damage.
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
    // The class name must match in full. The result is never null, since each mismatch throws.
    const Value* v = &need(name);
    const Record* o = v->record();
    if (!o || !o->isClass() || o->className() != className)
      damaged(std::string(owner) + "." + name + " is " + describe(*v) + ", not a " + className + " object");
    return o;
  }
  // Checks only that it is an array; the item type it declares is not looked at, so readArray
  // checks the items one by one.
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
  // Must be read before `out` is replaced. With 3 items in `out` and 5 in the file, a null at
  // index 4 is skipped, while a null at index 2 is damage. An item past the limit that is not null
  // is still checked and appended.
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
    // Each item starts as a fresh T, not as the item that `out` held at that index.
    fill(Reading{*o, className}, items.emplace_back());
  }
  // Replaces the old items only after the whole array has passed, so damage in a later item leaves
  // `out` as it came in.
  out = std::move(items);
}

// Puts `value` in `into`: in place when nothing else holds the object, else
// in a new one (so that no other holder sees it change).
template <class T>
void store(std::shared_ptr<T>& into, T&& value) {
  // A count of 1 means that only `into` holds the object. DataController::makeGameData shares the
  // settings and dictionaries with the controller, so writing in place there would change the live
  // progress too.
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
  // Only the start of the name is compared, so the type arguments and the library text within them
  // may differ. The type of each value is checked by fromValue instead.
  if (!d || !d->isClass() || d->className().rfind(dictionaryPrefix, 0) != 0)
    damaged(std::string("GameData.") + name + " is " + describe(*v) + ", not a dictionary");
  Reading dict{*d, name};
  int version = 0, hashSize = 0;
  dict.integer("Version", version);
  // The comparer has to be present, but its value is not used.
  dict.need("Comparer");
  dict.integer("HashSize", hashSize);
  if (hashSize < 0) damaged(std::string(name) + ".HashSize is negative");
  std::vector<std::pair<std::string, V>> entries;
  // Asked for with find, not need: a dictionary written with hashSize 0 has no such member. It may
  // be absent or null only when the size is 0.
  const Value* pairsValue = dict.find("KeyValuePairs");
  if (hashSize != 0 && (!pairsValue || pairsValue->isNull()))
    damaged(std::string(name) + " has a size but no entries");
  if (pairsValue && !pairsValue->isNull()) {
    const Record* pairs = pairsValue->record();
    if (!pairs || !pairs->isArray())
      damaged(std::string(name) + ".KeyValuePairs is " + describe(*pairsValue) + ", not an array");
    entries.reserve(pairs->values.size());
    std::unordered_set<std::string> seen;
    // Up to 16 pairs, the entries read so far are scanned directly; beyond that, a hash set avoids
    // comparing each key with all earlier ones. The test uses the array's fixed length, so one
    // dictionary keeps to one way throughout. Switching midway would miss the keys that never went
    // into the set.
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
      // Anything that is not a class record leaves key and value null and so ends in the same
      // message as a pair with a member missing.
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
      // Must come before the entry is added, or the scan would find the key itself and take it for
      // a duplicate.
      if (!isNew(*k)) damaged(std::string(name) + " holds the key \"" + *k + "\" twice");
      entries.emplace_back(*k, *x);
    }
  }
  return NetDictionary<V>::fromFile(version, hashSize, entries);
}

// Reads the members of a small record into `out`.
template <class R>
void readMembers(const Reading& e, std::span<const savedfields::RecordMember<R>> members, R& out) {
  // Asks in table order, the order recordClass writes, so in a file written by this code each
  // search succeeds at its first step.
  for (const auto& m : members)
    std::visit(Overloaded{
                   [&](int R::*p) { e.integer(m.name, out.*p); },
                   [&](bool R::*p) { e.flag(m.name, out.*p); },
                   [&](float R::*p) { e.primitive(m.name, out.*p, "Single"); },
                   [&](std::optional<std::string> R::*p) { e.optionalString(m.name, out.*p); },
               },
               m.where);
}

// Returns nothing for a value of another type, and readDictionary turns that into a message naming
// the key.
template <class V>
std::optional<V> fromPrimitive(const Value& v) {
  if constexpr (std::is_same_v<V, DateTime>) {
    // Keeps the two lowest bits of the kind, so the result lies in 0 to 3: a kind of 5 becomes 1.
    if (const auto* t = v.as<nrbf::DateTime>()) return DateTime{t->ticks, DateTime::Kind(t->kind & 3)};
  } else {
    if (const V* x = v.as<V>()) return *x;
  }
  return std::nullopt;
}

template <class V>
const char* valueTypeName() {
  return std::is_same_v<V, DateTime> ? "DateTime" : "Boolean";
}

}  // namespace

// The result holds its own copies of the strings and numbers, so later changes to `g` do not reach
// it.
nrbf::Document toDocument(const GameData& g) {
  const Classes& c = classes();
  Document doc;
  Strings str(doc);
  Record& root = doc.addClass(c.gameData);
  doc.root = &root;
  // Both dictionaries share the one string comparer, as on .NET; it is made
  // when the first of them is reached.
  const Record* comparer = nullptr;
  const auto fields = savedfields::table();
  // i stands for the same field in the table, in root.values and in the lists of Classes.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Value& v = root.values[i];
    std::visit(Overloaded{
                   [&](const savedfields::Int32& f) { v = nrbf::Primitive(std::int32_t{g.*f.saved}); },
                   [&](const savedfields::Boolean& f) { v = nrbf::Primitive(g.*f.saved); },
                   [&](const savedfields::String& f) { v = str(g.*f.saved); },
                   [&](const savedfields::SettingsRecord& f) {
                     // Null settings leave the slot as addClass made it. Reading requires a
                     // settings object, so a save meant to be loaded again needs them set.
                     if (const auto& s = g.*f.saved)
                       v = Value(record(doc, str, c.recordOf[i], f.members, *s));
                   },
                   [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                     const std::vector<S>& items = g.*f.saved;
                     // Made at full length and filled by index, unlike the pair array, which
                     // grows.
                     Record& a = doc.addArray(c.itemOf[i], items.size());
                     for (std::size_t k = 0; k < items.size(); ++k)
                       a.values[k] = Value(record(doc, str, c.recordOf[i], f.members, items[k]));
                     v = Value(&a);
                   },
                   [&]<class V>(const savedfields::Dictionary<V>& f) {
                     // Made before the dictionary is tested for null, so the comparer record is
                     // added even if both dictionaries are null.
                     if (!comparer) comparer = &doc.addClass(c.comparer);
                     if (const auto& d = g.*f.saved)
                       v = Value(dictionary(doc, str, *d, c.dictionary<V>(), comparer, toPrimitive<V>));
                   },
               },
               fields[i].place);
  }
  return doc;
}

std::vector<std::uint8_t> serialize(const GameData& data) { return nrbf::write(toDocument(data)); }

namespace {

// fromDocument, throwing DamagedSave.
void takeIn(const Document& doc, GameData& g, std::span<const savedfields::SavedField> fields) {
  // Fields go into `g` one after another, so a throw partway leaves the earlier ones already
  // changed. Callers must treat `g` as unusable after a failure.
  const Record* root = doc.root;
  if (!root || !root->isClass() || root->className() != "GameData")
    damaged("the root object is " + (root ? describe(Value(root)) : std::string("missing")) +
            ", not a GameData");
  Reading r{*root, "GameData"};
  for (const savedfields::SavedField& field : fields) {
    // A save from before the field was added: it keeps its start value.
    if (field.since != savedfields::firstRelease && !r.find(field.name)) continue;
    std::visit(Overloaded{
                   [&](const savedfields::Int32& f) { r.integer(field.name, g.*f.saved); },
                   [&](const savedfields::Boolean& f) { r.flag(field.name, g.*f.saved); },
                   [&](const savedfields::String& f) { r.optionalString(field.name, g.*f.saved); },
                   [&](const savedfields::SettingsRecord& f) {
                     if (const Record* s = r.object(field.name, f.className)) {
                       std::shared_ptr<Settings>& into = g.*f.saved;
                       // Works on a copy of the present settings: members outside the table keep
                       // their values, and damage halfway through leaves the settings in `g`
                       // untouched.
                       Settings settings = into ? *into : Settings{};
                       readMembers(Reading{*s, f.className}, f.members, settings);
                       store(into, std::move(settings));
                     }
                   },
                   [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                     readArray(r, field.name, f.className, g.*f.saved,
                               [&](const Reading& e, S& item) { readMembers(e, f.members, item); });
                   },
                   [&]<class V>(const savedfields::Dictionary<V>& f) {
                     // An empty result leaves the dictionary in `g` as it was.
                     if (auto d = readDictionary<V>(r, field.name, valueTypeName<V>(), fromPrimitive<V>))
                       store(g.*f.saved, std::move(*d));
                   },
               },
               field.place);
  }
  // Checked once every field is in: a selection is checked against the
  // file's own catalogue.
  for (const savedfields::SavedField& field : fields)
    if (std::string why = savedfields::unreachable(field, g); !why.empty()) damaged(why);
}

}  // namespace

Result<nrbf::Document> readDocument(std::span<const std::uint8_t> bytes) {
  try {
    return nrbf::read(bytes);
  } catch (const nrbf::FormatError& e) {
    return fail(e.what());
  }
}

Result<> fromDocument(const nrbf::Document& doc, GameData& into) {
  return fromDocument(doc, into, savedfields::table());
}

// Both the reading and the closing checks cover only the fields passed in, so a caller can take
// part of a save. On failure `into` may already hold some of the file's values.
Result<> fromDocument(const nrbf::Document& doc, GameData& into,
                      std::span<const savedfields::SavedField> fields) {
  try {
    takeIn(doc, into, fields);
  } catch (const DamagedSave& e) {
    return fail(e.what());
  }
  return {};
}

// `into` supplies the start values: the expected catalogue lengths and the fields that an older
// save lacks. It is passed by value, so a failure halfway does not touch the caller's own fields,
// and store() protects the settings and dictionaries that the copy still shares.
Result<GameData> deserialize(std::span<const std::uint8_t> bytes, GameData into) {
  try {
    // The document is a temporary that lives until takeIn returns, long enough for the record
    // pointers used during reading.
    takeIn(nrbf::read(bytes), into, savedfields::table());
  } catch (const nrbf::FormatError& e) {
    return fail(e.what());
  } catch (const DamagedSave& e) {
    return fail(e.what());
  }
  return into;
}

}  // namespace pv::savedata
