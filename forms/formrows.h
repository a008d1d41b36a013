// Lines given once, as rows: the same row computes the line and declares its
// sources, so a line cannot read an amount it does not declare, nor declare one
// its formula forgot. Two shapes: a line that adds terms (SumLine) and a line
// of a few common shapes over up to four keys (Rule).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"

namespace qbl {

// ---------------------------------------------------------------- terms

// One term of a line: a field of this copy (form ""), of the first copy of
// another form (sum false) or summed over every copy of that form. A sign of 0
// only makes the line recompute.
struct Term {
  const char* form;
  const char* field;
  double sign = 1;
  bool sum = true;
};

inline constexpr bool kFirst = false;

// The signed sum of the terms, read in the calculation under way.
inline double termsTotal(const FormData& c, std::span<const Term> terms) {
  double v = 0;
  for (const Term& t : terms) {
    if (t.sign == 0) continue;
    const std::string_view form = t.form;
    v += t.sign * (form.empty() ? c.fv(t.field) : t.sum ? c.fieldSumValue(t.field, form) : c.fv(t.field, form));
  }
  return v;
}

// Declares every term as a source of dest, for the copy being declared.
inline void declareTerms(FormBase& type, std::string_view dest, std::span<const Term> terms) {
  for (const Term& t : terms) type.add_field_src(dest, t.field, t.form);
}

// A line that is the signed sum of its terms.
struct SumLine {
  const char* field;
  std::span<const Term> terms;
};

inline void computeRow(const FormData& c, const SumLine& row) { c.result(termsTotal(c, row.terms)); }
inline void declareRow(FormBase& type, const SumLine& row) { declareTerms(type, row.field, row.terms); }

// ---------------------------------------------------------------- rules

enum class RuleOp {
  Sum,      // (a + b + c + d) * k / div
  Net,      // max(0, a - b - c)
  Less,     // a - b - c, below 0 too
  Product,  // a * b; with a province, only there, else 0
  Child,    // k when a is above rank, else 0
  Extra,    // k for each unit of a above rank, else 0
};

// A line of one of the shapes above over up to four keys: "field" of this
// copy or "FORM+field" of another form's first copy.
struct Rule {
  const char* field;
  RuleOp op;
  std::array<const char*, 4> src{};
  double k = 1;
  double div = 1;
  int rank = 0;
  const char* province = nullptr;
};

// What a rule with a province declares so that a move recomputes it.
inline constexpr const char* kRuleProvinceSource = "ID+dec31_province_internal";

// The province a rule tests: the copy's own reader when its form has one,
// else the province of residence the program holds.
template <class Copy>
std::string ruleProvince(const Copy& c) {
  if constexpr (requires { c.province(); })
    return std::string(c.province());
  else
    return c.eng().currProvince;
}

template <class Copy>
void computeRow(const Copy& c, const Rule& r) {
  auto at = [&](std::size_t i) -> double {
    if (!r.src[i]) return 0.0;
    const std::string_view key = r.src[i];
    const auto plus = key.find('+');
    return plus == std::string_view::npos ? c.fv(key) : c.fv(key.substr(plus + 1), key.substr(0, plus));
  };
  const double a = at(0);
  // A zero the shape forces is stored as "0".
  switch (r.op) {
    case RuleOp::Sum:
      return c.result((a + at(1) + at(2) + at(3)) * r.k / r.div);
    case RuleOp::Net:
      return c.result(std::max(0.0, a - at(1) - at(2)));
    case RuleOp::Less:
      return c.result(a - at(1) - at(2));
    case RuleOp::Product:
      if (r.province && ruleProvince(c) != r.province) return c.resultText("0");
      return c.result(a * at(1));
    case RuleOp::Child:
      return a > r.rank ? c.result(r.k) : c.resultText("0");
    case RuleOp::Extra:
      return a > r.rank ? c.result(r.k * (a - r.rank)) : c.resultText("0");
  }
}

inline void declareRow(FormBase& type, const Rule& r) {
  for (const char* s : r.src)
    if (s) type.links(r.field, {s});
  if (r.province) type.links(r.field, {kRuleProvinceSource});
}

// ---------------------------------------------------------------- tables of rows

// Declares the sources of every row, for the copy being declared.
template <class Row>
void declareRows(FormBase& type, std::span<const Row> rows) {
  for (const Row& r : rows) declareRow(type, r);
}

// "field_cal", kept for the run: calculation tables hold method names by view.
inline const char* calcMethodName(std::string_view field) {
  static std::deque<std::string> names;
  return names.emplace_back(std::string(field) + "_cal").c_str();
}

template <class Copy, const auto& Rows, std::size_t I>
void rowMethod(FormData& f) {
  computeRow(static_cast<const Copy&>(f), Rows[I]);
}

// The calculation table of a copy class: its own methods, then one method per
// row of Rows, named after the row's field.
template <class Copy, const auto& Rows, class... Methods>
CalcTable calcTableWithRows(Methods... methods) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return CalcTable{methods..., CalcEntry{calcMethodName(Rows[I].field), &rowMethod<Copy, Rows, I>, nullptr}...};
  }(std::make_index_sequence<std::size(Rows)>{});
}

}  // namespace qbl
