// Form "NT428" on the shared 428 engine: the territory's four brackets with
// the whole-dollar base taxes, its credit lines, the territorial minimum tax,
// the political contribution credit, and the final line reaching T1 line 428
// through "T1206". Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NT428 : public Form428Test {
 protected:
  NT428() : Form428Test("NT", 0.005) {}
};

constexpr BracketChart kChart{.form = "NT428", .taxable = "line30", .tax = "line38", .columns = 4};

// Credits: 14,278 x 5.9 % = 842.402, kept as 842.40.
// 14,000: 826.00 is below the credits: no tax.
// 20,000: 1,180.00 - 842.40 = 337.60.
// 50,000: 3,177.69 - 842.40 = 2,335.29.
// 200,000: 64,781 x 14.05 % + 12,380 = 21,481.73 - 842.40 = 20,639.33.
Case finalLine(const char* income, double line38, double line52) {
  return onWages("final line", income,
                 {holds("NT428", "line5880", 14278), holds("NT428", "line6150", 842.40),
                  holds("NT428", "line38", line38), holds("NT428", "line44", 842.40), holds("NT428", "line45", line52),
                  holds("NT428", "line52", line52), holds("T1206", "line34", line52), holds("T1", "line428", line52)});
}

Case spouse(const char* spouseIncome, double amount, const std::vector<Step>& then = {}) {
  return spouseAmount(spouseIncome, std::vector<Step>{holds("NT428", "line5812", amount)} + then, false);
}

// A political contribution on 50,000 of wages (2,335.29 of tax) whose credit
// is known; any amount is accepted.
Case political(const char* given, double credit) {
  return {std::string("political contribution of ") + given,
          {wages("50000"), typeIn("NT428", "line6255", given), holds("NT428", "line51", credit),
           holds("NT428", "line52", 2335.29 - credit)}};
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "40000", 2360.00, 1),
    bracket(kChart, "41585", 2453.52, 1),    // the bound stays in the lower column: 2,453.515
    bracket(kChart, "41586", 2454.09, 2),    // 1 x 8.6 % + 2,454
    bracket(kChart, "50000", 3177.69, 2),    // 8,415 x 8.6 % + 2,454
    bracket(kChart, "83172", 6030.48, 2),    // 41,587 x 8.6 % + 2,454 = 6,030.482
    bracket(kChart, "83173", 6030.12, 3),    // 1 x 12.2 % + 6,030: a little less
    bracket(kChart, "83272", 6042.20, 3),    // 100 x 12.2 % + 6,030
    bracket(kChart, "135219", 12379.73, 3),  // 52,047 x 12.2 % + 6,030 = 12,379.734
    bracket(kChart, "135319", 12394.05, 4),  // 100 x 14.05 % + 12,380

    finalLine("14000", 826, 0),
    finalLine("20000", 1180, 337.60),
    finalLine("50000", 3177.69, 2335.29),
    finalLine("200000", 21481.73, 20639.33),

    {"credit lines",
     {store("S1", "line314", "1500"), holds("NT428", "line5836", 1000),
      // The medical threshold: 3 % of net income up to 2,268.
      store("S1", "line330", "3000"), store("T1", "line236", "50000"), holds("NT428", "line5868_1", 1500),
      holds("NT428", "line5868_2", 1500), store("T1", "line236", "100000"), holds("NT428", "line5868_1", 2268),
      holds("NT428", "line5868_2", 732), holds("NT428", "line5876", 732),
      // Donations: 200 at 5.9 % and 1,000 at 14.05 %.
      store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("NT428", "line26", 11.80),
      holds("NT428", "line27", 140.50), holds("NT428", "line5896", 152.30), holdsExactly("NT428", "line5844", 0),
      store("S1", "line316", "8113"), holds("NT428", "line5844", 11579),
      // 14,278 + 1,000 + 732 + 11,579 = 27,589 at 5.9 % = 1,627.751, plus the donations.
      holds("NT428", "line5880", 27589), holds("NT428", "line5884", 1627.75), holds("NT428", "line6150", 1780.05)}},

    // Half a year: the fixed amounts halve and the spouse's income comes from
    // the appendix.
    {"part-year residence",
     {store("ID", "rate", "0.5"), typeIn("ID", "spouse_net_income", "9000"), typeIn("S1", "claim303", "X"),
      store("APPENDIX", "line5263", "2000"), store("S1", "line316", "8113"), holds("NT428", "line5804", 7139),
      holds("NT428", "line5812_1", 7139), holds("NT428", "line5812_2", 2000), holds("NT428", "line5812", 5139),
      holds("NT428", "line5844", 5789.50)}},

    spouse("0", 14278),
    spouse("4000", 10278),
    spouse("15000", 0, {typeIn("S1", "claim303", ""), holdsExactly("NT428", "line5812", 0)}),

    // The dependant's income is Schedule 1's; in a year of bankruptcy the
    // amount takes the rate once.
    {"eligible dependant",
     dependantParent() + std::vector<Step>{typeIn("S5A", "chart2_net_income", "5000"),
      holds("NT428", "line5816_2", 5000), holds("NT428", "line5816", 9278), store("S1", "line305_1", "9000"),
      holds("NT428", "line5816", 5278), store("APPENDIX", "bankruptRate", "0.5"), holds("NT428", "line5816_1", 14278),
      holds("NT428", "line5816", 2639)}},

    {"chart lines",
     {copiesOf("S5A", 1), store("S5A", "chart5820_line5", "1000"), store("S5A", "chart5840_line5", "2000"),
      store("S5A", "chart5848_line7_2", "3000"), store("S5A", "chart5872_line3", "700"),
      store("S5A", "chart2_amount5860", "3000"), holds("NT428", "line5820", 1000), holds("NT428", "line5840", 2000),
      holds("NT428", "line5848", 3000), holds("NT428", "line5872", 700), holds("NT428", "line5860", 3000),
      copiesOf("S5A", 2), store("S5A", "chart2_amount5860", "5000", 0, 1), holds("NT428", "line5860", 8000),
      store("APPENDIX", "bankruptRate", "0.5"), holds("NT428", "line5820", 500), holds("NT428", "line5840", 1000),
      holds("NT428", "line5848", 1500), holds("NT428", "line5872", 700), holds("NT428", "line5860", 4000)}},

    {"minimum tax and carryover",
     {store("S1", "line427", "100"), holds("NT428", "line6154", 45),
      // No tax to take the credits from, yet the territorial minimum tax
      // comes through: 1,000 x 45 %.
      store("T691", "line117", "1000"), holds("NT428", "line45", 0), holds("NT428", "line46", 450),
      holds("NT428", "line47", 450), holds("NT428", "line52", 450)}},

    political("80", 80),
    political("100", 100),
    political("900.01", 500),
    political("1000", 500),
    {"a credit larger than the tax, and tax on split income only for a minor",
     std::vector<Step>{wages("50000"), typeIn("NT428", "line6255", "1000"),
                       // A credit larger than the tax leaves no tax, never less.
                       store("NT428", "line49", "300"), holdsExactly("NT428", "line52", 0)} +
         splitIncomeOfAMinor("NT428") + std::vector<Step>{holds("NT428", "line40", 3577.69)}},
};

using NT428Cases = Cases<NT428>;
TEST_P(NT428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NT428, NT428Cases, ::testing::ValuesIn(kCases), caseName);

// From 500 to 900 the worksheet's credit comes off the 2,335.29 of tax on
// 50,000 of wages.
TEST_F(NT428, PoliticalContributionTakesTheWorksheetsCredit) {
  income("50000");
  for (const char* given : {"500", "900"}) {
    SCOPED_TRACE(given);
    EXPECT_EQ(type("NT428", "line6255", given), "");
    const double credit = e->getNum("line51_line7", "NT(WS)");
    EXPECT_NEAR(line("line51"), credit, 0.005);
    EXPECT_NEAR(line("line52"), 2335.29 - credit, 0.005);
  }
}

}  // namespace
}  // namespace qbl::t1test
