// Form "BC479": British Columbia credits. The sales tax credit on the
// family's adjusted net income, the seniors' home renovation credit on the
// eligible amount of BC(S12), the capped venture capital credit and the
// credits of the mining, training and shipbuilding forms; the total is T1
// line 479. Under multiple jurisdictions, for a person living elsewhere, only
// the venture capital credit counts.
//
// Built whole with the return: the claim that only one person of a couple
// makes is emptied by a return file before its values are read, so the form
// must be there when it is.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"
#include "forms/provincial/familyincome.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kSalesCredit = 75;  // the person, and the spouse
constexpr double kThresholdSingle = 15000;
constexpr double kThresholdCouple = 18000;
constexpr double kSalesReduction = 0.02;
constexpr double kRenovationRate = 0.1;
constexpr double kVentureMax = 60000;
constexpr int kSalesMinAge = 14;

constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1) {
  return {name, FT_MONEY, label, line, page, 0, dec, nullptr};
}
constexpr FieldDef box(const char* name, const char* label, const char* line, int page) {
  return {name, FT_TEXT, label, line, page, 0, -1, nullptr};
}

constexpr FieldDef kFields[] = {
    headed("Adjusted family net income: you",
           innerColumn(money("col1_line1", "Net income (line 236) minus the amount on line 5230 of Schedule 3", "1",
                             1))),
    innerColumn(money("col1_line2", "UCCB and RDSP repayments (lines 213 and 232)", "2", 1)),
    innerColumn(money("col1_line3", "Line 1 plus line 2", "3", 1)),
    innerColumn(money("col1_line4", "UCCB and RDSP income (lines 117 and 125)", "4", 1)),
    innerColumn(money("col1_line5", "Adjusted net income: line 3 minus line 4 (if negative, enter \"0\")", "5", 1)),
    headed("Adjusted family net income: your spouse or common-law partner",
           innerColumn(money("col2_line1", "Net income minus the amount on line 5230 of Schedule 3", "1", 1))),
    innerColumn(money("col2_line2", "UCCB and RDSP repayments", "2", 1)),
    innerColumn(money("col2_line3", "Line 1 plus line 2", "3", 1)),
    innerColumn(money("col2_line4", "UCCB and RDSP income", "4", 1)),
    innerColumn(money("col2_line5", "Adjusted net income: line 3 minus line 4 (if negative, enter \"0\")", "5", 1)),
    outerColumn(money("line6", "Adjusted family net income: add both amounts on line 5", "6", 1)),
    headed("British Columbia sales tax credit",
           outerColumn(money("line7", "Income threshold ($18,000 with a spouse, else $15,000)", "7", 1))),
    outerColumn(money("line8", "Line 6 minus line 7 (if negative, enter \"0\")", "8", 1)),
    innerColumn(money("line6033", "Basic sales tax credit", "6033", 1, 0)),
    innerColumn(money("line6035", "Sales tax credit for your spouse or common-law partner", "6035", 1, 0)),
    outerColumn(money("line11", "Add lines 6033 and 6035", "11", 1)),
    noRow(money("line12_1", "Amount from line 8", "", 1)),
    outerColumn(money("line12", "Line 8 multiplied by 2%", "12", 1)),
    outerColumn(money("line13", "Sales tax credit: line 11 minus line 12 (if negative, enter \"0\")", "13", 1)),
    box("spouse_in_prison", "Your spouse or common-law partner was confined to a prison for 90 days or more", "", 1),
    box("line6089", "You and your spouse lived apart involuntarily on December 31", "6089", 1),
    headed("Seniors' home renovation tax credit",
           innerColumn(money("line6048", "Eligible expenses (line 5 of Schedule BC(S12))", "6048", 1))),
    outerColumn(money("line14", "Seniors' home renovation tax credit: line 6048 multiplied by 10%", "14", 1)),
    headed("Venture capital tax credit",
           innerColumn(money("line6049", "Venture capital tax credit from certificates issued in the year", "6049",
                             1))),
    innerColumn(money("line6050", "Venture capital tax credit from certificates of the first 60 days of the "
                                  "next year",
                      "6050", 1)),
    innerColumn(money("line17", "Unused venture capital tax credit of earlier years", "17", 1)),
    noRow(money("line18_1", "Total venture capital tax credit, at most $60,000", "", 1)),
    outerColumn(money("line18", "Venture capital tax credit (maximum $60,000)", "18", 1)),
    headed("Mining exploration tax credit",
           outerColumn(money("line6051", "Mining exploration tax credit (form T88)", "6051", 1))),
    innerColumn(money("line6053", "Part of line 6051 allocated by a partnership", "6053", 1, 0)),
    outerColumn(money("line21", "Add lines 13, 14, 18 and 6051", "21", 1)),
    headed("Training and shipbuilding tax credits",
           outerColumn(money("line22", "Amount from line 21", "22", 2))),
    innerColumn(money("line6055", "Training tax credit for individuals (form T1014)", "6055", 2)),
    innerColumn(money("line6056", "Training tax credit for employers (form T1014-1)", "6056", 2)),
    innerColumn(money("line6063", "Shipbuilding and ship repair industry tax credit (form T1014-2)", "6063", 2)),
    noRow(money("line26_1", "Add lines 6055, 6056 and 6063", "", 2)),
    outerColumn(money("line26", "Total training and shipbuilding credits", "26", 2)),
    outerColumn({"line27", FT_MONEY, "British Columbia credits: add lines 22 and 26 (enter on line 479 of your return)",
                 "27", 2}),
};

// The adjusted family net income, lines 1 to 5.
using Family = FamilyIncomeChart<1>;

// The other lines that only add, take off or copy.
constexpr Rule kRules[] = {
    {"line8", RuleOp::Net, {"line6", "line7"}},
    {"line11", RuleOp::Sum, {"line6033", "line6035"}},
    {"line12_1", RuleOp::Sum, {"line8"}},
    {"line12", RuleOp::Sum, {"line12_1"}, kSalesReduction},
    {"line13", RuleOp::Net, {"line11", "line12"}},
    {"line6048", RuleOp::Sum, {"BC(S12)+line5"}},
    {"line14", RuleOp::Sum, {"line6048"}, kRenovationRate},
    {"line18", RuleOp::Sum, {"line18_1"}},
    {"line6051", RuleOp::Sum, {creditSource<"BC479+line6051">}},
    {"line6053", RuleOp::Sum, {creditSource<"BC479+line6053">}},
    {"line21", RuleOp::Sum, {"line13", "line14", "line18", "line6051"}},
    {"line22", RuleOp::Sum, {"line21"}},
    {"line6055", RuleOp::Sum, {creditSource<"BC479+line6055">}},
    {"line6056", RuleOp::Sum, {creditSource<"BC479+line6056">}},
    {"line26_1", RuleOp::Sum, {"line6055", "line6056", "line6063"}},
    {"line26", RuleOp::Sum, {"line26_1"}},
};

class FormBC479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, also when this form is not computed for the next one.
    if (eng().clearing) emptyComputed();
    // The claim is stored anew, so that the lines it gives follow it even
    // when it held the same amount.
    if (FieldData* claim = fieldDatas.find("line6033")) {
      claim->setFieldValue("");
      claim->setFieldValue(formatFixed(kSalesCredit, 0));
    }
  }

  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    const int ret = taxpayer().index;
    const std::string& name = f.fieldName;
    auto refuse = [&](std::string_view message) {
      e.setMsgBox(message);
      return false;
    };
    if (name == "line6033" && e.getNum("DOB_year", "ID", 0, ret) > Engine::currTaxYear - kSalesMinAge)
      return refuse("You must be 14 or older to claim line 6033.");
    if (name == "line6089" && !e.getText("spouseNonResident", "APPENDIX", 0, ret).empty())
      return refuse(
          "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't select line 6089.");
    return true;
  }

  int printNum() override { return 0; }

  bool filled(std::string_view field, std::string_view form = {}) const { return !ftext(field, form).empty(); }
  bool married() const { return filled("married", "ID") || filled("common_law", "ID"); }
  bool spouseAbroad() const { return filled("spouseNonResident", "APPENDIX"); }

  void line6_cal() {
    // Each condition is read, so each stays a declared source.
    const bool prison = filled("spouse_in_prison");
    const bool abroad = spouseAbroad();
    const bool spouse = married();
    double v = fv("col1_line5");
    if (!prison && !abroad && spouse) v += fv("col2_line5");
    result(v);
  }
  void line7_cal() {
    const bool abroad = spouseAbroad();
    const bool spouse = married();
    result(!abroad && spouse ? kThresholdCouple : kThresholdSingle);
  }
  void line6035_cal() {
    const bool prison = filled("spouse_in_prison");
    const bool claimed = fv("line6033") != 0;
    const bool spouseAmount = filled("claim303", "S1") || filled("spouse_claim303", "S1");
    const bool abroad = spouseAbroad();
    if (!prison && claimed && spouseAmount && !abroad) return result(kSalesCredit);
    resultText("0");
  }
  void line18_1_cal() { result(std::min(kVentureMax, fv("line6049") + fv("line6050") + fv("line17"))); }
  void line6063_cal() {
    if (fv("line6056") != 0) return resultText("0");
    constexpr std::string_view shipbuilding = creditSource<"BC479+line6063">;
    result(fv(keyField(shipbuilding), keyForm(shipbuilding)));
  }
  void line27_cal() {
    // Under multiple jurisdictions a person living elsewhere keeps only the
    // venture capital credit.
    if (province() == "BC") return result(fv("line22") + fv("line26"));
    result(fv("line18"));
  }

 private:
  // A line of the copy read directly (outside any calculation); 0 when the
  // line is not built yet.
  double stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->numValue : 0.0;
  }
};

class FormBC479s : public FormTypeOf<FormBC479> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // The part allocated by a partnership is part of line 6051: it comes down when line 6051 falls.
    limitEnteredTo("line6053", "line6051", "Line 6053 can't be greater than line 6051.");
    Family::declare(*this);
    declareRows<Rule>(*this, kRules);
    links("line6", {"col1_line5", "col2_line5", "spouse_in_prison", "APPENDIX+spouseNonResident", "ID+married",
                    "ID+common_law"});
    links("line7", {"APPENDIX+spouseNonResident", "ID+married", "ID+common_law"});
    links("line6035", {"spouse_in_prison", "line6033", "S1+claim303", "S1+spouse_claim303",
                       "APPENDIX+spouseNonResident"});
    links("line18_1", {"line6049", "line6050", "line17"});
    links("line6063", {"line6056", creditSource<"BC479+line6063">});
    links("line27", {"line22", "line26", "line18", "ID+dec31_province_internal"});
  }
};

const CalcTable& FormBC479::calcTable() const {
  static const CalcTable t = calcTableWithChart<FormBC479, kRules, Family>(
      CALC(FormBC479, line6), CALC(FormBC479, line7), CALC(FormBC479, line6035),
      CALC(FormBC479, line18_1), CALC(FormBC479, line6063), CALC(FormBC479, line27));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("BC479", FormBC479s);

}  // namespace qbl
