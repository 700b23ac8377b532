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

bool validPrimitive(std::uint8_t t) { return (t >= 1 && t <= 16 && t != 4); }

// Class descriptions met in earlier streams, by their bytes and the names of
// the libraries they name: a save file holds the same few classes every time,
// and building their long names again is most of the cost of a read.
class MetadataCache {
 public:
  // A library id inside cached bytes, and the name it must stand for.
  struct LibraryUse {
    std::size_t offset;
    std::string name;
  };
  struct Entry {
    std::vector<std::uint8_t> bytes;
    std::vector<LibraryUse> libraries;
    std::shared_ptr<const ClassInfo> info;
  };

  // The entry whose bytes `data` starts with, if its library ids name the
  // same libraries in this stream.
  template <class LibraryName>
  const Entry* find(const std::uint8_t* data, std::size_t available, LibraryName&& libraryName) const {
    for (const Entry& e : entries_) {
      const std::size_t n = e.bytes.size();
      if (n > available || data[0] != e.bytes[0] || data[n - 1] != e.bytes[n - 1] ||
          std::memcmp(e.bytes.data(), data, n) != 0)
        continue;
      bool same = true;
      for (const LibraryUse& use : e.libraries) {
        std::int32_t id;
        std::memcpy(&id, data + use.offset, sizeof id);
        const std::string_view* name = libraryName(id);
        if (!name || *name != use.name) {
          same = false;
          break;
        }
      }
      if (same) return &e;
    }
    return nullptr;
  }
  void add(Entry e) {
    if (e.bytes.empty() || e.bytes.size() > maxBytes) return;
    if (entries_.size() < capacity)
      entries_.push_back(std::move(e));
    else
      entries_[next_++ % capacity] = std::move(e);
  }

 private:
  static constexpr std::size_t capacity = 32;
  static constexpr std::size_t maxBytes = 4096;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

thread_local MetadataCache metadataCache;

// What a member or item position held besides a plain value: a reference
// (to the id in `number`) or a run of `number` nulls.
enum class Slot { Plain, Reference, NullRun };

}  // namespace

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), options_(options) {
    pending_.reserve(32);
    denseIds_ = static_cast<std::int32_t>(std::min<std::size_t>(1 << 16, 64 + bytes.size() / 4));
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
    Record* root = findId(rootId);
    if (!root) fail("the root object (id " + std::to_string(rootId) + ") is missing");
    doc_.root = root;
    if (!options_.allowCycles && mayHaveCycles_) checkCycles();
    return std::move(doc_);
  }

 private:
  [[noreturn, gnu::cold, gnu::noinline]] void fail(const std::string& why) const { throw FormatError(why); }
  [[noreturn, gnu::cold, gnu::noinline]] void fail(const std::string& why, std::size_t at) const {
    throw FormatError(why + " (offset " + std::to_string(at) + ")");
  }
  // `before`, the number, `after`: built only when thrown, so that the checks
  // on the way stay small.
  [[noreturn, gnu::cold, gnu::noinline]] void failNumber(const char* before, long long n, const char* after,
                                                         std::size_t at) const {
    fail(before + std::to_string(n) + after, at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void failNumber(const char* before, long long n,
                                                         const char* after) const {
    fail(before + std::to_string(n) + after);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badCount(std::int32_t n, const char* what) const {
    if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), offset());
    fail(std::string(what) + " " + std::to_string(n) + " is more than the data can hold", offset());
  }

  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  void need(std::size_t n) const {
    if (left() < n)
      failNumber("the data ends too early: ", static_cast<long long>(n), " more bytes needed", offset());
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
  // A fixed-size value whose bytes are known to be there.
  template <class T>
  T load() {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, p_, sizeof(T));
    p_ += sizeof(T);
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
  }

  // A count that must be 0 or more and fit what the remaining bytes can hold
  // at `minBytes` bytes per entry.
  std::size_t count(std::int32_t n, std::size_t minBytes, const char* what) const {
    if (n < 0 || (minBytes && static_cast<std::size_t>(n) > left() / minBytes)) badCount(n, what);
    return static_cast<std::size_t>(n);
  }

  std::string lengthPrefixedString() { return std::string(stringView()); }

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
      failNumber("the data ends too early: a string of ", length, " bytes is longer than what is left", at);
    std::string_view s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }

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
        return out.emplace<Decimal>(Decimal(stringView(), doc_.memory()));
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
        std::uint64_t raw = fixed<std::uint64_t>();
        return out.emplace<DateTime>(DateTime{static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull),
                                              static_cast<std::uint8_t>(raw >> 62)});
      }
      case PrimitiveType::Null:
      case PrimitiveType::String:
        break;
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
    std::string_view name = stringView();
    if (!libraries_.insert(id, name)) fail("library id " + std::to_string(id) + " used twice", at);
  }

  std::string_view libraryName(std::int32_t id, std::size_t at) {
    std::string_view* name = libraries_.find(id);
    if (!name) failNumber("unknown library id ", id, "", at);
    return *name;
  }

  // Ids are mostly small numbers counted up from 1 (structs count down from
  // -1): those go in plain tables, no longer than the stream could need, the
  // rest in a hash table.
  Record** denseSlot(std::int32_t id, bool grow) {
    std::pmr::vector<Record*>& table = id >= 0 ? positive_ : negative_;
    const std::int64_t i = id >= 0 ? std::int64_t{id} : -std::int64_t{id};
    if (i >= denseIds_) return nullptr;
    const auto index = static_cast<std::size_t>(i);
    if (index >= table.size()) {
      if (!grow) return nullptr;
      growDense(table, index);
    }
    return &table[index];
  }
  [[gnu::noinline]] void growDense(std::pmr::vector<Record*>& table, std::size_t index) {
    table.resize(std::max<std::size_t>(index + 1, std::min<std::size_t>(table.size() * 2, denseIds_)),
                 nullptr);
  }
  void registerId(std::int32_t id, Record* r, std::size_t at) {
    if (Record** slot = denseSlot(id, true)) {
      if (*slot) failNumber("object id ", id, " used twice", at);
      *slot = r;
      return;
    }
    if (!ids_.insert(id, r)) failNumber("object id ", id, " used twice", at);
  }
  Record* findId(std::int32_t id) {
    if (Record** slot = denseSlot(id, false)) return *slot;
    if (id > -denseIds_ && id < denseIds_) return nullptr;
    Record** found = ids_.find(id);
    return found ? *found : nullptr;
  }

  void spend(std::size_t n) {
    if (n > options_.maxValues - valuesSoFar_)
      failNumber("more than ", static_cast<long long>(options_.maxValues), " values", offset());
    valuesSoFar_ += n;
  }

  // Reads the record of type `type` (its type byte already read) if it is a
  // class object, an array or a string; null for any other record type.
  Record* readReferenceable(std::uint8_t type, std::size_t at, int depth) {
    if (depth > options_.maxDepth) failNumber("records nested deeper than ", options_.maxDepth, "", at);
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
        Record& r = doc_.addString(lengthPrefixedString());
        r.id = id;
        registerId(id, &r, at);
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
      case BinaryType::Class: {
        t.className = lengthPrefixedString();
        t.library = libraryRef();
        break;
      }
      default:
        break;
    }
    return t;
  }

  // The item type of an array, its names copied to the document (each
  // library name once, however many arrays name it).
  ItemType itemType(BinaryType bt) {
    ItemType t;
    t.type = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = primitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        t.className = doc_.keepText(stringView());
        break;
      case BinaryType::Class: {
        t.className = doc_.keepText(stringView());
        const std::size_t at = offset();
        const std::int32_t id = i32();
        if (const std::string_view* kept = keptLibraries_.find(id)) {
          t.library = *kept;
        } else {
          t.library = doc_.keepText(libraryName(id, at));
          keptLibraries_.insert(id, t.library);
        }
        break;
      }
      default:
        break;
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
    const ClassInfo* info;
    if (type == ClassWithId) {
      std::size_t metaAt = offset();
      std::int32_t metadataId = i32();
      auto* found = metadata_.find(metadataId);
      if (!found) failNumber("class record refers to unknown metadata id ", metadataId, "", metaAt);
      info = *found;
    } else {
      const bool withLibrary = type == ClassWithMembersAndTypes;
      const MetadataCache::Entry* cached =
          metadataCache.find(p_, left(), [this](std::int32_t libId) { return libraries_.find(libId); });
      if (cached) {
        p_ += cached->bytes.size();
        info = doc_.keep(cached->info);
      } else {
        const std::uint8_t* start = p_;
        libraryUses_.clear();
        inClassMetadata_ = true;
        auto parsed = classMetadata(withLibrary);
        inClassMetadata_ = false;
        const auto base = static_cast<std::size_t>(start - begin_);
        for (auto& use : libraryUses_) use.offset -= base;
        MetadataCache::Entry e{{start, p_}, std::move(libraryUses_), parsed};
        metadataCache.add(std::move(e));
        info = doc_.keep(parsed);
      }
      if (!metadata_.insert(id, info)) failNumber("metadata id ", id, " used twice", at);
    }
    Record& r = doc_.addClass(info);
    r.id = id;
    registerId(id, &r, at);
    const ClassInfo& cls = *r.classInfo;
    const MemberInfo* members = cls.members.data();
    const std::size_t n = cls.members.size();
    Value* values = r.values.data();
    spend(n);
    for (std::size_t i = 0; i < n; ++i) {
      const TypeInfo& t = members[i].type;
      if (t.type == BinaryType::Primitive) {
        // The common types straight from the bytes; the rest (and a stream
        // that ends too early) through the general path.
        switch (t.primitive) {
          case PrimitiveType::Boolean:
            if (p_ != end_) {
              values[i].emplace<bool>(*p_++ != 0);
              continue;
            }
            break;
          case PrimitiveType::Int32:
            if (left() >= 4) {
              values[i].emplace<std::int32_t>(load<std::int32_t>());
              continue;
            }
            break;
          case PrimitiveType::Single:
            if (left() >= 4) {
              values[i].emplace<float>(load<float>());
              continue;
            }
            break;
          default:
            break;
        }
        primitive(t.primitive, values[i]);
        continue;
      }
      // References and nulls straight from the bytes; a member null already
      // is null.
      if (left() >= 5 && *p_ == MemberReference) {
        ++p_;
        pending_.push_back({&r, i, load<std::int32_t>()});
        continue;
      }
      if (p_ != end_ && *p_ == ObjectNull) {
        ++p_;
        continue;
      }
      std::int64_t number = 0;
      if (slot(depth, false, values[i], number) == Slot::Reference)
        pending_.push_back({&r, i, static_cast<std::int32_t>(number)});
    }
    return &r;
  }

  std::shared_ptr<const ClassInfo> classMetadata(bool withLibrary) {
    auto c = std::make_shared<ClassInfo>();
    c->name = lengthPrefixedString();
    std::size_t n = count(i32(), 1, "member count");
    c->members.resize(n);
    for (auto& m : c->members) m.name = lengthPrefixedString();
    for (auto& m : c->members) m.type.type = binaryTypeByte();
    for (auto& m : c->members) m.type = additionalInfo(m.type.type);
    if (withLibrary) c->library = libraryRef();
    return c;
  }

  // A library id in a class description: its name, noting where it was for
  // the metadata cache.
  std::string libraryRef() {
    std::size_t at = offset();
    std::string_view name = libraryName(i32(), at);
    if (inClassMetadata_) libraryUses_.push_back({at, std::string(name)});
    return std::string(name);
  }

  Record* readArray(std::uint8_t type, std::size_t at, int depth) {
    std::int32_t id = i32();
    Record& r = doc_.addRecord();
    r.kind = Record::Kind::Array;
    r.id = id;
    registerId(id, &r, at);
    std::size_t length = 0;
    switch (type) {
      case ArraySinglePrimitive: {
        std::int32_t n = i32();
        r.elementType = ItemType{BinaryType::Primitive, primitiveTypeByte(), {}, {}};
        PrimitiveType p = r.elementType.primitive;
        std::size_t size = p == PrimitiveType::Decimal || p == PrimitiveType::Char ? 1 : primitiveSize(p);
        length = count(n, size, "array length");
        break;
      }
      case ArraySingleObject:
        r.elementType = ItemType{BinaryType::Object, PrimitiveType::Null, {}, {}};
        length = count(i32(), 0, "array length");
        break;
      case ArraySingleString:
        r.elementType = ItemType{BinaryType::String, PrimitiveType::Null, {}, {}};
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
        r.elementType = itemType(binaryTypeByte());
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
        primitive(r.elementType.primitive, r.values.emplace_back());
        continue;
      }
      // Items of class arrays are mostly references to objects that follow.
      if (left() >= 5 && *p_ == MemberReference) {
        spend(1);
        ++p_;
        r.values.emplace_back();
        pending_.push_back({&r, r.values.size() - 1, load<std::int32_t>()});
        continue;
      }
      Value& item = r.values.emplace_back();
      std::int64_t number = 0;
      Slot got = slot(depth, true, item, number);
      if (got == Slot::NullRun) {
        const auto nulls = static_cast<std::size_t>(number);
        if (nulls > length - (r.values.size() - 1))
          fail("a run of nulls goes past the end of its array", offset());
        spend(nulls);
        r.values.resize(r.values.size() - 1 + nulls);
        continue;
      }
      spend(1);
      if (got == Slot::Reference)
        pending_.push_back({&r, r.values.size() - 1, static_cast<std::int32_t>(number)});
    }
    return &r;
  }

  static std::size_t primitiveSize(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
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
          if (number == 0) fail("empty run of nulls", at);
          return Slot::NullRun;
        }
        case BinaryLibrary:
          readLibrary();
          continue;
        default: {
          Record* r = readReferenceable(type, at, depth + 1);
          if (!r) fail("unexpected record " + hex(type) + " in a member", at);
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
      if (!target) failNumber("reference to missing object id ", p.id, "");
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
  // The bookkeeping of one read fits on the stack for a save file; a bigger
  // stream spills to the heap.
  alignas(std::max_align_t) std::byte scratchBytes_[6144];
  std::pmr::monotonic_buffer_resource scratch_{scratchBytes_, sizeof scratchBytes_};
  IdTable<std::int32_t, Record*> ids_{8, &scratch_};
  std::int32_t denseIds_ = 64;
  std::pmr::vector<Record*> positive_{64, nullptr, &scratch_};
  std::pmr::vector<Record*> negative_{16, nullptr, &scratch_};
  IdTable<std::int32_t, const ClassInfo*> metadata_{16, &scratch_};
  // Library names point into the stream's bytes.
  IdTable<std::int32_t, std::string_view> libraries_{8, &scratch_};
  // Their copies in the document, made when an array first names them.
  IdTable<std::int32_t, std::string_view> keptLibraries_{8, &scratch_};
  std::pmr::vector<Pending> pending_{&scratch_};
  std::size_t valuesSoFar_ = 0;
  std::vector<MetadataCache::LibraryUse> libraryUses_;
  bool mayHaveCycles_ = false;
  bool inClassMetadata_ = false;
};

Document read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  Reader reader(bytes, options);
  return reader.run();
}

}  // namespace pv::nrbf
