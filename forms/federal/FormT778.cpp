// Form "T778": child care expenses deduction of one person. A chart of up to
// eight children gives the basic limit (by age and disability) and the
// expenses; two thirds of earned income caps them (Part B, line 9). The person
// with the higher net income claims through Part C when the other person is in
// one of six situations, and a person enrolled in an educational program adds
// Part D; line 25 is that result. T1 line 214 takes line 9 or line 25.
//
// Only lines 9, 21_1 and 25 exist until the form is first used.
#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr int kChildren = 8;
constexpr double kYoungLimit = 8000;     // per child aged 6 or under
constexpr double kDisabledLimit = 11000; // per child with the disability amount
constexpr double kOlderLimit = 5000;     // per child aged 7 to 16, or infirm
constexpr double kYoungAge = 6;
constexpr double kOlderAge = 16;
constexpr double kPeriodicRate = 0.025;  // of the basic limit, per week or month
constexpr double kEducationExempt = 500; // of the T4A education amounts
constexpr double kMaxMonths = 12;
constexpr double kMaxWeeks = 52;

// ---------------------------------------------------------------- fields

struct ChildColumn {
  // Only the stem of the field name: cell() appends the row number, so "year_child" becomes
  // "year_child1" to "year_child8".
  const char* prefix;
  int type;
  int subType;
  const char* label;
};

// The chart, declared column by column.
constexpr ChildColumn kChildColumns[] = {
    {"name_child", FT_TEXT, 0, "Child's name"},
    {"infirmity_child", FT_TEXT, ST_MARK, "Infirm (tick)"},
    {"claim_disability_child", FT_TEXT, ST_MARK, "Eligible for the disability amount (tick)"},
    {"year_child", FT_YEAR, 0, "Year of birth"},
    {"month_child", FT_MONTH, 0, "Month of birth"},
    {"day_child", FT_DAY, 0, "Day of birth"},
    {"first_name_child", FT_TEXT, 0, "First name"},
    {"expense_child", FT_MONEY, 0, "Child care expenses paid"},
    {"organization_child", FT_TEXT, 0, "Name of the organization or person paid"},
    {"number_of_weeks_child", FT_NUMBER, 0, "Number of weeks"},
};

constexpr const char* kSituations[] = {"partC_situation_a", "partC_situation_b", "partC_situation_c",
                                       "partC_situation_d", "partC_situation_e", "partC_situation_f"};

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line, int page) {
  return inner({name, FT_MONEY, label, line, page});
}
// Held to the cent, shown and filed in whole dollars.
constexpr FieldDef dollars(const char* name, const char* label, const char* line, int page) {
  return inner({name, FT_MONEY, label, line, page, 0, 0});
}
constexpr FieldDef number(const char* name, const char* label, const char* line, int page) {
  return inner({name, FT_NUMBER, label, line, page});
}
constexpr FieldDef box(const char* name, const char* label) {
  return inner({name, FT_TEXT, label, "", 2, ST_MARK});
}

// These stand first in the table built by fields(), and add_internal_fields takes their number as
// the index of the first chart cell.
constexpr FieldDef kFiling[] = {
    noRow(money("line9903", "Expenses for children aged 6 or under", "9903", 0)),
    noRow(money("line9971", "Expenses for children aged 7 to 16 or infirm", "9971", 0)),
    noRow(money("line9972", "Expenses for children eligible for the disability amount", "9972", 0)),
    noRow(money("line5530", "Earned income not shown on the return's lines", "5530", 0)),
};

constexpr FieldDef kPartsAB[] = {
    headed("Part B - Basic limit for child care expenses",
           outerColumn(dollars("line6794", "Child care expenses for children aged 6 or under", "6794", 1))),
    outerColumn(dollars("line6795", "Total child care expenses", "6795", 1)),
    innerColumn(number("line1_1", "Number of children born in 2011 or later", "1", 1)),
    outerColumn(money("line1", "Multiply by $8,000", "1", 1)),
    innerColumn(number("line6796_1", "Number of children eligible for the disability amount", "2", 1)),
    outerColumn(dollars("line6796", "Multiply by $11,000", "6796", 1)),
    innerColumn(number("line3_1", "Number of children born in 2001 to 2010, or infirm and born in 2000 or earlier",
                       "3", 1)),
    outerColumn(money("line3", "Multiply by $5,000", "3", 1)),
    outerColumn(money("line4", "Add lines 1, 2 and 3", "4", 1)),
    outerColumn(money("line5", "Child care expenses (line 6795)", "5", 1)),
    innerColumn(money("line6_1", "Earned income", "6", 1)),
    innerColumn(money("line6_2", "Other earned income", "6", 1)),
    outerColumn(money("line6", "Two thirds of earned income", "6", 1)),
    outerColumn(money("line7", "The least of lines 4, 5 and 6", "7", 1)),
    outerColumn(money("line8", "Amount claimed by the other person, if any", "8", 1)),
    innerColumn(money("line9_1", "Limit on line 9 (0 for none)", "", 1)),
    outerColumn({"line9", FT_MONEY, "Line 7 minus line 8: child care expenses deduction", "9", 1}),
};

constexpr FieldDef kPartC[] = {
    headed("Part C - Person with the higher net income",
           innerColumn(inner({"partC_name", FT_TEXT, "Name of the other person with the lower net income", "", 2}))),
    innerColumn(inner({"partC_SIN", FT_SIN, "Social insurance number of that person", "", 2})),
    innerColumn(money("partC_net_income", "Net income of that person", "", 2)),
    box("partC_situation_a", "a) was a student in a part-time educational program"),
    box("partC_situation_b", "b) was a student in a full-time educational program"),
    box("partC_situation_c", "c) was not capable of caring for children because of a mental or physical infirmity"),
    box("partC_situation_d", "d) was confined to a bed, wheelchair or hospital for at least two weeks"),
    box("partC_situation_e", "e) was confined to a prison or similar institution for at least two weeks"),
    box("partC_situation_f", "f) was living separate and apart because of a breakdown of the relationship"),
    innerColumn(money("line10_1", "Amount from line 4", "10", 2)),
    outerColumn(money("line10", "Line 4 multiplied by 2.5%", "10", 2)),
    innerColumn(number("line11_1", "Number of months (situations a to f)", "11", 2)),
    outerColumn(money("line11", "Line 10 multiplied by the number of months", "11", 2)),
    innerColumn(number("line12_1", "Number of weeks (situations a to f)", "12", 2)),
    outerColumn(money("line12", "Line 10 multiplied by the number of weeks", "12", 2)),
    outerColumn(dollars("line6798", "Add lines 11 and 12", "6798", 2)),
    outerColumn(money("line14", "The lesser of lines 7 and 6798: deduction", "14", 2)),
};

constexpr FieldDef kPartD[] = {
    headed("Part D - Enrolled in an educational program",
           innerColumn(money("line15_1", "Amount from line 4", "15", 2))),
    outerColumn(money("line15", "Line 4 multiplied by 2.5%", "15", 2)),
    innerColumn(number("line16_1", "Number of weeks of full-time enrolment", "16", 2)),
    outerColumn(money("line16", "Line 15 multiplied by the number of weeks", "16", 2)),
    innerColumn(number("line17_1", "Number of months of part-time enrolment", "17", 2)),
    outerColumn(money("line17", "Line 15 multiplied by the number of months", "17", 2)),
    outerColumn(dollars("line6801", "Add lines 16 and 17", "6801", 2)),
    outerColumn(money("line19", "Line 4 minus the amount claimed (line 14 or line 9)", "19", 2)),
    outerColumn(money("line20", "Line 5 minus the amount claimed (line 14 or line 9)", "20", 2)),
    innerColumn({"line21_1", FT_MONEY, "Net income before this deduction", "21", 2}),
    outerColumn(money("line21", "Two thirds of net income", "21", 2)),
    outerColumn(money("line22", "Line 6798 minus line 6", "22", 2)),
    outerColumn(money("line23", "The least of lines 6801, 19, 20, 21 (and 22)", "23", 2)),
    outerColumn(money("line24", "Amount from line 14 or line 9", "24", 2)),
    innerColumn(money("line25_1", "Limit on line 25 (0 for none)", "", 2)),
    outerColumn({"line25", FT_MONEY, "Add lines 23 and 24: child care expenses deduction", "25", 2}),
};

// Rows count from 1: cell("expense_child", 3) is "expense_child3". The declarations, the
// calculations and the source lists all build chart names here, so they agree.
std::string cell(std::string_view prefix, int row) { return std::string(prefix) + std::to_string(row); }

// Built at the first call and kept from then on, so references to the table and the text pointers
// inside it stay valid between calls.
const std::vector<FieldDef>& fields() {
  // FieldDef holds bare character pointers, so something must own the generated strings. Adding at
  // the end of a deque leaves its elements in place; a vector would move them as it grows and
  // could leave earlier c_str() pointers dangling.
  static std::deque<std::string> texts;  // chart names and labels; never moved
  static const std::vector<FieldDef> table = [] {
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    // The order of the blocks is relied on elsewhere: filing lines, chart cells, then Parts A and
    // B, C and D. add_internal_fields finds the chart by position, not by name.
    std::vector<FieldDef> t(std::begin(kFiling), std::end(kFiling));
    for (int r = 1; r <= kChildren; ++r)
      for (const ChildColumn& col : kChildColumns) {
        // The name and the label are built at run time and go through keep; a temporary string's
        // pointer would be dead by the end of the statement.
        FieldDef d = inGrid("child", inner({keep(cell(col.prefix, r)), col.type,
                                            keep("Child " + std::to_string(r) + ": " + col.label), "", 1,
                                            col.subType, -1, nullptr, FF_CHART}));
        // Only the very first cell carries the Part A heading. The address comparison works
        // because col is a reference into kChildColumns; a copy would never match.
        if (&col == std::begin(kChildColumns) && r == 1) d.heading = "Part A - Children and child care expenses";
        t.push_back(d);
      }
    t.insert(t.end(), std::begin(kPartsAB), std::end(kPartsAB));
    t.insert(t.end(), std::begin(kPartC), std::end(kPartC));
    t.insert(t.end(), std::begin(kPartD), std::end(kPartD));
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------- sources

constexpr const char* kEarnedForms[] = {"T1163", "T1164", "T1273", "T1274", "T2042",
                                        "T2121", "T2125", "T5013", "T5013_", "T5013A_"};
// Employment, other employment and disability benefits.
constexpr const char* kEmployment[] = {"line101", "line104", "line152"};
constexpr const char* kSelfEmployed[] = {"line135", "line137", "line139", "line141", "line143"};
// The deductions from total income before this one (not 214 nor 235).
constexpr const char* kOtherDeductions[] = {"line207", "line208", "line210", "line212", "line213",
                                            "line215", "line217", "line219", "line220", "line221",
                                            "line222", "line224", "line229", "line231", "line232"};

// The lines that are a sum, a share or a product of others; Parts C and D
// repeat one shape (a rate of line 4, by weeks and by months).
constexpr Rule kRules[] = {
    {"line1", RuleOp::Sum, {"line1_1"}, kYoungLimit},
    {"line6796", RuleOp::Sum, {"line6796_1"}, kDisabledLimit},
    {"line3", RuleOp::Sum, {"line3_1"}, kOlderLimit},
    {"line4", RuleOp::Sum, {"line1", "line6796", "line3"}},
    {"line5", RuleOp::Sum, {"line6795"}},
    {"line6", RuleOp::Sum, {"line6_1"}, 2, 3},
    {"line10", RuleOp::Sum, {"line10_1"}, kPeriodicRate},
    {"line11", RuleOp::Product, {"line11_1", "line10"}},
    {"line12", RuleOp::Product, {"line12_1", "line10"}},
    {"line6798", RuleOp::Sum, {"line11", "line12"}},
    {"line15", RuleOp::Sum, {"line15_1"}, kPeriodicRate},
    {"line16", RuleOp::Product, {"line16_1", "line15"}},
    {"line17", RuleOp::Product, {"line17_1", "line15"}},
    {"line6801", RuleOp::Sum, {"line16", "line17"}},
    {"line21", RuleOp::Sum, {"line21_1"}, 2, 3},
};

class FormT778 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // The table holds the chart row by row, as its page shows it; the chart's
  // fields are declared column by column, as the printed form lists them.
  void add_internal_fields() override {
    const std::vector<FieldDef>& t = fields();
    // The chart starts at index 4 and has 10 columns for 8 rows, so it ends before index 84. With
    // c and r counted from 0, the birth year of child 3 is at 4 + 2 * 10 + 3 = 27.
    constexpr std::size_t kFirstCell = std::size(kFiling);
    constexpr std::size_t kColumns = std::size(kChildColumns);
    constexpr std::size_t kEndCells = kFirstCell + kColumns * kChildren;
    for (std::size_t i = 0; i < kFirstCell; ++i) declare(t[i]);
    // The loops are swapped against the ones in fields(): the column is outermost here, while the
    // index still steps through a table stored by row.
    for (std::size_t c = 0; c < kColumns; ++c)
      for (std::size_t r = 0; r < kChildren; ++r) declare(t[kFirstCell + r * kColumns + c]);
    // Fields without the flag are skipped because they are not internal; declaring them here as
    // well would add them a second time.
    for (std::size_t i = kEndCells; i < t.size(); ++i)
      if (t[i].flags & FF_INTERNAL) declare(t[i]);
  }

  int printNum() override {
    if (parent->internalField) return -1;
    for (const char* line : {"line9", "line14", "line25"})
      if (const FieldData* f = field(line); f && f->numValue != 0) return 0;
    return -1;
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    struct Most {
      const char* field;
      double most;
      const char* message;
    };
    // The limits themselves are accepted: 12 months passes and 13 is refused. A field that isn't
    // listed gets the empty refusal at the end.
    static constexpr Most kMost[] = {{"line11_1", kMaxMonths, "Can't be greater than 12."},
                                     {"line12_1", kMaxWeeks, "Can't be greater than 52."},
                                     {"line16_1", kMaxWeeks, "Can't be greater than 52."},
                                     {"line17_1", kMaxMonths, "Can't be greater than 12."}};
    for (const Most& m : kMost)
      if (f.fieldName == m.field && leadingNumber(text) > m.most) return {m.message};
    return {};
  }

  // ---- the children

  void first_name_child_cal(int r) {
    const std::string name = ftext(cell("name_child", r));
    // "Anna Marie" gives "Anna". Without a space find returns npos, and substr then takes the
    // whole name; an empty name stays empty.
    resultText(name.substr(0, name.find(' ')));
  }
  void line6795_cal() { result(sumExpenses([](const FormT778&, int) { return true; })); }
  void line6794_cal() { result(sumExpenses([](const FormT778& c, int r) { return c.age(r) <= kYoungAge; })); }
  void line1_1_cal() { result(count(&FormT778::young)); }
  void line6796_1_cal() { result(count(&FormT778::withDisability)); }
  void line3_1_cal() { result(count(&FormT778::older)); }

  // Each child's expenses are filed once, under the group its count puts it
  // in; a row the counts skip goes by its age alone.
  void line9903_cal() { result(sumExpenses([](const FormT778& c, int r) { return c.young(r); })); }
  void line9972_cal() { result(sumExpenses([](const FormT778& c, int r) { return c.withDisability(r); })); }
  void line9971_cal() {
    // Children of the other two groups are ruled out first, so no expense is filed twice. What
    // remains enters as a named, infirm child of whatever age, or by an age of 7 to 16, for which
    // no name is needed. An infirm child aged 20 comes in by the first route.
    result(sumExpenses([](const FormT778& c, int r) {
      if (c.young(r) || c.withDisability(r)) return false;
      const double a = c.age(r);
      return (c.named(r) && c.ticked("infirmity_child", r) && !c.disabled(r)) || (a > kYoungAge && a <= kOlderAge);
    }));
  }

  // ---- earned income, Part B

  void line6_1_cal() {
    double v = employment();
    // Only the part above the exemption counts: 1,800 of education amounts adds 1,300, while 500
    // or less adds nothing.
    if (const double education = fieldSumValue("educationAmount", "T4A"); education > kEducationExempt)
      v += education - kEducationExempt;
    for (const char* form : kEarnedForms) v += fieldSumValue("earnedIncome", form);
    v += fv("line6_2");
    if (fv("line362", "S1") == 0) v += fieldSumValue("box87", "T4");
    result(std::max(0.0, v));
  }
  void line5530_cal() {
    double onReturn = employment();
    for (const char* line : kSelfEmployed) onReturn += std::max(0.0, fv(line, "T1"));
    result(fv("line6_1") - std::max(0.0, onReturn));
  }
  void line7_cal() { result(std::min({fv("line4"), fv("line5"), fv("line6")})); }
  void line9_cal() {
    // The comparison is strict, so with equal incomes this person may still claim here. Without a
    // spouse or common-law partner the incomes are not compared.
    if (couple() && fv("line21_1") > fv("spouse_net_income", "ID")) return resultText("0");
    if (anySituation()) return resultText("0");
    result(limited(std::max(0.0, fv("line7") - fv("line8")), "line9_1"));
  }

  // ---- Part C

  void line10_1_cal() { result(anySituation() ? fv("line4") : 0.0); }
  void line14_cal() { result(std::min(fv("line7"), fv("line6798"))); }

  // ---- Part D

  void line15_1_cal() {
    // The mirror image of the test in line9_cal: here the person with the lower income is turned
    // away. Equal incomes pass both tests.
    if (couple() && fv("spouse_net_income", "ID") > fv("line21_1")) return resultText("0");
    result(fv("line6") == fv("line7") ? fv("line4") : 0.0);
  }
  void line19_cal() { result(fv("line4") - claimed()); }
  void line20_cal() { result(fv("line5") - claimed()); }
  void line21_1_cal() {
    double v = fv("line150", "T1");
    for (const char* line : kOtherDeductions) v -= fv(line, "T1");
    result(std::max(0.0, v));
  }
  void line22_cal() {
    if (fv("line6") == fv("line7") && fv("line14") != 0) return result(std::max(0.0, fv("line6798") - fv("line6")));
    resultText("0");
  }
  void line23_cal() {
    double v = std::min({fv("line6801"), fv("line19"), fv("line20"), fv("line21")});
    if (fv("line14") != 0) v = std::min(v, fv("line22"));
    result(v);
  }
  void line24_cal() { result(claimed()); }
  void line25_cal() { result(limited(fv("line23") + fv("line24"), "line25_1")); }

  // ---- the rows, read from the declared sources of the field computed

  bool ticked(std::string_view column, int r) const { return !ftext(cell(column, r)).empty(); }
  bool named(int r) const { return ticked("name_child", r); }
  bool disabled(int r) const { return ticked("claim_disability_child", r); }
  // An empty year reads as 0: the age is then 2017.
  double age(int r) const { return Engine::currTaxYear - fv(cell("year_child", r)); }
  // This test, withDisability and older exclude one another, so a child is counted under one limit
  // at most. The disability tick is decisive: such a child gets the 11,000 limit at whatever age.
  bool young(int r) const { return named(r) && !disabled(r) && age(r) <= kYoungAge; }
  bool withDisability(int r) const {
    // Refuses a birth year after the tax year. An empty year reads as 0 and passes, so a child
    // eligible for the disability amount counts even before the year is entered.
    return named(r) && disabled(r) && fv(cell("year_child", r)) <= Engine::currTaxYear;
  }
  bool older(int r) const {
    if (!named(r) || disabled(r)) return false;
    const double a = age(r);
    // An infirm child aged 6 or under is left to young, which gives the higher limit. With the
    // year empty the age is 2017, so the child counts here only if the infirmity box is ticked.
    return (a > kYoungAge && a <= kOlderAge) || (a > kOlderAge && ticked("infirmity_child", r));
  }

 private:
  // The test gets the form and a row number from 1 to 8; the expense is read only for rows that
  // pass.
  template <class Test>
  double sumExpenses(Test test) const {
    double v = 0;
    for (int r = 1; r <= kChildren; ++r)
      if (test(*this, r)) v += fv(cell("expense_child", r));
    return v;
  }
  double count(bool (FormT778::*test)(int) const) const {
    int n = 0;
    for (int r = 1; r <= kChildren; ++r)
      if ((this->*test)(r)) ++n;
    return n;
  }
  double employment() const {
    double v = 0;
    for (const char* line : kEmployment) v += fv(line, "T1");
    return v;
  }
  bool couple() const { return !ftext("married", "ID").empty() || !ftext("common_law", "ID").empty(); }
  bool anySituation() const {
    return std::any_of(std::begin(kSituations), std::end(kSituations),
                       [this](const char* b) { return !ftext(b).empty(); });
  }
  // The amount already claimed, in Part C or else in Part B.
  double claimed() const { return fv("line14") != 0 ? fv("line14") : fv("line9"); }
  // An entered limit of 0 limits nothing.
  double limited(double v, const char* limitField) const {
    const double most = fv(limitField);
    return most != 0 ? std::min(v, most) : v;
  }
};

// Declares, for each computed field, the fields its method reads. A method that starts reading
// another field needs a matching entry here, since that is what ties the two together.
class FormT778s : public LazyFormTypeOf<FormT778> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override;

 private:
  // dest reads the column of every row.
  void column(std::string_view dest, std::string_view prefix) {
    for (int r = 1; r <= kChildren; ++r) add_field_src(dest, cell(prefix, r));
  }
  // Goes through the eight rows of one column before starting the next, so sources are added
  // column by column.
  void columns(std::string_view dest, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes) column(dest, p);
  }
  void situations(std::string_view dest) {
    for (const char* b : kSituations) add_field_src(dest, b);
  }
};

void FormT778s::add_internal_srcs() {
  // Row by row: the first name of child 3 depends on the name of child 3 and on no other row.
  for (int r = 1; r <= kChildren; ++r) add_field_src(cell("first_name_child", r), cell("name_child", r));
  column("line6795", "expense_child");
  columns("line6794", {"expense_child", "year_child"});
  for (const char* count : {"line1_1", "line6796_1"})
    columns(count, {"name_child", "claim_disability_child", "year_child"});
  // Needs the infirmity column as well, because older reads it for children above 16; the two
  // counts before it never look at it.
  columns("line3_1", {"name_child", "infirmity_child", "claim_disability_child", "year_child"});

  for (const char* line : kEmployment) add_field_src("line6_1", line, "T1");
  // In links the form comes before the plus sign, so "T4A+educationAmount" is the field that the
  // method reads with "educationAmount" and "T4A". A name without a plus sign is on this form.
  links("line6_1", {"T4A+educationAmount"});
  for (const char* form : kEarnedForms) add_field_src("line6_1", "earnedIncome", form);
  links("line6_1", {"line6_2", "S1+line362", "T4+box87"});
  for (const char* line : kEmployment) add_field_src("line5530", line, "T1");
  for (const char* line : kSelfEmployed) add_field_src("line5530", line, "T1");
  links("line5530", {"line6_1"});
  links("line7", {"line4", "line5", "line6"});
  links("line9", {"ID+married", "ID+common_law", "line21_1", "ID+spouse_net_income", "line7", "line8"});
  situations("line9");
  links("line9", {"line9_1"});

  links("line10_1", {"line4"});
  situations("line10_1");
  links("line14", {"line7", "line6798"});

  links("line15_1", {"ID+married", "ID+common_law", "line21_1", "ID+spouse_net_income", "line6", "line7", "line4"});
  links("line19", {"line14", "line4", "line9"});
  links("line20", {"line14", "line5", "line9"});
  add_field_src("line21_1", "line150", "T1");
  for (const char* line : kOtherDeductions) add_field_src("line21_1", line, "T1");
  links("line22", {"line6", "line7", "line14", "line6798"});
  links("line23", {"line6801", "line19", "line20", "line21", "line22", "line14"});
  links("line24", {"line9", "line14"});
  links("line25", {"line23", "line24", "line25_1"});

  // The counts' columns plus the expenses: a change to a name, tick or birth year can move a
  // child's expenses from one filing line to another.
  for (const char* bucket : {"line9903", "line9972"})
    columns(bucket, {"name_child", "claim_disability_child", "year_child", "expense_child"});
  columns("line9971", {"name_child", "infirmity_child", "claim_disability_child", "year_child", "expense_child"});
  // Last, so that each source's other readers keep coming first.
  declareRows<Rule>(*this, kRules);
}

const CalcTable& FormT778::calcTable() const {
  // Fields with a method are listed here, and ROWCALC is for the one whose method takes a row
  // number. The lines in kRules come in through the template argument, so a new computed line
  // belongs in one place or the other.
  static const CalcTable t = calcTableWithRows<FormT778, kRules>(
      ROWCALC(FormT778, first_name_child), CALC(FormT778, line6795), CALC(FormT778, line6794),
      CALC(FormT778, line1_1), CALC(FormT778, line6796_1), CALC(FormT778, line3_1), CALC(FormT778, line9903),
      CALC(FormT778, line9972), CALC(FormT778, line9971), CALC(FormT778, line6_1), CALC(FormT778, line5530),
      CALC(FormT778, line7), CALC(FormT778, line9), CALC(FormT778, line10_1), CALC(FormT778, line14),
      CALC(FormT778, line15_1), CALC(FormT778, line19), CALC(FormT778, line20), CALC(FormT778, line21_1),
      CALC(FormT778, line22), CALC(FormT778, line23), CALC(FormT778, line24), CALC(FormT778, line25));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T778", FormT778s);

}  // namespace qbl
