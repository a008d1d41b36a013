// Form T657 (capital gains deduction): the annual and cumulative gains limits,
// the two charts, the eight parts of Part 3 and the T1 line 254 that takes the
// last line completed, on amounts a preparer can check by hand.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/returnfile.h"
#include "forms/federal/t657steps.h"
#include "test_t657_fixture.h"

namespace qbl::gainstest {
namespace {

class T657Test : public GainsTest {};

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
      // Line a is line 253 whole (500), not line 7: line 11 500, line 14
      // 2,000 - 500 = 1,500.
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
        {"T657", "line_a", 500},
        {"T657", "line_b", 0},
        {"T657", "line11", 500},
        {"T657", "line14", 1500}}},
      // A net capital loss of 3,000 beside 5,000 of farming income on line
      // 173: line 9 keeps what the income leaves (2,000), and nothing reduces
      // it: no line 253, so line a is 0, never the negative line 7.
      {"line 5 negative, line 173 makes up",
       {{"S3", "line173", "5000"}, {"S3", "line199", "-3000"}},
       {{"T657", "line4", 5000},
        {"T657", "line7", -3000},
        {"T657", "line9", 2000},
        {"T657", "line10_1", 2000},
        {"T657", "line10", 2000},
        {"T657", "line_a", 0},
        {"T657", "line11", 0},
        {"T657", "line13", 0},
        {"T657", "line14", 2000}}},
      {"a negative line 176 counts as 0",
       {{"S3", "line176", "-3000"}, {"S3", "line199", "4000"}},
       {{"T657", "line6_1", 0}, {"T657", "line6", 0}, {"T657", "line7", 4000}}},
      // Line a 6,000 (line 253 whole), line b 0 (T936 chart A line 9: 5,000
      // less half of 10,000): line 13 6,000 is past line 10.
      {"reductions up to line 10 leave no annual limit",
       {{"S3", "line107", "10000"}, {"S3", "line199", "5000"}, {"T1", "line253", "6000"}},
       {{"T657", "line10", 5000},
        {"T657", "line_a", 6000},
        {"T657", "line11", 6000},
        {"T657", "line13", 6000},
        {"T657", "line14", 0}}},
      // Line a takes line 253 whole; line b already takes off what went
      // against gains that earn no deduction (T936 chart A line 10). Gains of
      // 100,000 on shares (line 107) and 40,000 from a T3 (line 176): line
      // 199 70,000, line 7 70,000 - 20,000 = 50,000, line 10 50,000; line
      // 253 70,000, line b 20,000 (chart A line 9: 70,000 - 50,000): line 11
      // 50,000, line 14 0 (the law's A - B: 50,000 - (70,000 - 20,000)).
      {"line 253 above line 7, less the losses against other gains",
       {{"S3", "line107", "100000"},
        {"S3", "line176", "40000"},
        {"S3", "line199", "70000"},
        {"T1", "line253", "70000"}},
       {{"T657", "line7", 50000},
        {"T657", "line10", 50000},
        {"T657", "line_a", 70000},
        {"T657", "line_b", 20000},
        {"T657", "line11", 50000},
        {"T657", "line14", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    apply(r.sets);
    expectAll(r.expected);
  }
}

// Line 173 of every copy of Schedule 3 counts alike on each line reading it:
// T657 lines 3, 86 and 95, T936 chart A line 2 (6,000 + 1,000).
TEST_F(T657Test, Line173OfEveryScheduleCopy) {
  // Earlier deductions of 417,858 leave part g no room, so part h is
  // completed and shows its line 95.
  apply({{"T657", "chart2_line_a", "417858"}});
  Taxpayer& t = e->tp(0);
  t.addForm("S3");
  while (t.form("S3")->copyCount() < 2) t.addForm("S3");
  enter("S3", "line173", "6000", 0);
  enter("S3", "line173", "1000", 1);
  EXPECT_NEAR(num("T657", "line3"), 7000, 0.005);
  EXPECT_NEAR(num("T657", "line86"), 7000, 0.005);
  EXPECT_NEAR(num("T657", "line95"), 7000, 0.005);
  EXPECT_NEAR(num("T936", "chartA_line2"), 7000, 0.005);
  // Only the second copy holds it.
  enter("S3", "line173", "", 0);
  EXPECT_NEAR(num("T657", "line3"), 1000, 0.005);
  EXPECT_NEAR(num("T657", "line86"), 1000, 0.005);
  EXPECT_NEAR(num("T657", "line95"), 1000, 0.005);
  EXPECT_NEAR(num("T936", "chartA_line2"), 1000, 0.005);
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
    // Every part completed starts from what is left of its ceiling (a typed
    // yes; g, as a new return has it).
    onlySteps("ag");
    EXPECT_NEAR(num("T657", "line33"), r.lineK, 0.01);
    EXPECT_NEAR(num("T657", "line34"), 375000 - r.lineK, 0.01);
    EXPECT_NEAR(num("T657", "line83"), r.lineK, 0.01);
  }
  // No rate: the adjustment is stored as a plain 0.
  fresh();
  enter("T657", "chart2_line_h", "800");
  EXPECT_EQ(text("T657", "chart2_line_i"), "0");
}

// ---------------------------------------------------------------- Part 3

TEST_F(T657Test, ANewReturnStartsWithTheEarlierQuestionsUnanswered) {
  for (char q = 'a'; q <= 'h'; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(text("T657", std::string("part3") + q + "_yes"), q >= 'g' ? "X" : "");
    EXPECT_EQ(text("T657", std::string("part3") + q + "_no"), "");
  }
  for (const char* c : {"line38_1", "line47_1", "line56_1", "line64_1", "line73_1", "line81_1", "line90_1", "line99_1"})
    EXPECT_TRUE(fieldOf("T657", c)->noAutoClear) << c;
  // No reserve: no earlier part is completed.
  EXPECT_NEAR(num("T657", "line32"), 0, 0.005);
  EXPECT_EQ(text("T657", "part3_asked"), "");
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

// A part not completed has no lines: every one of them 0.
TEST_F(T657Test, EveryQuestionNoLeavesNoDeduction) {
  apply({{"S3", "line107", "200000"}, {"S3", "line199", "100000"}, {"T2017", "lineA", "100000"}});
  onlySteps("");
  for (const char* line : t657::kLines) EXPECT_EQ(num("T657", line), 0) << line;
  EXPECT_EQ(printNum("T657"), -1);
  EXPECT_EQ(num("T1", "line254"), 0);
}

// Part a alone, gains of 100,000 on line A of T2017.
TEST_F(T657Test, StepAAloneReachesLine254AndTheClaimCapsIt) {
  apply({{"S3", "line107", "200000"}, {"S3", "line199", "100000"}, {"T2017", "lineA", "100000"}});
  onlySteps("a");
  expectAll({{"T657", "line14", 100000},
             {"T657", "line31", 100000},
             {"T657", "line32", 375000},
             {"T657", "line34", 375000},
             {"T657", "line37", 50000},
             {"T657", "line38", 50000},
             {"T657", "line254", 50000},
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
      // Line 55: "Enter the amount from the last line you completed of lines
      // 38 and 47": line 47 (100,000) already holds line 38. Line 48 406,800
      // - 100,000; line 56 20,000 + 100,000.
      {"part c takes off and carries the last line completed of a and b",
       "abc",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineC", "40000"}},
       {{"T657", "line38", 50000},
        {"T657", "line39", 350000},
        {"T657", "line44", 50000},
        {"T657", "line45", 50000},
        {"T657", "line46", 50000},
        {"T657", "line47", 100000},
        {"T657", "line48", 306800},
        {"T657", "line53", 20000},
        {"T657", "line54", 20000},
        {"T657", "line55", 100000},
        {"T657", "line56", 120000},
        {"T1", "line254", 120000}}},
      // Part d is completed "only if ... each of line 14, line 31, and line 56
      // are all greater than or equal to line 50 of Part 3c": with c answered
      // no there is no line 50 or 56, so d is not completed and the return
      // claims line 47.
      {"c answered no: part d is not completed and changes nothing",
       "abd",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineC", "40000"}},
       {{"T657", "line47", 100000},
        {"T657", "line50", 0},
        {"T657", "line56", 0},
        {"T657", "line57", 0},
        {"T657", "line60", 0},
        {"T657", "line62", 0},
        {"T657", "line64", 0},
        {"T657", "line254", 100000},
        {"T1", "line254", 100000}}},
      // Chart 2 (390,000) uses up part a; part c's room is 406,800 - 390,000
      // = 16,800, above line 56's 10,000 (line D / 2): part d not completed.
      {"chart 2 uses up part a; line 56 below line 50 leaves part d out",
       "acd",
       {{"T657", "chart2_line_a", "390000"}, {"T2017", "lineD", "20000"}},
       {{"T657", "line34", 0},
        {"T657", "line38", 0},
        {"T657", "line48", 406800},
        {"T657", "line50", 16800},
        {"T657", "line54", 10000},
        {"T657", "line56", 10000},
        {"T657", "line57", 0},
        {"T657", "line62", 0},
        {"T657", "line64", 0},
        {"T1", "line254", 10000}}},
      // Chart 2 396,800: part c's room 10,000 equals line 56 (the lesser of
      // 10,000 and (line C 100,000 + line D 20,000) / 2): part d is completed
      // ("greater than or equal to"): line 57 500,000 - 10,000 = 490,000,
      // line 59 93,200, line 60 50,000, line 61 50,000, line 63 50,000 +
      // 10,000 = 60,000 on top of line 56, line 64 60,000.
      {"line 56 equal to line 50 completes part d",
       "acd",
       {{"T657", "chart2_line_a", "396800"},
        {"T2017", "lineB", "100000"},
        {"T2017", "lineC", "100000"},
        {"T2017", "lineD", "20000"}},
       {{"T657", "line50", 10000},
        {"T657", "line53", 60000},
        {"T657", "line56", 10000},
        {"T657", "line57", 490000},
        {"T657", "line59", 93200},
        {"T657", "line60", 50000},
        {"T657", "line61", 50000},
        {"T657", "line62", 10000},
        {"T657", "line63", 60000},
        {"T657", "line64", 60000},
        {"T1", "line254", 60000}}},
      // Part a 5,000 (room 5,000); part c from 406,800 - 5,000: room
      // 401,800 - 370,000 = 31,800, line 54 30,000 (line D / 2), line 56
      // 35,000; part d: 500,000 - 35,000 = 465,000, room 95,000; line 61 the
      // lesser of 95,000 and line 60's 50,000; line 63 50,000 + 35,000.
      {"line 56 above line 50 completes part d, its farm addition on top of line 56",
       "acd",
       {{"T657", "chart2_line_a", "370000"}, {"T2017", "lineB", "100000"}, {"T2017", "lineD", "60000"}},
       {{"T657", "line38", 5000},
        {"T657", "line48", 401800},
        {"T657", "line50", 31800},
        {"T657", "line53", 30000},
        {"T657", "line54", 30000},
        {"T657", "line55", 5000},
        {"T657", "line56", 35000},
        {"T657", "line57", 465000},
        {"T657", "line59", 95000},
        {"T657", "line60", 50000},
        {"T657", "line61", 50000},
        {"T657", "line63", 85000},
        {"T657", "line64", 85000},
        {"T1", "line254", 85000}}},
      // As part d, part f is completed when line 73 equals line 67: chart 2
      // 402,088 leaves part e a room of 10,000, which line 73 fills (line B
      // 100,000 / 2 = 50,000): line 74 500,000 - 10,000 = 490,000, line 76
      // 87,912, line 77 50,000, line 78 50,000, line 80 60,000 = line 81.
      {"line 73 equal to line 67 completes part f",
       "ef",
       {{"T657", "chart2_line_a", "402088"}, {"T2017", "lineB", "100000"}},
       {{"T657", "line67", 10000},
        {"T657", "line73", 10000},
        {"T657", "line74", 490000},
        {"T657", "line76", 87912},
        {"T657", "line77", 50000},
        {"T657", "line80", 60000},
        {"T657", "line81", 60000},
        {"T1", "line254", 60000}}},
      // a 50,000; b 350,000 of room, 50,000 + 50,000 = 100,000; c 306,800 of
      // room, no row C or D: line 56 100,000, below line 50, so d is not
      // completed; e 412,088 - 100,000, line 70 200,000 / 2: line 73 200,000,
      // below line 67 (312,088), so f is not completed; g 417,858 - 200,000 =
      // 217,858 of room for line 87 (2,000,000 + 200,000) / 2: line 90
      // 417,858.
      {"a to g: each part takes off and carries the last line completed",
       "abcdefg",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineB", "200000"}},
       {{"T657", "line38", 50000},
        {"T657", "line47", 100000},
        {"T657", "line56", 100000},
        {"T657", "line57", 0},
        {"T657", "line64", 0},
        {"T657", "line65", 312088},
        {"T657", "line71", 100000},
        {"T657", "line72", 100000},
        {"T657", "line73", 200000},
        {"T657", "line74", 0},
        {"T657", "line77", 0},
        {"T657", "line81", 0},
        {"T657", "line82", 217858},
        {"T657", "line88", 217858},
        {"T657", "line89", 200000},
        {"T657", "line90", 417858},
        {"T1", "line254", 417858}}},
      {"f answered no: part g takes off part e",
       "abcdeg",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineB", "200000"}},
       {{"T657", "line73", 200000},
        {"T657", "line81", 0},
        {"T657", "line82", 217858},
        {"T657", "line89", 200000},
        {"T657", "line90", 417858},
        {"T1", "line254", 417858}}},
      {"line 90 equal to line 84 completes part h",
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
    // Limits of 1,000,000 that no part reaches.
    apply({{"S3", "line107", "2000000"}, {"S3", "line199", "1000000"}});
    apply(r.sets);
    onlySteps(r.yes);
    EXPECT_NEAR(num("T657", "line14"), 1000000, 0.005);
    EXPECT_NEAR(num("T657", "line31"), 1000000, 0.005);
    expectAll(r.expected);
  }
}

// Nothing answered (a to f unanswered, g and h yes, as a new return has
// them). A reserve of T2017 counts at the parts of one period only, its farm
// part included, the one giving the least deduction (the earliest of
// equals); parts g and h take no row of T2017 above 0. While T2017 holds a
// reserve of an earlier period, the review asks questions a to f.
TEST_F(T657Test, StartingAnswersCountEachReserveOnce) {
  struct Row {
    const char* what;
    std::vector<Set> sets;
    const char* completed;  // the parts completed
    const char* asked;      // the questions the review asks
    std::vector<Expect> expected;
  };
  const Row rows[] = {
      // Row A 100,000 (farm or fishing property disposed of to a child):
      // parts a, b and c read it (lines 37, 44, 53: 50,000 each) with rooms
      // of 375,000, 400,000 and 406,800: 50,000 whichever the period. Part
      // a takes it; g carries line 38 (line 89); h is not completed, as line
      // 14 (50,000) is below line 84 (367,858).
      {"a reserve on row A: every period gives the same",
       {{"T2017", "lineA", "100000"}, {"T2017", "lineC", "100000"}, {"S3", "line199", "50000"}},
       "ag",
       "abcdef",
       {{"T657", "line14", 50000},
        {"T657", "line38", 50000},
        {"T657", "line47", 0},
        {"T657", "line56", 0},
        {"T657", "line73", 0},
        {"T657", "line82", 367858},
        {"T657", "line89", 50000},
        {"T657", "line90", 50000},
        {"T657", "line99", 0},
        {"T1", "line254", 50000}}},
      // Chart 2 360,000 leaves rooms of 15,000 (a), 40,000 (b) and 46,800
      // (c) for the 50,000: the least is part a's.
      {"a reserve on row A where the rooms differ",
       {{"T2017", "lineA", "100000"},
        {"T2017", "lineC", "100000"},
        {"S3", "line199", "50000"},
        {"T657", "chart2_line_a", "360000"}},
       "ag",
       "abcdef",
       {{"T657", "line38", 15000}, {"T657", "line99", 0}, {"T1", "line254", 15000}}},
      // Row B 900,000 (farm): 2015 gives c 406,800 and d on top 93,200 =
      // 500,000; 2016 e 412,088 and f on top 87,912 = 500,000; each within
      // line 14 450,000. The earlier of equals, 2015; g (no room left) and h
      // carry line 64 and take no row B above 0.
      {"a farm reserve: each period with its farm part",
       {{"T2017", "lineB", "900000"}, {"T2017", "lineC", "900000"}, {"S3", "line199", "450000"}},
       "cdgh",
       "abcdef",
       {{"T657", "line14", 450000},
        {"T657", "line56", 406800},
        {"T657", "line63", 500000},
        {"T657", "line64", 500000},
        {"T657", "line73", 0},
        {"T657", "line81", 0},
        {"T657", "line85_3", 0},
        {"T657", "line85", 0},
        {"T657", "line90", 500000},
        {"T657", "line94_3", 0},
        {"T657", "line99", 500000},
        {"T657", "line254", 450000},
        {"T1", "line254", 450000}}},
      // Row D 100,000 (shares): read by a, b, c and e, 50,000 at each; part
      // g's line 85 does not take it again.
      {"a reserve on row D: once, at part a",
       {{"T2017", "lineD", "100000"}, {"S3", "line199", "50000"}},
       "ag",
       "abcdef",
       {{"T657", "line38", 50000},
        {"T657", "line85_4", 0},
        {"T657", "line85", 0},
        {"T657", "line90", 50000},
        {"T657", "line99", 0},
        {"T1", "line254", 50000}}},
      // A reserve and a share gain of 2017 (line 107 200,000): part a 50,000,
      // part g 417,858 - 50,000 of room for the gain's 100,000: line 90
      // 150,000, whichever period the reserve's.
      {"a reserve beside a gain of 2017",
       {{"T2017", "lineA", "100000"},
        {"T2017", "lineC", "100000"},
        {"S3", "line107", "200000"},
        {"S3", "line199", "150000"}},
       "ag",
       "abcdef",
       {{"T657", "line14", 150000},
        {"T657", "line38", 50000},
        {"T657", "line85", 100000},
        {"T657", "line88", 100000},
        {"T657", "line90", 150000},
        {"T657", "line99", 0},
        {"T1", "line254", 150000}}},
      // A farm sold in 2017 (line 110 1,000,000) with 600,000 of it kept as a
      // reserve (row B -600,000): no earlier period has a reserve, nothing is
      // asked, and part g takes the row below 0: line 85 (1,000,000 -
      // 600,000) / 2 = 200,000.
      {"a reserve claimed on a disposition of 2017",
       {{"T2017", "lineB", "-600000"},
        {"T2017", "lineC", "-600000"},
        {"S3", "line110", "1000000"},
        {"S3", "line199", "200000"}},
       "g",
       "",
       {{"T657", "line14", 200000},
        {"T657", "line85_3", -600000},
        {"T657", "line85", 200000},
        {"T657", "line90", 200000},
        {"T657", "line99", 0},
        {"T1", "line254", 200000}}},
      // Row A 100,000 (an earlier reserve) beside row D -80,000, a share
      // reserve claimed on a disposition of 2017 (line 107 100,000): line 14
      // (100,000 + 100,000 - 80,000) / 2 = 60,000. Row D counts once, in part
      // g: line 85 (100,000 - 80,000) / 2 = 10,000; part a's line 36 does not
      // take it again. Line 90 50,000 + 10,000 = 60,000, as ITA 110.6(2.1)
      // allows; the review asks the year of row A.
      {"a reserve claimed on a disposition of 2017 beside an earlier one",
       {{"T2017", "lineA", "100000"},
        {"T2017", "lineC", "100000"},
        {"T2017", "lineD", "-80000"},
        {"S3", "line107", "100000"},
        {"S3", "line199", "60000"}},
       "ag",
       "abcdef",
       {{"T657", "line14", 60000},
        {"T657", "line36", 0},
        {"T657", "line38", 50000},
        {"T657", "line85_4", -80000},
        {"T657", "line85", 10000},
        {"T657", "line90", 60000},
        {"T1", "line254", 60000}}},
      // Row B 60,000 and row D 60,000 with a farm gain of 2017 (line 110
      // 50,000): line 14 85,000. Each row is read in a period it can be from
      // (row B never in part a, which does not read it), each once: row D in
      // part a (30,000), row B in part c (line 51 60,000: 30,000), part g
      // 25,000. Line 90 85,000.
      {"rows of one return in periods of their own",
       {{"T2017", "lineB", "60000"},
        {"T2017", "lineC", "60000"},
        {"T2017", "lineD", "60000"},
        {"S3", "line110", "50000"},
        {"S3", "line199", "85000"}},
       "acg",
       "abcdef",
       {{"T657", "line14", 85000},
        {"T657", "line38", 30000},
        {"T657", "line51", 60000},
        {"T657", "line52", 0},
        {"T657", "line56", 60000},
        {"T657", "line85", 25000},
        {"T657", "line90", 85000},
        {"T1", "line254", 85000}}},
      {"no reserve: parts g alone, nothing asked",
       {{"S3", "line107", "20000"}, {"S3", "line199", "10000"}},
       "g",
       "",
       {{"T657", "line32", 0},
        {"T657", "line48", 0},
        {"T657", "line90", 10000},
        {"T657", "line99", 0},
        {"T1", "line254", 10000}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    // A row below 0 is stored as T2017 computes it (more claimed than brought forward).
    for (const Set& s : r.sets)
      if (*s.text == '-' && fieldOf(s.form, s.field))
        fieldOf(s.form, s.field)->setFieldValue(s.text);
      else
        apply(s);
    expectAll(r.expected);
    std::string completed;
    for (const t657::Step& s : t657::kSteps)
      if (num("T657", s.first) != 0 || num("T657", s.result) != 0) completed += s.question;
    EXPECT_EQ(completed, r.completed);
    EXPECT_EQ(text("T657", "part3_asked"), r.asked);
  }
}

// Answers given are read as given, every one of them yes too; only a return
// saved with every box as the older edition started them (all eight yes, no
// answer typed) reads as unanswered.
TEST_F(T657Test, AnsweredQuestionsDecide) {
  apply({{"T2017", "lineA", "100000"}, {"T2017", "lineC", "100000"}, {"S3", "line199", "50000"}});
  onlySteps("b");
  EXPECT_EQ(num("T657", "line32"), 0);
  EXPECT_NEAR(num("T657", "line39"), 400000, 0.005);
  EXPECT_NEAR(num("T657", "line47"), 50000, 0.005);
  EXPECT_NEAR(num("T1", "line254"), 50000, 0.005);
  // Yes to every question, typed: parts a, b and c each read row A (no
  // amount taken off): line 47 50,000 + 50,000; line 56 50,000 + 100,000;
  // the return claims line 56 within line 14 (50,000).
  onlySteps("abcdefgh");
  EXPECT_NEAR(num("T657", "line38"), 50000, 0.005);
  EXPECT_NEAR(num("T657", "line39"), 350000, 0.005);
  EXPECT_NEAR(num("T657", "line47"), 100000, 0.005);
  EXPECT_NEAR(num("T657", "line56"), 150000, 0.005);
  EXPECT_NEAR(num("T1", "line254"), 50000, 0.005);
  EXPECT_EQ(text("T657", "part3_asked"), "");
  // The same boxes as an older edition stored them, none typed: unanswered.
  const std::optional<std::string> saved = files::returnFileText(*e);
  ASSERT_TRUE(saved);
  fresh();
  ASSERT_TRUE(files::loadXMLFromBytes(*e, *saved, "saved").ok);
  apply({{"S3", "line199", "50000"}});  // stored again, as Schedule 3 computes it
  EXPECT_NEAR(num("T657", "line56"), 150000, 0.005);  // typed answers stay given
  EXPECT_NEAR(num("T1", "line254"), 50000, 0.005);
  fieldOf("T657", "part3_typed")->setFieldValue("");
  EXPECT_NEAR(num("T657", "line38"), 50000, 0.005);
  EXPECT_EQ(num("T657", "line39"), 0);
  EXPECT_EQ(num("T657", "line56"), 0);
  EXPECT_NEAR(num("T657", "line90"), 50000, 0.005);  // g as it stands: yes, carrying line 38
  EXPECT_EQ(text("T657", "part3_asked"), "abcdef");
  EXPECT_NEAR(num("T1", "line254"), 50000, 0.005);
  // A gain of 2017 in the same older file counts at part g: line 85 100,000 / 2.
  apply({{"S3", "line107", "100000"}, {"S3", "line199", "100000"}});
  EXPECT_NEAR(num("T657", "line85"), 50000, 0.005);
  EXPECT_NEAR(num("T1", "line254"), 100000, 0.005);
}

// The form's lines as the printed T657 shows them, for every set of answers:
// a part not completed has none; a completed one adds up by its own words:
// its room is its first line less line k of chart 2, its total the lesser
// of its room and its gains (claim aside) plus the line it carries, which is
// the last line completed before it (d, f, h: the part just before); line
// 254 of the return is the last line completed within both limits.
TEST_F(T657Test, EveryPartAddsUpByItsWords) {
  struct Row {
    const char* what;
    std::vector<Set> sets;
  };
  const Row rows[] = {
      {"every reserve, limits no part reaches",
       {{"T2017", "lineA", "100000"},
        {"T2017", "lineB", "200000"},
        {"T2017", "lineC", "300000"},
        {"T2017", "lineD", "20000"},
        {"S3", "line107", "2000000"},
        {"S3", "line110", "30000"},
        {"S3", "line199", "1000000"},
        {"S3", "line173", "5000"}}},
      {"earlier deductions, rooms at the edges",
       {{"T657", "chart2_line_a", "396800"},
        {"T2017", "lineB", "100000"},
        {"T2017", "lineC", "100000"},
        {"T2017", "lineD", "20000"},
        {"S3", "line107", "2000000"},
        {"S3", "line199", "1000000"}}},
      {"low limits and claims",
       {{"T2017", "lineA", "300000"},
        {"T2017", "lineB", "900000"},
        {"T2017", "lineC", "1200000"},
        {"S3", "line110", "100000"},
        {"S3", "line199", "400000"},
        {"T657", "line29", "100000"},
        {"T657", "line47_1", "30000"},
        {"T657", "line90_1", "0"}}},
  };
  struct PartLines {
    const char* room;
    const char* gains;
    const char* carried;  // nullptr: part a
  };
  const PartLines parts[] = {{"line34", "line37", nullptr}, {"line41", "line44", "line46"}, {"line50", "line53", "line55"},
                             {"line59", "line60", "line62"}, {"line67", "line70", "line72"}, {"line76", "line77", "line79"},
                             {"line84", "line87", "line89"}, {"line93", "line96", "line98"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    apply(r.sets);
    const double k = num("T657", "chart2_line_k");
    // The parts asked yes in `on` (every one, for the starting reading).
    const auto addsUp = [&](t657::Mask on) {
      double last = 0, before = 0;
      for (int i = 0; i < t657::kStepCount; ++i) {
        const t657::Step& s = t657::kSteps[i];
        const PartLines& p = parts[i];
        const double first = num("T657", s.first), result = num("T657", s.result);
        // A part not completed has no lines; one completed may have all 0.
        if (first == 0 && result == 0 && num("T657", p.room) == 0 && num("T657", p.gains) == 0 &&
            (!p.carried || num("T657", p.carried) == 0)) {
          before = 0;
          continue;
        }
        EXPECT_TRUE(on & t657::stepBit(i)) << s.result << " completed unasked";
        EXPECT_NEAR(num("T657", p.room), std::max(0.0, first - k), 0.005) << p.room;
        const double carried = s.start == t657::Start::OnTop ? before : last;
        if (p.carried) EXPECT_NEAR(num("T657", p.carried), carried, 0.005) << p.carried;
        double total = std::min(num("T657", p.room), num("T657", p.gains)) + (p.carried ? carried : 0);
        if (!fieldOf("T657", s.claim)->dispValue.empty()) total = std::min(total, num("T657", s.claim));
        EXPECT_NEAR(result, total, 0.005) << s.result;
        last = before = result;
      }
      EXPECT_NEAR(num("T657", "line254"), std::min({last, num("T657", "line14"), num("T657", "line31")}), 0.005);
      EXPECT_NEAR(num("T1", "line254"), num("T657", "line254"), 0.005);
    };
    {
      SCOPED_TRACE("nothing answered");
      addsUp(t657::kAllSteps);
    }
    for (t657::Mask on = 0; on <= t657::kAllSteps; ++on) {
      std::string yes;
      for (int i = 0; i < t657::kStepCount; ++i)
        if (on & t657::stepBit(i)) yes += t657::kSteps[i].question;
      SCOPED_TRACE("answered yes: \"" + yes + "\"");
      onlySteps(yes);
      addsUp(on);
      if (HasFailure()) return;
    }
  }
}

// The return's deduction stays within both limits, whatever the part gives.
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

// The questions and the lines that carry earlier parts in the form's words.
TEST_F(T657Test, QuestionsAndCarriedLinesInTheFormsWords) {
  const auto label = [&](const char* field) {
    const FieldData* f = fieldOf("T657", field);
    return f && f->def ? std::string(f->def->label) : std::string();
  };
  EXPECT_EQ(label("part3c_yes"), "Part 3c: a reserve from dispositions in 2015? Yes");
  EXPECT_EQ(label("part3d_no"), "Part 3d: QFFP after April 20, 2015, before 2016? No");
  EXPECT_EQ(label("line55"),
            "Enter the amount from the last line you completed of lines 38 and 47. If you did not complete Part 3a or "
            "3b, enter \"0\"");
  EXPECT_EQ(label("line72"),
            "Enter the amount from the last line you completed of lines 38, 47, 56, and 64. If you did not complete "
            "Part 3a, 3b, 3c, or 3d, enter \"0\"");
  EXPECT_EQ(label("line62"), "Enter the amount from line 56 of Part 3c");
}

// A saved return brings each answer back as saved, not as a new return starts.
TEST_F(T657Test, AReopenedReturnKeepsAQuestionAnsweredNo) {
  e->tp(0).addForm("T657");
  enter("T657", "part3c_no", "X");
  enter("T657", "line38_1", "0");
  const std::optional<std::string> saved = files::returnFileText(*e);
  ASSERT_TRUE(saved);
  e->clearForms();
  EXPECT_EQ(text("T657", "part3c_no"), "");  // a cleared return starts over
  EXPECT_EQ(text("T657", "part3g_yes"), "X");
  ASSERT_TRUE(files::loadXMLFromBytes(*e, *saved, "saved").ok);
  EXPECT_EQ(text("T657", "part3c_yes"), "");
  EXPECT_EQ(text("T657", "part3c_no"), "X");
  EXPECT_EQ(text("T657", "part3d_yes"), "");  // still unanswered
  EXPECT_EQ(text("T657", "part3g_yes"), "X");
  EXPECT_EQ(text("T657", "part3_typed"), "X");
  EXPECT_FALSE(fieldOf("T657", "line38_1")->dispValue.empty());  // an entered 0 stays a claim
  EXPECT_EQ(num("T657", "line38"), 0);
}

}  // namespace
}  // namespace qbl::gainstest
