// Form "NS428MJ": the Nova Scotia tax of income allocated among
// jurisdictions. The whole taxable income on the province's five brackets
// and its share of the tax after its credits; then, for a resident, the
// low-income tax reduction on the family's income, the food bank credit and
// the age credit; for everyone the political contribution, 20 % and equity
// credits; the young children's months; the one basic reduction per couple,
// whichever form the spouse files. Amounts are worked out by hand.
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NS428MJ : public Form428MJTest {
 protected:
  NS428MJ() : Form428MJTest("NS", 0.005) {}
};

constexpr const char* kForm = "NS428MJ";

Case bracket(const char* income, double tax, int column) { return bracketMJ(kForm, 5, income, tax, column); }

// 60,000: 7,025 + 820 x 16.67 % = 7,161.694; less 1,500 of credits,
// 5,661.694; at 50 % 2,830.847. The resident's young children and pension
// amounts of 1,200 at 8.79 % are 105.48, half of it given back: 2,778.107.
// No family income on T1 line 236: the basic reduction of 300 stands whole.
std::vector<Step> resident60000() {
  return std::vector<Step>{taxable("60000")} + allocated(kForm, "50", "1500", "1200") +
         std::vector<Step>{holds(kForm, "line9", 7161.694), holds(kForm, "line16", 5661.694),
                           holds(kForm, "line20", 2830.847), holds(kForm, "line21", 105.48),
                           holds(kForm, "line25", 52.74),    holds(kForm, "line26", 2778.107),
                           holds(kForm, "line31", 2778.107), holds(kForm, "line44", 300),
                           holds(kForm, "line50", 300),      holds(kForm, "line51", 2478.107),
                           holds(kForm, "line62", 2478.107)};
}

// Married, the spouse's income typed, the spouse amount claimed and two
// dependants: 300 + 300 + 330 = 930, less 5 % of the family income over
// 15,000.
std::vector<Step> reduction(const char* familyIncome) {
  return {typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "5000"), typeIn("S1", "claim303", "X"),
          typeIn(kForm, "line6099", "2"), store(kForm, "line37", familyIncome), holds(kForm, "line6197", 300),
          holds(kForm, "line6199", 0),    holds(kForm, "line44", 930)};
}

const Case kCases[] = {
    bracket("29590", 2600.961, 1),
    bracket("29590.01", 2601.001495, 2),
    bracket("150000", 22637, 4),
    bracket("150000.01", 22637.0021, 5),

    {"common run of a resident", resident60000()},
    {"the reduction on 25,000", reduction("25000") + std::vector<Step>{holds(kForm, "line49", 500),
                                                                       holds(kForm, "line50", 430)}},
    {"the reduction on 15,000", reduction("15000") + std::vector<Step>{holds(kForm, "line50", 930)}},
    {"no reduction outside Nova Scotia",
     reduction("15000") + std::vector<Step>{livesIn("ON"), holdsExactly(kForm, "line50_1", 0),
                                            holdsExactly(kForm, "line50", 0)}},
    {"no basic claim, no other",
     {typeIn("S1", "claim303", "X"), typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "5000"),
      store("S1", "line305", "100"), typeIn(kForm, "line6195", "0"), holdsExactly(kForm, "line6197", 0),
      holdsExactly(kForm, "line6199", 0)}},
    // On a single return the spouse's income must be known: typed, a 0 too.
    {"a spouse's income never typed",
     {typeIn("ID", "married", "X"), typeIn("S1", "claim303", "X"), holdsExactly(kForm, "line6197", 0),
      typeIn("ID", "spouse_net_income", "0"), holds(kForm, "line6197", 300)}},

    {"credits after the reduction",
     resident60000() + std::vector<Step>{typeIn(kForm, "line6210", "999"), holds(kForm, "line6210_1", 749.25),
                                         typeIn(kForm, "line6210", "1000"), holds(kForm, "line6210_1", 750),
                                         typeIn(kForm, "line6098", "400"), holds(kForm, "line6098_1", 100),
                                         typeIn(kForm, "line6238_1", "10000"), holds(kForm, "line6238", 2000),
                                         typeIn(kForm, "line6238_1", "5000"), holds(kForm, "line6238", 1000),
                                         holds(kForm, "line62", 2478.107 - 750 - 100 - 1000),
                                         // Outside Nova Scotia only the food bank credit goes.
                                         livesIn("ON"), holdsExactly(kForm, "line6098_1", 0),
                                         holds(kForm, "line6210_1", 750), holds(kForm, "line6238", 1000)}},

    // A resident of 65 or more under 23,999.50 of taxable income.
    {"age credit",
     {store("WS", "line301_line1", "7225"), taxable("23999.49"), holds(kForm, "line61", 1000), taxable("23999.50"),
      holdsExactly(kForm, "line61", 0), taxable("20000"), holds(kForm, "line61", 1000), livesIn("ON"),
      holdsExactly(kForm, "line61", 0)}},

    {"young children's months",
     {typeIn(kForm, "child1_month1", "12"), typeIn(kForm, "child2_month1", "5"), holds(kForm, "total_month", 17)}},
};

using NS428MJCases = Cases<NS428MJ>;
TEST_P(NS428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NS428MJ, NS428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NS428MJ, BasicReductionStartsAt300AndNeedsAge14) {
  EXPECT_DOUBLE_EQ(e->getNum("line6195", kForm), 300);
  enter("ID", "DOB_year", "2004");
  EXPECT_EQ(type(kForm, "line6195", "300"), "You must be 14 or older to claim line 6195.");
  enter("ID", "DOB_year", "2003");
  EXPECT_EQ(type(kForm, "line6195", "300"), "");
}

TEST_F(NS428MJ, TheRefundableCreditIsAResidentsOnly) {
  enter(kForm, "line6228", "250");
  EXPECT_DOUBLE_EQ(e->getNum("line6228", kForm), 250);
  EXPECT_TRUE(platform.alerts.empty());
  province("ON");
  // A claim typed after the move (the same amount again changes nothing).
  enter(kForm, "line6228", "200");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You can only claim the credit if you are resident of NS.");
  EXPECT_DOUBLE_EQ(e->getNum("line6228", kForm), 0);
}

// The spouse's claim is read on the form the spouse files: the 428 when the
// spouse allocates no income, the twin when the spouse does.
TEST_F(NS428MJ, OneBasicReductionPerCoupleWhicheverFormTheSpouseFiles) {
  joint();
  province("NS", 1);
  enter(kForm, "line6195", "0");
  enter(kForm, "line6195", "300");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  EXPECT_DOUBLE_EQ(e->getNum("line6195", kForm), 0);

  platform.alerts.clear();
  enter("ID", "self_employ_province", "MJ", 1);
  enter(kForm, "line6195", "0", 1);
  enter(kForm, "line6195", "300");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_DOUBLE_EQ(e->getNum("line6195", kForm), 300);
  // The spouse's ordinary form claims, but the spouse files the twin.
  EXPECT_DOUBLE_EQ(e->getNum("line6195", "NS428", 0, 1), 300);
}

TEST_F(NS428MJ, PrintedOnlyWithIncomeAllocatedToTheProvince) {
  EXPECT_EQ(printNum(kForm), -1);
  put("T2203", "line5212", "20000");
  EXPECT_EQ(printNum(kForm), 0);
}

}  // namespace
}  // namespace qbl::t1test
