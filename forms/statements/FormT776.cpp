// Form "T776": statement of real estate rentals, one copy per property or
// group of up to three properties. Each copy adds the rents into line 8299,
// keeps each expense with its personal portion, takes the person's share as a
// co-owner or partner, adds back recaptured CCA and deducts the allowance
// claimed; line 9946 goes to T1 line 126 and line 8299 to line 160. Until the
// form is first used a copy holds only those two lines and its filing mark.
// A ticked `motor` couples a "MOTOR" vehicle chart (slot 3).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/statementbase.h"
#include "forms/statements/statementfamilies.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- the field table

using namespace stmt;

// A rental amount: cents shown.
constexpr FieldDef amount(const char* name, const char* label, const char* line, int page, unsigned flags = kIn) {
  // The -1 fills the decimals slot, and flags falls back to kIn, which marks a row as an inner
  // field. A row that every copy must hold from the start has to pass other flags.
  return money(name, label, line, page, -1, nullptr, flags);
}

// The thirteen expenses: the whole expense, then its personal portion.
struct Expense {
  // Field name of the whole expense; the same name must stand in kLine9949_1 to be counted in the
  // total.
  const char* line;
  const char* portion;
  // Line number shown beside the whole amount; the portion's row is given an empty one.
  const char* number;
  // Label of the whole amount; the portion's row reads "Personal portion" for every expense.
  const char* label;
};
constexpr Expense kExpenses[] = {
    {"line8521", "line8521_1", "8521", "Advertising"},
    {"line8690", "line8690_1", "8690", "Insurance"},
    {"line8710", "line8710_1", "8710", "Interest and bank charges"},
    {"line8960", "line8960_1", "8960", "Maintenance and repairs"},
    {"line8871", "line8871_1", "8871", "Management and administration fees"},
    {"line9281", "line9281_1", "9281", "Motor vehicle expenses (not including CCA)"},
    {"line8810", "line8810_1", "8810", "Office expenses"},
    {"line8860", "line8860_1", "8860", "Legal, accounting and other professional fees"},
    {"line9180", "line9180_1", "9180", "Property taxes"},
    {"line9060", "line9060_1", "9060", "Salaries, wages and benefits"},
    {"line9200", "line9200_1", "9200", "Travel"},
    {"line9220", "line9220_1", "9220", "Utilities"},
    {"line9270", "line9270_1", "9270", "Other expenses"},
};

// The allowance: four class rows whose base and closing UCC stop at 0 and
// whose total a co-owner's share replaces; areas B to E less the personal portion.
const CcaSchedule kRentalCca{
    .classes =
        {
            .rows = 4,
            .page = 3,
            .heading = "Area A - Calculation of capital cost allowance (CCA) claim",
            .classNumber = "areaA_class_number",
            .startUcc = "areaA_start_UCC",
            .additions = "areaA_cost_of_addition",
            .proceeds = "areaA_proceed_of_disposition",
            .afterUcc = "areaA_after_UCC",
            .adjustment = "areaA_adjustment",
            .baseAmount = "areaA_base_amount",
            .rate = "areaA_rate",
            .claim = "areaA_CCA_claim",
            .cca = "areaA_CCA",
            .endUcc = "areaA_end_UCC",
            .total = "areaA_total_CCA",
            .totalOverride = "your_share_of_CCA",
            .floorBase = true,
            .floorEnd = true,
        },
    .parts = {{
        {.rows = 3,
         .page = 3,
         .heading = "Area B - Equipment additions in the year",
         .classNumber = "areaB_class_number",
         .property = "areaB_property",
         .amount = "areaB_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaB_personal_portion",
         .business = "areaB_rental_portion",
         .businessLabel = "Rental portion",
         .total = "line9925",
         .totalLabel = "Total equipment additions in the year",
         .totalLine = "9925"},
        {.rows = 3,
         .page = 3,
         .heading = "Area C - Building additions in the year",
         .classNumber = "areaC_class_number",
         .property = "areaC_property",
         .amount = "areaC_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaC_personal_portion",
         .business = "areaC_rental_portion",
         .businessLabel = "Rental portion",
         .total = "line9927",
         .totalLabel = "Total building additions in the year",
         .totalLine = "9927"},
        {.rows = 3,
         .page = 3,
         .heading = "Area D - Equipment dispositions in the year",
         .classNumber = "areaD_class_number",
         .property = "areaD_property",
         .amount = "areaD_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaD_personal_portion",
         .business = "areaD_rental_portion",
         .businessLabel = "Rental portion",
         .total = "line9926",
         .totalLabel = "Total equipment dispositions in the year",
         .totalLine = "9926"},
        {.rows = 3,
         .page = 3,
         .heading = "Area E - Building dispositions in the year",
         .classNumber = "areaE_class_number",
         .property = "areaE_property",
         .amount = "areaE_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaE_personal_portion",
         .business = "areaE_rental_portion",
         .businessLabel = "Rental portion",
         .total = "line9928",
         .totalLabel = "Total building dispositions in the year",
         .totalLine = "9928"},
    }},
};

constexpr FieldDef kIdentification[] = {
    headed("Identification", mark("motor", "Further vehicles on form MOTOR", 1)),
    text("name", "Your name", 1),
    text("business_name", "Name of the rental operation", 1),
    typed("SIN", FT_SIN, "Social insurance number", 1),
    typed("from_year", FT_YEAR, "Fiscal period from: year", 1),
    typed("from_month", FT_MONTH, "Fiscal period from: month", 1),
    typed("from_day", FT_DAY, "Fiscal period from: day", 1),
    typed("to_year", FT_YEAR, "Fiscal period to: year", 1),
    typed("to_month", FT_MONTH, "Fiscal period to: month", 1),
    typed("to_day", FT_DAY, "Fiscal period to: day", 1),
    choice("final_year_operation", mark("final_year_operation_yes", "Was 2017 the final year of the rental? Yes", 1)),
    choice("final_year_operation", mark("final_year_operation_no", "No", 1)),
    choice("accounting_method", mark("accounting_method_cash", "Accounting method: cash", 1)),
    choice("accounting_method", mark("accounting_method_accrual", "Accounting method: accrual", 1)),
    typed("partnership_id_number", FT_PARTNERSHIP, "Partnership business number", 1),
    text("person_preparing_form", "Name of the person or firm preparing this form", 1),
    text("postal_code", "Postal code", 1, ST_POSTAL_CODE),
    text("business_address", "Address of the rental operation", 1, ST_STREET),
    text("address_of_person_preparing_form", "Address of the person or firm preparing this form", 1, ST_STREET),
    typed("tax_shelter_id_number", FT_TAX_SHELTER, "Tax shelter identification number", 1),
    text("account_number", "Account number", 1),
    typed("business_number", FT_BUSINESS_NUMBER, "Business number", 1),
    typed("percentage_of_partnership", FT_PERCENT, "Your percentage of the co-ownership or partnership", 1, 4),
};

constexpr FieldDef kNetLines[] = {
    headed("Net income (loss)", amount("line9949_1", "Total expenses", "9949", 2)),
    amount("line9949", "Total personal portion", "9949", 2),
    amount("line7", "Deductible expenses (total expenses minus personal portion)", "", 2),
    amount("line9369", "Net income (loss) before adjustments", "9369", 2),
    amount("line9", "Your share of line 9369", "", 2),
    amount("line9945", "Minus: other expenses of the co-owner", "9945", 2),
    amount("subtotal1", "Subtotal", "", 2),
    amount("line9947", "Plus: recaptured capital cost allowance", "9947", 2),
    amount("subtotal2", "Subtotal", "", 2),
    amount("line9948", "Minus: terminal loss", "9948", 2),
    amount("subtotal3", "Subtotal", "", 2),
    amount("line9936", "Minus: capital cost allowance", "9936", 2),
    amount("line17", "Net income (loss)", "", 2),
    {"line18", FT_MONEY, "Partnership: your share of the net income (loss)", "", 2, ST_NEGATIVE, -1, nullptr, kIn},
    amount("line9974", "Plus: GST/HST rebate for partners received in the year", "9974", 2),
    amount("line9943", "Minus: other amounts deductible from your share of net partnership income", "9943", 2),
};

// The whole table in declaration order: the three fields every copy has
// (placed on their pages), then the inner ones; families expanded here, once.
const std::vector<FieldDef>& fields() {
  // The table is built by the first call and kept for the life of the program, so every copy
  // shares one vector and the returned reference stays valid. Names put together at run time go
  // through keep, because the rows outlive the local strings they are made from.
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    // This row, line8299 and line9946 are given no kIn, which sets them apart as the fields a copy
    // holds before the form is used. Adding the flag to one of them would take it away from an
    // unused copy.
    t.push_back(noRow({"netfile", FT_TEXT}));
    // Written by the "MOTOR" child.
    for (const FieldDef& d : kMotorFields) t.push_back(noRow(d));
    add(t, kIdentification);
    appendPartners(t, {.page = 1,
                       .heading = "Details of co-owners and partners",
                       .who = "Co-owner or partner",
                       .percentageLabel = "Percentage of ownership",
                       .address = false,
                       .grid = "partner"});
    // The heading "Income" goes on the first address alone, so it stands once above the whole
    // group of property rows.
    for (int p = 1; p <= 3; ++p) {
      const std::string n = "property" + std::to_string(p);
      FieldDef address = text(keep(n + "_address"), keep("Property " + std::to_string(p) + ": address"), 1);
      if (p == 1) address = headed("Income", address);
      t.push_back(address);
    }
    // Separate loops keep like fields together: three addresses, three postal codes, three unit
    // counts, then three rents. One merged loop would change the declaration order to property by
    // property.
    for (int p = 1; p <= 3; ++p)
      t.push_back(text(keep("property" + std::to_string(p) + "_postal_code"), "Postal code", 1, ST_POSTAL_CODE));
    for (int p = 1; p <= 3; ++p)
      t.push_back(typed(keep("property" + std::to_string(p) + "_number_of_units"), FT_NUMBER, "Number of units", 1));
    // kLine8141 lists these three rent names one by one, so a fourth property would need a term
    // there as well as a higher bound here.
    for (int p = 1; p <= 3; ++p)
      t.push_back(innerColumn(amount(keep("property" + std::to_string(p) + "_gross_rent"), "Gross rents", "", 1)));
    t.push_back(amount("line8141", "Total gross rents", "8141", 1));
    t.push_back(amount("line8230", "Other related income", "8230", 1));
    t.push_back(outerColumn(amount("line8299", "Gross rental income", "8299", 1, FF_NONE)));
    for (const Expense& x : kExpenses) {
      FieldDef whole = amount(x.line, x.label, x.number, 2);
      // This compares pointers, not text. It works because x refers to the array element itself,
      // so on the first pass both sides are the same pointer; a copy of the name held elsewhere
      // need not match.
      if (x.line == kExpenses[0].line) whole = headed("Expenses (whole amount, then personal portion)", whole);
      t.push_back(outerColumn(whole));
      t.push_back(innerColumn(amount(x.portion, "Personal portion", "", 2)));
    }
    add(t, kNetLines);
    t.push_back(outerColumn({"line9946", FT_MONEY, "Net income (loss)", "9946", 2, ST_NEGATIVE}));

    // Page 3: the allowance.
    appendCcaClassArea(t, kRentalCca.classes, kIn);
    // The class area names this field as its totalOverride, so an amount entered here takes the
    // place of the summed allowance in areaA_total_CCA. The spelling must agree in both places.
    t.push_back(innerColumn(amount("your_share_of_CCA", "Your share of the CCA (co-owners)", "", 3)));
    for (const CcaPartArea& a : kRentalCca.parts) appendCcaPartArea(t, a, kIn);
    // Land earns no capital cost allowance, so these two totals stand outside areas A to E and
    // feed none of the calculations below.
    t.push_back(innerColumn(
        {"line9923", FT_MONEY, "Total cost of all land additions in the year", "9923", 3, ST_OWN_DECIMALS, 0, nullptr, kIn}));
    t.push_back(innerColumn({"line9924", FT_MONEY, "Total proceeds from all land dispositions in the year", "9924", 3,
                             ST_OWN_DECIMALS, 0, nullptr, kIn}));
    return t;
  }();
  return table;
}

// A copy files figures once one of these is not zero; line 9946 too, so a
// partner's amount alone (line 18) that reaches line 126 is filed.
constexpr const char* kNetfileAmounts[] = {"line8299", "line9369", "subtotal2", "subtotal3", "line17", "line9946"};

// A copy prints once one of these is not zero.
constexpr const char* kPrintedAmounts[] = {"line8299", "line7",  "line9945", "line9947", "line9948",
                                           "line9936", "line18", "line9974", "line9943", "line9946"};

// Entries, not presets: a rental year ending in June must be typable.
constexpr Preset kPresets[] = {{"to_month", "12"}, {"to_day", "31"}};

// The copy and the form type both receive this one description, so they agree on presets and on
// what is filed and printed. It refers to the arrays above rather than owning them, which holds
// because they are static. The address of kRentalCca.classes is a constant even though the
// schedule itself is not constexpr.
constexpr StatementKind kRental{
    .alias = "Rental Property",
    .netfileAmounts = kNetfileAmounts,
    .printedAmounts = kPrintedAmounts,
    .presets = kPresets,
    .classes = &kRentalCca.classes,
    .websites = false,
    .reconciliation = false,
    .capitalGain = false,
};

// ---------------------------------------------------------------- lines as rows

constexpr Term kLine8141[] = {{"", "property1_gross_rent"}, {"", "property2_gross_rent"}, {"", "property3_gross_rent"}};
constexpr Term kLine8299[] = {{"", "line8141"}, {"", "line8230"}};
constexpr Term kLine9949_1[] = {
    {"", "line8521"}, {"", "line8690"}, {"", "line8710"}, {"", "line8960"}, {"", "line8871"},
    {"", "line9281"}, {"", "line8810"}, {"", "line8860"}, {"", "line9180"}, {"", "line9060"},
    {"", "line9200"}, {"", "line9220"}, {"", "line9270"}};
constexpr Term kLine9949[] = {
    {"", "line8521_1"}, {"", "line8690_1"}, {"", "line8710_1"}, {"", "line8960_1"}, {"", "line8871_1"},
    {"", "line9281_1"}, {"", "line8810_1"}, {"", "line8860_1"}, {"", "line9180_1"}, {"", "line9060_1"},
    {"", "line9200_1"}, {"", "line9220_1"}, {"", "line9270_1"}};
// The third value of a term is its factor, and -1 subtracts. Gross income of 24,000 with
// deductible expenses of 9,000 gives 15,000.
constexpr Term kLine9369[] = {{"", "line8299"}, {"", "line7", -1}};
constexpr Term kSubtotal1[] = {{"", "line9"}, {"", "line9945", -1}};
constexpr Term kSubtotal2[] = {{"", "subtotal1"}, {"", "line9947"}};
constexpr Term kSubtotal3[] = {{"", "subtotal2"}, {"", "line9948", -1}};
constexpr Term kLine17[] = {{"", "subtotal3"}, {"", "line9936", -1}};

// Each row serves twice: calcTable() makes a calculation of it and innerLinks() declares its terms
// as sources. A plain sum therefore needs a row here and no method, while a result with a
// condition needs a method, a CALC entry and its own links.
constexpr SumLine kSumLines[] = {
    {"line8141", kLine8141}, {"line8299", kLine8299},   {"line9949_1", kLine9949_1}, {"line9949", kLine9949},
    {"line9369", kLine9369}, {"subtotal1", kSubtotal1}, {"subtotal2", kSubtotal2},   {"subtotal3", kSubtotal3},
    {"line17", kLine17},
};

// ---------------------------------------------------------------- the copy

class FormT776 : public StatementCopy {
 public:
  explicit FormT776(FormBase& parent) : StatementCopy(parent, kRental) {}
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // ---- income and expenses
  // A stale amount of a detached vehicle chart is left out.
  void line9281_cal() {
    if (!ticked("motor")) return resultText("0");
    result(fv("motor_expense"));
  }
  // A personal portion above the expenses gives no deduction and no income.
  void line7_cal() {
    const double v = fv("line9949_1") - fv("line9949");
    if (v < 0) return resultText("0");
    result(v);
  }
  // No percentage means the whole property.
  void line9_cal() { result(shareOf("line9369")); }

  // ---- recapture, allowance, net income
  void line9947_cal() {
    // Collects the recapture as a positive amount. Rows whose UCC after additions and dispositions
    // is zero or more add nothing and do not offset the others: rows of -1,200, 5,000, -300 and 0
    // give 1,500.
    double v = 0;
    for (int r = 1; r <= kRentalCca.classes.rows; ++r) {
      const double after = fv(ccaCell(kRentalCca.classes.afterUcc, r));
      if (after < 0) v -= after;
    }
    if (const double share = fv("percentage_of_partnership"); share != 0) v *= share;
    result(v);
  }
  // The allowance never makes or deepens a loss.
  void line9936_cal() {
    // The income left before the allowance. With 3,000 here an allowance of 4,500 is cut to 3,000,
    // and one of 1,800 passes whole.
    const double room = fv("subtotal3");
    if (room < 0) return resultText("0");
    result(std::min(fv("areaA_total_CCA"), room));
  }
  // A partner's amount, when entered, replaces line 17.
  void line9946_cal() {
    const double partner = fv("line18");
    if (partner == 0) return result(fv("line17"));
    result(partner + fv("line9974") - fv("line9943"));
  }
};

// Pairs each calculated field with its method, once for all copies. It joins the sum rows, the
// calculations common to statements, the methods above and the shared CCA functions, which learn
// from the area passed to them which columns to read.
const CalcTable& FormT776::calcTable() const {
  // parts[0] to parts[3] are areas B to E by position, and the column names beside them are
  // written out by hand. Reordering kRentalCca.parts would therefore pair an area with another
  // area's columns.
  static const CalcTable t = calcTableWithRows<FormT776, kSumLines>(
      QBL_STATEMENT_CALCS(FormT776), CALC(FormT776, line9281), CALC(FormT776, line7),
      CALC(FormT776, line9), CALC(FormT776, line9947), CALC(FormT776, line9936), CALC(FormT776, line9946),
      QBL_CCA_ROW(kRentalCca.classes, areaA_after_UCC, ccaAfterUcc),
      QBL_CCA_ROW(kRentalCca.classes, areaA_adjustment, ccaAdjustment),
      QBL_CCA_ROW(kRentalCca.classes, areaA_base_amount, ccaBaseAmount),
      QBL_CCA_ROW(kRentalCca.classes, areaA_CCA, ccaAllowance),
      QBL_CCA_ROW(kRentalCca.classes, areaA_end_UCC, ccaEndUcc),
      QBL_CCA_TOTAL(kRentalCca.classes, areaA_total_CCA, ccaTotal),
      QBL_CCA_ROW(kRentalCca.parts[0], areaB_rental_portion, ccaBusinessPart),
      QBL_CCA_TOTAL(kRentalCca.parts[0], line9925, ccaPartTotal),
      QBL_CCA_ROW(kRentalCca.parts[1], areaC_rental_portion, ccaBusinessPart),
      QBL_CCA_TOTAL(kRentalCca.parts[1], line9927, ccaPartTotal),
      QBL_CCA_ROW(kRentalCca.parts[2], areaD_rental_portion, ccaBusinessPart),
      QBL_CCA_TOTAL(kRentalCca.parts[2], line9926, ccaPartTotal),
      QBL_CCA_ROW(kRentalCca.parts[3], areaE_rental_portion, ccaBusinessPart),
      QBL_CCA_TOTAL(kRentalCca.parts[3], line9928, ccaPartTotal));
  return t;
}

// ---------------------------------------------------------------- the form type

// Nothing outside the copy reads it before the form is used.
class FormT776s : public StatementType<FormT776> {
 public:
  FormT776s(Taxpayer& t, std::string_view name, std::string_view number) : StatementType(t, name, number, kRental) {}

 protected:
  // Names, for each result, the fields its method reads. The lists are kept by hand, so a new fv()
  // in a method needs its source added here as well.
  void innerLinks() override {
    // Covers every row of kSumLines; the calls that follow are for results with a method of their
    // own.
    declareRows<SumLine>(*this, kSumLines);
    links("line9281", {"motor", "motor_expense"});
    links("line7", {"line9949_1", "line9949"});
    links("line9", {"percentage_of_partnership", "line9369"});
    // Class rows count from 1, and the bound is the same as in line9947_cal(), so each UCC cell
    // that the method reads is a source. The percentage is added to the same target afterwards.
    for (int r = 1; r <= kRentalCca.classes.rows; ++r)
      add_field_src("line9947", ccaCell(kRentalCca.classes.afterUcc, r));
    links("line9947", {"percentage_of_partnership"});
    links("line9936", {"areaA_total_CCA", "subtotal3"});
    links("line9946", {"line18", "line17", "line9974", "line9943"});
    declareCcaClassLinks(*this, kRentalCca.classes);
    for (const CcaPartArea& a : kRentalCca.parts) declareCcaPartLinks(*this, a);
  }
};

}  // namespace

// FormT776s is local to this file, so it has to be registered here, after the unnamed namespace
// closes.
QBL_REGISTER_FORM("T776", FormT776s);

}  // namespace qbl
