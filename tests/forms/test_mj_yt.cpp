// Form "YT428MJ": the Yukon tax of income allocated among jurisdictions, and
// what Yukon's refundable credits form takes of it. The whole taxable income
// on Yukon's five brackets, its share of the tax after its credits, a
// resident's credit amounts given back in full, the political contribution
// credit for a non-resident too, and the final line. Amounts are worked out
// by hand.
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class YT428MJ : public Form428MJTest {
 protected:
  YT428MJ() : Form428MJTest("YT", 0.005) {}
};

constexpr const char* kForm = "YT428MJ";

Case bracket(const char* income, double tax, int column) { return bracketMJ(kForm, 5, income, tax, column); }

// 100,000: 7,071 + 8,169 x 10.9 % = 7,961.421; less 1,000 of credits,
// 6,961.421; at 25 % 1,740.35525. The resident's six amounts of 2,000 at
// 6.4 % are 128, three quarters of it given back: 1,644.35525.
std::vector<Step> resident100000() {
  return std::vector<Step>{taxable("100000")} + allocated(kForm, "25", "1000", "2000") +
         std::vector<Step>{holds(kForm, "line9", 7961.421),    holds(kForm, "line16", 6961.421),
                           holds(kForm, "line20", 1740.35525), holds(kForm, "line21", 128),
                           holds(kForm, "line24", 0.75),       holds(kForm, "line25", 96),
                           holds(kForm, "line26", 1644.35525), holds(kForm, "line29", 1644.35525),
                           holds(kForm, "line32", 1644.35525)};
}

const Case kCases[] = {
    bracket("45916", 2938.624, 1),
    bracket("91831", 7071.35, 2),
    bracket("142353", 12577.898, 3),
    // Just below the base tax of the top column: 12,578 + 357,647 x 12.8 %.
    bracket("500000", 58356.816, 4),
    bracket("600000", 73357, 5),

    {"common run of a resident", resident100000()},
    {"political contributions over 1,275",
     resident100000() + std::vector<Step>{typeIn(kForm, "line6385", "1275.01"), holds(kForm, "line31", 650),
                                          holds(kForm, "line32", 994.35525)}},
    {"a non-resident's political credit and no residence lines",
     resident100000() + std::vector<Step>{copiesOf("T2036", 1), store("T2036", "amountCountry0", "44.35"),
                                          holds(kForm, "line28", 44.35), holds(kForm, "line29", 1600.00525),
                                          livesIn("ON"), holdsExactly(kForm, "line21_1", 0),
                                          holdsExactly(kForm, "line25_1", 0), holdsExactly(kForm, "line28", 0),
                                          holds(kForm, "line29", 1740.35525), typeIn(kForm, "line6385", "2000"),
                                          holds(kForm, "line31", 650), holds(kForm, "line32", 1090.35525)}},
    {"a credit above the tax",
     {taxable("20000"), store(kForm, "line19", "10"), holds(kForm, "line29", 53.536), typeIn(kForm, "line6385", "5000"),
      holdsExactly(kForm, "line32", 0)}},
};

using YT428MJCases = Cases<YT428MJ>;
TEST_P(YT428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(YT428MJ, YT428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(YT428MJ, PrintedOnlyWithIncomeAllocatedToTheTerritory) {
  EXPECT_EQ(printNum(kForm), -1);
  put("T2203", "line5221", "20000");
  EXPECT_EQ(printNum(kForm), 0);
}

// Yukon's refundable credits form takes the Yukon tax of part 5 of "T2203",
// this form's final line. A Yukon resident with 60,000 of business income
// allocated half to Yukon: taxable income 57,435.90 is taxed 2,939 +
// 11,519.90 x 9 % = 3,975.79; with 975.79 of credits 3,000 is left, half of
// it Yukon's.
TEST_F(YT428MJ, YukonsRefundableCreditsFormTakesTheFinalLine) {
  enter("ID", "DOB_year", "1977");
  enter("ID", "self_employ_province", "MJ");
  copies("T2125", 1);
  enter("T2125", "part1", "X");
  enter("T2125", "line_A", "60000");
  copies("T2203", 1);
  enter("T2203", "column2_YT", "30000");
  enter("T2203", "column2_NU", "30000");
  put(kForm, "lineD_1", "975.79");
  run({holds(kForm, "line9", 3975.79), holds(kForm, "line19", 0.5), holds(kForm, "line20", 1500),
       holds(kForm, "line32", 1500), holds("T2203", "part5_line10", 1500), holds("YT479", "line5", 1500)});
}

}  // namespace
}  // namespace qbl::t1test
