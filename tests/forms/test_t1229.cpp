// Form T1229 (exploration and development expenses): the three pools on round
// amounts, the claim a preparer may lower, the province's flow-through credit
// and the return lines that take the results.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1229Test : public T1Test {
 protected:
  // The base set-up runs first, then a skip here keeps the test body from running when one of the
  // three forms is missing.
  void SetUp() override {
    T1Test::SetUp();
    if (!missing({"T1229", "ID", "T1"}).empty()) GTEST_SKIP();
  }
  double t1229(std::string_view field) { return e->getNum(field, "T1229"); }
  int printNum() { return e->tp(0).form("T1229")->copy(0)->printNum(); }
};

TEST_F(T1229Test, NothingEnteredNothingPrinted) {
  for (const char* line : {"CCEE_lineA", "CCDE_lineA", "CCOGPE_lineA", "CCEE_lineB", "partIII_line4"}) {
    SCOPED_TRACE(line);
    EXPECT_DOUBLE_EQ(t1229(line), 0);
  }
  // The rates are there before any entry: 100 % for the CCEE pool, 30 % for CCDE and 10 % for
  // CCOGPE. They do not make the form print.
  EXPECT_DOUBLE_EQ(t1229("CCEE_line13"), 1);
  EXPECT_DOUBLE_EQ(t1229("CCDE_line13"), 0.3);
  EXPECT_DOUBLE_EQ(t1229("CCOGPE_line13"), 0.1);
  EXPECT_EQ(printNum(), -1);
}

TEST_F(T1229Test, FlowThroughCreditFollowsTheProvince) {
  T1_NEEDS("ON479");
  province("ON");
  put("ON479", "line6266_1", "1000");
  enter("T1229", "CCEE_line1", "5000");
  EXPECT_DOUBLE_EQ(t1229("CCEE_line8"), 1000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineA"), 4000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line14"), 4000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineB"), 4000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line17"), 0);
  EXPECT_DOUBLE_EQ(t1229("partIV_line2"), 1000);
  EXPECT_DOUBLE_EQ(t1("line224"), 4000);
  EXPECT_EQ(printNum(), 0);
  province("AB");
  EXPECT_EQ(fieldOf("T1229", "CCEE_line8")->value, "0");
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineA"), 5000);
  EXPECT_DOUBLE_EQ(t1("line224"), 5000);
}

// An empty line 16 claims the whole largest deduction; an entered 0 claims
// nothing; an entry above it is cut back.
TEST_F(T1229Test, TheClaimMayBeLowered) {
  enter("T1229", "CCDE_line1", "10000");
  EXPECT_DOUBLE_EQ(t1229("CCDE_line14"), 3000);
  struct Case {
    const char* typed;
    double lineB, line17;
  };
  for (const Case& c : {Case{"0", 0, 10000}, Case{"", 3000, 7000}, Case{"5000", 3000, 7000}, Case{"1200", 1200, 8800}}) {
    SCOPED_TRACE(std::string("line16 \"") + c.typed + "\"");
    enter("T1229", "CCDE_line16", c.typed);
    EXPECT_DOUBLE_EQ(t1229("CCDE_lineB"), c.lineB);
    EXPECT_DOUBLE_EQ(t1229("CCDE_line17"), c.line17);
    EXPECT_DOUBLE_EQ(t1229("partIII_line4"), c.lineB);
  }
  enter("T1229", "CCEE_line1", "1000");
  // The preset rate can be replaced, and is typed as a percentage: 1,000 at 50 % is 500.
  enter("T1229", "CCEE_line13", "50");
  EXPECT_DOUBLE_EQ(t1229("CCEE_line14"), 500);
}

TEST_F(T1229Test, NegativePools) {
  enter("T1229", "CCDE_line1", "10000");
  // A CCOGPE pool below zero is taken off the CCDE pool, 10,000 - 2,000 = 8,000, and gives no
  // deduction of its own instead of a negative one.
  enter("T1229", "CCOGPE_line10", "2000");
  EXPECT_DOUBLE_EQ(t1229("CCOGPE_lineA"), -2000);
  EXPECT_DOUBLE_EQ(t1229("CCDE_lineA"), 8000);
  EXPECT_DOUBLE_EQ(t1229("CCOGPE_line14"), 0);
  enter("T1229", "CCOGPE_line10", "");
  // A pool that is not negative passes nothing on, so CCDE is back at 10,000.
  enter("T1229", "CCOGPE_line4", "2000");
  EXPECT_DOUBLE_EQ(t1229("CCDE_lineA"), 10000);
  // A negative exploration pool is income on T1 line 130.
  const double before = t1("line130");
  enter("T1229", "CCEE_line10", "1500");
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineA"), -1500);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line14"), 0);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line17"), 0);
  EXPECT_DOUBLE_EQ(t1("line130"), before + 1500);
}

TEST_F(T1229Test, SlipsFeedThePools) {
  T1_NEEDS("T101", "T5003");
  copies("T101", 2);
  // The last argument picks the slip copy. Box 120 of both copies adds up to 4,000, and the 1,000
  // typed on the form itself brings the total to 5,000.
  put("T101", "box120", "3000", 0, 0);
  put("T101", "box120", "1000", 0, 1);
  put("T101", "box124", "500", 0, 0);
  put("T101", "box121", "2000", 0, 1);
  put("T101", "box128", "700", 0, 0);
  enter("T1229", "CEE_renunciation3", "1000");
  EXPECT_DOUBLE_EQ(t1229("CEE_renunciation2"), 4000);
  EXPECT_DOUBLE_EQ(t1229("CEE_renunciation_total"), 5000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line2"), 5000);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line6"), 500);
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineA"), 4500);
  EXPECT_DOUBLE_EQ(t1229("CCDE_line2"), 2000);
  // 30 % of the 2,000 from box 121. Box 124's 500 has already reduced the other pool to 4,500.
  EXPECT_DOUBLE_EQ(t1229("CCDE_line14"), 600);
  EXPECT_DOUBLE_EQ(t1229("partIII_line4"), 4500 + 600);
  EXPECT_DOUBLE_EQ(t1229("partIV_line3"), 700);
  // A tax shelter's line 224 amount and the resource profit at its rate.
  copies("T5003", 1);
  put("T5003", "line224", "150");
  enter("T1229", "resource_profit", "1000");
  enter("T1229", "inclusion_rate", "25");
  EXPECT_DOUBLE_EQ(t1229("partIII_line3"), 250);
  // 4,500 + 600 from the pools, 150 from the T5003 slip and 250 of resource profit (1,000 at 25 %)
  // make 5,500.
  EXPECT_DOUBLE_EQ(t1("line224"), 5500);
}

TEST_F(T1229Test, PartnershipSlipsFeedThePools) {
  T1_NEEDS("T5013", "T5013_", "T5013A_");
  copies("T5013", 2);
  put("T5013", "box190", "3000", 0, 0);
  put("T5013", "box190", "1000", 0, 1);
  put("T5013", "box173", "500", 0, 1);
  put("T5013", "box179", "200", 0, 0);
  put("T5013", "box175", "1000", 0, 0);
  put("T5013", "box176", "300", 0, 1);
  copies("T5013A_", 1);
  put("T5013A_", "box120", "600");
  put("T5013A_", "box90", "100");
  copies("T5013_", 1);
  put("T5013_", "box92", "1000");
  EXPECT_DOUBLE_EQ(t1229("CEE_renunciation1"), 4600);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line3"), 600);
  EXPECT_DOUBLE_EQ(t1229("CCEE_line9"), 200);
  EXPECT_DOUBLE_EQ(t1229("CCEE_lineA"), 5000);
  EXPECT_DOUBLE_EQ(t1229("CCOGPE_line3"), 2000);
  EXPECT_DOUBLE_EQ(t1229("CCOGPE_line14"), 200);
  EXPECT_DOUBLE_EQ(t1229("partIII_line2"), 300);
  EXPECT_DOUBLE_EQ(t1229("partIII_line4"), 5000 + 200 + 300);
}

}  // namespace
}  // namespace qbl::t1test
