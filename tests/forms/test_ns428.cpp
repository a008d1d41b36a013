// Form "NS428" on the shared 428 engine: Nova Scotia's bracket tax, the
// low-income tax reduction on family net income, the young-children amount,
// the one-per-couple basic reduction and the final line reaching T1 line 428.
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class NS428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NS");
  }
  double ns(std::string_view field, int ret = 0) { return e->getNum(field, "NS428", 0, ret); }
  void income(const char* amount) {
    copies("T4", 1);
    FieldData* f = e->findField("box14", "T4", 0, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e->enterValue(*f, amount).accepted);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(NS428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* taxable;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"-500", 0, 1},              // held in the first column, taxed nothing
      {"29590", 2600.96, 1},       // the bound stays in the lower column
      {"29590.01", 2601.00, 2},    // 0.01 x 14.95 % + 2,601
      {"150000", 22637, 4},          // 57,000 x 17.5 % + 12,662
      {"150001", 22637.21, 5},       // 1 x 21 % + 22,637
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.taxable);
    put("NS428", "line31", r.taxable);
    EXPECT_NEAR(ns("line39"), r.tax, 0.005);
    expectOnlyColumn("NS428", 5, r.column);
  }
}

TEST_F(NS428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 8,481 x 8.79 % = 745.48.
  // 18,000: 1,582.20 - 745.48 = 836.72; reduction 300 - 5 % x 3,000 = 150.
  // 50,000: 20,410 x 14.95 % + 2,601 = 5,652.30 - 745.48; no reduction left.
  // 200,000: 50,000 x 21 % + 22,637 = 33,137.00 - 745.48.
  struct Row {
    const char* income;
    double line39, line46, line69, line80;
  };
  const Row rows[] = {
      {"18000", 1582.20, 836.72, 150, 686.72},
      {"50000", 5652.30, 4906.82, 0, 4906.82},
      {"200000", 33137.00, 32391.52, 0, 32391.52},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NS");
    income(r.income);
    checkAll({{"NS428", "line6150", 745.48},
              {"NS428", "line39", r.line39},
              {"NS428", "line46", r.line46},
              {"NS428", "line69", r.line69},
              {"NS428", "line80", r.line80},
              {"T1", "line428", r.line80}});
  }
}

TEST_F(NS428Test, LowIncomeReductionOnFamilyIncome) {
  put("NS428", "line50", "2000");
  put("NS428", "line6197", "300");
  enter("NS428", "line6099", "2");
  put("NS428", "line56", "25000");
  checkAll({{"NS428", "line63", 930}, {"NS428", "line68", 500}, {"NS428", "line69", 430}, {"NS428", "line70", 1570}});
  put("NS428", "line56", "15000");
  checkAll({{"NS428", "line68", 0}, {"NS428", "line69", 930}});
}

TEST_F(NS428Test, FurtherCreditsAreCappedAndTakenInTurn) {
  put("NS428", "line70", "5000");
  enter("NS428", "line6210", "1200");
  enter("NS428", "line6098", "400");
  enter("NS428", "line6238_1", "15000");
  checkAll({{"NS428", "line6210_1", 750}, {"NS428", "line72", 4250}, {"NS428", "line74", 4150},
            {"NS428", "line6238", 2000}, {"NS428", "line76", 2150}, {"NS428", "line80", 2150}});
}

TEST_F(NS428Test, AgeReductionBelowItsIncomeLimit) {
  struct Row {
    const char* age, *taxable;
    double line79, line80;
  };
  const Row rows[] = {
      {"1000", "23999.49", 1000, 500}, {"1000", "23999.5", 0, 1500}, {"0", "10000", 0, 1500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.age) + " " + r.taxable);
    put("WS", "line301_line1", r.age);
    put("NS428", "line31", r.taxable);
    put("NS428", "line78", "1500");  // after the tax it would replace
    checkAll({{"NS428", "line79", r.line79}, {"NS428", "line80", r.line80}});
  }
  put("WS", "line301_line1", "1000");
  put("NS428", "line31", "100");
  put("NS428", "line78", "400");
  EXPECT_EQ(ns("line80"), 0);
}

TEST_F(NS428Test, YoungChildrenCountByMonth) {
  enter("NS428", "child1_month1", "12");
  enter("NS428", "child2_month1", "5");
  checkAll({{"NS428", "total_month", 17}, {"NS428", "line6372", 17}, {"NS428", "line5823", 1700}});
}

TEST_F(NS428Test, BasicReductionNeedsAge14) {
  put("ID", "DOB_year", "2004");
  EXPECT_EQ(type("NS428", "line6195", "0"), "You must be 14 or older to claim line 6195.");
  put("ID", "DOB_year", "2003");
  EXPECT_EQ(type("NS428", "line6195", "300"), "");
}

TEST_F(NS428Test, BirthYearUnder14ClearsTheBasicReduction) {
  // Entering the birth year on ID takes back a claim the form started with,
  // and the reductions built on it with it.
  enter("ID", "married", "X");
  enter("ID", "spouse_net_income", "0");
  checkAll({{"NS428", "line6195", 300}, {"NS428", "line6197", 300}, {"NS428", "line61", 600}});
  enter("ID", "DOB_year", "2004");
  checkAll({{"NS428", "line6195", 0}, {"NS428", "line6197", 0}, {"NS428", "line61", 0}});
}

TEST_F(NS428Test, OneBasicReductionPerCouple) {
  joint();
  province("NS", 1);
  put("NS428", "line6195", "300", 1);
  platform.alerts.clear();
  enter("NS428", "line6195", "0");
  EXPECT_TRUE(platform.alerts.empty());
  enter("NS428", "line6195", "300");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  EXPECT_EQ(ns("line6195"), 0);
  // Once the spouse gives it up, the claim stands.
  put("NS428", "line6195", "0", 1);
  platform.alerts.clear();
  enter("NS428", "line6195", "300");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(ns("line6195"), 300);
}

}  // namespace
}  // namespace qbl::t1test
