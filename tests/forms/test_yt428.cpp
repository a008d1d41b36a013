// Form "YT428" on the shared 428 engine: the Schedule 1 amounts it takes as
// they stand, its bracket tax with the whole-dollar base taxes, the medical
// threshold, the territorial minimum tax, the political contribution credit,
// and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class YT428 : public Form428Test {
 protected:
  YT428() : Form428Test("YT", 0.005) {}
};

constexpr BracketChart kChart{.form = "YT428", .taxable = "line35", .tax = "line43", .columns = 5};

// Credits: the basic amount 11,635 and the Canada employment amount 1,178
// from Schedule 1: 12,813 x 6.4 % = 820.032.
// 12,000: 768.00 is less than the credits: no tax.
// 13,000: 832.00 - 820.03 = 11.97.
// 50,000: 4,084 x 9 % + 2,939 = 3,306.56 - 820.03 = 2,486.53.
// 200,000: 57,647 x 12.8 % + 12,578 = 19,956.816 - 820.03 = 19,136.79.
Case finalLine(const char* income, double line43, double line57) {
  return onWages(
      "final line", income,
      {holds("YT428", "line5834", 1178), holds("YT428", "line5880", 12813), holds("YT428", "line6150", 820.03),
       holds("YT428", "line43", line43), holds("YT428", "line49", 820.03), holds("YT428", "line50", line57),
       holds("YT428", "line57", line57), holds("T1206", "line33", line57), holds("T1", "line428", line57)});
}

// A part-year resident: only the basic amount and the child's tuition
// transfer are prorated here; every other amount is Schedule 1's as it stands.
Case scheduleOneAmounts() {
  struct Line {
    const char* s1;
    const char* yt;
    const char* amount;
  };
  static const Line lines[] = {
      {"line301", "line5808", "7225"},    {"line303", "line5812", "11635"}, {"line304", "line5814", "6883"},
      {"line305", "line5816", "11635"},   {"line307", "line5818", "300"},   {"line367", "line5825", "2150"},
      {"line308", "line5824", "2564.10"}, {"line310", "line5828", "100"},   {"line312", "line5832", "836.19"},
      {"line317", "line5829", "50"},      {"line363", "line5834", "1178"},  {"line364", "line5835", "400"},
      {"line313", "line5833", "1000"},    {"line314", "line5836", "2000"},  {"line316", "line5844", "8113"},
      {"line318", "line5848", "500"},     {"line319", "line5852", "250"},
  };
  std::vector<Step> steps{store("ID", "rate", "0.5")};
  for (const Line& l : lines) steps.push_back(store("S1", l.s1, l.amount));
  for (const Line& l : lines) steps.push_back(holds("YT428", l.yt, std::stod(l.amount)));
  return {"credit amounts are Schedule 1's amounts as they stand",
          steps + std::vector<Step>{holds("YT428", "line5804", 5817.5),
                                    // The pension amount keeps no cap of its own: 2,000 stays 2,000.
                                    // Up to the pension amount: 5,817.50 + 7,225 + 11,635 + 6,883 +
                                    // 11,635 + 300 + 2,150 + 2,564.10 + 100 + 836.19 + 50 + 1,178 +
                                    // 400 + 1,000 + 2,000.
                                    holds("YT428", "line5848_dependent", 53773.79),
                                    // And the disability amounts and the student loan interest: +
                                    // 8,113 + 500 + 250.
                                    holds("YT428", "line5880_noSpouse", 62636.79), holds("YT428", "line5880", 62636.79),
                                    holds("YT428", "line5884", 4008.75)}};  // 62,636.79 x 6.4 %
}

// 3 % of net income, at most 2,268, off medical expenses of 3,000.
Case medical(const char* netIncome, double threshold, double above) {
  return {std::string("medical expenses on a net income of ") + netIncome,
          {store("S1", "line330", "3000"), store("S1", "line331", "500"), store("T1", "line236", netIncome),
           holds("YT428", "line5868", 3000), holds("YT428", "line5868_1", threshold),
           holds("YT428", "line5868_2", above), holds("YT428", "line5872", 500),
           holds("YT428", "line5876", above + 500), holds("YT428", "line5876_1", above + 500)}};
}

// On 50,000 of wages (line 43: 3,306.56; credits 820.03) the carryover and
// the territorial minimum tax take 42.67 % of the federal amounts.
const std::vector<Step> kClosingLines = {
    wages("50000"), store("S1", "line427", "1000"), store("T691", "line117", "2000"),
    holds("YT428", "line6154_1", 1000), holds("YT428", "line6154", 426.7), holds("YT428", "line49", 1246.73),
    holds("YT428", "line50", 2059.83), holds("YT428", "line51_1", 2000), holds("YT428", "line51", 853.4),
    holds("YT428", "line52", 2913.23), holds("YT428", "line54", 2913.23), holds("YT428", "line57", 2913.23)};

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "45916", 2938.624, 1),      // the bound stays in the lower column
    bracket(kChart, "45916.01", 2939.0009, 2),  // one cent more: 2,939 + 9 % of a cent
    bracket(kChart, "91831", 7071.35, 2),       // 45,915 x 9 % + 2,939
    bracket(kChart, "91832", 7071.109, 3),      // 1 x 10.9 % + 7,071: a little less
    bracket(kChart, "142353", 12577.898, 3),    // 50,522 x 10.9 % + 7,071
    bracket(kChart, "142354", 12578.128, 4),
    bracket(kChart, "500000", 58356.816, 4),  // 357,647 x 12.8 % + 12,578
    bracket(kChart, "500000.01", 58357.0015, 5),

    finalLine("12000", 768, 0),
    finalLine("13000", 832, 11.97),
    finalLine("50000", 3306.56, 2486.53),
    finalLine("200000", 19956.82, 19136.79),

    scheduleOneAmounts(),

    {"bankruptcy prorates only the basic amount",
     {store("APPENDIX", "bankruptRate", "0.25"), store("S1", "line301", "7225"), holds("YT428", "line5804", 2908.75),
      holds("YT428", "line5808", 7225)}},

    medical("50000", 1500, 1500),
    medical("100000", 2268, 732),
    medical("75600", 2268, 732),

    {"donations and children's lines",
     {store("S9", "line16", "200"), store("S9", "line17", "1000"),
      // 200 x 6.4 % + 1,000 x 12.8 %.
      holds("YT428", "line31", 12.8), holds("YT428", "line32", 128), holds("YT428", "line5896", 140.8),
      holds("YT428", "line6150", 744.64 + 140.8),
      // The arts amount adds up the children's charts; the tuition
      // transferred from a child is prorated by residence.
      copiesOf("S5A", 2), store("S5A", "chart2_amount5841", "500", 0, 0),
      store("S5A", "chart2_amount5841", "300", 0, 1),
      store("S5A", "chart2_amount5860", "4000", 0, 0), store("ID", "rate", "0.5"), holds("YT428", "line5841", 800),
      holds("YT428", "line5860", 2000)}},

    {"carryover and territorial minimum tax", kClosingLines},

    {"foreign tax credit takes the largest of each country slot",
     {copiesOf("T2036", 2), store("T2036", "amountCountry0", "300", 0, 0),
      store("T2036", "amountCountry0", "500", 0, 1),
      store("T2036", "amountCountry1", "100", 0, 1), holds("YT428", "line53", 600)}},
};

using YT428Cases = Cases<YT428>;
TEST_P(YT428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(YT428, YT428Cases, ::testing::ValuesIn(kCases), caseName);

TEST_F(YT428, IsTheTerritorysOwnFormNotTheStub) {
  const FormBase* t = e->tp(0).form("YT428");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->copyCount(), 1);
  EXPECT_EQ(t->copy(0)->fieldDatas.size(), 95u);
  EXPECT_EQ(t->copy(0)->printNum(), 0);
  run({holds("YT428", "line5804", 11635), holds("YT428", "line29", 0.064), holds("YT428", "col3_line4", 0.109),
       holds("YT428", "col5_line2", 500000), holds("YT428", "col5_line6", 58357)});
}

TEST_F(YT428, MedicalExpensesUnderTheThresholdAndOtherDependantsElsewhere) {
  run({store("S1", "line330", "3000"), store("S1", "line331", "500"), store("T1", "line236", "75600"),
       // Expenses under the threshold give no negative amount.
       store("S1", "line330", "1000"), holds("YT428", "line5868_2", 0),
       // Computed for a return living elsewhere, the other dependants' line is 0.
       livesIn("AB")});
  FieldData* other = e->findField("line5872", "YT428", 0, 0);
  ASSERT_NE(other, nullptr);
  other->calculate();
  run({holds("YT428", "line5872", 0)});
}

TEST_F(YT428, TaxOnSplitIncomeIsForThoseUnder18) {
  put("T1206", "line21", "1000");
  struct Row {
    const char* born;
    double line6151;
  };
  const Row rows[] = {{"1999", 0}, {"2000", 1000}, {"0", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.born);
    put("ID", "DOB_year", r.born);
    EXPECT_NEAR(line("line6151"), r.line6151, 0.005);
    EXPECT_NEAR(line("line45"), line("line43") + r.line6151, 0.005);
  }
}

// Political contributions up to 1,275 take the worksheet's credit; above, the
// largest credit of 650.
TEST_F(YT428, PoliticalContributionAndClosingLines) {
  run(kClosingLines);
  auto worksheet = [this] {
    double v = 0;
    for (const char* f : {"line56_col1_line7", "line56_col2_line7", "line56_col3_line7"})
      if (e->findField(f, "YT(WS)", 0, 0)) v += e->getNum(f, "YT(WS)", 0, 0);
    return v;
  };
  struct Row {
    const char* given;
    bool top;
  };
  const Row rows[] = {{"1275", false}, {"1275.01", true}, {"100000", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.given);
    EXPECT_EQ(type("YT428", "line6385", r.given), "");
    const double credit = r.top ? 650 : worksheet();
    EXPECT_NEAR(line("line56"), credit, 0.005);
    EXPECT_NEAR(line("line57"), 2913.23 - credit, 0.005);
  }
  // The form has no limit of its own; only the amount rule refuses.
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type("YT428", "line6385", "-1"), "Amount in this field can't be negative.");
  // Credits larger than the tax: never a negative tax.
  run({store("YT428", "line54", "100"), holds("YT428", "line57", 0), store("YT428", "line45", "500"),
       holds("YT428", "line50", 0)});
}

TEST_F(YT428, SpouseTransferOnlyForACouple) {
  if (!e->findField("line10", "YT(S2)", 0, 0)) GTEST_SKIP() << "waiting for form YT(S2)";
  enter("ID", "married", "X");
  put("APPENDIX", "bankruptRate", "0.5");
  put("YT(S2)", "line10", "1000");
  EXPECT_NEAR(line("line5864"), 500, 0.005);
  EXPECT_NEAR(line("line5880"), line("line5880_noSpouse") + 500, 0.005);
  // Single, with no change of status: nothing comes across.
  enter("ID", "single", "X");
  put("YT(S2)", "line10", "1000");
  EXPECT_NEAR(line("line5864"), 0, 0.005);
  EXPECT_EQ(e->findField("line5864", "YT428", 0, 0)->value, "0");
}

}  // namespace
}  // namespace qbl::t1test
