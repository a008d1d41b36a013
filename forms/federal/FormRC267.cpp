// Form "RC267": contributions to a United States employer-sponsored retirement
// plan while on a temporary assignment in the United States. The deduction is
// the lesser of two amounts; the pension adjustment is 18 % of the entered
// amount, at most the year's ceiling.
#include "forms/federal/foreignplan.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kAdjustmentRate = 18;      // %
constexpr double kAdjustmentCeiling = 26230;

struct RC267 {
  static constexpr FieldDef fields[] = {
      headed("Deduction",
             innerColumn({"line1", FT_MONEY, "Contributions to the United States plan in the year", "1", 1})),
      innerColumn({"line2", FT_MONEY, "Limit on the contributions you can deduct", "2", 1}),
      outerColumn({"line5124", FT_MONEY, "Contributions deductible: line 1 or line 2, whichever is less", "5124", 1}),
      headed("Pension adjustment",
             innerColumn({"line5122", FT_MONEY, "Amount the pension adjustment rate applies to", "5122", 1})),
      innerColumn({"rate", FT_PERCENT, "Rate", "", 1, 0, -1, amountText<kAdjustmentRate>}),
      noRow({"line5_1", FT_MONEY, "Line 5122 multiplied by the rate", "", 1}),
      innerColumn({"line5", FT_MONEY, "Line 5122 multiplied by the rate", "5", 1}),
      innerColumn({"line6", FT_MONEY, "Ceiling", "6", 1, 0, -1, amountText<kAdjustmentCeiling>}),
      outerColumn({"line5123", FT_MONEY, "Pension adjustment: line 5 or line 6, whichever is less", "5123", 1}),
  };
  static constexpr PlanRow rows[] = {
      {"line5124", PlanOp::Least, {"line1", "line2"}},
      {"line5_1", PlanOp::Product, {"line5122", "rate"}},
      {"line5", PlanOp::Sum, {"line5_1"}},
      {"line5123", PlanOp::Least, {"line5", "line6"}},
  };
  static constexpr std::span<const char* const> fromPresets{};
  static constexpr const char* printed[] = {"line5124", "line5123"};
  static constexpr std::span<const char* const> keepZero{};
};

using FormRC267s = ForeignPlanType<RC267>;

}  // namespace

QBL_REGISTER_FORM("RC267", FormRC267s);

}  // namespace qbl
