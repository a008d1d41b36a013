// Form RC381 (inter-provincial CPP and QPP contributions) on a real engine:
// Part 1's division of the maximum and the exemption between the plans, the
// months of a third employment elected on CPT20, and the self-employment
// parts 3 and 4. Schedule 8's months, flag and self-employment amounts and the
// slips' per-copy amounts are stored as those forms would compute them.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Puts = std::vector<std::pair<const char*, const char*>>;  // "FORM field", value

class RC381Test : public T1Test {
 protected:
  double rc(std::string_view field) { return e->getNum(field, "RC381"); }
  void putAll(const Puts& puts) {
    for (const auto& [key, value] : puts) {
      const std::string k = key;
      const auto blank = k.find(' ');
      put(k.substr(0, blank), k.substr(blank + 1), value);
    }
  }
  // One T4 slip carrying the per-copy amounts the form sums (after the
  // months, which the slip's own amounts follow).
  void slip(const char* qppEarnings, const char* cppEarnings, const char* cppDeducted, const char* qppDeducted) {
    putAll({{"T4 line5548_RC381", qppEarnings}, {"T4 line5549_RC381", cppEarnings}, {"T4 line5034", cppDeducted},
            {"T4 line5033", qppDeducted}});
  }
};

// Seven months under the CPP: the year's maximum and exemption by twelfths.
TEST_F(RC381Test, MonthsUnderEachPlan) {
  putAll({{"S8 month", "7"}, {"S8 monthQPP", "5"}});
  EXPECT_DOUBLE_EQ(rc("part1_lineA"), 7);
  EXPECT_DOUBLE_EQ(rc("part1_line1"), 32258.33);  // 55,300 / 12 x 7
  EXPECT_DOUBLE_EQ(rc("part1_line2"), 23041.67);  // 55,300 / 12 x 5
  EXPECT_DOUBLE_EQ(rc("part1_line13"), 2041.67);  // 3,500 / 12 x 7
  EXPECT_DOUBLE_EQ(rc("part1_line22"), 1458.33);
}

// Schedule 8 starts with 12 QPP months, which no change brings over: the
// form takes them when it starts, and again after New.
TEST_F(RC381Test, StartsWithScheduleEightsPresetMonths) {
  EXPECT_DOUBLE_EQ(rc("part1_lineB"), 12);
  EXPECT_DOUBLE_EQ(rc("part1_line2"), 55300);
  EXPECT_DOUBLE_EQ(rc("part1_line22"), 3500);
  e->newReturn();
  EXPECT_DOUBLE_EQ(rc("part1_line2"), 55300);
}

TEST_F(RC381Test, ContributionsOnEmployment) {
  struct Row {
    const char* what;
    const char* flag;
    const char* qpp;  // QPP pensionable earnings of the slip
    const char* cpp;
    double line8, line10, line11, line14, line16, line20, line21, line24, line26, line33, line34;
  };
  // A full year under both plans; 1,500 of CPP and 1,000 of QPP deducted.
  const Row rows[] = {
      // 30,000 of 50,000 under the CPP: 60 % of 55,300 and of 3,500.
      {"both plans", "1", "20000", "30000", 0.6, 33180, 30000, 2100, 1381.05, 22120, 20000, 1400, 1004.40, 2385.45,
       114.55},
      // Only CPP earnings: the whole maximum and exemption go to the CPP.
      {"CPP only", "1", "", "30000", 1, 55300, 30000, 3500, 1311.75, 0, 0, 0, 0, 1311.75, 1188.25},
      // No earnings: nothing payable, all deducted is overpaid.
      {"no earnings", "1", "", "", 0, 0, 0, 0, 0, 55300, 0, 3500, 0, 0, 2500},
      // Schedule 8 does not hand the return to the form: no earnings count.
      {"flag off", "0", "20000", "30000", 0, 0, 0, 0, 0, 55300, 0, 3500, 0, 0, 2500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T4", 1);
    putAll({{"S8 month", "12"}, {"S8 monthQPP", "12"}});
    slip(r.qpp, r.cpp, "1500", "1000");
    put("S8", "RC381", r.flag);
    EXPECT_DOUBLE_EQ(rc("part1_line8"), r.line8);
    EXPECT_DOUBLE_EQ(rc("part1_line10"), r.line10);
    EXPECT_DOUBLE_EQ(rc("part1_line11"), r.line11);
    EXPECT_DOUBLE_EQ(rc("part1_line14"), r.line14);
    EXPECT_DOUBLE_EQ(rc("part1_line16"), r.line16);
    EXPECT_DOUBLE_EQ(rc("part1_line20"), r.line20);
    EXPECT_DOUBLE_EQ(rc("part1_line21"), r.line21);
    EXPECT_DOUBLE_EQ(rc("part1_line24"), r.line24);
    EXPECT_DOUBLE_EQ(rc("part1_line26"), r.line26);
    EXPECT_DOUBLE_EQ(rc("part1_line30"), 2500);
    EXPECT_DOUBLE_EQ(rc("part1_line33"), r.line33);
    EXPECT_DOUBLE_EQ(rc("part1_line34"), r.line34);
    EXPECT_EQ(e->tp(0).form("RC381")->copy(0)->printNum(), std::string(r.flag) == "1" && r.line10 != 0 ? 0 : -1);
  }
}

// A third employment elected on CPT20 ("P") adds its income for the months
// between the 18th and 70th birthdays, before a CPT30 election or after its
// revocation, at most the maximum of those months (4,608.33 each).
TEST_F(RC381Test, ThirdEmploymentMonths) {
  struct Row {
    const char* what;
    const char* type;
    const char* born;
    const char* month;
    Puts cpt30;
    const char* income;
    double line5549;
  };
  const Row rows[] = {
      {"turns 18 in March", "P", "1999", "3", {}, "60000", 41475},
      {"under 18", "P", "2000", "3", {}, "60000", 0},
      {"turns 70 in March", "P", "1947", "3", {}, "60000", 13825},
      {"over 70", "P", "1946", "3", {}, "60000", 0},
      {"election in April", "P", "1950", "6", {{"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}}, "60000",
       18433.33},
      {"election in an earlier year", "P", "1950", "6", {{"S8 CPT30_year", "2016"}, {"S8 CPT30_month", "4"}},
       "60000", 0},
      {"revoked in April",
       "P",
       "1950",
       "6",
       {{"S8 CPT30_year", "2016"}, {"S8 CPT30_month", "4"}, {"S8 CPT30_revoke_year", "2017"},
        {"S8 CPT30_revoke_month", "4"}},
       "60000",
       36866.67},
      {"revoked in an earlier year",
       "P",
       "1950",
       "6",
       {{"S8 CPT30_year", "2015"}, {"S8 CPT30_month", "4"}, {"S8 CPT30_revoke_year", "2016"},
        {"S8 CPT30_revoke_month", "4"}},
       "60000",
       55300},
      {"income below the maximum", "P", "1980", "6", {}, "10000", 10000},
      {"lower-case p does not count", "p", "1980", "6", {}, "10000", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    enter("ID", "DOB_year", r.born);
    enter("ID", "DOB_month", r.month);
    enter("CPT20", "employment_type3", r.type);
    enter("CPT20", "T4_employment_income3", r.income);
    putAll(r.cpt30);
    put("S8", "RC381", "1");
    EXPECT_DOUBLE_EQ(rc("line5549"), r.line5549);
  }
}

TEST_F(RC381Test, SelfEmploymentParts) {
  struct Row {
    const char* what;
    const char* cppDeducted;
    const char* selfEmployed;  // S8 part5_line1
    const char* quebec;        // S8 line371_QC
    double line3_8, line3_9, line3_10, line3_23, line3_29, line3_31, line3_32, line3_33;
    double line4_8, line4_22, line4_29, line4_31;
  };
  // A full year, 30,000 of CPP earnings (1,311.75 payable) and no QPP.
  const Row rows[] = {
      // 1,411.75 deducted: the 100 overpaid is refunded on line 448, so page 3
      // charges the full 9.9 %; page 4 (Quebec) still takes 200 off.
      {"an overpayment of 100", "1411.75", "10000", "10000", 100, 1311.75, 26500, 10000, 10000, 0, 990, 495,
       1311.75, 10000, 1080, 880},
      // Nothing overpaid: all deducted counts on page 3, none on page 4.
      {"nothing overpaid", "1311.75", "10000", "10000", 0, 1311.75, 26500, 10000, 10000, 0, 990, 495, 0, 10000,
       1080, 1080},
      // No self-employment or CPT20 amounts: no contributions at all.
      {"no self-employment", "1411.75", "", "10000", 100, 1311.75, 26500, 0, 0, 0, 0, 0, 1311.75, 10000, 1080, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T4", 1);
    putAll({{"S8 month", "12"}, {"S8 monthQPP", "12"}, {"S8 part5_line1", r.selfEmployed},
            {"S8 line371_QC", r.quebec}});
    slip("", "30000", r.cppDeducted, "");
    put("S8", "RC381", "1");
    EXPECT_DOUBLE_EQ(rc("part3_line8"), r.line3_8);
    EXPECT_DOUBLE_EQ(rc("part3_line9"), r.line3_9);
    EXPECT_NEAR(rc("part3_line10"), r.line3_10, 1e-9);
    EXPECT_DOUBLE_EQ(rc("part3_line23"), r.line3_23);
    EXPECT_DOUBLE_EQ(rc("part3_line29"), r.line3_29);
    EXPECT_DOUBLE_EQ(rc("part3_line31"), r.line3_31);
    EXPECT_DOUBLE_EQ(rc("part3_line32"), r.line3_32);
    EXPECT_DOUBLE_EQ(rc("part3_line33"), r.line3_33);
    EXPECT_DOUBLE_EQ(rc("part4_line8"), r.line4_8);
    EXPECT_DOUBLE_EQ(rc("part4_line22"), r.line4_22);
    EXPECT_DOUBLE_EQ(rc("part4_line29"), r.line4_29);
    EXPECT_DOUBLE_EQ(rc("part4_line31"), r.line4_31);
  }
}

// A loss: page 3 floors the earnings at 0, page 4 carries the negative sum
// and its later floors keep the contributions at 0.
TEST_F(RC381Test, SelfEmploymentLoss) {
  putAll({{"S8 month", "12"}, {"S8 monthQPP", "12"}, {"S8 part5_line1", "-500"}, {"S8 line371_QC", "-500"}});
  put("S8", "RC381", "1");
  EXPECT_DOUBLE_EQ(rc("part3_line4"), 0);
  EXPECT_DOUBLE_EQ(rc("part3_line32"), 0);
  EXPECT_DOUBLE_EQ(rc("part4_line3"), -500);
  EXPECT_DOUBLE_EQ(rc("part4_line22"), -500);
  EXPECT_DOUBLE_EQ(rc("part4_line28"), 0);
  EXPECT_DOUBLE_EQ(rc("part4_line31"), 0);
}

}  // namespace
}  // namespace qbl::t1test
