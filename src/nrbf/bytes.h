#pragma once
// Little-endian byte helpers and a small id table shared by the reader and the
// writer.

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
#include <vector>

namespace pv::nrbf::detail {

enum RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// Open addressing table from 32-bit ids (or pointers) to small values; grows
// by doubling, so a hostile stream with many ids costs linear time.
template <class K, class V>
class IdTable {
 public:
  explicit IdTable(std::size_t expected = 64,
                   std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : slots_(memory) {
    std::size_t n = 16;
    while (n < expected * 2) n <<= 1;
    slots_.resize(n);
  }
  V* find(K key) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // Inserts; returns false (and leaves the old value) when the key is there.
  bool insert(K key, V value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.used = true;
        s.key = key;
        s.value = std::move(value);
        ++size_;
        return true;
      }
      if (s.key == key) return false;
    }
  }

 private:
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };
  static std::size_t hash(K key) {
    std::uint64_t x;
    if constexpr (std::is_pointer_v<K>)
      x = reinterpret_cast<std::uintptr_t>(key);
    else
      x = static_cast<std::uint64_t>(static_cast<std::int64_t>(key));
    x *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(x >> 20);
  }
  void grow() {
    std::pmr::vector<Slot> old = std::move(slots_);
    slots_ = std::pmr::vector<Slot>(old.size() * 2, Slot{}, old.get_allocator());
    size_ = 0;
    for (Slot& s : old)
      if (s.used) insert(s.key, std::move(s.value));
  }
  std::pmr::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace pv::nrbf::detail
