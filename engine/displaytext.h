// A field's display text. A computed amount's display is seldom read before
// the next recomputation replaces it, so a number's display is kept as what
// makes it (the number, its decimals, the separators' generation) and made on
// its first read. Emptiness needs no text: the blank rule decides it when the
// number is stored, and a made number is never empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/numtext.h"

namespace qbl {

class DisplayText {
 public:
  DisplayText() noexcept { new (&s_.text) std::string(); }
  DisplayText(const DisplayText& o) : pending_(o.pending_) {
    if (pending_)
      s_.recipe = o.s_.recipe;
    else
      new (&s_.text) std::string(o.s_.text);
  }
  DisplayText& operator=(const DisplayText& o) {
    if (this == &o) return *this;
    if (o.pending_)
      setRecipe(o.s_.recipe);
    else
      ownText() = o.s_.text;
    return *this;
  }
  ~DisplayText() {
    if (!pending_) s_.text.~basic_string();
  }

  // The display of v with `decimals` decimals ("%" after it for a percent),
  // grouped by fmt's separators as they stand now, made when first read.
  // fmt must outlive the display's last read.
  void setNumber(double v, int decimals, bool percent, const NumberFormatter& fmt) noexcept {
    setRecipe(Recipe{v, &fmt, fmt.generation(), static_cast<std::int32_t>(decimals), percent});
  }
  // Whether the text is still to be made.
  bool pending() const noexcept { return pending_; }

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
  DisplayText& operator=(const std::string& t) { return assign(t); }
  DisplayText& operator=(std::string&& t) {
    ownText() = std::move(t);
    return *this;
  }
  DisplayText& operator=(const char* t) { return assign(std::string_view(t)); }
  DisplayText& operator=(std::string_view t) { return assign(t); }
  DisplayText& assign(std::string_view t) {
    ownText().assign(t);
    return *this;
  }
  void clear() noexcept { ownText().clear(); }
  DisplayText& operator+=(std::string_view t) {
    madeText().append(t);
    return *this;
  }
  DisplayText& operator+=(char c) {
    madeText().push_back(c);
    return *this;
  }

  friend bool operator==(const DisplayText& a, std::string_view b) {
    if (b.empty()) return a.empty();
    return std::string_view(a.str()) == b;
  }
  friend bool operator==(const DisplayText& a, const DisplayText& b) { return a.str() == b.str(); }
  friend std::ostream& operator<<(std::ostream& os, const DisplayText& d) { return os << d.str(); }

 private:
  struct Recipe {
    double number;
    const NumberFormatter* fmt;
    std::uint32_t generation;
    std::int32_t decimals;
    bool percent;
  };
  // The text or, until it is made, its recipe: a field grows by a flag only.
  union Storage {
    Storage() noexcept {}
    ~Storage() {}
    std::string text;
    Recipe recipe;
  };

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
    r.fmt->formatInto(s_.text, r.number, r.decimals, r.generation);
    if (r.percent) s_.text += '%';
  }

  mutable Storage s_;
  mutable bool pending_ = false;
};

}  // namespace qbl
