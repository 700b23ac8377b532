#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <utility>

#include "nrbf/nrbf.h"

namespace pv::nrbf {

PrimitiveType primitiveType(const Primitive& p) {
  static constexpr PrimitiveType byIndex[] = {
      PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
      PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
      PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
  };
  static_assert(std::size(byIndex) == std::variant_size_v<Primitive>);
  return byIndex[p.index()];
}

const char* primitiveTypeName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
  }
  return "unknown";
}

int ClassInfo::indexOf(std::string_view member) const {
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].name == member) return static_cast<int>(i);
  return -1;
}

const std::string* Value::string() const {
  const Record* r = record();
  return r && r->isString() ? &r->text : nullptr;
}

const std::string& Record::className() const {
  static const std::string none;
  return kind == Kind::Class && classInfo ? classInfo->name : none;
}

const Value* Record::member(std::string_view name) const {
  if (kind != Kind::Class || !classInfo) return nullptr;
  int i = classInfo->indexOf(name);
  if (i < 0 || static_cast<size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<size_t>(i)];
}

Value* Record::member(std::string_view name) {
  return const_cast<Value*>(static_cast<const Record*>(this)->member(name));
}

namespace {

[[noreturn]] void decimalTooLong() {
  throw FormatError("decimal text longer than " + std::to_string(Decimal::maxLength) + " characters");
}

// Long decimal texts made without a document: one copy of each for the life
// of the program.
const char* keptForever(std::string_view text) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> texts;
  std::lock_guard<std::mutex> guard(lock);
  auto it = texts.find(text);
  if (it == texts.end()) it = texts.emplace(text).first;
  return it->data();
}

}  // namespace

void Decimal::set(std::string_view text, const char* longText) {
  size_ = static_cast<std::uint8_t>(text.size());
  if (text.size() <= inlineLength)
    std::memcpy(text_, text.data(), text.size());
  else
    std::memcpy(text_, &longText, sizeof longText);
}

Decimal::Decimal(std::string_view text) {
  if (text.size() > maxLength) decimalTooLong();
  set(text, text.size() > inlineLength ? keptForever(text) : nullptr);
}

Decimal::Decimal(std::string_view text, std::pmr::memory_resource& storage) {
  if (text.size() > maxLength) decimalTooLong();
  char* copy = nullptr;
  if (text.size() > inlineLength) {
    copy = static_cast<char*>(storage.allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
  }
  set(text, copy);
}

namespace {

// Hands out memory from the front of a block and never takes any back; the
// blocks go when the arena goes. Simpler (and so quicker) than the standard
// monotonic resource, which matters at a few dozen allocations per file.
class BumpResource final : public std::pmr::memory_resource {
 public:
  BumpResource(void* first, std::size_t size) : next_(static_cast<std::byte*>(first)), left_(size) {}
  ~BumpResource() override {
    while (blocks_) {
      Block* b = blocks_;
      blocks_ = b->previous;
      ::operator delete(b);
    }
  }
  BumpResource(const BumpResource&) = delete;
  BumpResource& operator=(const BumpResource&) = delete;

  // Everything handed out is given up: blocks beyond the first go, the first
  // is handed out again from its start.
  void reset(void* first, std::size_t size) {
    this->~BumpResource();
    new (this) BumpResource(first, size);
  }

 private:
  struct Block {
    Block* previous;
  };

  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    // Alignments are powers of two.
    const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
    if (pad > left_ || bytes > left_ - pad) return fromNewBlock(bytes, alignment);
    void* p = next_ + pad;
    next_ += pad + bytes;
    left_ -= pad + bytes;
    return p;
  }

  void* fromNewBlock(std::size_t bytes, std::size_t alignment) {
    if (bytes > std::numeric_limits<std::size_t>::max() / 2 - alignment - sizeof(Block))
      throw std::bad_alloc();
    nextSize_ = std::max(nextSize_ * 2, bytes + alignment + sizeof(Block));
    auto* b = static_cast<Block*>(::operator new(nextSize_));
    b->previous = blocks_;
    blocks_ = b;
    next_ = reinterpret_cast<std::byte*>(b) + sizeof(Block);
    left_ = nextSize_ - sizeof(Block);
    return do_allocate(bytes, alignment);
  }

  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::byte* next_;
  std::size_t left_;
  std::size_t nextSize_ = 32 * 1024;
  Block* blocks_ = nullptr;
};

}  // namespace

// One allocation holds the arena and its first block, which fits a save file.
struct Document::Arena {
  Arena() : resource(first, sizeof first) {}
  BumpResource resource;
  alignas(std::max_align_t) std::byte first[32 * 1024];
  // The (empty) tables of the document that had the arena last, so that the
  // next one does not allocate its own.
  std::vector<Chunk*> chunks;
  std::vector<std::shared_ptr<const ClassInfo>> classes;
};

// The arena of the last document to go on this thread, ready for the next:
// a save file is built or read again and again, and its memory is then
// neither allocated nor freed each time (and is still in the cache). Plain
// thread-locals, so that a document that goes after the thread's cleanup
// (a static one) still finds them; it then frees its arena itself.
namespace {
thread_local void* spare = nullptr;
thread_local bool spareClosed = false;
}  // namespace

std::unique_ptr<Document::Arena> Document::newArena() {
  if (spare) return std::unique_ptr<Arena>(static_cast<Arena*>(std::exchange(spare, nullptr)));
  return std::make_unique<Arena>();
}

void Document::keepArena(std::unique_ptr<Arena> arena) {
  struct Cleanup {
    ~Cleanup() {
      delete static_cast<Arena*>(std::exchange(spare, nullptr));
      spareClosed = true;
    }
  };
  thread_local Cleanup cleanup;
  if (!arena || spareClosed) return;
  (void)&cleanup;
  arena->resource.reset(arena->first, sizeof arena->first);
  delete static_cast<Arena*>(spare);
  spare = arena.release();
}

Document::Document() : arena_(newArena()) {
  chunks_.swap(arena_->chunks);
  classes_.swap(arena_->classes);
  if (chunks_.capacity() < 4) chunks_.reserve(4);
  if (classes_.capacity() < 16) classes_.reserve(16);
}

Document::~Document() {
  destroyRecords();
  giveUpArena();
}

// Hands the arena on (with the tables, emptied, unless they grew big).
void Document::giveUpArena() {
  if (!arena_) return;
  classes_.clear();
  if (chunks_.capacity() <= 1024 && classes_.capacity() <= 1024) {
    arena_->chunks.swap(chunks_);
    arena_->classes.swap(classes_);
  }
  keepArena(std::move(arena_));
}

// Chunks live in the arena, which frees them with itself.
void Document::destroyRecords() {
  for (std::size_t i = 0; i < count_; ++i) chunks_[i / chunkSize]->at(i % chunkSize)->~Record();
  chunks_.clear();
  count_ = 0;
}

Document::Document(Document&& o) noexcept
    : root(o.root),
      arena_(std::move(o.arena_)),
      chunks_(std::move(o.chunks_)),
      count_(o.count_),
      classes_(std::move(o.classes_)) {
  o.chunks_.clear();
  o.count_ = 0;
  o.root = nullptr;
}

Document& Document::operator=(Document&& o) noexcept {
  if (this != &o) {
    destroyRecords();
    giveUpArena();
    root = o.root;
    arena_ = std::move(o.arena_);
    chunks_ = std::move(o.chunks_);
    count_ = o.count_;
    classes_ = std::move(o.classes_);
    o.chunks_.clear();
    o.count_ = 0;
    o.root = nullptr;
  }
  return *this;
}

Record& Document::addRecord(std::size_t values) {
  if (!arena_) arena_ = newArena();
  if (count_ == chunks_.size() * chunkSize)
    chunks_.push_back(static_cast<Chunk*>(arena_->resource.allocate(sizeof(Chunk), alignof(Chunk))));
  Record* r = new (chunks_[count_ / chunkSize]->at(count_ % chunkSize)) Record(&arena_->resource, values);
  r->index = count_;
  ++count_;
  return *r;
}

Record& Document::at(std::size_t i) {
  if (i >= count_) throw std::out_of_range("nrbf::Document::at");
  return *chunks_[i / chunkSize]->at(i % chunkSize);
}

const Record& Document::at(std::size_t i) const { return const_cast<Document*>(this)->at(i); }

Record& Document::addString(std::string text) {
  Record& r = addRecord();
  r.kind = Record::Kind::String;
  r.text = std::move(text);
  return r;
}

const ClassInfo* Document::keep(const std::shared_ptr<const ClassInfo>& info) {
  // Objects of one class mostly come one after another.
  if (info && (classes_.empty() || classes_.back() != info)) classes_.push_back(info);
  return info.get();
}

std::shared_ptr<const ClassInfo> Document::shared(const ClassInfo* info) const {
  for (const auto& c : classes_)
    if (c.get() == info) return c;
  return nullptr;
}

Record& Document::addClass(const std::shared_ptr<const ClassInfo>& info) { return addClass(keep(info)); }

Record& Document::addClass(const ClassInfo* kept) {
  Record& r = addRecord(kept ? kept->members.size() : 0);
  r.kind = Record::Kind::Class;
  r.classInfo = kept;
  return r;
}

Record& Document::addArray(const TypeInfo& elementType, std::size_t length) {
  Record& r = addRecord(length);
  r.kind = Record::Kind::Array;
  r.elementType.type = elementType.type;
  r.elementType.primitive = elementType.primitive;
  r.elementType.className = keepText(elementType.className);
  r.elementType.library = keepText(elementType.library);
  return r;
}

std::pmr::memory_resource& Document::memory() {
  if (!arena_) arena_ = newArena();
  return arena_->resource;
}

std::string_view Document::keepText(std::string_view text) {
  if (text.empty()) return {};
  if (!arena_) arena_ = newArena();
  auto* copy = static_cast<char*>(arena_->resource.allocate(text.size(), 1));
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

}  // namespace pv::nrbf
