// Form "S5": Schedule 5, the spouse or common-law partner amount with its
// caregiver top-up, and the count of dependants with a line-307 amount. Each
// dependant's own amounts are worked out on its copy of "S5A".
#include <algorithm>

#include "engine/taxpayer.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kSpouseBase = 11635;         // line 303
constexpr double kCaregiverBase = 23046;      // line 304
// An income of exactly 6,902 passes the test. There 23,046 - 6,902 = 16,144 is still above the
// 6,883 cap, so the chart starts at its full maximum; it shrinks once income passes 16,163 and
// reaches 0 at 23,046.
constexpr double kCaregiverThreshold = 6902;  // line 304 needs at least this net income
constexpr double kCaregiverMax = 6883;        // line 304 at most

constexpr FieldDef text(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1}; }
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 1};
}

// Rows such as line5109 and the marital status dates have no entry in calcTable, so no calculation
// here fills them. The label of line304_line3 spells out $6,883 and has to change together with
// kCaregiverMax.
constexpr FieldDef kFields[] = {
    headed("Spouse or common-law partner", {"line5522", FT_TEXT, "Box 5522", "5522", 1, ST_MARK}),
    {"marital_status_month", FT_MONTH, "Date of change in marital status: month", "", 1},
    {"marital_status_day", FT_DAY, "Date of change in marital status: day", "", 1},
    {"line5529", FT_TEXT, "Box 5529", "5529", 1, ST_MARK},
    {"marital_status_month1", FT_MONTH, "Date of second change in marital status: month", "", 1},
    {"marital_status_day1", FT_DAY, "Date of second change in marital status: day", "", 1},
    headed("Line 303 - Spouse or common-law partner amount", money("line303_line1", "Base amount", "1")),
    noRow({"line303_line1_prt", FT_MONEY, "Base amount", "303", 1, 0, -1, amountText<kSpouseBase>}),
    innerColumn(money("line5109", "Family caregiver amount for an infirm spouse or common-law partner", "5109")),
    money("line303_line3", "Line 1 plus line 5109", "3"),
    money("line303_line4", "Spouse's or common-law partner's net income", "4"),
    outerColumn(money("line303_line5", "Line 3 minus line 4 (enter on line 303 of Schedule 1)", "303")),
    headed("Line 304 - Caregiver amount for an infirm spouse or common-law partner",
           money("line304_line1", "Base amount", "1")),
    noRow({"line304_line1_prt", FT_MONEY, "Base amount", "304", 1, 0, -1, amountText<kCaregiverBase>}),
    money("line304_line2", "Spouse's or common-law partner's net income", "2"),
    money("line304_line3", "Line 1 minus line 2 (maximum $6,883)", "3"),
    money("line304_line4", "Amount from line 303", "4"),
    outerColumn(money("line304_line5", "Line 3 minus line 4 (enter on line 304 of Schedule 1)", "304")),
    noRow(text("line305_name", "Name")),
    noRow(text("line305_address", "Address")),
    noRow({"line305_year", FT_YEAR, "Year of birth", "", 1}),
    noRow(text("line305_relationship", "Relationship")),
    noRow({"line305_infirmity_yes", FT_TEXT, "Infirm: Yes", "", 1, ST_MARK}),
    noRow({"line305_infirmity_no", FT_TEXT, "Infirm: No", "", 1, ST_MARK}),
    noRow(money("line305_line1", "Base amount", "305")),
    noRow({"line305_line1_prt", FT_MONEY, "Base amount", "305", 1, 0, -1, amountText<kSpouseBase>}),
    noRow(money("line5110", "Family caregiver amount", "5110")),
    noRow(money("line305_line3", "Line 1 plus line 5110", "")),
    noRow(money("line5106", "Dependant's net income", "5106")),
    noRow(money("line305_line5", "Amount for an eligible dependant", "305")),
    noRow(text("line307_name", "Name")),
    noRow(text("line307_address", "Address")),
    noRow({"line307_year", FT_YEAR, "Year of birth", "", 1}),
    noRow(text("line307_relationship", "Relationship")),
    noRow(money("line307_line1", "Base amount", "307")),
    noRow({"line307_line1_prt", FT_MONEY, "Base amount", "307", 1, 0, -1, amountText<kCaregiverBase>}),
    noRow(money("line307_line2", "Dependant's net income", "")),
    noRow(money("line307_line3", "Amount for an infirm dependant age 18 or older", "307")),
    headed("Dependants", {"line5112", FT_NUMBER, "Number of dependants claimed on line 307", "5112", 1}),
    // The provincial adoption amount a change of province resets on form ID.
    noRow(money("chart2_amount5833", "Provincial adoption expenses", "5833")),
};

class FormS5 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override { return field("line303_line5")->numValue != 0 ? 1 : -1; }

  // Factor applied to the amounts. At 1 they stay whole; any other value also makes line303_line4
  // read APPENDIX instead of ID.
  double rate() const { return fv("rate", "ID"); }
  double spouseIncome() const { return fv("spouse_net_income", "ID"); }

  // Off without the claim, and in a single return whose spouse's net income
  // was never entered (an entered 0 counts).
  bool switchedOff() const {
    if (ftext("claim303", "S1").empty()) return true;
    if (eng().taxpayerNumber != 1) return false;
    spouseIncome();  // the declared read, for the source test
    const FormBase* id = taxpayer().form("ID");
    const FormData* copy = id && id->copyCount() > 0 ? id->copy(0) : nullptr;
    // A number can't tell a blank from an entered 0, so the displayed text is tested. A missing ID
    // form, copy or field counts as not entered.
    const FieldData* f = copy ? copy->field("spouse_net_income") : nullptr;
    return !f || f->dispValue.empty();
  }

  void line303_line1_cal() { result(switchedOff() ? 0.0 : kSpouseBase); }
  // The factor scales base and caregiver amount together: with line5109 at 2,150 and a rate of 1,
  // 11,635 + 2,150 = 13,785.
  void line303_line3_cal() { result((fv("line303_line1") + fv("line5109")) * rate()); }
  void line303_line4_cal() { result(rate() != 1 ? fv("line5263", "APPENDIX") : spouseIncome()); }
  void line303_line5_cal() {
    if (switchedOff()) return result(0);
    result(std::max(0.0, fv("line303_line3") - fv("line303_line4")));
  }
  void line304_line1_cal() {
    const bool on = fv("line303_line1") != 0 && fv("line5109") != 0 && spouseIncome() >= kCaregiverThreshold;
    result(on ? kCaregiverBase : 0.0);
  }
  void line304_line2_cal() { result(spouseIncome()); }
  // The cap is applied before the rate, so it shrinks with it: a rate of 0.5 allows at most
  // 3,441.50.
  void line304_line3_cal() {
    result(std::clamp(fv("line304_line1") - fv("line304_line2"), 0.0, kCaregiverMax) * rate());
  }
  void line304_line4_cal() { result(fv("line303_line5")); }
  void line304_line5_cal() { result(std::max(0.0, fv("line304_line3") - fv("line304_line4"))); }
  // Copies of S5A hold 1 or 0 in line5112_1, so the sum is a count of dependants.
  void line5112_cal() { result(fieldSumValue("line5112_1", "S5A")); }
};

class FormS5s : public FormTypeOf<FormS5> {
 public:
  using FormTypeOf::FormTypeOf;
  // These lists must match what the calculations read, including reads inside helpers:
  // line303_line5 names claim303 and spouse_net_income because it calls switchedOff. A bare name
  // is a field of this form; "FORM+field" is one of another form.
  void add_cal_srcs() override {
    links("line303_line1", {"S1+claim303", "ID+spouse_net_income"});
    links("line303_line3", {"line303_line1", "line5109", "ID+rate"});
    links("line303_line4", {"ID+rate", "APPENDIX+line5263", "ID+spouse_net_income"});
    links("line303_line5", {"line303_line3", "line303_line4", "S1+claim303", "ID+spouse_net_income"});
    links("line304_line1", {"line303_line1", "line5109", "ID+spouse_net_income"});
    links("line304_line2", {"ID+spouse_net_income"});
    links("line304_line3", {"line304_line1", "line304_line2", "ID+rate"});
    links("line304_line4", {"line303_line5"});
    links("line304_line5", {"line304_line3", "line304_line4"});
    links("line5112", {"S5A+line5112_1"});
  }
};

const CalcTable& FormS5::calcTable() const {
  // Built on the first call and shared by later ones. A new _cal method needs an entry here as
  // well as its sources in add_cal_srcs.
  static const CalcTable t = {
      CALC(FormS5, line303_line1), CALC(FormS5, line303_line3), CALC(FormS5, line303_line4),
      CALC(FormS5, line303_line5), CALC(FormS5, line304_line1), CALC(FormS5, line304_line2),
      CALC(FormS5, line304_line3), CALC(FormS5, line304_line4), CALC(FormS5, line304_line5),
      CALC(FormS5, line5112),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S5", FormS5s);

}  // namespace qbl
