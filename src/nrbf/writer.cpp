// Writing a graph the way .NET's BinaryFormatter lays it out, so that a file
// we write is byte for byte the file the .NET peer writes for the same values:
//
// - One counter hands out ids. Every lookup of an object uses up a number,
//   even when the object already has an id (then the old id is used and the
//   number is lost), except a lookup of the very object looked up last.
//   Libraries draw from the same counter when first met; value types draw a
//   negative number and are written inline.
// - The root is written first, then the objects it refers to in the order
//   they were first met (breadth first). Strings are written where first met.
// - A library record goes out when a library is first needed: for an object's
//   own class when the object is taken from the queue, for member types just
//   before the object that has them, for item types just before the array.
// - The first object of a class carries its member list; later objects of the
//   same class with the same members point back to it (ClassWithId).
// - In arrays, runs of nulls are folded into one record.

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "nrbf/bytes.h"
#include "nrbf/nrbf.h"

namespace pv::nrbf {

using namespace detail;

namespace {

constexpr int maxDepth = 64;
constexpr std::string_view kSystemLibrary = systemLibrary;

// Where a value sits, for error messages (built only when one is thrown).
struct Where {
  const std::string* className = nullptr;
  const std::string* member = nullptr;
  std::string text() const { return className ? "member " + *className + "." + *member : "array item"; }
};

class Writer {
 public:
  Writer(const Document& doc, std::vector<std::uint8_t>& out) : doc_(doc), out_(out), ids_(doc.size(), 0) {}

  void run() {
    const Record* root = doc_.root;
    if (!root) throw FormatError("nothing to write: the document has no root");
    bool isNew = false;
    std::int32_t topId = getId(root, false, isNew);
    queue_.push_back(root);

    u8(SerializedStreamHeader);
    i32(topId);
    i32(-1);
    i32(1);
    i32(0);

    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const Record* r = queue_[head];
      std::int32_t id = *idOf(r);
      switch (r->kind) {
        case Record::Kind::String:
          u8(BinaryObjectString);
          i32(id);
          string(r->text);
          break;
        case Record::Kind::Class:
          libraryId(classInfo(r).library);
          writeClass(*r, id, 0);
          break;
        case Record::Kind::Array:
          writeArray(*r, id, 0);
          break;
      }
    }
    u8(MessageEnd);
  }

 private:
  // --- ids ---

  std::int32_t getId(const Record* r, bool valueType, bool& isNew) {
    isNew = false;
    if (r == previous_) return previousId_;
    if (valueType) return -(nextId_++);
    std::int32_t candidate = nextId_++;
    std::int32_t& slot = *idOf(r);
    if (slot == 0) {
      slot = candidate;
      isNew = true;
    }
    const std::int32_t id = slot;
    previous_ = r;
    previousId_ = id;
    return id;
  }

  // Where the id of a record is kept (0 while it has none): by position for
  // the document's own records, else by address.
  std::int32_t* idOf(const Record* r) {
    if (doc_.owns(r)) return &ids_[r->index];
    return &others_[r];
  }

  // 0 for the system library; otherwise the library's id, writing its record
  // when it is first met.
  std::int32_t libraryId(const std::string& name) {
    if (name.empty() || name == kSystemLibrary) return 0;
    for (auto& [n, id] : libraries_)
      if (n == name) return id;
    std::int32_t id = nextId_++;
    previous_ = nullptr;  // the lookup was of an object nothing else refers to
    libraries_.emplace_back(name, id);
    u8(BinaryLibrary);
    i32(id);
    string(name);
    return id;
  }

  static const std::string& libraryOf(const TypeInfo& t) {
    static const std::string system;
    return t.type == BinaryType::Class ? t.library : system;
  }

  const std::string& libraryOfRecord(const Record& r) {
    if (r.isClass()) return classInfo(&r).library;
    if (r.isArray()) return libraryOf(r.elementType);
    static const std::string system;
    return system;
  }

  static const ClassInfo& classInfo(const Record* r) {
    if (!r->classInfo) throw FormatError("a class object without class information");
    return *r->classInfo;
  }

  // --- records ---

  void writeClass(const Record& r, std::int32_t id, int depth) {
    if (depth > maxDepth) throw FormatError("objects nested deeper than " + std::to_string(maxDepth));
    const ClassInfo& info = classInfo(&r);
    if (r.values.size() != info.members.size())
      throw FormatError("class " + info.name + " has " + std::to_string(info.members.size()) +
                        " members but " + std::to_string(r.values.size()) + " values");

    // Libraries of the member types go out before the object itself.
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      const TypeInfo& t = info.members[i].type;
      if (t.type == BinaryType::Primitive || t.type == BinaryType::String) continue;
      const Record* v = r.values[i].record();
      if (v && !v->isString())
        libraryId(libraryOfRecord(*v));
      else if (!v && r.values[i].isNull())
        libraryId(libraryOf(t));
    }

    std::int32_t libId = libraryId(info.library);
    const Metadata* meta = nullptr;
    for (const Metadata& m : metadata_)
      if (m.info == &info || m.info->name == info.name) {
        meta = &m;
        break;
      }
    if (meta && (meta->info == &info ||
                 (meta->info->library == info.library && meta->info->members == info.members))) {
      u8(ClassWithId);
      i32(id);
      i32(meta->id);
    } else {
      u8(libId ? ClassWithMembersAndTypes : SystemClassWithMembersAndTypes);
      i32(id);
      string(info.name);
      i32(static_cast<std::int32_t>(info.members.size()));
      for (const MemberInfo& m : info.members) string(m.name);
      for (const MemberInfo& m : info.members) u8(static_cast<std::uint8_t>(m.type.type));
      for (const MemberInfo& m : info.members) additionalInfo(m.type);
      if (libId) i32(libId);
      if (!meta) metadata_.push_back({&info, id});
    }

    for (std::size_t i = 0; i < info.members.size(); ++i)
      item(r.values[i], info.members[i].type, depth, Where{&info.name, &info.members[i].name});
  }

  void writeArray(const Record& r, std::int32_t id, int depth) {
    const TypeInfo& t = r.elementType;
    if (t.type != BinaryType::Primitive) libraryId(libraryOf(t));
    const auto length = static_cast<std::int32_t>(r.values.size());
    const bool single = r.shape == ArrayShape::Single && r.lowerBound == 0;

    if (single && t.type == BinaryType::Primitive) {
      u8(ArraySinglePrimitive);
      i32(id);
      i32(length);
      u8(static_cast<std::uint8_t>(t.primitive));
      for (const Value& v : r.values) primitive(v, t.primitive, Where{});
      return;
    }
    if (single && t.type == BinaryType::String) {
      u8(ArraySingleString);
      i32(id);
      i32(length);
    } else if (single && t.type == BinaryType::Object) {
      u8(ArraySingleObject);
      i32(id);
      i32(length);
    } else {
      ArrayShape shape = r.shape;
      if (r.lowerBound != 0 && shape == ArrayShape::Single) shape = ArrayShape::SingleOffset;
      u8(BinaryArray);
      i32(id);
      u8(static_cast<std::uint8_t>(shape));
      i32(1);
      i32(length);
      if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset) i32(r.lowerBound);
      u8(static_cast<std::uint8_t>(t.type));
      additionalInfo(t);
    }

    std::uint32_t nulls = 0;
    for (const Value& v : r.values) {
      if (v.isNull()) {
        ++nulls;
        continue;
      }
      flushNulls(nulls);
      item(v, t, depth, Where{});
    }
    flushNulls(nulls);
  }

  // A member or array item of declared type `t`.
  void item(const Value& v, const TypeInfo& t, int depth, Where what) {
    if (t.type == BinaryType::Primitive) {
      primitive(v, t.primitive, what);
      return;
    }
    if (v.isNull()) {
      u8(ObjectNull);
      return;
    }
    if (const Primitive* p = v.primitive()) {
      if (t.type != BinaryType::Object)
        throw FormatError(what.text() + ": a primitive where an object is declared");
      u8(MemberPrimitiveTyped);
      u8(static_cast<std::uint8_t>(primitiveType(*p)));
      primitiveBytes(*p);
      return;
    }
    const Record* r = v.record();
    bool isNew = false;
    if (r->isString()) {
      std::int32_t sid = getId(r, false, isNew);
      if (isNew) {
        u8(BinaryObjectString);
        i32(sid);
        string(r->text);
      } else {
        reference(sid);
      }
      return;
    }
    if (t.type == BinaryType::String)
      throw FormatError(what.text() + ": an object where a string is declared");
    if (r->isClass() && r->inlined && t.type != BinaryType::Object) {
      std::int32_t sid = getId(r, true, isNew);
      writeClass(*r, sid, depth + 1);
      return;
    }
    std::int32_t rid = getId(r, false, isNew);
    if (isNew) queue_.push_back(r);
    reference(rid);
  }

  void flushNulls(std::uint32_t& nulls) {
    if (nulls == 0) return;
    if (nulls == 1) {
      u8(ObjectNull);
    } else if (nulls < 256) {
      u8(ObjectNullMultiple256);
      u8(static_cast<std::uint8_t>(nulls));
    } else {
      u8(ObjectNullMultiple);
      i32(static_cast<std::int32_t>(nulls));
    }
    nulls = 0;
  }

  void reference(std::int32_t id) {
    u8(MemberReference);
    i32(id);
  }

  void additionalInfo(const TypeInfo& t) {
    switch (t.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        u8(static_cast<std::uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        string(t.className);
        break;
      case BinaryType::Class:
        string(t.className);
        i32(libraryId(t.library));
        break;
      default:
        break;
    }
  }

  void primitive(const Value& v, PrimitiveType declared, Where what) {
    const Primitive* p = v.primitive();
    if (!p || primitiveType(*p) != declared)
      throw FormatError(what.text() + ": not a " + std::string(primitiveTypeName(declared)));
    primitiveBytes(*p);
  }

  void primitiveBytes(const Primitive& p) {
    std::visit(
        [this](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, bool>) {
            u8(x ? 1 : 0);
          } else if constexpr (std::is_same_v<T, char32_t>) {
            utf8(x);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            string(x.text());
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            fixed(x.ticks);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            fixed((static_cast<std::uint64_t>(x.ticks) & 0x3FFFFFFFFFFFFFFFull) |
                  (static_cast<std::uint64_t>(x.kind & 3) << 62));
          } else {
            fixed(x);
          }
        },
        p);
  }

  // --- bytes ---

  void u8(std::uint8_t b) { out_.push_back(b); }
  void i32(std::int32_t v) { fixed(v); }
  template <class T>
  void fixed(T v) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    out_.insert(out_.end(), b, b + sizeof(T));
  }
  void string(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void utf8(char32_t c) {
    if (c < 0x80) {
      u8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      u8(static_cast<std::uint8_t>(0xF0 | ((c >> 18) & 0x07)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }

  struct Metadata {
    const ClassInfo* info;
    std::int32_t id;
  };

  const Document& doc_;
  std::vector<std::uint8_t>& out_;
  std::int32_t nextId_ = 1;
  const Record* previous_ = nullptr;
  std::int32_t previousId_ = 0;
  std::vector<std::int32_t> ids_;
  std::unordered_map<const Record*, std::int32_t> others_;
  std::vector<std::pair<std::string, std::int32_t>> libraries_;
  std::vector<Metadata> metadata_;
  std::vector<const Record*> queue_;
};

}  // namespace

void write(const Document& doc, std::vector<std::uint8_t>& out) {
  out.reserve(out.size() + 8192);
  Writer w(doc, out);
  w.run();
}

std::vector<std::uint8_t> write(const Document& doc) {
  std::vector<std::uint8_t> out;
  write(doc, out);
  return out;
}

}  // namespace pv::nrbf
