// Form "ABIL": allowable business investment loss. The business investment
// loss of the year, less the capital gains deductions of earlier periods (each
// grossed up by the reciprocal of its period's inclusion rate), halved.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/formrows.h"

namespace qbl {
namespace {

constexpr FieldDef m(const char* name, const char* label, const char* line = "") {
  return {name, FT_MONEY, label, line, 1};
}

constexpr FieldDef kFields[] = {
    headed("Allowable business investment loss", m("lineA", "Business investment loss (line 228)", "A")),
    m("lineB", "Reduction of the business investment loss (line 15 below)", "B"),
    m("lineC", "Line A minus line B", "C"),
    outerColumn(m("lineD", "Allowable business investment loss: one half of line C (enter on line 217)", "D")),
    innerColumn(m("lineD_1", "Amount from line C", "")),
    headed("Reduction of the business investment loss",
           m("line1", "Line 1 amount multiplied by 2", "1")),
    m("line1_1", "Capital gains deductions claimed for 1985 to 1987", ""),
    m("line2", "Line 2 amount multiplied by 3/2", "2"),
    m("line2_1", "Capital gains deductions claimed for 1988 and 1989", ""),
    m("line3", "Line 3 amount multiplied by 4/3", "3"),
    m("line3_1", "Capital gains deductions claimed for 1990 to 1999", ""),
    m("line4", "Line 4 amount multiplied by 4/3", "4"),
    m("line4_1", "Capital gains deduction claimed for 2000", ""),
    m("line5", "Line 5 amount divided by the inclusion rate for 2000", "5"),
    m("line5_1", "Capital gains deduction claimed for 2000 at the 2000 inclusion rate", ""),
    m("line6", "Line 6 amount multiplied by 2", "6"),
    m("line6_1", "Capital gains deductions claimed for 2001 and later years", ""),
    outerColumn(m("line7", "Total of lines 1 to 6", "7")),
    m("line8", "Business investment losses of earlier years that reduced line 7", "8"),
    m("line9", "Amounts from earlier years that reduced line 7", "9"),
    m("line10", "Amounts from earlier years that reduced line 7", "10"),
    m("line11", "Amounts from earlier years that reduced line 7", "11"),
    m("line12", "Amounts from earlier years that reduced line 7", "12"),
    innerColumn(m("line13_1", "Total of lines 8 to 12", "")),
    outerColumn(m("line13", "Amount from line 13 above", "13")),
    outerColumn(m("line14", "Line 7 minus line 13 (if negative, enter \"0\")", "14")),
    outerColumn(m("line15", "Line A or line 14, whichever is less: enter on line B", "15")),
};

// The two numbers after the sources are a multiplier and a divisor, 1 when left out: line2 has 3
// and 2, so 2,000 in line2_1 gives 3,000, and lineD has 1 and 2, half of lineD_1. A field belongs
// either here or in the CALC list of calcTable, not in both.
constexpr Rule kRules[] = {
    {"lineA", RuleOp::Sum, {"T1+line228"}},
    {"lineB", RuleOp::Sum, {"line15"}},
    {"lineD_1", RuleOp::Sum, {"lineC"}},
    {"lineD", RuleOp::Sum, {"lineD_1"}, 1, 2},
    {"line1", RuleOp::Sum, {"line1_1"}, 2},
    {"line2", RuleOp::Sum, {"line2_1"}, 3, 2},
    {"line3", RuleOp::Sum, {"line3_1"}, 4, 3},
    {"line4", RuleOp::Sum, {"line4_1"}, 4, 3},
    {"line6", RuleOp::Sum, {"line6_1"}, 2},
    {"line13", RuleOp::Sum, {"line13_1"}},
    {"line14", RuleOp::Net, {"line7", "line13"}},
};

class FormABIL : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // line15 is tested as well because a reduction can use up the whole loss: with lineA 1,000 and
  // line14 4,000, line15 is 1,000 and lineD is 0, yet the answer is 0 and not -1.
  int printNum() override { return field("lineD")->numValue != 0 || field("line15")->numValue != 0 ? 0 : -1; }

  void lineC_cal() { result(fv("lineA") - fv("lineB")); }
  // The amount was deducted at the carried inclusion rate; without a rate
  // there is nothing to gross up.
  void line5_cal() {
    const double rate = fv("IR", "CARRY");
    if (rate == 0) return resultText("0");
    // At a rate of 0.5, a deduction of 5,000 is grossed up to 10,000.
    result(fv("line5_1") / rate);
  }
  void line7_cal() {
    result(fv("line1") + fv("line2") + fv("line3") + fv("line4") + fv("line5") + fv("line6"));
  }
  void line13_1_cal() { result(fv("line8") + fv("line9") + fv("line10") + fv("line11") + fv("line12")); }
  // The cap at lineA keeps lineC from going below zero, since line15 comes back into lineC through
  // lineB.
  void line15_cal() { result(std::min(fv("lineA"), fv("line14"))); }
};

class FormABILs : public FormTypeOf<FormABIL> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("lineC", {"lineA", "lineB"});
    links("line5", {"CARRY+IR", "line5_1"});
    links("line7", {"line1", "line2", "line3", "line4", "line5", "line6"});
    links("line13_1", {"line8", "line9", "line10", "line11", "line12"});
    links("line15", {"lineA", "line14"});
    // The fields of kRules take their sources from the rules themselves, so they have no links
    // call above.
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormABIL::calcTable() const {
  static const CalcTable t =
      calcTableWithRows<FormABIL, kRules>(CALC(FormABIL, lineC), CALC(FormABIL, line5), CALC(FormABIL, line7),
                                          CALC(FormABIL, line13_1), CALC(FormABIL, line15));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("ABIL", FormABILs);

}  // namespace qbl
