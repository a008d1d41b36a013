// Lines that add and subtract amounts, floored at 0 or not, or take the
// lesser of two, given once as rows: the row computes the line and declares
// its sources, as the rows of forms/formrows.h do.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "forms/formrows.h"

namespace qbl::amountlines {

enum class Shape {
  Total,    // the signed sum
  Floored,  // the signed sum, 0 when negative
  Lesser,   // the first key unless the second is smaller
};

// A key is "field" of this copy, "FORM+field" of another form's first copy or
// "FORM*field" summed over that form's copies; a leading '-' subtracts it.
// The result is the shape's amount times k / div.
struct Line {
  const char* field;
  Shape shape;
  std::array<const char*, 10> src{};
  double k = 1;
  double div = 1;
};

struct Key {
  double sign = 1;
  std::string_view form, field;
  bool summed = false;
};

constexpr Key parseKey(std::string_view key) {
  Key k;
  if (key.starts_with('-')) {
    k.sign = -1;
    key.remove_prefix(1);
  }
  if (const auto at = key.find_first_of("+*"); at != std::string_view::npos) {
    k.form = key.substr(0, at);
    k.field = key.substr(at + 1);
    k.summed = key[at] == '*';
  } else {
    k.field = key;
  }
  return k;
}

template <class Copy>
double keyValue(const Copy& c, const char* key) {
  const Key k = parseKey(key);
  const double v = k.summed ? c.fieldSumValue(k.field, k.form) : c.fv(k.field, k.form);
  return k.sign * v;
}

template <class Copy>
void computeRow(const Copy& c, const Line& line) {
  double v = 0;
  if (line.shape == Shape::Lesser) {
    const double a = keyValue(c, line.src[0]), b = keyValue(c, line.src[1]);
    v = b < a ? b : a;
  } else {
    for (const char* key : line.src)
      if (key) v += keyValue(c, key);
  }
  v = v * line.k / line.div;
  if (line.shape == Shape::Floored) v = std::max(0.0, v);
  c.result(v);
}

inline void declareRow(FormBase& type, const Line& line) {
  for (const char* key : line.src) {
    if (!key) continue;
    const Key k = parseKey(key);
    type.add_field_src(line.field, k.field, k.form);
  }
}

}  // namespace qbl::amountlines
