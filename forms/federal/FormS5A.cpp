// Form "S5A": one copy per dependant. Page 1 names the dependant and the lines
// claimed for them, page 2 works out the federal amounts of this dependant
// (Schedule 1 sums, counts or takes the largest over the copies), page 3 the
// amounts the 428 form of the province of residence claims for them.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/numtext.h"
#include "engine/validate.h"
#include "engine/taxpayer.h"
#include "forms/federal/dependantcharts.h"
#include "forms/formkit.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

using namespace dependants;

constexpr double kFamilyCaregiver = 2150;      // lines 5110 and 367
// Form S5 keeps its own constants with the same 6,902 and 6,883 for the spouse's chart, so a
// change of year has to reach both forms.
constexpr double kCaregiverThreshold = 6902;   // line 304 needs at least this net income
constexpr double kCaregiverMax = 6883;         // lines 304 and 307 at most
constexpr double kSupplementThreshold = 2772;  // line 316 line 3
// The value is repeated as text in the label of line331_line2. Likewise the limits for tuition and
// adoption are written out in the messages of valueRefusal and form_validate, which don't follow
// the constants.
constexpr double kMedicalThreshold = 2268;
constexpr double kTuitionPerChild = 5000;
constexpr double kTuitionPerChildON = 6922;
constexpr double kAdoptionMax = 15670;         // line 313

// Row kinds of the field table (and those of dependantcharts.h).
constexpr FieldDef hidden(FieldDef d) { return noRow(d); }
constexpr FieldDef copyText(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1}; }

// The field table is built in pieces and joined in kFields, with the shared dependant rows
// following this one. FCA_yes and FCA_no name the same choice, "FCA", which ties the two marks
// together.
constexpr FieldDef kHead[] = {
    // On no page.
    hidden({"fileName", FT_TEXT, "Dependant's return file", "", 1}),
    hidden({"modified", FT_TEXT, "Modified", "", 1}),
    hidden(money("chart2_amount313_1", "Adoption expenses (not used)", "", 1)),
    hidden(money("chart2_amount5833_1", "Provincial adoption amount of this child", "5833", 1)),
    hidden({"chart2_line352", FT_NUMBER, "Child counted on line 352", "352", 1}),
    hidden(money("chart5848_line7_2", "Provincial disability amount transferred from this dependant", "5848", 3)),
    hidden(money("line331_ONCost", "Ontario attendant care above the federal cap", "", 3)),
    hidden(money("line331_ONVan", "Ontario van adaptation above the federal cap", "", 3)),
    hidden(money("line331_ONMoving", "Ontario moving costs above the federal cap", "", 3)),
    hidden({"disability_child", FT_NUMBER, "Child whose disability amount is claimed", "", 1}),
    hidden({"dependent_child", FT_NUMBER, "Dependant is a child", "", 1}),
    hidden({"line303_line1_prt", FT_MONEY, "Base amount", "303", 1, 0, -1, amountText<kEligibleBase>}),
    hidden({"line304_line1_prt", FT_MONEY, "Base amount", "304", 1, 0, -1, amountText<kCaregiverBase>}),
    hidden({"line305_line1_prt", FT_MONEY, "Base amount", "305", 1, 0, -1, amountText<kEligibleBase>}),
    hidden({"line307_line1_prt", FT_MONEY, "Base amount", "307", 1, 0, -1, amountText<kCaregiverBase>}),

    // Page 1: the dependant and the lines claimed.
    headed("Family caregiver amount",
           choice("FCA", mark("FCA_yes", "The dependant is dependent on you because of an impairment: Yes"))),
    choice("FCA", mark("FCA_no", "The dependant is dependent on you because of an impairment: No")),
};

constexpr FieldDef kSpouseAndFederal[] = {
    headed("Spouse or common-law partner", mark("line5522", "Box 5522")),
    {"marital_status_month", FT_MONTH, "Date of change in marital status: month", "", 1},
    {"marital_status_day", FT_DAY, "Date of change in marital status: day", "", 1},
    mark("line5529", "Eligible dependant claimed on line 305 while you had a spouse (box 5529)"),
    {"marital_status_month1", FT_MONTH, "Date of second change in marital status: month", "", 1},
    {"marital_status_day1", FT_DAY, "Date of second change in marital status: day", "", 1},
    entered("line303_line1", "Base amount", "1", 1),
    entered("line5109", "Family caregiver amount for the spouse", "5109", 1),
    entered("line303_line3", "Line 1 plus line 5109", "3", 1),
    entered("line303_line4", "Spouse's net income", "4", 1),
    entered("line303_line5", "Spouse or common-law partner amount", "303", 1),
    headed("Eligible dependant (line 305)", copyText("line305_name", "Name")),
    copyText("line305_address", "Address"),
    {"line305_year", FT_YEAR, "Year of birth", "", 1},
    copyText("line305_relationship", "Relationship to you"),
    mark("line305_infirmity_yes", "Infirm: Yes"),
    mark("line305_infirmity_no", "Infirm: No"),
    headed("Infirm dependant age 18 or older (line 307)", copyText("line307_name", "Name")),
    copyText("line307_address", "Address"),
    {"line307_year", FT_YEAR, "Year of birth", "", 1},
    copyText("line307_relationship", "Relationship to you"),

    // Page 2: the federal charts of this dependant.
    headed("Chart for line 304", money("line304_line1", "Base amount", "1", 2)),
    money("line304_line2", "Dependant's net income", "2", 2),
    money("line304_line3", "Line 1 minus line 2 (maximum $6,883)", "3", 2),
    money("line304_line4", "Amount for an eligible dependant (line 305)", "4", 2),
    outerColumn(money("line304_line5", "Line 3 minus line 4 (enter on line 304)", "304", 2)),
    headed("Chart for line 305", money("line305_line1", "Base amount", "1", 2)),
    money("line5110", "Family caregiver amount", "5110", 2),
    money("line305_line3", "Line 1 plus line 5110", "3", 2),
    money("line5106", "Dependant's net income", "5106", 2),
    outerColumn(money("line305_line5", "Line 3 minus line 5106", "305", 2)),
    headed("Chart for line 307", money("line307_line1", "Base amount", "1", 2)),
    money("line307_line2", "Dependant's net income", "2", 2),
    outerColumn(money("line307_line3", "Line 1 minus line 2 (maximum $6,883)", "307", 2)),
    entered("line307_line3_1", "Claim at most (leave 0 for the full amount)", "", 2),
    {"line5112_1", FT_NUMBER, "Line 307 claimed for this dependant", "", 2},
    {"line5112", FT_NUMBER, "Number of dependants claimed on line 307", "5112", 2},
    headed("Chart for line 316 (dependant under 18)", money("line316_line1", "Supplement", "1", 2)),
    entered("line316_line2", "Child care and attendant care expenses claimed for the dependant", "2", 2),
    {"line316_line3", FT_MONEY, "Base amount", "3", 2, 0, -1, amountText<kSupplementThreshold>, FF_NONE, nullptr,
     FC_INNER},
    money("line316_line4_1", "Line 2 minus line 3", "", 2),
    money("line316_line4", "Line 2 minus line 3 (if negative, enter \"0\")", "4", 2),
    money("line316_line5", "Line 1 minus line 4", "5", 2),
    headed("Chart for line 318", money("line318_line1", "Base amount", "1", 2)),
    money("line318_line2", "Supplement (line 316)", "2", 2),
    money("line318_line3", "Line 1 plus line 2", "3", 2),
    entered("line318_line4", "Amounts the dependant claims", "4", 2),
    money("line318_line5", "Line 3 plus line 4", "5", 2),
    entered("line318_line6", "Dependant's taxable income", "6", 2),
    outerColumn(money("line318_line7", "Line 5 minus line 6", "7", 2)),
    entered("line318_line7_1", "Claim at most (leave 0 for the full amount)", "", 2),
    headed("Chart for line 331", entered("line331_line1", "Medical expenses", "1", 2)),
    entered("line331_cost1", "Attendant care", "", 2),
    money("line331_cost", "Attendant care (maximum $10,000)", "", 2),
    entered("line331_van1", "Van adaptation", "", 2),
    money("line331_van", "20% of the van adaptation (maximum $5,000)", "", 2),
    entered("line331_moving1", "Moving to accessible housing", "", 2),
    money("line331_moving", "Moving to accessible housing (maximum $2,000)", "", 2),
    money("line331_line2", "3% of the dependant's net income (maximum $2,268)", "2", 2),
    money("line331_line3", "Line 1 minus line 2", "3", 2),
    outerColumn(money("line331_line4", "Allowable amount (enter on line 331)", "331", 2)),

};

// The order of the pieces is the order of the rows: head, dependant, federal charts, provincial
// charts.
constexpr auto kFields = joinFields(kHead, kDependantRows, kSpouseAndFederal, kProvincialChartRows);

constexpr DateFields kDates[] = {{"chart2_year", "chart2_month", "chart2_day", true}};

class FormS5A : public DependantCharts {
 public:
  using DependantCharts::DependantCharts;
  std::string chartCode() const override { return province(); }
  double claimed5816() const override;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    field("chart2_net_income")->noAutoClear = true;
    field("chart2_claim367")->setFieldValue("367");
  }

  int printNum() override {
    for (const char* f : {"chart2_amount305", "chart2_amount307", "chart2_amount5840"})
      if (field(f)->numValue != 0) return 1;
    return -1;
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  bool form_validate(FieldData& f) override;
  std::span<const DateFields> dateFields() const override { return kDates; }
  void Form_Change(FieldData& f) override;

  // Whether a copy of this return (this one too) already claims line 305.
  bool claimed305() const {
    // Since this copy counts too, the check has to run before a new tick is stored; afterwards it
    // would find that very tick and refuse it.
    for (const FormData* c : parent->formDatas)
      if (!c->field("chart2_claim305")->value.empty()) return true;
    return false;
  }
  // Outside a calculation: this copy's field, and a field of this return's ID.
  const FieldData& own(std::string_view name) const { return *field(name); }
  std::string idText(std::string_view name) const {
    // Reads the first copy of ID. A missing form, copy or field gives an empty string, which
    // callers treat the same as an unmarked box.
    const FormBase* id = taxpayer().form("ID");
    const FieldData* f = id && id->copyCount() > 0 ? id->copy(0)->field(name) : nullptr;
    return f ? f->value : std::string();
  }

  // ---------------------------------------------------------------- readers

  double netIncome() const { return std::max(0.0, fv("chart2_net_income")); }

  // ---------------------------------------------------------------- net income

  void chart2_net_income_1_cal() {
    result(ticked("chart2_claim305") ? netIncome() + fv("line185", "T1") : netIncome());
  }
  void chart2_net_income_2_cal() { result(ticked("chart2_claim305") ? netIncome() + fv("line185", "T1") : 0.0); }

  // ---------------------------------------------------------------- line 305

  void line305_line1_cal() {
    const std::string r = relation();
    const int y = birthYear();
    bool ok = isParent(r);
    // A parent qualifies at any age. These four relationships need an infirmity or a birth year of
    // kYear - 18 or later, so for 2017 someone born in 1999 still passes. Any other relationship,
    // or none, leaves the base at 0.
    if (r == "child" || r == "grandchild" || r == "brother" || r == "sister")
      ok = ticked("chart2_infirmity_yes") || y >= kYear - 18;
    result(ticked("chart2_claim305") && ok ? kEligibleBase : 0.0);
  }
  void line5110_cal() {
    result(ticked("FCA_yes") && fv("line305_line1") != 0 && fv("chart2_amount367") == 0 ? kFamilyCaregiver : 0.0);
  }
  void line305_line3_cal() { result((fv("line305_line1") + fv("line5110")) * rate()); }
  // Without a base the income is shown as 0, so an unclaimed chart stays empty.
  void line5106_cal() { result(fv("line305_line1") != 0 ? fv("chart2_net_income_1") : 0.0); }
  void line305_line5_cal() { result(std::max(0.0, fv("line305_line3") - fv("line5106"))); }
  void chart2_amount305_cal() { result(fv("line305_line5")); }

  // ---------------------------------------------------------------- line 304

  void line304_line1_cal() {
    const bool on = fv("line305_line1") != 0 && fv("line5110") != 0 && fv("chart2_net_income_1") >= kCaregiverThreshold;
    result(on ? kCaregiverBase : 0.0);
  }
  void line304_line2_cal() { result(fv("chart2_net_income_1")); }
  void line304_line3_cal() {
    // Clamped first, scaled second. An income of 18,000 leaves 5,046, or 2,523 at a rate of 0.5;
    // with no base the difference is negative and becomes 0.
    result(std::clamp(fv("line304_line1") - fv("line304_line2"), 0.0, kCaregiverMax) * rate());
  }
  void line304_line4_cal() { result(fv("line305_line5")); }
  void line304_line5_cal() { result(std::max(0.0, fv("line304_line3") - fv("line304_line4"))); }

  // ---------------------------------------------------------------- line 307

  void line307_line1_cal() {
    const int y = birthYear();
    const bool on = y != 0 && !relation().empty() && y <= kYear - 18 && ticked("chart2_infirmity_yes") &&
                    ticked("chart2_claim307") && fv("line305_line5") == 0;
    result(on ? kCaregiverBase * rate() : 0.0);
  }
  void line307_line2_cal() { result(fv("chart2_net_income_1")); }
  void line307_line3_cal() {
    const double d = cappedBy(fv("line307_line1") - fv("line307_line2"), fv("line307_line3_1"));
    result(std::min(d, kCaregiverMax * rate()));
  }
  void chart2_amount307_cal() { result(fv("line307_line3")); }
  // A flag, not an amount: S5 adds it up over the copies, and line5112_cal reads the total back,
  // so the copies show the same count. Keeping flag and total in separate fields avoids a circle.
  void line5112_1_cal() { result(fv("line307_line3") != 0 ? 1.0 : 0.0); }
  void line5112_cal() { result(fv("line5112", "S5")); }

  // ---------------------------------------------------------------- lines 316 and 318

  void line316_line4_1_cal() { result(std::max(0.0, fv("line316_line2") - fv("line316_line3"))); }
  void line316_line4_cal() { result(fv("line316_line4_1")); }
  void line316_line5_cal() { result(std::max(0.0, fv("line316_line1") - fv("line316_line4"))); }
  void line318_line2_cal() { result(fv("line316_line5")); }
  void line318_line3_cal() { result(fv("line318_line1") + fv("line318_line2")); }
  void line318_line5_cal() { result(fv("line318_line3") + fv("line318_line4")); }
  // The dependant's taxable income uses up the amounts first, and what remains can be transferred,
  // subject to the user's own limit in line318_line7_1.
  void line318_line7_cal() { result(cappedBy(fv("line318_line5") - fv("line318_line6"), fv("line318_line7_1"))); }
  void chart2_amount318_cal() { result(std::min(fv("line318_line3"), fv("line318_line7"))); }
  void disability_child_cal() { result(relation() == "child" && ticked("chart2_claim318") ? 1.0 : 0.0); }
  void dependent_child_cal() { result(relation() == "child" ? 1.0 : 0.0); }

  // ---------------------------------------------------------------- line 331

  void line331_line2_cal() { result(std::min(fv("chart2_net_income_1") * kMedicalShare, kMedicalThreshold)); }
  void line331_line3_cal() {
    const double v = fv("line331_line1") + fv("line331_cost") + fv("line331_van") + fv("line331_moving");
    result(std::max(0.0, v - fv("line331_line2")));
  }
  void line331_line4_cal() { result(ticked("chart2_claim331") ? fv("line331_line3") : 0.0); }
  void chart2_amount331_cal() { result(fv("line331_line4")); }

  // ---------------------------------------------------------------- line 367 and adoption

  void chart2_amount367_cal() {
    // Age goes by calendar year: for 2017 a child born in 2000 counts as 17 and qualifies, one
    // born in 1999 counts as 18 and does not. A year of 0 gives a huge age and fails as well.
    const bool on = ticked("chart2_claim367") && kYear - birthYear() < 18 && relation() == "child" && ticked("FCA_yes");
    result(on ? kFamilyCaregiver : 0.0);
  }
  void chart2_line352_cal() { result(fv("chart2_amount367") != 0 && ticked("FCA_yes") ? 1.0 : 0.0); }

  // ---------------------------------------------------------------- copies for the printed sections

  void copies(const char* claim, const char* what) {
    // Writing empty text clears the printed section when the claim is withdrawn, so no details of
    // a former claim stay behind.
    if (!ticked(claim)) return resultText("");
    // The view makes the comparisons below go by content; comparing the bare pointers would not. A
    // word that matches none of them ends at the infirmity "No" mark.
    const std::string_view w = what;
    if (w == "name") return resultText(ftext("chart2_first_name") + " " + ftext("chart2_last_name"));
    if (w == "address") return resultText(ftext("chart2_address1") + " " + ftext("chart2_address2"));
    if (w == "year") return resultText(std::to_string(birthYear()));
    if (w == "relationship") return resultText(relation());
    if (w == "yes") return resultText(ftext("chart2_infirmity_yes"));
    resultText(ftext("chart2_infirmity_no"));
  }
  void line305_name_cal() { copies("chart2_claim305", "name"); }
  void line305_address_cal() { copies("chart2_claim305", "address"); }
  void line305_year_cal() { copies("chart2_claim305", "year"); }
  void line305_relationship_cal() { copies("chart2_claim305", "relationship"); }
  void line305_infirmity_yes_cal() { copies("chart2_claim305", "yes"); }
  void line305_infirmity_no_cal() { copies("chart2_claim305", "no"); }
  void line307_name_cal() { copies("chart2_claim307", "name"); }
  void line307_address_cal() { copies("chart2_claim307", "address"); }
  void line307_year_cal() { copies("chart2_claim307", "year"); }
  void line307_relationship_cal() { copies("chart2_claim307", "relationship"); }

};

// Line 5816 of the 428 form of the province for the dependant claimed on
// line 305; Ontario's is chart 5819's.
double FormS5A::claimed5816() const {
  const std::string p = province();
  // Ontario returns before a 428 form is looked up. A province for which form428 gives no name
  // also yields 0, so fv isn't called with an empty form name.
  if (!ticked("chart2_claim305") || p == "ON") return 0;
  const std::string_view form = form428(p);
  return form.empty() ? 0 : fv("line5816", form);
}

// ---------------------------------------------------------------- entry rules

ValueRefusal FormS5A::valueRefusal(const FieldData& f, std::string_view text) const {
  // Rounded to cents before the comparison, so 5,000.004 is accepted as 5,000.00 while 5,000.005
  // becomes 5,000.01 and is refused.
  const double v = roundTextHalfAway(text, 2);
  if (f.fieldName == "chart2_amount324" && v > kTuitionPerChild) return {"You can claim maximum $5,000 for each child."};
  if (f.fieldName == "chart2_amount313" && v > kAdoptionMax) return {"The maximum claim for each child is $15,670."};
  return {};
}

bool FormS5A::form_validate(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  // The entry being checked is in validValue; the other fields are read as stored.
  const double v = roundTextHalfAway(e.validValue, 2);
  const std::string p = province();
  // Entry rules run outside any calculation: they read the fields themselves.
  const int y = static_cast<int>(own("chart2_year").numValue);
  const std::string r = own("chart2_relationship").value;
  // Removing a tick leaves the text empty, so the claim rules below don't stand in the way of
  // undoing a claim.
  const bool typedTick = !e.validValue.empty();
  auto refuse = [&](const std::string& message) {
    e.setMsgBox(message);
    return false;
  };
  // With no province selected the entry falls under the 5,000 limit.
  if (name == "chart2_amount5860") {
    if (p == "ON" && v > kTuitionPerChildON) return refuse("You can claim maximum $6,922 for each child.");
    if (p != "ON" && v > kTuitionPerChild) return refuse("You can claim maximum $5,000 for each child.");
  }
  // An unknown birth year is let through here; line307_line1_cal keeps the base at 0 until the
  // year is entered. For 2017, 2000 is refused and 1999 accepted.
  if (name == "chart2_claim307" && typedTick && y != 0 && y > kYear - 18)
    return refuse("You can't claim line 307 for a dependant under 18.");
  if (name == "chart2_claim5840" && typedTick && y != 0) {
    if (y > kYear - 18) return refuse("You can't claim line 5840 for a dependant under 18.");
    // For 2017 a parent born in 1953 or later is refused unless the infirmity mark is set; 1952
    // passes.
    if ((r == "parent" || r == "grandparent") && y > kYear - 65 && own("chart2_infirmity_yes").value.empty())
      return refuse("You can't claim line 5840 for a parent/grandparent under 65.");
  }
  if (name == "chart2_claim305" && typedTick && claimed305())
    return refuse("You can only claim line 305 for one dependant.");
  if (name == "chart2_amount5833" && !e.validValue.empty()) {
    // The province comes first because the limit and the messages after it depend on it. An entry
    // gets through with a province that has an adoption amount, a value within its limit, a spouse
    // or partner, and a residence outside BC and YT. Clearing the field skips these tests.
    if (p.empty()) return refuse("First select your province of residence on December 31 on form ID.");
    const Adoption* a = adoptionOf(p);
    if (!a) return refuse("You can't claim adoption expenses tax credit for " + p + ".");
    if (v > a->most) return refuse("The maximum claim for each child is " + std::string(a->shown) + " for " + p + ".");
    const bool spouse = !idText("married").empty() || !idText("common_law").empty();
    if (!spouse || p == "BC" || p == "YT")
      return refuse(
          "Your marital status is not married or living common-law, or, you are resident of BC or YT.\nIn this case, "
          "provincial adoption expenses amount will be calculated based on federal adoption expenses amount.\nPlease "
          "enter line 313 instead of line 5833.");
  }
  const bool youngDisabled = !own("chart2_claim318").value.empty() && y > kYear - 18;
  if (name == "chart2_amount6392") {
    if (youngDisabled && v > 1500)
      return refuse("The maximum claim for each child with disabilities and under 18 is $1500.");
    if (!youngDisabled && v > 1000)
      return refuse("The maximum claim for each child is $1000.\nFor child with disabilities and under 18, first claim "
                    "line 318.");
  }
  if (name == "chart2_amount5841") {
    if (youngDisabled && v > 1000)
      return refuse("The maximum claim for each child with disabilities and under 18 is $1000.");
    if (!youngDisabled && v > 500)
      return refuse("The maximum claim for each child is $500.\nFor child with disabilities and under 18, first claim "
                    "line 318.");
  }
  if (name == "chart2_amount5838") {
    if (youngDisabled && v > 1000)
      return refuse("The maximum claim for each child with disabilities and under 18 is $1000.");
    if (!youngDisabled && v > 500) return refuse("The maximum claim for each child is $500.");
  }
  // Reached when no rule above refused, so date entries and ordinary fields both end here.
  return dateFieldsValid(e, f, kDates);
}

// Notices after a change; the change stays stored.
void FormS5A::Form_Change(FieldData& f) {
  Engine& e = eng();
  // Comes before the test for an empty value, so a cleared mark is passed on as well; the notices
  // below are for filled fields.
  keepChoice(f);
  if (f.value.empty()) return;
  const bool outsideInterview = e.current().interviewPages.currentPageForm() != "S5A";
  if (f.fieldName == "chart2_claim318" && outsideInterview)
    e.MsgBox("Please also enter chart for line 318 and chart for line 316 (dependent return) on page 2.\nUse chart for "
             "line 5848 on page 3 to calculate provincial credit.");
  if (f.fieldName == "chart2_claim331" && outsideInterview) e.MsgBox("Please enter chart for line 331 on page 2.");
  if (f.fieldName == "chart2_claim367" && own("chart2_year").numValue == 0)
    e.MsgBox("Please enter in the chart date of birth for the child to claim line 367.");
}

// ---------------------------------------------------------------- links

constexpr const char* kProvince = "ID+dec31_province_internal";
constexpr const char* kRate = "ID+rate";

class FormS5As : public FormTypeOf<FormS5A> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    const std::initializer_list<std::string_view> net = {"chart2_net_income", "chart2_claim305", "T1+line185"};
    links("chart2_net_income_1", net);
    links("chart2_net_income_2", net);
    links("line305_line1", {"chart2_claim305", "chart2_relationship", "chart2_infirmity_yes", "chart2_year"});
    links("line5110", {"line305_line1", "FCA_yes", "chart2_amount367"});
    links("line305_line3", {"line305_line1", "line5110", kRate});
    links("line5106", {"line305_line1", "chart2_net_income_1"});
    links("line305_line5", {"line305_line3", "line5106"});
    links("chart2_amount305", {"line305_line5", "chart2_claim305"});
    links("line304_line1", {"line305_line1", "line5110", "chart2_net_income_1"});
    links("line304_line2", {"chart2_net_income_1"});
    links("line304_line3", {"line304_line1", "line304_line2", kRate});
    links("line304_line4", {"line305_line5"});
    links("line304_line5", {"line304_line3", "line304_line4"});
    links("line307_line1", {"chart2_year", "chart2_relationship", "chart2_infirmity_yes", "chart2_claim307",
                            "line305_line5", kRate});
    links("line307_line2", {"chart2_net_income_1"});
    links("line307_line3", {"line307_line1", "line307_line2", "line307_line3_1", kRate});
    links("chart2_amount307", {"line307_line3"});
    links("line5112_1", {"line307_line3"});
    // Closes the path line307_line3, line5112_1, S5 line5112, line5112: the total returns from S5
    // after the copies have delivered their flags.
    links("line5112", {"S5+line5112"});
    links("line316_line4_1", {"line316_line2", "line316_line3"});
    links("line316_line4", {"line316_line4_1"});
    links("line316_line5", {"line316_line1", "line316_line4"});
    links("line318_line2", {"line316_line5"});
    links("line318_line3", {"line318_line1", "line318_line2"});
    links("line318_line5", {"line318_line3", "line318_line4"});
    links("line318_line7", {"line318_line5", "line318_line6", "line318_line7_1"});
    links("chart2_amount318", {"line318_line3", "line318_line7"});
    links("disability_child", {"chart2_relationship", "chart2_claim318"});
    links("dependent_child", {"chart2_relationship"});
    links("line331_line2", {"chart2_net_income_1"});
    links("line331_line3", {"line331_line1", "line331_cost", "line331_van", "line331_moving", "line331_line2"});
    links("line331_line4", {"line331_line3", "chart2_claim331"});
    links("chart2_amount331", {"line331_line4"});
    links("chart2_amount367", {"chart2_claim367", "FCA_yes", "chart2_year", "chart2_relationship"});
    links("chart2_line352", {"chart2_amount367", "FCA_yes"});
    for (const char* section : {"line305", "line307"}) {
      const std::string s = section;
      const std::string claim = s == "line305" ? "chart2_claim305" : "chart2_claim307";
      links(s + "_name", {claim, "chart2_first_name", "chart2_last_name"});
      links(s + "_address", {claim, "chart2_address1", "chart2_address2"});
      links(s + "_year", {claim, "chart2_year"});
      links(s + "_relationship", {claim, "chart2_relationship"});
    }
    links("line305_infirmity_yes", {"chart2_claim305", "chart2_infirmity_yes"});
    links("line305_infirmity_no", {"chart2_claim305", "chart2_infirmity_no"});

    // Page 3: the provincial charts; lines 4 of charts 5820 and 5840 read
    // every 428 but Ontario's, whose amounts are chart 5819's.
    declareDependantCharts(*this, kProvince);
    for (const char* dest : {"chart5820_line4", "chart5840_line4"}) {
      links(dest, {"chart2_claim305", kProvince});
      for (const T1Feeds& j : kT1Feeds) {
        const std::string_view form = form428(j.code);
        if (j.code == "ON" || form.empty()) continue;
        if (std::string_view(dest) == "chart5820_line4") add_field_src(dest, "line5812", form);
        add_field_src(dest, "line5816", form);
      }
    }
  }
};

#define S5A_CALC(f) CALC(FormS5A, f)
const CalcTable& FormS5A::calcTable() const {
  // The federal calculations are listed one by one; the shared macro adds the provincial charts
  // for this class. A field with links but no entry here would have sources and no calculation.
  static const CalcTable t = {
      S5A_CALC(chart2_net_income_1), S5A_CALC(chart2_net_income_2), S5A_CALC(line305_line1), S5A_CALC(line5110),
      S5A_CALC(line305_line3), S5A_CALC(line5106), S5A_CALC(line305_line5), S5A_CALC(chart2_amount305),
      S5A_CALC(line304_line1), S5A_CALC(line304_line2), S5A_CALC(line304_line3), S5A_CALC(line304_line4),
      S5A_CALC(line304_line5), S5A_CALC(line307_line1), S5A_CALC(line307_line2), S5A_CALC(line307_line3),
      S5A_CALC(chart2_amount307), S5A_CALC(line5112_1), S5A_CALC(line5112), S5A_CALC(line316_line4_1),
      S5A_CALC(line316_line4), S5A_CALC(line316_line5), S5A_CALC(line318_line2), S5A_CALC(line318_line3),
      S5A_CALC(line318_line5), S5A_CALC(line318_line7), S5A_CALC(chart2_amount318), S5A_CALC(disability_child),
      S5A_CALC(dependent_child), S5A_CALC(line331_line2), S5A_CALC(line331_line3), S5A_CALC(line331_line4),
      S5A_CALC(chart2_amount331), S5A_CALC(chart2_amount367), S5A_CALC(chart2_line352), S5A_CALC(line305_name),
      S5A_CALC(line305_address), S5A_CALC(line305_year), S5A_CALC(line305_relationship),
      S5A_CALC(line305_infirmity_yes), S5A_CALC(line305_infirmity_no), S5A_CALC(line307_name),
      S5A_CALC(line307_address), S5A_CALC(line307_year), S5A_CALC(line307_relationship),
      QBL_DEPENDANT_CHART_CALCS(FormS5A),
  };
  return t;
}
#undef S5A_CALC

}  // namespace

// The class with the links is registered, not FormS5A itself, so the sources come with the form.
QBL_REGISTER_FORM("S5A", FormS5As);

}  // namespace qbl
