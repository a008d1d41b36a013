// Form "T929": disability supports deduction. Up to ten expenses less their
// reimbursements, limited to earned income plus the part of other income that
// a weekly allowance and a fixed ceiling let count. Line 12 is T1 line 215.
//
// Only line 12 exists until the form is first used.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr int kExpenseRows = 10;
constexpr double kWeeklyAmount = 375;
constexpr double kOtherIncomeCeiling = 15000;
constexpr double kMaxWeeks = 52;

// ---------------------------------------------------------------- fields

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kLines[] = {
    headed("Calculating your deduction", outerColumn(money("line1", "Total of the expenses", "1"))),
    outerColumn(money("line2", "Total of the reimbursements", "2")),
    outerColumn(money("line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3")),
    outerColumn(money("line4", "Earned income", "4")),
    innerColumn(money("line5", "Total income (line 150) minus the deductions on lines 207 to 235", "5")),
    innerColumn(money("line6", "Amount from line 4", "6")),
    outerColumn(money("line7", "Line 5 minus line 6 (if negative, enter \"0\")", "7")),
    innerColumn(inner({"line8_1", FT_NUMBER, "Number of weeks of attendance at a school or university", "8", 1})),
    innerColumn(inner({"line8", FT_MONEY, "Amount per week", "8", 1, 0, -1, amountText<kWeeklyAmount>})),
    outerColumn(money("line9", "Line 8 multiplied by the number of weeks", "9")),
    outerColumn(money("line10", "The least of line 7, line 9 and $15,000", "10")),
    outerColumn(money("line11", "Add lines 4 and 10", "11")),
    outerColumn({"line12", FT_MONEY, "The lesser of lines 3 and 11: disability supports deduction", "12", 1}),
};

std::string cell(std::string_view prefix, int row) { return std::string(prefix) + std::to_string(row); }

// The expense rows, row by row, then the lines. Line 12, the only field
// before the form is used, is declared first all the same.
const std::vector<FieldDef>& fields() {
  static std::deque<std::string> texts;  // row names and labels; never moved
  static const std::vector<FieldDef> table = [] {
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> t;
    for (int r = 1; r <= kExpenseRows; ++r) {
      const std::string row = "Expense " + std::to_string(r) + ": ";
      FieldDef service = inGrid("expense", inner({keep(cell("service", r)), FT_TEXT,
                                                  keep(row + "type of expense and name of the payee"), "", 1, 0,
                                                  -1, nullptr, FF_CHART}));
      if (r == 1) service.heading = "Disability supports expenses";
      t.push_back(service);
      t.push_back(inGrid("expense", inner({keep(cell("amount", r)), FT_MONEY, keep(row + "amount paid"), "", 1, 0,
                                           -1, nullptr, FF_CHART})));
      t.push_back(inGrid("expense", inner({keep(cell("reimburse", r)), FT_MONEY, keep(row + "amount reimbursed"),
                                           "", 1, 0, -1, nullptr, FF_CHART})));
    }
    t.insert(t.end(), std::begin(kLines), std::end(kLines));
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------- sources

// Employment, other employment, disability benefits and self-employment.
constexpr const char* kEarned[] = {"line101", "line104", "line152", "line135",
                                   "line137", "line139", "line141", "line143"};
// The deductions from total income this one follows (line 214 included).
constexpr const char* kDeductions[] = {"line207", "line208", "line212", "line214", "line217",
                                       "line219", "line220", "line221", "line222", "line224",
                                       "line229", "line231", "line232", "line235"};

constexpr Rule kRules[] = {
    {"line3", RuleOp::Net, {"line1", "line2"}},
    {"line6", RuleOp::Sum, {"line4"}},
    {"line7", RuleOp::Net, {"line5", "line6"}},
    {"line9", RuleOp::Product, {"line8_1", "line8"}},
    {"line11", RuleOp::Sum, {"line4", "line10"}},
};

class FormT929 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  int printNum() override {
    if (parent->internalField) return -1;
    const FieldData* f = field("line12");
    return f && f->numValue != 0 ? 0 : -1;
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line8_1" && leadingNumber(text) > kMaxWeeks) return {"Can't be greater than 52."};
    return {};
  }

  void line1_cal() { result(rowTotal("amount")); }
  void line2_cal() { result(rowTotal("reimburse")); }
  void line4_cal() {
    double v = fieldSumValue("earnedIncome", "T4A");
    for (const char* line : kEarned) v += fv(line, "T1");
    result(std::max(0.0, v));
  }
  void line5_cal() {
    double v = fv("line150", "T1");
    for (const char* line : kDeductions) v -= fv(line, "T1");
    result(v);
  }
  void line10_cal() { result(std::min({fv("line7"), fv("line9"), kOtherIncomeCeiling})); }
  void line12_cal() { result(std::min(fv("line3"), fv("line11"))); }

 private:
  double rowTotal(std::string_view prefix) const {
    double v = 0;
    for (int r = 1; r <= kExpenseRows; ++r) v += fv(cell(prefix, r));
    return v;
  }
};

class FormT929s : public LazyFormTypeOf<FormT929> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (int r = 1; r <= kExpenseRows; ++r) {
      add_field_src("line1", cell("amount", r));
      add_field_src("line2", cell("reimburse", r));
    }
    for (const char* line : kEarned) add_field_src("line4", line, "T1");
    links("line4", {"T4A+earnedIncome"});
    add_field_src("line5", "line150", "T1");
    for (const char* line : kDeductions) add_field_src("line5", line, "T1");
    declareRows<Rule>(*this, kRules);
    links("line10", {"line7", "line9"});
    links("line12", {"line3", "line11"});
  }
};

const CalcTable& FormT929::calcTable() const {
  static const CalcTable t =
      calcTableWithRows<FormT929, kRules>(CALC(FormT929, line1), CALC(FormT929, line2), CALC(FormT929, line4),
                                          CALC(FormT929, line5), CALC(FormT929, line10), CALC(FormT929, line12));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T929", FormT929s);

}  // namespace qbl
