// Line 145 on joint returns: the spouse with the higher base reports both
// spouses' social assistance, and that base must not move with the payments,
// or the amount flips between the returns and never settles.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// The taxpayer (born 1950) has 7,000 of OAS and 73,000 of employment income:
// 80,000 before social assistance. The spouse earns 78,800. Each has a T5007
// with 3,000 of social assistance. With the 6,000 the taxpayer's line 234 is
// 86,000 and the OAS repayment 15% of (86,000 - 74,788) = 1,681.80; without it
// 15% of 5,212 = 781.80. A base that deducts line 235 is 78,318.20 with the
// payments and 79,218.20 without, against the spouse's 78,800: it flipped.
TEST_F(T1Test, SocialAssistanceOfACoupleSettlesOnOneReturn) {
  T1_NEEDS("ID", "WS", "T4", "T4A(OAS)", "T5007");
  for (const bool spouseFirst : {false, true}) {
    SCOPED_TRACE(spouseFirst ? "spouse's slip entered first" : "taxpayer's slip entered first");
    fresh();
    enter("ID", "married", "X");
    province("ON");
    enter("ID", "DOB_year", "1950");
    joint();
    copies("T4A(OAS)", 1);
    enter("T4A(OAS)", "box18", "7000");
    copies("T4", 1);
    enter("T4", "box14", "73000");
    copies("T4", 1, 1);
    enter("T4", "box14", "78800", 1);
    copies("T5007", 1);
    copies("T5007", 1, 1);
    enter("T5007", "box11", "3000", spouseFirst ? 1 : 0);
    enter("T5007", "box11", "3000", spouseFirst ? 0 : 1);

    EXPECT_FALSE(e->calculationUnsettled());
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_DOUBLE_EQ(t1("line145", 0), 6000);
    EXPECT_DOUBLE_EQ(t1("line145", 1), 0);
    EXPECT_DOUBLE_EQ(t1("line150", 0), 86000);
    EXPECT_DOUBLE_EQ(t1("line150", 1), 78800);
    EXPECT_NEAR(t1("line235", 0), 1681.80, 1e-9);
    EXPECT_NEAR(t1("line236", 0), 84318.20, 1e-9);
    EXPECT_DOUBLE_EQ(t1("line236_1", 0), 80000);
    EXPECT_DOUBLE_EQ(t1("line236_1", 1), 78800);
  }
}

// The base leaves out child care (line 214), which follows the spouse's net
// income, but keeps every other deduction.
TEST_F(T1Test, SocialAssistanceBaseKeepsDeductionsButChildCare) {
  T1_NEEDS("T778");
  enter("T1", "line128", "40000");
  enter("T1", "line220", "1000");
  put("T778", "line25", "2000");
  EXPECT_DOUBLE_EQ(t1("line214"), 2000);
  EXPECT_DOUBLE_EQ(t1("line233_1"), 3000);
  EXPECT_DOUBLE_EQ(t1("line236"), 37000);
  EXPECT_DOUBLE_EQ(t1("line236_1"), 39000);
}

}  // namespace
}  // namespace qbl::t1test
