// Form ABIL (allowable business investment loss): the loss of the year less
// the grossed-up deductions of earlier periods, halved, reaching T1 line 217.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class ABILTest : public T1Test {
 protected:
  double abil(std::string_view field) { return e->getNum(field, "ABIL", 0, 0); }
};

TEST_F(ABILTest, LossLessTheReductionHalved) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> entries;  // ABIL entries
    const char* loss;                                           // APPENDIX line 228
    double line7, line14, line15, lineC, lineD;
  };
  const Case cases[] = {
      {"no earlier deductions", {}, "10000", 0, 0, 0, 10000, 5000},
      {"a 1985-87 deduction doubled", {{"line1_1", "3000"}}, "10000", 6000, 6000, 6000, 4000, 2000},
      {"reductions above the total", {{"line6_1", "10000"}, {"line8", "25000"}}, "10000", 20000, 0, 0, 10000, 5000},
      {"reduction capped at the loss", {{"line6_1", "4500"}}, "4000", 9000, 9000, 4000, 0, 0},
      {"grossed up at 3/2 and 4/3",
       {{"line2_1", "1000"}, {"line3_1", "900"}, {"line4_1", "300"}},
       "10000", 1500 + 1200 + 400, 3100, 3100, 6900, 3450},
      {"line 13 takes all five reductions",
       {{"line6_1", "5000"}, {"line8", "100"}, {"line9", "200"}, {"line10", "300"}, {"line11", "400"},
        {"line12", "500"}},
       "20000", 10000, 8500, 8500, 11500, 5750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (const auto& [field, text] : c.entries) enter("ABIL", field, text);
    enter("APPENDIX", "line228_1", c.loss);
    EXPECT_NEAR(abil("lineA"), std::stod(c.loss), 0.005);
    EXPECT_NEAR(abil("line7"), c.line7, 0.005);
    EXPECT_NEAR(abil("line14"), c.line14, 0.005);
    EXPECT_NEAR(abil("line15"), c.line15, 0.005);
    EXPECT_NEAR(abil("lineB"), c.line15, 0.005);
    EXPECT_NEAR(abil("lineC"), c.lineC, 0.005);
    EXPECT_NEAR(abil("lineD"), c.lineD, 0.005);
    EXPECT_NEAR(t1("line217"), c.lineD, 0.005);
  }
}

// The 2000 deduction is grossed up at the carried inclusion rate; with no rate
// it counts for nothing rather than dividing by zero.
TEST_F(ABILTest, CarriedRateGrossesUpLine5) {
  enter("ABIL", "line5_1", "300");
  enter("CARRY", "IR", "75");  // held as 0.75
  EXPECT_NEAR(abil("line5"), 400, 0.005);
  EXPECT_NEAR(abil("line7"), 400, 0.005);
  enter("CARRY", "IR", "0");
  EXPECT_EQ(fieldOf("ABIL", "line5")->value, "0");
  EXPECT_NEAR(abil("line7"), 0, 0.005);
}

TEST_F(ABILTest, PrintedWithALossOrAReduction) {
  FormData* copy = e->tp(0).form("ABIL")->copy(0);
  EXPECT_EQ(copy->printNum(), -1);
  enter("ABIL", "line6_1", "1000");  // a reduction, but no loss to reduce
  EXPECT_EQ(copy->printNum(), -1);
  enter("APPENDIX", "line228_1", "1500");  // all reduced: line 15 only
  EXPECT_NEAR(abil("lineD"), 0, 0.005);
  EXPECT_EQ(copy->printNum(), 0);
}

}  // namespace
}  // namespace qbl::t1test
