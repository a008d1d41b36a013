// What the statements' by-name accessors share: the accessor set each form
// offers, looked up by name, and how an answer writes its numbers and texts
// (printf formats, texts cut to a width in code points, shares as digits).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/characters.h"
#include "engine/fielddata.h"
#include "forms/statements/statementdata.h"

namespace qbl::statements {

// The accessors of the form a registration row R names, by name.
template <class R, class A>
struct OfferedSet {
  const R* reg = nullptr;
  std::vector<A> accessors;
  std::map<std::string, std::size_t, std::less<>> byName;

  // The accessor of that name, or none.
  const A* find(std::string_view name) const {
    const auto at = byName.find(name);
    return at == byName.end() ? nullptr : &accessors[at->second];
  }
  bool offers(std::string_view name) const { return byName.count(name) != 0; }
  // Every name, in the set's order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    out.reserve(accessors.size());
    for (const A& a : accessors) out.push_back(a.name);
    return out;
  }
};

// The set of the row naming `form` (rows name it in `.form`), or none; every
// row's set is made once, by makeSet(row).
template <class A, class R, std::size_t N, class MakeSet>
const OfferedSet<R, A>* offeredIn(const R (&rows)[N], std::string_view form, MakeSet makeSet) {
  static const std::vector<OfferedSet<R, A>> all = [&] {
    std::vector<OfferedSet<R, A>> out;
    for (const R& r : rows) {
      OfferedSet<R, A> o;
      o.reg = &r;
      o.accessors = makeSet(r);
      for (std::size_t i = 0; i < o.accessors.size(); ++i) o.byName.emplace(o.accessors[i].name, i);
      out.push_back(std::move(o));
    }
    return out;
  }();
  for (const OfferedSet<R, A>& o : all)
    if (o.reg->form == form) return &o;
  return nullptr;
}

inline std::string printed(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}
inline std::string printed(const char* format, double a, double b, double c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// The share rule: a whole share (or more) keeps its fractional part, and none
// gives the empty text.
inline std::string share(double p, int digits) {
  if (p >= 1) p -= std::floor(p);
  if (p == 0) return {};
  return digits == 4 ? printed("%04.0f", p * 10000) : printed("%06.0f", p * 1000000);
}

inline Answer textAnswer(std::string t) { return Answer{false, false, std::move(t)}; }
inline Answer yesNo(bool yes) { return Answer{true, yes, {}}; }
// The rules both accessor families answer by, on what they read of a copy.
// A text, or `fixed` when it is empty.
inline Answer textOr(std::string t, const std::string& fixed) { return textAnswer(t.empty() ? fixed : std::move(t)); }
// A text cut to `width` characters; `fixed` when it is empty and `fixed` given.
inline Answer cutOr(const std::string& t, const std::string& fixed, int width) {
  return textAnswer(t.empty() && !fixed.empty() ? fixed : charCut(t, static_cast<std::size_t>(width)));
}
// A text up to its first ",", cut to `width` characters.
inline Answer beforeComma(const std::string& t, int width) {
  return textAnswer(charCut(t.substr(0, t.find(',')), static_cast<std::size_t>(width)));
}
// Year, month and day in a printf format; empty when one of them is 0.
inline Answer date(double y, double m, double d, const std::string& format) {
  if (y == 0 || m == 0 || d == 0) return textAnswer({});
  return textAnswer(printed(format.c_str(), y, m, d));
}
// `fixed` when the first box is ticked, else `other` when the second is, else empty.
inline Answer choice(bool first, bool second, const std::string& fixed, const std::string& other) {
  return textAnswer(first ? fixed : second ? other : std::string());
}
// An amount in a printf format; "1" when it rounds to 0 (a key amount is never filed empty).
inline Answer amountOrOne(double v, const char* format) {
  return textAnswer(std::round(v) == 0 ? "1" : printed(format, v));
}

// An answer as another accessor reads it: "" for none.
inline std::string shownText(const std::optional<Answer>& a) { return a ? a->shown() : std::string(); }

// What an accessor reads of a field: its value text and its value as a
// number; "" and 0 when the copy has no such field.
inline std::string valueText(const FieldData* f) { return f ? f->value : std::string(); }
inline double valueNumber(const FieldData* f) { return f ? f->fieldValue().asNumber() : 0.0; }

}  // namespace qbl::statements
