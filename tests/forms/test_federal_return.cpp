// The whole federal return with its real forms: an amount entered on a slip or
// a T1 line goes through total, net and taxable income, Schedule 1 and the
// worksheet to the refund or balance owing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Enters amounts as text into named fields of a running engine and reads the recalculated numbers
// back from other forms. Tests share one path: enter() goes through field() to the engine, and
// num() then reads the result lines. Return 0 is the taxpayer and return 1 the spouse. Every test
// starts with a new engine, but the cases looped over inside a test share one, so an entry stays
// until it is typed over.
class FederalReturn : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  // The engine is given the address of platform, so platform has to be declared before it: members
  // are destroyed in reverse order, and the engine goes first.
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};

  // A missing form skips the test before the engine is started, since GTEST_SKIP returns from
  // SetUp and the test body is then not run.
  void SetUp() override {
    for (const char* form : {"ID", "T1", "WS", "S1", "APPENDIX"})
      if (!registeredFormType(form)) GTEST_SKIP() << "form " << form << " is not built in yet";
    e.startUp();
    e.initDone = true;
  }

  // Looks in copy 0 of the form. A wrong name throws, which fails the test with the name in the
  // message instead of dereferencing null.
  FieldData& field(std::string_view form, std::string_view name, int ret = 0) {
    FieldData* f = e.findField(name, form, 0, ret);
    if (!f) throw std::runtime_error("no field " + std::string(form) + " " + std::string(name));
    return *f;
  }
  std::string enter(std::string_view form, std::string_view name, std::string_view text, int ret = 0) {
    return e.enterValue(field(form, name, ret), text).message;
  }
  double num(std::string_view form, std::string_view name, int ret = 0) { return field(form, name, ret).numValue; }
};

TEST_F(FederalReturn, SupportPaymentsAloneGiveTheBalanceOwing) {
  ASSERT_EQ(enter("T1", "line128", "45,916"), "");
  EXPECT_DOUBLE_EQ(num("T1", "line150"), 45916);
  EXPECT_DOUBLE_EQ(num("T1", "line236"), 45916);
  EXPECT_DOUBLE_EQ(num("T1", "line260"), 45916);
  EXPECT_DOUBLE_EQ(num("S1", "line44"), 6887.40);
  EXPECT_DOUBLE_EQ(num("S1", "line300"), 11635);
  EXPECT_DOUBLE_EQ(num("S1", "line350"), 1745.25);
  EXPECT_DOUBLE_EQ(num("S1", "line429"), 5142.15);
  EXPECT_DOUBLE_EQ(num("S1", "line420"), 5142.15);
  EXPECT_DOUBLE_EQ(num("T1", "line420"), 5142.15);
  EXPECT_DOUBLE_EQ(num("T1", "line428"), 0);
  EXPECT_DOUBLE_EQ(num("T1", "line435"), 5142.15);
  EXPECT_DOUBLE_EQ(num("T1", "line482"), 0);
  EXPECT_DOUBLE_EQ(num("T1", "line484"), 0);
  EXPECT_DOUBLE_EQ(num("T1", "line485"), 5142.15);
  EXPECT_EQ(field("T1", "line485").dispValue, "5,142.15");
  // The spouse's return is untouched.
  EXPECT_DOUBLE_EQ(num("T1", "line485", 1), 0);
  // The basic credit is there even without income; it exceeds the tax of 0, and the balance stays
  // at 0 instead of going negative.
  EXPECT_DOUBLE_EQ(num("S1", "line350", 1), 1745.25);
}

// Pairs of incomes one cent apart sit on both sides of each bracket edge. The higher column starts
// from a whole-dollar base, so tax can fall slightly: 45,916 gives 6,887.40, while 45,916.01 gives
// 6,887 + 0.01 x 20.5 %, rounded to 6,887.00. The last case, 10,000, has 1,500 of tax against
// 1,745.25 of credit, hence a balance of 0.
TEST_F(FederalReturn, TaxBracketEdges) {
  struct Case {
    const char* income;
    int column;
    double line44;
    double line485;  // line44 less the basic personal amount credit of 1745.25
  } cases[] = {
      {"45916", 1, 6887.40, 5142.15},        {"45916.01", 2, 6887.00, 5141.75},
      {"91831", 2, 16299.58, 14554.33},      {"91831.01", 3, 16300.00, 14554.75},
      {"142353", 3, 29435.72, 27690.47},     {"142353.01", 4, 29436.00, 27690.75},
      {"202800", 4, 46965.63, 45220.38},     {"202800.01", 5, 46965.00, 45219.75},
      {"250000", 5, 62541.00, 60795.75},     {"10000", 1, 1500.00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    enter("T1", "line128", c.income);
    EXPECT_DOUBLE_EQ(num("T1", "line260"), leadingNumber(c.income));
    EXPECT_DOUBLE_EQ(num("S1", "line44"), c.line44);
    // Only the column of the bracket may hold the income. The engine is not reset between cases,
    // so this also shows that the column used before has been emptied.
    for (int col = 1; col <= 5; ++col) {
      const std::string line1 = "col" + std::to_string(col) + "_line1";
      EXPECT_DOUBLE_EQ(num("S1", line1), col == c.column ? leadingNumber(c.income) : 0) << line1;
    }
    EXPECT_DOUBLE_EQ(num("T1", "line485"), c.line485);
  }
}

TEST_F(FederalReturn, QuebecResidentGetsTheAbatement) {
  enter("T1", "line128", "45916");
  ASSERT_EQ(enter("ID", "dec31_province", "QC"), "");
  ASSERT_EQ(e.currProvince, "QC");
  EXPECT_DOUBLE_EQ(num("S1", "line47_QC"), 6887.40);
  EXPECT_DOUBLE_EQ(num("S1", "line53_QC"), 1745.25);
  EXPECT_DOUBLE_EQ(num("S1", "line429"), 5142.15);
  EXPECT_DOUBLE_EQ(num("T1", "line440_QC"), 848.45);  // 16.5 % of basic federal tax
  // 5,142.15 x 16.5 % = 848.45 after rounding, and 5,142.15 - 848.45 = 4,293.70.
  EXPECT_DOUBLE_EQ(num("T1", "line485"), 4293.70);
}

TEST_F(FederalReturn, EmployeeWithTaxDeductedGetsARefund) {
  e.tp(0).addForm("T4");
  ASSERT_EQ(enter("T4", "box14", "50000"), "");
  ASSERT_EQ(enter("T4", "box22", "7000"), "");
  EXPECT_DOUBLE_EQ(num("T1", "line260"), 50000);
  EXPECT_DOUBLE_EQ(num("S1", "line363"), 1178);
  EXPECT_DOUBLE_EQ(num("S1", "line44"), 7724.22);    // 6887 + 4084 x 20.5 %
  EXPECT_DOUBLE_EQ(num("S1", "line350"), 1921.95);   // (11635 + 1178) x 15 %
  EXPECT_DOUBLE_EQ(num("T1", "line420"), 5802.27);
  EXPECT_DOUBLE_EQ(num("T1", "line484"), 1197.73);
  EXPECT_DOUBLE_EQ(num("T1", "line485"), 0);
}

// The expected amounts are 7,225 less 15 % of the income above 36,430: at 50,000 that is 7,225 -
// 2,035.50 = 5,189.50. At 84,596.67 the reduction reaches the whole 7,225. Birth year 1952 is the
// last that qualifies, and an empty year gives nothing.
TEST_F(FederalReturn, AgeAmountThroughTheWorksheet) {
  struct Case {
    const char* born;
    const char* income;
    double line301;
  } cases[] = {
      {"1952", "30000", 7225},     {"1952", "50000", 5189.50}, {"1953", "50000", 0},
      {"", "50000", 0},            {"1940", "84596.67", 0},     {"1940", "84000", 89.50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.born) + "/" + c.income);
    enter("ID", "DOB_year", c.born);
    enter("T1", "line128", c.income);
    EXPECT_DOUBLE_EQ(num("S1", "line301"), c.line301);
    EXPECT_DOUBLE_EQ(num("S1", "line335"), 11635 + c.line301);
  }
}

// Birth year 2000 still counts as a minor and 1999 no longer does; the difference of 12,846 -
// 8,113 = 4,733 is the supplement. Without the claim mark the amount is 0, whatever the age.
TEST_F(FederalReturn, DisabilityAmountWithTheSupplementForAMinor) {
  enter("T1", "line128", "20000");
  struct Case {
    const char* born;
    const char* claim;
    double line316;
  } cases[] = {{"2000", "X", 12846}, {"1999", "X", 8113}, {"2000", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.born) + "/" + c.claim);
    enter("ID", "DOB_year", c.born);
    enter("S1", "claim316", c.claim);
    EXPECT_DOUBLE_EQ(num("S1", "line316"), c.line316);
  }
}

// The steps are 75 % up to 400, 50 % up to 750 and 33.33 % up to 1,275, then a flat 650. For 1,050
// that is 300 + 175 + 99.99 = 574.99.
TEST_F(FederalReturn, PoliticalContributionSteps) {
  enter("T1", "line128", "45916");  // federal tax 5142.15
  struct Case {
    const char* contributions;
    double line410;
  } cases[] = {
      {"0", 0}, {"400", 300}, {"750", 475}, {"1050", 574.99}, {"1275", 649.98}, {"1275.01", 650}, {"3000", 650},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contributions);
    enter("APPENDIX", "line409_1", c.contributions);
    EXPECT_DOUBLE_EQ(num("S1", "line409"), leadingNumber(c.contributions));
    EXPECT_DOUBLE_EQ(num("S1", "line410"), c.line410);
    // The subtraction is rounded to cents because a difference of two doubles can miss the nearest
    // double of the expected cents.
    EXPECT_DOUBLE_EQ(num("T1", "line485"), roundHalfAway(5142.15 - c.line410, 2));
  }
  // Without federal tax there is nothing to reduce.
  enter("T1", "line128", "10000");
  // The 3,000 of the last case is still entered, so the credit drops to 0 because of the tax and
  // not for want of a contribution.
  EXPECT_DOUBLE_EQ(num("S1", "line410"), 0);
}

TEST_F(FederalReturn, MedicalExpensesAboveTheThreshold) {
  enter("T1", "line128", "45916");
  enter("MEDICAL", "total", "3000");
  // The threshold is 3 % of 45,916 = 1,377.48, and 3,000 less that leaves 1,622.52 to add to the
  // 11,635.
  EXPECT_DOUBLE_EQ(num("S1", "line330_1"), 1377.48);
  EXPECT_DOUBLE_EQ(num("S1", "line332"), 1622.52);
  EXPECT_DOUBLE_EQ(num("S1", "line350"), 1988.63);  // 13257.52 x 15 %
  EXPECT_DOUBLE_EQ(num("T1", "line485"), 4898.77);
}

// A claim on one return is mirrored in the other's spouse_claim303. The second claim is then
// refused with an alert and not stored, and the first one stands.
TEST_F(FederalReturn, SpouseAmountIsClaimedOnOneReturnOnly) {
  e.addSpouseReturn();
  ASSERT_EQ(enter("S1", "claim303", "X"), "");
  EXPECT_EQ(field("S1", "spouse_claim303", 1).value, "X");
  enter("S1", "claim303", "X", 1);
  // Stops here when no alert came, since back() on an empty container is undefined.
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed. (form S1)");
  EXPECT_EQ(field("S1", "claim303", 1).value, "");
  EXPECT_EQ(field("S1", "claim303").value, "X");
}

TEST_F(FederalReturn, PensionAmountFollowsTheSplitFromTheSpouse) {
  if (!registeredFormType("T1032")) GTEST_SKIP() << "form T1032 is not built in yet";
  enter("T1", "line128", "45916");
  // The spouse, 67, elects to split 4,000 of an 8,000 pension: line F is 4,000.
  enter("ID", "DOB_year", "1950", 1);
  e.tp(1).addForm("T4A");
  enter("T4A", "box016", "8000", 1);
  e.tp(1).addForm("T1032");
  ASSERT_DOUBLE_EQ(num("T1032", "lineF", 1), 4000);
  ASSERT_EQ(enter("T1032", "lineG", "4000", 1), "");
  // A single return never looks at the other one.
  EXPECT_DOUBLE_EQ(num("S1", "line314"), 0);
  e.addSpouseReturn();
  EXPECT_DOUBLE_EQ(num("S1", "spouse_lineG_T1032"), 4000);
  EXPECT_DOUBLE_EQ(num("S1", "spouse_lineN_T1032"), 4000);
  // The 4,000 received counts up to the 2,000 limit; the spouse keeps line K (4,000), also limited.
  EXPECT_DOUBLE_EQ(num("S1", "line314"), 2000);
  EXPECT_DOUBLE_EQ(num("S1", "line314", 1), 2000);
  // 4000 of split pension on line 116 at 20.5 %, then (11635 + 2000) x 15 % of credits
  EXPECT_DOUBLE_EQ(num("T1", "line260"), 49916);
  // Tax is 6,887 + 4,000 x 20.5 % = 7,707, less 13,635 x 15 % = 2,045.25 of credits.
  EXPECT_DOUBLE_EQ(num("T1", "line485"), 5661.75);
  // The spouse is taxed on what is left of the pension: 8,000 - 4,000 elected.
  EXPECT_DOUBLE_EQ(num("T1", "line260", 1), 4000);
}

}  // namespace
}  // namespace qbl
