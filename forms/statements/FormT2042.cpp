// Form "T2042": statement of farming activities, one copy per farm. Each copy
// adds up the farm's income and expenses, its capital cost allowance, vehicle
// and home costs, takes the person's share of a partnership and arrives at the
// net farming income (line 9946); from it come the amount for T1 line 141
// after the restricted farm loss limit, the part of a loss held back (T1A),
// the loss reported on line 5495, earned income and self-employment income.
// Only the 15 fields the return reads exist until the form is first used.
// A ticked box couples a "T1139" reconciliation (slot 1) or a "MOTOR" vehicle
// (slot 3) to the copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/farmloss.h"
#include "forms/statements/homeoffice.h"
#include "forms/statements/statementbase.h"
#include "forms/statements/statementfamilies.h"
#include "forms/statements/vehiclecharts.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- layouts

// Area A, part XI: six class rows; areas B to E are the business statement's,
// row for row (its layout is a constant, set before any code runs).
const CcaSchedule kFarmingCca{
    .classes =
        {
            .rows = 6,
            .page = 5,
            .heading = "Area A - Calculation of capital cost allowance (CCA) claim",
            .classNumber = "areaA_partXI_class_number",
            .startUcc = "areaA_partXI_start_UCC",
            .additions = "areaA_partXI_cost_of_addition",
            .proceeds = "areaA_partXI_proceeds_of_disposition",
            .afterUcc = "areaA_partXI_after_UCC",
            .adjustment = "areaA_partXI_adjustment",
            .baseAmount = "areaA_partXI_base_amount",
            .rate = "areaA_partXI_rate",
            .claim = "areaA_partXI_CCA_claim",
            .cca = "areaA_partXI_CCA",
            .endUcc = "areaA_partXI_end_UCC",
            .total = "areaA_partXI_total_CCA",
        },
    .parts = kBusinessCca.parts,
};

// Part XVII property: four rows of entries; only the allowance column adds up.
constexpr int kPartXviiRows = 4;
// Prefix of a row's allowance cell: with the row number it gives areaA_partXVII_CCA1 to
// areaA_partXVII_CCA4. kPartXviiTotalTerms spells these four names out, so a change to
// kPartXviiRows needs the same change there.
constexpr const char* kPartXviiCca = "areaA_partXVII_CCA";
constexpr const char* kPartXviiTotal = "areaA_partXVII_total_CCA";

// Charts A to C with chart C's second column.
constexpr VehicleCharts kFarmingCharts{.page = 6, .chartA = true, .secondColumn = true};

// ---------------------------------------------------------------- the field table

using namespace stmt;

// What the return, T1A, T2203, S6, the family summary, the children and the
// e-file values read, before the form is used too. They are declared first,
// in this order, wherever the pages show them.
constexpr FieldDef kReadByTheReturn[] = {
    typed("netfile", FT_TEXT, "", 0, -1, kOut),
    money("only_income", "", "", 0, -1, nullptr, kOut),
    money("earnedIncome", "", "", 0, -1, nullptr, kOut),
    money("line141", "", "141", 0, -1, nullptr, kOut),
    money("line141_1", "", "", 0, -1, nullptr, kOut),
    money("T1139_lineG", "", "", 0, -1, "0", kOut),
    money("T1139_lineL", "", "", 0, -1, "0", kOut),
    money("line5495", "", "5495", 0, 0, nullptr, kOut),
};

// Page 1. The loss kind's words start with the letter the calculation reads.
constexpr FieldDef kIdentification[] = {
    headed("Identification", mark("communalOrg", "Income of a communal organization", 1, kOut)),
    mark("reconciliation", "Fiscal period reconciled on form T1139", 1, kOut),
    mark("motor", "Further vehicles on form MOTOR", 1),
    text("name", "Your name", 1),
    typed("SIN", FT_SIN, "Social insurance number", 1),
    offering("P N F", text("farm_loss_type",
                           "Farm loss: P restricted (farming is not your chief source of income), N not allowed, "
                           "F full",
                           1, 0, kOut)),
    typed("fiscal_from_year", FT_YEAR, "Fiscal period from: year", 1),
    typed("fiscal_from_month", FT_MONTH, "Fiscal period from: month", 1),
    typed("fiscal_from_day", FT_DAY, "Fiscal period from: day", 1),
    typed("fiscal_to_year", FT_YEAR, "Fiscal period to: year", 1),
    typed("fiscal_to_month", FT_MONTH, "Fiscal period to: month", 1, -1, kOut),
    typed("fiscal_to_day", FT_DAY, "Fiscal period to: day", 1, -1, kOut),
    choice("last_year_farming", mark("last_year_farming_yes", "Was 2017 your last year of farming? Yes", 1)),
    choice("last_year_farming", mark("last_year_farming_no", "No", 1)),
    text("farm_name", "Name of the farm", 1),
    text("farm_address", "Farm address", 1, ST_STREET),
    text("industry_code", "Industry code", 1),
    text("main_product", "Main product", 1),
    text("township", "City, town or municipality", 1),
    text("postal_code", "Postal code", 1, ST_POSTAL_CODE),
    typed("tax_shelter_id_number", FT_TAX_SHELTER, "Tax shelter identification number", 1),
    typed("partnership_id_number", FT_PARTNERSHIP, "Partnership business number", 1),
    text("person_preparing_form", "Name of the person or firm preparing this form", 1),
    typed("business_number", FT_BUSINESS_NUMBER, "Business number", 1),
    typed("percentage_of_partnership", FT_PERCENT, "Your percentage of the partnership", 1, 4),
    choice("accounting_method", mark("accounting_method_cash", "Accounting method: cash", 1)),
    choice("accounting_method", mark("accounting_method_accrual", "Accounting method: accrual", 1)),
    typed("website_number", FT_NUMBER, "Number of websites", 1),
};

// Page 2: the grains and oilseeds in cents, the other income in whole dollars.
constexpr FieldDef kIncome[] = {
    headed("Farming income", money("line9371", "Wheat", "9371", 2)),
    money("line9372", "Oats", "9372", 2),
    money("line9373", "Barley", "9373", 2),
    money("line9374", "Mixed grains", "9374", 2),
    money("line9375", "Corn", "9375", 2),
    money("line9376", "Canola", "9376", 2),
    money("line9377", "Flaxseed", "9377", 2),
    money("line9378", "Soya beans", "9378", 2),
    line("line9370", "Other grains and oilseeds", "9370", 2),
    line("line9421", "Fruit", "9421", 2),
    line("line9422", "Potatoes", "9422", 2),
    line("line9423", "Vegetables (excluding potatoes)", "9423", 2),
    line("line9424", "Tobacco", "9424", 2),
    line("line9420", "Other crops", "9420", 2),
    line("line9425", "Greenhouse and nursery products", "9425", 2),
    line("line9426", "Forage crops or seeds", "9426", 2),
    line("line9471", "Cattle", "9471", 2),
    line("line9472", "Swine", "9472", 2),
    line("line9473", "Poultry", "9473", 2),
    line("line9474", "Sheep and lambs", "9474", 2),
    line("line9470", "Other animal specialties", "9470", 2),
    line("line9476", "Milk and cream (excluding dairy subsidies)", "9476", 2),
    line("line9477", "Eggs", "9477", 2),
    line("line9520", "Other commodities", "9520", 2),
    line("line9541", "Dairy subsidies", "9541", 2),
    line("line9542", "Crop insurance", "9542", 2),
    line("line9540", "Other program payments", "9540", 2),
    line("line9570", "Rebates", "9570", 2),
    line("line9601", "Agricultural contract work", "9601", 2),
    line("line9604", "Insurance proceeds", "9604", 2),
    line("line9605", "Patronage dividends", "9605", 2),
    text("other_income1", "Other income: description", 2),
    text("other_income2", "Other income: description", 2),
    text("other_income3", "Other income: description", 2),
    line("line9600", "Other income", "9600", 2),
    line("line9659", "Gross income", "9659", 2, kOut),
};

// Page 3: the expenses down to the net income.
constexpr FieldDef kExpenses[] = {
    headed("Farming expenses", money("line_a", "Gross income (line 9659)", "a", 3)),
    line("line9661", "Containers, twine and baling wire", "9661", 3),
    line("line9662", "Fertilizers and lime", "9662", 3),
    line("line9663", "Pesticides (herbicides, insecticides, fungicides)", "9663", 3),
    line("line9664", "Seeds and plants", "9664", 3),
    line("line9711", "Feed, supplements, straw and bedding", "9711", 3),
    line("line9712", "Livestock purchased", "9712", 3),
    line("line9713", "Veterinary fees, medicine and breeding fees", "9713", 3),
    line("line9760", "Machinery repairs, licences and insurance", "9760", 3),
    line("line9764", "Machinery fuel", "9764", 3),
    line("line9795", "Building and fence repairs", "9795", 3),
    line("line9796", "Clearing, levelling and draining land", "9796", 3),
    line("line9797", "Crop insurance, revenue insurance and stabilization premiums", "9797", 3),
    line("line9798", "Custom or contract work and machinery rental", "9798", 3),
    line("line9799", "Electricity", "9799", 3),
    line("line9802", "Heating fuel", "9802", 3),
    line("line9803", "Insurance program overpayment recapture", "9803", 3),
    line("line9804", "Other insurance premiums", "9804", 3),
    line("line9805", "Interest and bank charges", "9805", 3),
    line("line9808", "Office expenses", "9808", 3),
    line("line9809", "Legal and accounting fees", "9809", 3),
    line("line9810", "Property taxes", "9810", 3),
    line("line9811", "Rent (land, buildings and pasture)", "9811", 3),
    line("line9814", "Salaries, wages and benefits", "9814", 3),
    line("line9819", "Motor vehicle expenses (not including CCA)", "9819", 3),
    line("line9820", "Small tools", "9820", 3),
    line("line9937", "Mandatory inventory adjustment included in 2016", "9937", 3),
    line("line9938", "Optional inventory adjustment included in 2016", "9938", 3),
    text("other_expense1", "Other expenses: description", 3),
    text("other_expense2", "Other expenses: description", 3),
    innerColumn(money("other_expense_amount1", "Other expenses: amount", "", 3)),
    innerColumn(money("other_expense_amount2", "Other expenses: amount", "", 3)),
    innerColumn(line("line9790", "Other expenses", "9790", 3)),
    money("line9790_1", "Other expenses (line 9790)", "", 3),
    money("expenses_subtotal", "Subtotal of the expenses", "", 3),
    line("line9936", "Capital cost allowance", "9936", 3),
    line("line9898", "Total farm expenses", "9898", 3),
    money("line_b", "Total farm expenses (line 9898)", "b", 3),
    line("line9899", "Net income (loss) before adjustments: line a minus line b", "9899", 3),
    line("line9941", "Optional inventory adjustment included in 2017", "9941", 3),
    line("line9942", "Mandatory inventory adjustment included in 2017", "9942", 3),
    money("line_c", "Total: line 9899 plus lines 9941 and 9942", "c", 3),
    money("line_d", "Your share of line c", "d", 3),
    line("line9974", "GST/HST rebate for partners received in the year", "9974", 3),
    innerColumn(money("line_e", "Line d plus line 9974", "", 3)),
    money("line_e_1", "Total", "e", 3),
    line("line9943", "Other amounts deductible from your share of net partnership income", "9943", 3),
    money("line_f", "Net income (loss) before business-use-of-home expenses: line e minus line 9943", "f", 3),
    homeClaimLine(kFarmingHome, 3, kIn),
    line("line9946", "Your net income (loss): line f minus line 9945", "9946", 3, kOut),
};

// Entered figures: no sum or rule of this file takes them, so they leave the net income as it is.
constexpr FieldDef kEquity[] = {
    headed("Details of equity", line("line9931", "Total business liabilities", "9931", 4)),
    line("line9932", "Drawings in 2017", "9932", 4),
    line("line9933", "Capital contributions in 2017", "9933", 4),
};

constexpr FieldDef kLandAndQuota[] = {
    headed("Land and quota", line("line9923", "Total cost of all land additions in the year", "9923", 6)),
    line("line9924", "Total proceeds from all land dispositions in the year", "9924", 6),
    line("line9929", "Total quota additions in the year", "9929", 6),
    line("line9930", "Total proceeds from all quota dispositions in the year", "9930", 6),
};

// The whole table in page order. The fields the return reads are declared
// first whatever their page (declaration takes the table's outer rows, then
// its inner rows, each in table order); families are expanded here, once.
const std::vector<FieldDef>& fields() {
  // Built once, on the first call, and shared by every copy of the form. fieldTable hands out a
  // span over this vector, so it must not grow or change after the lambda has returned.
  static const std::vector<FieldDef> table = [] {
    // Joins prefix and row number, so "areaA_partXVII_cost" and 2 give areaA_partXVII_cost2. The
    // table only points at its names, so the joined string goes through keep; a pointer into the
    // temporary would dangle as soon as this lambda returned.
    auto row = [&](std::string_view prefix, int n) { return keep(std::string(prefix) + std::to_string(n)); };
    std::vector<FieldDef> t;
    add(t, kReadByTheReturn);
    add(t, kNetIncomeFields);
    add(t, kMotorFields);
    add(t, kIdentification);
    appendWebsites(t, 1);
    add(t, kIncome);
    add(t, kExpenses);

    // Page 4: what a partner deducts, the home chart, equity, the partners.
    appendOtherPartnershipDeductions(t, 4);
    appendHomeOffice(t, kFarmingHome, kIn);
    add(t, kEquity);
    appendPartners(t, {.page = 4, .grid = "partner"});

    // Page 5: capital cost allowance.
    appendCcaClassArea(t, kFarmingCca.classes, kIn);
    t.push_back(innerColumn(money("CCA_on_home_expenses", "CCA on business-use-of-home expenses", "", 5)));
    // One pass per row, not per column, so the seven cells of a row stand next to each other in
    // the table.
    for (int r = 1; r <= kPartXviiRows; ++r) {
      auto cell = [&](const char* prefix, int type, const char* label, int dec = -1) {
        return FieldDef{row(prefix, r), type, label, "", 5, 0, dec, nullptr, kIn | FF_CHART};
      };
      // Held in a variable, unlike the other cells, because the first row's year cell may still
      // receive the heading before it is stored.
      FieldDef year = cell("areaA_partXVII_year", FT_TEXT, "Year of acquisition");
      // The heading belongs to the first cell of the first row alone; set on each row it would be
      // repeated four times.
      if (r == 1) year = headed("Area A - Part XVII property", year);
      t.push_back(year);
      t.push_back(cell("areaA_partXVII_property", FT_TEXT, "Property"));
      t.push_back(cell("areaA_partXVII_month", FT_NUMBER, "Months"));
      t.push_back(cell("areaA_partXVII_cost", FT_MONEY, "Cost"));
      t.push_back(cell("areaA_partXVII_rate", FT_PERCENT, "Rate %", 2));
      // The column that kPartXviiTotalTerms adds up. Cost, rate and months beside it do not enter
      // that sum.
      t.push_back(cell(kPartXviiCca, FT_MONEY, "CCA for the year"));
      // These row cells share their prefix with the total below but are not part of it: the sum
      // reads the cells of the column before.
      t.push_back(cell(kPartXviiTotal, FT_MONEY, "Total CCA"));
    }
    t.push_back(outerColumn(money(kPartXviiTotal, "Total CCA on part XVII property", "", 5)));
    // The same four parts, in the same order, are linked in innerLinks and given their methods by
    // QBL_FARM_PART in the calculation table. An area added to the layout needs an entry in the
    // calculation table too.
    for (const CcaPartArea& a : kFarmingCca.parts) appendCcaPartArea(t, a, kIn);

    // Page 6: land and quota, the vehicle charts.
    add(t, kLandAndQuota);
    // The layout given here must be the one passed to declareVehicleChartLinks and
    // QBL_VEHICLE_CALCS. If they differed, cells could be declared without links or methods, or be
    // linked without existing.
    appendVehicleCharts(t, kFarmingCharts, kIn);
    appendPeriodFlags(t, 6);
    return t;
  }();
  return table;
}

// A copy files figures once one of these is not zero.
constexpr const char* kNetfileAmounts[] = {"line9659", "line9946"};
// A copy is printed once one of these is not zero.
constexpr const char* kPrintedAmounts[] = {"line9659", "line_b", "line9946"};

constexpr StatementKind kFarming{
    .alias = "Farming Activity",
    .netfileAmounts = kNetfileAmounts,
    .printedAmounts = kPrintedAmounts,
    .charts = &kFarmingCharts,
    .classes = &kFarmingCca.classes,
};

// ---------------------------------------------------------------- lines as rows

constexpr Term kLine9659[] = {
    {"", "line9371"}, {"", "line9372"}, {"", "line9373"}, {"", "line9374"}, {"", "line9375"}, {"", "line9376"},
    {"", "line9377"}, {"", "line9378"}, {"", "line9370"}, {"", "line9421"}, {"", "line9422"}, {"", "line9423"},
    {"", "line9424"}, {"", "line9420"}, {"", "line9425"}, {"", "line9426"}, {"", "line9471"}, {"", "line9472"},
    {"", "line9473"}, {"", "line9474"}, {"", "line9470"}, {"", "line9476"}, {"", "line9477"}, {"", "line9520"},
    {"", "line9541"}, {"", "line9542"}, {"", "line9540"}, {"", "line9570"}, {"", "line9601"}, {"", "line9604"},
    {"", "line9605"}, {"", "line9600"}};
// The result is shown again as line9790_1, and it is that second field which enters the expenses.
// Adding these amounts to kExpensesSubtotal as well would count them twice.
constexpr Term kLine9790[] = {{"", "other_expense_amount1"}, {"", "other_expense_amount2"}};
constexpr Term kExpensesSubtotal[] = {
    {"", "line9661"}, {"", "line9662"}, {"", "line9663"}, {"", "line9664"}, {"", "line9711"},   {"", "line9712"},
    {"", "line9713"}, {"", "line9760"}, {"", "line9764"}, {"", "line9795"}, {"", "line9796"},   {"", "line9797"},
    {"", "line9798"}, {"", "line9799"}, {"", "line9802"}, {"", "line9803"}, {"", "line9804"},   {"", "line9805"},
    {"", "line9808"}, {"", "line9809"}, {"", "line9810"}, {"", "line9811"}, {"", "line9814"},   {"", "line9819"},
    {"", "line9820"}, {"", "line9937"}, {"", "line9938"}, {"", "line9790_1"}};
// The allowance is added after the subtotal: expenses of 90,000 and an allowance of 5,000 give
// 95,000, which line_b repeats for the subtraction in kLine9899.
constexpr Term kLine9898[] = {{"", "expenses_subtotal"}, {"", "line9936"}};
constexpr Term kLine9899[] = {{"", "line_a"}, {"", "line_b", -1}};
// Still the whole farm's figure. The inventory adjustments have to be in before line_d_cal takes
// the person's share, so that each partner bears a part of them.
constexpr Term kLineC[] = {{"", "line9899"}, {"", "line9941"}, {"", "line9942"}};
// The rebate is the partner's own, so it is added after the share is taken and the percentage does
// not reduce it. A line c of 40,000 at 25 percent gives 10,000, and a rebate of 300 makes 10,300.
constexpr Term kLineE[] = {{"", "line_d"}, {"", "line9974"}};
constexpr Term kOtherPartnershipTotal[] = {
    {"", "other_partnership_expense_amount1"}, {"", "other_partnership_expense_amount2"},
    {"", "other_partnership_expense_amount3"}, {"", "other_partnership_expense_amount4"},
    {"", "other_partnership_expense_amount5"}};
constexpr Term kLineF[] = {{"", "line_e_1"}, {"", "line9943", -1}};
// The home claim comes off after the partnership share, so it counts in full for this person:
// 9,300 less 500 gives 8,800. This is the statement's own result; line141_cal starts from
// netIncome() instead.
constexpr Term kLine9946[] = {{"", "line_f"}, {"", "line9945", -1}};
// The home's own allowance leaves the schedule's total; no floor.
constexpr Term kLine9936[] = {
    {"", "areaA_partXI_total_CCA"}, {"", "CCA_on_home_expenses", -1}, {"", "areaA_partXVII_total_CCA"}};
// One term for each of the kPartXviiRows rows; a further row would be shown but not added until it
// has a term here.
constexpr Term kPartXviiTotalTerms[] = {
    {"", "areaA_partXVII_CCA1"}, {"", "areaA_partXVII_CCA2"}, {"", "areaA_partXVII_CCA3"}, {"", "areaA_partXVII_CCA4"}};

// Each entry is used twice: makeCalcTable turns it into a method, and innerLinks declares its
// terms as the sources of the field. A line added here therefore gets its calculation and its
// links together, but its field must be in the table.
constexpr SumLine kSumLines[] = {
    {"line9659", kLine9659},
    {"line9790", kLine9790},
    {"expenses_subtotal", kExpensesSubtotal},
    {"line9898", kLine9898},
    {"line9899", kLine9899},
    {"line_c", kLineC},
    {"line_e", kLineE},
    {"other_partnership_expense_total", kOtherPartnershipTotal},
    {"line_f", kLineF},
    {"line9946", kLine9946},
    {"line9936", kLine9936},
    {"areaA_partXVII_total_CCA", kPartXviiTotalTerms},
};

// The lines that show another line again.
constexpr Rule kRules[] = {
    {.field = "line_a", .op = RuleOp::Sum, .src = {"line9659"}},
    {.field = "line9790_1", .op = RuleOp::Sum, .src = {"line9790"}},
    {.field = "line_b", .op = RuleOp::Sum, .src = {"line9898"}},
    {.field = "line_e_1", .op = RuleOp::Sum, .src = {"line_e"}},
    {.field = "line9943", .op = RuleOp::Sum, .src = {"other_partnership_expense_total"}},
    {.field = "net_income", .op = RuleOp::Sum, .src = {"line9946"}},
};

// ---------------------------------------------------------------- the copy

class FormT2042 : public StatementCopy {
 public:
  // The same kFarming as in the constructor of FormT2042s; a copy and its type must agree on it.
  explicit FormT2042(FormBase& parent) : StatementCopy(parent, kFarming) {}
  // Each copy returns the one shared table, so nothing that belongs to a single farm may be
  // written into it.
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // No percentage means the whole of the farm.
  void line_d_cal() { result(shareOf("line_c")); }
  // The amount from the vehicle form counts while the box is ticked, so an amount left in
  // motor_expense after unticking has no effect. With 3,200 on the chart and 1,100 from the form,
  // the line is 4,300 when ticked and 3,200 when not.
  void line9819_cal() { result(fv("chartA_line15") + (ticked("motor") ? fv("motor_expense") : 0)); }

  // ---- what the return reads
  char lossKind() const {
    // Works for the bare letter and for a longer text that begins with it. The empty case is
    // tested first because front() on an empty string is undefined; it gives '\0', which matches
    // no letter. Case matters: a small p is not the 'P' that line5495_cal looks for.
    const std::string kind = ftext("farm_loss_type");
    return kind.empty() ? '\0' : kind.front();
  }
  // The loss allowed this year, and into line141_1 the part held back.
  void line141_cal() { storeFarmLoss(*this, netIncome(), lossKind(), "line141_1"); }
  // The statement's own loss, also when a reconciliation is attached.
  void line5495_cal() {
    const double net = fv("line9946");
    // A figure is reported for a restricted farm's loss and nothing else. Writing "0" in the other
    // cases, instead of returning without a result, clears an amount left from before the loss
    // kind or the income changed.
    if (lossKind() != 'P' || net >= 0) return resultText("0");
    resultText(formatFixed(-net, 0));
  }
  void earnedIncome_cal() {
    const double v = fv("line141");
    if (v < 0) return resultText("0");
    result(v);
  }
  void only_income_cal() {
    const double v = fv("line141");
    if (v <= 0 || ticked("communalOrg")) return resultText("0");
    result(v);
  }
};

// ---------------------------------------------------------------- calculation table

#define QBL_FARM_CCA_ROW(prefix, fn) QBL_CCA_ROW(kFarmingCca.classes, prefix, fn)
// Gives two table entries, the business part of the rows and the total of the area. The comma
// between them is inside the macro and the one after them is left to the caller. k is the position
// in kFarmingCca.parts, so the prefix and total named in a call must belong to that area.
#define QBL_FARM_PART(k, prefix, total)                          \
  QBL_CCA_ROW(kFarmingCca.parts[k], prefix, ccaBusinessPart), \
      QBL_CCA_TOTAL(kFarmingCca.parts[k], total, ccaPartTotal)

// The two index sequences are there for their numbers alone: S runs over kSumLines and R over
// kRules, and both are deduced from the arguments.
template <std::size_t... S, std::size_t... R>
CalcTable makeCalcTable(std::index_sequence<S...>, std::index_sequence<R...>) {
  // The index is a template argument of rowMethod, so each line gets a function of its own and the
  // table can hold plain function pointers that need no captured data.
  return CalcTable{
      CalcEntry{calcMethodName(kSumLines[S].field), &rowMethod<FormT2042, kSumLines, S>, nullptr}...,
      CalcEntry{calcMethodName(kRules[R].field), &rowMethod<FormT2042, kRules, R>, nullptr}...,
      QBL_STATEMENT_CALCS(FormT2042),
      CALC(FormT2042, line_d),
      CALC(FormT2042, line9819),
      CALC(FormT2042, line141),
      CALC(FormT2042, line5495),
      CALC(FormT2042, earnedIncome),
      CALC(FormT2042, only_income),
      QBL_FARM_CCA_ROW(areaA_partXI_after_UCC, ccaAfterUcc),
      QBL_FARM_CCA_ROW(areaA_partXI_adjustment, ccaAdjustment),
      QBL_FARM_CCA_ROW(areaA_partXI_base_amount, ccaBaseAmount),
      QBL_FARM_CCA_ROW(areaA_partXI_CCA, ccaAllowance),
      QBL_FARM_CCA_ROW(areaA_partXI_end_UCC, ccaEndUcc),
      QBL_CCA_TOTAL(kFarmingCca.classes, areaA_partXI_total_CCA, ccaTotal),
      QBL_FARM_PART(0, areaB_business_part, line9925),
      QBL_FARM_PART(1, areaC_business_part, line9927),
      QBL_FARM_PART(2, areaD_business_part, line9926),
      QBL_FARM_PART(3, areaE_business_part, line9928),
      QBL_VEHICLE_CALCS(kFarmingCharts),
      QBL_HOME_CALCS(kFarmingHome),
  };
}

#undef QBL_FARM_CCA_ROW
#undef QBL_FARM_PART

const CalcTable& FormT2042::calcTable() const {
  // Built on the first call and shared by all copies. The sequence lengths come from the arrays
  // themselves, so a new sum or rule is picked up without a change here.
  static const CalcTable t =
      makeCalcTable(std::make_index_sequence<std::size(kSumLines)>{}, std::make_index_sequence<std::size(kRules)>{});
  return t;
}

// ---------------------------------------------------------------- the form type

class FormT2042s : public StatementType<FormT2042> {
 public:
  FormT2042s(Taxpayer& t, std::string_view name, std::string_view number) : StatementType(t, name, number, kFarming) {}

 protected:
  // What the return's lines read.
  void outerLinks() override {
    // Each source named in this method is declared with kOut, so it exists before the form is
    // first used; a link to an inner field would not fit here. The names must also match what the
    // methods read, or a changed box would leave an old result standing.
    links("only_income", {"line141", "communalOrg"});
    // line141_cal itself reads the loss kind; the other sources serve the calls it makes.
    // line141_1 needs no links of its own here, since the same method fills it.
    links("line141", {"reconciliation", "line9946", "fiscal_to_month", "fiscal_to_day", "T1139_lineG",
                      "T1139_lineL", "farm_loss_type"});
    links("earnedIncome", {"line141"});
    // The two fields line5495_cal reads. Without the loss kind, changing P to another letter would
    // leave the old loss reported.
    links("line5495", {"farm_loss_type", "line9946"});
  }

  void innerLinks() override {
    declareRows<SumLine>(*this, kSumLines);
    declareRows<Rule>(*this, kRules);
    // The percentage is a source as well, so entering or clearing it recomputes the share.
    links("line_d", {"line_c", "percentage_of_partnership"});
    // The box is listed beside the two amounts, because ticking it changes the sum even when
    // neither amount does.
    links("line9819", {"chartA_line15", "motor", "motor_expense"});
    // From here on, each call takes the same layout object that built the fields in fields(),
    // which keeps the linked names equal to the declared ones.
    declareCcaClassLinks(*this, kFarmingCca.classes);
    for (const CcaPartArea& a : kFarmingCca.parts) declareCcaPartLinks(*this, a);
    declareHomeOfficeLinks(*this, kFarmingHome);
    declareVehicleChartLinks(*this, kFarmingCharts);
  }
};

}  // namespace

// Has to stay in this file, since FormT2042s lies in the unnamed namespace and cannot be named
// from another one.
QBL_REGISTER_FORM("T2042", FormT2042s);

}  // namespace qbl
