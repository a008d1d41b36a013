// Form "PE428" on the shared 428 engine: the island's credits, its bracket
// tax with the whole-dollar base taxes, the surtax, the low-income tax
// reduction and the part of it left over for the spouse, the one claim per
// couple, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class PE428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("PE");
  }
  double pe(std::string_view field, int ret = 0) { return e->getNum(field, "PE428", 0, ret); }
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

TEST_F(PE428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"31984", 3134.432, 1},    // the bound stays in the lower column
      {"31985", 3134.138, 2},    // 1 x 13.8 % + 3,134: a little less
      {"63969", 7547.93, 2},     // 31,985 x 13.8 % + 3,134
      {"100000", 13565.177, 3},  // 36,031 x 16.7 % + 7,548
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("PE");
    income(r.income);
    EXPECT_NEAR(pe("line32"), std::stod(r.income), 0.005);
    EXPECT_NEAR(pe("line40"), r.tax, 0.005);
    expectOnlyColumn("PE428", 3, r.column);
  }
}

TEST_F(PE428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 8,160 x 9.8 % = 799.68. Reduction claim 350 less 5 % of family
  // income over 17,000.
  // 10,000: 980.00 - 799.68 = 180.32; the reduction of 350 wipes it and
  // leaves 169.68 over.
  // 18,000: 1,764.00 - 799.68 = 964.32; reduction 350 - 50 = 300 leaves 664.32.
  // 50,000: 18,016 x 13.8 % + 3,134 = 5,620.208 - 799.68 = 4,820.528.
  // 200,000: 136,031 x 16.7 % + 7,548 = 30,265.177 - 799.68 = 29,465.497;
  // surtax 10 % x 16,965.497 = 1,696.5497.
  struct Row {
    const char* income;
    double line47, line50, line73, line83, line87;
  };
  const Row rows[] = {
      {"10000", 180.32, 0, 350, 0, 169.68},
      {"18000", 964.32, 0, 300, 664.32, 0},
      {"50000", 4820.528, 0, 0, 4820.528, 0},
      {"200000", 29465.497, 1696.5497, 0, 31162.0467, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("PE");
    income(r.income);
    checkAll({{"PE428", "line6150", 799.68},
              {"PE428", "line47", r.line47},
              {"PE428", "line50", r.line50},
              {"PE428", "line73", r.line73},
              {"PE428", "line83", r.line83},
              {"PE428", "line87", r.line87},
              {"T1206", "line34", r.line83}});
    EXPECT_NEAR(t1("line428"), r.line83, 0.01);
  }
}

TEST_F(PE428Test, SurtaxStartsAbove12500) {
  struct Row {
    const char* line49;
    double line50;
  };
  const Row rows[] = {{"12500", 0}, {"15000", 250}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line49);
    put("PE428", "line49", r.line49);
    EXPECT_NEAR(pe("line50"), r.line50, 0.005);
    EXPECT_NEAR(pe("line51"), std::stod(r.line49) + r.line50, 0.005);
  }
}

TEST_F(PE428Test, LowIncomeReductionClaims) {
  // A married claimant aged 65 or more with a spouse born in 1952 whose net
  // income was entered and two children; family income 20,000.
  enter("ID", "married", "X");
  enter("ID", "spouse_DOB_year", "1952");
  enter("ID", "spouse_net_income", "0");
  put("WS", "line301_line1", "7225");
  enter("PE428", "line6099", "2");
  put("PE428", "line59", "20000");
  checkAll({{"PE428", "line6339", 350},
            {"PE428", "line6336", 250},
            {"PE428", "line6340", 350},
            {"PE428", "line6337", 250},
            {"PE428", "line6341", 0},
            {"PE428", "line6099_1", 600},
            {"PE428", "line67", 1800},
            {"PE428", "line72", 150},
            {"PE428", "line73", 1650}});
  // Without the basic claim nothing else is claimed.
  enter("PE428", "line6339", "0");
  checkAll({{"PE428", "line67", 0}, {"PE428", "line73", 0}});
}

TEST_F(PE428Test, CreditLines) {
  enter("PE428", "child1_months", "12");
  enter("PE428", "child2_months", "5");
  checkAll({{"PE428", "total_children_months", 17}, {"PE428", "line6372", 17}, {"PE428", "line5823", 1700}});
  put("S1", "line314", "2000");
  EXPECT_NEAR(pe("line5836"), 1000, 0.005);
  put("T1", "line236", "60000");
  EXPECT_NEAR(pe("line5868_1"), 1678, 0.005);
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  EXPECT_NEAR(pe("line5896"), 186.6, 0.005);
}

TEST_F(PE428Test, EnteredLinesAreRefusedPastTheirLimits) {
  EXPECT_EQ(type("PE428", "line5850", "500"), "");
  EXPECT_EQ(type("PE428", "line5850", "500.01"), "Line 5850 can't be greater than $500.");
  EXPECT_EQ(type("PE428", "line6342", "100"), "You can't claim both line 6339 and 6342.");
  enter("PE428", "line6339", "0");
  EXPECT_EQ(type("PE428", "line6342", "100"),
            "You must be married or living common law to claim the credit. (form ID)");
  enter("PE428", "line6350", "5000");
  enter("PE428", "line81", "4000");
  EXPECT_NEAR(pe("line82"), 7000, 0.005);
  put("S1", "line362", "10");
  EXPECT_NEAR(pe("line6351"), 500, 0.005);
}

TEST_F(PE428Test, OneBasicClaimPerCouple) {
  // A single return makes no check.
  enter("PE428", "line6339", "300");
  EXPECT_NEAR(pe("line6339"), 300, 0.005);
  EXPECT_TRUE(platform.alerts.empty());

  fresh();
  province("PE");
  joint();
  province("PE", 1);
  // The taxpayer's own tax takes the whole reduction: nothing left over.
  income("50000");
  EXPECT_NEAR(pe("line6342", 1), 0, 0.005);
  enter("PE428", "line6339", "0", 1);
  EXPECT_TRUE(platform.alerts.empty());
  enter("PE428", "line6339", "300", 1);
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  EXPECT_NEAR(pe("line6339", 1), 0, 0.005);
  EXPECT_NEAR(pe("line6339", 0), 350, 0.005);
}

TEST_F(PE428Test, BecomingSingleClearsTheTransferredReduction) {
  // On a single return the spouse's left-over reduction is typed in; once
  // the ID says single, it is cleared and line 53 is line 51 again.
  enter("ID", "married", "X");
  put("PE428", "line51", "400");
  enter("PE428", "line6339", "0");
  enter("PE428", "line6342", "150");
  checkAll({{"PE428", "line6342", 150}, {"PE428", "line53", 250}});
  enter("ID", "single", "X");
  checkAll({{"PE428", "line6342", 0}, {"PE428", "line53", 400}});
}

TEST_F(PE428Test, LeftOverReductionGoesToTheSpouse) {
  joint();
  province("PE", 1);
  income("50000", 1);
  put("PE428", "line51", "400");
  put("PE428", "line73", "1000");
  EXPECT_NEAR(pe("line74"), 0, 0.005);
  EXPECT_NEAR(pe("line87"), 600, 0.005);
  EXPECT_NEAR(pe("line6342", 1), 600, 0.005);
  EXPECT_NEAR(pe("line53", 1), pe("line51", 1) - 600, 0.005);
  EXPECT_GT(pe("line51", 1), 600);
}

}  // namespace
}  // namespace qbl::t1test
