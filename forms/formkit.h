// What a form file needs: the engine, the field and calculation tables, the
// rows that give a line once, and the registration of its form type under its
// form name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formregistry.h"
#include "forms/formrows.h"

namespace qbl {

// Registers the form type of a form name; runs once, at static initialisation.
// A second registration of a name stops the program at start-up.
bool registerFormType(std::string_view name, FormFactory make);
// The registered form type of a name, or none while the form has no class.
FormFactory registeredFormType(std::string_view name);

// The text of a named amount as a field's starting value: 74788 gives "74788",
// 33.33 gives "33.33" (at most two decimals, no trailing zero), so that a field
// table starts from the same named amount the calculations use.
template <double V>
inline constexpr std::array<char, 24> kAmountChars = [] {
  static_assert(V >= 0 && V < 1e15, "a starting amount is 0 or more");
  const long long cents = static_cast<long long>(V * 100 + 0.5);
  std::array<char, 24> digits{};  // reversed
  std::size_t n = 0;
  long long whole = cents / 100;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  std::array<char, 24> out{};
  std::size_t k = 0;
  while (n > 0) out[k++] = digits[--n];
  if (const long long frac = cents % 100; frac != 0) {
    out[k++] = '.';
    out[k++] = static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out[k++] = static_cast<char>('0' + frac % 10);
  }
  return out;
}();
template <double V>
inline constexpr const char* amountText = kAmountChars<V>.data();

// A form type whose copies are of class Copy (Base: FormBase or FormBaseChild).
template <class Copy, class Base = FormBase>
class FormTypeOf : public Base {
 public:
  FormTypeOf(Taxpayer& t, std::string_view name, std::string_view number)
      : Base(t, std::string(name), std::string(number)) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

// The copy class of a form that is only its field table: no rules, no
// calculations of its own (yet).
template <const auto& Fields>
class TableCopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
};

// A form type whose inner fields are built when the form is first used.
template <class Copy>
class LazyFormTypeOf : public FormTypeOf<Copy> {
 public:
  using FormTypeOf<Copy>::FormTypeOf;
  bool hasInternalFields() const override { return true; }
};

// The number of rows of a part of a field table: a C array or a std::array.
template <class T>
struct FieldRowCount;
template <std::size_t N>
struct FieldRowCount<FieldDef[N]> : std::integral_constant<std::size_t, N> {};
template <std::size_t N>
struct FieldRowCount<std::array<FieldDef, N>> : std::integral_constant<std::size_t, N> {};

// One field table made of several, in order: forms that share their rows.
template <class... Parts>
constexpr auto joinFields(const Parts&... parts) {
  std::array<FieldDef, (FieldRowCount<Parts>::value + ...)> out{};
  std::size_t at = 0;
  ((std::copy(std::begin(parts), std::end(parts), out.begin() + static_cast<std::ptrdiff_t>(at)),
    at += FieldRowCount<Parts>::value),
   ...);
  return out;
}

}  // namespace qbl

// QBL_REGISTER_FORM("T1", FormT1s); at namespace scope of the form's file.
#define QBL_REGISTER_FORM(NAME, TYPE)                                                                    \
  [[maybe_unused]] static const bool qbl_registered_##TYPE = ::qbl::registerFormType(                    \
      NAME, [](::qbl::Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<::qbl::FormBase> { \
        return std::make_unique<TYPE>(t, n, num);                                                        \
      })
