// Form T657 (capital gains deduction): the annual and cumulative gains limits,
// the two charts, the eight steps of Part 3 and the T1 line 254 that takes the
// latest step answered yes, on amounts a preparer can check by hand.
#include <optional>
#include <string>
#include <vector>

#include "files/returnfile.h"
#include "test_t657_fixture.h"

namespace qbl::gainstest {
namespace {

using T657Test = GainsTest;

// ---------------------------------------------------------------- Part 1

TEST_F(T657Test, AnnualGainsLimit) {
  struct Row {
    const char* what;
    std::vector<Set> sets;
    std::vector<Expect> expected;
  };
  const std::vector<Set> gains = {{"S3", "line107", "40000"}, {"S3", "line110", "20000"}, {"T2017", "lineC", "5000"},
                                  {"T2017", "lineD", "5000"},   {"S3", "line199", "35000"}};
  std::vector<Set> withLosses = gains;
  withLosses.push_back({"T1", "line253", "12000"});
  withLosses.push_back({"T1", "line217", "3000"});
  const Row rows[] = {
      // T936 counts 5,000 of the gains as investment income (chart A line 10).
      {"gains and reserves, no losses",
       gains,
       {{"T657", "line1", 70000},
        {"T657", "line2", 35000},
        {"T657", "line4", 35000},
        {"T657", "line5", 35000},
        {"T657", "line7", 35000},
        {"T657", "line9", 35000},
        {"T657", "line10", 35000},
        {"T936", "chartA_line10", 5000},
        {"T657", "line_b", 5000},
        {"T657", "line11", 0},
        {"T657", "line13", 0},
        {"T657", "line14", 35000}}},
      {"losses of other years less the investment part, and an ABIL",
       withLosses,
       {{"T657", "line_a", 12000},
        {"T657", "line11", 7000},
        {"T657", "line12", 3000},
        {"T657", "line13", 10000},
        {"T657", "line14", 25000},
        {"T657", "line27", 10000}}},
      // Line 6 above line 5 leaves line 7 negative; line 173 makes up for it.
      {"line 7 negative, line 8 makes up",
       {{"S3", "line107", "2000"},
        {"S3", "line173", "6000"},
        {"S3", "line176", "10000"},
        {"S3", "line199", "1000"},
        {"T1", "line253", "500"}},
       {{"T657", "line2", 1000},
        {"T657", "line3", 6000},
        {"T657", "line4", 7000},
        {"T657", "line6_1", 10000},
        {"T657", "line6", 5000},
        {"T657", "line7", -4000},
        {"T657", "line8", 6000},
        {"T657", "line9", 2000},
        {"T657", "line10_1", 2000},
        {"T657", "line10", 2000},
        {"T657", "line_a", -4000},
        {"T657", "line_b", 0},
        {"T657", "line11", 0},
        {"T657", "line14", 2000}}},
      // A net capital loss of 3,000 beside 5,000 of farming income on line
      // 173: line 9 keeps what the income leaves (2,000), and nothing reduces it.
      {"line 5 negative, line 173 makes up",
       {{"S3", "line173", "5000"}, {"S3", "line199", "-3000"}},
       {{"T657", "line4", 5000},
        {"T657", "line7", -3000},
        {"T657", "line9", 2000},
        {"T657", "line10_1", 2000},
        {"T657", "line10", 2000},
        {"T657", "line_a", -3000},
        {"T657", "line11", 0},
        {"T657", "line13", 0},
        {"T657", "line14", 2000}}},
      {"a negative line 176 counts as 0",
       {{"S3", "line176", "-3000"}, {"S3", "line199", "4000"}},
       {{"T657", "line6_1", 0}, {"T657", "line6", 0}, {"T657", "line7", 4000}}},
      {"reductions up to line 10 leave no annual limit",
       {{"S3", "line107", "10000"}, {"S3", "line199", "5000"}, {"T1", "line253", "6000"}},
       {{"T657", "line10", 5000},
        {"T657", "line_a", 5000},
        {"T657", "line11", 5000},
        {"T657", "line13", 5000},
        {"T657", "line14", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    apply(r.sets);
    expectAll(r.expected);
  }
}

// Line 3 adds line 173 of every copy of Schedule 3; the steps read the first copy's.
TEST_F(T657Test, Line173OfEveryScheduleCopy) {
  Taxpayer& t = e->tp(0);
  t.addForm("S3");
  while (t.form("S3")->copyCount() < 2) t.addForm("S3");
  enter("S3", "line173", "6000", 0);
  enter("S3", "line173", "1000", 1);
  EXPECT_NEAR(num("T657", "line3"), 7000, 0.005);
  EXPECT_NEAR(num("T657", "line86"), 6000, 0.005);
  EXPECT_NEAR(num("T657", "line95"), 6000, 0.005);
}

// ---------------------------------------------------------------- Part 2 and chart 1

TEST_F(T657Test, CumulativeGainsLimitAndChart1) {
  apply({{"T657", "line15", "10000"},   {"T657", "line16", "5000"},     {"T657", "line22_1", "1000"},
         {"T657", "line24", "2000"},    {"T657", "line25", "500"},      {"T657", "colA_line1", "100"},
         {"T657", "colB_line1", "300"}, {"T657", "colA_line4", "3000"}, {"T657", "colC_line4", "1000"},
         {"T657", "colD_line4", "400"}, {"T657", "colA_line5", "500"},  {"T657", "colC_line5", "100"},
         {"T657", "colD_line5", "400"}, {"T657", "colC_line6", "50"},   {"T657", "colA_line10", "1000"},
         {"CARRY", "CNIL1", "700"},     {"T657", "line29", "300"}});
  // A negative column A, as a file may hold it.
  fieldOf("T657", "colA_line6")->setFieldValue("-200");
  expectAll({{"T657", "line22", 0},
             {"T657", "line23", 16000},
             // rows 1 to 3: column F is column B
             {"T657", "colF_line1", 300},
             {"T657", "colG_line1", 0},
             // rows 4 and 5: column E is C less D, never below 0
             {"T657", "colE_line4", 600},
             {"T657", "colF_line4", 600},
             {"T657", "colG_line4", 2400},
             {"T657", "colE_line5", 0},
             {"T657", "colF_line5", 0},
             {"T657", "colG_line5", 500},
             // rows 6 to 10: column E is C
             {"T657", "colE_line6", 50},
             {"T657", "colG_line6", 0},
             {"T657", "colG_line10", 1000},
             {"T657", "line26", 3900},
             {"T936", "lineC", 700},
             {"T657", "line28", 700},
             {"T657", "line30", 7400},
             {"T657", "line31", 8600}});
  // Rows 1 to 3 have no columns C to E, rows 6 to 10 no column D.
  for (const char* absent : {"colC_line1", "colE_line3", "colD_line6", "colD_line10"})
    EXPECT_EQ(e->findField(absent, "T657", 0, 0), nullptr) << absent;
  enter("T657", "line29", "9000");
  EXPECT_NEAR(num("T657", "line30"), 16100, 0.005);
  EXPECT_NEAR(num("T657", "line31"), 0, 0.005);
}

TEST_F(T657Test, Line24IsAtMost2000) {
  EXPECT_EQ(type("T657", "line24", "2000"), "");
  EXPECT_EQ(type("T657", "line24", "2000.01"), "Line 24 can't be more than $2,000.");
  EXPECT_NEAR(num("T657", "line24"), 2000, 0.005);
  EXPECT_EQ(type("T657", "line25", "50000"), "");
}

// ---------------------------------------------------------------- chart 2

TEST_F(T657Test, Chart2RestatesEarlierDeductionsAtLastYearsRate) {
  struct Row {
    const char* rate;  // CARRY IR as typed; "" none
    double fraction, lineI, lineK;
  };
  // a 1,000 + b 4,000 - 1,000 + d 3,000 - 1,000 + f 600 - 200 + h 800 - i
  const Row rows[] = {
      {"", 0, 0, 7200},
      {"75", 0.75, 800.0 / 3, 7200 - 800.0 / 3},
      {"50", 0.5, 0, 7200},
      {"66.6667", 0.666667, 200, 7000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rate);
    fresh();
    apply({{"T657", "chart2_line_a", "1000"},
           {"T657", "chart2_line_b", "4000"},
           {"T657", "chart2_line_d", "3000"},
           {"T657", "chart2_line_f", "600"},
           {"T657", "chart2_line_h", "800"}});
    if (*r.rate) enter("CARRY", "IR", r.rate);
    EXPECT_NEAR(num("CARRY", "IR"), r.fraction, 1e-9);
    EXPECT_NEAR(num("T657", "chart2_line_c"), 1000, 0.005);
    EXPECT_NEAR(num("T657", "chart2_line_e"), 1000, 0.005);
    EXPECT_NEAR(num("T657", "chart2_line_g"), 200, 0.005);
    EXPECT_NEAR(num("T657", "chart2_line_i"), r.lineI, 0.01);
    EXPECT_NEAR(num("T657", "chart2_line_k"), r.lineK, 0.01);
    // Every step starts from what is left of its ceiling.
    EXPECT_NEAR(num("T657", "line33"), r.lineK, 0.01);
    EXPECT_NEAR(num("T657", "line34"), 375000 - r.lineK, 0.01);
    EXPECT_NEAR(num("T657", "line92"), r.lineK, 0.01);
  }
  // No rate: the adjustment is stored as a plain 0.
  fresh();
  enter("T657", "chart2_line_h", "800");
  EXPECT_EQ(text("T657", "chart2_line_i"), "0");
}

// ---------------------------------------------------------------- Part 3

TEST_F(T657Test, ANewReturnHasEveryStepOn) {
  for (char q = 'a'; q <= 'h'; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(text("T657", std::string("part3") + q + "_yes"), "X");
    EXPECT_EQ(text("T657", std::string("part3") + q + "_no"), "");
  }
  for (const char* c : {"line38_1", "line47_1", "line56_1", "line64_1", "line73_1", "line81_1", "line90_1", "line99_1"})
    EXPECT_TRUE(fieldOf("T657", c)->noAutoClear) << c;
  EXPECT_NEAR(num("T657", "line32"), 375000, 0.005);
  EXPECT_NEAR(num("T1", "line254"), 0, 0.005);
  EXPECT_EQ(printNum("T657"), -1);
}

TEST_F(T657Test, EachNoEmptiesItsYes) {
  for (char q = 'a'; q <= 'h'; ++q) {
    SCOPED_TRACE(q);
    const std::string yes = std::string("part3") + q + "_yes", no = std::string("part3") + q + "_no";
    enter("T657", no, "X");
    EXPECT_EQ(text("T657", yes), "");
    enter("T657", yes, "X");
    EXPECT_EQ(text("T657", no), "");
  }
}

TEST_F(T657Test, EveryQuestionNoLeavesNoDeduction) {
  apply({{"S3", "line107", "200000"}, {"S3", "line199", "100000"}, {"T2017", "lineA", "100000"}});
  onlySteps("");
  for (const char* first : {"line32", "line39", "line48", "line57", "line65", "line74", "line82", "line91"})
    EXPECT_EQ(text("T657", first), "0") << first;
  for (const char* result : {"line38", "line47", "line56", "line64", "line73", "line81", "line90", "line99"})
    EXPECT_EQ(num("T657", result), 0) << result;
  EXPECT_NEAR(num("T657", "line37"), 50000, 0.005);  // the other lines still compute
  EXPECT_EQ(printNum("T657"), -1);
  EXPECT_EQ(num("T1", "line254"), 0);
}

// Step a alone, gains of 100,000 on line A of T2017.
TEST_F(T657Test, StepAAloneReachesLine254AndTheClaimCapsIt) {
  apply({{"S3", "line107", "200000"}, {"S3", "line199", "100000"}, {"T2017", "lineA", "100000"}});
  onlySteps("a");
  expectAll({{"T657", "line14", 100000},
             {"T657", "line31", 100000},
             {"T657", "line32", 375000},
             {"T657", "line34", 375000},
             {"T657", "line37", 50000},
             {"T657", "line38", 50000},
             {"T1", "line254", 50000}});
  EXPECT_EQ(printNum("T657"), 0);
  struct Claim {
    const char* typed;
    double line38;
  };
  const Claim claims[] = {{"30000", 30000}, {"60000", 50000}, {"0", 0}, {"", 50000}};
  for (const Claim& c : claims) {
    SCOPED_TRACE(std::string("claim \"") + c.typed + "\"");
    enter("T657", "line38_1", c.typed);
    EXPECT_EQ(fieldOf("T657", "line38_1")->dispValue.empty(), !*c.typed);
    EXPECT_NEAR(num("T657", "line38"), c.line38, 0.005);
    EXPECT_NEAR(num("T1", "line254"), c.line38, 0.005);
  }
}

TEST_F(T657Test, Steps) {
  struct Row {
    const char* what;
    const char* yes;  // the questions answered yes
    std::vector<Set> sets;
    std::vector<Expect> expected;
  };
  const Row rows[] = {
      {"a and b come off step c and are carried into it",
       "abc",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineC", "40000"}},
       {{"T657", "line38", 50000},
        {"T657", "line39", 350000},
        {"T657", "line44", 50000},
        {"T657", "line45", 50000},
        {"T657", "line46", 50000},
        {"T657", "line47", 100000},
        {"T657", "line48", 250000},
        {"T657", "line53", 20000},
        {"T657", "line54", 20000},
        {"T657", "line55", 150000},
        {"T657", "line56", 170000},
        {"T1", "line254", 170000}}},
      {"c answered no: step d cannot start and carries 0",
       "abd",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineC", "40000"}},
       {{"T657", "line47", 100000},
        {"T657", "line56", 0},
        {"T657", "line57", 0},
        {"T657", "line62", 0},
        {"T657", "line64", 0},
        {"T1", "line254", 0}}},
      {"chart 2 uses up step a; line 56 equal to line 50 leaves step d off",
       "acd",
       {{"T657", "chart2_line_a", "390000"}, {"T2017", "lineD", "20000"}},
       {{"T657", "line34", 0},
        {"T657", "line38", 0},
        {"T657", "line48", 400000},
        {"T657", "line50", 10000},
        {"T657", "line54", 10000},
        {"T657", "line56", 10000},
        {"T657", "line57", 0},
        {"T657", "line62", 10000},
        {"T657", "line64", 0}}},
      {"line 56 above line 50 starts step d, held by line 60",
       "acd",
       {{"T657", "chart2_line_a", "370000"}, {"T2017", "lineB", "100000"}, {"T2017", "lineD", "60000"}},
       {{"T657", "line38", 5000},
        {"T657", "line48", 395000},
        {"T657", "line50", 25000},
        {"T657", "line53", 30000},
        {"T657", "line54", 25000},
        {"T657", "line55", 5000},
        {"T657", "line56", 30000},
        {"T657", "line57", 470000},
        {"T657", "line59", 100000},
        {"T657", "line60", 50000},
        {"T657", "line61", 50000},
        {"T657", "line63", 80000},
        {"T657", "line64", 50000},
        {"T1", "line254", 50000}}},
      {"a to g: step g takes off and carries step f alone",
       "abcdefg",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineB", "200000"}},
       {{"T657", "line38", 50000},
        {"T657", "line47", 100000},
        {"T657", "line56", 150000},
        {"T657", "line57", 0},
        {"T657", "line64", 100000},
        {"T657", "line65", 12088},
        {"T657", "line71", 12088},
        {"T657", "line72", 400000},
        {"T657", "line73", 412088},
        {"T657", "line74", 87912},
        {"T657", "line77", 100000},
        {"T657", "line81", 100000},
        {"T657", "line82", 317858},
        {"T657", "line88", 317858},
        {"T657", "line89", 100000},
        {"T657", "line90", 417858},
        {"T1", "line254", 417858}}},
      {"f answered no: step g takes off step e",
       "abcdeg",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineB", "200000"}},
       {{"T657", "line73", 412088},
        {"T657", "line81", 0},
        {"T657", "line82", 5770},
        {"T657", "line89", 412088},
        {"T657", "line90", 417858},
        {"T1", "line254", 417858}}},
      {"line 90 equal to line 84 starts step h",
       "gh",
       {{"T657", "chart2_line_a", "407858"}},
       {{"T657", "line82", 417858},
        {"T657", "line84", 10000},
        {"T657", "line88", 10000},
        {"T657", "line90", 10000},
        {"T657", "line91", 490000},
        {"T657", "line93", 82142},
        {"T657", "line97", 0},
        {"T657", "line98", 10000},
        {"T657", "line99", 10000},
        {"T1", "line254", 10000}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    // Limits of 1,000,000 that no step reaches.
    apply({{"S3", "line107", "2000000"}, {"S3", "line199", "1000000"}});
    apply(r.sets);
    onlySteps(r.yes);
    EXPECT_NEAR(num("T657", "line14"), 1000000, 0.005);
    EXPECT_NEAR(num("T657", "line31"), 1000000, 0.005);
    expectAll(r.expected);
  }
}

// The return's deduction stays within both limits, whatever the step gives.
TEST_F(T657Test, Line254WithinBothLimits) {
  struct Row {
    const char* what;
    std::vector<Set> sets;
    double line14, line31, line254;
  };
  const Row rows[] = {
      {"annual limit lower", {{"S3", "line199", "20000"}, {"T657", "line15", "80000"}}, 20000, 100000, 20000},
      {"cumulative limit lower", {{"T657", "line29", "70000"}}, 100000, 30000, 30000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    apply({{"S3", "line107", "200000"}, {"S3", "line199", "100000"}, {"T2017", "lineA", "100000"}});
    apply(r.sets);
    onlySteps("a");
    EXPECT_NEAR(num("T657", "line38"), 50000, 0.005);
    EXPECT_NEAR(num("T657", "line14"), r.line14, 0.005);
    EXPECT_NEAR(num("T657", "line31"), r.line31, 0.005);
    EXPECT_NEAR(num("T1", "line254"), r.line254, 0.005);
  }
}

// A saved return brings each answer back as saved, not as a new return starts.
TEST_F(T657Test, AReopenedReturnKeepsAQuestionAnsweredNo) {
  e->tp(0).addForm("T657");
  enter("T657", "part3c_no", "X");
  enter("T657", "line38_1", "0");
  const std::optional<std::string> saved = files::returnFileText(*e);
  ASSERT_TRUE(saved);
  e->clearForms();
  EXPECT_EQ(text("T657", "part3c_yes"), "X");  // a cleared return starts over
  ASSERT_TRUE(files::loadXMLFromBytes(*e, *saved, "saved").ok);
  EXPECT_EQ(text("T657", "part3c_yes"), "");
  EXPECT_EQ(text("T657", "part3c_no"), "X");
  EXPECT_EQ(text("T657", "part3d_yes"), "X");
  EXPECT_FALSE(fieldOf("T657", "line38_1")->dispValue.empty());  // an entered 0 stays a claim
  EXPECT_EQ(num("T657", "line38"), 0);
}

}  // namespace
}  // namespace qbl::gainstest
