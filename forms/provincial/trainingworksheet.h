// The two British Columbia employer credits ("T10141" training, "T10142"
// shipbuilding): a summary form adding three credits over every copy of its
// worksheet, and the worksheet, one copy per trainee, computing the three
// credits by preset rates and fixed caps. Both pairs are this one shape; each
// form gives its field table and its lines.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "forms/provincial/creditforms.h"

namespace qbl::training {

enum class WorksheetOp {
  Capped,    // a * b, at most cap
  Sum,       // a + b
  Product,   // a * b
  Eligible,  // a + b while "eligible" holds any text, else 0
};

// One computed line of a worksheet copy; it reads and declares its two
// sources (and "eligible" when it depends on it or recomputes with it).
struct WorksheetLine {
  const char* field;
  WorksheetOp op;
  std::array<const char*, 2> src{};
  double cap = 0;
  bool watchesEligible = false;
};

inline constexpr const char* kEligible = "eligible";

template <class Copy>
void computeRow(const Copy& c, const WorksheetLine& l) {
  auto at = [&](std::size_t i) { return l.src[i] ? c.fv(l.src[i]) : 0.0; };
  switch (l.op) {
    case WorksheetOp::Capped:
      return c.result(std::min(at(0) * at(1), l.cap));
    case WorksheetOp::Sum:
      return c.result(at(0) + at(1));
    case WorksheetOp::Product:
      return c.result(at(0) * at(1));
    case WorksheetOp::Eligible:
      if (c.ftext(kEligible).empty()) return c.result(0);
      return c.result(at(0) + at(1));
  }
}

inline void declareRow(FormBase& type, const WorksheetLine& l) {
  for (const char* s : l.src)
    if (s) type.links(l.field, {s});
  if (l.op == WorksheetOp::Eligible || l.watchesEligible) type.links(l.field, {kEligible});
}

// A worksheet copy: its table and its lines.
template <const auto& Fields, const auto& Lines>
class WorksheetCopy : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = creditCalcTableWithRows<WorksheetCopy, Lines>(credit());
    return t;
  }
};

template <const auto& Fields, const auto& Lines>
class WorksheetType : public CreditFormTypeOf<WorksheetCopy<Fields, Lines>> {
 public:
  using CreditFormTypeOf<WorksheetCopy<Fields, Lines>>::CreditFormTypeOf;

 protected:
  void declareLinks() override { declareRows<WorksheetLine>(*this, Lines); }
};

// The summary's line that a worksheet line feeds, summed over every copy:
// the credit table says which.
constexpr Term summedFeed(std::string_view to) {
  const CreditReading r = creditFeedTo(to);
  return Term{r.form->name, r.feed->from, 1, r.feed->summed};
}

// A summary copy: three sums over the worksheet and their total.
template <const auto& Fields, const auto& Sums>
class SummaryCopy : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = creditCalcTableWithRows<SummaryCopy, Sums>(credit());
    return t;
  }
};

template <const auto& Fields, const auto& Sums>
class SummaryType : public CreditFormTypeOf<SummaryCopy<Fields, Sums>> {
 public:
  using CreditFormTypeOf<SummaryCopy<Fields, Sums>>::CreditFormTypeOf;

 protected:
  void declareLinks() override { declareRows<SumLine>(*this, Sums); }
};

// Field rows.
constexpr FieldDef inner(FieldDef d) { return creditInner(d); }
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}
constexpr FieldDef rate(const char* name, const char* line, const char* start, int dec = -1) {
  return innerColumn(inner({name, FT_PERCENT, "Rate", line, 1, 0, dec, start}));
}

}  // namespace qbl::training
