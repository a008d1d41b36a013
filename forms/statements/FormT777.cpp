// Form "T777": statement of employment expenses, one copy per employer. Page 1
// holds the expenses by line code, the motor vehicle expenses and the
// work-space-in-home expenses; page 2 the capital cost allowance of two
// classes (Part A) and of up to three passenger vehicles (Part B); page 3 the
// vehicle's interest and leasing charts. Each copy ends in line 9368, which
// the T1 adds into line 229. Built on first use.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/formsfd.h"
#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/statements/statementdata.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/vehiclecharts.h"

namespace qbl {
namespace {

constexpr double kLine1770Max = 500;
constexpr double kHalfClaimed = 0.5;  // line 8523 claims half the amount entered

// Part A: two classes at fixed rates; their allowances go to different lines.
const CcaClassArea kPartA = [] {
  CcaClassArea a;
  a.rows = 2;
  a.page = 2;
  a.heading = "CCA Part A";
  a.startUcc = "partA_start_UCC";
  a.additions = "partA_cost_of_acquisition";
  a.proceeds = "partA_proceed_of_disposition";
  a.afterUcc = "partA_after_UCC";
  a.adjustment = "partA_adjustment";
  a.baseAmount = "partA_base_amount";
  a.claim = "partA_claim";
  a.cca = "partA_CCA";
  a.endUcc = "partA_end_UCC";
  a.fixedRates = {0.2, 0.3};
  return a;
}();

// Part B: passenger vehicles; only the allowance is computed, from the entered base.
const CcaClassArea kPartB = [] {
  // Unlike Part A, no columns are named for the UCC after additions or for the adjustment, as the
  // base amount is typed and not derived.
  CcaClassArea a;
  a.rows = 3;
  a.page = 2;
  a.heading = "CCA Part B";
  // Two descriptive columns specific to this part. The date is kept as plain text, and no method
  // in this file reads either column.
  a.lead = {CcaLeadColumn{"partB_date", FT_TEXT, "Date acquired"},
            CcaLeadColumn{"partB_cost_of_vehicle", FT_MONEY, "Cost of the vehicle"}};
  a.startUcc = "partB_start_UCC";
  a.additions = "partB_cost_of_acquisition";
  a.proceeds = "partB_proceed_of_disposition";
  a.baseAmount = "partB_base_amount";
  a.claim = "partB_claim";
  a.cca = "partB_CCA";
  a.endUcc = "partB_end_UCC";
  a.total = "partB_total_CCA";
  // There must be a rate for each of the three rows, since the limit on typed allowances looks one
  // up for every row.
  a.fixedRates = {0.3, 0.3, 0.3};
  return a;
}();

constexpr VehicleCharts kCharts{.page = 3, .chartA = false, .secondColumn = false, .dailyAmount = true};

// The thirteen coded expense lines line 2 adds, in order.
constexpr const char* kCodedLines[] = {"line8862", "line8520", "line9281", "line8523", "line9200",
                                       "line8910", "line8810", "line9270", "line1770", "line9131",
                                       "line1776", "line1777", "line9973"};
// The vehicle's running and ownership costs line 13 adds.
constexpr const char* kVehicleCosts[] = {"line5", "line6", "line7", "line8", "line9", "line10", "line11", "line12"};
constexpr const char* kHomeCosts[] = {"line17", "line18", "line19", "line20", "line21"};

const std::vector<FieldDef>& t777Fields() {
  // Built by the first call and then shared by all copies.
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    // Marks a row as an inner field, built when the form is first used. Every row below passes
    // through this helper or hands the same flag to a shared one, except netfile and line9368.
    auto in = [](FieldDef d) { d.flags |= FF_INTERNAL; return d; };
    auto money = [&](const char* name, const char* label, const char* line = "", int dec = -1) {
      return in(FieldDef{name, FT_MONEY, label, line, 1, 0, dec});
    };
    // Coded lines pass 0 for the decimals, where the other amounts leave -1.
    auto coded = [&](const char* name, const char* label, const char* line) {
      return innerColumn(money(name, label, line, 0));
    };
    auto text = [&](const char* name, const char* label) { return in(FieldDef{name, FT_TEXT, label, "", 1}); };

    // This row and line9368 stay without the inner flag, so a copy has its filing mark and its
    // total before the form is opened.
    t.push_back({"netfile", FT_TEXT});
    t.push_back(outerColumn({"line9368", FT_MONEY, "Total employment expenses", "9368", 1, 0, 0}));
    t.push_back(headed("Employment expenses", coded("line8862", "Accounting and legal fees", "8862")));
    t.push_back(coded("line8520", "Advertising and promotion", "8520"));
    t.push_back(coded("line9281", "Allowable motor vehicle expenses", "9281"));
    t.push_back(coded("line8523", "Food, beverages and entertainment (50 %)", "8523"));
    t.push_back(innerColumn(money("line8523_1", "Food, beverages and entertainment: full amount")));
    t.push_back(coded("line9200", "Lodging", "9200"));
    t.push_back(coded("line8910", "Parking", "8910"));
    t.push_back(coded("line8810", "Supplies", "8810"));
    t.push_back(coded("line9270", "Other expenses", "9270"));
    t.push_back(coded("line1770", "Musical instruments, maintenance, rental and insurance", "1770"));
    t.push_back(text("other_expense1", "Other expense: description"));
    t.push_back(coded("line9131", "Other expense", "9131"));
    t.push_back(coded("line1776", "Tradesperson's tools", "1776"));
    t.push_back(coded("line1777", "Capital cost allowance for musical instruments", "1777"));
    t.push_back(coded("line9973", "Other expense", "9973"));
    t.push_back(outerColumn(money("line2", "Total expenses", "2")));
    t.push_back(outerColumn(money("line9945", "Work-space-in-home expenses claimed", "9945", 0)));

    t.push_back(headed("Motor vehicle expenses", text("vehicle_model", "Make, model and year of the vehicle")));
    t.push_back(innerColumn(money("line3", "Kilometres driven to earn employment income", "3")));
    t.push_back(innerColumn(money("line4", "Total kilometres driven in the year", "4")));
    t.push_back(noRow(money("line3_1", "")));
    t.push_back(noRow(money("line4_1", "")));
    t.push_back(innerColumn(money("line5", "Fuel and oil", "5")));
    t.push_back(innerColumn(money("line6", "Maintenance and repairs", "6")));
    t.push_back(innerColumn(money("line7", "Insurance", "7")));
    t.push_back(innerColumn(money("line8", "Licence and registration", "8")));
    t.push_back(innerColumn(money("line9", "Capital cost allowance", "9")));
    t.push_back(innerColumn(money("line10", "Interest", "10")));
    t.push_back(innerColumn(money("line11", "Leasing", "11")));
    t.push_back(innerColumn(money("line12", "Other expenses", "12")));
    t.push_back(text("other_expense2", "Other expenses: description"));
    t.push_back(innerColumn(money("line13", "Total motor vehicle expenses", "13")));
    t.push_back(innerColumn(money("line14_1", "Employment share of the expenses")));
    t.push_back(innerColumn(money("line14", "Employment use", "14")));
    t.push_back(innerColumn(money("line15", "Less: reimbursements", "15")));
    t.push_back(outerColumn(money("line16", "Allowable motor vehicle expenses", "16")));

    t.push_back(headed("Work-space-in-home expenses", innerColumn(money("line17", "Electricity", "17"))));
    t.push_back(innerColumn(money("line18", "Heat", "18")));
    t.push_back(innerColumn(money("line19", "Water", "19")));
    t.push_back(innerColumn(money("line20", "Maintenance", "20")));
    t.push_back(innerColumn(money("line21", "Other expenses", "21")));
    t.push_back(text("other_expense3", "Other expenses: description"));
    t.push_back(innerColumn(money("line22", "Subtotal", "22")));
    t.push_back(innerColumn(money("line23", "Less: personal use part", "23")));
    t.push_back(innerColumn(money("subtotal1", "Subtotal")));
    t.push_back(innerColumn(money("line24_1", "Add: amount carried forward from last year")));
    t.push_back(innerColumn(money("line24_2", "Subtotal")));
    t.push_back(innerColumn(money("line24", "Work-space-in-home expenses available", "24")));
    t.push_back(innerColumn(money("line25_1", "Employment income")));
    t.push_back(innerColumn(money("line25_2", "Less: amounts deducted from that income")));
    t.push_back(innerColumn(money("line25_3", "Less: employment expenses (line 2)")));
    t.push_back(innerColumn(money("line25_4", "Net employment income")));
    t.push_back(noRow(money("line25_5", "")));
    t.push_back(innerColumn(money("line25", "Limit of the claim", "25")));
    t.push_back(innerColumn(money("line25_6", "Carried forward to next year")));

    // The shared helpers add their own rows, so the inner flag has to be handed to them; otherwise
    // these columns would not wait for first use.
    appendCcaClassArea(t, kPartA, FF_INTERNAL);
    appendCcaClassArea(t, kPartB, FF_INTERNAL);
    appendVehicleCharts(t, kCharts, FF_INTERNAL);
    return t;
  }();
  return table;
}

class FormT777 : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  std::span<const FieldDef> fieldTable() const override { return t777Fields(); }
  const CalcTable& calcTable() const override;

  // A later copy of a form already in use has every field from the start.
  void add_fields() override {
    FormDataSFD::add_fields();
    // While internalField is set, the inner fields are still put off and are added later; once it
    // is cleared, a new copy must add them itself. add_cal_srcs() makes the same test, so fields
    // and links arrive together.
    if (!formType().internalField) add_internal_fields();
  }

  void add_netfile_fields() override { statements::addFinancialRows(*this); }

  void init_value() override {
    // One field stands for the whole inner set: lease_year comes from the shared vehicle charts,
    // and the set is added together. The calls below fill chart and claim fields, so they must not
    // run before those exist.
    if (!fieldDatas.find("lease_year")) return;  // inner fields not built yet
    initVehicleCharts(*this, kCharts);
    initCcaClaims(*this, kPartA);
    initCcaClaims(*this, kPartB);
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    // The text is rounded to the cent before the comparison, so 500.00 and 500.004 are accepted
    // and 500.01 is refused. The limit also stands in the message as text, and the two must be
    // changed together. Other fields get an empty refusal.
    if (f.fieldName == "line1770" && roundTextHalfAway(text, 2) > kLine1770Max)
      return {"Line 1770 can't be greater than $500.00."};
    return {};
  }

  int printNum() override {
    // A copy without the field is treated like one whose total is zero, and both give -1. A
    // negative total would count as an amount, because the test is for non-zero.
    const FieldData* total = field("line9368");
    return total && total->numValue != 0 ? 0 : -1;
  }

  // Employment expenses.
  void line8523_cal() { result(fv("line8523_1") * kHalfClaimed); }
  void line9281_cal() { result(fv("line16")); }
  void line1777_cal() { result(fv(ccaCell(kPartA.cca, 1))); }
  void line2_cal() { result(sum(kCodedLines)); }
  // The smaller of the two: with 3,000 available and a limit of 2,200 the claim is 2,200, and
  // line25_6 carries 800 forward.
  void line9945_cal() { result(fv("line25") > fv("line24") ? fv("line24") : fv("line25")); }
  void line9368_cal() { result(fv("line2") + fv("line9945")); }
  void netfile_cal() { resultText(fv("line9368") != 0 ? "2" : ""); }

  // Motor vehicle expenses.
  void line3_1_cal() { result(fv("line3")); }
  void line4_1_cal() { result(fv("line4")); }
  // Joins the second class of Part A with the passenger vehicles of Part B: 900 and 1,500 give
  // 2,400.
  void line9_cal() { result(fv(ccaCell(kPartA.cca, 2)) + fv(kPartB.total)); }
  void line10_cal() { result(fv("chartB_line3")); }
  void line11_cal() { result(fv("chartC_line8")); }
  void line13_cal() { result(sum(kVehicleCosts)); }
  void line14_1_cal() {
    // A form without total kilometres has no ratio, and this exit avoids dividing by zero.
    // Otherwise 12,000 of 20,000 km on costs of 8,000 gives 4,800.
    if (fv("line4_1") == 0) return resultText("0");
    result(fv("line3_1") / fv("line4_1") * fv("line13"));
  }
  void line14_cal() { result(fv("line14_1")); }
  void line16_cal() { result(std::max(0.0, fv("line14") - fv("line15"))); }

  // Work-space-in-home expenses.
  void line22_cal() { result(sum(kHomeCosts)); }
  // The floor applies before last year's amount is added. Costs of 2,000 less a personal part of
  // 2,300 give 0, and 400 carried forward then remains 400 in line24_2 instead of shrinking to
  // 100.
  void subtotal1_cal() { result(std::max(0.0, fv("line22") - fv("line23"))); }
  void line24_2_cal() { result(fv("subtotal1") + fv("line24_1")); }
  void line24_cal() { result(fv("line24_2")); }
  void line25_3_cal() { result(fv("line2")); }
  void line25_4_cal() { result(std::max(0.0, fv("line25_1") - fv("line25_2") - fv("line25_3"))); }
  void line25_5_cal() { result(fv("line25_4")); }
  void line25_cal() { result(fv("line25_5")); }
  void line25_6_cal() { result(std::max(0.0, fv("line24") - fv("line25"))); }

 private:
  // Adds the current values of the named fields, inside a calculation. The span lets arrays of
  // different lengths share it.
  double sum(std::span<const char* const> names) const {
    double v = 0;
    for (const char* n : names) v += fv(n);
    return v;
  }
  // A stored amount of this copy, outside a calculation.
  double num(const std::string& name) const {
    const FieldData* f = field(name);
    return f ? f->numValue : 0;
  }
};

class FormT777s : public LazyFormTypeOf<FormT777> {
 public:
  FormT777s(Taxpayer& t, std::string_view name, std::string_view number) : LazyFormTypeOf(t, name, number) {
    formAlias = "Employer";
    copiesStandAlone = true;
  }
  // The limits on typed allowances are set up for every form, even while its inner fields are put
  // off; the links between inner fields wait until those fields exist.
  void add_cal_srcs() override {
    // An allowance typed over its row is at most the base amount times the
    // row's rate. Row 1's limit is not rounded; row 2's and Part B's are, to
    // the cent.
    auto limitRow = [this](const CcaClassArea& area, int r, bool rounded, const char* message) {
      // Rows count from 1 and the rates from 0.
      const double rate = area.fixedRates[static_cast<std::size_t>(r - 1)];
      limitEntered(
          ccaCell(area.cca, r),
          [base = ccaCell(area.baseAmount, r), rate, rounded](const FormData& c, const FieldData&) {
            // The lambda is kept and called later, so it holds its own copies of the field name,
            // rate and rounding choice. A missing base field counts as 0, which makes the limit 0.
            const FieldData* f = c.field(base);
            const double most = (f ? f->numValue : 0.0) * rate;
            // With a base of 1,234.56, row 1 of Part A has a limit of 246.912, so 246.91 passes
            // and 246.92 does not. At 30 % the product 370.368 is rounded, so 370.37 may be typed.
            return rounded ? roundHalfAway(most, 2) : most;
          },
          message);
    };
    limitRow(kPartA, 1, false, "Exceed the limit (column 7 * column 8).");
    limitRow(kPartA, 2, true, "Exceed the limit (column 7 * column 8).");
    for (int r = 1; r <= kPartB.rows; ++r) limitRow(kPartB, r, true, "Exceed the limit (column 5 * column 6).");
    if (!internalField) add_internal_srcs();
  }
  // Mirrors the methods of FormT777: each result is listed with the fields it reads, and a method
  // that gains a source needs it here too.
  void add_internal_srcs() override {
    links("line9281", {"line16"});
    links("line8523", {"line8523_1"});
    add_field_src("line1777", ccaCell(kPartA.cca, 1));
    // The same array that line2_cal() adds, so each coded line is a source without being listed a
    // second time.
    for (const char* f : kCodedLines) add_field_src("line2", f);
    links("line9945", {"line24", "line25"});
    links("line9368", {"line2", "line9945"});
    links("line3_1", {"line3"});
    links("line4_1", {"line4"});
    links("line9", {ccaCell(kPartA.cca, 2), kPartB.total});
    links("line10", {"chartB_line3"});
    links("line11", {"chartC_line8"});
    for (const char* f : kVehicleCosts) add_field_src("line13", f);
    links("line14_1", {"line3_1", "line4_1", "line13"});
    links("line14", {"line14_1"});
    links("line16", {"line14", "line15"});
    for (const char* f : kHomeCosts) add_field_src("line22", f);
    links("subtotal1", {"line22", "line23"});
    links("line24_2", {"subtotal1", "line24_1"});
    links("line24", {"line24_2"});
    links("line25_3", {"line2"});
    links("line25_4", {"line25_1", "line25_2", "line25_3"});
    links("line25_5", {"line25_4"});
    links("line25", {"line25_5"});
    links("line25_6", {"line24", "line25"});
    declareCcaClassLinks(*this, kPartA);
    declareCcaClassLinks(*this, kPartB);
    declareVehicleChartLinks(*this, kCharts);
    links("netfile", {"line9368"});
  }
};

// Every _cal method needs its entry here. Part A has five calculated columns, while Part B has
// just its allowance and the total, so its base and closing UCC remain entries.
const CalcTable& FormT777::calcTable() const {
  static const CalcTable t{
      CALC(FormT777, line8523),  CALC(FormT777, line9281),  CALC(FormT777, line1777),
      CALC(FormT777, line2),     CALC(FormT777, line9945),  CALC(FormT777, line9368),
      CALC(FormT777, netfile),   CALC(FormT777, line3_1),   CALC(FormT777, line4_1),
      CALC(FormT777, line9),     CALC(FormT777, line10),    CALC(FormT777, line11),
      CALC(FormT777, line13),    CALC(FormT777, line14_1),  CALC(FormT777, line14),
      CALC(FormT777, line16),    CALC(FormT777, line22),    CALC(FormT777, subtotal1),
      CALC(FormT777, line24_2),  CALC(FormT777, line24),    CALC(FormT777, line25_3),
      CALC(FormT777, line25_4),  CALC(FormT777, line25_5),  CALC(FormT777, line25),
      CALC(FormT777, line25_6),
      QBL_CCA_ROW(kPartA, partA_after_UCC, ccaAfterUcc),
      QBL_CCA_ROW(kPartA, partA_adjustment, ccaAdjustment),
      QBL_CCA_ROW(kPartA, partA_base_amount, ccaBaseAmount),
      QBL_CCA_ROW(kPartA, partA_CCA, ccaAllowance),
      QBL_CCA_ROW(kPartA, partA_end_UCC, ccaEndUcc),
      QBL_CCA_ROW(kPartB, partB_CCA, ccaAllowance),
      QBL_CCA_TOTAL(kPartB, partB_total_CCA, ccaTotal),
      QBL_VEHICLE_CALCS(kCharts)};
  return t;
}

}  // namespace

// Placed after the unnamed namespace closes but in the same file, the one place where FormT777s
// can be named.
QBL_REGISTER_FORM("T777", FormT777s);

}  // namespace qbl
