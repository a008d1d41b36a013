// Form "MB428" on the shared 428 engine: Manitoba's bracket tax with its
// whole-dollar base taxes, the family tax benefit that joins the credit total,
// the political contribution and labour-sponsored funds credits, the foreign
// tax credit withheld under minimum tax, and the final line reaching T1 line
// 428 through "T1206". Amounts are those a preparer works out on the form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class MB428 : public Form428Test {
 protected:
  MB428() : Form428Test("MB", 0.005) {}
};

constexpr BracketChart kChart{.form = "MB428", .taxable = "line36", .tax = "line44", .columns = 3,
                             .taxTolerance = 0.000001};

// Credits: 9,271 plus the family tax benefit 2,065 less 9 % of net income,
// all at 10.8 %.
// 12,000: benefit 2,065 - 1,080 = 985; (9,271 + 985) x 10.8 % = 1,107.648;
// tax 12,000 x 10.8 % = 1,296.00, less the credits 188.352.
// 50,000: no benefit; credits 1,001.268; tax 18,535 x 12.75 % + 3,398 =
// 5,761.2125, less the credits 4,759.9445.
// 200,000: 131,995 x 17.4 % + 8,057 = 31,024.13, less 1,001.268 = 30,022.862.
// Each line is stored to the cent and the next reads it so.
Case finalLine(const char* income, double line12, double line6150, double line44, double line70) {
  return onWages("final line", income,
                 {holds("MB428", "line12", line12).within(1e-6), holds("MB428", "line6147", line12).within(1e-6),
                  holds("MB428", "line6150", line6150).within(1e-6), holds("MB428", "line44", line44).within(1e-6),
                  holds("MB428", "line70", line70).within(1e-6), holds("T1206", "line34", line70).within(1e-6),
                  holds("T1", "line428", line70).within(1e-6)});
}

Case spouse(const char* spouseIncome, double amount, double line2, const std::vector<Step>& then = {}) {
  return spouseAmount(spouseIncome,
                      std::vector<Step>{holds("MB428", "line5812", amount), holds("MB428", "line2", line2)} + then);
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "31465", 3398.22, 1),    // 31,465 x 10.8 %
    bracket(kChart, "31465.01", 3398, 2),    // 3,398 + 0.01 x 12.75 % (under a cent): 0.22 less
    bracket(kChart, "68005", 8056.85, 2),    // 36,540 x 12.75 % + 3,398
    bracket(kChart, "68005.01", 8057, 3),    // 8,057 + 0.01 x 17.4 % (under a cent): 0.15 more
    bracket(kChart, "100000", 13624.13, 3),  // 31,995 x 17.4 % + 8,057

    finalLine("12000", 985, 1107.65, 1296, 188.35),
    finalLine("50000", 0, 1001.27, 5761.21, 4759.94),
    finalLine("200000", 0, 1001.27, 31024.13, 30022.86),

    {"family tax benefit",
     {// No income: the basic 2,065 whole; a count of 2 adds 2 x 2,752.
      holds("MB428", "line10", 2065), holds("MB428", "line12", 2065), typeIn("MB428", "line6072", "2"),
      holds("MB428", "line6072_1", 5504), holds("MB428", "line10", 7569),
      // 65 or older: another 2,065.
      store("WS", "line301_line1", "7225"), holds("MB428", "line4", 2065),
      // 9 % of 40,000 = 3,600 off 9,634.
      wages("40000"), holds("MB428", "line11_1", 40000), holds("MB428", "line11", 3600),
      holds("MB428", "line12", 6034),
      // A year of bankruptcy halves it.
      store("APPENDIX", "bankruptRate", "0.5"), holds("MB428", "line12", 3017), holds("MB428", "line6147", 3017)}},

    spouse("1000", 8134, 2065),
    spouse("0", 9134, 2065),
    // Without the claim nothing, whatever the income.
    spouse("9134", 0, 0,
           {typeIn("S1", "claim303", ""), holdsExactly("MB428", "line5812", 0), holdsExactly("MB428", "line2", 0)}),

    // The eligible dependant in a year of bankruptcy: the base is prorated by
    // residence only, the amount by the bankruptcy rate once.
    {"eligible dependant prorated by bankruptcy once",
     dependantParent() + std::vector<Step>{holds("MB428", "line5816_1", 9134), holds("MB428", "line5816", 9134),
      holds("MB428", "line3", 2065), store("APPENDIX", "bankruptRate", "0.5"), holds("MB428", "line5816_1", 9134),
      holds("MB428", "line5816", 4567),
      // (9,134 - 3,000) x 0.5.
      store("S1", "line305_1", "3000"), holds("MB428", "line5816", 3067)}},

    {"credit lines",
     {store("S1", "line314", "2000"), holds("MB428", "line5836", 1000), store("T1", "line236", "60000"),
      holds("MB428", "line5868_1", 1728), store("S1", "line316", "8000"), holds("MB428", "line5844", 6180),
      store("S1", "line362", "3000"), store("S1", "line395", "3000"), typeIn("MB428", "line5839", "500"),
      // 10.8 % of the first 200, 17.4 % of the rest.
      store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("MB428", "line5830", 3000),
      holds("MB428", "line5845", 3000), holds("MB428", "line5896", 195.6),
      holds("MB428", "line5848_dependent", 9271 + 3000 + 3000 + 500 + 1000),
      holds("MB428", "line5880", 9271 + 3000 + 3000 + 500 + 1000 + 6180)}},

    {"minimum tax addition comes after the floor",
     {// Credits above the tax leave line 51 at 0; half of line 108 less line
      // 111 of T691 is still added.
      wages("12000"), store("S1", "line427", "1000"), holds("MB428", "line6154", 500),
      holds("MB428", "line50", 1607.648), holds("MB428", "line51", 0), store("T691", "line108", "1000"),
      store("T691", "line111", "400"), holds("MB428", "line52_1", 600), holds("MB428", "line52", 300),
      holds("MB428", "line53", 300), holds("MB428", "line59", 0), holds("MB428", "line70", 300),
      holds("T1", "line428", 300)}},

    // Each credit of the province's credit forms comes off the line before
    // it, never below 0.
    {"credit forms come off one after another",
     {wages("50000"), holds("MB428", "line60", 4759.94).within(1e-6),
      store("MB428", "line6085", "1000"), holds("MB428", "line62", 3759.94).within(1e-6),
      store("MB428", "line6092", "1000"), holds("MB428", "line64", 2759.94).within(1e-6),
      store("MB428", "line6096", "1000"), holds("MB428", "line66", 1759.94).within(1e-6),
      store("MB428", "line6083", "1000"), holds("MB428", "line68", 759.94).within(1e-6),
      store("MB428", "line6086", "1000"), holds("MB428", "line70", 0).within(1e-6),
      holdsExactly("T1", "line428", 0)}},
};

using MB428Cases = Cases<MB428>;
TEST_P(MB428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(MB428, MB428Cases, ::testing::ValuesIn(kCases), caseName);

// A move out of Manitoba drops the form's figures; moving back computes them
// again, the family tax benefit included.
TEST_F(MB428, MovingAwayAndBackRestoresTheBenefit) {
  run({wages("12000"), holds("MB428", "line70", 188.35).within(1e-6), livesIn("NB")});
  EXPECT_EQ(fieldOf("MB428", "line70")->dispValue, "");
  run({livesIn("MB"), holds("MB428", "line1", 2065), holds("MB428", "line10", 2065), holds("MB428", "line12", 985),
       holds("MB428", "line70", 188.35).within(1e-6), holds("T1", "line428", 188.35).within(1e-6)});
}

TEST_F(MB428, PoliticalContributionCredit) {
  // Up to 1,275 the worksheet's chart gives the credit; above it, 650 flat.
  run({wages("50000"), typeIn("MB428", "line6140", "1275")});
  const double chart = e->getNum("line55_col1_line7", "MB(WS)") + e->getNum("line55_col2_line7", "MB(WS)") +
                       e->getNum("line55_col3_line7", "MB(WS)");
  EXPECT_NEAR(line("line55"), chart, 0.005);
  EXPECT_LT(line("line55"), 650);
  run({typeIn("MB428", "line6140", "1276"), holds("MB428", "line55", 650),
       holds("MB428", "line56", 4759.9445 - 650)});
}

TEST_F(MB428, LabourSponsoredCreditIsRefusedAbove1800) {
  income("50000");
  EXPECT_EQ(type("MB428", "line6080", "1800"), "");
  run({holds("MB428", "line58", 4759.9445 - 1800)});
  EXPECT_EQ(type("MB428", "line6080", "1800.01"), "Line 6080 can't be more than $1,800.");
  // More than the tax leaves nothing, never less.
  run({holds("MB428", "line6080", 1800), wages("12000"), holdsExactly("MB428", "line58", 0),
       holdsExactly("MB428", "line70", 0)});
}

TEST_F(MB428, ResidentOnlyLinesAreZeroElsewhere) {
  run({copiesOf("S5A", 1), store("S5A", "chart5848_line7_2", "1000"), store("S5A", "chart5840_line5", "700"),
       holds("MB428", "line5848", 1000), holds("MB428", "line5840", 700),
       // Moving away switches the form off: its figures are dropped.
       livesIn("NB")});
  EXPECT_EQ(fieldOf("MB428", "line5848")->dispValue, "");
  run({holdsExactly("T1206", "line34", 0), livesIn("MB"), holds("MB428", "line5848", 1000),
       holds("MB428", "line5840", 700)});
}

}  // namespace
}  // namespace qbl::t1test
