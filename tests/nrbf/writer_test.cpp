/*
 * Checks the NRBF writer from two sides: the exact bytes it gives, and what read() makes of those
 * bytes. Most tests build a Document by hand, add records with addClass, addArray and addString,
 * point doc.root at one of them and pass the document to write(). The tests set no ids themselves,
 * so the ids found after a read show how the writer numbered the objects. Values and doc.root have
 * to be in place before write() runs.
 */
#include <gtest/gtest.h>

#include "nrbf/nrbf.h"
#include "nrbf/stream_bytes.h"

namespace pv::nrbf {
namespace {

using test::Bytes;
using test::fixture;

TEST(NrbfWriter, RewritesMonoFilesByteForByte) {
  for (const char* name : {"fresh_6_4_14.bin", "two_friends.bin", "mixed_graph.bin"}) {
    SCOPED_TRACE(name);
    const auto original = fixture(name);
    // fixture() gives an empty vector when a file cannot be opened, so this stops the round trip
    // before it runs on nothing.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(write(read(original)), original);
  }
}

struct NullRun {
  std::size_t nulls;
  std::vector<std::uint8_t> encoded;
};

// A lone null is the single byte 10, a run of 2 to 255 is 13 with a one-byte count, and from 256
// on it is 14 with a four-byte little-endian count. The cases sit on both sides of those limits;
// 70000 is 0x00011170, hence 70 11 01 00.
TEST(NrbfWriter, FoldsRunsOfNullsInArrays) {
  const NullRun runs[] = {
      {1, {10}},
      {2, {13, 2}},
      {255, {13, 255}},
      {256, {14, 0x00, 0x01, 0x00, 0x00}},
      {70000, {14, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const NullRun& run : runs) {
    SCOPED_TRACE(run.nulls);
    Document doc;
    Record& arr = doc.addArray(TypeInfo::object(), run.nulls + 1);
    // Only the last slot gets a value, so the run of nulls ends before the array does and one more
    // record must follow it.
    arr.values.back() = Primitive(std::int32_t{7});
    doc.root = &arr;
    Bytes want;
    want.header().u8(16).i32(1).i32(static_cast<std::int32_t>(run.nulls + 1));
    want.b.insert(want.b.end(), run.encoded.begin(), run.encoded.end());
    want.u8(8).u8(8).i32(7).end();
    EXPECT_EQ(write(doc), want.b);
    // 70000 nulls from a few bytes are beyond the default memory budget.
    ReadOptions roomy;
    roomy.memoryBase = 64 << 20;
    EXPECT_EQ(read(write(doc), roomy).root->values.size(), run.nulls + 1);
  }
}

std::shared_ptr<ClassInfo> strings4() {
  return std::make_shared<ClassInfo>(ClassInfo{"Names",
                                               "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                                               {{"a", TypeInfo::string()},
                                                {"b", TypeInfo::string()},
                                                {"c", TypeInfo::string()},
                                                {"d", TypeInfo::string()}}});
}

// Ids go out in writing order: the root 1, the library 2, "shared" 3, "other" 4. The second
// reference to "shared" comes after another object, so it takes 5 although it still points back to
// 3, and "new" gets 6.
TEST(NrbfWriter, ARepeatedReferenceUsesUpAnId) {
  Document doc;
  Record& root = doc.addClass(strings4());
  const Record& s = doc.addString("shared");
  root.values = {Value(&s), Value(&doc.addString("other")), Value(&s), Value(&doc.addString("new"))};
  doc.root = &root;
  Document back = read(write(doc));
  EXPECT_EQ(back.root->member("a")->record()->id, 3);  // 1 the root, 2 the library
  EXPECT_EQ(back.root->member("b")->record()->id, 4);
  EXPECT_EQ(back.root->member("c")->record(), back.root->member("a")->record());
  EXPECT_EQ(back.root->member("d")->record()->id, 6);
}

// Here the repeat directly follows the first use, so no id is lost: the root 1, the library 2,
// "twice" 3, "third" 4.
TEST(NrbfWriter, LookingUpTheSameObjectTwiceInARowCostsNothing) {
  Document doc;
  Record& root = doc.addClass(strings4());
  const Record& s = doc.addString("twice");
  root.values = {Value(&s), Value(&s), Value(&doc.addString("third")), Value()};
  doc.root = &root;
  Document back = read(write(doc));
  EXPECT_EQ(back.root->member("c")->record()->id, 4);
}

TEST(NrbfWriter, ReusesClassMetadataAndWritesStructsInline) {
  auto point = std::make_shared<ClassInfo>(ClassInfo{"Point",
                                                     "",
                                                     {{"x", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                                                      {"y", TypeInfo::ofPrimitive(PrimitiveType::Int32)}}});
  Document doc;
  Record& arr = doc.addArray(TypeInfo::systemClass("Point"), 3);
  for (int i = 0; i < 3; ++i) {
    Record& p = doc.addClass(point);
    p.inlined = true;
    p.values = {Primitive(std::int32_t{i}), Primitive(std::int32_t{-i})};
    arr.values[static_cast<size_t>(i)] = Value(&p);
  }
  doc.root = &arr;
  auto bytes = write(doc);
  Document back = read(bytes);
  ASSERT_EQ(back.root->values.size(), 3u);
  // Inlined structs are numbered below zero, apart from the objects with positive ids: the first
  // of the three reads back as -2 and the third as -4.
  EXPECT_EQ(back.root->values[0].record()->id, -2);
  EXPECT_EQ(back.root->values[2].record()->id, -4);
  EXPECT_EQ(back.root->values[2].record()->classInfo, back.root->values[0].record()->classInfo);
  EXPECT_EQ(*back.root->values[2].record()->member("y")->as<std::int32_t>(), -2);
  // Writing the document again must give the same bytes, so reading has to keep which records were
  // inlined.
  EXPECT_EQ(write(back), bytes);
}

// A class written before, in a write where its libraries got other ids,
// comes out as a description never written before would.
TEST(NrbfWriter, AClassWrittenAgainNamesItsLibrariesByThisWritesIds) {
  auto x = std::make_shared<const ClassInfo>(
      ClassInfo{"X", "LibOne", {{"y", TypeInfo::userClass("Y", "LibTwo")}}});
  auto z = std::make_shared<const ClassInfo>(
      ClassInfo{"Z", "LibTwo", {{"x", TypeInfo::userClass("X", "LibOne")}}});
  // X as the root: LibTwo (for its null member) gets an id before LibOne.
  auto xAlone = [](const std::shared_ptr<const ClassInfo>& info) {
    Document doc;
    doc.root = &doc.addClass(info);
    return write(doc);
  };
  // X under a Z: LibOne (for the X object) comes first.
  auto xUnderZ = [&](const std::shared_ptr<const ClassInfo>& info) {
    Document doc;
    Record& root = doc.addClass(z);
    root.values[0] = Value(&doc.addClass(info));
    doc.root = &root;
    return write(doc);
  };
  const auto alone = xAlone(x);
  const auto underZ = xUnderZ(x);
  // x has already been written alone here, while the copy has never been written, so a library id
  // kept from the first write and used again would show up as a difference.
  EXPECT_EQ(underZ, xUnderZ(std::make_shared<const ClassInfo>(*x)));
  EXPECT_EQ(alone, xAlone(std::make_shared<const ClassInfo>(*x)));
  EXPECT_EQ(xAlone(x), alone);
  // Moving the member's type to LibOne must change the bytes, which shows that the comparisons
  // above would notice a wrong library id.
  EXPECT_NE(underZ, xUnderZ(std::make_shared<const ClassInfo>(
                        ClassInfo{"X", "LibOne", {{"y", TypeInfo::userClass("Y", "LibOne")}}})));
}

TEST(NrbfWriter, WritesEveryPrimitiveType) {
  // Several values would change under a wrong width or sign: 200 as a signed byte is -56,
  // 4000000000 is beyond the Int32 range, and -5000000000 needs more than 32 bits.
  std::vector<Primitive> values = {true,
                                   std::uint8_t{200},
                                   char32_t{0x20AC},
                                   Decimal{"-12.50"},
                                   3.25,
                                   std::int16_t{-300},
                                   std::int32_t{-70000},
                                   std::int64_t{-5000000000},
                                   std::int8_t{-5},
                                   1.5f,
                                   TimeSpan{123456789},
                                   DateTime{638474301000000000, DateTime::Local},
                                   std::uint16_t{65000},
                                   std::uint32_t{4000000000u},
                                   std::uint64_t{18000000000000000000ull}};
  // The members go in before addClass, because root.values is then filled by index with no
  // resizing.
  auto info = std::make_shared<ClassInfo>();
  info->name = "AllPrimitives";
  for (std::size_t i = 0; i < values.size(); ++i)
    info->members.push_back(
        {std::string("m").append(std::to_string(i)), TypeInfo::ofPrimitive(primitiveType(values[i]))});
  Document doc;
  Record& root = doc.addClass(info);
  for (std::size_t i = 0; i < values.size(); ++i) root.values[i] = values[i];
  doc.root = &root;
  Document back = read(write(doc));
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(*back.root->values[i].primitive(), values[i]) << i;
}

TEST(NrbfWriter, DecimalsOfEveryLengthComeBackAsWritten) {
  const std::vector<std::string> texts = {"",
                                          "0",
                                          "123456789.12345",
                                          "-123456789.12345",
                                          "-79228162514264337593543950335",
                                          "-7.922816251426433759354395033"};
  auto info = std::make_shared<ClassInfo>();
  info->name = "Money";
  for (std::size_t i = 0; i < texts.size(); ++i)
    info->members.push_back(
        {std::string("m").append(std::to_string(i)), TypeInfo::ofPrimitive(PrimitiveType::Decimal)});
  std::vector<std::uint8_t> bytes;
  {
    // The inner scope destroys the source document before the read, so the decimals checked below
    // cannot lean on it.
    Document doc;
    Record& root = doc.addClass(info);
    for (std::size_t i = 0; i < texts.size(); ++i) root.values[i] = Primitive(Decimal(texts[i]));
    doc.root = &root;
    bytes = write(doc);
  }
  Document back = read(bytes);
  // The bytes the texts were read from go before the document is looked at.
  bytes.assign(bytes.size(), 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Decimal* d = back.root->values[i].as<Decimal>();
    ASSERT_NE(d, nullptr) << i;
    EXPECT_EQ(d->text(), texts[i]) << i;
    EXPECT_EQ(*d, Decimal(texts[i])) << i;
  }
  EXPECT_THROW(Decimal(std::string(Decimal::maxLength + 1, '1')), FormatError);
}

TEST(NrbfWriter, DateTimeKeepsItsKindInTheTopBits) {
  auto info = std::make_shared<ClassInfo>(
      ClassInfo{"When", "", {{"t", TypeInfo::ofPrimitive(PrimitiveType::DateTime)}}});
  Document doc;
  Record& root = doc.addClass(info);
  root.values[0] = Primitive(DateTime{1, DateTime::Local});
  doc.root = &root;
  auto bytes = write(doc);
  // The eight value bytes sit just before the end record.
  ASSERT_GE(bytes.size(), 9u);
  // The value is little-endian, so the tick count 1 is in the first of the eight bytes and the
  // kind in the last. 0x80 has 10 as its top two bits, which is Local.
  EXPECT_EQ(bytes[bytes.size() - 9], 1);
  EXPECT_EQ(bytes[bytes.size() - 2], 0x80);
}

TEST(NrbfWriter, RefusesValuesThatDoNotFitTheirType) {
  auto info =
      std::make_shared<ClassInfo>(ClassInfo{"T", "", {{"n", TypeInfo::ofPrimitive(PrimitiveType::Int32)}}});
  Document doc;
  Record& root = doc.addClass(info);
  // A bool in a member declared Int32: the assignment is accepted, and the mismatch comes out only
  // in write().
  root.values[0] = Primitive(true);
  doc.root = &root;
  EXPECT_THROW(write(doc), FormatError);
  // No root is set here, so write() has nothing to start from and throws.
  Document empty;
  EXPECT_THROW(write(empty), FormatError);
}

}  // namespace
}  // namespace pv::nrbf
