/*
 * Builds the record graph and answers lookups in it. The add methods of Document all take a fresh
 * record from addRecord and fill in the fields its kind uses; class objects also have their
 * description kept by the document, since a record holds only a plain pointer to it. Member
 * lookups go from name to index in the description, then to the value at that index.
 */
#include <algorithm>
#include <iterator>

#include "nrbf/nrbf.h"

namespace pv::nrbf {

PrimitiveType primitiveType(const Primitive& p) {
  // Must follow the order of the alternatives in Primitive: an int32 is alternative 6 and so gives
  // Int32. The assertion below checks only the count, not the order.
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
  // With duplicate names the first member wins.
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
  // The description may list more members than the record holds values; such a member reads as
  // missing.
  if (i < 0 || static_cast<size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<size_t>(i)];
}

Value* Record::member(std::string_view name) {
  return const_cast<Value*>(static_cast<const Record*>(this)->member(name));
}

Decimal::Decimal(std::string_view text) {
  if (text.size() > maxLength)
    throw FormatError("decimal text longer than " + std::to_string(maxLength) + " characters");
  std::copy(text.begin(), text.end(), text_);
  size_ = static_cast<std::uint8_t>(text.size());
}

Record& Document::addRecord(Record::Kind kind) {
  // A new chunk is added only when all are full: with one chunk and 32 records, 32 == 1 * 32, so
  // record 32 becomes the first of chunk 1. Older records stay where they are, which keeps
  // pointers to them valid.
  if (count_ == chunks_.size() * chunkSize) chunks_.push_back(std::make_unique<Record[]>(chunkSize));
  Record& r = get(count_);
  r.kind = kind;
  // owns() relies on this index to find the record again.
  r.index = count_++;
  return r;
}

Record& Document::at(std::size_t i) {
  if (i >= count_) throw std::out_of_range("nrbf::Document::at");
  return get(i);
}

const Record& Document::at(std::size_t i) const { return const_cast<Document*>(this)->at(i); }

Record& Document::addString(std::string text) {
  Record& r = addRecord(Record::Kind::String);
  r.text = std::move(text);
  return r;
}

// Only the last kept description is compared, so classes that alternate are stored repeatedly, at
// the cost of one more shared pointer each time.
const ClassInfo* Document::keep(const std::shared_ptr<const ClassInfo>& info) {
  // Objects of one class mostly come one after another.
  if (info && (classes_.empty() || classes_.back() != info)) classes_.push_back(info);
  return info.get();
}

Record& Document::addClass(const std::shared_ptr<const ClassInfo>& info) {
  Record& r = addRecord(Record::Kind::Class);
  r.classInfo = keep(info);
  // One null value per member, so member indexes fit at once; without a description there are
  // none.
  r.values.resize(info ? info->members.size() : 0);
  return r;
}

Record& Document::addArray(const TypeInfo& elementType, std::size_t length) {
  Record& r = addRecord(Record::Kind::Array);
  r.elementType = elementType;
  r.values.resize(length);
  return r;
}

}  // namespace pv::nrbf
