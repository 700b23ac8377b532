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

#include "nrbf/bytes.h"
#include "nrbf/nrbf.h"

namespace pv::nrbf {

using namespace detail;

namespace {

constexpr int maxDepth = 64;

// Where a value sits, for error messages (built only when one is thrown).
struct Where {
  const std::string* className = nullptr;
  const std::string* member = nullptr;
  std::string text() const { return className ? "member " + *className + "." + *member : "array item"; }
};

enum Op : std::uint8_t { OpBoolean, OpInt32, OpSingle, OpOther };

// What never changes for a class description: how each member's value goes
// out, which members need their libraries looked up, and the bytes of its
// member list with the places of the library ids in them.
struct Shape {
  std::shared_ptr<const ClassInfo> pinned;  // keeps the address from standing for another description
  std::vector<std::uint8_t> ops;
  std::vector<std::uint32_t> libraryMembers;
  bool hasBytes = false;
  std::vector<std::uint8_t> bytes;
  std::vector<std::pair<std::uint32_t, const std::string*>> libraryUses;
};

// Shapes of the descriptions met in earlier writes: a save file holds the
// same few classes every time.
struct ShapeCache {
  static constexpr std::size_t capacity = 32;
  std::vector<std::unique_ptr<Shape>> shapes;
};
thread_local ShapeCache shapeCache;

thread_local std::vector<std::uint8_t> outputBuffer;

class Writer {
 public:
  Writer(const Document& doc, std::vector<std::uint8_t>& out) : doc_(doc), out_(out) {
    queue_.reserve(64);
    plans_.reserve(16);
    // Descriptions from long ago make way for the current ones.
    if (shapeCache.shapes.size() >= ShapeCache::capacity) shapeCache.shapes.clear();
    dense_.assign(doc.size(), 0);
    if (buf_.size() < 8192) buf_.resize(8192);
    p_ = buf_.data();
    end_ = buf_.data() + buf_.size();
  }
  // Hands over what was written; a buffer grown for an unusually big graph
  // is let go.
  void finish() {
    out_.insert(out_.end(), buf_.data(), p_);
    if (buf_.size() > (1u << 20)) std::vector<std::uint8_t>().swap(buf_);
  }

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
    std::int32_t id;
    std::int32_t* slot = idOf(r);
    if (slot && *slot != 0) {
      id = *slot;
    } else {
      if (slot)
        *slot = candidate;
      else
        others_.insert(r, candidate);
      id = candidate;
      isNew = true;
    }
    previous_ = r;
    previousId_ = id;
    return id;
  }

  // Where the id of a record is kept: by position for the document's own
  // records (0 while it has none), in a hash table for any other.
  std::int32_t* idOf(const Record* r) {
    if (doc_.owns(r)) return &dense_[r->index];
    return others_.find(r);
  }

  // 0 for the system library; otherwise the library's id, writing its record
  // when it is first met.
  std::int32_t libraryId(std::string_view name) {
    if (name.empty()) return 0;
    if (name.data() == lastLibraryName_ && name.size() == lastLibrarySize_) return lastLibraryId_;
    if (name == std::string_view(systemLibrary)) return 0;
    for (auto& [n, id] : libraries_)
      if (n == name) {
        lastLibraryName_ = name.data();
        lastLibrarySize_ = name.size();
        lastLibraryId_ = id;
        return id;
      }
    std::int32_t id = nextId_++;
    previous_ = nullptr;  // the lookup was of an object nothing else refers to
    libraries_.emplace_back(name, id);
    u8(BinaryLibrary);
    i32(id);
    string(name);
    return id;
  }

  template <class Type>
  static std::string_view libraryOf(const Type& t) {
    return t.type == BinaryType::Class ? std::string_view(t.library) : std::string_view();
  }

  std::string_view libraryOfRecord(const Record& r) {
    if (r.isClass()) return classInfo(&r).library;
    if (r.isArray()) return libraryOf(r.elementType);
    return {};
  }

  static const ClassInfo& classInfo(const Record* r) {
    if (!r->classInfo) throw FormatError("a class object without class information");
    return *r->classInfo;
  }

  // --- records ---

  // A class's plan in one write: its shape, whether later objects can point
  // back to earlier metadata, and its library id once looked up.
  struct Plan {
    const ClassInfo* info;
    Shape* shape;
    std::int32_t metaId = 0;  // the metadata later objects point back to; 0 while there is none
    bool registers = true;    // its first full metadata is the one to point back to
    std::int32_t libId = -1;
  };

  Plan& planFor(const ClassInfo& info) {
    if (lastPlan_ < plans_.size() && plans_[lastPlan_].info == &info) return plans_[lastPlan_];
    for (std::size_t i = 0; i < plans_.size(); ++i)
      if (plans_[i].info == &info) {
        lastPlan_ = i;
        return plans_[i];
      }
    Plan plan{&info, shapeFor(info)};
    // Another description of the same name met earlier: its metadata serves
    // if it says the same; otherwise this one is written out every time.
    for (const Plan& p : plans_)
      if (p.registers && p.info->name == info.name) {
        plan.registers = false;
        if (p.info->library == info.library && p.info->members == info.members) plan.metaId = p.metaId;
        break;
      }
    plans_.push_back(plan);
    lastPlan_ = plans_.size() - 1;
    return plans_.back();
  }

  // The shape of a class description: from earlier writes when the document
  // shares the description (the cache then keeps it alive), else made for
  // this write only.
  Shape* shapeFor(const ClassInfo& info) {
    ShapeCache& cache = shapeCache;
    for (const auto& s : cache.shapes)
      if (s->pinned.get() == &info) return s.get();
    std::shared_ptr<const ClassInfo> pinned = doc_.shared(&info);
    auto shape = std::make_unique<Shape>();
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      const TypeInfo& t = info.members[i].type;
      Op op = OpOther;
      if (t.type == BinaryType::Primitive) {
        if (t.primitive == PrimitiveType::Boolean) op = OpBoolean;
        if (t.primitive == PrimitiveType::Int32) op = OpInt32;
        if (t.primitive == PrimitiveType::Single) op = OpSingle;
      } else if (t.type != BinaryType::String) {
        shape->libraryMembers.push_back(static_cast<std::uint32_t>(i));
      }
      shape->ops.push_back(op);
    }
    Shape* result = shape.get();
    if (pinned && cache.shapes.size() < ShapeCache::capacity) {
      shape->pinned = std::move(pinned);
      cache.shapes.push_back(std::move(shape));
    } else {
      localShapes_.push_back(std::move(shape));
    }
    return result;
  }

  // The id of a library already written (0 for the system library).
  const std::int32_t* knownLibrary(std::string_view name) const {
    static constexpr std::int32_t system = 0;
    if (name.empty() || name == std::string_view(systemLibrary)) return &system;
    for (const auto& [n, id] : libraries_)
      if (n == name) return &id;
    return nullptr;
  }

  // The member list of a class record: the bytes from an earlier write with
  // this write's library ids put in, when every library they name is written
  // already; else written out (and kept for next time).
  void memberList(const ClassInfo& info, Shape& shape) {
    if (shape.hasBytes) {
      bool known = true;
      for (const auto& use : shape.libraryUses)
        if (!knownLibrary(*use.second)) known = false;
      if (known) {
        reserve(shape.bytes.size());
        std::memcpy(p_, shape.bytes.data(), shape.bytes.size());
        for (const auto& [offset, name] : shape.libraryUses) put(p_ + offset, *knownLibrary(*name));
        p_ += shape.bytes.size();
        return;
      }
    }
    const std::size_t start = static_cast<std::size_t>(p_ - buf_.data());
    const std::size_t librariesBefore = libraries_.size();
    std::vector<std::pair<std::uint32_t, const std::string*>> uses;
    string(info.name);
    i32(static_cast<std::int32_t>(info.members.size()));
    for (const MemberInfo& m : info.members) string(m.name);
    for (const MemberInfo& m : info.members) u8(static_cast<std::uint8_t>(m.type.type));
    for (const MemberInfo& m : info.members) {
      if (m.type.type != BinaryType::Class) {
        additionalInfo(m.type);
        continue;
      }
      string(m.type.className);
      const std::int32_t id = libraryId(m.type.library);
      uses.emplace_back(static_cast<std::uint32_t>(p_ - buf_.data() - start), &m.type.library);
      i32(id);
    }
    // Bytes with a library record in their middle are not a member list.
    if (!shape.hasBytes && libraries_.size() == librariesBefore) {
      shape.bytes.assign(buf_.data() + start, p_);
      shape.libraryUses = std::move(uses);
      shape.hasBytes = true;
    }
  }

  void writeClass(const Record& r, std::int32_t id, int depth) {
    if (depth > maxDepth) tooDeep();
    const ClassInfo& info = classInfo(&r);
    const std::size_t n = info.members.size();
    if (r.values.size() != n) wrongValueCount(info, r.values.size());
    Plan& plan = planFor(info);
    Shape& shape = *plan.shape;
    const Value* values = r.values.data();

    // Libraries of the member types go out before the object itself.
    for (const std::uint32_t i : shape.libraryMembers) {
      const Record* v = values[i].record();
      if (v && !v->isString())
        libraryId(libraryOfRecord(*v));
      else if (!v && values[i].isNull())
        libraryId(libraryOf(info.members[i].type));
    }

    // Once looked up, a library's id stays.
    if (plan.libId < 0) plan.libId = libraryId(info.library);
    const std::int32_t libId = plan.libId;
    if (plan.metaId != 0) {
      reserve(9);
      u8(ClassWithId);
      i32(id);
      i32(plan.metaId);
    } else {
      u8(libId ? ClassWithMembersAndTypes : SystemClassWithMembersAndTypes);
      i32(id);
      memberList(info, shape);
      if (libId) i32(libId);
      if (plan.registers) plan.metaId = id;
    }

    // Booleans, ints and floats go straight out; anything else (and any
    // value that does not fit its type) takes the general path.
    const std::uint8_t* ops = shape.ops.data();
    reserve(maxFixed * n);
    std::uint8_t* p = p_;
    for (std::size_t i = 0; i < n; ++i) {
      const Value& v = values[i];
      switch (ops[i]) {
        case OpBoolean:
          if (const bool* b = v.as<bool>()) {
            *p++ = *b ? 1 : 0;
            continue;
          }
          break;
        case OpInt32:
          if (const std::int32_t* x = v.as<std::int32_t>()) {
            p = put(p, *x);
            continue;
          }
          break;
        case OpSingle:
          if (const float* x = v.as<float>()) {
            p = put(p, *x);
            continue;
          }
          break;
        default:
          break;
      }
      p_ = p;
      item(v, info.members[i].type.type, info.members[i].type.primitive, depth,
           Where{&info.name, &info.members[i].name});
      reserve(maxFixed * (n - i));
      p = p_;
    }
    p_ = p;
  }

  [[noreturn, gnu::cold, gnu::noinline]] static void tooDeep() {
    throw FormatError("objects nested deeper than " + std::to_string(maxDepth));
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void wrongValueCount(const ClassInfo& info,
                                                                     std::size_t values) {
    throw FormatError("class " + info.name + " has " + std::to_string(info.members.size()) + " members but " +
                      std::to_string(values) + " values");
  }

  void writeArray(const Record& r, std::int32_t id, int depth) {
    const ItemType& t = r.elementType;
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
      item(v, t.type, t.primitive, depth, Where{});
    }
    flushNulls(nulls);
  }

  // A member or array item of declared type `t`.
  void item(const Value& v, BinaryType type, PrimitiveType declared, int depth, const Where& what) {
    if (type == BinaryType::Primitive) {
      primitive(v, declared, what);
      return;
    }
    if (v.isNull()) {
      u8(ObjectNull);
      return;
    }
    if (const Primitive* p = v.primitive()) {
      if (type != BinaryType::Object)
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
    if (type == BinaryType::String) throw FormatError(what.text() + ": an object where a string is declared");
    if (r->isClass() && r->inlined && type != BinaryType::Object) {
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

  template <class Type>
  void additionalInfo(const Type& t) {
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

  // A value of a declared primitive type. The common types go straight out;
  // the declared type follows the member order, so the branches predict well.
  void primitive(const Value& v, PrimitiveType declared, const Where& what) {
    const Primitive* p = v.primitive();
    if (p) {
      switch (declared) {
        case PrimitiveType::Boolean:
          if (const bool* b = std::get_if<bool>(p)) return u8(*b ? 1 : 0);
          break;
        case PrimitiveType::Int32:
          if (const std::int32_t* i = std::get_if<std::int32_t>(p)) return fixed(*i);
          break;
        case PrimitiveType::Single:
          if (const float* f = std::get_if<float>(p)) return fixed(*f);
          break;
        default:
          if (primitiveType(*p) == declared) return primitiveBytes(*p);
          break;
      }
    }
    throw FormatError(what.text() + ": not a " + std::string(primitiveTypeName(declared)));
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

  // The output grows in big steps; `p_` is where the next byte goes.
  void reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) >= n) return;
    std::size_t used = static_cast<std::size_t>(p_ - buf_.data());
    buf_.resize(std::max(buf_.size() * 2, used + n + 4096));
    p_ = buf_.data() + used;
    end_ = buf_.data() + buf_.size();
  }
  void u8(std::uint8_t b) {
    reserve(1);
    *p_++ = b;
  }
  void i32(std::int32_t v) { fixed(v); }
  // Most bytes a member of a fixed-size primitive type takes.
  static constexpr std::size_t maxFixed = 8;
  // Puts a fixed-size value at p (room already reserved); returns the end.
  template <class T>
  static std::uint8_t* put(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(p, p + sizeof(T));
    return p + sizeof(T);
  }
  template <class T>
  void fixed(T v) {
    reserve(sizeof(T));
    std::memcpy(p_, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(p_, p_ + sizeof(T));
    p_ += sizeof(T);
  }
  void string(std::string_view s) {
    reserve(5 + s.size());
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      *p_++ = b;
    } while (n);
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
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

  const Document& doc_;
  std::vector<std::uint8_t>& out_;
  // The bytes go to a buffer kept from write to write (so it is not cleared
  // each time), then to `out_` in one piece.
  std::vector<std::uint8_t>& buf_ = outputBuffer;
  std::uint8_t* p_ = nullptr;
  std::uint8_t* end_ = nullptr;
  std::int32_t nextId_ = 1;
  const Record* previous_ = nullptr;
  std::int32_t previousId_ = 0;
  // The bookkeeping of one write fits on the stack for a save file.
  alignas(std::max_align_t) std::byte scratchBytes_[4096];
  std::pmr::monotonic_buffer_resource scratch_{scratchBytes_, sizeof scratchBytes_};
  std::pmr::vector<std::int32_t> dense_{&scratch_};
  IdTable<const Record*, std::int32_t> others_{8, &scratch_};
  // Library names point into the document's class descriptions.
  std::pmr::vector<std::pair<std::string_view, std::int32_t>> libraries_{&scratch_};
  const char* lastLibraryName_ = nullptr;
  std::size_t lastLibrarySize_ = 0;
  std::int32_t lastLibraryId_ = 0;
  std::pmr::vector<Plan> plans_{&scratch_};
  std::size_t lastPlan_ = 0;
  std::vector<std::unique_ptr<Shape>> localShapes_;
  std::pmr::vector<const Record*> queue_{&scratch_};
};

}  // namespace

void write(const Document& doc, std::vector<std::uint8_t>& out) {
  Writer w(doc, out);
  w.run();
  w.finish();
}

std::vector<std::uint8_t> write(const Document& doc) {
  std::vector<std::uint8_t> out;
  write(doc, out);
  return out;
}

}  // namespace pv::nrbf
