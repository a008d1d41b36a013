// Form "NL428" on the shared 428 engine: the bracket tax with whole-dollar
// base taxes, the low-income tax reduction and its left-over part passed to
// the spouse, the levy by bands, and the final line reaching T1 line 428
// through "T1206". Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class NL428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NL");
  }
  double nl(std::string_view field, int ret = 0) { return e->getNum(field, "NL428", 0, ret); }
  // An employee with this much employment income and nothing else.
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

TEST_F(NL428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;
  };
  const Row rows[] = {
      {"0", 0, 1},
      {"35851", 3119.04, 1},    // 35,851 x 8.7 % = 3,119.037
      {"35852", 3119.14, 2},    // 1 x 14.5 % + 3,119 = 3,119.145, held below the half cent
      {"200000", 29875.84, 5},  // 20,786 x 18.3 % + 26,072 = 29,875.838
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NL");
    income(r.income);
    EXPECT_NEAR(nl("line41"), r.tax, 0.005);
    for (int col = 2; col <= 5; ++col) {
      const std::string line1 = "col" + std::to_string(col) + "_line1";
      EXPECT_EQ(nl(line1) != 0, col == r.column) << line1;
    }
  }
}

TEST_F(NL428Test, LevyRisesByBandsAndStopsAtItsCap) {
  struct Row {
    const char* income;
    double levy;
  };
  const Row rows[] = {
      {"50000", 0},      {"50001", 0.1},    {"55000", 100},     {"55001", 100.1},   {"80000", 600},
      {"85000", 700},    {"100000", 700},   {"100001", 700.1},  {"600000", 1700},   {"600001", 1700.1},
      {"1000000", 1800},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NL");
    income(r.income);
    EXPECT_NEAR(nl("line85"), r.levy, 0.005);
  }
}

TEST_F(NL428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 8,978 x 8.7 % = 781.086.
  // 22,000: 1,914.00 - 781.086 = 1,132.914; reduction 812 - 16 % x 2,589
  // = 397.76 leaves 735.154; no levy.
  // 52,000: 16,149 x 14.5 % + 3,119 = 5,460.605 - 781.086 = 4,679.519; no
  // reduction; levy 100 (10 % of 2,000, at most 100).
  // 200,000: 29,875.838 - 781.086 = 29,094.752; levy 900 + 100.
  struct Row {
    const char* income;
    double line64, line83, line85, line86;
  };
  const Row rows[] = {
      {"22000", 1132.914, 397.76, 0, 735.154},
      {"52000", 4679.519, 0, 100, 4779.519},
      {"200000", 29094.752, 0, 1000, 30094.752},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NL");
    income(r.income);
    checkAll({{"NL428", "line6150", 781.086},
              {"NL428", "line64", r.line64},
              {"NL428", "line83", r.line83},
              {"NL428", "line85", r.line85},
              {"NL428", "line86", r.line86},
              {"T1", "line428", r.line86}});
  }
}

TEST_F(NL428Test, LowIncomeReductionShrinksOverTheThreshold) {
  // 20,000: 812 - 16 % x 589 = 717.76 against 1,740 - 781.086 = 958.914.
  income("20000");
  EXPECT_NEAR(nl("line79"), 19411, 0.005);
  EXPECT_NEAR(nl("line83"), 717.76, 0.005);
  EXPECT_NEAR(nl("line84"), 241.154, 0.005);
  // 812 / 16 % = 5,075 over the threshold: none left at 24,486.
  income("24486");
  EXPECT_NEAR(nl("line83"), 0, 0.005);
}

TEST_F(NL428Test, ValidationRefusesTheOverLimitVentureCredit) {
  EXPECT_EQ(type("NL428", "line6190", "75000"), "");
  EXPECT_EQ(type("NL428", "line6190", "75000.01"), "Line 6190 can't be greater than $75,000.");
}

TEST_F(NL428Test, LeftOverReductionPassesToTheSpouseAndSettles) {
  joint();
  province("NL", 1);
  // The taxpayer's reduction of 812 is larger than the 784.914 of tax
  // (1,566 - 781.086): 27.086 is left over for the spouse.
  income("18000");
  income("52000", 1);
  EXPECT_NEAR(nl("line84"), 0, 0.005);
  EXPECT_NEAR(nl("line89"), 27.086, 0.005);
  EXPECT_NEAR(nl("line6186", 1), 27.086, 0.005);
  // 4,679.519 - 27.086 = 4,652.433, plus the levy of 100.
  EXPECT_NEAR(nl("line66", 1), 4652.433, 0.005);
  EXPECT_NEAR(nl("line86", 1), 4752.433, 0.005);
  // The spouse has nothing left over, so nothing comes back.
  EXPECT_NEAR(nl("line89", 1), 0, 0.005);
  EXPECT_NEAR(nl("line6186"), 0, 0.005);
  // A raise of the taxpayer's income leaves nothing over: the spouse's line
  // follows back to 0.
  income("30000");
  EXPECT_NEAR(nl("line89"), 0, 0.005);
  EXPECT_NEAR(nl("line6186", 1), 0, 0.005);
  EXPECT_NEAR(nl("line86", 1), 4779.519, 0.005);
}

TEST_F(NL428Test, OneBasicReductionPerCouple) {
  joint();
  province("NL", 1);
  income("52000");
  income("52000", 1);
  ASSERT_NEAR(nl("line6187"), 812, 0.005);
  platform.alerts.clear();
  EXPECT_EQ(type("NL428", "line6187", "0", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type("NL428", "line6187", "812", 1), "");
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], "You cannot claim the credit since your spouse has claimed.");
  EXPECT_NEAR(nl("line6187", 1), 0, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
