#pragma once
// MS-NRBF, the .NET remoting binary format.
//
// The reader turns bytes into a graph of plain records (class name, library,
// member names and values); it never trusts a length further than the bytes
// left can hold, never takes more memory than the stream's size allows
// (ReadOptions), never recurses without bound and never builds anything but
// these records. What a read gives depends on its bytes alone. The writer lays such a graph out exactly the
// way .NET's BinaryFormatter does: ids handed out as objects are first met (a repeated reference still uses
// up a number), breadth first, value types inline with negative ids, metadata reused through ClassWithId,
// runs of nulls folded. Nothing here knows any particular class.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pv::nrbf {

// Bytes that are not a readable stream, or a graph that cannot be written.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

struct TimeSpan {
  std::int64_t ticks = 0;
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// Ticks (100 ns since 0001-01-01) and kind as the format stores them.
struct DateTime {
  enum Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };
  std::int64_t ticks = 0;
  std::uint8_t kind = Unspecified;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Decimals travel as their invariant text ("12.50"), at most 31 characters
// (a .NET decimal never needs more), kept inline so that a value stays plain.
class Decimal {
 public:
  static constexpr std::size_t maxLength = 31;
  Decimal() = default;
  // Throws FormatError when the text is longer than maxLength.
  Decimal(std::string_view text);
  std::string_view text() const { return {text_, size_}; }
  friend bool operator==(const Decimal& a, const Decimal& b) { return a.text() == b.text(); }

 private:
  char text_[maxLength] = {};
  std::uint8_t size_ = 0;
};

// One primitive value; the alternative says its type.
using Primitive =
    std::variant<bool, std::uint8_t, char32_t, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                 std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

PrimitiveType primitiveType(const Primitive& p);
const char* primitiveTypeName(PrimitiveType t);

// The type of a member or of an array's items.
struct TypeInfo {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
  std::string className;                          // SystemClass, Class
  std::string library;                            // Class

  static TypeInfo ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo string() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static TypeInfo object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
  static TypeInfo systemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
  static TypeInfo userClass(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
  }
  static TypeInfo primitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

struct MemberInfo {
  std::string name;
  TypeInfo type;
  friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

// A class as the stream describes it. An empty library is the system library.
struct ClassInfo {
  std::string name;
  std::string library;
  std::vector<MemberInfo> members;
  // Index of a member by name, or -1.
  int indexOf(std::string_view member) const;
};

class Record;

// A member or array item: null, a primitive, or a record (string, class
// object or array).
class Value {
 public:
  Value() = default;
  Value(Primitive p) : v_(std::move(p)) {}
  Value(const Record* r) {
    if (r) v_ = r;
  }
  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  const Primitive* primitive() const { return std::get_if<Primitive>(&v_); }
  const Record* record() const {
    auto* r = std::get_if<const Record*>(&v_);
    return r ? *r : nullptr;
  }
  // The primitive as T, or null when it is something else.
  template <class T>
  const T* as() const {
    auto* p = primitive();
    return p ? std::get_if<T>(p) : nullptr;
  }
  // The text of a string record, or null.
  const std::string* string() const;

  // Puts a primitive in place (no temporary copies).
  template <class T>
  void emplace(T x) {
    v_.template emplace<Primitive>(std::in_place_type<T>, std::move(x));
  }

 private:
  std::variant<std::monostate, Primitive, const Record*> v_;
};

enum class ArrayShape : std::uint8_t { Single = 0, Jagged = 1, SingleOffset = 3, JaggedOffset = 4 };

class Record {
 public:
  enum class Kind : std::uint8_t { Class, Array, String };

  Kind kind = Kind::Class;
  // The id in the stream as read; the writer hands out its own.
  std::int32_t id = 0;
  // A value-type object (struct) that lives inside its parent; written inline
  // with a negative id.
  bool inlined = false;
  // Position in its document.
  std::size_t index = 0;

  // Class objects. The description is kept alive by the document
  // (Document::keep).
  const ClassInfo* classInfo = nullptr;
  // Arrays.
  TypeInfo elementType;
  ArrayShape shape = ArrayShape::Single;
  std::int32_t lowerBound = 0;
  // Class: one value per member, in member order. Array: the items.
  std::vector<Value> values;
  // Strings.
  std::string text;

  bool isClass() const { return kind == Kind::Class; }
  bool isArray() const { return kind == Kind::Array; }
  bool isString() const { return kind == Kind::String; }
  // The class name ("" for arrays and strings).
  const std::string& className() const;
  // A member's value by name; null when the class has no such member.
  const Value* member(std::string_view name) const;
  Value* member(std::string_view name);
};

// A graph of records. Records have stable addresses for the document's life
// (also when the document is moved).
class Document {
 public:
  Document() = default;
  Document(Document&& o) noexcept { *this = std::move(o); }
  Document& operator=(Document&& o) noexcept {
    if (this == &o) return *this;
    root = std::exchange(o.root, nullptr);
    chunks_ = std::move(o.chunks_);
    count_ = std::exchange(o.count_, 0);
    classes_ = std::move(o.classes_);
    return *this;
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Record& addString(std::string text);
  // A class object with every member null.
  Record& addClass(const std::shared_ptr<const ClassInfo>& info);
  // Keeps a class description alive as long as the document; returns it.
  const ClassInfo* keep(const std::shared_ptr<const ClassInfo>& info);
  // An array of `length` nulls.
  Record& addArray(const TypeInfo& elementType, std::size_t length);

  std::size_t size() const { return count_; }
  // Whether `r` is one of this document's records (then at(r->index) is r).
  bool owns(const Record* r) const { return r->index < count_ && &get(r->index) == r; }
  Record& at(std::size_t i);
  const Record& at(std::size_t i) const;

  const Record* root = nullptr;

 private:
  Record& addRecord(Record::Kind kind);
  Record& get(std::size_t i) const { return chunks_[i / chunkSize][i % chunkSize]; }
  // Records in chunks, so that they never move.
  static constexpr std::size_t chunkSize = 32;
  std::vector<std::unique_ptr<Record[]>> chunks_;
  std::size_t count_ = 0;
  std::vector<std::shared_ptr<const ClassInfo>> classes_;
};

struct ReadOptions {
  // Deepest chain of records written inside one another (structs in structs).
  int maxDepth = 64;
  // The records a stream makes, their values and the reader's tables may
  // take this many bytes of memory per byte of the stream, plus memoryBase.
  // Runs of nulls and short records make much from few bytes; this bounds
  // what any input can cost.
  std::size_t memoryPerByte = 8;
  std::size_t memoryBase = 1 << 20;
  // A graph whose references go round in a circle is rejected unless allowed.
  bool allowCycles = false;
};

// Reads one stream: header, records, end record. Bytes after the end are
// ignored. Throws FormatError for anything unreadable.
Document read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

// Writes the graph under doc.root. Appends to `out`. Throws FormatError when
// a value does not fit its declared type.
void write(const Document& doc, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> write(const Document& doc);

// The name .NET gives the system library.
inline constexpr const char* systemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace pv::nrbf
