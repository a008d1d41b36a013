// Form "NU428MJ": the Nunavut tax of income allocated among jurisdictions,
// and what Nunavut's refundable credits form takes of it. The whole taxable
// income on Nunavut's four brackets, its share of the tax after its credits,
// a resident's young children and pension amounts given back in full, the
// credit only a resident may enter, and the final line. Amounts are worked
// out by hand.
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NU428MJ : public Form428MJTest {
 protected:
  NU428MJ() : Form428MJTest("NU", 0.005) {}
};

constexpr const char* kForm = "NU428MJ";

Case bracket(const char* income, double tax, int column) { return bracketMJ(kForm, 4, income, tax, column); }

// 50,000: 1,751 + 6,220 x 7 % = 2,186.40; less 800 of credits, 1,386.40; at
// 60 % 831.84. The resident's amounts of 1,200 at 4 % are 48, of which the
// 40 % outside Nunavut, 19.20, comes back: 812.64.
std::vector<Step> resident50000() {
  return std::vector<Step>{taxable("50000")} + allocated(kForm, "60", "800", "1200") +
         std::vector<Step>{holds(kForm, "line9", 2186.40), holds(kForm, "line16", 1386.40),
                           holds(kForm, "line20", 831.84), holds(kForm, "line21", 48),
                           holds(kForm, "line24", 0.40),   holds(kForm, "line25", 19.20),
                           holds(kForm, "line26", 812.64), holds(kForm, "line28", 812.64),
                           holds(kForm, "line30", 812.64)};
}

const Case kCases[] = {
    bracket("43780", 1751.2, 1),
    bracket("43780.01", 1751.0007, 2),
    bracket("87560", 4815.6, 2),
    bracket("142353", 9747.37, 3),
    bracket("200000", 16376.405, 4),

    {"common run of a resident", resident50000()},
    {"the resident's credit",
     resident50000() + std::vector<Step>{typeIn(kForm, "line6229", "100"), holds(kForm, "line30", 712.64),
                                         typeIn(kForm, "line6229", "1000"), holdsExactly(kForm, "line30", 0)}},
    {"no residence lines outside Nunavut",
     resident50000() + std::vector<Step>{copiesOf("T2036", 1), store("T2036", "amountCountry1", "12.64"),
                                         holds(kForm, "line27", 12.64), holds(kForm, "line28", 800),
                                         livesIn("ON"), holdsExactly(kForm, "line21_1", 0),
                                         holdsExactly(kForm, "line25_1", 0), holdsExactly(kForm, "line27", 0),
                                         holds(kForm, "line30", 831.84)}},
    // The children are for "T2203" to count: a child under 7 is 1,200 of
    // the territory's credit amounts there.
    {"children counted on T2203",
     resident50000() + std::vector<Step>{typeIn(kForm, "child1_name", "Ana"), typeIn(kForm, "child1_year", "2015"),
                                         holds("T2203", "NU_line6371", 1), holds("T2203", "NU_line5823", 1200)}},
};

using NU428MJCases = Cases<NU428MJ>;
TEST_P(NU428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NU428MJ, NU428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NU428MJ, TheCreditIsAResidentsOnly) {
  province("ON");
  enter(kForm, "line6229", "0");
  EXPECT_TRUE(platform.alerts.empty());
  enter(kForm, "line6229", "150");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You can only claim the credit if you are resident of NU.");
  EXPECT_DOUBLE_EQ(e->getNum("line6229", kForm), 0);
}

TEST_F(NU428MJ, PrintedOnlyWithIncomeAllocatedToTheTerritory) {
  EXPECT_EQ(printNum(kForm), -1);
  put("T2203", "line5223", "20000");
  EXPECT_EQ(printNum(kForm), 0);
}

// Nunavut's refundable credits form takes the Nunavut tax of part 5 of
// "T2203", this form's final line. A Nunavut resident with 60,000 of
// business income allocated half to Nunavut: taxable income 57,435.90 is
// taxed 1,751 + 13,655.90 x 7 % = 2,706.91; with 706.91 of credits 2,000 is
// left, half of it Nunavut's, less the resident's credit of 100.
TEST_F(NU428MJ, NunavutsRefundableCreditsFormTakesTheFinalLine) {
  enter("ID", "DOB_year", "1977");
  enter("ID", "self_employ_province", "MJ");
  copies("T2125", 1);
  enter("T2125", "part1", "X");
  enter("T2125", "line_A", "60000");
  copies("T2203", 1);
  enter("T2203", "column2_NU", "30000");
  enter("T2203", "column2_YT", "30000");
  put(kForm, "lineD_1", "706.91");
  enter(kForm, "line6229", "100");
  run({holds(kForm, "line9", 2706.91), holds(kForm, "line19", 0.5), holds(kForm, "line20", 1000),
       holds(kForm, "line30", 900), holds("T2203", "part5_line12", 900), holds("NU479", "line17", 900)});
}

}  // namespace
}  // namespace qbl::t1test
