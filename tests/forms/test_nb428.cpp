// Form "NB428" on the shared 428 engine: New Brunswick's credits, its bracket
// tax, the low-income tax reduction (one claim per couple, its unused part
// passed to the spouse), the entry limits, and the final line reaching T1
// line 428 through "T1206". Amounts are those a preparer works out on the
// printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NB428 : public Form428Test {
 protected:
  NB428() : Form428Test("NB", 0.005) {}
};

constexpr BracketChart kChart{.form = "NB428", .taxable = nullptr, .tax = "line37", .columns = 5};

// Credits: 9,895 x 9.68 % = 957.84.
// 18,000: 1,742.40 - 957.84 = 784.56; reduction 641 - 3 % x (18,000 -
// 16,513) = 596.39 leaves 188.17.
// 50,000: 8,941 x 14.82 % + 3,975 = 5,300.06, less 957.84 = 4,342.22; the
// reduction is used up by the income.
// 200,000: 47,900 x 20.3 % + 21,866 = 31,589.70, less 957.84 = 30,631.86.
Case finalLine(const char* income, double line41, double line68, double line76) {
  return onWages(
      "final line", income,
      {holds("NB428", "line6150", 957.84), holds("NB428", "line41", line41), holds("NB428", "line68", line68),
       holds("NB428", "line76", line76), holds("T1206", "line34", line76), holds("T1", "line428", line76)});
}

Case spouse(const char* spouseIncome, double amount) {
  return spouseAmount(spouseIncome, {holds("NB428", "line5812", amount)});
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "41059", 3974.51, 1),    // 41,059 x 9.68 %
    bracket(kChart, "42059", 4123.20, 2),    // 1,000 x 14.82 % + 3,975
    bracket(kChart, "51059", 5457.00, 2),    // 10,000 x 14.82 % + 3,975
    bracket(kChart, "152100", 21865.99, 4),  // 18,593 x 17.84 % + 18,549
    bracket(kChart, "152101", 21866.20, 5),  // 1 x 20.3 % + 21,866

    finalLine("18000", 784.56, 596.39, 188.17),
    finalLine("50000", 4342.22, 0, 4342.22),
    finalLine("200000", 30631.86, 0, 30631.86),

    {"alone: the basic amount only", {holds("NB428", "line5804", 9895), holds("NB428", "line5812", 0)}},
    {"pension 1,500 is capped at 1,000", {store("S1", "line314", "1500"), holds("NB428", "line5836", 1000)}},
    {"pension 1,000 stays", {store("S1", "line314", "1000"), holds("NB428", "line5836", 1000)}},
    {"medical threshold on 100,000 is capped at 2,239",
     {store("T1", "line236", "100000"), holds("NB428", "line5868_1", 2239)}},
    {"medical threshold on 50,000 is 3 %", {store("T1", "line236", "50000"), holds("NB428", "line5868_1", 1500)}},
    {"disability: New Brunswick's own amount", {store("S1", "line316", "8113"), holds("NB428", "line5844", 8011)}},
    {"donations: 200 at 9.68 % and 1,000 at 17.95 %",
     {store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("NB428", "line25", 19.36),
      holds("NB428", "line26", 179.50), holds("NB428", "line5896", 198.86)}},

    spouse("0", 8402),
    spouse("841", 8402),
    spouse("5000", 4243),
    spouse("9243", 0),

    {"low-income reduction for a couple",
     {// Adjusted net income 26,513: 3 % of 10,000 over the threshold comes off.
      store("NB428", "line57", "26513"), holds("NB428", "line62", 641), holds("NB428", "line67", 300),
      holds("NB428", "line68", 341),
      // With the spouse and an eligible dependant claimed: three amounts, at most two.
      typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "0"), typeIn("S1", "claim303", "X"),
      store("S1", "line305", "1000"), holds("NB428", "line6158", 641), holds("NB428", "line6159", 641),
      holds("NB428", "line62", 1282),
      // A spouse in prison brings no amount of their own.
      typeIn("NB428", "spouse_in_prison", "X"), holds("NB428", "line6158", 0), holds("NB428", "line62", 1282),
      // No basic claim, no other amount.
      typeIn("NB428", "line6157", "0"), holds("NB428", "line6158", 0), holds("NB428", "line6159", 0),
      holds("NB428", "line62", 0)}},
};

using NB428Cases = Cases<NB428>;
TEST_P(NB428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NB428, NB428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NB428, EntryLimits) {
  EXPECT_EQ(type("NB428", "line6167", "2000"), "");
  EXPECT_EQ(type("NB428", "line6167", "2000.01"), "Line 6167 can't be greater than $2000.");
  run({holds("NB428", "line6167", 2000)});
  // The basic reduction is claimed: the spouse's unused part can't be too.
  EXPECT_EQ(type("NB428", "line6156", "100"), "You can't claim both line 6156 and 6157.");
  enter("NB428", "line6157", "0");
  enter("NB428", "line6156", "100");
  EXPECT_EQ(type("NB428", "line6157", "641"), "You can't claim both line 6156 and 6157.");
}

// A couple: the one with the smaller income claims the reduction; what their
// own tax leaves unused lowers the other's tax. The two returns read each
// other's line 79 without recomputing without end.
TEST_F(NB428, UnusedReductionPassesToTheSpouse) {
  run({wages("8000"), typeIn("ID", "married", "X"), spouseReturn(), livesIn("NB", 1), typeIn("ID", "married", "X", 1),
       wages("20000", 1),
       // As the navigation adds the spouse's return while this one claims.
       store("NB428", "line6157", "0", 1),
       // Family income 28,000: 641 - 3 % x 11,487 = 296.39, none of it used
       // by a tax of 774.40 under credits of 957.84.
       holds("NB428", "line57", 28000), holds("NB428", "line49", 0), holds("NB428", "line68", 296.39),
       holds("NB428", "line79", 296.39),
       // The spouse: 1,936.00 - 957.84 = 978.16, less the 296.39 passed over.
       holds("NB428", "line6156", 296.39, 1), holds("NB428", "line51", 681.77, 1), holds("NB428", "line76", 681.77, 1),
       holds("T1", "line428", 681.77, 1), holds("NB428", "line6156", 0),
       // The claim moves to the spouse: nothing is left over for this return.
       typeIn("NB428", "line6157", "0"), holds("NB428", "line6156", 0, 1), typeIn("NB428", "line6157", "641", 1),
       holds("NB428", "line68", 296.39, 1), holds("NB428", "line76", 681.77, 1), holds("NB428", "line6156", 0)});
  // One claim per couple.
  platform.alerts.clear();
  run({typeIn("NB428", "line6157", "641"), holdsExactly("NB428", "line6157", 0)});
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
}

}  // namespace
}  // namespace qbl::t1test
