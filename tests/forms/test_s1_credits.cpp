// Schedule 1, page 1: the federal non-refundable credits.
#include <gtest/gtest.h>

#include "test_s1_stubs.h"

namespace qbl::s1test {
namespace {

using S1Credits = S1Fixture;

TEST_F(S1Credits, StartsWithTheBasicPersonalAmountOnBothReturns) {
  for (int ret : {0, 1}) {
    EXPECT_DOUBLE_EQ(num("line300", "S1", ret), 11635);
    EXPECT_DOUBLE_EQ(num("line335", "S1", ret), 11635);
    EXPECT_DOUBLE_EQ(num("line338", "S1", ret), 1745.25);
    EXPECT_DOUBLE_EQ(num("line350", "S1", ret), 1745.25);
  }
  EXPECT_EQ(e.tp(0).form("S1")->copy(0)->printNum(), 0);
}

// The two factors multiply: 0.5 x 0.5 gives the same 2908.75 as 1 x 0.25. Both are typed in each
// row, so nothing is left over from the row before.
TEST_F(S1Credits, BasicPersonalAmountFollowsResidenceAndBankruptcyFactors) {
  struct Case {
    const char* rate;
    const char* bankruptRate;
    double line300;
  } cases[] = {{"1", "1", 11635}, {"0.5", "1", 5817.50}, {"1", "0.25", 2908.75}, {"0.5", "0.5", 2908.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " x " + c.bankruptRate);
    enter("ID", "rate", c.rate);
    enter("APPENDIX", "bankruptRate", c.bankruptRate);
    EXPECT_DOUBLE_EQ(num("line300"), c.line300);
    EXPECT_DOUBLE_EQ(num("line335"), c.line300);
  }
}

TEST_F(S1Credits, CanadaEmploymentAmountIsCappedAt1178) {
  struct Case {
    const char* line101;
    const char* line104;
    double line363;
  } cases[] = {{"500", "200", 700}, {"1000", "178", 1178}, {"1178.01", "", 1178}, {"45916", "", 1178}, {"", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line101);
    enter("T1", "line101", c.line101);
    enter("T1", "line104", c.line104);
    EXPECT_DOUBLE_EQ(num("line363"), c.line363);
    EXPECT_DOUBLE_EQ(num("line335"), 11635 + c.line363);
  }
}

// Without the claim the supplement alone gives nothing. With it, 8113 + 4733 = 12846 is the
// ceiling, so a supplement of 5000 still gives 12846 while 1000 gives 9113; the residence rate
// then applies to the result, 12846 x 0.5 = 6423.
TEST_F(S1Credits, DisabilityAmountNeedsTheClaimAndIsCapped) {
  struct Case {
    const char* claim;
    const char* supplement;  // WS line316_line5
    const char* rate;
    double line316;
  } cases[] = {
      {"", "4733", "1", 0},          {"X", "", "1", 8113},        {"X", "4733", "1", 12846},
      {"X", "5000", "1", 12846},     {"X", "1000", "1", 9113},    {"X", "4733", "0.5", 6423},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.claim) + "/" + c.supplement + "/" + c.rate);
    enter("WS", "line316_line5", c.supplement);
    enter("ID", "rate", c.rate);
    enter("S1", "claim316", c.claim);
    EXPECT_DOUBLE_EQ(num("line316"), c.line316);
  }
}

// A filled line G marks a split: the person's own election takes line K, and one received from the
// spouse takes line N of the spouse's form. Either replaces the worksheet amount, even when it is
// lower (1200 against 1500), and all three sources are limited to 2000.
TEST_F(S1Credits, PensionIncomeAmountTakesTheSplitWhenThereIsOne) {
  e.addSpouseReturn();
  // The election counts only while the form is in use on the spouse's return, which the end of
  // this test relies on.
  e.tp(1).addForm("T1032");  // the spouse's election, in use
  struct Case {
    const char* ownG;
    const char* ownK;
    const char* spouseG;
    const char* spouseN;
    const char* worksheet;
    double line314;
  } cases[] = {
      {"", "", "", "", "1500", 1500},          // no split: the worksheet's eligible pension income
      {"", "", "", "", "2500", 2000},          // limited to 2000
      {"3000", "1200", "", "", "1500", 1200},  // own election
      {"3000", "2600", "", "", "", 2000},
      {"", "", "4000", "900", "1500", 900},    // split received from the spouse
      {"", "", "4000", "2400", "", 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ownG) + "/" + c.spouseG + "/" + c.worksheet);
    enter("T1032", "lineG", c.ownG);
    enter("T1032", "lineK", c.ownK);
    enter("T1032", "lineG", c.spouseG, 0, 1);
    enter("T1032", "lineN", c.spouseN, 0, 1);
    enter("WS", "line314_lineA", c.worksheet);
    EXPECT_DOUBLE_EQ(num("line314"), c.line314);
  }
  // Switched off (deleted), the spouse's election is not filed: the split
  // received goes, as it does from the file opened again.
  formlist& list = e.tp(1).formList;
  list.setFormUsed(list.find("T1032"), false);
  EXPECT_DOUBLE_EQ(num("line314"), 0);
  enter("WS", "line314_lineA", "1500");
  EXPECT_DOUBLE_EQ(num("line314"), 1500);
}

TEST_F(S1Credits, SpousePensionSplitIsIgnoredOnASingleReturn) {
  enter("WS", "line314_lineA", "1500");
  enter("T1032", "lineG", "4000", 0, 1);
  enter("T1032", "lineN", "900", 0, 1);
  EXPECT_DOUBLE_EQ(num("line314"), 1500);
  EXPECT_EQ(text("spouse_lineG_T1032"), "");
}

TEST_F(S1Credits, ParentalInsuranceLinesCountOnlyForQuebec) {
  enter("T4", "box55", "450");
  enter("S10", "line380", "380");
  enter("S10", "line19", "420");
  enter("S10", "line12", "500");
  struct Case {
    const char* province;
    double line375, line376, line378, line335;
  } cases[] = {
      {"ON", 0, 0, 397.3, 11635},
      {"QC", 380, 397.3, 397.3, 11635 + 380 + 397.3 + 397.3},
      {"", 0, 0, 397.3, 11635},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    province(c.province);
    EXPECT_DOUBLE_EQ(num("line375"), c.line375);
    EXPECT_DOUBLE_EQ(num("line376"), c.line376);
    EXPECT_DOUBLE_EQ(num("line378"), c.line378);
    EXPECT_DOUBLE_EQ(num("line335"), c.line335);
    EXPECT_DOUBLE_EQ(num("line318_dependent"), c.line335);
  }
}

// A claimed spouse amount rules the credit out, even with a dependant marked. Otherwise a single
// person gets it, and someone with a partner needs a marked dependant or a suitable change of
// status in the year.
TEST_F(S1Credits, EligibleDependantRules) {
  copies("S5A", 2);
  enter("S5A", "chart2_amount305", "5000", 0);
  enter("S5A", "chart2_amount305", "11635", 1);
  struct Case {
    const char* name;
    const char* marital;  // "married", "common_law" or ""
    const char* spouseAmount;
    std::vector<const char*> appendix;  // ticked APPENDIX boxes
    bool dependantMarked;               // S5A line5529 filled in copy 1
    double line305;
  } cases[] = {
      {"single", "", "", {}, false, 11635},
      {"single claiming the spouse amount", "", "2000", {}, false, 0},
      {"married, nothing changed", "married", "", {}, false, 0},
      {"married this year", "married", "", {"marriageChange"}, false, 11635},
      {"common-law both years", "common_law", "", {"marriageChange", "commonLawLastYear"}, false, 0},
      {"changed and separated", "married", "", {"marriageChange", "commonLawLastYear", "separatedThisYear"}, false,
       11635},
      {"changed and widowed", "married", "", {"marriageChange", "marriedLastYear", "widowedThisYear"}, false,
       11635},
      {"separated in the year", "married", "", {"currYearSeparation"}, false, 11635},
      {"separated, married last year", "married", "", {"separatedThisYear", "marriedLastYear"}, false, 11635},
      {"separated, not married last year", "married", "", {"separatedThisYear"}, false, 0},
      {"dependant marked", "common_law", "", {}, true, 11635},
      {"dependant marked, spouse amount claimed", "married", "2000", {}, true, 0},
  };
  const char* boxes[] = {"marriageChange",  "marriedLastYear",   "commonLawLastYear", "widowedThisYear",
                         "divorcedThisYear", "separatedThisYear", "singleThisYear",    "currYearSeparation"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter("ID", "married", std::string_view(c.marital) == "married" ? "X" : "");
    enter("ID", "common_law", std::string_view(c.marital) == "common_law" ? "X" : "");
    // All rows share one return, so every box is cleared before the row's own are ticked; a box
    // left from an earlier row would change the outcome. A box used in a new row must also be in
    // this list.
    for (const char* b : boxes) enter("APPENDIX", b, "");
    for (const char* b : c.appendix) enter("APPENDIX", b, "X");
    enter("S5A", "line5529", c.dependantMarked ? "X" : "", 1);
    enter("S5", "line303_line5", c.spouseAmount);
    EXPECT_DOUBLE_EQ(num("line305"), c.line305);
  }
}

TEST_F(S1Credits, CppContributionsThroughEmployment) {
  enter("RC381", "part1_line30", "2000");
  enter("RC381", "part1_line33", "1500");
  enter("S8", "line5034", "2564.10");
  enter("S8", "part3_line7", "2000");
  enter("S8", "line5033", "2797.20");
  enter("S8", "QCpart2_line7", "2500");
  struct Case {
    const char* rc381;
    const char* selfEmployed;  // T1 line135
    const char* province;
    double line308;
  } cases[] = {
      // Outside Quebec only the required contributions, business or not; a
      // self-employed Quebec resident nets the overpayment on Schedule 8.
      {"1", "100", "ON", 1500},     {"1", "", "ON", 1500},        {"1", "", "QC", 1500},
      {"1", "100", "QC", 2000},     {"", "100", "ON", 2000},      {"", "100", "QC", 2797.20},
      {"", "", "ON", 2000},         {"", "", "QC", 2500},         {"0", "-100", "AB", 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rc381) + "/" + c.selfEmployed + "/" + c.province);
    province(c.province);
    enter("S8", "RC381", c.rc381);
    enter("T1", "line135", c.selfEmployed);
    EXPECT_DOUBLE_EQ(num("line308"), c.line308);
  }
}

// Each source line holds a different amount, so the result tells which one was read. Box 16 for
// Quebec or box 17 for Ontario leads to RC381 (410, 420); the other pairings and the two elected
// lines, 5548 and 5549, stay on Schedule 8.
TEST_F(S1Credits, CppContributionsOnSelfEmployment) {
  enter("RC381", "part4_line32", "410");
  enter("RC381", "part3_line33", "420");
  enter("S8", "QCpart3_line8", "430");
  enter("S8", "QCpart4_line23", "440");
  enter("S8", "part4_line8", "450");
  enter("S8", "part5_line24", "460");
  struct Case {
    const char* province;
    const char* box16;
    const char* box17;
    const char* line5548;
    const char* line5549;
    double line310;
  } cases[] = {
      {"QC", "100", "", "", "", 410}, {"QC", "", "100", "", "", 430}, {"QC", "", "", "50", "", 440},
      {"ON", "", "100", "", "", 420}, {"ON", "100", "", "", "", 450}, {"ON", "", "", "", "50", 460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + "/" + c.box16 + "/" + c.box17);
    province(c.province);
    // Blank values are typed too, because a box left from the row before would lead to another
    // source line.
    enter("T4", "box16", c.box16);
    enter("T4", "box17", c.box17);
    enter("S8", "line5548", c.line5548);
    enter("S8", "line5549", c.line5549);
    EXPECT_DOUBLE_EQ(num("line310"), c.line310);
  }
}

TEST_F(S1Credits, EmploymentInsurancePremiums) {
  enter("S10", "line22", "651.51");
  enter("S10", "line23", "600");
  enter("T2204", "part2_line7", "836.19");
  enter("T2204", "part2_line10", "700");
  struct Case {
    const char* province;
    const char* line9;
    const char* line12;
    double line312;
  } cases[] = {
      {"QC", "900", "0", 600},  {"ON", "900", "0", 700}, {"ON", "800", "100", 700},
      {"ON", "600", "100", 500}, {"ON", "100", "300", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + "/" + c.line9 + "/" + c.line12);
    province(c.province);
    enter("T2204", "part2_line9", c.line9);
    enter("T2204", "part2_line12", c.line12);
    EXPECT_DOUBLE_EQ(num("line312"), c.line312);
  }
}

TEST_F(S1Credits, AmountsOfTheDependantsAddUpOverTheirCopies) {
  copies("S5A", 2);
  enter("S5", "line304_line5", "1000");
  enter("S5A", "line304_line5", "2000", 0);
  enter("S5A", "line304_line5", "3000", 1);
  enter("S5A", "chart2_line352", "1", 0);
  enter("S5A", "chart2_line352", "1", 1);
  enter("S5A", "chart2_amount324", "2500", 1);
  enter("S5A", "line5106", "8000", 0);
  enter("S5A", "line5106", "6000", 1);
  enter("S5A", "disability_child", "1", 1);
  EXPECT_DOUBLE_EQ(num("line304"), 6000);
  EXPECT_DOUBLE_EQ(num("line352"), 2);
  EXPECT_DOUBLE_EQ(num("line367"), 4300);
  EXPECT_DOUBLE_EQ(num("line324"), 2500);
  EXPECT_DOUBLE_EQ(num("line305_1"), 8000);
  EXPECT_DOUBLE_EQ(num("disability_child"), 1);
  EXPECT_DOUBLE_EQ(num("line335"), 11635 + 6000 + 4300 + 2500);

  // The residence rate scales these lines after the copies are added: 4300 and 2500 are both
  // halved.
  enter("ID", "rate", "0.5");
  EXPECT_DOUBLE_EQ(num("line367"), 2150);
  EXPECT_DOUBLE_EQ(num("line324"), 1250);
}

TEST_F(S1Credits, WhichLinesTheTwoTotalsAdd) {
  // line318_dependent stops at line 314; line335_noSpouse goes on to line 332
  // and RC269; line335 adds the transfer from the spouse.
  struct Case {
    const char* form;
    const char* field;
    bool inDependent;
    bool inNoSpouse;
  } cases[] = {
      {"S1", "line362", true, true},        {"S1", "line369", true, true},      {"T4", "box84", true, true},
      {"S13", "line10", true, true},        {"S5A", "chart2_amount313", true, true},
      {"S12", "line4", false, true},        {"S1", "line319", false, true},     {"S11", "line10", false, true},
      {"S5A", "chart2_amount318", false, true},                                  {"S5A", "chart2_amount331", false, true},
      {"RC269", "line5120", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field);
    enter(c.form, c.field, "400");
    EXPECT_DOUBLE_EQ(num("line318_dependent"), 11635 + (c.inDependent ? 400 : 0));
    EXPECT_DOUBLE_EQ(num("line335_noSpouse"), 11635 + (c.inNoSpouse ? 400 : 0));
    // An added 400 raises the credit by 15% of it, 60, from 1745.25 to 1805.25.
    EXPECT_DOUBLE_EQ(num("line350"), c.inNoSpouse ? 1805.25 : 1745.25);
    // Clearing the field brings the totals back to 11635, which the next row starts from.
    enter(c.form, c.field, "");
  }
  enter("ID", "married", "X");
  enter("S2", "line10", "3000");
  EXPECT_DOUBLE_EQ(num("line326"), 3000);
  EXPECT_DOUBLE_EQ(num("line335_noSpouse"), 11635);
  EXPECT_DOUBLE_EQ(num("line335"), 14635);
}

TEST_F(S1Credits, TransferFromTheSpouseNeedsAPartner) {
  enter("S2", "line10", "3000");
  struct Case {
    const char* married;
    const char* commonLaw;
    const char* line5773;
    const char* bankruptRate;
    double line326;
  } cases[] = {
      {"", "", "", "1", 0},  {"X", "", "", "1", 3000},  {"", "X", "", "1", 3000},
      {"", "", "1", "1", 3000}, {"", "", "2", "1", 0}, {"X", "", "", "0.5", 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.married) + "/" + c.commonLaw + "/" + c.line5773);
    enter("ID", "married", c.married);
    enter("ID", "common_law", c.commonLaw);
    enter("APPENDIX", "line5773", c.line5773);
    enter("APPENDIX", "bankruptRate", c.bankruptRate);
    EXPECT_DOUBLE_EQ(num("line326"), c.line326);
  }
}

// The threshold is 3% of net income, kept between 0 and 2268: 45916 gives 1377.48, -500 gives 0,
// and 120000 gives 2268 instead of 3600. The other dependants' 100 is added after the subtraction,
// 3000 - 2268 + 100 = 832, and expenses below the threshold give 0.
TEST_F(S1Credits, MedicalExpensesAboveThreePercentOfNetIncome) {
  struct Case {
    const char* netIncome;
    const char* medical;
    const char* others;  // S5A chart2_amount331
    double line330_1, line332;
  } cases[] = {
      {"45916", "2000", "", 1377.48, 622.52},  {"-500", "2000", "", 0, 2000},
      {"75600", "3000", "", 2268, 732},         {"120000", "3000", "100", 2268, 832},
      {"45916", "1000", "", 1377.48, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.netIncome) + "/" + c.medical);
    enter("T1", "line236", c.netIncome);
    enter("MEDICAL", "total", c.medical);
    enter("S5A", "chart2_amount331", c.others);
    EXPECT_DOUBLE_EQ(num("line330_1"), c.line330_1);
    EXPECT_DOUBLE_EQ(num("line332"), c.line332);
    EXPECT_DOUBLE_EQ(num("line335"), 11635 + c.line332);
  }
}

// The transfer itself is held at the person's own expenses by APPENDIX's
// limit (test_entered_limits.cpp); line 330 never counts more of it than them.
TEST_F(S1Credits, MedicalTransferToTheSpouseIsLoweredToOwnExpenses) {
  enter("APPENDIX", "medicalFromSpouse", "250");
  enter("MEDICAL", "total", "1000");
  enter("APPENDIX", "medicalToSpouse", "1500");
  EXPECT_DOUBLE_EQ(num("line330"), 250);

  // A transfer within the limit is taken as typed: 1000 + 250 - 400 = 850.
  enter("APPENDIX", "medicalToSpouse", "400");
  EXPECT_DOUBLE_EQ(num("line330"), 850);

  // Loading a file keeps what it holds.
  {
    // The inner block ends the guard before the checks are made.
    BatchGuard batch(e.inBatch, true);
    e.setFieldValue("1800", "medicalToSpouse", "APPENDIX", 0, 0);
  }
  EXPECT_DOUBLE_EQ(num("medicalToSpouse", "APPENDIX"), 1800);
  EXPECT_DOUBLE_EQ(num("line330"), 250);
}

// The limit must use the expenses of the same return: 900 is held at return 1's 600, leaving 0
// there. Return 0 is read as well, to show that the lowered amount was not written into it.
TEST_F(S1Credits, MedicalTransferIsLoweredInTheReturnThatOwnsIt) {
  e.addSpouseReturn();
  enter("MEDICAL", "total", "600", 0, 1);
  enter("APPENDIX", "medicalToSpouse", "900", 0, 1);
  EXPECT_DOUBLE_EQ(num("line330", "S1", 1), 0);
  EXPECT_DOUBLE_EQ(num("medicalToSpouse", "APPENDIX", 0), 0);
}

// The credit is (11635 + 1000) x 0.15 = 1895.25 for both provinces.
TEST_F(S1Credits, QuebecAndOtherRatesGiveTheSameCredit) {
  enter("S1", "line319", "1000");
  for (const char* p : {"QC", "ON"}) {
    SCOPED_TRACE(p);
    province(p);
    EXPECT_DOUBLE_EQ(num("line338"), 1895.25);
  }
  enter("S9", "line36", "200");
  EXPECT_DOUBLE_EQ(num("line350"), 2095.25);
}

// enter() gives back the refusal message, or an empty string when the value is taken. Exactly 5000
// passes; a cent more is refused and leaves the earlier 5000 standing.
TEST_F(S1Credits, HomeBuyersAmountIsLimitedTo5000) {
  EXPECT_EQ(enter("S1", "line369", "5000"), "");
  EXPECT_DOUBLE_EQ(num("line369"), 5000);
  EXPECT_EQ(enter("S1", "line369", "5,000.01"), "Line 369 can't be greater than $5,000.");
  EXPECT_DOUBLE_EQ(num("line369"), 5000);
  EXPECT_EQ(enter("S1", "line369", "2500"), "");
  EXPECT_DOUBLE_EQ(num("line335"), 14135);
}

TEST_F(S1Credits, FirefightersAndSearchAndRescueExcludeEachOther) {
  struct Step {
    const char* field;
    const char* amount;
    double line362, line395;
  } steps[] = {
      {"line362", "3000", 3000, 0}, {"line395", "3000", 0, 3000}, {"line362", "0", 0, 3000},
      {"line362", "3000", 3000, 0}, {"line395", "", 3000, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.field) + "=" + s.amount);
    enter("S1", s.field, s.amount);
    EXPECT_DOUBLE_EQ(num("line362"), s.line362);
    EXPECT_DOUBLE_EQ(num("line395"), s.line395);
  }
  EXPECT_DOUBLE_EQ(num("line335"), 14635);
}

// Ticking the claim swaps an earlier "no" on Schedule 6 for "yes".
TEST_F(S1Credits, DisabilityClaimMarksScheduleSix) {
  enter("S6", "line392_no", "X");
  enter("S1", "claim316", "X");
  EXPECT_EQ(text("line392_yes", "S6"), "X");
  EXPECT_EQ(text("line392_no", "S6"), "");

  // Taking the claim back leaves "yes" blank and keeps the "no" typed just before.
  enter("S6", "line392_no", "X");
  enter("S1", "claim316", "");
  EXPECT_EQ(text("line392_yes", "S6"), "");
  EXPECT_EQ(text("line392_no", "S6"), "X");
}

TEST_F(S1Credits, OnlyOneSpouseMayClaimTheSpouseAmount) {
  // A single return: nothing to compare with.
  enter("S1", "claim303", "X", 0, 1);
  EXPECT_EQ(enter("S1", "claim303", "X"), "");
  EXPECT_EQ(text("claim303"), "X");
  EXPECT_TRUE(platform.alerts.empty());

  // Both claims were made before the returns were joined and both stay; each return now shows the
  // other's claim in spouse_claim303.
  e.addSpouseReturn();
  EXPECT_EQ(text("spouse_claim303"), "X");
  EXPECT_EQ(text("spouse_claim303", "S1", 1), "X");

  // With the second return's claim withdrawn, the first may claim again without an alert.
  enter("S1", "claim303", "", 0, 1);
  EXPECT_EQ(text("spouse_claim303"), "");
  enter("S1", "claim303", "X");
  EXPECT_EQ(text("claim303"), "X");
  EXPECT_TRUE(platform.alerts.empty());

  // Whoever claims second loses: the new tick is taken back with one alert, and the first claim
  // stays.
  enter("S1", "claim303", "X", 0, 1);
  // The size is asserted before the list is indexed, since reading alerts[0] from an empty list
  // would be undefined.
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], "You cannot claim the credit since your spouse has claimed. (form S1)");
  EXPECT_EQ(text("claim303", "S1", 1), "");
  EXPECT_EQ(text("claim303"), "X");
  EXPECT_EQ(text("spouse_claim303"), "");
}

TEST_F(S1Credits, SpouseNetIncomeAndAgeAmountComeFromTheirForms) {
  enter("ID", "spouse_net_income", "12500.40");
  enter("WS", "line301_line6", "5189.50");
  EXPECT_DOUBLE_EQ(num("line303_1"), 12500.40);
  EXPECT_DOUBLE_EQ(num("line301"), 5189.50);
  EXPECT_DOUBLE_EQ(num("line335"), 16824.50);
}

}  // namespace
}  // namespace qbl::s1test
