// Form "RC359": tax on excess employees profit-sharing plan amounts. The box 41
// amounts of the T4PS slips, less 20 % of the amount the employee enters on
// line 2 (after line 3), are the excess (T1 line 229 deducts it); the special
// tax on it is charged at the rate of the province of residence (S1 line 418).
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/splitincome.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Tax on excess employees profit sharing plan amounts",
           outerColumn({"line6821", FT_MONEY, "Excess EPSP amount: line 1 minus line 6 (if negative, enter \"0\")",
                        "6821", 1})),
    outerColumn({"line10", FT_MONEY, "Tax on excess EPSP amounts: line 8 multiplied by line 9", "10", 1}),
    headed("Identification", {"last_name", FT_TEXT, "Last name", "", 1}),
    {"first_name", FT_TEXT, "First name", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    headed("Excess EPSP amount",
           innerColumn({"line1", FT_MONEY,
                        "Box 41 of your T4PS slips on which box 40 is answered yes (specified employee)", "1", 1})),
    innerColumn({"line2", FT_MONEY, "Salary received in the year from the employer who made the EPSP contributions",
                 "2", 1}),
    innerColumn({"line3", FT_MONEY, "Amount subtracted from line 2", "3", 1}),
    innerColumn({"line4", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "4", 1}),
    innerColumn({"line5", FT_PERCENT, "Factor applied to line 4", "5", 1, 0, -1, "20"}),
    noRow({"line6_1", FT_MONEY, "Line 4 multiplied by line 5", "", 1}),
    innerColumn({"line6", FT_MONEY, "Line 4 multiplied by line 5", "6", 1}),
    headed("Tax on the excess amount", innerColumn({"line8", FT_MONEY, "Excess EPSP amount (line 6821)", "8", 1})),
    innerColumn({"line9", FT_PERCENT, "Tax rate for your province or territory of residence", "9", 1, 0, 2, "47"}),
};

constexpr Rule kRules[] = {
    {"line4", RuleOp::Net, {"line2", "line3"}},
    {"line6_1", RuleOp::Product, {"line4", "line5"}},
    {"line6", RuleOp::Sum, {"line6_1"}},
    {"line6821", RuleOp::Net, {"line1", "line6"}},
    {"line8", RuleOp::Sum, {"line6821"}},
    {"line10", RuleOp::Product, {"line8", "line9"}},
};

class FormRC359 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override {
    for (const char* name : {"line6821", "line10"})
      if (const FieldData* f = field(name); f && f->numValue != 0) return 0;
    return -1;
  }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line1_cal() { result(fieldSumValue("box41_1", "T4PS")); }
  // The rate is the percentage itself: the field holds it as a fraction.
  void line9_cal() { result(profitSharingRate(province())); }
};

class FormRC359s : public FormTypeOf<FormRC359> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("first_name", {"ID+first_name"});
    links("last_name", {"ID+last_name"});
    links("SIN", {"ID+SIN"});
    links("line1", {"T4PS+box41_1"});
    links("line9", {"ID+dec31_province_internal"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormRC359::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormRC359, kRules>(
      CALC(FormRC359, first_name), CALC(FormRC359, last_name), CALC(FormRC359, SIN), CALC(FormRC359, line1),
      CALC(FormRC359, line9));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC359", FormRC359s);

}  // namespace qbl
