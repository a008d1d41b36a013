// What a reader gives: nothing, a number or a text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/numtext.h"

namespace qbl {

// A value that is either nothing, a number or a text (the readers' results).
struct Value {
  enum class Kind : std::uint8_t { Null, Num, Text };
  Kind kind = Kind::Null;
  double num = 0;
  std::string text;

  static Value null() { return {}; }
  static Value number(double d) { return Value{Kind::Num, d, {}}; }
  static Value str(std::string s) { return Value{Kind::Text, 0, std::move(s)}; }

  bool isNull() const { return kind == Kind::Null; }
  bool isText() const { return kind == Kind::Text; }
  bool isNum() const { return kind == Kind::Num; }
  // A text reads as its leading number; nothing reads 0.
  double asNumber() const { return kind == Kind::Num ? num : kind == Kind::Text ? leadingNumber(text) : 0.0; }
  // A number reads as "%f"; nothing reads "".
  std::string asText() const { return kind == Kind::Text ? text : kind == Kind::Num ? formatF(num) : std::string(); }
};

}  // namespace qbl
