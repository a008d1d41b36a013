// The forms of a pension plan outside Canada ("RC267", "RC268", "RC269") share
// one shape: a deduction that T1 line 207 adds, a pension adjustment that T1
// line 206 adds, a few presets, and lines that are each the lesser, the sum or
// the product of a few others. Each form is its field table and its rows; the
// copy class below runs them.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "forms/formkit.h"

namespace qbl {

// The shapes a line of these forms takes, over the row's keys a, b, c, d.
enum class PlanOp {
  Least,          // the least of the keys given, taken in order
  Greater,        // a when it is greater than b, else b
  Sum,            // (a + b + c + d) * k
  Total,          // each key summed over every copy of its form
  Net,            // max(0, a - b - c - d)
  Product,        // a * b
  CappedSum,      // a + b, at most c
  WhenFlag,       // b when the flag a holds text, else 0
  NetUnlessFlag,  // 0 when the flag a holds text, else max(0, b - c)
  FirstChoice,    // the first choice entered, at most a; 0 when none is
};

// One choice of a FirstChoice line: taken when one of its tests is not 0.
struct PlanChoice {
  std::array<const char*, 2> tests{};
  const char* amount;
};

// A line of a foreign plan form: "field" of this copy or "FORM+field".
struct PlanRow {
  const char* field;
  PlanOp op;
  std::array<const char*, 4> src{};
  double k = 1;
  std::span<const PlanChoice> choices = {};
};

namespace plan {
inline double read(const FormData& c, std::string_view key) {
  const auto plus = key.find('+');
  return plus == std::string_view::npos ? c.fv(key) : c.fv(key.substr(plus + 1), key.substr(0, plus));
}
inline double total(const FormData& c, std::string_view key) {
  const auto plus = key.find('+');
  return c.fieldSumValue(key.substr(plus + 1), key.substr(0, plus));
}
}  // namespace plan

inline void computeRow(const FormData& c, const PlanRow& r) {
  auto at = [&](std::size_t i) { return r.src[i] ? plan::read(c, r.src[i]) : 0.0; };
  auto flagged = [&] { return !c.ftext(r.src[0]).empty(); };
  switch (r.op) {
    case PlanOp::Least: {
      double v = at(0);
      for (std::size_t i = 1; i < r.src.size(); ++i)
        if (r.src[i]) v = std::min(v, at(i));
      return c.result(v);
    }
    case PlanOp::Greater:
      return c.result(at(0) > at(1) ? at(0) : at(1));
    case PlanOp::Sum:
      return c.result((at(0) + at(1) + at(2) + at(3)) * r.k);
    case PlanOp::Total: {
      double v = 0;
      for (const char* key : r.src)
        if (key) v += plan::total(c, key);
      return c.result(v);
    }
    case PlanOp::Net:
      return c.result(std::max(0.0, at(0) - at(1) - at(2) - at(3)));
    case PlanOp::Product:
      return c.result(at(0) * at(1));
    case PlanOp::CappedSum: {
      const double v = at(0) + at(1);
      return c.result(v > at(2) ? at(2) : v);
    }
    case PlanOp::WhenFlag:
      return flagged() ? c.result(at(1)) : c.resultText("0");
    case PlanOp::NetUnlessFlag:
      return flagged() ? c.resultText("0") : c.result(std::max(0.0, at(1) - at(2)));
    case PlanOp::FirstChoice:
      for (const PlanChoice& choice : r.choices) {
        const bool entered = std::any_of(choice.tests.begin(), choice.tests.end(),
                                         [&](const char* t) { return t && plan::read(c, t) != 0; });
        if (entered) return c.result(std::min(at(0), plan::read(c, choice.amount)));
      }
      return c.resultText("0");
  }
}

inline void declareRow(FormBase& type, const PlanRow& r) {
  for (const char* s : r.src)
    if (s) type.links(r.field, {s});
  for (const PlanChoice& choice : r.choices) {
    for (const char* t : choice.tests)
      if (t) type.links(r.field, {t});
    type.links(r.field, {choice.amount});
  }
}

// One foreign plan form. Plan gives: fields (the field table), rows (its
// lines), fromPresets (the lines that read presets alone, worked out whenever
// the values start over), printed (the lines that put the copy in print when
// not 0) and keepZero (the entries whose keyed 0 stays shown: the review
// tells it from an empty line).
template <class Plan>
class ForeignPlanCopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return Plan::fields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = calcTableWithRows<ForeignPlanCopy, Plan::rows>();
    return t;
  }
  void init_value() override {
    for (const char* name : Plan::fromPresets)
      if (FieldData* f = field(name)) f->calculate();
    for (const char* name : Plan::keepZero)
      if (FieldData* f = field(name)) f->noAutoClear = true;
  }
  int printNum() override {
    for (const char* name : Plan::printed)
      if (const FieldData* f = field(name); f && f->numValue != 0) return 0;
    return -1;
  }
};

template <class Plan>
class ForeignPlanType : public FormTypeOf<ForeignPlanCopy<Plan>> {
 public:
  using FormTypeOf<ForeignPlanCopy<Plan>>::FormTypeOf;
  void add_cal_srcs() override { declareRows<PlanRow>(*this, Plan::rows); }
};

}  // namespace qbl
