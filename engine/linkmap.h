// The links between fields: a field's sources and destinations by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qbl {

class FieldData;
class FormData;

// A small insertion-ordered map of link keys to fields. Links refer to fields
// and own none of them.
class LinkMap {
 public:
  using Entry = std::pair<std::string, FieldData*>;
  FieldData* find(std::string_view key) const;
  // Key "form+field", or "field" when form is empty, matched without building it.
  FieldData* find(std::string_view form, std::string_view field) const;
  // Stores under the key, replacing an existing entry of that key.
  void put(std::string_view key, FieldData* f);
  void put(std::string&& key, FieldData* f);
  bool remove(std::string_view key);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const Entry& at(std::size_t i) const { return entries_[i]; }
  // An entry changed from outside loses its note.
  Entry& at(std::size_t i) {
    forget(i);
    ++edits_;
    return entries_[i];
  }
  // Grows with every change of an entry: a map with the count of an earlier
  // copy of it holds what that copy holds.
  std::uint32_t edits() const { return edits_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // What a walk of a destination map worked out about an entry's field, kept
  // while the entry holds that field under that key: the field itself stays
  // cold until it is recomputed. Source maps keep none.
  struct Note {
    // What the destination is: it rests on the key and the field's form type.
    enum Kind : std::uint8_t {
      kNamesForm = 1u << 0,  // the key is "form+field"
      kProvince = 1u << 1,   // a provincial form
      kTwin = 1u << 2,       // a provincial form's multiple-jurisdiction twin
      kChild = 1u << 3,      // a child form
    };
    FieldData* field = nullptr;  // the field it was worked out for; none yet
    FormData* copy = nullptr;    // the field's copy
    std::uint8_t kind = 0;
  };
  // The note of entry i, to read and to write.
  Note& note(std::size_t i) const {
    if (notes_.size() <= i) notes_.resize(entries_.size());
    return notes_[i];
  }

 private:
  void append(std::string&& key, FieldData* f);
  void forget(std::size_t i) {
    if (i < notes_.size()) notes_[i] = Note{};
  }
  std::vector<Entry> entries_;
  std::uint32_t edits_ = 0;
  mutable std::vector<Note> notes_;  // by entry; none in a map never walked
};

// The links of one field: the sources a computed field reads, and the
// destinations to recompute when the field changes.
struct SrcFields {
  LinkMap srcField;
  LinkMap destField;
};

// The links a form type's copies share for one field name.
struct SharedLinks : SrcFields {
  explicit SharedLinks(std::string_view name) : fieldName(name) {}
  std::string fieldName;
};

}  // namespace qbl
