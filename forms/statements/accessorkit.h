// What the statements' by-name accessors share: the accessor set each form
// offers, looked up by name, and how an answer writes its numbers and texts
// (printf formats, texts cut to a width in code points, shares as digits).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/statements/statementdata.h"

namespace qbl::statements {

// The accessors of the form a registration row R names, by name.
template <class R, class A>
struct OfferedSet {
  const R* reg = nullptr;
  std::vector<A> accessors;
  std::map<std::string, std::size_t, std::less<>> byName;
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

// The first n characters (code points) of a UTF-8 text.
inline std::string cut(const std::string& s, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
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

}  // namespace qbl::statements
