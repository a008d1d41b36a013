// Schedule 8 on a real engine: the months contributions are due, the CPP and
// QPP contributions on employment income with the overpayment, the
// contributions on self-employment with their halves, the RC381 flag, the
// entry rule of the work chart and the print rule; then the return's lines
// that take them. Amounts are 2017's: maximum 55,300, exemption 3,500,
// employee rates 4.95 % (CPP) and 5.4 % (QPP), self-employed 9.9 % and 10.8 %.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // "FORM field", text

class S8Test : public T1Test {
 protected:
  // Types "FORM field" = text pairs in order; a slip form gets its first copy.
  void typeAll(const Entries& entries) {
    for (const auto& [key, text] : entries) {
      const std::string k = key;
      const auto blank = k.find(' ');
      const std::string form = k.substr(0, blank);
      if (form == "T4" || form == "T4A(P)" || form == "T2125") copies(form, 1);
      enter(form, k.substr(blank + 1), text);
    }
  }
  double s8(std::string_view field, int ret = 0) { return e->getNum(field, "S8", 0, ret); }
  std::string s8Text(std::string_view field) {
    const FieldData* f = fieldOf("S8", field);
    return f ? f->value : std::string();
  }
  int printed() { return e->tp(0).form("S8")->copy(0)->printNum(); }
};

// ---------------------------------------------------------------- months and factors

TEST_F(S8Test, ContributoryMonthsAndProrationFactors) {
  struct Row {
    const char* what;
    Entries entries;
    int month, monthQPP;
    const char* prorate;
  };
  const std::vector<Row> rows = {
      {"turns 18 in March", {{"ID DOB_year", "1999"}, {"ID DOB_month", "3"}}, 9, 9, "0.750000"},
      {"turns 18 in December", {{"ID DOB_year", "1999"}, {"ID DOB_month", "12"}}, 0, 0, "0.000000"},
      {"turns 70 in May", {{"ID DOB_year", "1947"}, {"ID DOB_month", "5"}}, 5, 12, "0.416667"},
      {"turns 70 in May, CPT30 election in March",
       {{"ID DOB_year", "1947"}, {"ID DOB_month", "5"}, {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "3"}},
       3, 12, "0.250000"},
      {"71 all year", {{"ID DOB_year", "1946"}, {"ID DOB_month", "5"}}, 0, 12, "0.000000"},
      {"aged 40, died in August",
       {{"ID DOB_year", "1977"}, {"ID deceased_year", "2017"}, {"ID deceased_month", "8"}}, 8, 8, "0.666667"},
      {"year of birth taken out", {{"ID DOB_year", "1977"}, {"ID DOB_year", ""}}, 0, 12, "0.000000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    typeAll(r.entries);
    EXPECT_DOUBLE_EQ(s8("month"), r.month);
    EXPECT_DOUBLE_EQ(s8("line_A"), r.month);
    EXPECT_DOUBLE_EQ(s8("monthQPP"), r.monthQPP);
    EXPECT_EQ(s8Text("prorate"), r.prorate);
  }
}

// The pension slips exempt months: the largest count is taken, not the sum;
// a revocation on Schedule 8 without employment income lifts the exemption.
TEST_F(S8Test, MonthsExemptedByPensionSlips) {
  struct Row {
    const char* what;
    std::vector<const char*> exempt;  // exemptMonth of each T4A(P) copy
    const char* line374;
    int month;
  };
  const Row rows[] = {
      {"one slip of 3 months", {"3"}, "", 9},
      {"slips of 3 and 5 months", {"3", "5"}, "", 7},
      {"revoked in May, no employment income", {"3"}, "5", 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    enter("ID", "DOB_year", "1977");
    enter("S8", "line374", r.line374);
    copies("T4A(P)", static_cast<int>(r.exempt.size()));
    for (std::size_t i = 0; i < r.exempt.size(); ++i) put("T4A(P)", "exemptMonth", r.exempt[i], 0, static_cast<int>(i));
    EXPECT_DOUBLE_EQ(s8("month"), r.month);
  }
}

// An election on line 372 counts for self-employment always, for employment
// only without employment income outside Quebec; and only from age 70.
TEST_F(S8Test, ScheduleEightElectionAtSeventy) {
  struct Row {
    const char* born;
    const char* outsideQuebec;  // T4 box14 of an Ontario employer
    const char* selfFactor;
    const char* factor;
  };
  const Row rows[] = {
      {"1947", "", "0.166667", "0.166667"},         // election in March: January and February
      {"1947", "20000", "0.166667", "0.416667"},    // employment: the birthday month (May) only
      {"1977", "20000", "1.000000", "1.000000"},    // at 40 the election changes nothing
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.born) + " outside Quebec " + r.outsideQuebec);
    fresh();
    typeAll({{"ID DOB_year", r.born}, {"ID DOB_month", "5"}, {"T4 province", "ON"}, {"T4 box14", r.outsideQuebec},
             {"S8 line372", "3"}});
    EXPECT_EQ(s8Text("prorate_selfEmploy"), r.selfFactor);
    EXPECT_EQ(s8Text("prorate"), r.factor);
  }
}

// A CPP retirement pension that starts in the year: the months before it bear
// the exemption, and earnings beyond what they allow extend the share.
TEST_F(S8Test, PensionStartedInTheYear) {
  struct Row {
    const char* box23;
    const char* earnings;  // T4 box14
    const char* start;
    double rate;
  };
  const Row rows[] = {
      {"6", "20000", "1", 0.5},       // 55,300 x 0.5 covers 20,000
      {"6", "28525", "1", 0.75},      // 875 above it: 0.25 more
      {"6", "60000", "1", 1.0},       // at most the six pension months
      {"12", "20000", "0", 1.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.box23) + " months, earnings " + r.earnings);
    fresh();
    typeAll({{"ID DOB_year", "1951"}, {"T4A(P) box23", r.box23}, {"T4 box14", r.earnings}});
    EXPECT_EQ(s8Text("CPPStart"), r.start);
    EXPECT_NEAR(s8("CPPStartRate"), r.rate, 1e-6);
    if (std::string(r.start) == "1") {
      EXPECT_DOUBLE_EQ(s8("prorate"), 1);
      EXPECT_DOUBLE_EQ(s8("prorate_selfEmploy"), 1);
    }
  }
}

// ---------------------------------------------------------------- employment income

TEST_F(S8Test, ContributionsOnEmploymentIncome) {
  struct Row {
    const char* what;
    Entries entries;
    double line1, exemption, room, maximum, line5, line7, overpaid;
  };
  const std::vector<Row> rows = {
      {"full year at the maximum",
       {{"ID DOB_year", "1977"}, {"T4 box14", "60000"}, {"T4 box26", "55300"}, {"T4 box16", "2564.10"}},
       55300, 3500, 51800, 2564.10, 51800, 2564.10, 0},
      {"six months (turns 18 in June), a full year's contribution deducted",
       {{"ID DOB_year", "1999"}, {"ID DOB_month", "6"}, {"T4 box14", "60000"}, {"T4 box26", "55300"},
        {"T4 box16", "2564.10"}},
       27650, 1750, 25900, 1282.05, 25900, 1282.05, 1282.05},
      {"70 or over all year: everything deducted is overpaid",
       {{"ID DOB_year", "1940"}, {"T4 box14", "20000"}, {"T4 box16", "500"}}, 0, 0, 0, 0, 0, 0, 500},
      {"a T4 of 40,000 with CPP at the rate",
       {{"ID DOB_year", "1977"}, {"T4 box14", "40000"}, {"T4 box16", "1806.75"}},
       55300, 3500, 51800, 2564.10, 36500, 1806.75, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("ON");
    typeAll(r.entries);
    EXPECT_DOUBLE_EQ(s8("part3_line1"), r.line1);
    EXPECT_DOUBLE_EQ(s8("part3_line4"), r.exemption);
    EXPECT_DOUBLE_EQ(s8("part3_line5_1"), r.room);
    EXPECT_DOUBLE_EQ(s8("part3_line7_1"), r.maximum);
    EXPECT_DOUBLE_EQ(s8("part3_line5"), r.line5);
    EXPECT_DOUBLE_EQ(s8("part3_line7"), r.line7);
    EXPECT_DOUBLE_EQ(s8("part3_line8"), r.overpaid);
  }
}

TEST_F(S8Test, QuebecContributionsOnEmploymentIncome) {
  province("QC");
  typeAll({{"ID DOB_year", "1977"}, {"T4 province", "QC"}, {"T4 box14", "60000"}, {"T4 box26", "55300"},
           {"T4 box17", "2900"}});
  EXPECT_DOUBLE_EQ(s8("QCpart2_line7_1"), 2797.20);
  EXPECT_DOUBLE_EQ(s8("line5548"), 55300);
  EXPECT_DOUBLE_EQ(s8("QCpart2_line5"), 51800);
  EXPECT_DOUBLE_EQ(s8("QCpart2_line7"), 2797.20);
  EXPECT_DOUBLE_EQ(s8("line5033"), 2900);
  EXPECT_DOUBLE_EQ(s8("QCpart2_line8"), 102.80);
}

// A third employment elected on CPT20 adds its income up to the maximum of
// the months contributions are due.
TEST_F(S8Test, ThirdEmploymentOfCPT20WithinTheMonthlyMaximum) {
  struct Row {
    const char* type;
    const char* income;
    double line5549;
  };
  const Row rows[] = {
      {"P", "10000", 10000},
      {"P", "40000", 27650},  // six months: 55,300 / 12 x 6
      {"", "10000", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.type) + " " + r.income);
    fresh();
    province("ON");
    typeAll({{"ID DOB_year", "1999"}, {"ID DOB_month", "6"}, {"CPT20 employment_type3", r.type},
             {"CPT20 T4_employment_income3", r.income}});
    EXPECT_DOUBLE_EQ(s8("line5549"), r.line5549);
  }
}

// A move between Quebec and another province brings both maximum
// contributions up to date, each at the new province's rate.
TEST_F(S8Test, ProvinceChangeUpdatesBothMaximumContributions) {
  typeAll({{"ID DOB_year", "1977"}, {"T4 box14", "60000"}});
  struct Step {
    const char* province;
    double maximum;
  };
  for (const Step& s : {Step{"QC", 2797.20}, Step{"ON", 2564.10}, Step{"QC", 2797.20}}) {
    SCOPED_TRACE(s.province);
    province(s.province);
    EXPECT_DOUBLE_EQ(s8("part3_line7_1"), s.maximum);
    EXPECT_DOUBLE_EQ(s8("QCpart2_line7_1"), s.maximum);
  }
}

// RC381 takes over when a slip shows contributions to the other plan.
TEST_F(S8Test, RC381Flag) {
  struct Row {
    const char* province;
    Entries slip;
    double flag;
  };
  const std::vector<Row> rows = {
      {"QC", {{"T4 box14", "30000"}, {"T4 box16", "500"}}, 1},
      {"QC", {{"T4 box14", "30000"}, {"T4 box17", "500"}}, 0},
      {"ON", {{"T4 box14", "30000"}, {"T4 box17", "500"}}, 1},
      {"ON", {{"T4 box14", "30000"}, {"T4 box16", "500"}}, 0},
      {"ON", {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + (r.slip.empty() ? " no slip" : " " + std::string(r.slip[1].first)));
    fresh();
    enter("ID", "DOB_year", "1977");
    province(r.province);
    typeAll(r.slip);
    EXPECT_DOUBLE_EQ(s8("RC381"), r.flag);
    if (r.flag == 1) {
      EXPECT_DOUBLE_EQ(s8("line5548"), 0);
      EXPECT_DOUBLE_EQ(s8("line5549"), 0);
      EXPECT_DOUBLE_EQ(s8("part3_line3"), 0);
      EXPECT_EQ(printed(), -1);
    }
  }
  // The province alone re-runs the test.
  fresh();
  typeAll({{"T4 box14", "30000"}, {"T4 box16", "500"}});
  province("ON");
  EXPECT_DOUBLE_EQ(s8("RC381"), 0);
  province("QC");
  EXPECT_DOUBLE_EQ(s8("RC381"), 1);
}

// Outside Quebec with only QPP deducted (RC381) the bases are the full year's.
TEST_F(S8Test, OnlyQppDeductedOutsideQuebecTakesFullYearBases) {
  province("ON");
  typeAll({{"ID DOB_year", "1999"}, {"ID DOB_month", "6"}, {"T4 box14", "20000"}, {"T4 box17", "500"}});
  EXPECT_DOUBLE_EQ(s8("month"), 6);
  EXPECT_DOUBLE_EQ(s8("part3_line1"), 55300);
  EXPECT_DOUBLE_EQ(s8("QCpart2_line1"), 55300);
  EXPECT_DOUBLE_EQ(s8("part3_line4"), 3500);
}

// ---------------------------------------------------------------- self-employment

TEST_F(S8Test, CppOnSelfEmploymentAndOtherEarnings) {
  struct Row {
    const char* what;
    Entries entries;
    double part5_line1, part4_line5, part4_line8, part5_line23, part5_line24;
  };
  const std::vector<Row> rows = {
      {"self-employed only, 30,000", {{"T2125 line135", "30000"}}, 30000, 26500, 1311.75, 2623.50, 1311.75},
      {"with 40,000 of employment and the employee contribution",
       {{"T2125 line135", "30000"}, {"T4 box14", "40000"}, {"T4 box16", "1806.75"}},
       30000, 26500, 1311.75, 1514.70, 757.35},
      // The 100 over-deducted is refunded on line 448: nothing comes off here.
      {"an employee overpayment of 100 is not netted",
       {{"T2125 line135", "30000"}, {"T4 box14", "40000"}, {"T4 box16", "1906.75"}},
       30000, 26500, 1311.75, 1514.70, 757.35},
      {"a business loss", {{"T2125 line135", "-5000"}}, -5000, 0, 0, 0, 0},
      // Eight months: the exemption is 2,333.33, the earnings are not prorated.
      {"died in August",
       {{"T2125 line135", "30000"}, {"ID deceased_year", "2017"}, {"ID deceased_month", "8"}},
       30000, 27666.67, 1369.50, 2739.00, 1369.50},
      // The election stays within CPT20's own earnings: 10,000 of other employment income.
      {"only CPT20 earnings", {{"CPT20 other_employment_income1", "10000"}, {"CPT20 line11", "10000"}}, 0, 6500,
       321.75, 643.50, 321.75},
      {"employment only", {{"T4 box14", "40000"}, {"T4 box16", "1806.75"}}, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("ON");
    enter("ID", "DOB_year", "1977");
    typeAll(r.entries);
    EXPECT_DOUBLE_EQ(s8("part5_line1"), r.part5_line1);
    EXPECT_DOUBLE_EQ(s8("part4_line5"), r.part4_line5);
    EXPECT_DOUBLE_EQ(s8("part4_line8"), r.part4_line8);
    EXPECT_DOUBLE_EQ(s8("part5_line23"), r.part5_line23);
    EXPECT_DOUBLE_EQ(s8("part5_line24"), r.part5_line24);
  }
}

// The working lines of part 5 for the worked example with employment.
TEST_F(S8Test, PartFiveRoomLeftAfterEmployment) {
  province("ON");
  typeAll({{"ID DOB_year", "1977"}, {"T2125 line135", "30000"}, {"T4 box14", "40000"}, {"T4 box16", "1806.75"}});
  EXPECT_DOUBLE_EQ(s8("part5_line10"), 36500);
  EXPECT_DOUBLE_EQ(s8("part5_line15"), 15300);
  EXPECT_DOUBLE_EQ(s8("part5_line20"), 15300);
  EXPECT_DOUBLE_EQ(s8("part5_line21"), 1514.70);
}

// Part 4's rate is a field of the form; part 5 keeps 9.9 %.
TEST_F(S8Test, PartFourRateIsTheFormsOwn) {
  province("ON");
  typeAll({{"ID DOB_year", "1977"}, {"T2125 line135", "30000"}});
  EXPECT_DOUBLE_EQ(s8("part4_line7"), 2623.50);
  enter("S8", "part4_line6", "10");
  EXPECT_DOUBLE_EQ(s8("part4_line7"), 2650);
  EXPECT_DOUBLE_EQ(s8("part5_line21"), 2623.50);
}

// ---------------------------------------------------------------- Quebec self-employment

TEST_F(S8Test, QppOnSelfEmploymentOfAQuebecResident) {
  struct Row {
    const char* what;
    Entries entries;
    double sl_line27, line371, part3_line5, part3_line7, part3_line8, part4_line22;
  };
  const std::vector<Row> rows = {
      {"self-employed only, 30,000", {{"T2125 line135", "30000"}}, 30000, 30000, 26500, 2862, 1431, 2862},
      {"a business loss", {{"T2125 line135", "-5000"}}, -5000, 0, 0, 0, 0, 0},
      {"gross income only", {{"T2125 line162", "8000"}}, 0, 0, 0, 0, 0, 0},
      // 40,000 of QPP earnings with 1,971 due: the room left is 15,300.
      {"with employment and the employee contribution",
       {{"T2125 line135", "30000"}, {"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "1971"}},
       30000, 30000, 26500, 2862, 1431, 1652.40},
      {"an employee overpayment of 100 takes off 200",
       {{"T2125 line135", "30000"}, {"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "2071"}},
       30000, 30000, 26500, 2862, 1431, 1452.40},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("QC");
    enter("ID", "DOB_year", "1977");
    typeAll(r.entries);
    EXPECT_DOUBLE_EQ(s8("sl_line27"), r.sl_line27);
    EXPECT_DOUBLE_EQ(s8("line371_QC"), r.line371);
    EXPECT_DOUBLE_EQ(s8("QCpart3_line5"), r.part3_line5);
    EXPECT_DOUBLE_EQ(s8("QCpart3_line7"), r.part3_line7);
    EXPECT_DOUBLE_EQ(s8("QCpart3_line8"), r.part3_line8);
    EXPECT_DOUBLE_EQ(s8("QCpart4_line22"), r.part4_line22);
    EXPECT_DOUBLE_EQ(s8("QCpart4_line23"), r.part4_line22 / 2);
  }
  fresh();
  province("QC");
  typeAll({{"T2125 line162", "8000"}});
  EXPECT_DOUBLE_EQ(s8("sl_line12"), 8000);
}

// The work chart's limit changes its own last line and nothing the return reads.
TEST_F(S8Test, WorkChartLimit) {
  province("QC");
  typeAll({{"ID DOB_year", "1977"}, {"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "100"}});
  // 100 x 18.5185 + the exemption of 3,500.
  EXPECT_DOUBLE_EQ(s8("wc445_line7"), 5351.85);
  const double contributions = s8("QCpart4_line23");
  enter("S8", "wc445_line8", "1000");
  EXPECT_DOUBLE_EQ(s8("wc445_line15"), 1000);
  EXPECT_DOUBLE_EQ(s8("QCpart4_line23"), contributions);
}

// Elected earnings of the work chart stay within CPT20's lines 4 and 10.
TEST_F(S8Test, WorkChartElectedEarningsWithinCPT20) {
  const std::string refusal = "Line 3 can't be greater than the lesser of line 4 and line 10 of form CPT20.";
  EXPECT_EQ(type("S8", "wc445_line3", "1"), refusal);  // CPT20 empty
  EXPECT_EQ(type("S8", "wc445_line3", "0"), "");
  enter("CPT20", "line4", "1000");
  enter("CPT20", "line10", "800");
  EXPECT_EQ(type("S8", "wc445_line3", "800.01"), refusal);
  EXPECT_EQ(type("S8", "wc445_line3", "800"), "");
  EXPECT_DOUBLE_EQ(s8("line373_QC"), 800);
}

// ---------------------------------------------------------------- printing

TEST_F(S8Test, PrintedWithAnOverpaymentOrSelfEmployment) {
  struct Row {
    const char* what;
    const char* province;
    Entries entries;
    int printed;
  };
  const std::vector<Row> rows = {
      {"contributions at the rate", "ON", {{"T4 box14", "40000"}, {"T4 box16", "1806.75"}}, -1},
      {"an overpayment", "ON", {{"T4 box14", "40000"}, {"T4 box16", "1906.75"}}, 1},
      {"self-employed", "ON", {{"T2125 line135", "30000"}}, 1},
      {"RC381 applies", "ON", {{"T2125 line135", "30000"}, {"T4 box14", "40000"}, {"T4 box17", "1000"}}, -1},
      {"Quebec, contributions at the rate", "QC", {{"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "1971"}},
       -1},
      {"Quebec, an overpayment", "QC", {{"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "2071"}}, 1},
      {"Quebec, self-employed", "QC", {{"T2125 line135", "30000"}}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province(r.province);
    enter("ID", "DOB_year", "1977");
    typeAll(r.entries);
    EXPECT_EQ(printed(), r.printed);
  }
}

// ---------------------------------------------------------------- the return's lines

TEST_F(S8Test, ReturnLinesTakeTheSchedule) {
  struct Row {
    const char* what;
    const char* province;
    Entries entries;
    double line308, line310, line222, line421, line448;
  };
  const std::vector<Row> rows = {
      {"employee at the rate", "ON", {{"T4 box14", "40000"}, {"T4 box16", "1806.75"}}, 1806.75, 0, 0, 0, 0},
      {"employee over-deducted", "ON", {{"T4 box14", "40000"}, {"T4 box16", "1906.75"}}, 1806.75, 0, 0, 0, 100},
      {"self-employed", "ON", {{"T2125 line135", "30000"}}, 0, 1311.75, 1311.75, 2623.50, 0},
      // The 100 over-deducted is refunded; the 1,806.75 required covers 36,500
      // of the 51,800 room, and the business pays 9.9 % on the 15,300 left.
      {"employee over-deducted and self-employed", "ON",
       {{"T2125 line135", "30000"}, {"T4 box14", "40000"}, {"T4 box16", "1906.75"}}, 1806.75, 757.35, 757.35,
       1514.70, 100},
      // (20,000 - 3,500) x 4.95 % = 816.75 required, 383.25 refunded; the
      // business is within the room left: 10,000 x 9.9 %.
      {"small job under-used and self-employed", "ON",
       {{"T2125 line135", "10000"}, {"T4 box14", "20000"}, {"T4 box16", "1200"}, {"T4 box26", "20000"}}, 816.75,
       495, 495, 990, 383.25},
      // The maximum reached through employment: only the excess comes back.
      {"employee over the maximum and self-employed", "ON",
       {{"T2125 line135", "25000"}, {"T4 box14", "70000"}, {"T4 box16", "2786.85"}}, 2564.10, 0, 0, 0, 222.75},
      {"Quebec employee over-deducted", "QC",
       {{"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "2071"}}, 1971, 0, 0, 0, 0},
      {"Quebec self-employed", "QC", {{"T2125 line135", "30000"}}, 0, 1431, 1431, 0, 0},
      // Quebec nets the QPP overpayment against the self-employed contributions.
      {"Quebec employee over-deducted and self-employed", "QC",
       {{"T4 province", "QC"}, {"T4 box14", "40000"}, {"T4 box17", "2071"}, {"T2125 line135", "30000"}}, 2071,
       726.20, 726.20, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province(r.province);
    enter("ID", "DOB_year", "1977");
    typeAll(r.entries);
    EXPECT_DOUBLE_EQ(e->getNum("line308", "S1"), r.line308);
    EXPECT_DOUBLE_EQ(e->getNum("line310", "S1"), r.line310);
    EXPECT_DOUBLE_EQ(t1("line222"), r.line222);
    EXPECT_DOUBLE_EQ(t1("line421"), r.line421);
    EXPECT_DOUBLE_EQ(t1("line448"), r.line448);
  }
}

// A QPP slip outside Quebec hands the lines to RC381, whatever Schedule 8
// holds; business income changes neither the credit nor the refund.
TEST_F(S8Test, ReturnLinesTakeRC381WhenItApplies) {
  for (const char* business : {"", "30000"}) {
    SCOPED_TRACE(std::string("business ") + business);
    fresh();
    province("ON");
    typeAll({{"ID DOB_year", "1977"}, {"T4 box14", "40000"}, {"T4 box17", "2071"}, {"T2125 line135", business},
             {"RC381 part1_line30", "2071"}, {"RC381 part1_line33", "1806.75"}, {"RC381 part1_line34", "264.25"}});
    EXPECT_DOUBLE_EQ(s8("RC381"), 1);
    EXPECT_DOUBLE_EQ(e->getNum("line308", "S1"), 1806.75);
    EXPECT_DOUBLE_EQ(t1("line448"), 264.25);
  }
}

// Each return's schedule works from its own person.
TEST_F(S8Test, EachReturnItsOwnSchedule) {
  province("ON");
  joint();
  enter("ID", "DOB_year", "1977", 0);
  enter("ID", "DOB_year", "1999", 1);
  enter("ID", "DOB_month", "6", 1);
  EXPECT_DOUBLE_EQ(s8("month", 0), 12);
  EXPECT_DOUBLE_EQ(s8("month", 1), 6);
  EXPECT_DOUBLE_EQ(s8("part3_line1", 1), 27650);
  EXPECT_DOUBLE_EQ(s8("part3_line1", 0), 55300);
}

}  // namespace
}  // namespace qbl::t1test
