// Form "AB428" on the shared 428 engine: Alberta's five brackets with the
// whole-dollar base taxes, its credit lines, the minimum tax addition, the two
// political contribution credits, the royalty rebate the return's refundable
// credits take, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class AB428 : public Form428Test {
 protected:
  AB428() : Form428Test("AB", 0.005) {}
};

constexpr BracketChart kChart{.form = "AB428", .taxable = "line31", .tax = "line39", .columns = 5};

// Credits: 18,690 x 10 % = 1,869.00.
// 18,000: 1,800.00 is below the credits: no tax.
// 20,000: 2,000.00 - 1,869.00 = 131.00.
// 50,000: 5,000.00 - 1,869.00 = 3,131.00.
// 200,000: 48,050 x 13 % + 15,702 = 21,948.50 - 1,869.00 = 20,079.50.
Case finalLine(const char* income, double line39, double line56) {
  return onWages("final line", income,
                 {holds("AB428", "line5880", 18690), holds("AB428", "line6150", 1869), holds("AB428", "line39", line39),
                  holds("AB428", "line45", 1869), holds("AB428", "line46", line56), holds("AB428", "line56", line56),
                  holds("T1206", "line34", line56), holds("T1", "line428", line56)});
}

// An entered 0 counts; the amount never goes below 0.
Case spouse(const char* spouseIncome, double amount, const std::vector<Step>& then = {}) {
  return spouseAmount(spouseIncome, std::vector<Step>{holds("AB428", "line5812", amount)} + then, false);
}

// A dependant parent claimed for the eligible-dependant amount.
std::vector<Step> claimedParent(const char* netIncome) {
  return dependantParent() + std::vector<Step>{typeIn("S5A", "chart2_net_income", netIncome)};
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "126625", 12662.50, 1),     // the bound stays in the lower column
    bracket(kChart, "126625.01", 12663.00, 2),  // 0.01 x 12 % + 12,663, kept to the cent
    bracket(kChart, "151950", 15702.00, 2),     // 25,325 x 12 % + 12,663
    bracket(kChart, "151951", 15702.13, 3),     // 1 x 13 % + 15,702
    bracket(kChart, "202600", 22286.50, 3),     // 50,650 x 13 % + 15,702
    bracket(kChart, "202601", 22286.14, 4),     // 1 x 14 % + 22,286: a little less
    bracket(kChart, "303900", 36468.00, 4),     // 101,300 x 14 % + 22,286
    bracket(kChart, "303901", 36468.15, 5),     // 1 x 15 % + 36,468

    finalLine("18000", 1800, 0),
    finalLine("20000", 2000, 131),
    finalLine("50000", 5000, 3131),
    finalLine("200000", 21948.50, 20079.50),

    // The return takes the 428 of the province of residence only: a move to
    // the Northwest Territories takes its form's tax, a move back Alberta's.
    {"the return takes the form of the province of residence",
     {wages("50000"), holds("T1", "line428", 3131), livesIn("NT"), holds("NT428", "line52", 2335.29),
      holds("T1", "line428", 2335.29), livesIn("AB"), holds("AB428", "line56", 3131), holds("T1", "line428", 3131)}},

    {"credit lines",
     {store("S1", "line314", "2000"), holds("AB428", "line5836", 1439),
      // The medical threshold: 3 % of net income up to 2,415.
      store("S1", "line330", "3000"), store("T1", "line236", "60000"), holds("AB428", "line5868_1", 1800),
      holds("AB428", "line5868_2", 1200), holds("AB428", "line5876", 1200), store("T1", "line236", "100000"),
      holds("AB428", "line5868_1", 2415), holds("AB428", "line5868_2", 585),
      // Donations: 200 at 10 % and 1,000 at 21 %.
      store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("AB428", "line27", 20),
      holds("AB428", "line28", 210), holds("AB428", "line5896", 230),
      // The disability amount only once line 316 is claimed.
      holdsExactly("AB428", "line5844", 0), store("S1", "line316", "8113"), holds("AB428", "line5844", 14417),
      // The credit total: 18,690 + 1,439 + 14,417 + 585 = 35,131, at 10 % plus
      // the donations.
      holds("AB428", "line5880", 35131), holds("AB428", "line5884", 3513.10), holds("AB428", "line6150", 3743.10)}},

    {"part-year residence prorates the fixed amounts",
     {store("ID", "rate", "0.5"), store("S1", "line316", "8113"), holds("AB428", "line5804", 9345),
      holds("AB428", "line5812_1", 9345), holds("AB428", "line5844", 7208.50)}},

    spouse("0", 18690),
    spouse("5000", 13690),
    spouse("20000", 0, {typeIn("S1", "claim303", ""), holdsExactly("AB428", "line5812", 0)}),
    {"the spouse's income never entered: no amount",
     {typeIn("S1", "claim303", "X"), holdsExactly("AB428", "line5812", 0)}},

    // The dependant's income comes from the dependant charts (the largest),
    // not from Schedule 1; in a year of bankruptcy the amount takes the rate once.
    {"eligible dependant",
     claimedParent("5000") +
         std::vector<Step>{
             holds("AB428", "line5816_1", 18690), holds("AB428", "line5816_2", 5000), holds("AB428", "line5816", 13690),
             store("S1", "line305_1", "9000"), holds("AB428", "line5816", 13690),
             store("APPENDIX", "bankruptRate", "0.5"), holds("AB428", "line5816_1", 18690),
             holds("AB428", "line5816", 6845), holds("AB428", "line5804", 9345),
             // Claiming the spouse amount takes the dependant's away.
             typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "0"), typeIn("S1", "claim303", "X"),
             holds("AB428", "line5812", 9345), holdsExactly("AB428", "line5816", 0)}},

    {"chart lines and adoption",
     {copiesOf("S5A", 1), store("S5A", "chart5820_line5", "1000"), store("S5A", "chart5840_line5", "2000"),
      store("S5A", "chart5848_line7_2", "3000"), store("S5A", "chart5872_line3", "700"),
      store("S5A", "chart2_amount5860", "4000"), holds("AB428", "line5820", 1000), holds("AB428", "line5840", 2000),
      holds("AB428", "line5848", 3000), holds("AB428", "line5872", 700), holds("AB428", "line5860", 4000),
      store("APPENDIX", "bankruptRate", "0.5"),
      // Every line takes the bankruptcy rate but the other dependants' medical expenses.
      holds("AB428", "line5820", 500), holds("AB428", "line5840", 1000), holds("AB428", "line5848", 1500),
      holds("AB428", "line5872", 700), holds("AB428", "line5860", 2000),
      // Adoption: the couple's own figure once married, the child's limited one before.
      store("S5A", "chart2_amount5833", "3000"), store("S5A", "chart2_amount5833_1", "5000"),
      holds("AB428", "line5833", 5000), typeIn("ID", "married", "X"), holds("AB428", "line5833", 3000)}},

    {"minimum tax addition comes after the floor",
     {store("S1", "line427", "100"), holds("AB428", "line6154", 35),
      // No tax to take the credits from, yet the addition still comes
      // through: (1,000 - 400) x 35 %.
      store("T691", "line108", "1000"), store("T691", "line111", "400"), holds("AB428", "line46", 0),
      holds("AB428", "line47_1", 600), holds("AB428", "line47", 210), holds("AB428", "line56", 210),
      store("T691", "line111", "1200"), holds("AB428", "line47_1", 0), holds("AB428", "line56", 0)}},

    {"royalty rebate reaches line 479",
     {typeIn("AB428", "line6007", "50000"), typeIn("AB428", "line6008", "9999.99"), holds("AB428", "line59", 59999.99),
      typeIn("AB428", "line6008", "20000"), holds("AB428", "line59", 60000), holds("T1", "line479", 60000)}},
};

using AB428Cases = Cases<AB428>;
TEST_P(AB428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(AB428, AB428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(AB428, PoliticalContributionsAndSplitIncome) {
  income("50000");
  // Up to 2,300 the worksheet's credit; above it 1,000 flat. Any amount is
  // accepted.
  run({typeIn("AB428", "line6003", "2300")});
  double worksheet = 0;
  for (const char* f : {"line52_chart1_col1_line7", "line52_chart1_col2_line7", "line52_chart1_col3_line7"})
    worksheet += e->getNum(f, "AB(WS)");
  EXPECT_NEAR(line("line52"), worksheet, 0.005);
  run({typeIn("AB428", "line6003", "2300.01"), holds("AB428", "line52", 1000), typeIn("AB428", "line6004", "99999"),
       holds("AB428", "line54", 1000), holds("AB428", "line55", 2000), holds("AB428", "line56", 1131)});
  run(splitIncomeOfAMinor("AB428") + std::vector<Step>{holds("AB428", "line41", 5400), holds("AB428", "line56", 1531)});
}

}  // namespace
}  // namespace qbl::t1test
