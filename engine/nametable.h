// A flat hash index of objects that carry their own name (fields by field
// name, form types by form name): one array of hash and pointer, probed
// linearly. A return declares some twenty thousand fields and every link and
// every read looks one up by name, so there is no node per entry to allocate
// or to chase through memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>


namespace qbl {

// A name's hash, kept in memory only.
inline std::uint32_t nameHash(std::string_view s) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(s)); }

// Name(const T&) gives the object's name; the index holds pointers it does not own.
template <class T, auto Name>
class NameTable {
 public:
  T* find(std::string_view name) const {
    if (count_ == 0) return nullptr;
    const std::uint32_t h = nameHash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.item) return nullptr;
      if (s.hash == h && Name(*s.item) == name) return s.item;
    }
  }

  // Enters the object under its name; returns the object it replaced, if any.
  T* put(T* item) {
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    const std::string_view name = Name(*item);
    const std::uint32_t h = nameHash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.item) {
        s = {h, item};
        ++count_;
        return nullptr;
      }
      if (s.hash == h && Name(*s.item) == name) {
        T* old = s.item;
        s.item = item;
        return old;
      }
    }
  }

  // Room for n names without growing.
  void reserve(std::size_t n) {
    std::size_t want = 8;
    while (want * 3 < n * 4 + 4) want *= 2;
    if (want > slots_.size()) rehash(want);
  }

  void clear() {
    slots_.clear();
    count_ = 0;
  }

  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    T* item = nullptr;
  };

  void grow() { rehash(slots_.empty() ? 8 : slots_.size() * 2); }

  void rehash(std::size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot{});
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
      if (!s.item) continue;
      std::size_t i = s.hash & mask;
      while (slots_[i].item) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace qbl
