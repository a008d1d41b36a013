// Form "T1229": exploration and development expenses and depletion
// allowance. The slips' renounced and allocated resource expenses feed three
// pools (exploration, development, oil and gas property); each pool's rate
// gives the largest deduction, the claim may be less, and the claims reach
// T1 line 224. A negative exploration or development pool is income (T1
// line 130 reads it).
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Part I - Resource expenses renounced or allocated to you",
           innerColumn({"id_number3", FT_TEXT, "Identification number", "", 1})),
    innerColumn({"CEE_renunciation1", FT_MONEY, "Canadian exploration expense renounced from partnership slips", "", 1}),
    innerColumn({"CEE_renunciation2", FT_MONEY, "Canadian exploration expense renounced from T101 slips", "", 1}),
    innerColumn({"CEE_renunciation3", FT_MONEY, "Canadian exploration expense renounced from other sources", "", 1}),
    outerColumn({"CEE_renunciation_total", FT_MONEY, "Canadian exploration expense renounced: total", "", 1}),
    innerColumn({"CEE_assistance1", FT_MONEY, "Assistance for the Canadian exploration expense from partnership slips", "", 1}),
    innerColumn({"CEE_assistance2", FT_MONEY, "Assistance for the Canadian exploration expense from T101 slips", "", 1}),
    innerColumn({"CEE_assistance3", FT_MONEY, "Assistance for the Canadian exploration expense from other sources", "", 1}),
    outerColumn({"CEE_assistance_total", FT_MONEY, "Assistance for the Canadian exploration expense: total", "", 1}),
    innerColumn({"CDE_renunciation1", FT_MONEY, "Canadian development expense renounced from partnership slips", "", 1}),
    innerColumn({"CDE_renunciation2", FT_MONEY, "Canadian development expense renounced from T101 slips", "", 1}),
    innerColumn({"CDE_renunciation3", FT_MONEY, "Canadian development expense renounced from other sources", "", 1}),
    outerColumn({"CDE_renunciation_total", FT_MONEY, "Canadian development expense renounced: total", "", 1}),
    innerColumn({"CDE_assistance1", FT_MONEY, "Assistance for the Canadian development expense from partnership slips", "", 1}),
    innerColumn({"CDE_assistance2", FT_MONEY, "Assistance for the Canadian development expense from T101 slips", "", 1}),
    innerColumn({"CDE_assistance3", FT_MONEY, "Assistance for the Canadian development expense from other sources", "", 1}),
    outerColumn({"CDE_assistance_total", FT_MONEY, "Assistance for the Canadian development expense: total", "", 1}),
    innerColumn({"qualifying_expense1", FT_MONEY, "Expenses qualifying for the investment tax credit from partnership slips", "", 1}),
    innerColumn({"qualifying_expense2", FT_MONEY, "Expenses qualifying for the investment tax credit from T101 slips", "", 1}),
    innerColumn({"qualifying_expense3", FT_MONEY, "Expenses qualifying for the investment tax credit from other sources", "", 1}),
    outerColumn({"qualifying_expense_total", FT_MONEY, "Expenses qualifying for the investment tax credit: total", "", 1}),
    innerColumn({"interest_free_reduction", FT_MONEY, "Reduction for the interest-free period", "", 1}),
    innerColumn({"interest_free_expenses", FT_MONEY, "Expenses for the interest-free period", "", 1}),
    headed("Cumulative Canadian exploration expense (CCEE)", innerColumn({"CCEE_line1", FT_MONEY, "Balance at the start of the year", "1", 1})),
    innerColumn({"CCEE_line2", FT_MONEY, "Expenses renounced (Part I)", "2", 1}),
    innerColumn({"CCEE_line3", FT_MONEY, "Expenses allocated by partnerships", "3", 1}),
    innerColumn({"CCEE_line4", FT_MONEY, "Other additions", "4", 1}),
    outerColumn({"CCEE_subtotal2", FT_MONEY, "Total additions", "", 1}),
    innerColumn({"CCEE_line6", FT_MONEY, "Assistance (Part I)", "6", 1}),
    innerColumn({"CCEE_line7", FT_MONEY, "Other reductions", "7", 1}),
    innerColumn({"CCEE_line8", FT_MONEY, "Provincial flow-through credit of your province", "8", 1}),
    innerColumn({"CCEE_line9", FT_MONEY, "Reductions allocated by partnerships", "9", 1}),
    innerColumn({"CCEE_line10", FT_MONEY, "Other reductions", "10", 1}),
    outerColumn({"CCEE_subtotal3", FT_MONEY, "Total reductions", "", 1}),
    outerColumn({"CCEE_lineA", FT_MONEY, "Balance before the claim", "A", 1, ST_NEGATIVE}),
    innerColumn({"CCEE_line13", FT_PERCENT, "Rate", "13", 1, 0, -1, "100"}),
    outerColumn({"CCEE_line14", FT_MONEY, "Largest deduction: line A multiplied by the rate", "14", 1}),
    outerColumn({"CCEE_lineB", FT_MONEY, "Deduction claimed", "B", 1}),
    innerColumn({"CCEE_line16", FT_MONEY, "Amount you want to claim (if less than line 14)", "16", 1}),
    outerColumn({"CCEE_line17", FT_MONEY, "Balance at the end of the year: line A minus line B", "17", 1}),
    headed("Cumulative Canadian development expense (CCDE)", innerColumn({"CCDE_line1", FT_MONEY, "Balance at the start of the year", "1", 1})),
    innerColumn({"CCDE_line2", FT_MONEY, "Expenses renounced (Part I)", "2", 1}),
    innerColumn({"CCDE_line3", FT_MONEY, "Expenses allocated by partnerships", "3", 1}),
    innerColumn({"CCDE_line4", FT_MONEY, "Other additions", "4", 1}),
    outerColumn({"CCDE_subtotal2", FT_MONEY, "Total additions", "", 1}),
    innerColumn({"CCDE_line6", FT_MONEY, "Assistance (Part I)", "6", 1}),
    innerColumn({"CCDE_line9", FT_MONEY, "Reductions allocated by partnerships", "9", 1}),
    innerColumn({"CCDE_line10", FT_MONEY, "Other reductions", "10", 1}),
    outerColumn({"CCDE_subtotal3", FT_MONEY, "Total reductions", "", 1}),
    outerColumn({"CCDE_lineA", FT_MONEY, "Balance before the claim", "A", 1, ST_NEGATIVE}),
    innerColumn({"CCDE_line13", FT_PERCENT, "Rate", "13", 1, 0, -1, "30"}),
    outerColumn({"CCDE_line14", FT_MONEY, "Largest deduction: line A multiplied by the rate", "14", 1}),
    outerColumn({"CCDE_lineB", FT_MONEY, "Deduction claimed", "B", 1}),
    innerColumn({"CCDE_line16", FT_MONEY, "Amount you want to claim (if less than line 14)", "16", 1}),
    outerColumn({"CCDE_line17", FT_MONEY, "Balance at the end of the year: line A minus line B", "17", 1}),
    headed("Cumulative Canadian oil and gas property expense (CCOGPE)", innerColumn({"CCOGPE_line1", FT_MONEY, "Balance at the start of the year", "1", 1})),
    innerColumn({"CCOGPE_line3", FT_MONEY, "Expenses allocated by partnerships", "3", 1}),
    innerColumn({"CCOGPE_line4", FT_MONEY, "Other additions", "4", 1}),
    outerColumn({"CCOGPE_subtotal2", FT_MONEY, "Total additions", "", 1}),
    innerColumn({"CCOGPE_line9", FT_MONEY, "Reductions allocated by partnerships", "9", 1}),
    innerColumn({"CCOGPE_line10", FT_MONEY, "Other reductions", "10", 1}),
    outerColumn({"CCOGPE_subtotal3", FT_MONEY, "Total reductions", "", 1}),
    outerColumn({"CCOGPE_lineA", FT_MONEY, "Balance before the claim", "A", 1, ST_NEGATIVE}),
    innerColumn({"CCOGPE_line13", FT_PERCENT, "Rate", "13", 1, 0, -1, "10"}),
    outerColumn({"CCOGPE_line14", FT_MONEY, "Largest deduction: line A multiplied by the rate", "14", 1}),
    outerColumn({"CCOGPE_lineB", FT_MONEY, "Deduction claimed", "B", 1}),
    innerColumn({"CCOGPE_line16", FT_MONEY, "Amount you want to claim (if less than line 14)", "16", 1}),
    outerColumn({"CCOGPE_line17", FT_MONEY, "Balance at the end of the year: line A minus line B", "17", 1}),
    innerColumn({"other_expenses", FT_TEXT, "Description of the other additions", "", 1}),
    innerColumn({"other_credits", FT_TEXT, "Description of the other reductions", "", 1}),
    headed("Part III - Deduction for exploration and development expenses",
           outerColumn({"partIII_line1", FT_MONEY, "Deductions claimed from the pools and tax shelters", "1", 1})),
    innerColumn({"partIII_line2", FT_MONEY, "Deduction from partnerships", "2", 1}),
    innerColumn({"partIII_line2_1", FT_MONEY, "Other deduction", "", 1}),
    innerColumn({"partIII_line3", FT_MONEY, "Resource profit at the inclusion rate", "3", 1}),
    outerColumn({"partIII_line4", FT_MONEY, "Exploration and development expenses (line 224)", "4", 1}),
    innerColumn({"resource_profit", FT_MONEY, "Resource profit", "", 1}),
    innerColumn({"inclusion_rate", FT_PERCENT, "Inclusion rate", "", 1, 0, 2}),
    headed("Part IV - Expenses qualifying for the investment tax credit",
           innerColumn({"partIV_line1", FT_MONEY, "Qualifying expenses (Part I)", "1", 1})),
    innerColumn({"partIV_line2", FT_MONEY, "Provincial flow-through credit", "2", 1}),
    outerColumn({"partIV_line3", FT_MONEY, "Line 1 minus line 2 (if negative, enter \"0\")", "3", 1}),
    headed("Part V - Other deductions",
           outerColumn({"partV_line1", FT_MONEY, "Depletion allowances and other deductions (line 232)", "1", 1})),
    innerColumn({"depletion_allowances", FT_TEXT, "Description of the depletion allowances", "", 1}),
};

// Lines that add amounts: slip boxes summed over every copy, and this form's own.
constexpr Term k_CEE_renunciation1[] = {{"T5013", "box190"}, {"T5013A_", "box120"}};
// The amounts of the T101 slips are kept on a line apart from those of the partnership slips, and
// the two meet in the total.
constexpr Term k_CEE_renunciation2[] = {{"T101", "box120"}};
// An empty form name means a line of this form. The third term has no sum of its own and is open
// to entry, so amounts from other sources join the slips' amounts here.
constexpr Term k_CEE_renunciation_total[] = {{"", "CEE_renunciation1"}, {"", "CEE_renunciation2"}, {"", "CEE_renunciation3"}};
// The two partnership forms hold the same kind of amount under different box numbers, so a term
// has to name the form and the box together.
constexpr Term k_CEE_assistance1[] = {{"T5013", "box192"}, {"T5013A_", "box124"}};
constexpr Term k_CEE_assistance2[] = {{"T101", "box124"}};
constexpr Term k_CEE_assistance_total[] = {{"", "CEE_assistance1"}, {"", "CEE_assistance2"}, {"", "CEE_assistance3"}};
// Development expenses run parallel to the exploration ones, from their own boxes, and end in the
// development pool.
constexpr Term k_CDE_renunciation1[] = {{"T5013", "box191"}, {"T5013A_", "box121"}};
constexpr Term k_CDE_renunciation2[] = {{"T101", "box121"}};
constexpr Term k_CDE_renunciation_total[] = {{"", "CDE_renunciation1"}, {"", "CDE_renunciation2"}, {"", "CDE_renunciation3"}};
constexpr Term k_CDE_assistance1[] = {{"T5013", "box193"}, {"T5013A_", "box125"}};
constexpr Term k_CDE_assistance2[] = {{"T101", "box125"}};
constexpr Term k_CDE_assistance_total[] = {{"", "CDE_assistance1"}, {"", "CDE_assistance2"}, {"", "CDE_assistance3"}};
// Qualifying expenses stay out of the pools. They go to Part IV, where the provincial credit is
// taken off.
constexpr Term k_qualifying_expense1[] = {{"T5013", "box194"}, {"T5013A_", "box128"}};
constexpr Term k_qualifying_expense2[] = {{"T101", "box128"}};
constexpr Term k_qualifying_expense_total[] = {{"", "qualifying_expense1"}, {"", "qualifying_expense2"}, {"", "qualifying_expense3"}};
// Unlike the lines above, this one and the next add the partnership and T101 slips together, with
// no separate line for each source.
constexpr Term k_interest_free_reduction[] = {{"T5013", "box196"}, {"T5013A_", "box130"}, {"T101", "box130"}};
constexpr Term k_interest_free_expenses[] = {{"T5013", "box195"}, {"T5013A_", "box129"}, {"T101", "box129"}};
constexpr Term k_CCEE_line2[] = {{"", "CEE_renunciation_total"}};
constexpr Term k_CCDE_line2[] = {{"", "CDE_renunciation_total"}};
// Two boxes of the T5013 count toward the exploration pool, while the other two forms give one box
// each.
constexpr Term k_CCEE_line3[] = {{"T5013", "box173"}, {"T5013", "box206"}, {"T5013_", "box90"}, {"T5013A_", "box90"}};
constexpr Term k_CCDE_line3[] = {{"T5013", "box174"}, {"T5013_", "box91"}, {"T5013A_", "box91"}};
constexpr Term k_CCOGPE_line3[] = {{"T5013", "box175"}, {"T5013_", "box92"}, {"T5013A_", "box92"}};
// The opening balance is not among the additions; line A brings it in.
constexpr Term k_CCEE_subtotal2[] = {{"", "CCEE_line2"}, {"", "CCEE_line3"}, {"", "CCEE_line4"}};
constexpr Term k_CCDE_subtotal2[] = {{"", "CCDE_line2"}, {"", "CCDE_line3"}, {"", "CCDE_line4"}};
// Two terms instead of three, because this pool has no renounced expenses.
constexpr Term k_CCOGPE_subtotal2[] = {{"", "CCOGPE_line3"}, {"", "CCOGPE_line4"}};
constexpr Term k_CCEE_line6[] = {{"", "CEE_assistance_total"}};
constexpr Term k_CCDE_line6[] = {{"", "CDE_assistance_total"}};
constexpr Term k_CCEE_line9[] = {{"T5013", "box179"}, {"T5013_", "box96"}, {"T5013A_", "box96"}};
constexpr Term k_CCDE_line9[] = {{"T5013", "box180"}, {"T5013_", "box97"}, {"T5013A_", "box97"}};
constexpr Term k_CCOGPE_line9[] = {{"T5013", "box181"}, {"T5013_", "box98"}, {"T5013A_", "box98"}};
constexpr Term k_CCEE_subtotal3[] = {{"", "CCEE_line6"}, {"", "CCEE_line7"}, {"", "CCEE_line8"}, {"", "CCEE_line9"}, {"", "CCEE_line10"}};
constexpr Term k_CCDE_subtotal3[] = {{"", "CCDE_line6"}, {"", "CCDE_line9"}, {"", "CCDE_line10"}};
constexpr Term k_CCOGPE_subtotal3[] = {{"", "CCOGPE_line9"}, {"", "CCOGPE_line10"}};
// The third value of a term is its sign. An opening balance of 10,000 with additions of 5,000 and
// reductions of 18,000 gives -3,000, which is kept as a negative amount.
constexpr Term k_CCEE_lineA[] = {{"", "CCEE_line1"}, {"", "CCEE_subtotal2"}, {"", "CCEE_subtotal3", -1}};
// The development pool has no row like this one: its line A also takes in a negative oil and gas
// balance, which a plain sum cannot express, so it has a method.
constexpr Term k_CCOGPE_lineA[] = {{"", "CCOGPE_line1"}, {"", "CCOGPE_subtotal2"}, {"", "CCOGPE_subtotal3", -1}};
// What is added is the deduction claimed from each pool, line B, and not the largest one allowed.
// Tax shelter amounts from T5003 come on top.
constexpr Term k_partIII_line1[] = {{"", "CCEE_lineB"}, {"", "CCDE_lineB"}, {"", "CCOGPE_lineB"}, {"T5003", "line224"}};
// Partnership deductions are added beside the pools, so they are not subject to the pool rates.
constexpr Term k_partIII_line2[] = {{"T5013", "box176"}, {"T5013_", "box93"}, {"T5013A_", "box93"}};
constexpr Term k_partIII_line4[] = {{"", "partIII_line1"}, {"", "partIII_line2"}, {"", "partIII_line2_1"}, {"", "partIII_line3"}};
constexpr Term k_partIV_line1[] = {{"", "qualifying_expense_total"}};
// The same provincial credit that reduces the exploration pool also reduces the qualifying
// expenses of Part IV.
constexpr Term k_partIV_line2[] = {{"", "CCEE_line8"}};

// Binds each line to its terms. Both the links and the calculation table are made from this list,
// so an array of terms that is not listed here has no effect, and a listed line must not have a
// method of its own as well.
constexpr SumLine kSums[] = {
    {"CEE_renunciation1", k_CEE_renunciation1},
    {"CEE_renunciation2", k_CEE_renunciation2},
    {"CEE_renunciation_total", k_CEE_renunciation_total},
    {"CEE_assistance1", k_CEE_assistance1},
    {"CEE_assistance2", k_CEE_assistance2},
    {"CEE_assistance_total", k_CEE_assistance_total},
    {"CDE_renunciation1", k_CDE_renunciation1},
    {"CDE_renunciation2", k_CDE_renunciation2},
    {"CDE_renunciation_total", k_CDE_renunciation_total},
    {"CDE_assistance1", k_CDE_assistance1},
    {"CDE_assistance2", k_CDE_assistance2},
    {"CDE_assistance_total", k_CDE_assistance_total},
    {"qualifying_expense1", k_qualifying_expense1},
    {"qualifying_expense2", k_qualifying_expense2},
    {"qualifying_expense_total", k_qualifying_expense_total},
    {"interest_free_reduction", k_interest_free_reduction},
    {"interest_free_expenses", k_interest_free_expenses},
    {"CCEE_line2", k_CCEE_line2},
    {"CCDE_line2", k_CCDE_line2},
    {"CCEE_line3", k_CCEE_line3},
    {"CCDE_line3", k_CCDE_line3},
    {"CCOGPE_line3", k_CCOGPE_line3},
    {"CCEE_subtotal2", k_CCEE_subtotal2},
    {"CCDE_subtotal2", k_CCDE_subtotal2},
    {"CCOGPE_subtotal2", k_CCOGPE_subtotal2},
    {"CCEE_line6", k_CCEE_line6},
    {"CCDE_line6", k_CCDE_line6},
    {"CCEE_line9", k_CCEE_line9},
    {"CCDE_line9", k_CCDE_line9},
    {"CCOGPE_line9", k_CCOGPE_line9},
    {"CCEE_subtotal3", k_CCEE_subtotal3},
    {"CCDE_subtotal3", k_CCDE_subtotal3},
    {"CCOGPE_subtotal3", k_CCOGPE_subtotal3},
    {"CCEE_lineA", k_CCEE_lineA},
    {"CCOGPE_lineA", k_CCOGPE_lineA},
    {"partIII_line1", k_partIII_line1},
    {"partIII_line2", k_partIII_line2},
    {"partIII_line4", k_partIII_line4},
    {"partIV_line1", k_partIV_line1},
    {"partIV_line2", k_partIV_line2},
};

// These are the prefixes of the field names, so they must match kFields letter for letter.
constexpr const char* kPools[] = {"CCEE", "CCDE", "CCOGPE"};

class FormT1229 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // An entered 0 claims nothing: it must stay shown and recompute the claim.
    for (const char* pool : kPools) field(std::string(pool) + "_line16")->noAutoClear = true;
  }
  int printNum() override {
    // The largest deductions are tested and not the claims, so a pool with a balance still counts
    // when the claim entered is 0.
    for (const char* name : {"CCEE_line14", "CCDE_line14", "CCOGPE_line14", "partIII_line4", "partIV_line3",
                             "partV_line1"})
      if (field(name)->numValue != 0) return 0;
    // A negative pool has no deduction to show above but is still income to report. The oil and
    // gas pool needs no test here, because its negative balance goes into the development pool.
    return field("CCEE_lineA")->numValue < 0 || field("CCDE_lineA")->numValue < 0 ? 0 : -1;
  }

  // Puts together a field name, such as "CCEE_line14" from "CCEE" and "line14", so that one method
  // can serve the three pools.
  std::string of(std::string_view pool, std::string_view line) const { return std::string(pool) + "_" + std::string(line); }

  // A negative oil and gas pool is carried into the development pool.
  void CCDE_lineA_cal() {
    // The minimum with 0 lets through a negative balance and turns a positive one into 0, so the
    // two pools mix in that case alone. With 10,000 at the start, 5,000 added, 2,000 taken off and
    // -4,000 in the oil and gas pool, line A is 9,000.
    const double oilGas = fv("CCOGPE_lineA");
    result(fv("CCDE_line1") + fv("CCDE_subtotal2") - fv("CCDE_subtotal3") + std::min(oilGas, 0.0));
  }
  // The rate is held as a fraction, so 9,000 at 30 % gives 2,700. A negative balance allows no
  // deduction and gives 0, not a negative amount.
  void line14(std::string_view pool) { result(std::max(fv(of(pool, "lineA")) * fv(of(pool, "line13")), 0.0)); }
  // Nothing entered claims the whole largest deduction; an entry claims at most that.
  void lineB(std::string_view pool) {
    // The text of the entry is tested, because its number is 0 both for an empty line and for an
    // entered 0, and the two mean opposite things. With 2,700 allowed, an empty line claims 2,700,
    // a 0 claims nothing, 1,000 claims 1,000 and 5,000 is held to 2,700.
    const double largest = fv(of(pool, "line14"));
    const FieldData* asked = field(of(pool, "line16"));
    if (!asked || asked->dispValue.empty()) return result(largest);
    result(std::min(fv(of(pool, "line16")), largest));
  }
  // What remains for next year: 9,000 less a claim of 2,700 leaves 6,300. A negative balance is
  // not carried forward and closes at 0.
  void line17(std::string_view pool) { result(std::max(fv(of(pool, "lineA")) - fv(of(pool, "lineB")), 0.0)); }
  // The table needs a method under the name of each line, so these short ones pass the pool's
  // prefix to the shared calculation.
  void CCEE_line14_cal() { line14("CCEE"); }
  void CCDE_line14_cal() { line14("CCDE"); }
  void CCOGPE_line14_cal() { line14("CCOGPE"); }
  void CCEE_lineB_cal() { lineB("CCEE"); }
  void CCDE_lineB_cal() { lineB("CCDE"); }
  void CCOGPE_lineB_cal() { lineB("CCOGPE"); }
  void CCEE_line17_cal() { line17("CCEE"); }
  void CCDE_line17_cal() { line17("CCDE"); }
  void CCOGPE_line17_cal() { line17("CCOGPE"); }

  // The flow-through credit of the province of residence: British Columbia's
  // and Manitoba's come from their credit forms (the credit table says which
  // line), Ontario's from ON479.
  void CCEE_line8_cal() {
    // The province of residence selects a single credit, even if the form of another province
    // holds an amount. A province found neither in the credit table nor in the Ontario test gets
    // 0.
    const std::string p = province();
    for (const CreditReading& r : creditLinesOf("T1229"))
      if (p == r.form->code) return result(fv(r.feed->from, r.form->name));
    // Ontario's line is named in the code, and so it is also named by hand in add_cal_srcs; the
    // two have to change together.
    if (p == "ON") return result(fv("line6266_1", "ON479"));
    resultText("0");
  }
  void partIII_line3_cal() { result(fv("resource_profit") * fv("inclusion_rate")); }
  // Floored at 0, because the provincial credit can be larger than the qualifying expenses: 3,000
  // less 5,000 gives 0.
  void partIV_line3_cal() { result(std::max(fv("partIV_line1") - fv("partIV_line2"), 0.0)); }
};

class FormT1229s : public FormTypeOf<FormT1229> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // Covers the lines of kSums. The links that follow are for the lines that have methods, and
    // have to name what those methods read.
    declareRows<SumLine>(*this, kSums);
    // The oil and gas balance is a source here, so its three subtotals are worked out before the
    // development pool can settle.
    links("CCDE_lineA", {"CCDE_line1", "CCDE_subtotal2", "CCDE_subtotal3", "CCOGPE_lineA"});
    for (const char* pool : kPools) {
      const std::string p = pool;
      links(p + "_line14", {p + "_lineA", p + "_line13"});
      links(p + "_lineB", {p + "_line14", p + "_line16"});
      links(p + "_line17", {p + "_lineA", p + "_lineB"});
    }
    links("CCEE_line8", {"ID+dec31_province_internal", "ON479+line6266_1"});
    // The credit forms of all the provinces in the table are linked, whatever the residence,
    // because the residence may change after the links are made. The method then reads just the
    // one that matches.
    for (const CreditReading& r : creditLinesOf("T1229")) add_field_src("CCEE_line8", r.feed->from, r.form->name);
    links("partIII_line3", {"resource_profit", "inclusion_rate"});
    links("partIV_line3", {"partIV_line1", "partIV_line2"});
  }
};

// Lines summed from kSums are added by the template argument, and the lines with methods are
// listed by name. A new pool line needs its method, its place in this list and its links.
const CalcTable& FormT1229::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT1229, kSums>(
      CALC(FormT1229, CCDE_lineA), CALC(FormT1229, CCEE_line14), CALC(FormT1229, CCDE_line14),
      CALC(FormT1229, CCOGPE_line14), CALC(FormT1229, CCEE_lineB), CALC(FormT1229, CCDE_lineB),
      CALC(FormT1229, CCOGPE_lineB), CALC(FormT1229, CCEE_line17), CALC(FormT1229, CCDE_line17),
      CALC(FormT1229, CCOGPE_line17), CALC(FormT1229, CCEE_line8), CALC(FormT1229, partIII_line3),
      CALC(FormT1229, partIV_line3));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1229", FormT1229s);

}  // namespace qbl
