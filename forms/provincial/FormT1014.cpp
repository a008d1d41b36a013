// Form "T1014": the British Columbia training tax credit an individual
// claims. Two pairs of credit amounts are added up; a person who claims the
// disability amount for self (S1) or ticks the Indian mark adds an enhanced
// credit of 50 %. The total (line 16) goes to BC479 line 6055.
#include <algorithm>

#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr int kWhole = 0;
// The part of the enhanced base beyond line 8 is at most this.
constexpr double kEnhancedExtra = 2000;

constexpr FieldDef inner(FieldDef d) { return creditInner(d); }
constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1) {
  return inner({name, FT_MONEY, label, line, page, 0, dec});
}

constexpr FieldDef kFields[] = {
    headed("Basic credit", innerColumn(money("line1", "Basic tax credit for level 1 or 2 completed", "1", 1))),
    innerColumn(money("line2", "Basic tax credit for level 3 or 4 completed", "2", 1)),
    outerColumn(money("line6343", "Line 1 plus line 2", "6343", 1, kWhole)),
    headed("Completion credit", innerColumn(money("line6344", "Completion tax credit for level 3", "6344", 1, kWhole))),
    innerColumn(money("line6345", "Completion tax credit for level 4", "6345", 1, kWhole)),
    outerColumn(money("line6", "Line 6344 plus line 6345", "6", 1)),
    headed("Enhanced credit",
           inner({"indian", FT_TEXT, "You are registered under the Indian Act (tick if so)", "", 1, ST_MARK})),
    innerColumn(money("line7", "Amount from line 6343", "7", 1)),
    innerColumn(money("line8", "Amount from line 6", "8", 1)),
    innerColumn(money("line9", "Other basic and completion amounts for the enhanced credit", "9", 1)),
    innerColumn(money("line10", "Lines 7, 8 and 9 (at most line 8 plus $2,000)", "10", 1)),
    innerColumn(inner({"line11", FT_PERCENT, "Rate", "11", 1, 0, -1, "50"})),
    outerColumn(money("line6346", "Enhanced tax credit: line 10 multiplied by the rate", "6346", 1, kWhole)),
    headed("Training tax credit", innerColumn(money("line13", "Basic tax credit (line 6343)", "13", 2))),
    innerColumn(money("line14", "Completion tax credit (line 6)", "14", 2)),
    innerColumn(money("line15", "Enhanced tax credit (line 6346)", "15", 2)),
    outerColumn({"line16", FT_MONEY, "Training tax credit: lines 13 to 15 (line 6055 of form BC479)", "16", 2}),
    headed("Date", inner({"year", FT_TEXT, "Year", "", 2})),
    inner({"month", FT_TEXT, "Month", "", 2}),
    inner({"day", FT_TEXT, "Day", "", 2}),
};

constexpr Rule kRules[] = {
    {"line6343", RuleOp::Sum, {"line1", "line2"}},
    {"line6", RuleOp::Sum, {"line6344", "line6345"}},
    {"line6346", RuleOp::Product, {"line10", "line11"}},
    {"line13", RuleOp::Sum, {"line6343"}},
    {"line14", RuleOp::Sum, {"line6"}},
    {"line15", RuleOp::Sum, {"line6346"}},
    {"line16", RuleOp::Sum, {"line13", "line14", "line15"}},
};

class FormT1014 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The enhanced credit is open to a person claiming the disability amount
  // for self or ticking the Indian mark.
  bool enhanced() const {
    const bool disability = !ftext("claim316", "S1").empty();
    const bool indian = !ftext("indian").empty();
    return disability || indian;
  }
  void line7_cal() { enhanced() ? result(fv("line6343")) : result(0); }
  void line8_cal() { enhanced() ? result(fv("line6")) : result(0); }
  void line10_cal() {
    if (!enhanced()) return result(0);
    const double line8 = fv("line8");
    result(std::min(fv("line7") + line8 + fv("line9"), line8 + kEnhancedExtra));
  }
};

constexpr const char* kOpenSources[] = {"S1+claim316", "indian"};

class FormT1014s : public CreditFormTypeOf<FormT1014> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  void declareLinks() override {
    declareRows<Rule>(*this, kRules);
    links("line7", {"line6343"});
    links("line8", {"line6"});
    links("line10", {"line7", "line8", "line9"});
    for (const char* line : {"line7", "line8", "line10"})
      for (const char* key : kOpenSources) links(line, {key});
  }
};

const CalcTable& FormT1014::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT1014, kRules>(
      *creditForm("T1014"), CALC(FormT1014, line7), CALC(FormT1014, line8), CALC(FormT1014, line10));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1014", FormT1014s);

}  // namespace qbl
