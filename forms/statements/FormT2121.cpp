// Form "T2121": statement of fishing activities, one copy per fishing
// business. Each copy adds its income and expenses, takes the person's share
// of a partnership, deducts the partnership's other amounts and the home
// claim, and carries the net income (in full, a loss too) to T1 line 143, the
// gross income to line 170, and the amounts Schedule 13, Schedule 6, T2203,
// the family summary and T778 read. Only the 14 fields those readers need
// exist until the form is first used; the other 329 (identification, income,
// expenses, partners, capital cost allowance, home and vehicle charts) come
// then. A ticked box couples a "T1139" reconciliation (slot 1) to the copy;
// the vehicle charts are the copy's own.
#include <algorithm>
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

// ---------------------------------------------------------------- layouts

// Area A has six class rows with plain "areaA_" names; areas B to E three rows.
constexpr CcaSchedule kFishingCca{
    .classes =
        {
            .rows = 6,
            .page = 4,
            .heading = "Area A - Calculation of capital cost allowance (CCA) claim",
            .classNumber = "areaA_class_number",
            .startUcc = "areaA_start_UCC",
            .additions = "areaA_cost_of_addition",
            .proceeds = "areaA_proceeds_of_disposition",
            .afterUcc = "areaA_after_UCC",
            .adjustment = "areaA_adjustment",
            .baseAmount = "areaA_base_amount",
            .rate = "areaA_rate",
            .claim = "areaA_CCA_claim",
            .cca = "areaA_CCA",
            .endUcc = "areaA_end_UCC",
            .total = "areaA_total_CCA",
        },
    .personalPart = "personal_part",
    .parts = {{
        {.rows = 3,
         .page = 4,
         .heading = "Area B - Details of equipment additions in the year",
         .classNumber = "areaB_class_number",
         .property = "areaB_property",
         .amount = "areaB_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaB_personal_part",
         .business = "areaB_business_part",
         .total = "line9925",
         .totalLabel = "Total equipment additions in the year",
         .totalLine = "9925"},
        {.rows = 3,
         .page = 4,
         .heading = "Area C - Details of building additions in the year",
         .classNumber = "areaC_class_number",
         .property = "areaC_property",
         .amount = "areaC_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaC_personal_part",
         .business = "areaC_business_part",
         .total = "line9927",
         .totalLabel = "Total building additions in the year",
         .totalLine = "9927"},
        {.rows = 3,
         .page = 4,
         .heading = "Area D - Details of equipment dispositions in the year",
         .classNumber = "areaD_class_number",
         .property = "areaD_property",
         .amount = "areaD_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaD_personal_part",
         .business = "areaD_business_part",
         .total = "line9926",
         .totalLabel = "Total equipment dispositions in the year",
         .totalLine = "9926"},
        {.rows = 3,
         .page = 4,
         .heading = "Area E - Details of building dispositions in the year",
         .classNumber = "areaE_class_number",
         .property = "areaE_property",
         .amount = "areaE_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaE_personal_part",
         .business = "areaE_business_part",
         .total = "line9928",
         .totalLabel = "Total building dispositions in the year",
         .totalLine = "9928"},
    }},
    .land = {"line9923", "line9924"},
};

// One vehicle: chart C has no second column, and no further-vehicle form.
constexpr VehicleCharts kFishingCharts{.page = 5, .chartA = true, .secondColumn = false};

// ---------------------------------------------------------------- the field table

using namespace stmt;

// Built with every copy: what the return's lines, the child and the review read.
constexpr FieldDef kOuterFields[] = {
    typed("netfile", FT_TEXT, "", 0, -1, FF_NONE),
    money("only_income", "", "", 0, -1, nullptr, FF_NONE),
    money("earnedIncome", "", "", 0, -1, nullptr, FF_NONE),
    money("line143", "", "143", 0, -1, nullptr, FF_NONE),
    money("line143fromT4", "", "", 0, -1, nullptr, FF_NONE),
    money("T1139_lineG", "", "", 0, -1, "0", FF_NONE),
    money("T1139_lineL", "", "", 0, -1, "0", FF_NONE),
    headed("Identification", mark("communalOrg", "Income of a communal organization", 1, FF_NONE)),
    offering("1 2 3", text("employer_id", "Employer ID of the T4 slip of the same income", 1, 0, FF_NONE)),
    mark("reconciliation", "Fiscal period reconciled on form T1139", 1, FF_NONE),
    typed("fiscal_to_month", FT_MONTH, "Fiscal period to: month", 1, -1, FF_NONE),
    typed("fiscal_to_day", FT_DAY, "Fiscal period to: day", 1, -1, FF_NONE),
    money("line8299", "Gross income", "8299", 2, 0, nullptr, FF_NONE),
    money("line9946", "Net income (loss)", "9946", 2, 0, nullptr, FF_NONE),
};

// The period's end month and day are missing here on purpose: they sit in kOuterFields because
// line143 depends on them before the inner fields exist. Only the end year is inner. Adding either
// again here would put the same field name in the table twice.
constexpr FieldDef kIdentification[] = {
    text("name", "Your name", 1),
    typed("SIN", FT_SIN, "Social insurance number", 1),
    typed("fiscal_from_year", FT_YEAR, "Fiscal period from: year", 1),
    typed("fiscal_from_month", FT_MONTH, "Fiscal period from: month", 1),
    typed("fiscal_from_day", FT_DAY, "Fiscal period from: day", 1),
    typed("fiscal_to_year", FT_YEAR, "Fiscal period to: year", 1),
    choice("final_year", mark("final_year_fishing_yes", "Was 2017 the last year of the business? Yes", 1)),
    choice("final_year", mark("final_year_fishing_no", "No", 1)),
    text("boat_name", "Name of the boat", 1),
    text("CFV_licence", "Commercial fishing vessel licence number", 1),
    text("industry_code", "Industry code", 1),
    text("main_species", "Main species caught", 1),
    text("city_province", "City and province of the business", 1),
    text("postal_code", "Postal code", 1, ST_POSTAL_CODE),
    typed("partnership_id_number", FT_PARTNERSHIP, "Partnership business number", 1),
    text("person_preparing_form1", "Name of the person or firm preparing this form", 1),
    text("person_preparing_form2", "Address", 1),
    text("person_preparing_form3", "Telephone number", 1),
    typed("tax_shelter_id_number", FT_TAX_SHELTER, "Tax shelter identification number", 1),
    typed("business_number", FT_BUSINESS_NUMBER, "Business number", 1),
    typed("percentage_of_partnership", FT_PERCENT, "Your percentage of the partnership", 1, 4),
    choice("accounting_method", mark("accounting_method_cash", "Accounting method: cash", 1)),
    choice("accounting_method", mark("accounting_method_accrual", "Accounting method: accrual", 1)),
    typed("website_number", FT_NUMBER, "Number of websites", 1),
};

constexpr FieldDef kIncome[] = {
    headed("Fishing income", innerColumn(money("income1", "Sales of fish, lobster, scallops, etc.", "", 2))),
    innerColumn(money("income2", "Grants, credits and rebates", "", 2)),
    innerColumn(money("income3", "Subsidies", "", 2)),
    innerColumn(money("income4", "Compensation for loss of fishing income or property", "", 2)),
    innerColumn(money("income5", "Sharesperson income", "", 2)),
    innerColumn(money("income6", "Sharesperson income", "", 2)),
    innerColumn(money("income7", "Other fishing income", "", 2)),
    text("sharesperson_income1", "Sharesperson income: description", 2),
    text("sharesperson_income2", "Sharesperson income: description", 2),
    text("other_income", "Other income: description", 2),
    innerColumn(line("line9600", "Other income", "9600", 2)),
    money("line8299_1", "Gross income (line 8299)", "", 2),
    headed("Expenses", line("line9138", "Bait, ice, salt", "9138", 2)),
    line("line9062", "Crew shares", "9062", 2),
    line("line9224", "Fuel costs (except for motor vehicles)", "9224", 2),
    line("line9136", "Gear", "9136", 2),
    line("line8690", "Insurance", "8690", 2),
    line("line8710", "Interest and bank charges", "8710", 2),
    line("line8523", "Meals and entertainment", "8523", 2),
    line("line8760", "Licences", "8760", 2),
    line("line9281", "Motor vehicle expenses (not including CCA)", "9281", 2),
    line("line8810", "Office expenses", "8810", 2),
    line("line9137", "Nets and traps", "9137", 2),
    line("line8860", "Legal, accounting and other professional fees", "8860", 2),
    line("line9060", "Salaries, wages and benefits", "9060", 2),
    innerColumn(money("expense1", "Repairs: boat", "", 2)),
    innerColumn(money("expense2", "Repairs: engine", "", 2)),
    innerColumn(money("expense3", "Repairs: other", "", 2)),
    money("expense_subtotal1", "Total repairs", "", 2),
    innerColumn(money("expense5", "Minus: insurance proceeds", "", 2)),
    line("line8963", "Repairs (total minus the insurance proceeds)", "8963", 2),
    money("line8963_1", "Repairs (line 8963)", "", 2),
    text("other_expense1", "Other expenses: description", 2),
    text("other_expense2", "Other expenses: description", 2),
    line("line9270", "Other expenses", "9270", 2),
    money("expense_subtotal2", "Total of the expenses above", "", 2),
    line("line9936", "Capital cost allowance", "9936", 2),
    line("line9368", "Total expenses", "9368", 2),
    money("line_b", "Total expenses (line 9368)", "b", 2),
    line("line9369", "Net income (loss) before adjustments", "9369", 2),
    headed("Your net income (loss)", money("line_c", "Your share of line 9369", "c", 2)),
    line("line9974", "GST/HST rebate for partners received in the year", "9974", 2),
    innerColumn(money("line_d_1", "Line c plus line 9974", "", 2)),
    money("line_d", "Total", "d", 2),
    line("line9943", "Other amounts deductible from your share of partnership income", "9943", 2),
    money("line_e", "Net income (loss) before business-use-of-home expenses", "e", 2),
    homeClaimLine(kFishingHome, 2, kIn),
};

// These three amounts stand apart from the income calculation: no row of kSumLines or kRules reads
// them or fills them.
constexpr FieldDef kEquity[] = {
    headed("Details of equity", line("line9931", "Total business liabilities", "9931", 3)),
    line("line9932", "Drawings in 2017", "9932", 3),
    line("line9933", "Capital contributions in 2017", "9933", 3),
};

// The whole table in declaration order: the 14 fields every copy has, then
// the 329 inner ones page by page; families are expanded here, once.
const std::vector<FieldDef>& fields() {
  // The lambda runs on the first call only, and later calls return the same vector. Nothing
  // changes the table after that, which matters because fieldTable() hands out a span over its
  // storage.
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    add(t, kOuterFields);
    add(t, kNetIncomeFields);
    add(t, kIdentification);
    // The website fields follow kIdentification so that they come after the number of websites,
    // before the page 2 amounts begin.
    appendWebsites(t, 1);
    add(t, kIncome);

    // Page 3: what a partner deducts, the home chart, the partners, equity.
    appendOtherPartnershipDeductions(t, 3);
    appendHomeOffice(t, kFishingHome, kIn);
    appendPartners(t, {.page = 3, .grid = "partner"});
    add(t, kEquity);

    // Page 4: capital cost allowance, the personal part before the total;
    // page 5: the vehicle charts.
    const std::size_t ccaStart = t.size();
    // The start is kept as an index rather than an iterator, because appending can reallocate the
    // vector and would leave an iterator dangling.
    appendCcaSchedule(t, kFishingCca, kIn);
    // Finds a field by its text, searching only from the first field of the capital cost allowance
    // schedule onward. It returns the end iterator when nothing matches, so it must be asked only
    // for names that the schedule has added.
    const auto named = [&](std::string_view name) {
      return std::find_if(t.begin() + static_cast<std::ptrdiff_t>(ccaStart), t.end(),
                          [&](const FieldDef& d) { return name == d.name; });
    };
    // Swaps the two whole definitions, so each field keeps its label and type and only its place
    // in the table changes; the fields between them stay put. Both searches must succeed, since
    // iter_swap dereferences both results. Neither search alters the vector, so the first iterator
    // is still valid when the second is found.
    std::iter_swap(named(kFishingCca.classes.total), named(kFishingCca.personalPart));
    // The same kFishingCharts value is used for the fields here, for the calculations in
    // makeCalcTable and for the links in innerLinks. Changing the layout in one place only would
    // leave calculations or links naming fields that do not exist.
    appendVehicleCharts(t, kFishingCharts, kIn);
    appendPeriodFlags(t, 5);
    return t;
  }();
  return table;
}

// A copy files figures once one of these is not zero.
constexpr const char* kNetfileAmounts[] = {"line8299", "line8963", "line9369", "line_e", "line9946"};
// A copy is printed once one of these is not zero.
constexpr const char* kPrintedAmounts[] = {"line8299", "line_b"};

// Ties together the lists and layouts that both FormT2121 and FormT2121s pass to their bases. The
// tests behind the lists are for non-zero, not positive: a copy with no income and 500 of expenses
// has line_b at 500 and so is printed, and a loss on line9369 counts for filing.
constexpr StatementKind kFishing{
    .alias = "Fishing Activity",
    .netfileAmounts = kNetfileAmounts,
    .printedAmounts = kPrintedAmounts,
    .charts = &kFishingCharts,
    .classes = &kFishingCca.classes,
    .motor = false,
};

// ---------------------------------------------------------------- lines as rows

constexpr Term kLine8299[] = {{"", "income1"}, {"", "income2"}, {"", "income3"}, {"", "income4"},
                              {"", "income5"}, {"", "income6"}, {"", "income7"}, {"", "line9600"}};
// There is no expense4. The three repair amounts are added here, and expense5 comes off in the
// next row: 300, 200 and 100 give 600, and insurance proceeds of 250 leave 350 on line8963.
constexpr Term kExpenseSubtotal1[] = {{"", "expense1"}, {"", "expense2"}, {"", "expense3"}};
// The third value of a term is its factor, and -1 subtracts. Proceeds larger than the repairs make
// this line negative, which then lowers the expense subtotal.
constexpr Term kLine8963[] = {{"", "expense_subtotal1"}, {"", "expense5", -1}};
// Repairs enter through the repeat line8963_1 and never through line8963 or the single repair
// amounts, which would count them twice. The capital cost allowance is left out here because
// kLine9368 adds it afterwards.
constexpr Term kExpenseSubtotal2[] = {
    {"", "line9138"}, {"", "line9062"}, {"", "line9224"}, {"", "line9136"}, {"", "line8690"},
    {"", "line8710"}, {"", "line8523"}, {"", "line8760"}, {"", "line9281"}, {"", "line8810"},
    {"", "line9137"}, {"", "line8860"}, {"", "line9060"}, {"", "line8963_1"}, {"", "line9270"}};
constexpr Term kLine9368[] = {{"", "expense_subtotal2"}, {"", "line9936"}};
// The allowance on the home is claimed with the home expenses instead; no floor.
constexpr Term kLine9936[] = {
    {"", "areaA_total_CCA"}, {"", "personal_part", -1}, {"", "home_expense11", -1}};
// Both terms are repeats filled by kRules, so line8299 reaches this row through line8299_1, and
// line9368 through line_b. Income of 50,000 and expenses of 42,000 give 8,000; the reverse gives a
// loss of 8,000.
constexpr Term kLine9369[] = {{"", "line8299_1"}, {"", "line_b", -1}};
// From here on the amounts are the person's share, not those of the whole business. With 50
// percent of 8,000, line_c is 4,000, and a rebate of 100 makes 4,100, which kRules repeats on
// line_d.
constexpr Term kLineD1[] = {{"", "line_c"}, {"", "line9974"}};
// The total of these five reaches the main calculation only through the kRules row that copies it
// to line9943.
constexpr Term kOtherPartnershipTotal[] = {
    {"", "other_partnership_expense_amount1"}, {"", "other_partnership_expense_amount2"},
    {"", "other_partnership_expense_amount3"}, {"", "other_partnership_expense_amount4"},
    {"", "other_partnership_expense_amount5"}};
// Continuing the example, 4,100 on line_d less 600 of other partnership amounts gives 3,500. The
// home claim is not yet taken off at this point.
constexpr Term kLineE[] = {{"", "line_d"}, {"", "line9943", -1}};
// A home claim of 500 brings the 3,500 down to 3,000. This result is an outer field and feeds
// line143 as well as net_income.
constexpr Term kLine9946[] = {{"", "line_e"}, {"", "line9945", -1}};

// Each row pairs a result field with its terms and is used twice: makeCalcTable turns it into a
// calculation and innerLinks declares its links. A new row therefore needs no handwritten method,
// but its field and sources must exist in the field table. The array must stay constexpr at
// namespace scope because it is passed as a template argument.
constexpr SumLine kSumLines[] = {
    {"line8299", kLine8299},
    {"expense_subtotal1", kExpenseSubtotal1},
    {"line8963", kLine8963},
    {"expense_subtotal2", kExpenseSubtotal2},
    {"line9936", kLine9936},
    {"line9368", kLine9368},
    {"line9369", kLine9369},
    {"line_d_1", kLineD1},
    {"other_partnership_expense_total", kOtherPartnershipTotal},
    {"line_e", kLineE},
    {"line9946", kLine9946},
};

// The lines that repeat another line.
constexpr Rule kRules[] = {
    {.field = "line8299_1", .op = RuleOp::Sum, .src = {"line8299"}},
    {.field = "line8963_1", .op = RuleOp::Sum, .src = {"line8963"}},
    {.field = "line_b", .op = RuleOp::Sum, .src = {"line9368"}},
    {.field = "line_d", .op = RuleOp::Sum, .src = {"line_d_1"}},
    {.field = "line9943", .op = RuleOp::Sum, .src = {"other_partnership_expense_total"}},
    {.field = "net_income", .op = RuleOp::Sum, .src = {"line9946"}},
    // The one vehicle's chart.
    {.field = "line9281", .op = RuleOp::Sum, .src = {"chartA_line15"}},
};

// ---------------------------------------------------------------- the copy

class FormT2121 : public StatementCopy {
 public:
  explicit FormT2121(FormBase& parent) : StatementCopy(parent, kFishing) {}
  // The span refers to the static vector inside fields(), so it stays valid however long the copy
  // lives, and all copies share one table.
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  // Defined further down because it needs makeCalcTable, which in turn names the methods of this
  // class.
  const CalcTable& calcTable() const override;

  // No percentage means the whole of the business.
  void line_c_cal() { result(shareOf("line9369")); }

  // ---- what the return reads
  // The net income in full (a loss too), or the reconciled one.
  void line143_cal() { result(netIncome()); }
  // The whole line once the T4 slips of the same employer number carry
  // premiums; an employer number the slips do not have gives 0.
  void line143fromT4_cal() {
    // An early return through a void call: it writes the zero and leaves in one statement. The key
    // "EI" must match the one given to employerLinks in outerLinks.
    if (employerFlag("EI") == 0) return resultText("0");
    // Nothing is prorated and nothing is floored here: 12,000 passes as 12,000, and a loss of
    // 3,000 passes as -3,000, unlike in the two methods below.
    result(fv("line143"));
  }
  // Turns a loss into 0: -3,000 gives 0 and 5,000 gives 5,000. It reads line143 rather than
  // line9946, so a reconciled income is used when there is one. The communal organization box has
  // no effect here.
  void earnedIncome_cal() {
    if (fv("line143") < 0) return resultText("0");
    result(fv("line143"));
  }
  // Passes on a positive income only while the communal organization box is clear. With line143 at
  // 8,000 the result is 8,000 unticked and 0 ticked, whereas earnedIncome stays at 8,000 in both
  // cases.
  void only_income_cal() {
    if (fv("line143") <= 0 || ticked("communalOrg")) return resultText("0");
    result(fv("line143"));
  }
};

// ---------------------------------------------------------------- calculation table

#define QBL_FISHING_CCA_CALCS                                                                  \
  QBL_CCA_ROW(kFishingCca.classes, areaA_after_UCC, ccaAfterUcc),                              \
      QBL_CCA_ROW(kFishingCca.classes, areaA_adjustment, ccaAdjustment),                       \
      QBL_CCA_ROW(kFishingCca.classes, areaA_base_amount, ccaBaseAmount),                      \
      QBL_CCA_ROW(kFishingCca.classes, areaA_CCA, ccaAllowance),                               \
      QBL_CCA_ROW(kFishingCca.classes, areaA_end_UCC, ccaEndUcc),                              \
      QBL_CCA_TOTAL(kFishingCca.classes, areaA_total_CCA, ccaTotal),                           \
      QBL_CCA_ROW(kFishingCca.parts[0], areaB_business_part, ccaBusinessPart),                 \
      QBL_CCA_TOTAL(kFishingCca.parts[0], line9925, ccaPartTotal),                             \
      QBL_CCA_ROW(kFishingCca.parts[1], areaC_business_part, ccaBusinessPart),                 \
      QBL_CCA_TOTAL(kFishingCca.parts[1], line9927, ccaPartTotal),                             \
      QBL_CCA_ROW(kFishingCca.parts[2], areaD_business_part, ccaBusinessPart),                 \
      QBL_CCA_TOTAL(kFishingCca.parts[2], line9926, ccaPartTotal),                             \
      QBL_CCA_ROW(kFishingCca.parts[3], areaE_business_part, ccaBusinessPart),                 \
      QBL_CCA_TOTAL(kFishingCca.parts[3], line9928, ccaPartTotal)

// Both packs are deduced from the two index_sequence arguments, S numbering the rows of kSumLines
// and R those of kRules. The row number has to be a compile-time value because it is a template
// argument of rowMethod, which gives each row a function of its own.
template <std::size_t... S, std::size_t... R>
CalcTable makeCalcTable(std::index_sequence<S...>, std::index_sequence<R...>) {
  // The two expansions produce one entry per row, named from the row's field by calcMethodName.
  // The CALC entries cover the five methods written by hand in FormT2121; a new handwritten method
  // must be added there too. The remaining macros bring in the entries of the shared families,
  // driven by the same layouts as the field table.
  return CalcTable{
      CalcEntry{calcMethodName(kSumLines[S].field), &rowMethod<FormT2121, kSumLines, S>, nullptr}...,
      CalcEntry{calcMethodName(kRules[R].field), &rowMethod<FormT2121, kRules, R>, nullptr}...,
      QBL_STATEMENT_CALCS(FormT2121),
      CALC(FormT2121, line_c),
      CALC(FormT2121, line143),
      CALC(FormT2121, line143fromT4),
      CALC(FormT2121, earnedIncome),
      CALC(FormT2121, only_income),
      QBL_FISHING_CCA_CALCS,
      QBL_VEHICLE_CALCS(kFishingCharts),
      QBL_HOME_CALCS(kFishingHome),
  };
}

#undef QBL_FISHING_CCA_CALCS

const CalcTable& FormT2121::calcTable() const {
  // Built once, on the first call, and shared by every copy. The index sequences take their length
  // from the arrays, currently 11 sum rows and 7 rules, so added rows are picked up without a
  // change here.
  static const CalcTable t =
      makeCalcTable(std::make_index_sequence<std::size(kSumLines)>{}, std::make_index_sequence<std::size(kRules)>{});
  return t;
}

// ---------------------------------------------------------------- the form type

class FormT2121s : public StatementType<FormT2121> {
 public:
  // Passes the same kFishing that each copy passes to StatementCopy, so the type and its copies
  // work from one description.
  FormT2121s(Taxpayer& t, std::string_view name, std::string_view number) : StatementType(t, name, number, kFishing) {}

 protected:
  // What the return's lines read.
  void outerLinks() override {
    // The sources must be the fields the calculation reads, here the two in only_income_cal. If
    // that method starts reading another field, it has to be listed here as well.
    links("only_income", {"line143", "communalOrg"});
    // Covers both outcomes of netIncome(): the copy's own line9946 and the figure reconciled on
    // T1139. All six sources are outer fields, so the link can be declared while the inner fields
    // do not yet exist.
    links("line143",
          {"line9946", "reconciliation", "fiscal_to_month", "fiscal_to_day", "T1139_lineL", "T1139_lineG"});
    // The extra source line143 is the amount that line143fromT4_cal passes on; the employer part
    // of the links goes with its employerFlag test.
    employerLinks("line143fromT4", "EI", {"line143"});
    links("earnedIncome", {"line143"});
  }

  // Declares what depends on inner fields. The rows for line8299 and line9946 belong here although
  // both are outer fields, because their terms are inner ones. Each handwritten or family
  // calculation in makeCalcTable that reads inner fields needs its counterpart here.
  void innerLinks() override {
    declareRows<SumLine>(*this, kSumLines);
    declareRows<Rule>(*this, kRules);
    // line_c has a method of its own instead of a row, so its links are written out. The
    // percentage is a source because changing it from blank, meaning the whole, to 50 must halve
    // the share even when line9369 stays the same.
    links("line_c", {"line9369", "percentage_of_partnership"});
    // Takes the same layout that built the fields and the calculations of areas A to E, so
    // renaming a field in kFishingCca carries through to all three.
    declareCcaLinks(*this, kFishingCca);
    declareHomeOfficeLinks(*this, kFishingHome);
    // These links lead up to chartA_line15, which the last row of kRules then copies to line9281
    // and so into the expenses.
    declareVehicleChartLinks(*this, kFishingCharts);
  }
};

}  // namespace

// FormT2121s lies in the unnamed namespace and cannot be named from other source files, so this
// registration under "T2121" is how the rest of the program reaches it. It must stay inside qbl,
// where the class name is visible.
QBL_REGISTER_FORM("T2121", FormT2121s);

}  // namespace qbl
