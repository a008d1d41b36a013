// Form T2222, the northern residents deductions: days in each zone at their
// daily rate less the slips' board and lodging benefits (taken off once),
// capped at a fifth of net income, plus the trips; line 19 is T1 line 255
// and six lines are filed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "efile/reader.h"
#include "print/printlists.h"
#include "tests/forms/test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T2222Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("ON");
    copies("T2222", 1);
  }
  double t2222(std::string_view field) { return e->getNum(field, "T2222", 0, 0); }
  void trip(int n, const char* zone, const char* c3, const char* c4, const char* c5) {
    const std::string row = std::to_string(n);
    enter("T2222", "zone" + row, zone);
    enter("T2222", "col3_trip" + row, c3);
    enter("T2222", "col4_trip" + row, c4);
    enter("T2222", "col5_trip" + row, c5);
  }
  void netIncome(const char* amount) { put("T1", "line236", amount); }
  std::string filed(const std::string& code) {
    for (const efile::RecordLine& l : efile::efileRecord(*e))
      if (l.code == code) return l.value;
    return "";
  }
};

TEST_F(T2222Test, ResidencyDeductionIsCappedAtAFifthOfNetIncome) {
  struct Case {
    const char* netIncome;
    double line12, line13;
  };
  const Case cases[] = {{"50000", 10000, 2200}, {"10000", 2000, 2000}, {"0", 0, 0}};
  enter("T2222", "line1_1", "100");
  enter("T2222", "line2_1", "100");
  EXPECT_DOUBLE_EQ(t2222("line1"), 1100);
  EXPECT_DOUBLE_EQ(t2222("line6749"), 2200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netIncome);
    netIncome(c.netIncome);
    EXPECT_DOUBLE_EQ(t2222("line11"), 2200);
    EXPECT_DOUBLE_EQ(t2222("line12"), c.line12);
    EXPECT_DOUBLE_EQ(t2222("line13"), c.line13);
    EXPECT_DOUBLE_EQ(t2222("line19"), c.line13);
    EXPECT_DOUBLE_EQ(t1("line255"), c.line13);
  }
  // Zone B at 5.5 a day: 30 and 11 days make 225.50.
  netIncome("50000");
  enter("T2222", "line6_1", "30");
  enter("T2222", "line7_1", "11");
  EXPECT_DOUBLE_EQ(t2222("line6752"), 225.5);
  EXPECT_DOUBLE_EQ(t2222("line13"), 2425.5);
}

// The benefits come off once: zone A's amount first, what is left off zone B;
// the mark "30k" stops both.
TEST_F(T2222Test, SlipBenefitsAreTakenOffOnce) {
  struct Case {
    const char* what;
    const char* zoneADays;  // line1_1: 11 a day
    const char* zoneBDays;  // line6_1: 5.5 a day
    const char* box31;
    const char* box124;
    const char* mark30k;
    double line6757, line6759, line5_1, line10_1;
  };
  const Case cases[] = {
      {"zone A only", "200", "", "500", "", "", 500, 0, 1700, 0},
      {"both zones", "200", "200", "500", "", "", 500, 0, 1700, 1100},
      {"zone B only", "", "200", "500", "", "", 0, 500, 0, 600},
      {"more than zone A: the rest off zone B", "100", "200", "1000", "500", "", 1100, 400, 0, 700},
      {"more than both zones", "100", "100", "5000", "", "", 1100, 550, 0, 0},
      {"T4A board and lodging", "200", "200", "", "300", "", 300, 0, 1900, 1100},
      {"30k ticked", "200", "200", "500", "300", "X", 0, 0, 2200, 1100},
  };
  copies("T4", 1);
  copies("T4A", 1);
  enter("T4", "add_box1_num", "31");
  enter("T4A", "add_box1_num", "124");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enter("T2222", "line1_1", c.zoneADays);
    enter("T2222", "line6_1", c.zoneBDays);
    enter("T4", "add_box1_amount", c.box31);
    enter("T4A", "add_box1_amount", c.box124);
    enter("T2222", "30k", c.mark30k);
    EXPECT_DOUBLE_EQ(t2222("line6757"), c.line6757);
    EXPECT_DOUBLE_EQ(t2222("line6759"), c.line6759);
    EXPECT_DOUBLE_EQ(t2222("line5_1"), c.line5_1);
    EXPECT_DOUBLE_EQ(t2222("line10_1"), c.line10_1);
  }
}

TEST_F(T2222Test, TripsCountTheLeastOfTheirAmountsInTheirZone) {
  struct Case {
    const char* zone;
    const char* c3;
    const char* c4;
    const char* c5;
    double col6, col7;
  };
  const Case cases[] = {
      {"A", "800", "650", "900", 650, 0}, {"a", "800", "650", "900", 0, 0}, {"B", "800", "650", "900", 0, 650},
      {"", "800", "650", "900", 0, 0},    {"A", "800", "", "900", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("zone \"") + c.zone + "\"");
    trip(1, c.zone, c.c3, c.c4, c.c5);
    EXPECT_DOUBLE_EQ(t2222("col6_trip1"), c.col6);
    EXPECT_DOUBLE_EQ(t2222("col7_trip1"), c.col7);
    EXPECT_DOUBLE_EQ(t2222("zoneA_trip_total"), c.col6);
    EXPECT_DOUBLE_EQ(t2222("line6754"), c.col6);
  }
  // Two zone B trips of 400 count at half; the zone A trip whole, in row 20.
  trip(1, "B", "400", "400", "400");
  trip(7, "B", "500", "400", "450");
  trip(20, "A", "300", "300", "300");
  EXPECT_DOUBLE_EQ(t2222("zoneB_trip_total"), 800);
  EXPECT_DOUBLE_EQ(t2222("line6756"), 800);
  EXPECT_DOUBLE_EQ(t2222("line15"), 400);
  EXPECT_DOUBLE_EQ(t2222("line16"), 700);
  // The travel deduction is not limited by net income.
  netIncome("0");
  EXPECT_DOUBLE_EQ(t2222("line19"), 700);
  EXPECT_DOUBLE_EQ(t1("line255"), 700);
}

// Print All takes the form once it has a deduction; the print for the CRA
// never does.
TEST_F(T2222Test, PrintedWithADeductionAndNeverForTheCRA) {
  auto listed = [&](const std::vector<print::PrintCopy>& list) {
    return std::any_of(list.begin(), list.end(), [](const print::PrintCopy& c) { return c.form == "T2222"; });
  };
  FormData* copy = e->tp(0).form("T2222")->copy(0);
  EXPECT_EQ(copy->printNum(), -1);
  EXPECT_FALSE(listed(print::printListForAll(*e)));
  trip(1, "A", "100", "100", "100");
  EXPECT_EQ(copy->printNum(), 0);
  EXPECT_TRUE(listed(print::printListForAll(*e)));
  EXPECT_FALSE(listed(print::printListForCRA(*e, 0)));
  EXPECT_TRUE(platform.alerts.empty());
}

// A pre-bankruptcy return counts no more days in a zone than January 1 to
// the bankruptcy date holds: 59 days to March 1.
TEST_F(T2222Test, PreBankruptcyReturnCountsTheDaysBeforeTheBankruptcy) {
  netIncome("100000");
  enter("T2222", "line1_1", "100");
  enter("T2222", "line6_1", "40");
  enter("APPENDIX", "preBankrupt", "X");
  enter("APPENDIX", "bankrupt_year", "2017");
  enter("APPENDIX", "bankrupt_month", "3");
  enter("APPENDIX", "bankrupt_day", "1");
  ASSERT_DOUBLE_EQ(e->getNum("bankruptDiff", "APPENDIX"), 59);
  EXPECT_DOUBLE_EQ(t2222("line6749"), 59 * 11);
  EXPECT_DOUBLE_EQ(t2222("line6752"), 40 * 5.5);
  // A bankruptcy of another year limits nothing.
  enter("APPENDIX", "bankrupt_year", "2016");
  EXPECT_DOUBLE_EQ(t2222("line6749"), 1100);
}

TEST_F(T2222Test, FilesItsSixLinesInWholeDollars) {
  copies("T4", 1);
  enter("T2222", "line1_1", "101");
  enter("T2222", "line6_1", "41");
  enter("T4", "add_box1_num", "31");
  enter("T4", "add_box1_amount", "500");
  trip(1, "A", "300", "300", "300");
  trip(2, "B", "450.60", "450.60", "450.60");
  netIncome("60000");
  struct Code {
    const char* code;
    const char* value;
  };
  // Halves round away from zero; a zero line is not filed.
  const Code codes[] = {{"6749", "1111"}, {"6757", "500"}, {"6752", "226"},
                        {"6759", ""},     {"6754", "300"}, {"6756", "451"}};
  for (const Code& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(filed(c.code), c.value);
  }
}

}  // namespace
}  // namespace qbl::t1test
