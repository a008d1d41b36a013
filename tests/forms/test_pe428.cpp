// Form "PE428" on the shared 428 engine: the island's credits, its bracket
// tax with the whole-dollar base taxes, the surtax, the low-income tax
// reduction and the part of it left over for the spouse, the one claim per
// couple, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class PE428 : public Form428Test {
 protected:
  PE428() : Form428Test("PE", 0.005) {}
};

constexpr BracketChart kChart{.form = "PE428", .taxable = "line32", .tax = "line40", .columns = 3};

// Credits: 8,160 x 9.8 % = 799.68. Reduction claim 350 less 5 % of family
// income over 17,000.
// 10,000: 980.00 - 799.68 = 180.32; the reduction of 350 wipes it and
// leaves 169.68 over.
// 18,000: 1,764.00 - 799.68 = 964.32; reduction 350 - 50 = 300 leaves 664.32.
// 50,000: 18,016 x 13.8 % + 3,134 = 5,620.208 - 799.68 = 4,820.528.
// 200,000: 136,031 x 16.7 % + 7,548 = 30,265.177 - 799.68 = 29,465.497;
// surtax 10 % x 16,965.497 = 1,696.5497.
Case finalLine(const char* income, double line47, double line50, double line73, double line83, double line87) {
  return onWages(
      "final line", income,
      {holds("PE428", "line6150", 799.68), holds("PE428", "line47", line47), holds("PE428", "line50", line50),
       holds("PE428", "line73", line73), holds("PE428", "line83", line83), holds("PE428", "line87", line87),
       holds("T1206", "line34", line83), holds("T1", "line428", line83).within(0.01)});
}

// The surtax starts above 12,500.
Case surtax(const char* line49, double line50) {
  return {std::string("surtax on ") + line49,
          {store("PE428", "line49", line49), holds("PE428", "line50", line50),
           holds("PE428", "line51", std::stod(line49) + line50)}};
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "31984", 3134.432, 1),    // the bound stays in the lower column
    bracket(kChart, "31985", 3134.138, 2),    // 1 x 13.8 % + 3,134: a little less
    bracket(kChart, "63969", 7547.93, 2),     // 31,985 x 13.8 % + 3,134
    bracket(kChart, "100000", 13565.177, 3),  // 36,031 x 16.7 % + 7,548

    finalLine("10000", 180.32, 0, 350, 0, 169.68),
    finalLine("18000", 964.32, 0, 300, 664.32, 0),
    finalLine("50000", 4820.528, 0, 0, 4820.528, 0),
    finalLine("200000", 29465.497, 1696.5497, 0, 31162.0467, 0),

    surtax("12500", 0),
    surtax("15000", 250),

    // A married claimant aged 65 or more with a spouse born in 1952 whose net
    // income was entered and two children; family income 20,000.
    {"low-income reduction claims",
     {typeIn("ID", "married", "X"), typeIn("ID", "spouse_DOB_year", "1952"), typeIn("ID", "spouse_net_income", "0"),
      store("WS", "line301_line1", "7225"), typeIn("PE428", "line6099", "2"), store("PE428", "line59", "20000"),
      holds("PE428", "line6339", 350), holds("PE428", "line6336", 250), holds("PE428", "line6340", 350),
      holds("PE428", "line6337", 250), holds("PE428", "line6341", 0), holds("PE428", "line6099_1", 600),
      holds("PE428", "line67", 1800), holds("PE428", "line72", 150), holds("PE428", "line73", 1650),
      // Without the basic claim nothing else is claimed.
      typeIn("PE428", "line6339", "0"), holds("PE428", "line67", 0), holds("PE428", "line73", 0)}},

    {"credit lines",
     {typeIn("PE428", "child1_months", "12"), typeIn("PE428", "child2_months", "5"),
      holds("PE428", "total_children_months", 17), holds("PE428", "line6372", 17), holds("PE428", "line5823", 1700),
      store("S1", "line314", "2000"), holds("PE428", "line5836", 1000), store("T1", "line236", "60000"),
      holds("PE428", "line5868_1", 1678), store("S9", "line16", "200"), store("S9", "line17", "1000"),
      holds("PE428", "line5896", 186.6)}},
};

using PE428Cases = Cases<PE428>;
TEST_P(PE428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(PE428, PE428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(PE428, EnteredLinesAreRefusedPastTheirLimits) {
  EXPECT_EQ(type("PE428", "line5850", "500"), "");
  EXPECT_EQ(type("PE428", "line5850", "500.01"), "Line 5850 can't be greater than $500.");
  EXPECT_EQ(type("PE428", "line6342", "100"), "You can't claim both line 6339 and 6342.");
  enter("PE428", "line6339", "0");
  EXPECT_EQ(type("PE428", "line6342", "100"),
            "You must be married or living common law to claim the credit. (form ID)");
  run({typeIn("PE428", "line6350", "5000"), typeIn("PE428", "line81", "4000"), holds("PE428", "line82", 7000),
       store("S1", "line362", "10"), holds("PE428", "line6351", 500)});
}

TEST_F(PE428, OneBasicClaimPerCouple) {
  // A single return makes no check.
  run({typeIn("PE428", "line6339", "300"), holds("PE428", "line6339", 300)});
  EXPECT_TRUE(platform.alerts.empty());

  restart();
  // The taxpayer's own tax takes the whole reduction: nothing left over.
  run({spouseReturn(), livesIn("PE", 1), wages("50000"), holds("PE428", "line6342", 0, 1),
       typeIn("PE428", "line6339", "0", 1)});
  EXPECT_TRUE(platform.alerts.empty());
  enter("PE428", "line6339", "300", 1);
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  run({holds("PE428", "line6339", 0, 1), holds("PE428", "line6339", 350, 0)});
}

// On a single return the spouse's left-over reduction is typed in; once the
// ID says single, it is cleared and line 53 is line 51 again.
TEST_F(PE428, BecomingSingleClearsTheTransferredReduction) {
  run({typeIn("ID", "married", "X"), store("PE428", "line51", "400"), typeIn("PE428", "line6339", "0"),
       typeIn("PE428", "line6342", "150"), holds("PE428", "line6342", 150), holds("PE428", "line53", 250),
       typeIn("ID", "single", "X"), holds("PE428", "line6342", 0), holds("PE428", "line53", 400)});
}

TEST_F(PE428, LeftOverReductionGoesToTheSpouse) {
  run({spouseReturn(), livesIn("PE", 1), wages("50000", 1), store("PE428", "line51", "400"),
       store("PE428", "line73", "1000"), holds("PE428", "line74", 0), holds("PE428", "line87", 600),
       holds("PE428", "line6342", 600, 1)});
  EXPECT_NEAR(line("line53", 1), line("line51", 1) - 600, 0.005);
  EXPECT_GT(line("line51", 1), 600);
}

}  // namespace
}  // namespace qbl::t1test
