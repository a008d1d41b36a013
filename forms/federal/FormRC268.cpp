// Form "RC268": contributions to a United States retirement plan by a commuter
// from Canada. The deduction is held within the RRSP room Schedule 7 leaves;
// the pension adjustment is the first of three ways of working it out that
// the preparer fills in, at most the year's ceiling.
#include "forms/federal/foreignplan.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kAdjustmentCeiling = 26230;
// The share of the second and third ways' amounts that counts.
constexpr double kBenefitShare = 0.1;

constexpr PlanChoice kAdjustmentChoices[] = {
    {{"part2_line2"}, "part2_line2"},
    {{"part2_line3_1"}, "part2_line3"},
    {{"part2_line4", "part2_line5_1"}, "part2_line6"},
};

struct RC268 {
  static constexpr FieldDef fields[] = {
      {"part1_line7", FT_MONEY, "Contributions deductible: line 5125 or line 6, whichever is less", "7", 0},
      headed("Part 1 - Deduction",
             innerColumn({"part1_line1", FT_MONEY, "Contributions to the United States plan in the year", "1", 1})),
      innerColumn({"part1_line2", FT_MONEY, "Limit on the contributions for United States purposes", "2", 1}),
      outerColumn({"line5125", FT_MONEY, "Line 1 or line 2, whichever is less", "5125", 1}),
      innerColumn({"part1_line4", FT_MONEY, "RRSP deduction limit (line 13 of Schedule 7)", "4", 1}),
      innerColumn({"part1_line5", FT_MONEY, "Amount from line 15 of Schedule 7", "5", 1}),
      outerColumn({"part1_line6", FT_MONEY, "Line 4 minus line 5 (if negative, enter \"0\")", "6", 1}),
      headed("Part 2 - Pension adjustment",
             innerColumn({"part2_line1", FT_MONEY, "Ceiling", "1", 1, 0, -1, amountText<kAdjustmentCeiling>})),
      innerColumn({"part2_line2", FT_MONEY, "Pension adjustment worked out by the plan", "2", 1}),
      innerColumn({"part2_line3_1", FT_MONEY, "Pension benefit earned in the year", "3", 1}),
      innerColumn({"part2_line3", FT_MONEY, "10 % of the benefit earned", "3", 1}),
      innerColumn({"part2_line4", FT_MONEY, "Contributions made for you in the year", "4", 1}),
      innerColumn({"part2_line5_1", FT_MONEY, "Pension benefit earned in the year", "5", 1}),
      innerColumn({"part2_line5", FT_MONEY, "10 % of the benefit earned", "5", 1}),
      innerColumn({"part2_line6", FT_MONEY, "Line 4 or line 5, whichever is more", "6", 1}),
      outerColumn({"line5123", FT_MONEY, "Pension adjustment (not more than line 1)", "5123", 1}),
  };
  static constexpr PlanRow rows[] = {
      {"line5125", PlanOp::Least, {"part1_line1", "part1_line2"}},
      {"part1_line4", PlanOp::Sum, {"S7+line13"}},
      {"part1_line5", PlanOp::Sum, {"S7+line15"}},
      {"part1_line6", PlanOp::Net, {"part1_line4", "part1_line5"}},
      {"part1_line7", PlanOp::Least, {"line5125", "part1_line6"}},
      {"part2_line3", PlanOp::Sum, {"part2_line3_1"}, kBenefitShare},
      {"part2_line5", PlanOp::Sum, {"part2_line5_1"}, kBenefitShare},
      {"part2_line6", PlanOp::Greater, {"part2_line4", "part2_line5"}},
      {"line5123", PlanOp::FirstChoice, {"part2_line1"}, 1, kAdjustmentChoices},
  };
  static constexpr std::span<const char* const> fromPresets{};
  static constexpr const char* printed[] = {"part1_line7", "line5123"};
  static constexpr const char* keepZero[] = {"part2_line2", "part2_line3_1", "part2_line4", "part2_line5_1"};
};

using FormRC268s = ForeignPlanType<RC268>;

}  // namespace

QBL_REGISTER_FORM("RC268", FormRC268s);

}  // namespace qbl
