// A field's value or display text, made when first read. A computed amount's
// texts are seldom read before the next recomputation replaces them, so they
// are kept as what makes them: a display as its number, decimals and the
// separators' generation; a result's "%f" value as its millionths.
// Emptiness needs no text: the blank rule decides it when the number is
// stored, and a made number is never empty.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/numtext.h"

namespace qbl {

class LazyText {
 public:
  LazyText() noexcept { new (&s_.text) std::string(); }
  LazyText(const LazyText& o) : pending_(o.pending_) {
    if (pending_)
      s_.recipe = o.s_.recipe;
    else
      new (&s_.text) std::string(o.s_.text);
  }
  LazyText& operator=(const LazyText& o) {
    if (this == &o) return *this;
    if (o.pending_)
      setRecipe(o.s_.recipe);
    else
      ownText() = o.s_.text;
    return *this;
  }
  ~LazyText() {
    if (!pending_) s_.text.~basic_string();
  }

  // The display of v with `decimals` decimals ("%" after it for a percent),
  // grouped by fmt's separators as they stand now, made when first read.
  // fmt must outlive the display's last read.
  void setNumber(double v, int decimals, bool percent, const NumberFormatter& fmt) noexcept {
    setRecipe(Recipe{v, 0, &fmt, fmt.generation(), static_cast<std::int16_t>(decimals), percent, false});
  }
  // A result's "%f" text, made from its millionths when first read.
  void setFixed(const FixedUnits& f) noexcept {
    Recipe r{};
    r.units = f.units;
    r.negative = f.negative;
    setRecipe(r);
  }
  // Whether the text is that "%f" text, answered without making either.
  bool holdsFixed(const FixedUnits& f) const {
    if (pending_) return !s_.recipe.fmt && s_.recipe.units == f.units && s_.recipe.negative == f.negative;
    char buf[32];
    return std::string_view(s_.text) == std::string_view(buf, fixedTextChars(f, buf));
  }
  // Whether the text is still to be made.
  bool pending() const noexcept { return pending_; }
  // Whether both hold the same text, or the same recipe, without making
  // either (a recipe and the text it makes count as different).
  bool sameAs(const LazyText& o) const noexcept {
    if (pending_ != o.pending_) return false;
    if (!pending_) return s_.text == o.s_.text;
    const Recipe& a = s_.recipe;
    const Recipe& b = o.s_.recipe;
    return std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number) && a.units == b.units &&
           a.fmt == b.fmt && a.generation == b.generation && a.decimals == b.decimals && a.percent == b.percent &&
           a.negative == b.negative;
  }

  const std::string& str() const {
    if (pending_) make();
    return s_.text;
  }
  // Reads as the text it stands for.
  operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
  operator std::string_view() const { return str(); }    // NOLINT(google-explicit-constructor)

  bool empty() const noexcept { return !pending_ && s_.text.empty(); }
  std::size_t size() const { return str().size(); }
  const char* data() const { return str().data(); }
  const char* c_str() const { return str().c_str(); }

  // Direct changes give the field a text of its own: a pending number is dropped.
  LazyText& operator=(const std::string& t) { return assign(t); }
  LazyText& operator=(std::string&& t) {
    ownText() = std::move(t);
    return *this;
  }
  LazyText& operator=(const char* t) { return assign(std::string_view(t)); }
  LazyText& operator=(std::string_view t) { return assign(t); }
  LazyText& assign(std::string_view t) {
    ownText().assign(t);
    return *this;
  }
  void clear() noexcept { ownText().clear(); }
  // The text to be written over in place: a pending one is dropped unmade.
  std::string& overwrite() noexcept { return ownText(); }
  LazyText& operator+=(std::string_view t) {
    madeText().append(t);
    return *this;
  }
  LazyText& operator+=(char c) {
    madeText().push_back(c);
    return *this;
  }

  friend bool operator==(const LazyText& a, std::string_view b) {
    if (b.empty()) return a.empty();
    return std::string_view(a.str()) == b;
  }
  friend bool operator==(const LazyText& a, const LazyText& b) { return a.str() == b.str(); }
  friend std::ostream& operator<<(std::ostream& os, const LazyText& d) { return os << d.str(); }

 private:
  struct Recipe {
    double number;                // a display's
    std::uint64_t units;          // a "%f" value's millionths
    const NumberFormatter* fmt;   // none for a "%f" value
    std::uint32_t generation;
    std::int16_t decimals;
    bool percent;
    bool negative;                // a "%f" value's sign
  };
  // The text or, until it is made, its recipe: a field grows by a flag only.
  union Storage {
    Storage() noexcept {}
    ~Storage() {}
    std::string text;
    Recipe recipe;
  };
  static_assert(sizeof(Recipe) <= sizeof(std::string), "a pending text takes no more room than a made one");

  void setRecipe(const Recipe& r) noexcept {
    if (!pending_) s_.text.~basic_string();
    s_.recipe = r;
    pending_ = true;
  }
  // The text, made if pending.
  std::string& madeText() {
    if (pending_) make();
    return s_.text;
  }
  // The text to be written over: a pending recipe becomes an empty text.
  std::string& ownText() noexcept {
    if (pending_) {
      new (&s_.text) std::string();
      pending_ = false;
    }
    return s_.text;
  }
  void make() const {
    const Recipe r = s_.recipe;
    new (&s_.text) std::string();
    pending_ = false;
    if (!r.fmt) {
      assignFixedText(s_.text, FixedUnits{r.units, r.negative});
      return;
    }
    r.fmt->formatInto(s_.text, r.number, r.decimals, r.generation);
    if (r.percent) s_.text += '%';
  }

  mutable Storage s_;
  mutable bool pending_ = false;
};

}  // namespace qbl
