// Reading a stream. Every length is checked against the bytes left before
// anything is allocated for it; records nested inside records are followed to
// a fixed depth only; references are resolved after the end record, and the
// graph is then checked for cycles without recursion.

#include <algorithm>
#include <bit>
#include <cstring>

#include "nrbf/bytes.h"
#include "nrbf/nrbf.h"

namespace pv::nrbf {

using namespace detail;

namespace {

std::string hex(unsigned v) {
  static const char* digits = "0123456789abcdef";
  std::string s = "0x";
  s += digits[(v >> 4) & 15];
  s += digits[v & 15];
  return s;
}

bool validPrimitive(std::uint8_t t) {
  return (t >= 1 && t <= 16 && t != 4);
}

// A value read in a member or item position.
struct Slot {
  enum Kind { Plain, Reference, NullRun } kind = Plain;
  Value value;
  std::int32_t id = 0;     // Reference
  std::uint32_t nulls = 0;  // NullRun
};

}  // namespace

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), options_(options) {}

  Document run() {
    if (u8() != SerializedStreamHeader) fail("the stream does not start with a header record");
    std::int32_t rootId = i32();
    i32();  // header id
    std::int32_t major = i32();
    std::int32_t minor = i32();
    if (major != 1 || minor != 0) fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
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
    resolve();
    Record** root = ids_.find(rootId);
    if (!root) fail("the root object (id " + std::to_string(rootId) + ") is missing");
    doc_.root = *root;
    if (!options_.allowCycles) checkCycles();
    return std::move(doc_);
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { throw FormatError(why); }
  [[noreturn]] void fail(const std::string& why, std::size_t at) const {
    throw FormatError(why + " (offset " + std::to_string(at) + ")");
  }

  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  void need(std::size_t n) const {
    if (left() < n) fail("the data ends too early: " + std::to_string(n) + " more bytes needed", offset());
  }

  std::uint8_t u8() {
    need(1);
    return *p_++;
  }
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

  std::string lengthPrefixedString() {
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
      fail("the data ends too early: a string of " + std::to_string(length) + " bytes is longer than what is left", at);
    std::string s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }

  Primitive primitive(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean: return u8() != 0;
      case PrimitiveType::Byte: return u8();
      case PrimitiveType::SByte: return static_cast<std::int8_t>(u8());
      case PrimitiveType::Char: return utf8Char();
      case PrimitiveType::Decimal: return Decimal{lengthPrefixedString()};
      case PrimitiveType::Double: return fixed<double>();
      case PrimitiveType::Single: return fixed<float>();
      case PrimitiveType::Int16: return fixed<std::int16_t>();
      case PrimitiveType::Int32: return fixed<std::int32_t>();
      case PrimitiveType::Int64: return fixed<std::int64_t>();
      case PrimitiveType::UInt16: return fixed<std::uint16_t>();
      case PrimitiveType::UInt32: return fixed<std::uint32_t>();
      case PrimitiveType::UInt64: return fixed<std::uint64_t>();
      case PrimitiveType::TimeSpan: return TimeSpan{fixed<std::int64_t>()};
      case PrimitiveType::DateTime: {
        std::uint64_t raw = fixed<std::uint64_t>();
        return DateTime{static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull), static_cast<std::uint8_t>(raw >> 62)};
      }
      case PrimitiveType::Null:
      case PrimitiveType::String: break;
    }
    fail("no primitive value of type " + std::to_string(static_cast<int>(t)), offset());
  }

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

  void readLibrary() {
    std::size_t at = offset();
    std::int32_t id = i32();
    std::string name = lengthPrefixedString();
    if (!libraries_.insert(id, std::move(name))) fail("library id " + std::to_string(id) + " used twice", at);
  }

  const std::string& libraryName(std::int32_t id, std::size_t at) {
    std::string* name = libraries_.find(id);
    if (!name) fail("unknown library id " + std::to_string(id), at);
    return *name;
  }

  void registerId(std::int32_t id, Record* r, std::size_t at) {
    if (!ids_.insert(id, r)) fail("object id " + std::to_string(id) + " used twice", at);
  }

  void spend(std::size_t n) {
    if (n > options_.maxValues - valuesSoFar_) fail("more than " + std::to_string(options_.maxValues) + " values", offset());
    valuesSoFar_ += n;
  }

  // Reads the record of type `type` (its type byte already read) if it is a
  // class object, an array or a string; null for any other record type.
  Record* readReferenceable(std::uint8_t type, std::size_t at, int depth) {
    if (depth > options_.maxDepth) fail("records nested deeper than " + std::to_string(options_.maxDepth), at);
    switch (type) {
      case ClassWithId:
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes: return readClass(type, at, depth);
      case SystemClassWithMembers:
      case ClassWithMembers: fail("class records without member types are not supported", at);
      case BinaryObjectString: {
        std::int32_t id = i32();
        Record& r = doc_.addString(lengthPrefixedString());
        r.id = id;
        registerId(id, &r, at);
        return &r;
      }
      case BinaryArray:
      case ArraySinglePrimitive:
      case ArraySingleObject:
      case ArraySingleString: return readArray(type, at, depth);
      case MethodCall:
      case MethodReturn: fail("remote method calls are not supported", at);
      default: return nullptr;
    }
  }

  TypeInfo additionalInfo(BinaryType bt) {
    TypeInfo t;
    t.type = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = primitiveTypeByte(); break;
      case BinaryType::SystemClass: t.className = lengthPrefixedString(); break;
      case BinaryType::Class: {
        t.className = lengthPrefixedString();
        std::size_t at = offset();
        t.library = libraryName(i32(), at);
        break;
      }
      default: break;
    }
    return t;
  }

  BinaryType binaryTypeByte() {
    std::size_t at = offset();
    std::uint8_t b = u8();
    if (b > 7) fail("unknown member type " + std::to_string(b), at);
    return static_cast<BinaryType>(b);
  }

  Record* readClass(std::uint8_t type, std::size_t at, int depth) {
    std::int32_t id = i32();
    std::shared_ptr<const ClassInfo> info;
    if (type == ClassWithId) {
      std::size_t metaAt = offset();
      std::int32_t metadataId = i32();
      auto* found = metadata_.find(metadataId);
      if (!found) fail("class record refers to unknown metadata id " + std::to_string(metadataId), metaAt);
      info = *found;
    } else {
      auto c = std::make_shared<ClassInfo>();
      c->name = lengthPrefixedString();
      std::size_t n = count(i32(), 1, "member count");
      c->members.resize(n);
      for (auto& m : c->members) m.name = lengthPrefixedString();
      for (auto& m : c->members) m.type.type = binaryTypeByte();
      for (auto& m : c->members) m.type = additionalInfo(m.type.type);
      if (type == ClassWithMembersAndTypes) {
        std::size_t libAt = offset();
        c->library = libraryName(i32(), libAt);
      }
      info = c;
      if (!metadata_.insert(id, info)) fail("metadata id " + std::to_string(id) + " used twice", at);
    }
    Record& r = doc_.addClass(info);
    r.id = id;
    registerId(id, &r, at);
    spend(info->members.size());
    for (std::size_t i = 0; i < info->members.size(); ++i) {
      const TypeInfo& t = info->members[i].type;
      if (t.type == BinaryType::Primitive) {
        r.values[i] = primitive(t.primitive);
        continue;
      }
      Slot s = slot(depth, false);
      if (s.kind == Slot::Reference)
        pending_.push_back({&r, i, s.id});
      else
        r.values[i] = std::move(s.value);
    }
    return &r;
  }

  Record* readArray(std::uint8_t type, std::size_t at, int depth) {
    std::int32_t id = i32();
    Record& r = doc_.addArray(TypeInfo{}, 0);
    r.id = id;
    registerId(id, &r, at);
    std::size_t length = 0;
    switch (type) {
      case ArraySinglePrimitive: {
        std::int32_t n = i32();
        r.elementType = TypeInfo::ofPrimitive(primitiveTypeByte());
        PrimitiveType p = r.elementType.primitive;
        std::size_t size = p == PrimitiveType::Decimal || p == PrimitiveType::Char ? 1 : primitiveSize(p);
        length = count(n, size, "array length");
        break;
      }
      case ArraySingleObject:
        r.elementType = TypeInfo::object();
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
        if (r.shape == ArrayShape::SingleOffset || r.shape == ArrayShape::JaggedOffset) r.lowerBound = i32();
        r.elementType = additionalInfo(binaryTypeByte());
        break;
      }
    }
    // Every item takes a byte at least, except inside runs of nulls, which the
    // value budget bounds.
    r.values.reserve(std::min(length, left()));
    const bool raw = r.elementType.type == BinaryType::Primitive;
    while (r.values.size() < length) {
      if (raw) {
        spend(1);
        r.values.emplace_back(primitive(r.elementType.primitive));
        continue;
      }
      Slot s = slot(depth, true);
      if (s.kind == Slot::NullRun) {
        if (s.nulls > length - r.values.size()) fail("a run of nulls goes past the end of its array", offset());
        spend(s.nulls);
        r.values.resize(r.values.size() + s.nulls);
        continue;
      }
      spend(1);
      if (s.kind == Slot::Reference) pending_.push_back({&r, r.values.size(), s.id});
      r.values.push_back(std::move(s.value));
    }
    return &r;
  }

  static std::size_t primitiveSize(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: return 1;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: return 4;
      default: return 8;
    }
  }

  // A value in a member or item position: a record of its own or a null, a
  // reference or a boxed primitive.
  Slot slot(int depth, bool inArray) {
    for (;;) {
      std::size_t at = offset();
      std::uint8_t type = u8();
      Slot s;
      switch (type) {
        case ObjectNull: return s;
        case MemberReference:
          s.kind = Slot::Reference;
          s.id = i32();
          return s;
        case MemberPrimitiveTyped: {
          PrimitiveType p = primitiveTypeByte();
          if (p == PrimitiveType::Null || p == PrimitiveType::String) fail("bad boxed primitive type", at);
          s.value = primitive(p);
          return s;
        }
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
          if (!inArray) fail("a run of nulls outside an array", at);
          s.kind = Slot::NullRun;
          if (type == ObjectNullMultiple256) {
            s.nulls = u8();
          } else {
            std::int32_t n = i32();
            if (n < 0) fail("negative run of nulls", at);
            s.nulls = static_cast<std::uint32_t>(n);
          }
          if (s.nulls == 0) fail("empty run of nulls", at);
          return s;
        }
        case BinaryLibrary: readLibrary(); continue;
        default: {
          Record* r = readReferenceable(type, at, depth + 1);
          if (!r) fail("unexpected record " + hex(type) + " in a member", at);
          r->inlined = r->id < 0;
          s.value = Value(r);
          return s;
        }
      }
    }
  }

  void resolve() {
    for (const Pending& p : pending_) {
      Record** target = ids_.find(p.id);
      if (!target) fail("reference to missing object id " + std::to_string(p.id));
      p.owner->values[p.index] = Value(static_cast<const Record*>(*target));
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

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  ReadOptions options_;
  Document doc_;
  IdTable<std::int32_t, Record*> ids_;
  IdTable<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_{16};
  IdTable<std::int32_t, std::string> libraries_{8};
  std::vector<Pending> pending_;
  std::size_t valuesSoFar_ = 0;
};

Document read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  Reader reader(bytes, options);
  return reader.run();
}

}  // namespace pv::nrbf
