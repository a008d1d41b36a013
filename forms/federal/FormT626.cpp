// Form "T626": the overseas employment tax credit. Only when all four
// questions are answered yes do the days abroad count, and only with days
// does the income count. The credit is the smaller of the prorated fixed
// amount and its percentage of the net qualifying income, as a share of net
// income times federal tax less the credits. No line of the return takes it:
// printing reads it to send Schedule 1 with the return.
#include <algorithm>
#include <string>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Works out one credit in a chain of small steps, some given as rows in kRules and the rest as
// methods of FormT626. Answers and T4 days give line6770, which opens or closes line2; the chosen
// fixed amount gives both lineF and, through its percentage, lineG; the smaller of the two is then
// prorated into line6774. FormT626s declares what each step reads, and those declarations have to
// agree with the reads in the methods. Fields with neither a row nor a method, such as line3,
// line6770_2 and special_amount, are plain entries.
constexpr FieldDef text(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1}; }
constexpr FieldDef box(const char* group, const char* name, const char* label) {
  return choice(group, {name, FT_TEXT, label, "", 1, ST_MARK});
}
constexpr FieldDef money(const char* name, const char* label, const char* line = "") {
  return {name, FT_MONEY, label, line, 2};
}
constexpr FieldDef days(const char* name, const char* label, const char* line = "") {
  return {name, FT_NUMBER, label, line, 2, 0, 0};
}

constexpr FieldDef kFields[] = {
    headed("Part 1 - Identification", text("tax_year", "Tax year")),
    text("employee_name", "Employee's name"),
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    headed("Part 2 - Questions",
           box("six_months", "exceeding_six_months_yes",
               "The employment abroad lasted more than six consecutive months: Yes")),
    box("six_months", "exceeding_six_months_no", "The employment abroad lasted more than six consecutive months: No"),
    text("from_year", "Employment abroad from: year"),
    text("from_month", "Employment abroad from: month"),
    text("from_day", "Employment abroad from: day"),
    text("to_year", "Employment abroad to: year"),
    text("to_month", "Employment abroad to: month"),
    text("to_day", "Employment abroad to: day"),
    text("line6769", "Line 6769"),
    box("cida", "other_than_CIDA_yes", "The employment was with an employer other than CIDA: Yes"),
    box("cida", "other_than_CIDA_no", "The employment was with an employer other than CIDA: No"),
    box("outside", "outside_canada_yes", "The duties were performed all or almost all outside Canada: Yes"),
    box("outside", "outside_canada_no", "The duties were performed all or almost all outside Canada: No"),
    headed("Kind of work", box("work", "exploration", "Exploring for or exploiting petroleum, natural gas, minerals "
                                                      "or other similar resources")),
    box("work", "construction", "A construction, installation, agricultural or engineering activity"),
    box("work", "contract_wth_UN", "A contract with the United Nations"),
    box("work", "obtain_contract", "Obtaining a contract for the employer for one of these activities"),
    text("country1", "Country of the work"),
    text("country2", "Second country"),
    text("country3", "Third country"),
    box("categories", "belong_to_categories_yes", "The employer is one of the kinds listed below: Yes"),
    box("categories", "belong_to_categories_no", "The employer is one of the kinds listed below: No"),
    box("employer", "person", "A person resident in Canada"),
    box("employer", "partnership", "A partnership"),
    box("employer", "corporation", "A corporation resident in Canada or a foreign affiliate"),
    text("employer_name", "Employer's name"),
    text("employer_account", "Employer's account number"),
    text("tax_office", "Tax services office"),

    headed("Part 3 - Calculation", days("line6770_2", "Days of work abroad not counted on T4 slips")),
    days("line6770", "Qualifying days (at most 365)", "6770"),
    days("line6770_1", "Qualifying days"),
    money("special_amount", "Fixed amount of the credit (80,000, 60,000, 40,000 or 20,000)"),
    money("lineF", "Fixed amount x qualifying days / 365", "F"),
    money("line2_1", "Qualifying employment income not on T4 slips"),
    money("line2", "Qualifying foreign employment income", "2"),
    money("line3", "Deduction from the qualifying income", "3"),
    money("line4", "Deduction from the qualifying income", "4"),
    money("line5", "Other deduction from the qualifying income", "5"),
    text("other_expense", "Description of the other deduction"),
    innerColumn(money("line6_1", "Lines 3 to 5")),
    money("line6", "Total deductions", "6"),
    money("line6772", "Net qualifying income: line 2 minus line 6 (if negative, enter 0)", "6772"),
    innerColumn(money("line6772_1", "Net qualifying income")),
    {"special_percentage", FT_PERCENT, "Percentage that goes with the fixed amount", "", 2},
    money("lineG", "Net qualifying income x the percentage", "G"),
    money("line8", "Net income (line 236)", "8"),
    innerColumn(money("line9", "Line 248", "9")),
    innerColumn(money("line10", "Line 249", "10")),
    innerColumn(money("line11", "Line 253", "11")),
    innerColumn(money("line12", "Line 254", "12")),
    innerColumn(money("line13", "Lines 250 and 256", "13")),
    innerColumn(money("line6773_1", "Lines 9 to 13")),
    money("line6773", "Total of lines 9 to 13", "6773"),
    money("lineH", "Line 8 minus line 6773 (if negative, enter 0)", "H"),
    innerColumn(money("line15", "Federal tax on taxable income plus federal tax on split income", "15")),
    innerColumn(money("line16", "Total federal non-refundable tax credits (line 350)", "16")),
    money("lineI", "Line 15 minus line 16 (if negative, enter 0)", "I"),
    innerColumn(money("lineI_1", "Line I")),
    innerColumn(money("lineH_1", "Line H")),
    innerColumn(money("lineF_G", "Line F or line G, whichever is less")),
    outerColumn(money("line6774", "Overseas employment tax credit: line F or G / line H x line I", "6774")),
};

// The Yes boxes that must all be marked before days count. line6770_cal and add_cal_srcs both walk
// this list, so a question added here is tested and linked at once.
constexpr const char* kQuestions[] = {"exceeding_six_months_yes", "other_than_CIDA_yes", "outside_canada_yes",
                                      "belong_to_categories_yes"};

// Serves as the cap on the days and as the divisor in lineF_cal, so a full year gives exactly the
// whole amount: 365 / 365 x 80,000 = 80,000, while 73 days give 16,000.
constexpr double kYearDays = 365;

// The fixed amounts the form offers, each with its percentage.
struct FixedAmount {
  double amount;
  double percent;
};
constexpr FixedAmount kFixedAmounts[] = {{80000, 80}, {60000, 60}, {40000, 40}, {20000, 20}};

// Each destination here has no method of its own. A Sum with one source is a plain copy, and a
// name such as T1+line236 takes the line from another form. Net is the difference stopped at 0:
// line2 of 50,000 less line6 of 60,000 leaves line6772 at 0. The same table feeds both the
// calculation and the declared sources.
constexpr Rule kRules[] = {
    {"line6770_1", RuleOp::Sum, {"line6770"}},
    {"line6_1", RuleOp::Sum, {"line3", "line4", "line5"}},
    {"line6", RuleOp::Sum, {"line6_1"}},
    {"line6772", RuleOp::Net, {"line2", "line6"}},
    {"line6772_1", RuleOp::Sum, {"line6772"}},
    {"lineG", RuleOp::Product, {"line6772_1", "special_percentage"}},
    {"line8", RuleOp::Sum, {"T1+line236"}},
    {"line9", RuleOp::Sum, {"T1+line248"}},
    {"line10", RuleOp::Sum, {"T1+line249"}},
    {"line11", RuleOp::Sum, {"T1+line253"}},
    {"line12", RuleOp::Sum, {"T1+line254"}},
    {"line13", RuleOp::Sum, {"T1+line250", "T1+line256"}},
    {"line6773", RuleOp::Sum, {"line6773_1"}},
    {"lineH", RuleOp::Net, {"line8", "line6773"}},
    {"line16", RuleOp::Sum, {"S1+line350"}},
    {"lineI", RuleOp::Net, {"line15", "line16"}},
    {"lineH_1", RuleOp::Sum, {"lineH"}},
    {"lineI_1", RuleOp::Sum, {"lineI"}},
};

// Used for the total in line6773_1_cal and for its links, so the two can't drift apart when a line
// is added.
constexpr Term kLine6773[] = {{"", "line9"}, {"", "line10"}, {"", "line11"}, {"", "line12"}, {"", "line13"}};

class FormT626 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override {
    const FieldData* f = field("line6774");
    // A missing field and a credit of 0 both give -1; any other amount gives 0.
    return f && f->numValue != 0 ? 0 : -1;
  }
  void Form_Change(FieldData& f) override {
    if (eng().inBatch) return;
    keepChoice(f);
  }

  // Both names empty leave the name empty (a lone blank would not survive a reopen).
  void employee_name_cal() {
    const std::string first = ftext("first_name", "ID"), last = ftext("last_name", "ID");
    resultText(first.empty() && last.empty() ? std::string() : first + " " + last);
  }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line6770_cal() {
    // Only the Yes boxes are looked at: a question answered No and one left blank both end here
    // with 0 days.
    for (const char* yes : kQuestions)
      if (ftext(yes).empty()) return resultText("0");
    // Days are added over the T4 slips before the cap is applied: 200 and 150 on two slips plus 40
    // in line6770_2 make 390, which becomes 365.
    result(std::min(kYearDays, fieldSumValue("box73", "T4") + fv("line6770_2")));
  }
  void line2_cal() {
    // Zero days stand for any unanswered question as well, so the four answers need no second test
    // here.
    if (fv("line6770") == 0) return resultText("0");
    result(std::min(fieldSumValue("box72", "T4") + fv("line2_1"), fv("line101", "T1") + fv("line104", "T1")));
  }
  // Only one of the offered amounts has a percentage; nothing in between.
  void special_percentage_cal() {
    const double amount = fv("special_amount");
    // The comparison is exact, which whole-dollar amounts allow: 60,000 gives 60, while 59,999 or
    // 70,000 matches nothing and falls through to 0, taking lineG to 0 with it.
    for (const FixedAmount& a : kFixedAmounts)
      if (amount == a.amount) return result(a.percent);
    resultText("0");
  }
  void line6773_1_cal() { result(termsTotal(*this, kLine6773)); }
  // The tax of the bracket column that holds taxable income is the largest.
  void line15_cal() {
    // The maximum starts at 0, so empty columns leave only the split income tax of line424.
    double tax = 0;
    for (const char* col : {"col1_line7", "col2_line7", "col3_line7", "col4_line7", "col5_line7"})
      tax = std::max(tax, fv(col, "S1"));
    result(tax + fv("line424", "S1"));
  }
  // The fixed amount by the days, out of a 365-day year in every year.
  void lineF_cal() { result(fv("line6770_1") / kYearDays * fv("special_amount")); }
  void lineF_G_cal() { result(std::min(fv("lineF"), fv("lineG"))); }
  void line6774_cal() {
    // lineH_1 is the divisor below, and lineH is stopped at 0 when the deductions use up net
    // income, so this case must leave before the division.
    if (fv("lineH_1") == 0) return resultText("0");
    // The share of income times the tax: 16,000 / 64,000 x 10,000 = 2,500.
    result(fv("lineF_G") / fv("lineH_1") * fv("lineI_1"));
  }
};

class FormT626s : public FormTypeOf<FormT626> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // Takes the sources of the kRules rows from the rows themselves; the links below cover only
    // the fields that have a method.
    declareRows<Rule>(*this, kRules);
    links("lineF", {"line6770_1", "special_amount"});
    links("employee_name", {"ID+first_name", "ID+last_name"});
    links("SIN", {"ID+SIN"});
    for (const char* yes : kQuestions) links("line6770", {yes});
    links("line6770", {"T4+box73", "line6770_2"});
    links("line2", {"line6770", "T4+box72", "line2_1", "T1+line101", "T1+line104"});
    links("special_percentage", {"special_amount"});
    declareTerms(*this, "line6773_1", kLine6773);
    // The same five columns as the loop in line15_cal, plus the split income tax; a column added
    // to one belongs in the other.
    links("line15", {"S1+col1_line7", "S1+col2_line7", "S1+col3_line7", "S1+col4_line7", "S1+col5_line7",
                     "S1+line424"});
    links("lineF_G", {"lineF", "lineG"});
    links("line6774", {"lineF_G", "lineH_1", "lineI_1"});
  }
};

const CalcTable& FormT626::calcTable() const {
  // Joins the rows of kRules with the methods, each CALC naming a field whose method carries the
  // same name plus _cal. A new method needs its entry here as well as its links.
  static const CalcTable t = calcTableWithRows<FormT626, kRules>(
      CALC(FormT626, employee_name), CALC(FormT626, SIN), CALC(FormT626, line6770), CALC(FormT626, line2),
      CALC(FormT626, special_percentage), CALC(FormT626, line6773_1), CALC(FormT626, line15),
      CALC(FormT626, lineF), CALC(FormT626, lineF_G), CALC(FormT626, line6774));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T626", FormT626s);

}  // namespace qbl
