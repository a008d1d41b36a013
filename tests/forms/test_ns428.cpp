// Form "NS428" on the shared 428 engine: Nova Scotia's bracket tax, the
// low-income tax reduction on family net income, the young-children amount,
// the one-per-couple basic reduction and the final line reaching T1 line 428.
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NS428 : public Form428Test {
 protected:
  NS428() : Form428Test("NS", 0.005) {}
};

Case bracket(const char* taxable, double tax, int column) {
  return {std::string("bracket tax on ") + taxable,
          std::vector<Step>{store("NS428", "line31", taxable), holds("NS428", "line39", tax)} +
              onlyColumn("NS428", 5, column)};
}

// Credits: 8,481 x 8.79 % = 745.48.
// 18,000: 1,582.20 - 745.48 = 836.72; reduction 300 - 5 % x 3,000 = 150.
// 50,000: 20,410 x 14.95 % + 2,601 = 5,652.30 - 745.48; no reduction left.
// 200,000: 50,000 x 21 % + 22,637 = 33,137.00 - 745.48.
Case finalLine(const char* income, double line39, double line46, double line69, double line80) {
  return onWages(
      "final line", income,
      {holds("NS428", "line6150", 745.48), holds("NS428", "line39", line39), holds("NS428", "line46", line46),
       holds("NS428", "line69", line69), holds("NS428", "line80", line80), holds("T1", "line428", line80)});
}

// The age reduction below its income limit, after the tax it would replace.
Case ageReduction(const char* age, const char* taxable, const char* line78, std::vector<Step> expect) {
  return {std::string("age reduction of ") + age + " on " + taxable + " against " + line78,
          std::vector<Step>{store("WS", "line301_line1", age), store("NS428", "line31", taxable),
                            store("NS428", "line78", line78)} +
              expect};
}

const Case kCases[] = {
    bracket("0", 0, 0),
    bracket("-500", 0, 1),             // held in the first column, taxed nothing
    bracket("29590", 2600.96, 1),      // the bound stays in the lower column
    bracket("29590.01", 2601.00, 2),   // 0.01 x 14.95 % + 2,601
    bracket("150000", 22637, 4),       // 57,000 x 17.5 % + 12,662
    bracket("150001", 22637.21, 5),    // 1 x 21 % + 22,637

    finalLine("18000", 1582.20, 836.72, 150, 686.72),
    finalLine("50000", 5652.30, 4906.82, 0, 4906.82),
    finalLine("200000", 33137.00, 32391.52, 0, 32391.52),

    {"low-income reduction on family income",
     {store("NS428", "line50", "2000"), store("NS428", "line6197", "300"), typeIn("NS428", "line6099", "2"),
      store("NS428", "line56", "25000"), holds("NS428", "line63", 930), holds("NS428", "line68", 500),
      holds("NS428", "line69", 430), holds("NS428", "line70", 1570), store("NS428", "line56", "15000"),
      holds("NS428", "line68", 0), holds("NS428", "line69", 930)}},

    {"further credits are capped and taken in turn",
     {store("NS428", "line70", "5000"), typeIn("NS428", "line6210", "1200"), typeIn("NS428", "line6098", "400"),
      typeIn("NS428", "line6238_1", "15000"), holds("NS428", "line6210_1", 750), holds("NS428", "line72", 4250),
      holds("NS428", "line74", 4150), holds("NS428", "line6238", 2000), holds("NS428", "line76", 2150),
      holds("NS428", "line80", 2150)}},

    ageReduction("1000", "23999.49", "1500", {holds("NS428", "line79", 1000), holds("NS428", "line80", 500)}),
    ageReduction("1000", "23999.5", "1500", {holds("NS428", "line79", 0), holds("NS428", "line80", 1500)}),
    ageReduction("0", "10000", "1500", {holds("NS428", "line79", 0), holds("NS428", "line80", 1500)}),
    ageReduction("1000", "100", "400", {holdsExactly("NS428", "line80", 0)}),

    {"young children count by month",
     {typeIn("NS428", "child1_month1", "12"), typeIn("NS428", "child2_month1", "5"),
      holds("NS428", "total_month", 17), holds("NS428", "line6372", 17), holds("NS428", "line5823", 1700)}},
};

using NS428Cases = Cases<NS428>;
TEST_P(NS428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NS428, NS428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NS428, BasicReductionNeedsAge14) {
  put("ID", "DOB_year", "2004");
  EXPECT_EQ(type("NS428", "line6195", "0"), "You must be 14 or older to claim line 6195.");
  put("ID", "DOB_year", "2003");
  EXPECT_EQ(type("NS428", "line6195", "300"), "");
}

// Entering the birth year on ID takes back a claim the form started with, and
// the reductions built on it with it.
TEST_F(NS428, BirthYearUnder14ClearsTheBasicReduction) {
  run({typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "0"), holds("NS428", "line6195", 300),
       holds("NS428", "line6197", 300), holds("NS428", "line61", 600), typeIn("ID", "DOB_year", "2004"),
       holds("NS428", "line6195", 0), holds("NS428", "line6197", 0), holds("NS428", "line61", 0)});
}

TEST_F(NS428, OneBasicReductionPerCouple) {
  run({spouseReturn(), livesIn("NS", 1), store("NS428", "line6195", "300", 1)});
  platform.alerts.clear();
  enter("NS428", "line6195", "0");
  EXPECT_TRUE(platform.alerts.empty());
  enter("NS428", "line6195", "300");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  EXPECT_EQ(line("line6195"), 0);
  // Once the spouse gives it up, the claim stands.
  put("NS428", "line6195", "0", 1);
  platform.alerts.clear();
  enter("NS428", "line6195", "300");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(line("line6195"), 300);
}

}  // namespace
}  // namespace qbl::t1test
