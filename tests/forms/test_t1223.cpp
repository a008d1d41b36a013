// Form T1223, the clergy residence deduction: built when first switched on;
// a third of the remuneration competes with 1,000 a month (at most 10,000),
// the residence amount limits it, and line 231 adds the other claim, at most
// the remuneration, into T1 line 231.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1223Test : public T1Test {
 protected:
  void switchOn() { e->tp(0).addForm("T1223"); }
  double t1223(std::string_view field) { return e->getNum(field, "T1223", 0, 0); }
  FormData& copy() { return *e->tp(0).form("T1223")->copy(0); }
};

// Before first use the copy holds line 231 alone: T1 reads 0, nothing prints.
TEST_F(T1223Test, BuiltOnFirstUse) {
  EXPECT_EQ(e->findField("line1", "T1223", 0, 0), nullptr);
  EXPECT_DOUBLE_EQ(t1("line231"), 0);
  EXPECT_LT(copy().printNum(), 0);
  enter("ID", "first_name", "Ann");
  switchOn();
  ASSERT_NE(e->findField("line1", "T1223", 0, 0), nullptr);
  EXPECT_EQ(e->getText("first_name", "T1223", 0, 0), "Ann");
  EXPECT_EQ(e->getText("taxation_year", "T1223", 0, 0), "2017");
  EXPECT_LT(copy().printNum(), 0);
}

TEST_F(T1223Test, DeductionLines) {
  switchOn();
  struct Case {
    const char* name;
    const char* pay;
    const char* months;
    const char* residence;
    const char* takenOff;
    const char* claim;
    double line2, line4, line5, line8, line11, line231;
  } cases[] = {
      {"a third of the pay counts", "45000", "12", "20000", "", "", 15000, 10000, 15000, 20000, 15000, 15000},
      {"the months count", "24000", "12", "20000", "", "", 8000, 10000, 10000, 20000, 10000, 10000},
      {"seven months", "12000", "7", "20000", "", "", 4000, 7000, 7000, 20000, 7000, 7000},
      {"months capped", "12000", "15", "20000", "", "", 4000, 10000, 10000, 20000, 10000, 10000},
      {"residence amount limits", "45000", "12", "9000", "1000", "", 15000, 10000, 15000, 8000, 8000, 8000},
      {"more taken off than the residence", "45000", "12", "5000", "6000", "", 15000, 10000, 15000, 0, 0, 0},
      {"the claim alone", "", "", "", "", "500", 0, 0, 0, 0, 0, 500},
      {"claim plus line 11 capped by the pay", "10000", "12", "9000", "", "2000", 3333.33, 10000, 10000, 9000, 9000,
       10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter("T1223", "line1", c.pay);
    enter("T1223", "line3", c.months);
    enter("T1223", "line6", c.residence);
    enter("T1223", "line7", c.takenOff);
    enter("T1223", "line231_claim", c.claim);
    EXPECT_NEAR(t1223("line2"), c.line2, 0.005);
    EXPECT_DOUBLE_EQ(t1223("line4"), c.line4);
    EXPECT_NEAR(t1223("line5"), c.line5, 0.005);
    EXPECT_DOUBLE_EQ(t1223("line8"), c.line8);
    EXPECT_DOUBLE_EQ(t1223("line11"), c.line11);
    EXPECT_DOUBLE_EQ(t1223("line231"), c.line231);
    EXPECT_DOUBLE_EQ(t1("line231"), c.line231);
    EXPECT_EQ(copy().printNum(), c.line231 != 0 ? 0 : -1);
  }
}

// The status boxes and the duties are single choices; the religious order
// box stands apart.
TEST_F(T1223Test, ExclusiveBoxes) {
  switchOn();
  enter("T1223", "member_of_clergy", "X");
  enter("T1223", "member_of_religious_order", "X");
  enter("T1223", "regular_minister", "X");
  EXPECT_EQ(e->getText("member_of_clergy", "T1223", 0, 0), "");
  EXPECT_EQ(e->getText("member_of_religious_order", "T1223", 0, 0), "X");
  enter("T1223", "in_charge", "X");
  enter("T1223", "ministering", "X");
  EXPECT_EQ(e->getText("in_charge", "T1223", 0, 0), "");
  enter("T1223", "free_accommodation_yes", "X");
  enter("T1223", "free_accommodation_no", "X");
  EXPECT_EQ(e->getText("free_accommodation_yes", "T1223", 0, 0), "");
}

}  // namespace
}  // namespace qbl::t1test
