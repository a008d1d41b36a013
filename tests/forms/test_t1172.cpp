// Form T1172 (additional tax on accumulated income payments from RESPs) on a
// real T4A slip: part A after the RRSP deduction, part B in full, the Quebec
// share, the limit that starts at 50,000, and Schedule 1 line 418 taking it.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1172Test : public T1Test {
 protected:
  // A T4A slip with an accumulated income payment (code 040 of its other
  // information), then the return's RRSP deduction as Schedule 7 would work it out.
  void payment(const char* box040, const char* rrsp) {
    copies("T4A", 1);
    enter("T4A", "add_box1_num", "040");
    enter("T4A", "add_box1_amount", box040);
    put("S7", "line208", rrsp);
  }
  double t1172(std::string_view field) { return e->getNum(field, "T1172"); }
  int printNum() { return e->tp(0).form("T1172")->copy(0)->printNum(); }
};

TEST_F(T1172Test, Lines) {
  T1_NEEDS("T1172", "T4A", "S7", "ID");
  struct Case {
    const char* what;
    const char* province;
    const char* box040;
    const char* rrsp;
    const char* line5;
    const char* partB;
    double l6827, l2, l3, l6, l7, l8, l10, l6828, l13, l14, l16;
  };
  const Case cases[] = {
      {"part A after the RRSP deduction", "ON", "30,000", "10,000", "", "", 30000, 10000, 10000, 50000, 10000,
       20000, 4000, 0, 0, 0, 0},
      {"part B in full; line 2 still shows the deduction", "ON", "30,000", "10,000", "", "X", 0, 10000, 0, 50000,
       0, 0, 0, 30000, 6000, 0, 0},
      {"the reduction held within line 4 less line 5", "ON", "30,000", "10,000", "45,000", "", 30000, 10000, 10000,
       5000, 5000, 25000, 5000, 0, 0, 0, 0},
      {"line 5 above line 4: no reduction, the payment taxed whole", "ON", "30,000", "10,000", "60,000", "", 30000,
       10000, 10000, 0, 0, 30000, 6000, 0, 0, 0, 0},
      {"no payment on the slips: line 2 is 0", "ON", "0", "10,000", "", "", 0, 0, 0, 50000, 0, 0, 0, 0, 0, 0, 0},
      {"Quebec: 60 % of the greater tax", "QC", "30,000", "10,000", "", "", 30000, 10000, 10000, 50000, 10000,
       20000, 4000, 0, 0, 4000, 2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    province(c.province);
    enter("T1172", "part_B", c.partB);
    enter("T1172", "line5", c.line5);
    payment(c.box040, c.rrsp);
    EXPECT_NEAR(t1172("line6827"), c.l6827, 1e-6);
    EXPECT_NEAR(t1172("line2"), c.l2, 1e-6);
    EXPECT_NEAR(t1172("line3"), c.l3, 1e-6);
    EXPECT_NEAR(t1172("line4"), 50000, 1e-6);
    EXPECT_NEAR(t1172("line6"), c.l6, 1e-6);
    EXPECT_NEAR(t1172("line7"), c.l7, 1e-6);
    EXPECT_NEAR(t1172("line8"), c.l8, 1e-6);
    EXPECT_NEAR(t1172("line10"), c.l10, 1e-6);
    EXPECT_NEAR(t1172("line6828"), c.l6828, 1e-6);
    EXPECT_NEAR(t1172("line13"), c.l13, 1e-6);
    EXPECT_NEAR(t1172("line14"), c.l14, 1e-6);
    EXPECT_NEAR(t1172("line16"), c.l16, 1e-6);
    EXPECT_EQ(printNum(), c.l10 + c.l13 + c.l16 != 0 ? 0 : -1);
  }
}

// A move to or from Quebec recomputes the Quebec share at once, and Schedule
// 1 line 418 takes the greater tax outside Quebec, the Quebec share inside.
TEST_F(T1172Test, QuebecShareFollowsTheProvince) {
  T1_NEEDS("T1172", "T4A", "S7", "ID", "S1");
  province("ON");
  payment("30,000", "10,000");
  EXPECT_DOUBLE_EQ(t1172("line16"), 0);
  EXPECT_DOUBLE_EQ(e->getNum("line418", "S1"), 4000);
  province("QC");
  EXPECT_DOUBLE_EQ(t1172("line14"), 4000);
  EXPECT_DOUBLE_EQ(t1172("line16"), 2400);
  EXPECT_DOUBLE_EQ(e->getNum("line418", "S1"), 2400);
  province("MB");
  EXPECT_DOUBLE_EQ(t1172("line14"), 0);
  EXPECT_DOUBLE_EQ(t1172("line16"), 0);
}

// The limit is open to entry; New brings 50,000 back, and the slip's payment
// goes with the rest.
TEST_F(T1172Test, LimitStartsAt50000AndIsOpenToEntry) {
  T1_NEEDS("T1172", "T4A", "S7");
  payment("30,000", "10,000");
  enter("T1172", "line4", "8,000");
  EXPECT_DOUBLE_EQ(t1172("line6"), 8000);
  EXPECT_DOUBLE_EQ(t1172("line7"), 8000);
  EXPECT_DOUBLE_EQ(t1172("line10"), 4400);
  e->newReturn();
  EXPECT_DOUBLE_EQ(t1172("line4"), 50000);
  EXPECT_DOUBLE_EQ(t1172("line6827"), 0);
  EXPECT_DOUBLE_EQ(t1172("line10"), 0);
}

}  // namespace
}  // namespace qbl::t1test
