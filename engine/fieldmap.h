// The fields of one copy by name, in declaration order.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/fielddata.h"
#include "engine/nametable.h"

namespace qbl {

// Insertion-ordered fields of a copy, looked up by name.
class FieldMap {
 public:
  FieldData* find(std::string_view name) const;
  // Enters the field, replacing an earlier field of the same name (kept alive,
  // since links may still point at it).
  FieldData* put(std::unique_ptr<FieldData> f);
  std::size_t size() const { return order_.size(); }
  FieldData* at(std::size_t i) const { return order_[i]; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }
  void clear();
  // Room for n more fields without growing.
  void reserve(std::size_t n);
  // Every field declared in the copy, also those declared again since or
  // cleared out: links may still name any of them.
  const std::vector<std::unique_ptr<FieldData>>& declared() const { return owned_; }

 private:
  friend class StartState;
  std::vector<std::unique_ptr<FieldData>> owned_;
  std::vector<FieldData*> order_;
  static std::string_view nameOf(const FieldData& f) { return f.fieldName; }
  NameTable<FieldData, &FieldMap::nameOf> byName_;
};

}  // namespace qbl
