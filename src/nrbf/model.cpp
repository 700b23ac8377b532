#include "nrbf/nrbf.h"

namespace pv::nrbf {

PrimitiveType primitiveType(const Primitive& p) {
  static constexpr PrimitiveType byIndex[] = {
      PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,   PrimitiveType::Decimal,
      PrimitiveType::Double,  PrimitiveType::Int16,    PrimitiveType::Int32,  PrimitiveType::Int64,
      PrimitiveType::SByte,   PrimitiveType::Single,   PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64,
  };
  static_assert(std::size(byIndex) == std::variant_size_v<Primitive>);
  return byIndex[p.index()];
}

const char* primitiveTypeName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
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

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Record& Document::addRecord() {
  if (count_ == chunks_.size() * chunkSize) chunks_.push_back(std::make_unique<Record[]>(chunkSize));
  Record& r = chunks_[count_ / chunkSize][count_ % chunkSize];
  r.index = count_;
  ++count_;
  return r;
}

Record& Document::at(std::size_t i) {
  if (i >= count_) throw std::out_of_range("nrbf::Document::at");
  return chunks_[i / chunkSize][i % chunkSize];
}

const Record& Document::at(std::size_t i) const { return const_cast<Document*>(this)->at(i); }

Record& Document::addString(std::string text) {
  Record& r = addRecord();
  r.kind = Record::Kind::String;
  r.text = std::move(text);
  return r;
}

Record& Document::addClass(std::shared_ptr<const ClassInfo> info) {
  Record& r = addRecord();
  r.kind = Record::Kind::Class;
  r.values.resize(info ? info->members.size() : 0);
  r.classInfo = std::move(info);
  return r;
}

Record& Document::addArray(TypeInfo elementType, std::size_t length) {
  Record& r = addRecord();
  r.kind = Record::Kind::Array;
  r.elementType = std::move(elementType);
  r.values.resize(length);
  return r;
}

}  // namespace pv::nrbf
