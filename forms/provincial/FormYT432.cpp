// Form "YT432": Yukon First Nations tax, one copy per return. A person living
// on the Settlement Land of a Self-Governing Yukon First Nation (a First Nation
// code on form ID) pays 95% of the federal tax and 95% of the Yukon tax after
// the Yukon credits to the First Nation: the return takes the federal share
// into line 441 and the total into line 432. Without a code every amount is 0.
//
// The two rates and the three results are built with the return (T1, T2209
// and YT479 read them); the working lines when the form is first used.
#include <algorithm>

#include "engine/severaljurisdictions.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 1};
}
constexpr FieldDef rate(const char* name, const char* label, const char* line) {
  return {name, FT_PERCENT, label, line, 1, 0, -1, "95"};
}

constexpr FieldDef kFields[] = {
    headed("First Nation's share of the federal tax",
           inner(innerColumn(money("line1",
                                   "Basic federal tax (line 429 of Schedule 1), or federal tax for minimum tax "
                                   "purposes (line 102 of form T691)",
                                   "1")))),
    innerColumn(rate("line2", "Share of the federal tax", "2")),
    inner(noRow(money("line3_1", "Line 1 multiplied by line 2", ""))),
    outerColumn(money("line3", "Line 1 multiplied by line 2 (enter on line 441 of your return)", "3")),
    headed("First Nation's share of the Yukon tax",
           inner(innerColumn(money("line4", "Yukon tax (line 54 of form YT428)", "4")))),
    inner(innerColumn(money("line5", "Yukon credits (line 21 of form YT479)", "5"))),
    inner(innerColumn(money("line6", "Line 4 minus line 5 (if negative, enter \"0\")", "6"))),
    inner(innerColumn(rate("line7", "Share of the Yukon tax", "7"))),
    inner(noRow(money("line8_1", "Line 6 multiplied by line 7", ""))),
    outerColumn(money("line8", "Line 6 multiplied by line 7", "8")),
    headed("Total",
           outerColumn(money("line9", "Yukon First Nations tax: line 3 plus line 8 (enter on line 432 of your return)",
                             "9"))),
};

// The lines that only take off or copy.
constexpr Rule kRules[] = {
    {"line3", RuleOp::Sum, {"line3_1"}},
    {"line6", RuleOp::Net, {"line4", "line5"}},
    {"line8_1", RuleOp::Product, {"line6", "line7"}},
    {"line8", RuleOp::Sum, {"line8_1"}},
    {"line9", RuleOp::Sum, {"line3", "line8"}},
};

class FormYT432 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, also when the next one lives elsewhere.
    if (eng().clearing) emptyComputed();
  }

  // Printed for a Yukon resident who owes the tax. The province is this
  // return's own: the two people of a couple may live in two jurisdictions.
  int printNum() override {
    const FieldData* total = field("line9");
    return province() == "YT" && total && total->numValue != 0 ? 0 : -1;
  }

  bool firstNation() const { return !ftext("YT_first_nation_ID", "ID").empty(); }

  void line1_cal() {
    if (!firstNation()) return resultText("0");
    // Minimum tax on the Yukon side makes the federal minimum tax the base.
    if (fv("line51", "YT428") != 0) return result(fv("line102", "T691"));
    result(fv("line429", "S1"));
  }
  void line3_1_cal() {
    const double v = fv("line1") * fv("line2");
    result(filesInSeveralJurisdictions(*this) ? v * fv("column5_YT", "T2203") : v);
  }
  void line4_cal() {
    if (!firstNation()) return resultText("0");
    result(filesInSeveralJurisdictions(*this) ? fv("line29", "YT428MJ") : fv("line54", "YT428"));
  }
  void line5_cal() {
    if (!firstNation()) return resultText("0");
    result(fv("line21", "YT479"));
  }
};

class FormYT432s : public FormTypeOf<FormYT432> {
 public:
  using FormTypeOf::FormTypeOf;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<Rule>(*this, kRules);
    links("line1", {"ID+YT_first_nation_ID", "S1+line429", "YT428+line51", "T691+line102"});
    links("line3_1", {"ID+self_employ_province", "line1", "line2", "T2203+column5_YT"});
    links("line4", {"ID+YT_first_nation_ID", "ID+self_employ_province", "YT428MJ+line29", "YT428+line54"});
    links("line5", {"ID+YT_first_nation_ID", "YT479+line21"});
  }
};

const CalcTable& FormYT432::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormYT432, kRules>(
      CALC(FormYT432, line1), CALC(FormYT432, line3_1), CALC(FormYT432, line4), CALC(FormYT432, line5));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("YT432", FormYT432s);

}  // namespace qbl
