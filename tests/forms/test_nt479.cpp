// Form "NT479": the Northwest Territories cost of living credit from the
// NT(WS) chart, the supplement one person of a couple claims for both, the
// checks of its entries, and what form ID writes into it. Incomes are T4
// employment income, so net income is the same amount; the chart gives 2.6 %
// of the first 12,000, then 312 plus 1.25 % up to 48,000, then 762 plus 1 %.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class NT479Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    resident();
  }
  void resident(int ret = 0) {
    province("NT", ret);
    enter("ID", "DOB_year", "1970", ret);
  }
  void income(const char* amount, int ret = 0) {
    copies("T4", 1, ret);
    enter("T4", "box14", amount, ret);
  }
  double nt(std::string_view field, int ret = 0) { return e->getNum(field, "NT479", 0, ret); }
  // The stored text (a money field reads back as "%f" through getText).
  std::string text(std::string_view field, int ret = 0) {
    const FieldData* f = fieldOf("NT479", field, ret);
    return f ? f->value : std::string();
  }
  void checkAll(const std::vector<Check>& checks, int ret = 0) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy, ret), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(NT479Test, CreditAndSupplementOfOnePerson) {
  struct Row {
    const char* what;
    std::vector<Step> steps;
    double line6250, line6247, line9, line12, line6249, line6251;
  };
  const std::vector<Row> rows = {
      // 10,000 x 2.6 % = 260; the supplement tops it up to the 350 of line 7.
      {"single, 10,000", {{"T4", "box14", "10000"}}, 260, 0, 350, 260, 90, 350},
      // 762 + 1 % x 32,000 = 1,082, capped.
      {"single, 80,000", {{"T4", "box14", "80000"}}, 942, 0, 350, 942, 0, 942},
      // 312 + 1.25 % x 8,000 = 412 covers more than the supplement.
      {"single, 20,000", {{"T4", "box14", "20000"}}, 412, 0, 350, 412, 0, 412},
      // No credit, a typed supplement of 1,000: the total stays at the cap.
      {"supplement typed", {{"NT479", "line7", "1000"}}, 0, 0, 1000, 0, 1000, 942},
      // Married on a single return: the spouse's part of the supplement and the
      // spouse's credit typed by hand. 700 - (260 + 100) = 340.
      {"married, spouse's credit typed",
       {{"T4", "box14", "10000"}, {"ID", "married", "X"}, {"NT479", "line6248", "100"}},
       260,
       350,
       700,
       360,
       340,
       600},
      // A pre-bankruptcy return has neither the credit nor the spouse's part;
      // the person's own supplement still counts.
      {"pre-bankruptcy",
       {{"T4", "box14", "10000"}, {"ID", "married", "X"}, {"APPENDIX", "preBankrupt", "X"}},
       0,
       0,
       350,
       0,
       350,
       350},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    resident();
    copies("T4", 1);
    for (const Step& s : r.steps) enter(s.form, s.field, s.text);
    checkAll({{"NT479", "line6250", r.line6250},
              {"NT479", "line6247", r.line6247},
              {"NT479", "line9", r.line9},
              {"NT479", "line12", r.line12},
              {"NT479", "line6249", r.line6249},
              {"NT479", "line6251", r.line6251},
              {"T1", "line479", r.line6251}});
  }
}

TEST_F(NT479Test, ForeignPensionDeductionsComeOffTheChartIncome) {
  // 10,000 of wages and 2,000 of foreign pension: net income 12,000, less
  // 15 % x 1,000 + 50 % x 1,000 = 650 gives 11,350 x 2.6 % = 295.10.
  income("10000");
  enter("APPENDIX", "line115_1", "1000");
  enter("APPENDIX", "line115_1_1", "1000");
  checkAll({{"NT479", "line1", 12000},
            {"NT479", "line6054_1", 650},
            {"NT479", "line5", 11350},
            {"NT479", "line6250", 295.10}});
  // A further deduction typed comes off as well: 11,000 x 2.6 % = 286.
  enter("NT479", "line6054", "350");
  checkAll({{"NT479", "line5", 11000}, {"NT479", "line6250", 286}});
}

TEST_F(NT479Test, CoupleClaimsTheSupplementOnce) {
  // A earns 10,000 (credit 260), B 5,000 (credit 130). A claims for both:
  // 350 + 350 - (260 + 130) = 310, and A's total 260 + 310 = 570.
  enter("ID", "married", "X");
  income("10000");
  ASSERT_EQ(nt("line7"), 350);
  resident(1);
  enter("ID", "married", "X", 1);
  income("5000", 1);
  joint();
  // Both start with the claim. Adding the spouse's return from the editor
  // writes 0 into B's (territories479.qbl takes that road); written here as
  // the editor writes it.
  ASSERT_EQ(nt("line7", 1), 350);
  e->setFieldValue("0", "line7", "NT479", 0, 1);
  checkAll({{"NT479", "line6247", 350},
            {"NT479", "line9", 700},
            {"NT479", "line6248", 130},
            {"NT479", "line12", 390},
            {"NT479", "line6249", 310},
            {"NT479", "line6251", 570}},
           0);
  checkAll({{"NT479", "line6247", 0},
            {"NT479", "line6248", 0},
            {"NT479", "line6249", 0},
            {"NT479", "line6251", 130},
            {"T1", "line479", 130}},
           1);

  // While A holds the claim B can enter nothing, not even 0.
  EXPECT_EQ(type("NT479", "line7", "0", 1), "You can't claim the credit since your spouse has claimed.");
  EXPECT_EQ(type("NT479", "line7", "350", 1), "You can't claim the credit since your spouse has claimed.");
  // Once A gives it up, B claims, and the credits change sides.
  enter("NT479", "line7", "0");
  enter("NT479", "line7", "350", 1);
  checkAll({{"NT479", "line6248", 0}, {"NT479", "line6249", 0}, {"NT479", "line6251", 260}}, 0);
  checkAll({{"NT479", "line6248", 260}, {"NT479", "line6249", 310}, {"NT479", "line6251", 440}}, 1);
}

TEST_F(NT479Test, RefusedEntries) {
  // The spouse's credit needs a spouse.
  EXPECT_EQ(type("NT479", "line6248", "100"), "You must be married or living common-law. (form ID)");
  enter("ID", "common_law", "X");
  EXPECT_EQ(type("NT479", "line6248", "100"), "");

  // The supplement needs an adult. Born in 2000 before the form is first
  // used, the starting claim is there but none of it counts, and it cannot be
  // typed again.
  fresh();
  enter("ID", "DOB_year", "2000");
  province("NT");
  ASSERT_EQ(nt("line7"), 350);
  EXPECT_EQ(nt("line6249"), 350);
  EXPECT_EQ(nt("line6249_1"), 0);
  EXPECT_EQ(nt("line6251"), 0);
  EXPECT_EQ(type("NT479", "line7", "350"), "You must be 18 or older to claim line 7.");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(type("NT479", "line7", "350"), "");
  EXPECT_EQ(nt("line6251"), 350);
}

TEST_F(NT479Test, ASpouseElsewhereHoldsNoClaim) {
  // The spouse lives in Alberta: their copy of the form was never used, so
  // nothing of it stands in the way.
  enter("ID", "married", "X");
  province("AB", 1);
  joint();
  EXPECT_EQ(type("NT479", "line7", "200"), "");
  EXPECT_EQ(nt("line9"), 550);
}

TEST_F(NT479Test, FormIdClearsTheClaimAndTheSpousesCredit) {
  income("10000");
  enter("ID", "married", "X");
  enter("NT479", "line6248", "100");
  ASSERT_EQ(nt("line6251"), 600);
  // The marriage ends: the spouse's credit goes.
  enter("ID", "single", "X");
  EXPECT_EQ(text("line6248"), "0");
  EXPECT_EQ(nt("line6247"), 0);
  EXPECT_EQ(nt("line6251"), 350);
  // A year of birth under 18: the claim goes.
  enter("ID", "DOB_year", "2005");
  EXPECT_EQ(text("line7"), "0");
  EXPECT_EQ(nt("line6251"), 260);
}

TEST_F(NT479Test, PrintedAndClearedForTheNextClient) {
  income("10000");
  ASSERT_EQ(nt("line6251"), 350);
  FormData* copy = e->tp(0).form("NT479")->copy(0);
  EXPECT_EQ(copy->printNum(), 0);
  e->clearForms();
  EXPECT_EQ(e->getDisp("line6251", "NT479"), "");
  EXPECT_EQ(e->getDisp("line5", "NT479"), "");
}

}  // namespace
}  // namespace qbl::t1test
