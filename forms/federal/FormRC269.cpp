// Form "RC269": contributions to a foreign employer-sponsored pension plan or
// to a social security arrangement other than a United States one. Part A
// gives the credit amount Schedule 1 and the 428s add (line 5120), part B the
// deduction, and the pension adjustment is worked out when asked for.
#include "forms/federal/foreignplan.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kExemption = 3500;
constexpr double kContributionRate = 4.95;  // %
constexpr double kDeductionRate = 9;        // %
constexpr double kAdjustmentRate = 18;      // %
constexpr double kAdjustmentCeiling = 26230;
// The share of the ceiling the deduction may reach.
constexpr double kCeilingShare = 0.5;

struct RC269 {
  static constexpr FieldDef fields[] = {
      headed("Part A - Contributions to a social security arrangement",
             innerColumn({"partA_line1", FT_MONEY, "Pensionable earnings (box 26 of your T4 slips)", "1", 1})),
      innerColumn({"line5118", FT_MONEY, "Foreign employment income", "5118", 1}),
      innerColumn({"partA_line3", FT_MONEY, "Line 1 plus line 5118 (not more than $55,300)", "3", 1}),
      innerColumn({"partA_line4", FT_MONEY, "Basic exemption", "4", 1, 0, -1, amountText<kExemption>}),
      innerColumn({"partA_line5", FT_MONEY, "Line 3 minus line 4 (if negative, enter \"0\")", "5", 1}),
      innerColumn({"partA_line6", FT_PERCENT, "Rate", "6", 1, 0, 2, amountText<kContributionRate>}),
      outerColumn({"partA_line7", FT_MONEY, "Line 5 multiplied by line 6", "7", 1}),
      innerColumn({"partA_line8", FT_MONEY, "CPP or QPP contributions through employment (line 308 of Schedule 1)",
                   "8", 1}),
      outerColumn({"partA_line9", FT_MONEY, "Line 7 minus line 8 (if negative, enter \"0\")", "9", 1}),
      innerColumn({"line5119", FT_MONEY, "Contributions to the foreign plan or arrangement", "5119", 1}),
      outerColumn({"line5120", FT_MONEY, "Credit amount: line 7 or line 5119, whichever is less", "5120", 1}),
      headed("Part B - Deduction",
             innerColumn({"line5121", FT_MONEY, "Contributions to the foreign plan not counted in part A", "5121",
                          2})),
      innerColumn({"RPP_DPSP", FT_TEXT, "You were a member of an RPP or a DPSP in the year", "", 2, ST_MARK}),
      innerColumn({"partB_line2", FT_MONEY, "Line 5119 minus line 5120 (if negative, enter \"0\")", "2", 2}),
      outerColumn({"partB_line3", FT_MONEY, "Line 5121 plus line 2", "3", 2}),
      innerColumn({"line5122", FT_MONEY, "Foreign employment income for services rendered", "5122", 2}),
      innerColumn({"partB_line5", FT_PERCENT, "Rate", "5", 2, 0, -1, amountText<kDeductionRate>}),
      outerColumn({"partB_line6", FT_MONEY, "Line 5122 multiplied by line 5", "6", 2}),
      outerColumn({"partB_line7", FT_MONEY, "Half of the pension adjustment ceiling", "7", 2}),
      outerColumn({"partB_line8", FT_MONEY, "Contributions deductible: the least of lines 3, 6 and 7", "8", 2}),
      headed("Pension adjustment",
             innerColumn({"calculatePA", FT_TEXT, "Work out the pension adjustment", "", 2, ST_MARK})),
      innerColumn({"PA_line1", FT_MONEY, "Amount from line 5122", "1", 2}),
      innerColumn({"PA_line2", FT_PERCENT, "Rate", "2", 2, 0, -1, amountText<kAdjustmentRate>}),
      innerColumn({"PA_line3", FT_MONEY, "Line 1 multiplied by line 2", "3", 2}),
      innerColumn({"PA_line4", FT_MONEY, "Ceiling", "4", 2, 0, -1, amountText<kAdjustmentCeiling>}),
      outerColumn({"line5123", FT_MONEY, "Pension adjustment: line 3 or line 4, whichever is less", "5123", 2}),
  };
  static constexpr PlanRow rows[] = {
      {"partA_line1", PlanOp::Total, {"T4+box26"}},
      {"partA_line3", PlanOp::CappedSum, {"partA_line1", "line5118", "S8+CPPContributionLimit"}},
      {"partA_line5", PlanOp::Net, {"partA_line3", "partA_line4"}},
      {"partA_line7", PlanOp::Product, {"partA_line5", "partA_line6"}},
      {"partA_line8", PlanOp::Sum, {"S1+line308"}},
      {"partA_line9", PlanOp::Net, {"partA_line7", "partA_line8"}},
      {"line5120", PlanOp::Least, {"partA_line7", "line5119"}},
      {"partB_line2", PlanOp::NetUnlessFlag, {"RPP_DPSP", "line5119", "line5120"}},
      {"partB_line3", PlanOp::Sum, {"line5121", "partB_line2"}},
      {"partB_line6", PlanOp::Product, {"line5122", "partB_line5"}},
      {"partB_line7", PlanOp::Sum, {"PA_line4"}, kCeilingShare},
      {"partB_line8", PlanOp::Least, {"partB_line3", "partB_line6", "partB_line7"}},
      {"PA_line1", PlanOp::WhenFlag, {"calculatePA", "line5122"}},
      {"PA_line3", PlanOp::Product, {"PA_line1", "PA_line2"}},
      {"line5123", PlanOp::Least, {"PA_line3", "PA_line4"}},
  };
  static constexpr const char* fromPresets[] = {"partB_line7"};
  static constexpr const char* printed[] = {"line5120", "partB_line8", "line5123"};
  static constexpr std::span<const char* const> keepZero{};
};

using FormRC269s = ForeignPlanType<RC269>;

}  // namespace

QBL_REGISTER_FORM("RC269", FormRC269s);

}  // namespace qbl
