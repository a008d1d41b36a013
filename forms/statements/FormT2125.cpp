// Form "T2125": statement of business or professional activities, one copy per
// business. Each copy turns the amounts entered into its gross and net income
// and carries them to the T1 lines 135-139 and 162-166, Schedules 8 and 13 and
// the readers of self-employment and earned income. Only the 28 fields those
// readers need exist until the form is first used; the other 400 (income,
// expenses, partners, capital cost allowance, vehicle charts) come then.
// A ticked box couples a "T1139" reconciliation (slot 1) or a "MOTOR" vehicle
// (slot 3) to the copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/homeoffice.h"
#include "forms/statements/statementbase.h"
#include "forms/statements/statementfamilies.h"
#include "forms/statements/vehiclecharts.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- the field table

using namespace stmt;

// Built with every copy: what the return's lines and the review read.
constexpr FieldDef kOuterFields[] = {
    typed("netfile", FT_TEXT, "", 0, -1, FF_NONE),
    typed("netfile135", FT_TEXT, "", 0, -1, FF_NONE),
    typed("netfile139", FT_TEXT, "", 0, -1, FF_NONE),
    typed("netfile137", FT_TEXT, "", 0, -1, FF_NONE),
    money("only_income", "", "", 0, -1, nullptr, FF_NONE),
    money("earnedIncome", "", "", 0, -1, nullptr, FF_NONE),
    money("line135", "", "135", 0, -1, nullptr, FF_NONE),
    money("line135fromT4", "", "", 0, -1, nullptr, FF_NONE),
    money("line139", "", "139", 0, -1, nullptr, FF_NONE),
    money("line139fromT4", "", "", 0, -1, nullptr, FF_NONE),
    money("line137", "", "137", 0, -1, nullptr, FF_NONE),
    money("line137fromT4", "", "", 0, -1, nullptr, FF_NONE),
    money("line162", "", "162", 0, -1, nullptr, FF_NONE),
    money("line166", "", "166", 0, -1, nullptr, FF_NONE),
    money("line164", "", "164", 0, -1, nullptr, FF_NONE),
    money("T1139_lineG", "", "", 0, -1, "0", FF_NONE),
    money("T1139_lineL", "", "", 0, -1, "0", FF_NONE),
    money("noLine5554", "", "", 0, -1, nullptr, FF_NONE),
    headed("Identification", mark("communalOrg", "Income of a communal organization", 1, FF_NONE)),
    offering("135 139", text("line_in_T1", "T1 line for the business income (135 or 139)", 1, 0, FF_NONE)),
    offering("1 2 3", text("employer_id", "Employer ID of the T4 slip of the same income", 1, 0, FF_NONE)),
    mark("reconciliation", "Fiscal period reconciled on form T1139", 1, FF_NONE),
    typed("fiscal_to_month", FT_MONTH, "Fiscal period to: month", 1, -1, FF_NONE),
    typed("fiscal_to_day", FT_DAY, "Fiscal period to: day", 1, -1, FF_NONE),
    headed("Business or professional income", choice("part", mark("part1", "Business income", 2, FF_NONE))),
    choice("part", mark("part2", "Professional income", 2, FF_NONE)),
    money("line8299", "Gross business or professional income", "8299", 2, 0, nullptr, FF_NONE),
    money("line9946", "Net income (loss)", "9946", 2, 0, nullptr, FF_NONE),
};

constexpr FieldDef kIdentification[] = {
    mark("motor", "Further vehicles on form MOTOR", 1),
    text("name", "Your name", 1),
    typed("SIN", FT_SIN, "Social insurance number", 1),
    text("business_name", "Business name", 1),
    typed("business_number", FT_BUSINESS_NUMBER, "Business number", 1),
    text("business_address", "Business address", 1, ST_STREET),
    text("city", "City", 1),
    text("postal_code", "Postal code", 1, ST_POSTAL_CODE),
    typed("fiscal_from_year", FT_YEAR, "Fiscal period from: year", 1),
    typed("fiscal_from_month", FT_MONTH, "Fiscal period from: month", 1),
    typed("fiscal_from_day", FT_DAY, "Fiscal period from: day", 1),
    typed("fiscal_to_year", FT_YEAR, "Fiscal period to: year", 1),
    choice("last_year_business", mark("last_year_business_yes", "Was 2017 the last year of the business? Yes", 1)),
    choice("last_year_business", mark("last_year_business_no", "No", 1)),
    text("main_product", "Main product or service", 1),
    text("industry_code", "Industry code", 1),
    typed("tax_shelter_id_number", FT_TAX_SHELTER, "Tax shelter identification number", 1),
    typed("partnership_id_number", FT_PARTNERSHIP, "Partnership business number", 1),
    typed("percentage_of_partnership", FT_PERCENT, "Your percentage of the partnership", 1, 4),
    text("person_preparing_form", "Name of the person or firm preparing this form", 1),
    choice("accounting_method", mark("accounting_method_cash", "Accounting method: cash", 1)),
    choice("accounting_method", mark("accounting_method_accrual", "Accounting method: accrual", 1)),
    typed("website_number", FT_NUMBER, "Number of websites", 1),
};

constexpr FieldDef kIncome[] = {
    headed("Part 1 - Business income", innerColumn(money("line_A", "Sales, commissions or fees", "A", 2))),
    money("part1_line_i", "GST/HST, PST and adjustments included in sales", "i", 2),
    money("line_B", "Subtotal (line A minus amount i)", "B", 2),
    money("part1_line_ii", "GST/HST collected or collectible on sales (quick method)", "ii", 2),
    money("part1_line_iii", "GST/HST remittable on sales (quick method)", "iii", 2),
    money("part1_line_iv", "Amount ii minus amount iii", "iv", 2),
    money("line_C", "Adjusted gross sales (line B plus amount iv)", "C", 2),
    headed("Part 2 - Professional income", innerColumn(money("line_D", "Professional fees", "D", 2))),
    money("part2_line_i", "GST/HST, PST and adjustments included in fees", "i", 2),
    money("line_E", "Subtotal (line D minus amount i)", "E", 2),
    money("part2_line_ii", "Work in progress at the start of the year", "ii", 2),
    money("part2_line_iii", "Work in progress at the end of the year", "iii", 2),
    money("part2_line_iv", "Amount ii minus amount iii", "iv", 2),
    money("part2_line_v", "Other adjustments", "v", 2),
    money("line_F", "Adjusted professional fees", "F", 2),
    headed("Gross income", line("line8000", "Adjusted gross sales or professional fees", "8000", 2)),
    line("line8290", "Reserves deducted last year", "8290", 2),
    line("line8230", "Other income", "8230", 2),
    innerColumn(money("line_H_1", "Subtotal of lines 8290 and 8230", "", 2)),
    money("line_H", "Line 8290 plus line 8230", "H", 2),
};

constexpr FieldDef kExpenses[] = {
    headed("Part 3 - Cost of goods sold and gross profit", money("line_I", "Gross business income", "I", 3)),
    line("line8300", "Opening inventory", "8300", 3),
    line("line8320", "Purchases during the year", "8320", 3),
    line("line8360", "Subcontracts", "8360", 3),
    line("line8340", "Direct wage costs", "8340", 3),
    line("line8450", "Other costs", "8450", 3),
    money("income_subtotal", "Total of the lines above", "", 3),
    line("line8500", "Closing inventory", "8500", 3),
    line("line8518", "Cost of goods sold", "8518", 3),
    money("line_J", "Cost of goods sold", "J", 3),
    line("line8519", "Gross profit", "8519", 3),
    money("line_K", "Gross profit or gross professional income", "K", 3),
    headed("Part 4 - Expenses", line("line8521", "Advertising", "8521", 3)),
    line("line8523", "Meals and entertainment", "8523", 3),
    line("line8590", "Bad debts", "8590", 3),
    line("line8690", "Insurance", "8690", 3),
    line("line8710", "Interest and bank charges", "8710", 3),
    line("line8760", "Business taxes, licences and memberships", "8760", 3),
    line("line8810", "Office expenses", "8810", 3),
    line("line8811", "Office stationery and supplies", "8811", 3),
    line("line8860", "Professional fees", "8860", 3),
    line("line8871", "Management and administration fees", "8871", 3),
    line("line8910", "Rent", "8910", 3),
    line("line8960", "Repairs and maintenance", "8960", 3),
    line("line9060", "Salaries, wages and benefits", "9060", 3),
    line("line9180", "Property taxes", "9180", 3),
    line("line9200", "Travel expenses", "9200", 3),
    line("line9220", "Telephone and utilities", "9220", 3),
    line("line9224", "Fuel costs (except for motor vehicles)", "9224", 3),
    line("line9275", "Delivery, freight and express", "9275", 3),
    line("line9281", "Motor vehicle expenses (not including CCA)", "9281", 3),
    line("line9936", "Capital cost allowance", "9936", 3),
    text("other_expenses", "Other expenses: description", 3),
    line("line9270", "Other expenses", "9270", 3),
    line("line9368", "Total expenses", "9368", 3),
    money("line_L", "Total expenses", "L", 3),
    line("line9369", "Net income (loss) before adjustments", "9369", 3),
    headed("Part 5 - Your net income (loss)", money("line_M", "Your share of line 9369", "M", 3)),
    line("line9974", "GST/HST rebate for partners received in the year", "9974", 3),
    innerColumn(money("line_O_1", "Line M plus line 9974", "", 3)),
    money("line_O", "Total", "O", 3),
    line("line9943", "Other amounts deductible from your share of partnership income", "9943", 3),
    money("line_Q", "Net income (loss) after adjustments", "Q", 3),
    homeClaimLine(kBusinessHome, 3, kIn),
};

// No sum, rule or method of this form's own calculates from these three lines, so a change to them
// moves no income figure here.
constexpr FieldDef kEquity[] = {
    headed("Details of equity", line("line9931", "Total business liabilities", "9931", 4)),
    line("line9932", "Drawings in 2017", "9932", 4),
    line("line9933", "Capital contributions in 2017", "9933", 4),
};

// The whole table in declaration order: the 28 fields every copy has, then
// the 400 inner ones page by page; families are expanded here, once.
const std::vector<FieldDef>& fields() {
  // The families append a run of rows each, so the table is a vector filled at run time instead of
  // a constexpr array. It is built on the first call and then shared by all copies. fieldTable()
  // hands out a span over it, so it must not grow or change afterwards.
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    // These rows have to come first and stay together: a field that the T1 lines need before the
    // form is used belongs in kOuterFields, not in one of the tables added after it.
    add(t, kOuterFields);
    add(t, kNetIncomeFields);
    add(t, kMotorFields);
    add(t, kIdentification);
    appendWebsites(t, 1);
    add(t, kIncome);
    add(t, kExpenses);

    // Page 4: what a partner deducts, the home chart, the partners.
    appendOtherPartnershipDeductions(t, 4, "other_partnership_expense");
    appendHomeOffice(t, kBusinessHome, kIn);
    appendPartners(t, {.page = 4, .grid = "partner"});
    add(t, kEquity);

    // Page 5: capital cost allowance; page 6: the vehicle charts.
    appendCcaSchedule(t, kBusinessCca, kIn);
    appendVehicleCharts(t, kBusinessCharts, kIn);
    appendPeriodFlags(t, 6);
    return t;
  }();
  return table;
}

// A copy files figures once one of these is not zero.
constexpr const char* kNetfileAmounts[] = {"line8000", "line8299", "income_subtotal", "line8519",
                                           "line9369", "line_O",   "line9946"};
// A copy is printed once one of these is not zero.
constexpr const char* kPrintedAmounts[] = {"line8299", "line_L"};
constexpr Preset kPresets[] = {{"line_in_T1", "135"}};

// The constructors of both the copy and its form type receive this one object, so the two work
// from the same amounts, presets and charts.
constexpr StatementKind kBusiness{
    .alias = "Business/Commission or Professional Activity",
    .netfileAmounts = kNetfileAmounts,
    .printedAmounts = kPrintedAmounts,
    .presets = kPresets,
    .charts = &kBusinessCharts,
    .classes = &kBusinessCca.classes,
};

// ---------------------------------------------------------------- lines as rows

// The lines that are a signed sum of lines of the same copy.
constexpr Term kLineB[] = {{"", "line_A"}, {"", "part1_line_i", -1}};
// The professional twin of line B. Only the first adjustment is taken off here; work in progress
// and amount v join later, in line_F_cal.
constexpr Term kLineE[] = {{"", "line_D"}, {"", "part2_line_i", -1}};
// Opening inventory and the year's costs, before closing inventory is taken off. The total is kept
// as a field of its own because kNetfileAmounts also tests it.
constexpr Term kIncomeSubtotal[] = {
    {"", "line8300"}, {"", "line8320"}, {"", "line8360"}, {"", "line8340"}, {"", "line8450"}};
constexpr Term kLine8518[] = {{"", "income_subtotal"}, {"", "line8500", -1}};
constexpr Term kLine8519[] = {{"", "line_I"}, {"", "line_J", -1}};
// The personal part and the home's own allowance leave the schedule's total; no floor.
constexpr Term kLine9936[] = {{"", "total_CCA"}, {"", "personal_part", -1}, {"", "home_expense11", -1}};
constexpr Term kLine9368[] = {
    {"", "line8521"}, {"", "line8523"}, {"", "line8590"}, {"", "line8690"}, {"", "line8710"}, {"", "line8760"},
    {"", "line8810"}, {"", "line8811"}, {"", "line8860"}, {"", "line8871"}, {"", "line8910"}, {"", "line8960"},
    {"", "line9060"}, {"", "line9180"}, {"", "line9200"}, {"", "line9220"}, {"", "line9224"}, {"", "line9275"},
    {"", "line9281"}, {"", "line9936"}, {"", "line9270"}};
// This is still the result of the whole business, and it is negative for a loss. For example, K
// 58,000 less L 20,000 gives 38,000, of which a partner with 50% has 19,000 in line M.
constexpr Term kLine9369[] = {{"", "line_K"}, {"", "line_L", -1}};
constexpr Term kLineQ[] = {{"", "line_O"}, {"", "line9943", -1}};
constexpr Term kOtherPartnershipTotal[] = {
    {"", "other_partnership_expense_amount1"}, {"", "other_partnership_expense_amount2"},
    {"", "other_partnership_expense_amount3"}, {"", "other_partnership_expense_amount4"},
    {"", "other_partnership_expense_amount5"}};
constexpr Term kLine9946[] = {{"", "line_Q"}, {"", "line9945", -1}};

// Each row serves twice: makeCalcTable turns it into a calculation and innerLinks declares its
// sources from it. A line added here therefore needs no method or links of its own, only a field
// of that name in the table.
constexpr SumLine kSumLines[] = {
    {"line_B", kLineB},
    {"line_E", kLineE},
    {"income_subtotal", kIncomeSubtotal},
    {"line8518", kLine8518},
    {"line8519", kLine8519},
    {"line9936", kLine9936},
    {"line9368", kLine9368},
    {"line9369", kLine9369},
    {"line_Q", kLineQ},
    {"other_partnership_expense_total", kOtherPartnershipTotal},
    {"line9946", kLine9946},
};

// The lines that add up to four lines, or keep what is left above 0.
constexpr Rule kRules[] = {
    {.field = "part1_line_iv", .op = RuleOp::Net, .src = {"part1_line_ii", "part1_line_iii"}},
    {.field = "part2_line_iv", .op = RuleOp::Net, .src = {"part2_line_ii", "part2_line_iii"}},
    {.field = "line8000", .op = RuleOp::Sum, .src = {"line_C", "line_F"}},
    {.field = "line_H_1", .op = RuleOp::Sum, .src = {"line8290", "line8230"}},
    {.field = "line_H", .op = RuleOp::Sum, .src = {"line_H_1"}},
    {.field = "line8299", .op = RuleOp::Sum, .src = {"line8000", "line_H"}},
    {.field = "line_J", .op = RuleOp::Sum, .src = {"line8518"}},
    {.field = "line_L", .op = RuleOp::Sum, .src = {"line9368"}},
    {.field = "line_O_1", .op = RuleOp::Sum, .src = {"line_M", "line9974"}},
    {.field = "line_O", .op = RuleOp::Sum, .src = {"line_O_1"}},
    {.field = "line9943", .op = RuleOp::Sum, .src = {"other_partnership_expense_total"}},
    {.field = "net_income", .op = RuleOp::Sum, .src = {"line9946"}},
};

// ---------------------------------------------------------------- the copy

class FormT2125 : public StatementCopy {
 public:
  explicit FormT2125(FormBase& parent) : StatementCopy(parent, kBusiness) {}
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // ---- income: a part counts only while its box is ticked
  void line_C_cal() {
    if (!ticked("part1")) return resultText("0");
    result(fv("line_B") + fv("part1_line_iv"));
  }
  void line_F_cal() {
    // Amount v is added here directly, as it is not part of amount iv. For example, E 45,000, iv
    // 1,000 and v 500 give 46,500.
    if (!ticked("part2")) return resultText("0");
    result(fv("line_E") + fv("part2_line_iv") + fv("part2_line_v"));
  }
  // Cost of goods sold applies to business income only.
  void line_I_cal() {
    if (!ticked("part1")) return resultText("0");
    result(fv("line8299"));
  }
  void line_K_cal() {
    if (ticked("part1")) return result(fv("line8519"));
    if (ticked("part2")) return result(fv("line8299"));
    resultText("0");
  }
  // motor_expense counts only while the box is ticked, so a leftover amount has no effect. For
  // example, a chart total of 2,400 with 1,100 from the further vehicles gives 3,500 when ticked
  // and 2,400 when not.
  void line9281_cal() { result(fv("chartA_line15") + (ticked("motor") ? fv("motor_expense") : 0)); }
  // No percentage means the whole of the business.
  void line_M_cal() { result(shareOf("line9369")); }

  // ---- the T1 lines
  int lineInT1() const { return leadingInt(ftext("line_in_T1")); }
  void businessLine(int t1Line) {
    if (!ticked("part1") || lineInT1() != t1Line) return resultText("0");
    result(netIncome());
  }
  void grossLine(int t1Line) {
    if (!ticked("part1") || lineInT1() != t1Line) return resultText("0");
    result(fv("line8299"));
  }
  void line135_cal() { businessLine(135); }
  void line139_cal() { businessLine(139); }
  // line_in_T1 is not looked at: professional income has just this one line, so a preset of 135
  // has no effect on it.
  void line137_cal() {
    if (!ticked("part2")) return resultText("0");
    result(netIncome());
  }
  void line162_cal() { grossLine(135); }
  void line166_cal() { grossLine(139); }
  void line164_cal() {
    if (!ticked("part2")) return resultText("0");
    result(fv("line8299"));
  }

  // Repeats one of this copy's own lines in a second field when the flag of the employer's slip is
  // set. The amount is copied, not moved, so the line itself keeps its value.
  void fromT4(std::string_view line) {
    if (employerFlag("EI") == 0) return resultText("0");
    result(fv(line));
  }
  void line135fromT4_cal() { fromT4("line135"); }
  void line139fromT4_cal() { fromT4("line139"); }
  void line137fromT4_cal() { fromT4("line137"); }
  // Professional income is never part of it.
  void noLine5554_cal() {
    if (employerFlag("noLine5554_") == 0) return resultText("0");
    result(fv("line135") + fv("line139"));
  }

  void only_income_cal() {
    const double income = fv("line135") + fv("line137") + fv("line139");
    if (income <= 0 || ticked("communalOrg")) return resultText("0");
    result(income);
  }
  // Picks the line that holds this copy's income. A business copy whose line_in_T1 is neither 135
  // nor 139 falls through to the part2 test and, with that box clear, ends at 0. Unlike
  // only_income, this does not look at communalOrg.
  void earnedIncome_cal() {
    const bool business = ticked("part1");
    double v = 0;
    if (business && lineInT1() == 135)
      v = fv("line135");
    else if (business && lineInT1() == 139)
      v = fv("line139");
    else if (ticked("part2"))
      v = fv("line137");
    else
      return resultText("0");
    if (v < 0) return resultText("0");
    result(v);
  }

  // ---- e-filing marks
  void markIf(bool set) { resultText(set ? "1" : ""); }
  // The marks repeat the conditions of businessLine and line137_cal, so a mark stands beside the
  // line that holds the income. If those conditions change, these have to follow.
  void netfile135_cal() { markIf(ticked("netfile") && ticked("part1") && lineInT1() == 135); }
  void netfile139_cal() { markIf(ticked("netfile") && ticked("part1") && lineInT1() == 139); }
  void netfile137_cal() { markIf(ticked("netfile") && ticked("part2")); }

};

// ---------------------------------------------------------------- calculation table

template <std::size_t... S, std::size_t... R>
CalcTable makeCalcTable(std::index_sequence<S...>, std::index_sequence<R...>) {
  // The row number is a template argument, so each row of the two tables gets a function of its
  // own that a plain function pointer can name. The hand-written methods follow one by one;
  // without its CALC entry a method compiles but its field is not calculated.
  return CalcTable{
      CalcEntry{calcMethodName(kSumLines[S].field), &rowMethod<FormT2125, kSumLines, S>, nullptr}...,
      CalcEntry{calcMethodName(kRules[R].field), &rowMethod<FormT2125, kRules, R>, nullptr}...,
      QBL_STATEMENT_CALCS(FormT2125),
      CALC(FormT2125, line_C),
      CALC(FormT2125, line_F),
      CALC(FormT2125, line_I),
      CALC(FormT2125, line_K),
      CALC(FormT2125, line9281),
      CALC(FormT2125, line_M),
      CALC(FormT2125, line135),
      CALC(FormT2125, line139),
      CALC(FormT2125, line137),
      CALC(FormT2125, line162),
      CALC(FormT2125, line166),
      CALC(FormT2125, line164),
      CALC(FormT2125, line135fromT4),
      CALC(FormT2125, line139fromT4),
      CALC(FormT2125, line137fromT4),
      CALC(FormT2125, noLine5554),
      CALC(FormT2125, only_income),
      CALC(FormT2125, earnedIncome),
      CALC(FormT2125, netfile135),
      CALC(FormT2125, netfile139),
      CALC(FormT2125, netfile137),
      QBL_BUSINESS_CCA_CALCS,
      QBL_VEHICLE_CALCS(kBusinessCharts),
      QBL_HOME_CALCS(kBusinessHome),
  };
}

// The lengths come from std::size, so a row added to kSumLines or kRules is picked up without
// touching this call. The table is built once and shared by all copies.
const CalcTable& FormT2125::calcTable() const {
  static const CalcTable t =
      makeCalcTable(std::make_index_sequence<std::size(kSumLines)>{}, std::make_index_sequence<std::size(kRules)>{});
  return t;
}

// ---------------------------------------------------------------- the form type

class FormT2125s : public StatementType<FormT2125> {
 public:
  FormT2125s(Taxpayer& t, std::string_view name, std::string_view number) : StatementType(t, name, number, kBusiness) {}

 protected:
  // What the return's lines read.
  void outerLinks() override {
    // Each call names a calculated field and then the fields it depends on. The names here all
    // belong to the 28 outer fields, and new ones must too, because these links serve copies whose
    // inner fields do not exist yet.
    links("only_income", {"line135", "line139", "line137", "communalOrg"});
    links("line162", {"part1", "line_in_T1", "line8299"});
    links("line135", {"part1", "line_in_T1", "line9946", "reconciliation", "fiscal_to_month", "fiscal_to_day",
                      "T1139_lineL", "T1139_lineG"});
    // The flag name has to be the one the method passes to employerFlag, here "EI" in fromT4.
    employerLinks("line135fromT4", "EI", {"line135"});
    employerLinks("noLine5554", "noLine5554_", {"line135", "line139"});
    links("line166", {"part1", "line_in_T1", "line8299"});
    links("line139", {"part1", "line_in_T1", "line9946", "reconciliation", "fiscal_to_month", "fiscal_to_day",
                      "T1139_lineL", "T1139_lineG"});
    employerLinks("line139fromT4", "EI", {"line139"});
    links("line164", {"part2", "line8299"});
    links("line137", {"part2", "line9946", "reconciliation", "fiscal_to_month", "fiscal_to_day", "T1139_lineL",
                      "T1139_lineG"});
    employerLinks("line137fromT4", "EI", {"line137"});
    links("earnedIncome", {"part1", "part2", "line_in_T1", "line135", "line139", "line137"});
  }

  // The two tables declare their own sources; the links written out by hand belong to the methods
  // that test a box or apply a percentage. A source read by such a method but left out here would
  // not bring about a new calculation when it changes.
  void innerLinks() override {
    declareRows<SumLine>(*this, kSumLines);
    declareRows<Rule>(*this, kRules);
    declareHomeOfficeLinks(*this, kBusinessHome);
    links("line_C", {"part1", "line_B", "part1_line_iv"});
    links("line_F", {"part2", "line_E", "part2_line_iv", "part2_line_v"});
    links("line_I", {"part1", "line8299"});
    links("line_K", {"part1", "line8519", "part2", "line8299"});
    links("line9281", {"chartA_line15", "motor", "motor_expense"});
    links("line_M", {"line9369", "percentage_of_partnership"});
    declareCcaLinks(*this, kBusinessCca);
    declareVehicleChartLinks(*this, kBusinessCharts);
    // The three marks are outer fields, yet their links are declared with the inner ones;
    // outerLinks has none for them.
    links("netfile135", {"netfile", "part1", "line_in_T1"});
    links("netfile139", {"netfile", "part1", "line_in_T1"});
    links("netfile137", {"netfile", "part2"});
  }
};

}  // namespace

// The classes sit in an unnamed namespace, so the rest of the program reaches them through this
// registration and not by name.
QBL_REGISTER_FORM("T2125", FormT2125s);

}  // namespace qbl
