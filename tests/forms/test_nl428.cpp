// Form "NL428" on the shared 428 engine: the bracket tax with whole-dollar
// base taxes, the low-income tax reduction and its left-over part passed to
// the spouse, the levy by bands, and the final line reaching T1 line 428
// through "T1206". Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NL428 : public Form428Test {
 protected:
  NL428() : Form428Test("NL", 0.005) {}
};

// Columns 2 to 5 have their line 1 only when they hold the income.
constexpr BracketChart kChart{.form = "NL428", .taxable = nullptr, .tax = "line41", .columns = 5, .fromColumn = 2};

Case levy(const char* income, double levy) { return onWages("levy", income, {holds("NL428", "line85", levy)}); }

// Credits: 8,978 x 8.7 % = 781.086.
// 22,000: 1,914.00 - 781.086 = 1,132.914; reduction 812 - 16 % x 2,589
// = 397.76 leaves 735.154; no levy.
// 52,000: 16,149 x 14.5 % + 3,119 = 5,460.605 - 781.086 = 4,679.519; no
// reduction; levy 100 (10 % of 2,000, at most 100).
// 200,000: 29,875.838 - 781.086 = 29,094.752; levy 900 + 100.
Case finalLine(const char* income, double line64, double line83, double line85, double line86) {
  return onWages(
      "final line", income,
      {holds("NL428", "line6150", 781.086), holds("NL428", "line64", line64), holds("NL428", "line83", line83),
       holds("NL428", "line85", line85), holds("NL428", "line86", line86), holds("T1", "line428", line86)});
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 1),
    bracket(kChart, "35851", 3119.04, 1),    // 35,851 x 8.7 % = 3,119.037
    bracket(kChart, "35852", 3119.14, 2),    // 1 x 14.5 % + 3,119 = 3,119.145, held below the half cent
    bracket(kChart, "200000", 29875.84, 5),  // 20,786 x 18.3 % + 26,072 = 29,875.838

    // The levy rises by bands and stops at its cap.
    levy("50000", 0), levy("50001", 0.1), levy("55000", 100), levy("55001", 100.1), levy("80000", 600),
    levy("85000", 700), levy("100000", 700), levy("100001", 700.1), levy("600000", 1700), levy("600001", 1700.1),
    levy("1000000", 1800),

    finalLine("22000", 1132.914, 397.76, 0, 735.154),
    finalLine("52000", 4679.519, 0, 100, 4779.519),
    finalLine("200000", 29094.752, 0, 1000, 30094.752),

    {"low-income reduction shrinks over the threshold",
     {// 20,000: 812 - 16 % x 589 = 717.76 against 1,740 - 781.086 = 958.914.
      wages("20000"), holds("NL428", "line79", 19411), holds("NL428", "line83", 717.76),
      holds("NL428", "line84", 241.154),
      // 812 / 16 % = 5,075 over the threshold: none left at 24,486.
      wages("24486"), holds("NL428", "line83", 0)}},

    {"left-over reduction passes to the spouse and settles",
     {spouseReturn(), livesIn("NL", 1),
      // The taxpayer's reduction of 812 is larger than the 784.914 of tax
      // (1,566 - 781.086): 27.086 is left over for the spouse.
      wages("18000"), wages("52000", 1), holds("NL428", "line84", 0), holds("NL428", "line89", 27.086),
      holds("NL428", "line6186", 27.086, 1),
      // 4,679.519 - 27.086 = 4,652.433, plus the levy of 100.
      holds("NL428", "line66", 4652.433, 1), holds("NL428", "line86", 4752.433, 1),
      // The spouse has nothing left over, so nothing comes back.
      holds("NL428", "line89", 0, 1), holds("NL428", "line6186", 0),
      // A raise of the taxpayer's income leaves nothing over: the spouse's
      // line follows back to 0.
      wages("30000"), holds("NL428", "line89", 0), holds("NL428", "line6186", 0, 1),
      holds("NL428", "line86", 4779.519, 1)}},
};

using NL428Cases = Cases<NL428>;
TEST_P(NL428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NL428, NL428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NL428, ValidationRefusesTheOverLimitVentureCredit) {
  EXPECT_EQ(type("NL428", "line6190", "75000"), "");
  EXPECT_EQ(type("NL428", "line6190", "75000.01"), "Line 6190 can't be greater than $75,000.");
}

TEST_F(NL428, OneBasicReductionPerCouple) {
  run({spouseReturn(), livesIn("NL", 1), wages("52000"), wages("52000", 1)});
  ASSERT_NEAR(line("line6187"), 812, 0.005);
  platform.alerts.clear();
  EXPECT_EQ(type("NL428", "line6187", "0", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type("NL428", "line6187", "812", 1), "");
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], "You cannot claim the credit since your spouse has claimed.");
  run({holds("NL428", "line6187", 0, 1)});
}

}  // namespace
}  // namespace qbl::t1test
