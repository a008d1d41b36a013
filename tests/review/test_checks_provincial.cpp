// The provincial tax and credit checks, one case per row: the province, what
// the return (or both returns of a couple) holds, the check sent alone, and
// the findings it records in order.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/returnwriter.h"
#include "files/workbook.h"
#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// One step of a row's setup. The steps are applied in list order, so a row that adds a form lists
// that step ahead of the form's fields.
struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on, or add a copy
  const char* text = "";
  // Which return the value goes into: 0 is the first, 1 the spouse's, which exists only in rows
  // that set couple. It is not used when field is null.
  int ret = 0;
};

struct Clock {
  int y, m, d, hh, mm;
};

// An aggregate filled by position, so new members belong at the end with a default; otherwise the
// existing rows would shift.
struct Case {
  const char* name;
  const char* check;
  const char* province;
  std::vector<Put> puts;
  // Complete texts in the order they are recorded. An empty list means the check must stay silent.
  std::vector<std::string> findings;
  // Rows about deadlines set their own time. Couple rows repeat this default in full, because
  // couple comes after it and positional initialisation cannot skip a member.
  Clock clock = {2018, 3, 1, 10, 0};
  bool couple = false;
};

std::string line340(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": Line " + code + " of " + form +
         " can't be greater than line 340 of S9.";
}
std::string farming(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": To claim line " + code + " of " + form +
         ", farming income on line 141 of T1 is needed.\nIf you are married and your spouse is self-employed, "
         "designate it on form ID.";
}
// Expected for a claim made together with kTrustee. On ON-BEN these findings follow the
// application ones.
std::string trustee(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": Line " + code + " of form " + form +
         " cannot be claimed since the return is a pre-bankruptcy return filed by a trustee (form APPENDIX).";
}
// Expected when kDied is entered in full. If the trustee finding applies to the same line as well,
// this one comes first.
std::string deceased(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": Line " + code + " of form " + form +
         " cannot be claimed since the return is for a deceased taxpayer (form ID).";
}
std::string late3(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": You can't claim line " + code + " of " + form +
         " after 3 years after the end of the year of the return.";
}
std::string late12(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": You can't claim line " + code + " of " + form +
         " after 12 months after the filing due date of the return.";
}
// The two provinces draw the line a year apart. For NS428 a child born in 2011 is reported (2017 -
// 2011 = 6) and one born in 2012 is not; for PE428 the 2011 child passes and the 2010 child,
// turning 7, is reported.
std::string childAge(const char* form, int child) {
  return std::string("Error ") + form + "#0 child" + std::to_string(child) + "_year: You can only claim line 6372 of " +
         form + " for child under 6 years old.";
}
std::string application(const char* code) {
  return std::string("Error ON-BEN#0 line") + code + ": To claim line " + code +
         " on ON-BEN, at least one of the lines 6113, 6118 and 6119 on ON-BEN is needed.";
}
// Age is worked out from the birth year against 2017: 2004 gives 13 and is refused, 2003 gives 14
// and passes. Neither row enters a month or day.
const std::string kAge = "Error BC479#0 line6033: You must be 14 or older to claim BC sales tax credit.";
const std::string kBoth6048 =
    "Error BC479#0 line6048: The total of line 6048 of BC479 on both returns can't be greater than $10,000 unless "
    "line 6089 applies to both returns.";
// Boxes A and O are added before the comparison: 400 + 100 covers a tax of 500, while box A's 400
// alone does not.
const std::string kQcExcess =
    "Error RL-1#0 boxE: Quebec tax deducted cannot exceed the income on which Quebec tax was withheld.";
// Applies in both directions. Tax of 100 without income also exceeds that income, so that row
// expects kQcExcess first and then this one; income without tax expects this one alone.
const std::string kQcBoth =
    "Error RL-1#0 boxA: Quebec tax deducted and income on which Quebec tax was withheld must be both entered, or "
    "neither of them.";
const std::string k6113 = "Error ON-BEN#0 line6113: To claim line 6113 on ON-BEN, line 6112 on ON-BEN is needed.";
const std::string k6118 =
    "Error ON-BEN#0 line6118: To claim line 6118 on ON-BEN, at least one of the lines 6110, 6112, 6114, 6121, and "
    "6132 on ON-BEN is needed.";
const std::string k6119 =
    "Error ON-BEN#0 line6119: To claim line 6119 on ON-BEN, at least one of the lines 6110, 6112, 6121, and 6132 on "
    "ON-BEN is needed.";
const std::string kNorthern =
    "Error ON-BEN#0 northern_residence: To claim line 6119 on ON-BEN, please confirm you live in a principal "
    "residence in Northern Ontario on December 31, 2017.";
// Shares its field, line6326_yes, with the next text; a lone Yes records both, this one first.
const std::string k6327 = "Error ON479#0 line6326_yes: You claim line 6326 to Yes without line 6327 on form ON479.";
const std::string k6320and6322 =
    "Error ON479#0 line6326_yes: You claim line 6326 or line 6327 without lines 6320 and 6322 on form ON479.";
const std::string k6326 = "Error ON479#0 line6320: You claim lines 6320 or 6322 without line 6326 on form ON479.";
std::string selfEmployed(const char* where) {
  return std::string("Error ") + where +
         ": You must be self-employed in year 2017 to claim Ontario tax credits for self-employed individuals on form "
         "ON479.\nYou also need to indicate your province of self-employment in sheet ID.";
}
// The row ticks field line6089_1, but the finding is recorded on line6089.
const std::string kMbSeparation =
    "Error MB479#0 line6089: You claim involuntary separation on form MB479.\nYou also indicate that your spouse or "
    "common-law partner was a non-resident in year 2017 on form APPENDIX.\nYou can only claim one of them.";
const std::string kMbAdvance =
    "Error APPENDIX#0 noMBAssistance: Confirm no Manitoba Education/Property tax credit advance was received on line "
    "6114 on form MB479 in year 2017";
// Starts with Review instead of Error, as kMbSchool does. The line breaks and leading dots belong
// to the text, so it still counts as a single finding.
const std::string kMbAssistance =
    "Review MB479#0 MBBenefit: You have entered line 145 of T1, social assistance payments.\n. If you received the "
    "payments from other provinces or territories, nothing need to be done.\n. If you received the payments from "
    "Manitoba for part of this tax year, enter the percentage in box 14 of form T5007.\n. If you received the "
    "payments from Manitoba for entire year, designate it in corresponding box on form MB479.";
const std::string kMbSchool =
    "Review MB479#0 line6122: Confirm you have no school tax paid in Manitoba in year 2017 at line 6122 on form "
    "MB479.";
const std::string kMbCoop =
    "Error MB479#0 line6131: You must have self-employment income at line 122, 135, 137, 139, 141 or 143 on form T1 "
    "to claim Manitoba Cooperative Education Tax Credit at line 6131 on form MB479.";
const std::string kMbNutrient =
    "Error MB479#0 line6136: You must have self-employment farming income at line 122 or 141 on form T1 to claim "
    "Manitoba Nutrient Management Tax Credit at line 6136 on form MB479.";
const std::string kMbPrinting =
    "Error MB479#0 line6148: You must have self-employment income at line 122, 135, or 137 on form T1 to claim "
    "Manitoba Cultural Industries Printing Tax Credit at line 6148 on form MB479.";
const std::string kMbLine7 = "Error MB479#0 line7: You can't claim line 7 of MB479 since your spouse has claimed.";
const std::string kNtSpouse =
    "Error APPENDIX#0 spouseCreditZero: Confirm line 6248, spouse or common-law partner's basic cost of living tax "
    "credit, on form NT479 is 0.";
const std::string kPe5902 =
    "Error PE(S2)#0 line5902: You indicate that your spouse is not PEI resident on form PE(S2). In this case, line "
    "5902 of PE(S2) must be equal to line 353 of S2.";

const Put kTrustee = {"APPENDIX", "preBankrupt", "X"};
const std::vector<Put> kDied = {
    {"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "8"}, {"ID", "deceased_day", "3"}};

// Lets a row mix its own steps with a shared list such as kDied. A single Put like kTrustee can be
// written straight into a row's list.
std::vector<Put> concat(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The province decides whether a provincial check looks at its form: BC428 filled in by an Ontario
// resident, or a Manitoba credit claimed in Ontario, expects nothing. EPSQC is the exception, with
// rows for ON and QC alike.
std::vector<Case> cases() {
  return {
      // British Columbia.
      {"farmers' food donation without donations or farming",
       "EPSBC428",
       "BC",
       {{"BC428", "line5898", "100"}},
       {line340("5898", "BC428"), farming("5898", "BC428")}},
      {"farmers' food donation within line 340, with farming income",
       "EPSBC428",
       "BC",
       {{"T1", "line141", "500"}, {"S9", "line340", "100"}, {"BC428", "line5898", "100"}},
       {}},
      {"married to a self-employed spouse: no farming needed",
       "EPSBC428",
       "BC",
       {{"ID", "married", "X"},
        {"ID", "spouse_self_employed", "X"},
        {"S9", "line340", "100"},
        {"BC428", "line5898", "100"}},
       {}},
      {"line 6045 on December 31, 2020",
       "EPSBC428",
       "BC",
       {{"BC428", "line6045", "300"}},
       {late3("6045", "BC428")},
       {2020, 12, 31, 9, 0}},
      {"line 6045 on December 30, 2020", "EPSBC428", "BC", {{"BC428", "line6045", "300"}}, {}, {2020, 12, 30, 23, 59}},
      {"an Ontario resident's BC428 is not looked at", "EPSBC428", "ON", {{"BC428", "line5898", "100"}}, {}},
      {"sales tax credit at 13", "EPSBC479", "BC", {{"ID", "DOB_year", "2004"}, {"BC479", "line6033", "75"}}, {kAge}},
      {"sales tax credit at 14", "EPSBC479", "BC", {{"ID", "DOB_year", "2003"}, {"BC479", "line6033", "75"}}, {}},
      {"sales tax credit of a deceased trustee's return",
       "EPSBC479",
       "BC",
       concat({{{"ID", "DOB_year", "1950"}, kTrustee}, kDied, {{"BC479", "line6033", "75"}}}),
       {deceased("6033", "BC479"), trustee("6033", "BC479")}},
      {"couple's line 6048 over $10,000",
       "EPSBC479",
       "BC",
       {{"BC479", "line6048", "6000"}, {"BC479", "line6048", "4001", 1}},
       {kBoth6048},
       {2018, 3, 1, 10, 0},
       true},
      {"couple's line 6048 at $10,000",
       "EPSBC479",
       "BC",
       {{"BC479", "line6048", "6000"}, {"BC479", "line6048", "4000", 1}},
       {},
       {2018, 3, 1, 10, 0},
       true},
      {"couple's line 6048 over, line 6089 on both returns",
       "EPSBC479",
       "BC",
       {{"BC479", "line6089", "X"},
        {"BC479", "line6089", "X", 1},
        {"BC479", "line6048", "6000"},
        {"BC479", "line6048", "4001", 1}},
       {},
       {2018, 3, 1, 10, 0},
       true},
      {"couple's line 6048 over, line 6089 on one return only",
       "EPSBC479",
       "BC",
       {{"BC479", "line6089", "X"}, {"BC479", "line6048", "6000"}, {"BC479", "line6048", "9000", 1}},
       {kBoth6048},
       {2018, 3, 1, 10, 0},
       true},
      {"year and month of death only",
       "EPSBC479",
       "BC",
       {{"ID", "DOB_year", "1950"},
        {"ID", "deceased_year", "2017"},
        {"ID", "deceased_month", "8"},
        {"BC479", "line6033", "75"}},
       {}},
      // Quebec slips, whatever the province.
      {"tax over the income",
       "EPSQC",
       "ON",
       {{"RL-1", nullptr}, {"RL-1", "boxA", "400"}, {"RL-1", "boxE", "500"}},
       {kQcExcess}},
      {"tax within boxes A and O",
       "EPSQC",
       "ON",
       {{"RL-1", nullptr}, {"RL-1", "boxA", "400"}, {"RL-1", "boxO", "100"}, {"RL-1", "boxE", "500"}},
       {}},
      {"tax without income", "EPSQC", "QC", {{"RL-1", nullptr}, {"RL-1", "boxE", "100"}}, {kQcExcess, kQcBoth}},
      {"income without tax", "EPSQC", "QC", {{"RL-1", nullptr}, {"RL-1", "boxA", "1000"}}, {kQcBoth}},

      // Ontario.
      {"trustee's ON428 lines",
       "EPSON428",
       "ON",
       {kTrustee, {"T1", "line141", "500"}, {"ON428", "line6269", "50"}, {"ON428", "line6097", "20"}},
       {trustee("6269", "ON428"), trustee("6097", "ON428")}},
      {"line 6113 without line 6112", "EPSON_BEN", "ON", {{"ON-BEN", "line6113", "X"}}, {k6113}},
      {"line 6112 without an application", "EPSON_BEN", "ON", {{"ON-BEN", "line6112", "500"}}, {application("6112")}},
      {"line 6119 alone", "EPSON_BEN", "ON", {{"ON-BEN", "line6119", "X"}}, {k6119, kNorthern}},
      {"line 6118 alone", "EPSON_BEN", "ON", {{"ON-BEN", "line6118", "X"}}, {k6118}},
      {"a trustee's ticked line 6114 without an application",
       "EPSON_BEN",
       "ON",
       {kTrustee, {"ON-BEN", "line6114", "X"}, {"ON-BEN", "line6112", "300"}},
       {application("6112"), application("6114"), trustee("6112", "ON-BEN"), trustee("6114", "ON-BEN")}},
      {"a deceased person's claim",
       "EPSON_BEN",
       "ON",
       concat({kDied, {{"ON-BEN", "line6118", "X"}, {"ON-BEN", "line6110", "300"}}}),
       {deceased("6110", "ON-BEN")}},
      {"line 6326 yes alone",
       "EPSON479",
       "ON",
       {{"ON479", nullptr}, {"ON479", "line6326_yes", "X"}},
       {k6327, k6320and6322, selfEmployed("ID#0 self_employ_province")}},
      {"line 6320 without line 6326, no self-employment income",
       "EPSON479",
       "ON",
       {{"ON479", nullptr}, {"ID", "self_employ_province", "ON"}, {"ON479", "line6320", "100"}},
       {k6326, selfEmployed("ON479#0 line6324")}},
      {"co-operative credit with business income",
       "EPSON479",
       "ON",
       {{"ON479", nullptr},
        {"ID", "self_employ_province", "ON"},
        {"T1", "line135", "1000"},
        {"ON479", "line6326_no", "X"},
        {"ON479", "line6320", "100"}},
       {}},

      // Manitoba.
      {"involuntary separation and a non-resident spouse",
       "EPSMB428",
       "MB",
       {{"APPENDIX", "spouseNonResident", "X"}, {"MB479", "line6089_1", "X"}},
       {kMbSeparation}},
      {"line 6112 without the advance answer", "EPSMB428", "MB", {{"MB479", "line6112", "500"}}, {kMbAdvance}},
      {"social assistance and school tax",
       "EPSMB428",
       "MB",
       {{"T1", "line145", "1000"}, {"MB479", "line6120", "250"}},
       {kMbAssistance, kMbSchool}},
      {"Manitoba credits without self-employment",
       "EPSMB479",
       "MB",
       {{"MB479", "line6131", "100"}, {"MB479", "line6136", "100"}, {"MB479", "line6148", "100"}},
       {kMbCoop, kMbNutrient, kMbPrinting}},
      {"book publishing claimed a year late",
       "EPSMB479",
       "MB",
       {{"T1", "line135", "1000"}, {"MB479", "line6143", "100"}},
       {late12("6143", "MB479")},
       {2019, 5, 1, 0, 0}},
      {"Manitoba credits in Ontario", "EPSMB479", "ON", {{"MB479", "line6131", "100"}}, {}},
      {"couple both claiming line 7",
       "EPSMB479",
       "MB",
       {{"MB479", "line7", "400"}, {"MB479", "line7", "300", 1}},
       {kMbLine7},
       {2018, 3, 1, 10, 0},
       true},
      {"couple both claiming line 7, separated, spouse without line 9",
       "EPSMB479",
       "MB",
       {{"MB479", "line6089", "X"}, {"MB479", "line7", "400"}, {"MB479", "line7", "300", 1}},
       {},
       {2018, 3, 1, 10, 0},
       true},

      // Nova Scotia and Prince Edward Island: children's ages.
      {"NS child turning 6 in the year",
       "EPSNS428",
       "NS",
       {{"NS428", "child1_year", "2011"},
        {"NS428", "child1_month1", "12"},
        {"NS428", "child2_year", "2012"},
        {"NS428", "child2_month1", "12"}},
       {childAge("NS428", 1)}},
      {"PE child turning 6 passes, 7 does not",
       "EPSPE428",
       "PE",
       {{"PE428", "child1_year", "2011"},
        {"PE428", "child1_months", "12"},
        {"PE428", "child2_year", "2010"},
        {"PE428", "child2_months", "12"}},
       {childAge("PE428", 2)}},
      {"NS trustee", "EPSNS428", "NS", {kTrustee, {"NS428", "line6195", "100"}}, {trustee("6195", "NS428")}},

      // The territories and PE(S2).
      {"married, NT479 spouse credit not confirmed",
       "EPSNT479",
       "NT",
       {{"NT479", nullptr}, {"ID", "married", "X"}, {"NT479", "line7", "300"}},
       {kNtSpouse}},
      {"NU trustee", "EPSNU428", "NU", {kTrustee, {"NU428", "line6229", "100"}}, {trustee("6229", "NU428")}},
      {"NU479 trustee",
       "EPSNU479",
       "NU",
       {kTrustee, {"NU479", nullptr}, {"NU479", "line6054", "100"}},
       {trustee("6054", "NU479")}},
      {"spouse not a PEI resident, line 5902 not S2's",
       "EPSPE_S2",
       "PE",
       {{"PE(S2)", nullptr}, {"PE(S2)", "spouse_not_PE", "X"}, {"PE(S2)", "line5902", "100"}},
       {kPe5902}},
  };
}

TEST(ProvincialChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so no entry, clock or second return carries over from the row
    // before.
    ReviewEngine r;
    // Set before the check runs, so the deadline rows give the same result on whatever day the
    // tests are run.
    r.now = localTime(c.clock.y, c.clock.m, c.clock.d, c.clock.hh, c.clock.mm);
    r.put("ID", "dec31_province", c.province);
    // The spouse's return has to exist before the steps that write to return 1.
    if (c.couple) r.e.addSpouseReturn();
    for (const Put& p : c.puts) {
      if (!p.field)
        r.add(p.form);
      else
        r.put(p.form, p.field, p.text, 0, p.ret);
    }
    // Without this guard a province that did not take effect could silence a check, and rows
    // expecting no findings would pass for the wrong reason. A failure here leaves the test, so
    // later rows are not run.
    ASSERT_EQ(r.e.currProvince, c.province);
    // Compares the whole list, so a missing, extra, reworded or reordered finding fails the row.
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

// Both returns of a couple's file claim line 7; it is only the typing of
// the second claim that the editor refuses.
TEST(ProvincialChecks, AnOpenedCoupleFileWithLine7InBothReturns) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "review_mb479_couple.X17";
  {
    // The inner scope destroys this engine before the file is opened, so what is checked later can
    // come only from the file.
    ReviewEngine r;
    r.enter("ID", "married", "X");
    r.enter("ID", "dec31_province", "MB");
    r.e.addSpouseReturn();
    // Directs the following entries to the spouse's return, which therefore has to be added first.
    // The index goes back to 0 before the file is written.
    r.e.currTaxpayer = 1;
    r.enter("ID", "married", "X");
    r.enter("ID", "dec31_province", "MB");
    r.e.currTaxpayer = 0;
    ASSERT_TRUE(files::writeXML(r.e, path.string(), {}));
  }
  ReviewEngine r;
  files::openReturnFile(r.e, path.string());
  // Removed before the asserts, since a failing one returns at once and would leave the file
  // behind.
  std::filesystem::remove(path);
  ASSERT_EQ(r.e.taxpayerNumber, 2);
  ASSERT_NE(r.e.getNum("line7", "MB479", 0, 0), 0);
  ASSERT_NE(r.e.getNum("line7", "MB479", 0, 1), 0);
  EXPECT_EQ(r.run("EPSMB479"), std::vector<std::string>{kMbLine7});
  // The conflict has to show from either side. The text is the same for both, as it carries the
  // form's copy number but nothing that tells the returns apart.
  r.e.currTaxpayer = 1;
  EXPECT_EQ(r.run("EPSMB479"), std::vector<std::string>{kMbLine7});
}

TEST(ProvincialChecks, AnAdvanceReceivedClearsTheNoAdvanceAnswer) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "MB");
  r.put("APPENDIX", "noMBAssistance", "X");
  r.put("MB479", "line6114", "200");
  r.run("EPSMB428");
  EXPECT_EQ(r.e.getText("noMBAssistance", "APPENDIX"), "");
}

TEST(ProvincialChecks, ASpouseCreditClearsTheNilCreditAnswer) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "NT");
  r.put("ID", "married", "X");
  r.put("APPENDIX", "spouseCreditZero", "X");
  r.add("NT479");
  r.put("NT479", "line6248", "150");
  // Makes the form that holds the answer the current one, so that clearing it must also refresh
  // what is displayed.
  r.e.currForm = "APPENDIX";
  // Taken after the setup, so redraws caused by the entries above are not counted. The test asks
  // for an increase, not for an exact number.
  const int redraws = r.platform.restoreValueCalls;
  r.run("EPSNT479");
  EXPECT_EQ(r.e.getText("spouseCreditZero", "APPENDIX"), "");
  EXPECT_GT(r.platform.restoreValueCalls, redraws);
}

}  // namespace
}  // namespace qbl::reviewtest
