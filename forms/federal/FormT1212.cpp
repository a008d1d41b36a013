// Form "T1212": statement of deferred security option benefits. The benefits
// deferred this year come from the T4 slips (box 53); the amount brought into
// income this year (line 6521) goes to T1 and to minimum tax, and may be
// entered only once Schedule 3 shows the shares disposed of.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Deferred security option benefits",
           innerColumn({"tax_year", FT_TEXT, "Tax year", "", 1})),
    innerColumn({"line1", FT_MONEY, "Deferred benefits at the end of the previous year", "1", 1}),
    innerColumn({"line6520", FT_MONEY, "Benefits deferred in the year (box 53 of your T4 slips)", "6520", 1, 0, 0}),
    outerColumn({"line3", FT_MONEY, "Total deferred benefits: line 1 plus line 6520", "3", 1}),
    innerColumn({"line6521", FT_MONEY, "Deferred benefits included in income in the year", "6521", 1, 0, 0}),
    outerColumn({"line6522", FT_MONEY, "Deferred benefits at the end of the year: line 3 minus line 6521", "6522", 1,
                 0, 0}),
};

constexpr Term kLine6520[] = {{"T4", "box53"}};
constexpr SumLine kSums[] = {{"line6520", kLine6520}};
constexpr Rule kRules[] = {
    {"line3", RuleOp::Sum, {"line1", "line6520"}},
    {"line6522", RuleOp::Net, {"line3", "line6521"}},
};

class FormT1212 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override { return field("line3")->numValue != 0 ? 0 : -1; }

  // An amount comes into income only with the dispositions on Schedule 3; a
  // 0 says nothing came in and is taken as it is.
  bool form_validate(FieldData& f) override {
    if (f.fieldName != "line6521") return true;
    Engine& e = eng();
    if (roundTextHalfAway(e.validValue, 0) == 0) return true;
    const int ret = taxpayer().index;
    if (e.getNum("line131", "S3", 0, ret) != 0 || e.getNum("line132", "S3", 0, ret) != 0) return true;
    e.setMsgBox("First enter lines 131 and 132 in Schedule 3.");
    return false;
  }

  void line6520_cal() { computeRow(*this, kSums[0]); }
};

class FormT1212s : public FormTypeOf<FormT1212> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<SumLine>(*this, kSums);
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1212::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT1212, kRules>(CALC(FormT1212, line6520));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1212", FormT1212s);

}  // namespace qbl
