// Form "NT479": Northwest Territories credits, one copy per return. The cost
// of living tax credit comes from the NT(WS) chart over this form's adjusted
// net income; the cost of living supplement tops the credits of the person
// and of the spouse up to $350 each, claimed by one of the couple for both.
// The spouse's claim and credit are read from the spouse's return on a joint
// return and typed on a single one.
//
// What others read (the adjusted net income, the claim, the two credits) is
// built with the return; the rest when the form is first used.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kCreditMax = 942;  // the credit, and the credit with the supplement
constexpr double kSupplement = 350;  // each person's part of the supplement
constexpr int kAdultAge = 18;
constexpr double kForeignPension15 = 0.15;
constexpr double kForeignPension50 = 0.5;

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line, int dec = -1) {
  return {name, FT_MONEY, label, line, 1, 0, dec};
}
constexpr FieldDef spouse(FieldDef d) {
  d.flags |= FF_SPOUSE;
  return d;
}

constexpr FieldDef kFields[] = {
    noRow({"forceSave", FT_NUMBER, "Form in use", "", 1, 0, -1, "1"}),
    noRow(spouse(money("loop_line7", "Supplement claimed by your spouse or common-law partner", ""))),
    headed("Cost of living tax credit",
           inner(innerColumn(money("line1", "Net income (line 236 of your return)", "1")))),
    inner(innerColumn(money("line2",
                            "Canadian Forces personnel and police deduction (line 244) plus other payments "
                            "deduction (line 250)",
                            "2"))),
    inner(innerColumn(money("line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3"))),
    inner(innerColumn(money("line6054_1", "Deductible part of foreign pension income (form APPENDIX)", ""))),
    inner(innerColumn(money("line6054", "Other deductions from income", "6054", 0))),
    outerColumn(money("line5", "Adjusted net income: line 3 minus the deductions (if negative, enter \"0\")", "5")),
    outerColumn(money("line6250", "Cost of living tax credit from the chart of form NT(WS) (maximum $942)", "6250", 0)),
    headed("Cost of living supplement", innerColumn(money("line7", "Cost of living supplement for you", "7"))),
    inner(innerColumn(money("line6247",
                            "Cost of living supplement for your spouse or common-law partner ($350 when you claim "
                            "line 7)",
                            "6247", 0))),
    inner(noRow(money("line9_1", "Line 7 plus line 6247", ""))),
    inner(outerColumn(money("line9", "Line 7 plus line 6247", "9"))),
    inner(innerColumn(money("line6250_1", "Your cost of living tax credit from line 6250", ""))),
    inner(spouse(innerColumn(
        money("line6248", "Cost of living tax credit of your spouse or common-law partner", "6248", 0)))),
    inner(noRow(money("line12_1", "Line 6250 plus line 6248", ""))),
    inner(outerColumn(money("line12", "Your credit plus your spouse's or common-law partner's credit", "12"))),
    inner(outerColumn(money("line6249", "Cost of living supplement: line 9 minus line 12 (if negative, enter \"0\")",
                            "6249", 0))),
    inner(noRow(money("line6249_1", "Cost of living supplement of a person 18 or older", ""))),
    headed("Total", outerColumn(money("line6251",
                                      "Northwest Territories credits: line 6250 plus line 6249 (maximum $942; enter "
                                      "on line 479 of your return)",
                                      "6251", 0))),
};

// The lines that only add, take off or copy.
constexpr Rule kRules[] = {
    {"line1", RuleOp::Sum, {"T1+line236"}},
    {"line2", RuleOp::Sum, {"T1+line244", "T1+line250"}},
    {"line3", RuleOp::Net, {"line1", "line2"}},
    {"line5", RuleOp::Net, {"line3", "line6054_1", "line6054"}},
    {"line9_1", RuleOp::Sum, {"line7", "line6247"}},
    {"line9", RuleOp::Sum, {"line9_1"}},
    {"line6250_1", RuleOp::Sum, {"line6250"}},
    {"line12_1", RuleOp::Sum, {"line6250_1", "line6248"}},
    {"line12", RuleOp::Sum, {"line12_1"}},
    {"line6249", RuleOp::Net, {"line9", "line12"}},
};

constexpr const char* kMessageNotMarried = "You must be married or living common-law. (form ID)";
constexpr const char* kMessageSpouseClaimed = "You can't claim the credit since your spouse has claimed.";
constexpr const char* kMessageTooYoung = "You must be 18 or older to claim line 7.";

class FormNT479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  void init_value() override {
    // The person's part of the supplement, claimed until changed.
    if (FieldData* f = fieldDatas.find("line7")) f->setFieldValue(formatFixed(kSupplement, 0));
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, nor what the claim above gave, also when the next one
    // lives elsewhere.
    if (eng().clearing) emptyComputed();
  }

  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    const int ret = taxpayer().index;
    const std::string& name = f.fieldName;
    auto refuse = [&](std::string_view message) {
      e.setMsgBox(message);
      return false;
    };
    if (name == "line6248" && e.getText("married", "ID", 0, ret).empty() &&
        e.getText("common_law", "ID", 0, ret).empty())
      return refuse(kMessageNotMarried);
    if (name == "line7") {
      // One claim per couple: while the spouse holds it, nothing goes in here.
      if (e.taxpayerNumber == 2 && e.getNum("line7", "NT479", 0, 1 - ret) != 0) return refuse(kMessageSpouseClaimed);
      if (e.getNum("DOB_year", "ID", 0, ret) > Engine::currTaxYear - kAdultAge) return refuse(kMessageTooYoung);
    }
    return true;
  }

  int printNum() override { return 0; }

  bool filled(std::string_view field, std::string_view form = {}) const { return !ftext(field, form).empty(); }

  void line6054_1_cal() {
    result(kForeignPension15 * fv("line115_1", "APPENDIX") + kForeignPension50 * fv("line115_1_1", "APPENDIX"));
  }
  void line6250_cal() {
    const double chart = fv("line6250_col1_line7", "NT(WS)") + fv("line6250_col2_line7", "NT(WS)") +
                         fv("line6250_col3_line7", "NT(WS)");
    if (filled("preBankrupt", "APPENDIX")) return resultText("0");
    result(std::min(kCreditMax, chart));
  }
  void line6247_cal() {
    const bool claimed = fv("line7") != 0;
    const bool married = filled("married", "ID") || filled("common_law", "ID");
    if (filled("preBankrupt", "APPENDIX") || !claimed || !married) return resultText("0");
    result(kSupplement);
  }
  // Computed in the spouse's return's terms: the sources are the spouse's.
  void loop_line7_cal() { result(fv("line7")); }
  // The spouse's credit counts only for the one who claims the supplement: the
  // spouse's loop_line7 is this person's claim.
  void line6248_cal() {
    const double credit = fv("line6250");
    if (fv("loop_line7") == 0) return resultText("0");
    result(credit);
  }
  void line6249_1_cal() {
    // No year of birth counts as old enough.
    if (fv("DOB_year", "ID") > Engine::currTaxYear - kAdultAge) return resultText("0");
    result(fv("line6249"));
  }
  void line6251_cal() { result(std::min(kCreditMax, fv("line6250") + fv("line6249_1"))); }
};

class FormNT479s : public FormTypeOf<FormNT479> {
 public:
  using FormTypeOf::FormTypeOf;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    // The spouse's copy reads this claim even before this form is first used.
    links("loop_line7", {"line7"});
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<Rule>(*this, kRules);
    links("line6054_1", {"APPENDIX+line115_1", "APPENDIX+line115_1_1"});
    links("line6250", {"NT(WS)+line6250_col1_line7", "NT(WS)+line6250_col2_line7", "NT(WS)+line6250_col3_line7",
                       "APPENDIX+preBankrupt"});
    links("line6247", {"line7", "ID+married", "ID+common_law", "APPENDIX+preBankrupt"});
    links("line6248", {"line6250", "loop_line7"});
    links("line6249_1", {"line6249", "ID+DOB_year"});
    links("line6251", {"line6250", "line6249_1"});
  }
};

const CalcTable& FormNT479::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormNT479, kRules>(
      CALC(FormNT479, line6054_1), CALC(FormNT479, line6250), CALC(FormNT479, line6247),
      CALC(FormNT479, loop_line7), CALC(FormNT479, line6248), CALC(FormNT479, line6249_1),
      CALC(FormNT479, line6251));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("NT479", FormNT479s);

}  // namespace qbl
