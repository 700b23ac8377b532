// Reading a stream. Every length is checked against the bytes left before
// anything is allocated for it, and everything the read builds is paid for
// from a memory budget set by the stream's size; records nested inside
// records are followed to a fixed depth only; references are resolved after
// the end record, and the graph is then checked for cycles without recursion.
// A read depends on its bytes alone: nothing is kept from one read to the next.

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "nrbf/bytes.h"
#include "nrbf/nrbf.h"

namespace pv::nrbf {

using namespace detail;

namespace {

// Formats only the low byte of `v`, always as two digits, so 7 gives "0x07"; the callers pass
// record type bytes.
std::string hex(unsigned v) {
  static const char* digits = "0123456789abcdef";
  std::string s = "0x";
  s += digits[(v >> 4) & 15];
  s += digits[v & 15];
  return s;
}

// Accepts 1 to 16 without 4, so 3 and 5 pass while 0, 4 and 17 do not. primitiveTypeByte relies on
// this before it casts the raw byte to the enum.
bool validPrimitive(std::uint8_t t) { return (t >= 1 && t <= 16 && t != 4); }

// What a member or item position held besides a plain value: a reference
// (to the id in `number`) or a run of `number` nulls.
enum class Slot { Plain, Reference, NullRun };

// What one entry of the reader's id tables costs, roughly (a hash node and
// its bucket).
constexpr std::size_t tableEntryBytes = 48;

}  // namespace

// Reads one stream, once: run() moves the finished document out, so a Reader cannot be used for a
// second read. The cursor `p_` only moves forward, and the stream's bytes must stay in place until
// run() returns, because library names are kept as views into them.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), options_(options) {
    // The budget is the base plus a fixed allowance per stream byte: with a base of 1000 and 10
    // per byte, a stream of 50 bytes may use 1500. The test divides instead of multiplying, so a
    // product too large for size_t gives SIZE_MAX rather than wrapping to a small budget; the
    // max() keeps an allowance of 0 from dividing by zero.
    const std::size_t perByte = options.memoryPerByte;
    budget_ = bytes.size() > (SIZE_MAX - options.memoryBase) / std::max<std::size_t>(perByte, 1)
                  ? SIZE_MAX
                  : options.memoryBase + perByte * bytes.size();
  }

  Document run() {
    if (u8() != SerializedStreamHeader) fail("the stream does not start with a header record");
    std::int32_t rootId = i32();
    i32();  // header id
    std::int32_t major = i32();
    std::int32_t minor = i32();
    if (major != 1 || minor != 0)
      fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
      // Taken before the type byte is read, so that errors point at the start of the record.
      std::size_t at = offset();
      std::uint8_t type = u8();
      if (type == MessageEnd) break;
      if (type == BinaryLibrary) {
        readLibrary();
        continue;
      }
      Record* r = readReferenceable(type, at, 0);
      if (!r) fail("unexpected record " + hex(type) + " at the top level", at);
    }
    // This has to wait for the end record, since a reference may name an object that is read
    // later. The root is looked up in the same table, and the cycle check needs the links that
    // resolve() fills in.
    resolve();
    Record* root = findId(rootId);
    if (!root) fail("the root object (id " + std::to_string(rootId) + ") is missing");
    doc_.root = root;
    // The walk over the whole graph is skipped when resolve() met no reference that could close a
    // circle.
    if (!options_.allowCycles && mayHaveCycles_) checkCycles();
    return std::move(doc_);
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { throw FormatError(why); }
  [[noreturn]] void fail(const std::string& why, std::size_t at) const {
    throw FormatError(why + " (offset " + std::to_string(at) + ")");
  }

  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  // Throws before the cursor moves. u8 and fixed call it ahead of each access, which keeps `p_`
  // from passing `end_` and left() from going below zero.
  void need(std::size_t n) const {
    if (left() < n) fail("the data ends too early: " + std::to_string(n) + " more bytes needed", offset());
  }

  // Pays for `bytes` of memory before they are taken.
  void spend(std::size_t bytes) {
    if (bytes > budget_)
      fail("the data would take more memory than a stream of " + std::to_string(end_ - begin_) + " bytes may",
           offset());
    budget_ -= bytes;
  }
  // Compares by division because `n * sizeof(Value)` could wrap and look cheap. A count that is
  // too large asks for SIZE_MAX instead, more than any smaller budget holds.
  void spendValues(std::size_t n) {
    if (n > budget_ / sizeof(Value)) spend(SIZE_MAX);
    spend(n * sizeof(Value));
  }

  std::uint8_t u8() {
    need(1);
    return *p_++;
  }
  // The stream is little-endian, so the bytes are reversed on a big-endian machine. They go
  // through a local buffer and memcpy because the cursor may stand at any alignment.
  template <class T>
  T fixed() {
    need(sizeof(T));
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, p_, sizeof(T));
    p_ += sizeof(T);
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
  }
  std::int32_t i32() { return fixed<std::int32_t>(); }

  // A count that must be 0 or more and fit what the remaining bytes can hold
  // at `minBytes` bytes per entry.
  std::size_t count(std::int32_t n, std::size_t minBytes, const char* what) const {
    if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), offset());
    if (minBytes && static_cast<std::size_t>(n) > left() / minBytes)
      fail(std::string(what) + " " + std::to_string(n) + " is more than the data can hold", offset());
    return static_cast<std::size_t>(n);
  }

  // A length-prefixed string, as a view into the stream.
  std::string_view stringView() {
    std::size_t at = offset();
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) fail("string length takes more than five bytes", at);
      std::uint8_t b = u8();
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > 0x7FFFFFFF) fail("string length out of range", at);
    if (length > left())
      fail("the data ends too early: a string of " + std::to_string(length) +
               " bytes is longer than what is left",
           at);
    std::string_view s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }
  std::string lengthPrefixedString() { return std::string(stringView()); }

  // Reads a primitive of type `t` straight into `out`.
  void primitive(PrimitiveType t, Value& out) {
    switch (t) {
      case PrimitiveType::Boolean:
        return out.emplace<bool>(u8() != 0);
      case PrimitiveType::Byte:
        return out.emplace<std::uint8_t>(u8());
      case PrimitiveType::SByte:
        return out.emplace<std::int8_t>(static_cast<std::int8_t>(u8()));
      case PrimitiveType::Char:
        return out.emplace<char32_t>(utf8Char());
      case PrimitiveType::Decimal:
        return out.emplace<Decimal>(Decimal(stringView()));
      case PrimitiveType::Double:
        return out.emplace<double>(fixed<double>());
      case PrimitiveType::Single:
        return out.emplace<float>(fixed<float>());
      case PrimitiveType::Int16:
        return out.emplace<std::int16_t>(fixed<std::int16_t>());
      case PrimitiveType::Int32:
        return out.emplace<std::int32_t>(fixed<std::int32_t>());
      case PrimitiveType::Int64:
        return out.emplace<std::int64_t>(fixed<std::int64_t>());
      case PrimitiveType::UInt16:
        return out.emplace<std::uint16_t>(fixed<std::uint16_t>());
      case PrimitiveType::UInt32:
        return out.emplace<std::uint32_t>(fixed<std::uint32_t>());
      case PrimitiveType::UInt64:
        return out.emplace<std::uint64_t>(fixed<std::uint64_t>());
      case PrimitiveType::TimeSpan:
        return out.emplace<TimeSpan>(TimeSpan{fixed<std::int64_t>()});
      case PrimitiveType::DateTime: {
        // The low 62 bits are the ticks and the top two the kind: 0x4000000000000005 gives ticks 5
        // and kind 1. The writer packs them the same way.
        std::uint64_t raw = fixed<std::uint64_t>();
        return out.emplace<DateTime>(DateTime{static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull),
                                              static_cast<std::uint8_t>(raw >> 62)});
      }
      // These two have no raw form to read here, so they leave the switch and reach the failure
      // below it.
      case PrimitiveType::Null:
      case PrimitiveType::String:
        break;
    }
    fail("no primitive value of type " + std::to_string(static_cast<int>(t)), offset());
  }

  // The first byte tells how many continuation bytes follow and gives the top bits; each
  // continuation byte adds six more. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9. The
  // number of bytes taken varies from one to four, which is why primitiveSize can count on only
  // one for a Char.
  char32_t utf8Char() {
    std::size_t at = offset();
    std::uint8_t b = u8();
    int extra;
    char32_t c;
    if (b < 0x80) return b;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      fail("bad UTF-8 character", at);
    }
    for (int i = 0; i < extra; ++i) {
      std::uint8_t n = u8();
      if ((n & 0xC0) != 0x80) fail("bad UTF-8 character", at);
      c = (c << 6) | (n & 0x3F);
    }
    return c;
  }

  PrimitiveType primitiveTypeByte() {
    std::size_t at = offset();
    std::uint8_t t = u8();
    if (!validPrimitive(t)) fail("unknown primitive type " + std::to_string(t), at);
    return static_cast<PrimitiveType>(t);
  }

  BinaryType binaryTypeByte() {
    std::size_t at = offset();
    std::uint8_t b = u8();
    if (b > 7) fail("unknown member type " + std::to_string(b), at);
    return static_cast<BinaryType>(b);
  }

  // The name stays a view into the stream, so only the table entry is paid for. An id that is
  // already taken fails instead of replacing the earlier name.
  void readLibrary() {
    std::size_t at = offset();
    std::int32_t id = i32();
    std::string_view name = stringView();
    spend(tableEntryBytes);
    if (!libraries_.emplace(id, name).second) fail("library id " + std::to_string(id) + " used twice", at);
  }

  // Unlike object references, library ids are looked up at once, so the library record must come
  // before its first use. The name is copied here because it goes into type information that is
  // kept with the document.
  std::string libraryRef() {
    std::size_t at = offset();
    std::int32_t id = i32();
    auto found = libraries_.find(id);
    if (found == libraries_.end()) fail("unknown library id " + std::to_string(id), at);
    return std::string(found->second);
  }

  // Pays for a record and its place in the id table.
  void spendRecord() { spend(sizeof(Record) + tableEntryBytes); }
  // The table holds a pointer to the record, so records must not move while the read goes on.
  // Class objects and arrays are registered before their contents are read, so an id reused by a
  // nested record is caught too.
  void registerId(Record& r, std::int32_t id, std::size_t at) {
    r.id = id;
    if (!ids_.emplace(id, &r).second) fail("object id " + std::to_string(id) + " used twice", at);
  }
  Record* findId(std::int32_t id) {
    auto found = ids_.find(id);
    return found == ids_.end() ? nullptr : found->second;
  }

  // Keeps the owner and an index rather than a pointer to the value: an array's values may be
  // moved when a run of nulls makes the vector grow.
  void addPending(Record& owner, std::size_t index, std::int32_t id) {
    spend(sizeof(Pending));
    pending_.push_back({&owner, index, id});
  }

  // Reads the record of type `type` (its type byte already read) if it is a
  // class object, an array or a string; null for any other record type.
  Record* readReferenceable(std::uint8_t type, std::size_t at, int depth) {
    // Top-level records have depth 0 and slot() adds one for each record nested in a member or
    // item; a depth equal to maxDepth is still allowed. This bounds the recursion between slot,
    // readClass and readArray. A reference adds no depth, since it is not followed while reading.
    if (depth > options_.maxDepth)
      fail("records nested deeper than " + std::to_string(options_.maxDepth), at);
    switch (type) {
      case ClassWithId:
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes:
        return readClass(type, at, depth);
      case SystemClassWithMembers:
      case ClassWithMembers:
        fail("class records without member types are not supported", at);
      case BinaryObjectString: {
        std::int32_t id = i32();
        std::string_view text = stringView();
        spend(text.size());
        spendRecord();
        Record& r = doc_.addString(std::string(text));
        registerId(r, id, at);
        return &r;
      }
      case BinaryArray:
      case ArraySinglePrimitive:
      case ArraySingleObject:
      case ArraySingleString:
        return readArray(type, at, depth);
      case MethodCall:
      case MethodReturn:
        fail("remote method calls are not supported", at);
      default:
        return nullptr;
    }
  }

  // How many bytes follow depends on the type: a primitive type byte, a class name, or a class
  // name and library id. The remaining types carry nothing extra, and the cursor stays where it
  // is.
  TypeInfo additionalInfo(BinaryType bt) {
    TypeInfo t;
    t.type = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = primitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        t.className = lengthPrefixedString();
        break;
      case BinaryType::Class:
        t.className = lengthPrefixedString();
        t.library = libraryRef();
        break;
      default:
        break;
    }
    spend(t.className.size() + t.library.size());
    return t;
  }

  std::shared_ptr<const ClassInfo> classMetadata(bool withLibrary) {
    auto c = std::make_shared<ClassInfo>();
    c->name = lengthPrefixedString();
    // Each member takes at least two bytes, one for the length of its name and one for its type,
    // so with 7 bytes left at most 3 members are accepted. This is checked before the member list
    // is sized.
    std::size_t n = count(i32(), 2, "member count");
    spend(sizeof(ClassInfo) + c->name.size() + n * sizeof(MemberInfo));
    c->members.resize(n);
    for (auto& m : c->members) {
      m.name = lengthPrefixedString();
      spend(m.name.size());
    }
    // The stream holds all the names, then all the type bytes, then all the extra type details, so
    // these loops cannot be merged. The next one uses the type byte stored here to know what to
    // read, then replaces the whole entry.
    for (auto& m : c->members) m.type.type = binaryTypeByte();
    for (auto& m : c->members) m.type = additionalInfo(m.type.type);
    if (withLibrary) c->library = libraryRef();
    return c;
  }

  // Gets the member list either from an earlier record (ClassWithId) or from this one, then reads
  // one value per member in that order. Objects made from the same metadata share one ClassInfo.
  Record* readClass(std::uint8_t type, std::size_t at, int depth) {
    std::int32_t id = i32();
    std::shared_ptr<const ClassInfo> info;
    if (type == ClassWithId) {
      std::size_t metaAt = offset();
      std::int32_t metadataId = i32();
      auto found = metadata_.find(metadataId);
      if (found == metadata_.end())
        fail("class record refers to unknown metadata id " + std::to_string(metadataId), metaAt);
      info = found->second;
    } else {
      info = classMetadata(type == ClassWithMembersAndTypes);
      spend(tableEntryBytes);
      // Metadata is filed under the id of the object that carried it, and before the values are
      // read, so an object nested in this one can already refer to it.
      if (!metadata_.emplace(id, info).second) fail("metadata id " + std::to_string(id) + " used twice", at);
    }
    const std::size_t n = info->members.size();
    spendRecord();
    spendValues(n);
    Record& r = doc_.addClass(info);
    registerId(r, id, at);
    for (std::size_t i = 0; i < n; ++i) {
      const TypeInfo& t = info->members[i].type;
      // Primitive members lie in the stream as bare bytes without a record type in front. Sending
      // them through slot() would take their first byte for a record type.
      if (t.type == BinaryType::Primitive) {
        primitive(t.primitive, r.values[i]);
        continue;
      }
      std::int64_t number = 0;
      // The reference is only noted here and the value is filled in by resolve(). A run of nulls
      // cannot come back, because slot() rejects it when `inArray` is false.
      if (slot(depth, false, r.values[i], number) == Slot::Reference)
        addPending(r, i, static_cast<std::int32_t>(number));
    }
    return &r;
  }

  // The least number of bytes an item can take in the stream, used to bound array lengths. Char
  // and Decimal vary in length, so they count as 1: a single UTF-8 byte, or the length byte of the
  // text. The types not listed among the cases count as 8.
  static std::size_t primitiveSize(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
      case PrimitiveType::Char:
      case PrimitiveType::Decimal:
        return 1;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return 4;
      default:
        return 8;
    }
  }

  // The switch reads the header that suits the record type and sets the element type and length;
  // the loop after it is shared and ends with exactly `length` values.
  Record* readArray(std::uint8_t type, std::size_t at, int depth) {
    std::int32_t id = i32();
    spendRecord();
    Record& r = doc_.addArray({}, 0);
    registerId(r, id, at);
    std::size_t length = 0;
    switch (type) {
      case ArraySinglePrimitive: {
        // The length precedes the type byte in the stream but can be judged only once the item
        // size is known, so it waits in `n`.
        std::int32_t n = i32();
        r.elementType = TypeInfo::ofPrimitive(primitiveTypeByte());
        length = count(n, primitiveSize(r.elementType.primitive), "array length");
        break;
      }
      case ArraySingleObject:
        r.elementType = TypeInfo::object();
        // The least size is 0 because an array of a million nulls may take only a few bytes. The
        // length is therefore not trusted for the reservation below, which is capped by the bytes
        // left.
        length = count(i32(), 0, "array length");
        break;
      case ArraySingleString:
        r.elementType = TypeInfo::string();
        length = count(i32(), 0, "array length");
        break;
      default: {  // BinaryArray
        std::size_t shapeAt = offset();
        std::uint8_t shape = u8();
        if (shape == 2 || shape == 5) fail("multi-dimensional arrays are not supported", shapeAt);
        if (shape > 5) fail("unknown array shape " + std::to_string(shape), shapeAt);
        r.shape = static_cast<ArrayShape>(shape);
        std::int32_t rank = i32();
        if (rank != 1) fail("arrays of rank " + std::to_string(rank) + " are not supported", shapeAt);
        length = count(i32(), 0, "array length");
        // Only the offset shapes have a lower bound in the stream, between the length and the
        // element type. As the rank is 1, there is just one length and one bound.
        if (r.shape == ArrayShape::SingleOffset || r.shape == ArrayShape::JaggedOffset) r.lowerBound = i32();
        r.elementType = additionalInfo(binaryTypeByte());
        break;
      }
    }
    // Every item takes a byte at least, except inside runs of nulls, which
    // the memory budget pays for as they come.
    spendValues(std::min(length, left()));
    r.values.reserve(std::min(length, left()));
    const bool raw = r.elementType.type == BinaryType::Primitive;
    while (r.values.size() < length) {
      // The item is added before it is known what fills it. If a run of nulls turns up, this item
      // counts as the first of the run, hence the `- 1` in the sums below.
      Value& item = r.values.emplace_back();
      if (raw) {
        primitive(r.elementType.primitive, item);
        continue;
      }
      std::int64_t number = 0;
      Slot got = slot(depth, true, item, number);
      if (got == Slot::NullRun) {
        const auto nulls = static_cast<std::size_t>(number);
        // With length 10 and three items read, the size is 4 with the new one, so a run may cover
        // up to 10 - 3 = 7 nulls; a run of 7 resizes to 4 - 1 + 7 = 10. Subtracting on the length
        // side keeps the test from overflowing.
        if (nulls > length - (r.values.size() - 1))
          fail("a run of nulls goes past the end of its array", offset());
        spendValues(nulls);
        r.values.resize(r.values.size() - 1 + nulls);
        continue;
      }
      if (got == Slot::Reference) addPending(r, r.values.size() - 1, static_cast<std::int32_t>(number));
    }
    return &r;
  }

  // A value in a member or item position: a record of its own or a null, a
  // reference or a boxed primitive.
  Slot slot(int depth, bool inArray, Value& out, std::int64_t& number) {
    for (;;) {
      std::size_t at = offset();
      std::uint8_t type = u8();
      switch (type) {
        case ObjectNull:
          return Slot::Plain;
        case MemberReference:
          number = i32();
          return Slot::Reference;
        case MemberPrimitiveTyped: {
          PrimitiveType p = primitiveTypeByte();
          if (p == PrimitiveType::Null || p == PrimitiveType::String) fail("bad boxed primitive type", at);
          primitive(p, out);
          return Slot::Plain;
        }
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
          if (!inArray) fail("a run of nulls outside an array", at);
          if (type == ObjectNullMultiple256) {
            number = u8();
          } else {
            number = i32();
            if (number < 0) fail("negative run of nulls", at);
          }
          // Each run therefore covers at least one item, and the array loop gets further with
          // every pass.
          if (number == 0) fail("empty run of nulls", at);
          return Slot::NullRun;
        }
        case BinaryLibrary:
          readLibrary();
          continue;
        default: {
          Record* r = readReferenceable(type, at, depth + 1);
          if (!r) fail("unexpected record " + hex(type) + " in a member", at);
          // A negative id marks an object stored in place as a value type. The writer looks at
          // this flag to write it inline again instead of queueing it.
          r->inlined = r->id < 0;
          out = Value(r);
          return Slot::Plain;
        }
      }
    }
  }

  // Records are numbered in reading order and records inside records come
  // after their parent, so only a reference back to an earlier object (other
  // than a string, which refers to nothing) can close a circle.
  void resolve() {
    for (const Pending& p : pending_) {
      Record* target = findId(p.id);
      if (!target) fail("reference to missing object id " + std::to_string(p.id));
      if (target->index <= p.owner->index && !target->isString()) mayHaveCycles_ = true;
      p.owner->values[p.index] = Value(static_cast<const Record*>(target));
    }
  }

  // Depth-first walk with an explicit stack; grey records are on the path.
  void checkCycles() {
    enum : std::uint8_t { White, Grey, Black };
    std::vector<std::uint8_t> colour(doc_.size(), White);
    struct Frame {
      const Record* r;
      std::size_t next;
    };
    std::vector<Frame> stack;
    // Starts from every record rather than the root alone, so circles among objects the root does
    // not reach are found too.
    for (std::size_t start = 0; start < doc_.size(); ++start) {
      if (colour[start] != White) continue;
      stack.push_back({&doc_.at(start), 0});
      colour[start] = Grey;
      while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.r->values.size()) {
          colour[f.r->index] = Black;
          stack.pop_back();
          continue;
        }
        // `next` is advanced before any push, because push_back may move the frames and leave `f`
        // dangling; `f` must not be used after it.
        const Record* child = f.r->values[f.next++].record();
        if (!child) continue;
        if (colour[child->index] == Grey)
          fail("the objects refer to each other in a circle (through id " + std::to_string(child->id) + ")");
        if (colour[child->index] == White) {
          colour[child->index] = Grey;
          stack.push_back({child, 0});
        }
      }
    }
  }

  struct Pending {
    Record* owner;
    std::size_t index;
    std::int32_t id;
  };

  // Start, cursor and end of the stream, with begin_ <= p_ <= end_ throughout.
  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  ReadOptions options_;
  // What may still be spent. It only goes down: nothing is paid back during a read.
  std::size_t budget_ = 0;
  Document doc_;
  // Filled by registerId with class objects, arrays and strings. Metadata and libraries have
  // tables of their own, so a class object's id stands both here and in `metadata_`.
  std::unordered_map<std::int32_t, Record*> ids_;
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  // Library names point into the stream's bytes.
  std::unordered_map<std::int32_t, std::string_view> libraries_;
  std::vector<Pending> pending_;
  bool mayHaveCycles_ = false;
};

// Makes a new Reader for each call, which is what keeps reads independent. Bad input ends in a
// FormatError, and no partly read document is returned.
Document read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  Reader reader(bytes, options);
  return reader.run();
}

}  // namespace pv::nrbf
