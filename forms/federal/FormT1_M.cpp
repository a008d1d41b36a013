// Form "T1-M": moving expenses deduction, one copy per move. The deduction of
// the year is limited by the income earned at the new location; what is left
// is carried forward. A new home less than 40 km closer to the new work or
// study location gives no deduction. Until the form is first used a copy holds
// only its two results, which the return and "CARRY" read.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kMinimumDistance = 40;      // km closer to the new location
constexpr double kOldHomeUpkeepMax = 5000;   // line 12 at most

// Rows of the lazily built part.
constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef text(const char* name, const char* label, int page = 1) {
  return inner({name, FT_TEXT, label, "", page});
}
constexpr FieldDef expense(const char* name, const char* label, const char* line) {
  return inner(innerColumn({name, FT_MONEY, label, line, 2}));
}
constexpr FieldDef count(const char* name, const char* label) {
  return inner({name, FT_NUMBER, label, "", 2});
}

constexpr FieldDef kFields[] = {
    // Page 1: who moved, from where to where, and the distances.
    headed("Identification", inner({"tax_year", FT_TEXT, "Tax year", "", 1})),
    text("first_name", "First name"),
    text("last_name", "Last name"),
    inner({"SIN", FT_SIN, "Social insurance number", "", 1}),
    headed("Old home", text("old_address", "Address")),
    text("old_city", "City"),
    text("old_province", "Province or territory"),
    inner({"old_postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE}),
    text("old_country", "Country (if outside Canada)"),
    headed("New home", text("new_address", "Address")),
    text("new_city", "City"),
    text("new_province", "Province or territory"),
    inner({"new_postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE}),
    text("new_country", "Country (if outside Canada)"),
    headed("Details of the move", text("move_year", "Date of move: year")),
    text("move_month", "Date of move: month"),
    text("move_day", "Date of move: day"),
    text("start_year", "Date you started to work or study at the new location: year"),
    text("start_month", "Date you started to work or study at the new location: month"),
    text("start_day", "Date you started to work or study at the new location: day"),
    inner(choice("reason", {"employed", FT_TEXT, "Reason for the move: to work or to run a business", "", 1, ST_MARK})),
    inner(choice("reason", {"study", FT_TEXT, "Reason for the move: to study full time", "", 1, ST_MARK})),
    headed("Employer, business or educational institution at the new location", text("employer_name", "Name")),
    text("employer_address", "Address"),
    text("employer_city", "City"),
    text("employer_province", "Province or territory"),
    inner({"employer_postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE}),
    text("employer_country", "Country (if outside Canada)"),
    headed("Distance in kilometres",
           inner({"distance_line1", FT_NUMBER,
                  "Distance between your old home and your new work location or educational institution", "1", 1, 0, 1})),
    inner({"distance_line2", FT_NUMBER,
           "Distance between your new home and your new work location or educational institution", "2", 1, 0, 1}),
    inner({"distance_line3", FT_NUMBER, "Line 1 minus line 2 (no deduction when less than 40)", "3", 1, 0, 1}),

    // Page 2: the expenses and the deduction.
    headed("Allowable moving expenses", expense("line4", "Transportation and storage costs for household effects", "4")),
    expense("line5", "Travel expenses: vehicle", "5"),
    expense("line6", "Travel expenses: meals", "6"),
    expense("line7", "Travel expenses: accommodation", "7"),
    expense("line8", "Temporary living expenses (maximum 15 days): meals", "8"),
    expense("line9", "Temporary living expenses (maximum 15 days): accommodation", "9"),
    expense("line10", "Cost of cancelling the lease for your old home", "10"),
    expense("line11", "Incidental costs related to the move", "11"),
    expense("line12", "Cost of maintaining your old home when vacant (maximum $5,000)", "12"),
    expense("line13", "Real estate commission on the sale of your old home", "13"),
    expense("line14", "Penalty for paying off the mortgage on your old home", "14"),
    expense("line15", "Legal fees on the sale of your old home", "15"),
    expense("line16", "Other costs of selling your old home", "16"),
    expense("line17", "Legal fees on the purchase of your new home", "17"),
    expense("line18", "Taxes on the transfer or registration of title to your new home", "18"),
    inner(outerColumn({"line19", FT_MONEY, "Total moving expenses: add lines 4 to 18", "19", 2})),
    expense("line20", "Reimbursements and allowances not included in income", "20"),
    inner(outerColumn({"line21", FT_MONEY, "Line 19 minus line 20 (if negative, enter \"0\")", "21", 2})),
    expense("line22", "Net eligible income earned at the new location", "22"),
    outerColumn({"line23", FT_MONEY, "Allowable moving expenses deduction (enter on line 219)", "23", 2}),
    outerColumn({"carryForward", FT_MONEY, "Moving expenses to carry forward to next year", "", 2}),
    headed("Details of the expenses", text("name_of_mover", "Name of the mover", 2)),
    count("number_of_household_members", "Number of household members in the move"),
    text("method_of_travel", "Method of travel", 2),
    count("number_of_kilometres", "Number of kilometres travelled"),
    count("number_of_nights_travelling", "Number of nights travelling"),
    count("number_of_days_travelling", "Number of days travelling"),
    count("number_of_nights_living", "Number of nights of temporary living"),
    count("number_of_days_living", "Number of days of temporary living"),
    text("incidental_cost", "Incidental costs: description", 2),
    expense("selling_price", "Selling price of your old home", ""),
    text("other_selling_cost", "Other selling costs: description", 2),
    expense("purchase_price", "Purchase price of your new home", ""),
};

constexpr const char* kExpenseLines[] = {"line4",  "line5",  "line6",  "line7",  "line8",
                                         "line9",  "line10", "line11", "line12", "line13",
                                         "line14", "line15", "line16", "line17", "line18"};

class FormT1_M : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The results first; a copy added once the form is in use gets every field.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  int printNum() override {
    const FieldData* f = field("line23");
    return f && f->numValue != 0 ? 0 : -1;
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line12" && leadingNumber(removeAll(text, "$")) > kOldHomeUpkeepMax)
      return {"Line 12 can't be more than $5,000."};
    return {};
  }

  void Form_Change(FieldData& f) override {
    if (eng().inBatch) return;
    keepChoice(f);
  }

  bool qualifies() const { return fv("distance_line3") >= kMinimumDistance; }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void distance_line3_cal() { result(std::max(0.0, fv("distance_line1") - fv("distance_line2"))); }
  void line19_cal() {
    double v = 0;
    for (const char* line : kExpenseLines) v += fv(line);
    result(v);
  }
  void line21_cal() { result(std::max(0.0, fv("line19") - fv("line20"))); }
  void line23_cal() {
    if (!qualifies()) return resultText("0");
    result(std::min(fv("line21"), fv("line22")));
  }
  void carryForward_cal() { result(qualifies() ? std::max(0.0, fv("line21") - fv("line22")) : 0.0); }
};

class FormT1_Ms : public FormTypeOf<FormT1_M> {
 public:
  using FormTypeOf::FormTypeOf;
  // The inner fields and their links are built when the form is first used.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (const char* name : {"first_name", "last_name", "SIN"}) add_field_src(name, name, "ID");
    links("distance_line3", {"distance_line1", "distance_line2"});
    for (const char* line : kExpenseLines) add_field_src("line19", line);
    links("line21", {"line19", "line20"});
    links("line23", {"distance_line3", "line21", "line22"});
    links("carryForward", {"line21", "line22", "distance_line3"});
  }
};

const CalcTable& FormT1_M::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1_M, first_name), CALC(FormT1_M, last_name), CALC(FormT1_M, SIN),
      CALC(FormT1_M, distance_line3), CALC(FormT1_M, line19), CALC(FormT1_M, line21),
      CALC(FormT1_M, line23),     CALC(FormT1_M, carryForward),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1-M", FormT1_Ms);

}  // namespace qbl
