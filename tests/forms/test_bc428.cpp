// Form "BC428" on the shared 428 engine: British Columbia's credits (taken
// without the bankruptcy rate but for the eligible dependant), its bracket
// tax with the whole-dollar base taxes, the tax reduction for lower net
// incomes, the capped credits of page 3, the refusal of line 5843, and the
// final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <utility>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class BC428 : public Form428Test {
 protected:
  BC428() : Form428Test("BC", 0.0005) {}
};

constexpr BracketChart kChart{.form = "BC428", .taxable = "line39", .tax = "line47", .columns = 5,
                             .taxableTolerance = 0.005};

// Each line keeps its cents and the next reads them. Credits: 10,208 x
// 5.06 % = 516.5248, kept as 516.52. The reduction: 444 less 3.56 % of net
// income over 19,749, nothing from 32,221.
// 12,000: 607.20 - 516.52 = 90.68; the reduction of 444 wipes it.
// 25,000: 1,265.00 - 516.52 = 748.48; 5,251 x 3.56 % = 186.9356, kept as
// 186.94: 444 - 186.94 = 257.06 leaves 491.42.
// 50,000: 11,102 x 7.7 % + 1,968 = 2,822.854 (2,822.85) - 516.52 = 2,306.33.
// 200,000: 91,540 x 14.7 % + 8,525 = 21,981.38 - 516.52 = 21,464.86.
Case finalLine(const char* income, double line54, double line62, double line65, double line78) {
  return onWages(
      "final line", income,
      {holds("BC428", "line5880", 10208), holds("BC428", "line6150", 516.52), holds("BC428", "line54", line54),
       holds("BC428", "line58", line54), holds("BC428", "line62", line62), holds("BC428", "line65", line65),
       holds("BC428", "line78", line78), holds("T1206", "line34", line78), holds("T1", "line428", line78)});
}

Case reduction(const char* netIncome, double line59, double line60, double line62, double line64, double line65) {
  return {std::string("tax reduction on a net income of ") + netIncome,
          {store("T1", "line236", netIncome), holds("BC428", "line59", line59), holds("BC428", "line60", line60),
           holds("BC428", "line62", line62), holds("BC428", "line64", line64), holds("BC428", "line65", line65)}};
}

// 9,614 less the spouse's income, at most 8,740; a year of bankruptcy
// changes nothing.
Case spouse(const char* spouseIncome, double amount, const std::vector<Step>& then = {}) {
  const std::vector<Step> expect{holds("BC428", "line5812", amount), store("APPENDIX", "bankruptRate", "0.5"),
                                 holds("BC428", "line5812", amount)};
  return spouseAmount(spouseIncome, expect + then);
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "38898", 1968.24, 1),    // 1,968.2388: the bound stays in the lower column
    bracket(kChart, "38899", 1968.08, 2),    // 1 x 7.7 % + 1,968 = 1,968.077: a little less
    bracket(kChart, "77797", 4963.22, 2),    // 38,899 x 7.7 % + 1,968 = 4,963.223
    bracket(kChart, "77798", 4963.11, 3),    // 1 x 10.5 % + 4,963 = 4,963.105: less again
    bracket(kChart, "89320", 6172.92, 3),    // 11,523 x 10.5 % + 4,963 = 6,172.915
    bracket(kChart, "89321", 6173.12, 4),    // 1 x 12.29 % + 6,173 = 6,173.1229: here a little more
    bracket(kChart, "108460", 8525.31, 4),   // 19,140 x 12.29 % + 6,173 = 8,525.306
    bracket(kChart, "108461", 8525.15, 5),   // 1 x 14.7 % + 8,525 = 8,525.147
    bracket(kChart, "200000", 21981.38, 5),  // 91,540 x 14.7 % + 8,525

    finalLine("12000", 90.68, 0, 444, 0),
    finalLine("25000", 748.48, 5251, 257.06, 491.42),
    finalLine("50000", 2306.33, 0, 0, 2306.33),
    finalLine("200000", 21464.86, 0, 0, 21464.86),

    // The tax reduction for lower net incomes.
    reduction("19749", 444, 19749, 0, 0, 444),
    reduction("20000", 444, 20000, 251, 8.94, 435.06),                // 8.9356 kept as 8.94
    reduction("32220.99", 444, 32220.99, 12471.99, 444.00, 0),  // 444.002844: the rate takes it all
    reduction("32221", 0, 0, 0, 0, 0),

    {"alone: the basic amount only",
     {holds("BC428", "line5804", 10208), holds("BC428", "line5880", 10208), holds("BC428", "line5884", 516.52)}},
    {"pension 1,500 is capped at 1,000", {store("S1", "line314", "1500"), holds("BC428", "line5836", 1000)}},
    {"medical threshold on 100,000 is capped at 2,122",
     {store("T1", "line236", "100000"), holds("BC428", "line5868_1", 2122)}},
    {"disability: British Columbia's own amount", {store("S1", "line316", "8113"), holds("BC428", "line5844", 7656)}},
    {"volunteers and adoption from Schedule 1",
     {store("S1", "line362", "3000"), store("S1", "line395", "3000"), store("S1", "line313", "1200"),
      holds("BC428", "line5830", 3000), holds("BC428", "line5845", 3000), holds("BC428", "line5833", 1200),
      holds("BC428", "line5848_dependent", 17408), holds("BC428", "line5880", 17408)}},
    {"donations: 200 at 5.06 % and 1,000 at 14.7 %",
     {store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("BC428", "line33", 10.12),
      holds("BC428", "line34", 147), holds("BC428", "line5896", 157.12), holds("BC428", "line36", 673.64)}},
    {"a changed credit rate changes line 5884, not the donation rate",
     {store("S9", "line16", "200"), store("BC428", "line31", "6"), holds("BC428", "line5884", 612.48),
      holds("BC428", "line33", 10.12)}},
    {"training credit: a quarter of the expenses",
     {store("BC428", "line5898_1", "1000"), holds("BC428", "line5898", 250), holds("BC428", "line6150", 766.52)}},
    {"logging: a third of the logging tax",
     {store("APPENDIX", "BCLoggingIncome", "5000"), store("APPENDIX", "BCLoggingTax", "600"), store("S1", "federal_logging_tax_credit", "500"),
      holds("BC428", "line67", 200)}},
    {"logging: half the federal credit",
     {store("APPENDIX", "BCLoggingIncome", "5000"), store("APPENDIX", "BCLoggingTax", "900"), store("S1", "federal_logging_tax_credit", "500"),
      holds("BC428", "line67", 250)}},
    {"political contributions over 1,150", {store("BC428", "line6040", "1150.01"), holds("BC428", "line71", 500)}},
    {"investment credits together at most 2,000",
     {store("BC428", "line6045", "1500"), store("BC428", "line6047", "1000"), holds("BC428", "line75", 2000)}},
    {"investment credits of exactly 2,000",
     {store("BC428", "line6045", "1500"), store("BC428", "line6047", "500"), holds("BC428", "line75", 2000)}},
    {"minimum tax at 33.7 %, never below 0",
     {store("T691", "line117", "-100"), holds("BC428", "line55_1", 0), holds("BC428", "line55", 0)}},
    {"minimum tax carryover at 33.7 %", {store("S1", "line427", "1000"), holds("BC428", "line6154", 337)}},

    {"caregiver and infirm amounts from the dependants",
     {copiesOf("S5A", 2), store("S5A", "chart2_amount5838", "1000", 0, 0),
      store("S5A", "chart2_amount5838", "600", 0, 1), store("S5A", "chart2_amount5841", "400", 0, 1),
      holds("BC428", "line5838", 1600), holds("BC428", "line5842", 800), holds("BC428", "line5841", 400)}},

    spouse("5000", 4614),
    spouse("0", 8740),
    spouse("9614", 0, {typeIn("S1", "claim303", ""), holdsExactly("BC428", "line5812", 0)}),

    // In a year of bankruptcy only the eligible dependant takes the rate, and
    // once: 8,740 x 0.5 = 4,370, not the 2,185 of a cap prorated as well.
    {"bankruptcy rate on the eligible dependant only and once",
     dependantParent() + std::vector<Step>{holds("BC428", "line5816_1", 9614), holds("BC428", "line5816", 8740),
      store("APPENDIX", "bankruptRate", "0.5"), store("S1", "line316", "8113"), holds("BC428", "line5816", 4370),
      holds("BC428", "line5804", 10208), holds("BC428", "line5844", 7656), holds("BC428", "line5812", 0),
      // Below the cap the rate also applies once: 9,614 - 3,000 = 6,614 at 0.5.
      typeIn("S5A", "chart2_net_income", "3000"), holds("BC428", "line5816_2", 3000),
      holds("BC428", "line5816", 3307),
      // A spouse amount leaves no dependant amount.
      typeIn("ID", "spouse_net_income", "0"), typeIn("S1", "claim303", "X"), holdsSome("BC428", "line5812"),
      holdsExactly("BC428", "line5816", 0)}},

    {"part-year resident prorates by residence alone",
     {store("ID", "rate", "0.5"), store("APPENDIX", "line5263", "1000"), typeIn("ID", "married", "X"),
      typeIn("ID", "spouse_net_income", "0"), typeIn("S1", "claim303", "X"), holds("BC428", "line5804", 5104),
      holds("BC428", "line5812_1", 4807), holds("BC428", "line5812_2", 1000), holds("BC428", "line5812", 3807),
      store("APPENDIX", "line5263", "0"),
      holds("BC428", "line5812", 4370)}},  // 4,807 capped at 8,740 x 0.5

    {"resident-only lines and no bankruptcy rate",
     {copiesOf("S5A", 1), store("S5A", "chart5848_line7_2", "1000"), store("S5A", "chart5872_line3", "700"),
      store("S5A", "chart2_amount5860", "5000"), store("APPENDIX", "bankruptRate", "0.5"),
      holds("BC428", "line5848", 1000), holds("BC428", "line5872", 700), holds("BC428", "line5860", 5000)}},

    {"tax on split income only for a minor",
     splitIncomeOfAMinor("BC428") + std::vector<Step>{holds("BC428", "line49", 400)}},
};

using BC428Cases = Cases<BC428>;
TEST_P(BC428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(BC428, BC428Cases, ::testing::ValuesIn(kCases), caseName);

// The form as the return files and the schedules know it: its fields, the
// lines with a method, the pages and the whole-dollar lines.
TEST_F(BC428, FieldsPagesAndMethods) {
  FormData* c = formShape("5010-C", 126, 103);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->field("line5880_noSpouse")->pageNum, 0);
  EXPECT_EQ(c->field("line5804")->pageNum, 1);
  EXPECT_EQ(c->field("line5804")->fieldDec, 0);
  EXPECT_EQ(c->field("line5824")->fieldDec, 2);
  EXPECT_EQ(c->field("col1_line1")->pageNum, 2);
  EXPECT_EQ(c->field("line69")->pageNum, 3);
  EXPECT_EQ(c->field("line5843")->fieldDec, 2);
  EXPECT_EQ(c->field("col4_line4")->fieldDec, 2);
  EXPECT_EQ(c->field("col5_line4")->fieldDec, 1);
  EXPECT_EQ(c->printNum(), 0);
}

TEST_F(BC428, CoachingAmountIsRefusedOver500) {
  EXPECT_EQ(type("BC428", "line5843", "500"), "");
  EXPECT_EQ(type("BC428", "line5843", "500.01"), "Line 5843 can't be greater than 500.");
  run({holds("BC428", "line5843", 500).within(0.005), holds("BC428", "line5880", 10708).within(0.005)});
  // Every other line takes any amount.
  EXPECT_EQ(type("BC428", "line6040", "5000"), "");
}

}  // namespace
}  // namespace qbl::t1test
