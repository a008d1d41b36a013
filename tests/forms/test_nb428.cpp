// Form "NB428" on the shared 428 engine: New Brunswick's credits, its bracket
// tax, the low-income tax reduction (one claim per couple, its unused part
// passed to the spouse), the entry limits, and the final line reaching T1
// line 428 through "T1206". Amounts are those a preparer works out on the
// printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class NB428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NB");
  }
  double nb(std::string_view field, int ret = 0) { return e->getNum(field, "NB428", 0, ret); }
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

TEST_F(NB428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"41059", 3974.51, 1},   // 41,059 x 9.68 %
      {"42059", 4123.20, 2},   // 1,000 x 14.82 % + 3,975
      {"51059", 5457.00, 2},   // 10,000 x 14.82 % + 3,975
      {"152100", 21865.99, 4},  // 18,593 x 17.84 % + 18,549
      {"152101", 21866.20, 5},  // 1 x 20.3 % + 21,866
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NB");
    income(r.income);
    EXPECT_NEAR(nb("line37"), r.tax, 0.005);
    expectOnlyColumn("NB428", 5, r.column);
  }
}

TEST_F(NB428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 9,895 x 9.68 % = 957.84.
  // 18,000: 1,742.40 - 957.84 = 784.56; reduction 641 - 3 % x (18,000 -
  // 16,513) = 596.39 leaves 188.17.
  // 50,000: 8,941 x 14.82 % + 3,975 = 5,300.06, less 957.84 = 4,342.22; the
  // reduction is used up by the income.
  // 200,000: 47,900 x 20.3 % + 21,866 = 31,589.70, less 957.84 = 30,631.86.
  struct Row {
    const char* income;
    double line41, line68, line76;
  };
  const Row rows[] = {
      {"18000", 784.56, 596.39, 188.17},
      {"50000", 4342.22, 0, 4342.22},
      {"200000", 30631.86, 0, 30631.86},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NB");
    income(r.income);
    checkAll({{"NB428", "line6150", 957.84},
              {"NB428", "line41", r.line41},
              {"NB428", "line68", r.line68},
              {"NB428", "line76", r.line76},
              {"T1206", "line34", r.line76},
              {"T1", "line428", r.line76}});
  }
}

TEST_F(NB428Test, CreditLines) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;  // "FORM field" and text
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"alone: the basic amount only", {}, {{"NB428", "line5804", 9895}, {"NB428", "line5812", 0}}},
      {"pension 1,500 is capped at 1,000", {{"S1 line314", "1500"}}, {{"NB428", "line5836", 1000}}},
      {"pension 1,000 stays", {{"S1 line314", "1000"}}, {{"NB428", "line5836", 1000}}},
      {"medical threshold on 100,000 is capped at 2,239", {{"T1 line236", "100000"}}, {{"NB428", "line5868_1", 2239}}},
      {"medical threshold on 50,000 is 3 %", {{"T1 line236", "50000"}}, {{"NB428", "line5868_1", 1500}}},
      {"disability: New Brunswick's own amount", {{"S1 line316", "8113"}}, {{"NB428", "line5844", 8011}}},
      {"donations: 200 at 9.68 % and 1,000 at 17.95 %",
       {{"S9 line16", "200"}, {"S9 line17", "1000"}},
       {{"NB428", "line25", 19.36}, {"NB428", "line26", 179.50}, {"NB428", "line5896", 198.86}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    province("NB");
    for (const auto& [key, text] : r.entries) {
      const std::string k = key;
      put(k.substr(0, k.find(' ')), k.substr(k.find(' ') + 1), text);
    }
    checkAll(r.checks);
  }
}

TEST_F(NB428Test, SpouseAmount) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  const Row rows[] = {{"0", 8402}, {"841", 8402}, {"5000", 4243}, {"9243", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    fresh();
    province("NB");
    enter("ID", "married", "X");
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(nb("line5812"), r.amount, 0.005);
  }
}

TEST_F(NB428Test, LowIncomeReductionForACouple) {
  // Adjusted net income 26,513: 3 % of 10,000 over the threshold comes off.
  put("NB428", "line57", "26513");
  checkAll({{"NB428", "line62", 641}, {"NB428", "line67", 300}, {"NB428", "line68", 341}});
  // With the spouse and an eligible dependant claimed: three amounts, at most two.
  enter("ID", "married", "X");
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  put("S1", "line305", "1000");
  checkAll({{"NB428", "line6158", 641}, {"NB428", "line6159", 641}, {"NB428", "line62", 1282}});
  // A spouse in prison brings no amount of their own.
  enter("NB428", "spouse_in_prison", "X");
  checkAll({{"NB428", "line6158", 0}, {"NB428", "line62", 1282}});
  // No basic claim, no other amount.
  enter("NB428", "line6157", "0");
  checkAll({{"NB428", "line6158", 0}, {"NB428", "line6159", 0}, {"NB428", "line62", 0}});
}

TEST_F(NB428Test, EntryLimits) {
  EXPECT_EQ(type("NB428", "line6167", "2000"), "");
  EXPECT_EQ(type("NB428", "line6167", "2000.01"), "Line 6167 can't be greater than $2000.");
  EXPECT_NEAR(nb("line6167"), 2000, 0.005);
  // The basic reduction is claimed: the spouse's unused part can't be too.
  EXPECT_EQ(type("NB428", "line6156", "100"), "You can't claim both line 6156 and 6157.");
  enter("NB428", "line6157", "0");
  enter("NB428", "line6156", "100");
  EXPECT_EQ(type("NB428", "line6157", "641"), "You can't claim both line 6156 and 6157.");
}

// A couple: the one with the smaller income claims the reduction; what their
// own tax leaves unused lowers the other's tax. The two returns read each
// other's line 79 without recomputing without end.
TEST_F(NB428Test, UnusedReductionPassesToTheSpouse) {
  income("8000");
  enter("ID", "married", "X");
  joint();
  province("NB", 1);
  enter("ID", "married", "X", 1);
  income("20000", 1);
  // As the navigation adds the spouse's return while this one claims.
  put("NB428", "line6157", "0", 1);
  // Family income 28,000: 641 - 3 % x 11,487 = 296.39, none of it used by a
  // tax of 774.40 under credits of 957.84.
  EXPECT_NEAR(nb("line57"), 28000, 0.005);
  EXPECT_NEAR(nb("line49"), 0, 0.005);
  EXPECT_NEAR(nb("line68"), 296.39, 0.005);
  EXPECT_NEAR(nb("line79"), 296.39, 0.005);
  // The spouse: 1,936.00 - 957.84 = 978.16, less the 296.39 passed over.
  EXPECT_NEAR(nb("line6156", 1), 296.39, 0.005);
  EXPECT_NEAR(nb("line51", 1), 681.77, 0.005);
  EXPECT_NEAR(nb("line76", 1), 681.77, 0.005);
  EXPECT_NEAR(t1("line428", 1), 681.77, 0.005);
  EXPECT_NEAR(nb("line6156"), 0, 0.005);
  // The claim moves to the spouse: nothing is left over for this return.
  enter("NB428", "line6157", "0");
  EXPECT_NEAR(nb("line6156", 1), 0, 0.005);
  enter("NB428", "line6157", "641", 1);
  EXPECT_NEAR(nb("line68", 1), 296.39, 0.005);
  EXPECT_NEAR(nb("line76", 1), 681.77, 0.005);
  EXPECT_NEAR(nb("line6156"), 0, 0.005);
  // One claim per couple.
  platform.alerts.clear();
  enter("NB428", "line6157", "641");
  EXPECT_EQ(nb("line6157"), 0);
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
}

}  // namespace
}  // namespace qbl::t1test
