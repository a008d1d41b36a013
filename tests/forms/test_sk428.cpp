// Form "SK428" on the shared 428 engine: Saskatchewan's credits, its bracket
// tax with the whole-dollar base taxes, the credits down to line 61, the
// page-3 credits with their unused part, the limits on entered lines, and the
// final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class SK428 : public Form428Test {
 protected:
  SK428() : Form428Test("SK", 0.001) {}
  // A person born in 1980.
  void open() override {
    Form428Test::open();
    enter("ID", "DOB_year", "1980");
  }
};

constexpr BracketChart kChart{.form = "SK428", .taxable = "line33", .tax = "line41", .columns = 3};

// Each line is stored in cents. Credits: 16,065 x 10.75 % = 1,726.99.
// 16,065: the tax is the credit itself, nothing is left.
// 17,000 x 10.75 % = 1,827.50 - 1,726.99 = 100.51.
// 50,000: 4,775 x 12.75 % = 608.81 + 4,862 = 5,470.81 - 1,726.99 = 3,743.82.
// 200,000: 70,786 x 14.75 % = 10,440.94 + 15,570 = 26,010.94 - 1,726.99
// = 24,283.95.
Case finalLine(const char* income, double line41, double line70) {
  return onWages(
      "final line", income,
      {holds("SK428", "line5880", 16065), holds("SK428", "line5880_1", 16065), holds("SK428", "line6150", 1726.99),
       holds("SK428", "line41", line41), holds("SK428", "line45", line41), holds("SK428", "line49", 1726.99),
       holds("SK428", "line61", line70), holds("SK428", "line64", line70), holds("SK428", "line70", line70),
       holds("T1206", "line34", line70), holds("T1", "line428", line70)});
}

// The spouse amount needs the spouse's income entered (nullptr: never).
Case spouse(const char* spouseIncome, double amount) {
  return spouseAmount(spouseIncome, {holds("SK428", "line5812", amount)});
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "45225", 4861.69, 1),    // the bound stays in the lower column
    bracket(kChart, "45226", 4862.13, 2),    // 1 x 12.75 % + 4,862
    bracket(kChart, "129214", 15570.60, 2),  // 83,989 x 12.75 % + 4,862
    bracket(kChart, "129215", 15570.15, 3),  // 1 x 14.75 % + 15,570: a little less
    bracket(kChart, "150000", 18635.94, 3),  // 20,786 x 14.75 % + 15,570

    finalLine("16065", 1726.99, 0),
    finalLine("17000", 1827.50, 100.51),
    finalLine("50000", 5470.81, 3743.82),
    finalLine("200000", 26010.94, 24283.95),

    // Half a year: the basic amount, the spouse base and its cap are halved,
    // and the spouse's income comes from the appendix.
    {"part-year resident spouse amount",
     {store("ID", "rate", "0.5"), typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "0"),
      typeIn("S1", "claim303", "X"), store("APPENDIX", "line5263", "1000"), holds("SK428", "line5804", 8032.5),
      holds("SK428", "line5812_1", 8836), holds("SK428", "line5812_2", 1000), holds("SK428", "line5812_3", 7836),
      holds("SK428", "line5812", 7836), store("APPENDIX", "line5263", "0"),
      holds("SK428", "line5812_3", 8032.5)}},  // held at the halved cap

    spouse("0", 16065),
    spouse("5000", 12672),
    spouse("17672", 0),
    spouse(nullptr, 0),

    // The eligible dependant, in a year of bankruptcy: the capped amount takes
    // the bankruptcy rate once (16,065 x 0.5), not twice as the cap and the
    // product each applied it.
    {"eligible dependant prorated by bankruptcy once",
     dependantParent() + std::vector<Step>{holds("SK428", "line5816_1", 17672), holds("SK428", "line5816", 16065),
      store("APPENDIX", "bankruptRate", "0.5"), holds("SK428", "line5816", 8032.5),
      // Below the cap the rate also applies once: 17,672 - 3,000 = 14,672 at 0.5.
      store("S1", "line305_1", "3000"), holds("SK428", "line5816", 7336),
      // Married but separated in the year the amount stays, until the spouse
      // amount is claimed.
      typeIn("ID", "married", "X"), typeIn("APPENDIX", "currYearSeparation", "X"), holds("SK428", "line5816", 7336),
      typeIn("ID", "spouse_net_income", "0"), typeIn("S1", "claim303", "X"), holds("SK428", "line5812", 8032.5),
      holdsExactly("SK428", "line5816", 0)}},

    {"children and senior amounts",
     {typeIn("SK428", "line6370", "2"), holds("SK428", "line5821", 12188),
      // A year of death alone is not a date: still computed.
      typeIn("ID", "deceased_year", "2017"), holds("SK428", "line5821", 12188), typeIn("ID", "deceased_month", "6"),
      typeIn("ID", "deceased_day", "30"), holdsExactly("SK428", "line5821", 0), holdsExactly("SK428", "line5822", 0),
      store("WS", "line301_line1", "7225"), holds("SK428", "line5822", 1292), store("APPENDIX", "bankruptRate", "0.5"),
      holds("SK428", "line5822", 646)}},

    {"credit lines",
     {store("S1", "line314", "1500"), holds("SK428", "line5836", 1000), store("S1", "line316", "8113"),
      holds("SK428", "line5844", 9464), store("T1", "line236", "100000"), holds("SK428", "line5868_1", 2268),
      store("T1", "line236", "50000"), holds("SK428", "line5868_1", 1500),
      // Other dependants' medical expenses come from Schedule 1, never prorated.
      store("S1", "line331", "700"), store("APPENDIX", "bankruptRate", "0.5"), holds("SK428", "line5872", 700),
      typeIn("SK428", "line5837", "10000"), holds("SK428", "line5848_dependent", 16065 * 0.5 + 10000 + 1000),
      // 200 x 10.75 % + 1,000 x 14.75 %.
      store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("SK428", "line5896", 169)}},

    {"dependant chart lines take the bankruptcy rate",
     {copiesOf("S5A", 1), store("S5A", "chart5820_line5", "300"), store("S5A", "chart5840_line5", "400"),
      store("S5A", "chart5848_line7_2", "1000"), store("APPENDIX", "bankruptRate", "0.5"),
      holds("SK428", "line5820", 150), holds("SK428", "line5840", 200), holds("SK428", "line5848", 500)}},

    {"credits down to line 61",
     {wages("50000"),  // line 54: 3,743.82
      // Political contributions over $1,275 give the most, $650.
      typeIn("SK428", "line6368", "2000"), holds("SK428", "line56", 650), holds("SK428", "line57", 3093.82),
      // Two venture capital credits are held together at $1,000.
      typeIn("SK428", "line58", "800"), typeIn("SK428", "line59", "700"), holds("SK428", "line6374", 1000),
      holds("SK428", "line61", 2093.82),
      // Half the minimum tax carryover and half the additional tax.
      store("S1", "line427", "400"), store("T691", "line108", "1000"), store("T691", "line111", "400"),
      holds("SK428", "line6154", 200), holds("SK428", "line49", 1926.99), holds("SK428", "line50", 3543.82),
      holds("SK428", "line51", 300), holds("SK428", "line52", 3843.82)}},

    {"page three credits and their unused part",
     {store("SK428", "line61", "4000"), typeIn("SK428", "line63", "1000"), typeIn("SK428", "line6360", "2500"),
      typeIn("SK428", "line66", "1000"), holds("SK428", "line64", 3000), holds("SK428", "line67", 3500),
      holds("SK428", "line68", 0), holds("SK428", "line70", 0), holds("SK428", "line71", 3500),
      holds("SK428", "line72", 3000), holds("SK428", "line73", 500), typeIn("SK428", "line66", "0"),
      holds("SK428", "line68", 500), holds("SK428", "line70", 500), holds("SK428", "line73", 0)}},

    {"tax on split income only for a minor",
     {store("T1206", "line21", "400"), holdsExactly("SK428", "line6151", 0), typeIn("ID", "DOB_year", "2000"),
      holds("SK428", "line6151", 400), holds("SK428", "line45", 400)}},
};

using SK428Cases = Cases<SK428>;
TEST_P(SK428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(SK428, SK428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(SK428, EnteredLinesAreRefusedPastTheirLimits) {
  struct Row {
    const char* field;
    const char* text;
    const char* refusal;  // "" when accepted
  };
  const Row rows[] = {
      {"line5837", "10000", ""},
      {"line5837", "10000.01", "Line 5837 can't be greater than $10,000."},
      {"line58", "1000", ""},
      {"line58", "1000.01", "Line 58 can't be greater than $1,000."},
      {"line59", "1000", ""},
      {"line59", "1000.01", "Line 59 can't be greater than $1,000."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " " + r.text);
    EXPECT_EQ(type("SK428", r.field, r.text), r.refusal);
  }
}

// Lines 6361 to 6363 are held together to the tax the page-3 credits reduce
// (line 72), where the limit used to read a line the form does not have and
// refused every positive amount.
TEST_F(SK428, Lines6361To6363HeldToTheTaxOfLine72) {
  const std::string kTooMuch = "Sum of lines 6361, 6362 and 6363 can't be greater than line 77.";
  run({store("SK428", "line61", "4000"), typeIn("SK428", "line63", "1000"),  // line 72: 3,000
       holds("SK428", "line72", 3000)});
  EXPECT_EQ(type("SK428", "line6361", "1000"), "");
  EXPECT_EQ(type("SK428", "line6362", "1500"), "");
  EXPECT_EQ(type("SK428", "line6363", "500.01"), kTooMuch);
  EXPECT_EQ(type("SK428", "line6363", "500"), "");
  EXPECT_EQ(type("SK428", "line6361", "1000.01"), kTooMuch);
  run({holds("SK428", "line6361", 1000)});

  // No tax: nothing but 0.
  restart();
  EXPECT_EQ(type("SK428", "line6362", "0.01"), kTooMuch);
  EXPECT_EQ(type("SK428", "line6362", "0"), "");
}

}  // namespace
}  // namespace qbl::t1test
