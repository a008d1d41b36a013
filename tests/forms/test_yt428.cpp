// Form "YT428" on the shared 428 engine: the Schedule 1 amounts it takes as
// they stand, its bracket tax with the whole-dollar base taxes, the medical
// threshold, the territorial minimum tax, the political contribution credit,
// and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class YT428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("YT");
  }
  double yt(std::string_view field, int ret = 0) { return e->getNum(field, "YT428", 0, ret); }
  // An employee with this much employment income and nothing else: taxable
  // income is the same amount.
  void income(const char* amount, int ret = 0) {
    copies("T4", 1, ret);
    FieldData* f = e->findField("box14", "T4", 0, ret);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e->enterValue(*f, amount).accepted);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(YT428Test, IsTheTerritorysOwnFormNotTheStub) {
  const FormBase* t = e->tp(0).form("YT428");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->copyCount(), 1);
  EXPECT_EQ(t->copy(0)->fieldDatas.size(), 95u);
  EXPECT_EQ(t->copy(0)->printNum(), 0);
  checkAll({{"YT428", "line5804", 11635}, {"YT428", "line29", 0.064}, {"YT428", "col3_line4", 0.109},
            {"YT428", "col5_line2", 500000}, {"YT428", "col5_line6", 58357}});
}

TEST_F(YT428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"45916", 2938.624, 1},      // the bound stays in the lower column
      {"45916.01", 2939.0009, 2},  // one cent more: 2,939 + 9 % of a cent
      {"91831", 7071.35, 2},       // 45,915 x 9 % + 2,939
      {"91832", 7071.109, 3},      // 1 x 10.9 % + 7,071: a little less
      {"142353", 12577.898, 3},    // 50,522 x 10.9 % + 7,071
      {"142354", 12578.128, 4},
      {"500000", 58356.816, 4},  // 357,647 x 12.8 % + 12,578
      {"500000.01", 58357.0015, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("YT");
    income(r.income);
    EXPECT_NEAR(yt("line35"), std::stod(r.income), 0.005);
    EXPECT_NEAR(yt("line43"), r.tax, 0.005);
    expectOnlyColumn("YT428", 5, r.column);
  }
}

TEST_F(YT428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: the basic amount 11,635 and the Canada employment amount 1,178
  // from Schedule 1: 12,813 x 6.4 % = 820.032.
  // 12,000: 768.00 is less than the credits: no tax.
  // 13,000: 832.00 - 820.03 = 11.97.
  // 50,000: 4,084 x 9 % + 2,939 = 3,306.56 - 820.03 = 2,486.53.
  // 200,000: 57,647 x 12.8 % + 12,578 = 19,956.816 - 820.03 = 19,136.79.
  struct Row {
    const char* income;
    double line43, line57;
  };
  const Row rows[] = {
      {"12000", 768, 0},
      {"13000", 832, 11.97},
      {"50000", 3306.56, 2486.53},
      {"200000", 19956.82, 19136.79},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("YT");
    income(r.income);
    checkAll({{"YT428", "line5834", 1178},
              {"YT428", "line5880", 12813},
              {"YT428", "line6150", 820.03},
              {"YT428", "line43", r.line43},
              {"YT428", "line49", 820.03},
              {"YT428", "line50", r.line57},
              {"YT428", "line57", r.line57},
              {"T1206", "line33", r.line57}});
    EXPECT_NEAR(t1("line428"), r.line57, 0.005);
  }
}

TEST_F(YT428Test, CreditAmountsAreScheduleOneAmountsAsTheyStand) {
  // A part-year resident: only the basic amount and the child's tuition
  // transfer are prorated here.
  put("ID", "rate", "0.5");
  struct Line {
    const char* s1;
    const char* yt;
    const char* amount;
  };
  const Line lines[] = {
      {"line301", "line5808", "7225"}, {"line303", "line5812", "11635"}, {"line304", "line5814", "6883"},
      {"line305", "line5816", "11635"}, {"line307", "line5818", "300"},  {"line367", "line5825", "2150"},
      {"line308", "line5824", "2564.10"}, {"line310", "line5828", "100"}, {"line312", "line5832", "836.19"},
      {"line317", "line5829", "50"},    {"line363", "line5834", "1178"},  {"line364", "line5835", "400"},
      {"line313", "line5833", "1000"},  {"line314", "line5836", "2000"},  {"line316", "line5844", "8113"},
      {"line318", "line5848", "500"},   {"line319", "line5852", "250"},
  };
  for (const Line& l : lines) put("S1", l.s1, l.amount);
  for (const Line& l : lines) {
    SCOPED_TRACE(l.yt);
    EXPECT_NEAR(yt(l.yt), std::stod(l.amount), 0.005);
  }
  EXPECT_NEAR(yt("line5804"), 5817.5, 0.005);
  // The pension amount keeps no cap of its own: 2,000 stays 2,000.
  // Up to the pension amount: 5,817.50 + 7,225 + 11,635 + 6,883 + 11,635 +
  // 300 + 2,150 + 2,564.10 + 100 + 836.19 + 50 + 1,178 + 400 + 1,000 + 2,000.
  EXPECT_NEAR(yt("line5848_dependent"), 53773.79, 0.005);
  // And the disability amounts and the student loan interest: + 8,113 + 500 + 250.
  EXPECT_NEAR(yt("line5880_noSpouse"), 62636.79, 0.005);
  EXPECT_NEAR(yt("line5880"), 62636.79, 0.005);
  EXPECT_NEAR(yt("line5884"), 4008.75, 0.005);  // 62,636.79 x 6.4 %
}

TEST_F(YT428Test, BankruptcyProratesOnlyTheBasicAmount) {
  put("APPENDIX", "bankruptRate", "0.25");
  put("S1", "line301", "7225");
  checkAll({{"YT428", "line5804", 2908.75}, {"YT428", "line5808", 7225}});
}

TEST_F(YT428Test, MedicalExpensesAboveTheThresholdAndOtherDependants) {
  struct Row {
    const char* netIncome;
    double threshold, above;
  };
  // 3 % of net income, at most 2,268, off medical expenses of 3,000.
  const Row rows[] = {{"50000", 1500, 1500}, {"100000", 2268, 732}, {"75600", 2268, 732}};
  put("S1", "line330", "3000");
  put("S1", "line331", "500");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.netIncome);
    put("T1", "line236", r.netIncome);
    checkAll({{"YT428", "line5868", 3000},
              {"YT428", "line5868_1", r.threshold},
              {"YT428", "line5868_2", r.above},
              {"YT428", "line5872", 500},
              {"YT428", "line5876", r.above + 500},
              {"YT428", "line5876_1", r.above + 500}});
  }
  // Expenses under the threshold give no negative amount.
  put("S1", "line330", "1000");
  EXPECT_NEAR(yt("line5868_2"), 0, 0.005);
  // Computed for a return living elsewhere, the other dependants' line is 0.
  province("AB");
  FieldData* other = e->findField("line5872", "YT428", 0, 0);
  ASSERT_NE(other, nullptr);
  other->calculate();
  EXPECT_NEAR(yt("line5872"), 0, 0.005);
}

TEST_F(YT428Test, DonationsAndChildrensLines) {
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  // 200 x 6.4 % + 1,000 x 12.8 %.
  checkAll({{"YT428", "line31", 12.8}, {"YT428", "line32", 128}, {"YT428", "line5896", 140.8},
            {"YT428", "line6150", 744.64 + 140.8}});
  // The arts amount adds up the children's charts; the tuition transferred
  // from a child is prorated by residence.
  copies("S5A", 2);
  put("S5A", "chart2_amount5841", "500", 0, 0);
  put("S5A", "chart2_amount5841", "300", 0, 1);
  put("S5A", "chart2_amount5860", "4000", 0, 0);
  put("ID", "rate", "0.5");
  checkAll({{"YT428", "line5841", 800}, {"YT428", "line5860", 2000}});
}

TEST_F(YT428Test, TaxOnSplitIncomeIsForThoseUnder18) {
  put("T1206", "line21", "1000");
  struct Row {
    const char* born;
    double line6151;
  };
  const Row rows[] = {{"1999", 0}, {"2000", 1000}, {"0", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.born);
    put("ID", "DOB_year", r.born);
    EXPECT_NEAR(yt("line6151"), r.line6151, 0.005);
    EXPECT_NEAR(yt("line45"), yt("line43") + r.line6151, 0.005);
  }
}

TEST_F(YT428Test, ClosingLines) {
  income("50000");  // line 43: 3,306.56; credits 820.03
  // The carryover and the territorial minimum tax take 42.67 % of the federal amounts.
  put("S1", "line427", "1000");
  put("T691", "line117", "2000");
  checkAll({{"YT428", "line6154_1", 1000},
            {"YT428", "line6154", 426.7},
            {"YT428", "line49", 1246.73},
            {"YT428", "line50", 2059.83},
            {"YT428", "line51_1", 2000},
            {"YT428", "line51", 853.4},
            {"YT428", "line52", 2913.23},
            {"YT428", "line54", 2913.23},
            {"YT428", "line57", 2913.23}});
  // Political contributions up to 1,275 take the worksheet's credit; above,
  // the largest credit of 650.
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
    EXPECT_NEAR(yt("line56"), credit, 0.005);
    EXPECT_NEAR(yt("line57"), 2913.23 - credit, 0.005);
  }
  // The form has no limit of its own; only the amount rule refuses.
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type("YT428", "line6385", "-1"), "Amount in this field can't be negative.");
  // Credits larger than the tax: never a negative tax.
  put("YT428", "line54", "100");
  EXPECT_NEAR(yt("line57"), 0, 0.005);
  put("YT428", "line45", "500");
  EXPECT_NEAR(yt("line50"), 0, 0.005);
}

TEST_F(YT428Test, ForeignTaxCreditTakesTheLargestOfEachCountrySlot) {
  copies("T2036", 2);
  put("T2036", "amountCountry0", "300", 0, 0);
  put("T2036", "amountCountry0", "500", 0, 1);
  put("T2036", "amountCountry1", "100", 0, 1);
  EXPECT_NEAR(yt("line53"), 600, 0.005);
}

TEST_F(YT428Test, SpouseTransferOnlyForACouple) {
  if (!e->findField("line10", "YT(S2)", 0, 0)) GTEST_SKIP() << "waiting for form YT(S2)";
  enter("ID", "married", "X");
  put("APPENDIX", "bankruptRate", "0.5");
  put("YT(S2)", "line10", "1000");
  EXPECT_NEAR(yt("line5864"), 500, 0.005);
  EXPECT_NEAR(yt("line5880"), yt("line5880_noSpouse") + 500, 0.005);
  // Single, with no change of status: nothing comes across.
  enter("ID", "single", "X");
  put("YT(S2)", "line10", "1000");
  EXPECT_NEAR(yt("line5864"), 0, 0.005);
  EXPECT_EQ(e->findField("line5864", "YT428", 0, 0)->value, "0");
}

}  // namespace
}  // namespace qbl::t1test
