// Matching a read's form and field names against a link's key ("form+field",
// or "field" alone) without building the key.
#pragma once

#include <string_view>

namespace qbl::linkkeys {

// Whether a key is "form+field", or "field" when form is empty.
inline bool keyOf(std::string_view k, std::string_view form, std::string_view field) {
  if (form.empty()) return k == field;
  return k.size() == form.size() + 1 + field.size() && k[form.size()] == '+' && k.starts_with(form) &&
         k.ends_with(field);
}

}  // namespace qbl::linkkeys
