#pragma once
// A dictionary that keeps the bookkeeping .NET's generic Dictionary writes into
// the save file: the change counter (Version), the capacity (HashSize, a prime
// of the system library's table) and the slot order of the entries (entries
// fill slots in insertion order; a removed slot is reused first, the most
// recently freed one before older ones).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pv {

namespace netdict {
// The capacity .NET picks for at least `min` entries.
int primeAtLeast(int min);
// The capacity .NET grows to when a dictionary of capacity `old` is full.
int expandPrime(int old);
}  // namespace netdict

template <class V>
class NetDictionary {
 public:
  struct Slot {
    std::string key;
    V value{};
    bool used = false;
  };

  NetDictionary() = default;

  // Adds or replaces (an assignment counts as a change even with the same value).
  void set(const std::string& key, const V& value) {
    if (auto* s = findSlot(key)) {
      s->value = value;
      bump();
      return;
    }
    insert(key, value);
  }
  // Adds a key that is not there yet; returns false (and changes nothing) if it is.
  bool add(const std::string& key, const V& value) {
    if (findSlot(key)) return false;
    insert(key, value);
    return true;
  }
  bool remove(const std::string& key) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].used && slots_[i].key == key) {
        slots_[i] = Slot{};
        freeSlots_.push_back(static_cast<int>(i));
        bump();
        return true;
      }
    }
    return false;
  }
  void clear() {
    slots_.clear();
    freeSlots_.clear();
    bump();
  }

  bool contains(const std::string& key) const { return findSlot(key) != nullptr; }
  // The value of a key, or nullopt when it is missing.
  std::optional<V> get(const std::string& key) const {
    if (auto* s = findSlot(key)) return s->value;
    return std::nullopt;
  }
  // The value of a key, or `fallback` when it is missing.
  V valueOr(const std::string& key, const V& fallback) const {
    auto v = get(key);
    return v ? *v : fallback;
  }
  int count() const { return static_cast<int>(slots_.size() - freeSlots_.size()); }

  // Calls f(key, value) for the entries in slot order.
  template <class F>
  void forEachEntry(F&& f) const {
    for (auto& s : slots_)
      if (s.used) f(s.key, s.value);
  }

  // Entries in slot order (the order they are written to the file).
  std::vector<std::pair<std::string, V>> entries() const {
    std::vector<std::pair<std::string, V>> out;
    for (auto& s : slots_)
      if (s.used) out.emplace_back(s.key, s.value);
    return out;
  }

  int version() const { return version_; }
  int hashSize() const { return hashSize_; }

  // Rebuilds a dictionary as .NET does when it reads one: the stored
  // capacity, the entries added in file order (growing the capacity if they
  // do not fit), then the stored change counter. Keys must be distinct.
  static NetDictionary fromFile(int version, int hashSize,
                                const std::vector<std::pair<std::string, V>>& entries) {
    NetDictionary d;
    d.hashSize_ = hashSize < 0 ? 0 : hashSize;
    d.slots_.reserve(entries.size());
    for (auto& [k, v] : entries) {
      if (d.hashSize_ == 0) d.hashSize_ = netdict::primeAtLeast(0);
      if (static_cast<int>(d.slots_.size()) == d.hashSize_) d.hashSize_ = netdict::expandPrime(d.hashSize_);
      d.slots_.push_back({k, v, true});
    }
    d.version_ = version;
    return d;
  }

 private:
  Slot* findSlot(const std::string& key) {
    for (auto& s : slots_)
      if (s.used && s.key == key) return &s;
    return nullptr;
  }
  const Slot* findSlot(const std::string& key) const {
    for (auto& s : slots_)
      if (s.used && s.key == key) return &s;
    return nullptr;
  }
  void insert(const std::string& key, const V& value) {
    if (!freeSlots_.empty()) {
      int i = freeSlots_.back();
      freeSlots_.pop_back();
      slots_[static_cast<size_t>(i)] = {key, value, true};
    } else {
      if (hashSize_ == 0) hashSize_ = netdict::primeAtLeast(0);
      if (static_cast<int>(slots_.size()) == hashSize_) hashSize_ = netdict::expandPrime(hashSize_);
      slots_.push_back({key, value, true});
    }
    bump();
  }

  // The counter wraps like .NET's unchecked int.
  void bump() { version_ = static_cast<int>(static_cast<unsigned>(version_) + 1u); }

  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;  // most recently freed last
  int version_ = 0;
  int hashSize_ = 0;
};

}  // namespace pv
