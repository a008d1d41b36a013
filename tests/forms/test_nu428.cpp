// Form "NU428" on the shared 428 engine: Nunavut's credits with the amount
// for young children counted from the child rows, the four-bracket tax with
// its whole-dollar base taxes, the closing lines at 45 % of the federal
// minimum-tax amounts, the entered credit taken last, and the final line
// reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form; each line keeps
// its cents and the next reads them.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NU428 : public Form428Test {
 protected:
  NU428() : Form428Test("NU", 0.0005) {}
};

constexpr BracketChart kChart{.form = "NU428", .taxable = "line31", .tax = "line39", .columns = 4,
                             .taxableTolerance = 0.005};

// Credits: 13,128 x 4 % = 525.12.
// 12,000: 480.00 less the credits is nothing.
// 15,000: 600.00 - 525.12 = 74.88.
// 50,000: 6,220 x 7 % + 1,751 = 2,186.40 - 525.12 = 1,661.28.
// 200,000: 57,647 x 11.5 % + 9,747 = 16,376.405, kept as 16,376.41;
// less 525.12 is 15,851.29.
Case finalLine(const char* income, double line39, double line52) {
  return onWages("final line", income,
                 {holds("NU428", "line5880", 13128), holds("NU428", "line6150", 525.12),
                  holds("NU428", "line39", line39), holds("NU428", "line46", line52), holds("NU428", "line50", line52),
                  holds("NU428", "line52", line52), holds("T1206", "line34", line52), holds("T1", "line428", line52)});
}

Case spouse(const char* spouseIncome, double amount, const std::vector<Step>& then = {}) {
  return spouseAmount(spouseIncome, std::vector<Step>{holds("NU428", "line5812", amount)} + then);
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "40000", 1600, 1),
    bracket(kChart, "43780", 1751.20, 1),   // the bound stays in the lower column
    bracket(kChart, "43781", 1751.07, 2),   // 1 x 7 % + 1,751: a little less
    bracket(kChart, "50000", 2186.40, 2),   // 6,220 x 7 % + 1,751
    bracket(kChart, "87560", 4815.60, 2),   // 43,780 x 7 % + 1,751
    bracket(kChart, "87561", 4816.09, 3),   // 1 x 9 % + 4,816: here a little more
    bracket(kChart, "87660", 4825, 3),      // 100 x 9 % + 4,816
    bracket(kChart, "142353", 9747.37, 3),  // 54,793 x 9 % + 4,816
    bracket(kChart, "142354", 9747.12, 4),  // 1 x 11.5 % + 9,747 = 9,747.115: less again
    bracket(kChart, "142453", 9758.50, 4),  // 100 x 11.5 % + 9,747

    finalLine("12000", 480, 0),
    finalLine("15000", 600, 74.88),
    finalLine("50000", 2186.40, 1661.28),
    finalLine("200000", 16376.41, 15851.29),

    {"alone: the basic amount only",
     {holds("NU428", "line5804", 13128), holds("NU428", "line5880", 13128), holds("NU428", "line5884", 525.12)}},
    {"pension 1,500 has no cap", {store("S1", "line314", "1500"), holds("NU428", "line5836", 1500)}},
    {"medical threshold on 100,000 is capped at 2,268",
     {store("T1", "line236", "100000"), holds("NU428", "line5868_1", 2268)}},
    {"medical threshold on 50,000 is 3 %", {store("T1", "line236", "50000"), holds("NU428", "line5868_1", 1500)}},
    {"other dependants' medical expenses as Schedule 1 has them",
     {store("S1", "line331", "700"), holds("NU428", "line5872", 700), holds("NU428", "line5876", 700)}},
    {"disability: Nunavut's own amount", {store("S1", "line316", "8113"), holds("NU428", "line5844", 13128)}},
    {"donations: 200 at 4 % and 1,000 at 11.5 %",
     {store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("NU428", "line27", 8),
      holds("NU428", "line28", 115), holds("NU428", "line5896", 123), holds("NU428", "line6150", 648.12)}},
    {"a changed credit rate changes line 5884, not the donation rate",
     {store("S9", "line16", "200"), store("NU428", "line25", "5"), holds("NU428", "line5884", 656.40),
      holds("NU428", "line27", 8)}},
    {"minimum tax and its carryover at 45 %",
     {store("S1", "line427", "1000"), store("T691", "line117", "2000"), holds("NU428", "line6154", 450),
      holds("NU428", "line47", 900), holds("NU428", "line48", 900)}},
    {"the entered credit never takes the tax below 0",
     {store("NU428", "line50", "300"), store("NU428", "line6229", "500"), holds("NU428", "line52", 0)}},
    {"the entered credit comes off last",
     {store("NU428", "line50", "300"), store("NU428", "line6229", "120"), holds("NU428", "line52", 180)}},

    {"young children count from the named rows",
     {// Named children born in 2011 or later count; Cal is too old, the
      // fourth row has no name, the fifth no year.
      typeIn("NU428", "child1_name", "Ana"), typeIn("NU428", "child1_year", "2011"),
      typeIn("NU428", "child2_name", "Ben"), typeIn("NU428", "child2_year", "2015"),
      typeIn("NU428", "child3_name", "Cal"), typeIn("NU428", "child3_year", "2010"),
      typeIn("NU428", "child4_name", ""), typeIn("NU428", "child4_year", "2016"),
      typeIn("NU428", "child5_name", "Dee"), typeIn("NU428", "child5_year", ""),
      holds("NU428", "line6371", 2), holds("NU428", "line5823", 2400), holds("NU428", "line5880", 15528),
      store("APPENDIX", "bankruptRate", "0.5"), holds("NU428", "line5823", 1200), store("ID", "rate", "0.5"),
      holds("NU428", "line5823", 600), typeIn("NU428", "child4_name", "Eve"), holds("NU428", "line6371", 3)}},

    spouse("1000", 12128),
    spouse("0", 13128),
    spouse("20000", 0,
           {store("APPENDIX", "bankruptRate", "0.5"), holdsExactly("NU428", "line5812", 0),
            typeIn("S1", "claim303", ""), holdsExactly("NU428", "line5812", 0)}),

    // In a year of bankruptcy the dependant amount takes the rate once.
    {"eligible dependant prorated by bankruptcy once",
     dependantParent() + std::vector<Step>{holds("NU428", "line5816_1", 13128), holds("NU428", "line5816", 13128),
      store("APPENDIX", "bankruptRate", "0.5"), holds("NU428", "line5816_1", 13128),
      holds("NU428", "line5816", 6564), holds("NU428", "line5804", 6564), store("S1", "line305_1", "3000"),
      holds("NU428", "line5816", 5064)}},  // 10,128 x 0.5

    {"part-year resident and bankruptcy prorate the credit lines",
     {store("ID", "rate", "0.5"), holds("NU428", "line5804", 6564), holds("NU428", "line5812_1", 6564),
      store("APPENDIX", "bankruptRate", "0.5"), copiesOf("S5A", 1), store("S5A", "chart5848_line7_2", "1000"),
      store("S5A", "chart2_amount5860", "4000"), store("S1", "line316", "8113"), holds("NU428", "line5804", 3282),
      holds("NU428", "line5848", 500), holds("NU428", "line5860", 1000), holds("NU428", "line5844", 3282)}},

    {"tax on split income only for a minor",
     splitIncomeOfAMinor("NU428") + std::vector<Step>{holds("NU428", "line41", 400)}},
};

using NU428Cases = Cases<NU428>;
TEST_P(NU428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NU428, NU428Cases, ::testing::ValuesIn(kCases), caseName);

// The form as the return files and the schedules know it: its fields, the
// lines with a method, the pages and the whole-dollar lines.
TEST_F(NU428, FieldsPagesAndMethods) {
  FormData* c = formShape("5014-C", 149, 75);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->field("line5880_noSpouse")->pageNum, 0);
  EXPECT_EQ(c->field("line5804")->pageNum, 1);
  EXPECT_EQ(c->field("line5804")->fieldDec, 0);
  EXPECT_EQ(c->field("line5824")->fieldDec, 2);
  EXPECT_EQ(c->field("col1_line1")->pageNum, 2);
  EXPECT_EQ(c->field("child10_SIN")->pageNum, 2);
  EXPECT_EQ(c->field("child10_SIN")->fieldType, FT_SIN);
  EXPECT_EQ(c->field("col4_line4")->fieldDec, 1);
  EXPECT_EQ(c->field("line5823")->fieldDec, 2);
  EXPECT_EQ(c->printNum(), 0);
}

TEST_F(NU428, EveryEntryIsAccepted) {
  EXPECT_EQ(type("NU428", "line6229", "100000"), "");
  EXPECT_EQ(type("NU428", "child1_name", "Ana"), "");
  EXPECT_TRUE(platform.alerts.empty());
}

}  // namespace
}  // namespace qbl::t1test
