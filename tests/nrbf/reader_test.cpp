/*
 * Reads sample files and hand-built byte streams, and checks the graph of records that comes out
 * or the reason given for refusing them. The sample tests start at the document's root and follow
 * members and array slots from record to record, comparing ids, types and values; comparing record
 * pointers shows that shared objects stay shared. Damaged streams are put together byte by byte
 * and matched against a fragment of the error text. The last test writes graphs back to bytes, to
 * show that earlier reads leave no trace in later ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "nrbf/nrbf.h"
#include "nrbf/stream_bytes.h"

namespace pv::nrbf {
namespace {

using test::Bytes;
using test::fixture;

const std::string gameModel = "GameModel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string ms = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The full name as the stream spells it, with each type argument in its own brackets along with
// its assembly. Member lists are compared as whole strings, so a changed space or comma fails the
// tests.
const std::string dictBool =
    "System.Collections.Generic.Dictionary`2[[System.String, " + ms + "],[System.Boolean, " + ms + "]]";
const std::string dictDate =
    "System.Collections.Generic.Dictionary`2[[System.String, " + ms + "],[System.DateTime, " + ms + "]]";
const std::string pairBool =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " + ms + "],[System.Boolean, " + ms + "]]";
const std::string pairDate =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " + ms + "],[System.DateTime, " + ms + "]]";
const std::string comparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + ms + "]]";

// A template, so that it takes the type of a class member as well as the element type of an array.
// Class names come with their library after an @, system classes without one, so a mix-up of the
// two kinds shows in the text.
template <class Type>
std::string typeText(const Type& t) {
  switch (t.type) {
    case BinaryType::Primitive:
      return primitiveTypeName(t.primitive);
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
      return "SystemClass " + std::string(t.className);
    case BinaryType::Class:
      return "Class " + std::string(t.className) + " @" + std::string(t.library);
    case BinaryType::ObjectArray:
      return "Object[]";
    case BinaryType::StringArray:
      return "String[]";
    case BinaryType::PrimitiveArray:
      return std::string(primitiveTypeName(t.primitive)) + "[]";
  }
  // Reached only by a value outside the cases above; the text then matches no expected type.
  return "?";
}

std::vector<std::string> memberList(const Record& r) {
  std::vector<std::string> out;
  for (auto& m : r.classInfo->members) out.push_back(m.name + " : " + typeText(m.type));
  return out;
}

// Gives null both for a member that does not exist and for one whose value is not a record, so
// check the result before following it. Strings are records too, which lets tests compare the
// identity of two strings and not just their text.
const Record* ref(const Record& r, const char* member) {
  const Value* v = r.member(member);
  return v ? v->record() : nullptr;
}

// T has to be the exact type that was stored. A missing member or another type throws, which fails
// the test instead of handing back a default that might happen to match.
template <class T>
T prim(const Record& r, const char* member) {
  const Value* v = r.member(member);
  if (!v || !v->as<T>()) throw std::runtime_error(std::string("no primitive ") + member);
  return *v->as<T>();
}

TEST(NrbfReader, FreshSampleGivesTheGameDataTree) {
  Document doc = read(fixture("fresh_6_4_14.bin"));
  const Record& root = *doc.root;
  ASSERT_TRUE(root.isClass());
  EXPECT_EQ(root.id, 1);
  EXPECT_EQ(root.className(), "GameData");
  EXPECT_EQ(root.classInfo->library, gameModel);

  // Compared as a vector, so the order of the members counts as much as their names and types.
  std::vector<std::string> expected = {"treats : Int32",
                                       "highScore : Int32",
                                       "settings : Class Settings @" + gameModel,
                                       "skins : Class SkinSerializable[] @" + gameModel,
                                       "backgrounds : Class BackgroundSerializable[] @" + gameModel,
                                       "pickups : Class PickupSerializable[] @" + gameModel,
                                       "selectedSkin : Int32",
                                       "selectedBackground : Int32",
                                       "spawnMode : Int32",
                                       "userIsOver13 : Boolean",
                                       "musicPacks : SystemClass " + dictBool,
                                       "friendsInvitedThisWeek : SystemClass " + dictDate,
                                       "invitesSoFar : Int32",
                                       "hasAllUpgrades : Boolean",
                                       "isFirstLaunch : Boolean",
                                       "isTutorialOver : Boolean",
                                       "totalTreats : Int32",
                                       "shownFirst : Boolean",
                                       "shownSecond : Boolean",
                                       "shownThird : Boolean",
                                       "shownFourth : Boolean",
                                       "shownFifth : Boolean",
                                       "shownSixth : Boolean",
                                       "shownSeventh : Boolean",
                                       "totalGamesPlayed : Int32",
                                       "gamesAfterFirstUnlock : Int32",
                                       "gamesAfterSecondUnlock : Int32",
                                       "gamesAfterThirdUnlock : Int32",
                                       "gamesAfterFourthUnlock : Int32",
                                       "gamesAfterFifthUnlock : Int32",
                                       "gamesAfterSixthUnlock : Int32",
                                       "gamesAfterSeventhUnlock : Int32",
                                       "userDifficulty : Int32",
                                       "leaderboardsName : String",
                                       "isOneHandControls : Boolean",
                                       "isLeftHanded : Boolean",
                                       "showArrowToPause : Boolean"};
  EXPECT_EQ(memberList(root), expected);
  EXPECT_EQ(prim<std::int32_t>(root, "treats"), 0);
  EXPECT_TRUE(prim<bool>(root, "isFirstLaunch"));
  EXPECT_FALSE(prim<bool>(root, "showArrowToPause"));

  const Record* settings = ref(root, "settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->id, 3);
  EXPECT_EQ(memberList(*settings), (std::vector<std::string>{"volume : Single", "enableSoundFX : Boolean"}));
  EXPECT_EQ(prim<float>(*settings, "volume"), 100.0f);
  EXPECT_TRUE(prim<bool>(*settings, "enableSoundFX"));

  // Ids run on from one array's items to the next: six skins take 10 to 15, four backgrounds 16 to
  // 19 and fourteen pickups 20 to 33. A changed length therefore moves the first id of the arrays
  // after it, and the comparer's 34 further down.
  struct ArrayCase {
    const char* member;
    std::int32_t id;
    const char* itemClass;
    std::size_t length;
    std::int32_t firstItemId;
  };
  for (const ArrayCase& c : {ArrayCase{"skins", 4, "SkinSerializable", 6, 10},
                             ArrayCase{"backgrounds", 5, "BackgroundSerializable", 4, 16},
                             ArrayCase{"pickups", 6, "PickupSerializable", 14, 20}}) {
    SCOPED_TRACE(c.member);
    const Record* a = ref(root, c.member);
    ASSERT_TRUE(a && a->isArray());
    EXPECT_EQ(a->id, c.id);
    EXPECT_EQ(typeText(a->elementType), std::string("Class ") + c.itemClass + " @" + gameModel);
    ASSERT_EQ(a->values.size(), c.length);
    for (std::size_t i = 0; i < c.length; ++i) {
      const Record* item = a->values[i].record();
      ASSERT_TRUE(item);
      EXPECT_EQ(item->id, c.firstItemId + static_cast<std::int32_t>(i));
      // The class name is compared as well as the id, because the ids alone would not show items
      // of the wrong class in the array.
      EXPECT_EQ(item->className(), c.itemClass);
      // Later items reuse the first item's metadata.
      EXPECT_EQ(item->classInfo, a->values[0].record()->classInfo);
      EXPECT_TRUE(item->member("name")->isNull());
    }
  }

  const Record* music = ref(root, "musicPacks");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->id, 7);
  EXPECT_EQ(music->className(), dictBool);
  EXPECT_EQ(music->classInfo->library, "");
  EXPECT_EQ(memberList(*music),
            (std::vector<std::string>{"Version : Int32", "Comparer : SystemClass " + comparer,
                                      "HashSize : Int32", "KeyValuePairs : SystemClass " + pairBool + "[]"}));
  EXPECT_EQ(prim<std::int32_t>(*music, "Version"), 3);
  EXPECT_EQ(prim<std::int32_t>(*music, "HashSize"), 3);
  // The comparer has no members; what matters is its identity, which the second dictionary is
  // checked against below.
  const Record* cmp = ref(*music, "Comparer");
  ASSERT_TRUE(cmp);
  EXPECT_EQ(cmp->id, 34);
  EXPECT_TRUE(cmp->classInfo->members.empty());
  const Record* pairs = ref(*music, "KeyValuePairs");
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->id, 35);
  EXPECT_EQ(typeText(pairs->elementType), "SystemClass " + pairBool);
  struct Pair {
    std::int32_t id;
    const char* key;
    std::int32_t keyId;
    bool value;
  };
  // Pairs are structs stored inside the array, and their ids are negative. Pairs and keys draw on
  // one running count, so the numbers alternate: pair -37, key 38, pair -39, key 40, pair -41, key
  // 42.
  const Pair want[] = {
      {-37, "calmMusic", 38, false}, {-39, "mediumMusic", 40, true}, {-41, "bouncyMusic", 42, true}};
  ASSERT_EQ(pairs->values.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Record* p = pairs->values[static_cast<size_t>(i)].record();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->inlined);
    EXPECT_EQ(p->id, want[i].id);
    EXPECT_EQ(*p->member("key")->string(), want[i].key);
    EXPECT_EQ(p->member("key")->record()->id, want[i].keyId);
    EXPECT_EQ(prim<bool>(*p, "value"), want[i].value);
  }

  const Record* friends = ref(root, "friendsInvitedThisWeek");
  ASSERT_TRUE(friends);
  EXPECT_EQ(friends->id, 8);
  EXPECT_EQ(friends->classInfo->members.size(), 3u);  // never held an entry: no pairs member
  EXPECT_EQ(prim<std::int32_t>(*friends, "HashSize"), 0);
  // Compares pointers, not contents: two members that refer to one object must lead to the same
  // record.
  EXPECT_EQ(ref(*friends, "Comparer"), cmp);  // one comparer shared by both

  const Value* name = root.member("leaderboardsName");
  ASSERT_TRUE(name->string());
  EXPECT_EQ(*name->string(), "");
  EXPECT_EQ(name->record()->id, 9);
}

TEST(NrbfReader, TwoFriendsSampleHoldsLocalDatesInSlotOrder) {
  Document doc = read(fixture("two_friends.bin"));
  const Record& root = *doc.root;
  EXPECT_EQ(prim<std::int32_t>(root, "invitesSoFar"), 2);
  const Record* friends = ref(root, "friendsInvitedThisWeek");
  ASSERT_TRUE(friends);
  EXPECT_EQ(prim<std::int32_t>(*friends, "Version"), 2);
  // Three with only two pairs below: HashSize is the size of the table, not the number of entries.
  EXPECT_EQ(prim<std::int32_t>(*friends, "HashSize"), 3);
  const Record* pairs = ref(*friends, "KeyValuePairs");
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->id, 37);  // 36 went to the second look-up of the shared comparer
  EXPECT_EQ(typeText(pairs->elementType), "SystemClass " + pairDate);
  ASSERT_EQ(pairs->values.size(), 2u);
  const Record* a = pairs->values[0].record();
  const Record* b = pairs->values[1].record();
  // The three music pairs and their keys come first and use up 38 to 43, so the friends' pairs
  // start at -44, with a key's id between the two.
  EXPECT_EQ(a->id, -44);
  EXPECT_EQ(b->id, -46);
  EXPECT_EQ(b->classInfo, a->classInfo);
  EXPECT_EQ(*a->member("key")->string(), "1234567890");
  EXPECT_EQ(*b->member("key")->string(), "9876543210");
  // The first number is a count of 100-nanosecond ticks; the kind beside it marks the time as
  // local.
  EXPECT_EQ(prim<DateTime>(*a, "value"), (DateTime{638474301000000000, DateTime::Local}));
  EXPECT_EQ(prim<DateTime>(*b, "value"), (DateTime{638565411090000000, DateTime::Local}));
  // The same pair is -37 in the fresh sample. Here the friends' own pairs array has taken 37,
  // which moves the ids after it up by one.
  EXPECT_EQ(ref(*ref(root, "musicPacks"), "KeyValuePairs")->values[0].record()->id, -38);
}

TEST(NrbfReader, MixedGraphFromMonoKeepsSharedObjects) {
  // A Mono-written object with a string used three times, a boxed struct in
  // two object slots, and arrays of objects, ints and strings.
  Document doc = read(fixture("mixed_graph.bin"));
  const Record& root = *doc.root;
  EXPECT_EQ(root.className(), "C");
  const Record* a = ref(root, "a");
  // Equal text would not be enough here: both members must lead to the one string record.
  EXPECT_EQ(ref(root, "c"), a);
  EXPECT_EQ(*root.member("d")->string(), "new");
  EXPECT_EQ(ref(root, "d")->id, 6);  // 5 went to the repeated look-up of "shared0"
  // An int in an object slot is read as a plain value, without a record to follow, unlike the
  // boxed struct below.
  EXPECT_EQ(*root.member("o2")->as<std::int32_t>(), 42);
  const Record* boxed = ref(root, "o1");
  EXPECT_FALSE(boxed->inlined);  // a struct in an object slot gets an id of its own
  const Record* arr = ref(root, "arr");
  // Nulls count towards the length and keep their slots, so the later indexes hold only if each
  // null became a value of its own.
  ASSERT_EQ(arr->values.size(), 7u);
  EXPECT_TRUE(arr->values[0].isNull());
  EXPECT_EQ(*arr->values[1].as<std::int32_t>(), 7);
  EXPECT_TRUE(arr->values[2].isNull() && arr->values[3].isNull());
  // Both slots must point at the record that member "o1" led to; a copy with equal contents would
  // fail.
  EXPECT_EQ(arr->values[5].record(), boxed);
  EXPECT_EQ(arr->values[6].record(), boxed);
  const Record* ints = ref(root, "ints");
  EXPECT_EQ(ints->elementType.type, BinaryType::Primitive);
  EXPECT_EQ(*ints->values[1].as<std::int32_t>(), 2);
  const Record* strs = ref(root, "strs");
  EXPECT_EQ(strs->elementType.type, BinaryType::String);
  // Sharing holds across containers: the array's strings are the very record that member "a"
  // refers to.
  EXPECT_EQ(strs->values[0].record(), a);
  EXPECT_EQ(strs->values[2].record(), a);
}

TEST(NrbfReader, EveryTruncationIsAFormatError) {
  const auto full = fixture("two_friends.bin");
  ASSERT_FALSE(full.empty());
  // Stops one byte short of the whole file. Even that prefix must fail, which needs a sample that
  // ends right at its end record: the reader accepts trailing bytes, so with any in the file the
  // longest prefixes would read without error.
  for (std::size_t n = 0; n < full.size(); ++n) {
    // A view into the full data, not a copy, so trying every length stays cheap.
    std::span<const std::uint8_t> part(full.data(), n);
    EXPECT_THROW(read(part), FormatError) << "prefix of " << n << " bytes";
  }
}

TEST(NrbfReader, ToleratesTrailingBytesAndBooleanBytesAboveOne) {
  Bytes b;
  // The 2 just before the end record is the Boolean's value and must read as true. The two bytes
  // after the end record must not make the read fail.
  b.header().u8(4).i32(1).str("Flag").i32(1).str("on").u8(0).u8(1).u8(2).end().u8(0xEE).u8(0xFF);
  Document doc = read(b.b);
  EXPECT_TRUE(*doc.root->member("on")->as<bool>());
}

struct BadStream {
  const char* name;
  Bytes bytes;
  // A fragment to look for in the error text, not the whole of it. It should be particular enough
  // that failing for another reason does not match.
  const char* message;
};

// A class "X" with one member "o" of type Object, id `id`.
Bytes& classX(Bytes& b, std::int32_t id) { return b.u8(4).i32(id).str("X").i32(1).str("o").u8(2); }

std::vector<BadStream> badStreams() {
  std::vector<BadStream> cases;
  // Takes the stream by value, so a case may pass a chain built on a temporary or a named local,
  // and the list keeps its own bytes.
  auto add = [&](const char* name, Bytes b, const char* message) {
    cases.push_back({name, std::move(b), message});
  };

  add("empty", Bytes{}, "ends too early");
  add("no header", Bytes{}.u8(5), "does not start with a header");
  // Spells out the header by hand to change only the major version: root id 1, header id -1, then
  // 2 and 0, which the message shows as 2.0.
  add("wrong version", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "unsupported format version 2.0");
  add("unknown record", Bytes{}.header().u8(0x30), "unexpected record 0x30");
  // The string record itself is complete. A stream counts as whole only once its end record has
  // been read.
  add("no end record", Bytes{}.header().u8(6).i32(1).str("a"), "ends too early");
  // Claims 100 bytes of text and supplies one.
  add("string longer than data", Bytes{}.header().u8(6).i32(1).u8(100).u8('a'), "longer than what is left");
  // Lengths are stored seven bits to a byte, with the top bit saying that another byte follows.
  // The fifth 0xFF still has that bit set, so a sixth byte would be needed.
  add("string length of six bytes",
      Bytes{}.header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(1),
      "more than five bytes");
  add("negative member count", Bytes{}.header().u8(4).i32(1).str("X").i32(-1), "negative member count");
  // The expected reason is the count, not an early end: a million members cannot fit in what is
  // left, and that has to be noticed before the names are read one by one.
  add("member count beyond data", Bytes{}.header().u8(4).i32(1).str("X").i32(1000000),
      "more than the data can hold");
  add("primitive array beyond data", Bytes{}.header().u8(15).i32(1).i32(1000000).u8(8),
      "more than the data can hold");
  add("negative array length", Bytes{}.header().u8(16).i32(1).i32(-5), "negative array length");
  {
    // classX stops after the member's type, so what follows is the member's value: here a
    // reference to id 99, which no record defines.
    Bytes b;
    b.header();
    classX(b, 1).u8(9).i32(99).end();
    add("reference to a missing object", b, "missing object id 99");
  }
  add("id used twice", Bytes{}.header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").end(), "used twice");
  {
    Bytes b;
    b.header();
    classX(b, 1).u8(9).i32(1).end();
    add("object refers to itself", b, "circle");
  }
  {
    // Object 1 refers ahead to 2, which borrows 1's class description and points back at 1. The
    // circle exists only once both records are known.
    Bytes b;
    b.header();
    classX(b, 1).u8(9).i32(2);
    b.u8(1).i32(2).i32(1).u8(9).i32(1).end();
    add("two objects refer to each other", b, "circle");
  }
  {
    Bytes b;
    b.header();
    classX(b, 1);
    // Each record becomes the member "o" of the one before it, with ids from -2 down to -101, all
    // sharing the description of object 1. The null after the loop closes the innermost one, so
    // the stream is well formed and only its depth is at fault.
    for (int i = 0; i < 100; ++i) b.u8(1).i32(-2 - i).i32(1);
    b.u8(10).end();
    add("structs nested a hundred deep", b, "nested deeper than 64");
  }
  // Five nulls for an array of two slots.
  add("run of nulls past the array", Bytes{}.header().u8(16).i32(1).i32(2).u8(13).u8(5).end(),
      "past the end");
  {
    // A run stands for several array slots; a class member takes exactly one value, so a run of
    // two has no place there.
    Bytes b;
    b.header();
    classX(b, 1).u8(13).u8(2).end();
    add("run of nulls in a member", b, "outside an array");
  }
  // Array length and run length agree, so the counts give no ground for refusal; only the memory
  // the values would take does.
  add("nulls beyond the value budget",
      Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(),
      "more memory than a stream of");
  add("unknown metadata id", Bytes{}.header().u8(1).i32(2).i32(77).end(), "unknown metadata id 77");
  add("unknown library id", Bytes{}.header().u8(5).i32(1).str("X").i32(0).i32(9).end(),
      "unknown library id 9");
  add("two-dimensional array", Bytes{}.header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(2).end(),
      "multi-dimensional");
  add("class without member types", Bytes{}.header().u8(3).i32(1).str("X").i32(0).i32(2).end(),
      "without member types");
  add("unknown primitive type", Bytes{}.header().u8(4).i32(1).str("X").i32(1).str("v").u8(0).u8(4).end(),
      "unknown primitive type 4");
  // The header names 5 as the root but the only object has id 1. The stream is otherwise complete,
  // so this shows only when the root is looked up.
  add("missing root", Bytes{}.header(5).u8(6).i32(1).str("a").end(), "root object (id 5) is missing");
  // 0xC3 opens a two-byte character, but 0x41 cannot be its second byte, which would have to lie
  // between 0x80 and 0xBF.
  add("bad UTF-8 char",
      Bytes{}.header().u8(4).i32(1).str("X").i32(1).str("c").u8(0).u8(3).u8(0xC3).u8(0x41).end(),
      "bad UTF-8");
  add("method call", Bytes{}.header().u8(21), "not supported");
  add("null run of zero", Bytes{}.header().u8(16).i32(1).i32(2).u8(13).u8(0).end(), "empty run of nulls");
  return cases;
}

TEST(NrbfReader, RejectsDamagedStreamsWithAClearReason) {
  for (const BadStream& c : badStreams()) {
    SCOPED_TRACE(c.name);
    try {
      read(c.bytes.b);
      // Reached only if the read did not throw. It records a failure without stopping, so the
      // remaining cases still run.
      ADD_FAILURE() << "read without error";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(NrbfReader, CyclesCanBeAllowed) {
  Bytes b;
  b.header();
  // The same bytes as the "object refers to itself" case, so the option alone decides between an
  // error and a graph.
  classX(b, 1).u8(9).i32(1).end();
  ReadOptions options;
  options.allowCycles = true;
  Document doc = read(b.b, options);
  EXPECT_EQ(doc.root->member("o")->record(), doc.root);
}

}  // namespace
}  // namespace pv::nrbf

namespace pv::nrbf {
namespace {

// The bytes a graph gives back, or why it could not be read.
std::string readBack(const std::vector<std::uint8_t>& bytes) {
  // Failures become text as well, so two reads can be compared whichever way they end. The two
  // kinds cannot be confused: a written stream starts with the header's zero byte, not with
  // "error".
  try {
    const auto out = write(read(bytes));
    return std::string(out.begin(), out.end());
  } catch (const FormatError& e) {
    return std::string("error: ") + e.what();
  }
}

// The save file with its root's class record turned into a system class
// record: the same description bytes, but no library id after them.
std::vector<std::uint8_t> rootAsSystemClass(std::vector<std::uint8_t> bytes) {
  // The header takes 17 bytes, the library record's type and id 5, and its name one length byte
  // plus the text. With a name of 64 characters the root starts at 17 + 5 + 1 + 64 = 87. This
  // holds only while the name is shorter than 128 bytes, since longer ones need a second length
  // byte.
  const std::size_t rootAt = 17 + 5 + 1 + bytes[17 + 5];  // after the header and the library record
  // Confirms that the offset landed on the root's class record before the byte is overwritten; a
  // sample laid out differently shows up here.
  EXPECT_EQ(bytes[rootAt], 5);
  bytes[rootAt] = 4;
  return bytes;
}

TEST(NrbfReader, AReadDependsOnItsBytesAloneNotOnWhatWasReadBefore) {
  const auto save = fixture("two_friends.bin");
  ASSERT_FALSE(save.empty());
  std::string fresh;
  // A new thread starts with its own thread-local state, so this result owes nothing to reads made
  // earlier on the test's thread. Joining at once makes it fine to use the string below.
  std::thread([&] { fresh = readBack(save); }).join();
  // Looks only at the start of the text. Without this check, a sample that always fails would
  // compare equal to itself and the test would pass.
  ASSERT_EQ(fresh.rfind("error", 0), std::string::npos) << fresh;

  // Reads that could leave something behind: the same class described without its library, another
  // valid save, and a save cut off after 400 bytes, which gives up partway through.
  const std::vector<std::vector<std::uint8_t>> before = {
      rootAsSystemClass(save),
      fixture("fresh_6_4_14.bin"),
      std::vector<std::uint8_t>(save.begin(), save.begin() + 400),
  };
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    // The result does not matter here, and an error is fine. The rounds share one thread, so what
    // the earlier ones might have left is still there in the later ones.
    readBack(before[i]);
    EXPECT_EQ(readBack(save), fresh);
  }
}

}  // namespace
}  // namespace pv::nrbf
