// What the concern tables of the jurisdictions share: a field of a form named
// by a row, the jurisdiction's 428 when the row names no form, and the lookup
// of a table's row by code. Each concern (what T1 reads, the claims of a
// couple, page layouts, the working income tax benefit, the foreign tax
// credit, minimum tax, split income) has a table of its own, one row per
// code that has the fact; who a jurisdiction is comes from engine/jurisdiction.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/jurisdiction.h"

namespace qbl {

// A field of a form. `form` is empty in a table row where the field is the
// jurisdiction's 428's (placed() names it); `label` the wording where it is
// not the jurisdiction's name followed by the usual wording of that kind of
// line ("Ontario tax", "Ontario refundable credits").
struct FormField {
  std::string_view form = {};
  std::string_view field = {};
  std::string_view label = {};
  constexpr bool empty() const { return field.empty(); }
  // The number printed beside it: "line17_1" is line 17.
  constexpr std::string_view line() const {
    if (!field.starts_with("line")) return {};
    const std::string_view n = field.substr(4);
    return n.substr(0, n.find('_'));
  }
};

// A row's field on its form: on the jurisdiction's 428 (or its twin) when the
// row names no form.
FormField placed(std::string_view code, const FormField& f, Variant variant = Variant::Resident);
// A field of the jurisdiction's 428 (or its twin).
inline FormField on428(std::string_view code, std::string_view field, Variant variant = Variant::Resident) {
  return placed(code, {.field = field}, variant);
}
// The label of a field, with the usual wording filled in.
std::string fieldLabel(std::string_view code, const FormField& f, std::string_view usual);

// The row of a code in a concern table; none when the code lacks the fact.
template <class Row, std::size_t N>
constexpr const Row* rowOf(const Row (&table)[N], std::string_view code) {
  for (const Row& r : table)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
