// Schedule 6, the working income tax benefit: who may claim, the working and
// adjusted net incomes of the person and the eligible spouse, the basic amount
// and the disability supplement with the federal parameters and with those of
// the provinces that set their own, on figures a preparer can check by hand.
#include <string>
#include <vector>

#include "engine/jurisdiction.h"
#include "forms/provincial/witb.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class S6Test : public T1Test {
 protected:
  double s6(std::string_view field, int ret = 0) { return e->getNum(field, "S6", 0, ret); }
  std::string s6Text(std::string_view field, int ret = 0) {
    const FieldData* f = fieldOf("S6", field, ret);
    return f ? f->value : std::string();
  }
  void tick(std::string_view box, bool on = true, int ret = 0) { enter("S6", box, on ? "X" : "", ret); }
  // A worker's own working income and net income, as the T1 holds them.
  void incomes(const char* employment, const char* netIncome, int ret = 0) {
    put("T1", "line101", employment, ret);
    put("T1", "line236", netIncome, ret);
  }
  int printNum() { return e->tp(0).form("S6")->copy(0)->printNum(); }
};

// ---------------------------------------------------------------- page 1

TEST_F(S6Test, WhoMayClaim) {
  T1_NEEDS("S6", "ID");
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, const char*>> id;  // ID entries
    bool prison, dependant, spouse;
    double eligible;
  };
  const Row rows[] = {
      {"an adult worker", {{"DOB_year", "1980"}}, false, false, false, 1},
      {"no year of birth counts as old enough", {}, false, false, false, 1},
      {"in prison", {{"DOB_year", "1980"}}, true, true, true, 0},
      {"became a resident during the year", {{"entry_month", "5"}, {"entry_day", "3"}}, false, true, false, 0},
      {"an entry month without a day does not count", {{"entry_month", "5"}}, false, false, false, 1},
      {"left during the year", {{"departure_month", "9"}, {"departure_day", "30"}}, false, false, false, 0},
      {"18 at the end of the year, alone", {{"DOB_year", "1999"}}, false, false, false, 0},
      {"18 with an eligible dependant", {{"DOB_year", "1999"}}, false, true, false, 1},
      {"18 with an eligible spouse", {{"DOB_year", "1999"}}, false, false, true, 1},
      {"19 at the end of the year", {{"DOB_year", "1998"}}, false, false, false, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    for (const auto& [field, text] : r.id) put("ID", field, text);
    if (r.prison) tick("self_in_prison");
    if (r.dependant) tick("line381_yes");
    if (r.spouse) tick("line382_yes");
    EXPECT_DOUBLE_EQ(s6("eligible"), r.eligible);
  }
}

// More than three months of full-time study end the claim, unless the student
// has an eligible dependant or is eligible for the disability amount.
TEST_F(S6Test, FullTimeStudents) {
  T1_NEEDS("S6", "S11");
  if (!e->findField("line328", "S11")) GTEST_SKIP() << "waiting for S11 line328";
  struct Row {
    const char* months;
    const char* box;  // ticked on S6, "" for none
    double eligible;
  };
  const Row rows[] = {{"3", "", 1}, {"4", "", 0}, {"4", "line381_yes", 1}, {"4", "line392_yes", 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.months) + " months " + r.box);
    fresh();
    put("S11", "line328", r.months);
    if (*r.box) tick(r.box);
    EXPECT_DOUBLE_EQ(s6("eligible"), r.eligible);
  }
}

// Column 2 counts for an eligible spouse only: married or common-law, or
// widowed with APPENDIX line 5522 at 1, and never a non-resident spouse. In a
// single return the preparer types the spouse's figures.
TEST_F(S6Test, EligibleSpouseColumn) {
  T1_NEEDS("S6", "ID", "APPENDIX");
  struct Row {
    const char* what;
    const char* status;  // ID box
    const char* line5522;
    bool nonResident;
    const char* nonEligible;
    double line387, line390;
  };
  const Row rows[] = {
      {"married", "married", "0", false, "", 9000, 11000},
      {"common-law", "common_law", "0", false, "", 9000, 11000},
      {"widowed, spouse's death counts", "widowed", "1", false, "", 9000, 11000},
      {"widowed otherwise", "widowed", "0", false, "1", 0, 0},
      {"married to a non-resident", "married", "0", true, "1", 0, 0},
      {"single", "single", "0", false, "1", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    enter("ID", r.status, "X");
    tick("line382_yes");
    // As APPENDIX finds it from the dates of the marriage and of the death.
    put("APPENDIX", "line5522_1", r.line5522);
    if (r.nonResident) put("APPENDIX", "spouseNonResident", "X");
    enter("S6", "line3_col2", "8,000");
    enter("S6", "line386", "1,000");
    enter("S6", "line389", "500");
    put("ID", "spouse_net_income", "12000");
    put("ID", "spouse_UCCB", "1500");
    EXPECT_EQ(s6Text("spouseNonEligible"), r.nonEligible);
    EXPECT_DOUBLE_EQ(s6("line387"), r.line387);  // 8,000 + 1,000
    EXPECT_DOUBLE_EQ(s6("line9_col2"), r.line387 ? 12000 : 0);
    EXPECT_DOUBLE_EQ(s6("line12_col2"), r.line387 ? 12500 : 500);  // the exempt income counts regardless
    EXPECT_DOUBLE_EQ(s6("line390"), r.line390);                    // 12,500 - 1,500
    // Typed amounts stay as typed.
    EXPECT_DOUBLE_EQ(s6("line3_col2"), 8000);
  }
}

TEST_F(S6Test, PersonsIncomes) {
  T1_NEEDS("S6", "T1", "S3", "APPENDIX", "T4A");
  put("T1", "line101", "9000");
  put("T1", "line104", "400");
  put("S3", "line5230", "1000");
  put("T1", "line213", "300");
  put("APPENDIX", "line232_23", "200");
  put("T1", "line117", "1200");
  put("T1", "line125", "800");
  put("T1", "line236", "14000");
  enter("S6", "line385", "100");
  enter("S6", "line388", "50");
  EXPECT_DOUBLE_EQ(s6("line3_col1"), 9400);
  EXPECT_DOUBLE_EQ(s6("line7_col1"), 9500);
  EXPECT_DOUBLE_EQ(s6("line8"), 9500);
  EXPECT_DOUBLE_EQ(s6("line9_col1"), 13000);   // 14,000 - 1,000 of foreclosure gains
  EXPECT_DOUBLE_EQ(s6("line11_col1"), 500);    // 300 + 200
  EXPECT_DOUBLE_EQ(s6("line12_col1"), 13550);  // 13,000 + 50 + 500
  EXPECT_DOUBLE_EQ(s6("line13_col1"), 2000);   // 1,200 + 800
  EXPECT_DOUBLE_EQ(s6("line14_col1"), 11550);
  EXPECT_DOUBLE_EQ(s6("line15"), 11550);
  // Deductions above the income leave 0.
  put("T1", "line117", "20000");
  put("T1", "line236", "14000");
  EXPECT_DOUBLE_EQ(s6("line14_col1"), 0);
}

// Scholarships above 500 count as working income, unless a slip is marked as
// eligible for the education amount.
TEST_F(S6Test, ScholarshipsAboveTheExemption) {
  T1_NEEDS("S6", "T4A");
  struct Row {
    const char* what;
    bool marked;
    double line383;
  };
  const Row rows[] = {{"no slip marked", false, 200}, {"a slip marked", true, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T4A", 2);
    enter("T4A", "box105", "300");
    FieldData* second = e->findField("box105", "T4A", 1, 0);
    ASSERT_NE(second, nullptr);
    e->enterValue(*second, "400");
    if (r.marked) enter("T4A", "education_amount_eligible", "X");
    EXPECT_DOUBLE_EQ(s6("line383"), r.line383);
  }
}

// Only one of a couple claims the basic amount; a single return is not asked.
TEST_F(S6Test, OneClaimPerCouple) {
  T1_NEEDS("S6");
  EXPECT_EQ(s6Text("line391_yes"), "X");
  tick("line391_no");
  tick("line391_yes");
  EXPECT_EQ(s6Text("line391_yes"), "X");
  EXPECT_TRUE(platform.alerts.empty());

  joint();
  put("S6", "line391_yes", "", 1);
  tick("line391_no", true, 1);
  tick("line391_yes", true, 1);
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_NE(platform.alerts.back().find("You cannot claim the credit since your spouse has claimed. (form S6)"),
            std::string::npos);
  EXPECT_EQ(s6Text("line391_yes", 1), "");
  EXPECT_EQ(s6Text("line391_no", 1), "");
  EXPECT_EQ(s6Text("line391_yes", 0), "X");
}

// In joint returns column 2 is the spouse's own column 1, while the person
// has an eligible spouse.
TEST_F(S6Test, JointReturnsTakeTheSpousesColumn) {
  T1_NEEDS("S6", "ID");
  joint();
  put("ID", "married", "X");
  put("ID", "married", "X", 1);
  tick("line382_yes");
  tick("line382_yes", true, 1);
  put("T1", "line101", "6000", 1);
  enter("S6", "line385", "700", 1);
  EXPECT_DOUBLE_EQ(s6("line3_col2"), 6000);
  EXPECT_DOUBLE_EQ(s6("line386"), 700);
  EXPECT_DOUBLE_EQ(s6("line387"), 6700);
  put("T1", "line101", "4000");
  EXPECT_DOUBLE_EQ(s6("line8"), 10700);
  EXPECT_DOUBLE_EQ(s6("line3_col2", 1), 4000);
  // Without an eligible spouse the column is 0.
  tick("line382_no");
  EXPECT_DOUBLE_EQ(s6("line3_col2"), 0);
  EXPECT_DOUBLE_EQ(s6("line387"), 0);
}

// Self-employment income from each statement and partnership slip is working
// income, in the person's column and, in joint returns, in the spouse's.
TEST_F(S6Test, EveryStatementAndPartnershipSlipFeedsWorkingIncome) {
  const char* forms[] = {"T1163", "T1164", "T1273", "T1274", "T2042",
                         "T2121", "T2125", "T5013", "T5013_", "T5013A_"};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    fresh();
    joint();
    put("ID", "married", "X");
    put("ID", "married", "X", 1);
    tick("line382_yes");
    tick("line382_yes", true, 1);
    copies(form, 1);
    copies(form, 1, 1);
    // As the statement works it out from its own lines.
    put(form, "only_income", "8000");
    put(form, "only_income", "3000", 1);
    EXPECT_DOUBLE_EQ(s6("line5_col1"), 8000);
    EXPECT_DOUBLE_EQ(s6("line7_col1"), 8000);
    EXPECT_DOUBLE_EQ(s6("line5_col2"), 3000);
    EXPECT_DOUBLE_EQ(s6("line387"), 3000);
    EXPECT_DOUBLE_EQ(s6("line5_col2", 1), 8000);
    EXPECT_DOUBLE_EQ(s6("line8"), 11000);
  }
}

// ---------------------------------------------------------------- page 2

// The basic amount and the supplement, by the federal parameters: a single
// worker, a family, the supplement and its reductions.
TEST_F(S6Test, BenefitByTheFederalParameters) {
  T1_NEEDS("S6", "ID", "T1");
  struct Row {
    const char* what;
    const char* working;
    const char* net;
    bool dependant, claim, disabled, spouseDisabled;
    double line18, line20, line22, line25, line27, line28;
    double line31, line33, line34, line37, line39, line40;
  };
  const Row rows[] = {
      // 7,000 x 25 % = 1,750 above the maximum of 1,043; 162 x 15 % = 24.30.
      {"single worker", "10000", "12000", false, true, false, false, 7000, 1750, 1043, 162, 24.30, 1018.70, 0, 0, 0, 0,
       0, 0},
      {"no basic claim, the supplement stays", "10000", "12000", false, false, true, false, 0, 0, 0, 162, 24.30, 0,
       8850, 2212.50, 521, 0, 0, 521},
      // A family: 9,000 x 25 % = 2,250 above 1,894; 3,652 above 16,348 x 15 % = 547.80.
      {"family", "12000", "20000", true, true, false, false, 9000, 2250, 1894, 3652, 547.80, 1346.20, 0, 0, 0, 0, 0,
       0},
      // 3,850 x 25 % = 962.50 above 521; 1,209 above 18,791 x 15 % = 181.35.
      {"supplement", "5000", "20000", false, false, true, false, 0, 0, 0, 8162, 1224.30, 0, 3850, 962.50, 521, 1209,
       181.35, 339.65},
      {"supplement, 2,000 above the threshold", "5000", "20791", false, false, true, false, 0, 0, 0, 8953, 1342.95, 0,
       3850, 962.50, 521, 2000, 300, 221},
      {"the spouse also eligible for the disability amount", "5000", "20791", false, false, true, true, 0, 0, 0, 8953,
       1342.95, 0, 3850, 962.50, 521, 2000, 150, 371},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("ON");
    incomes(r.working, r.net);
    if (r.dependant) tick("line381_yes");
    if (!r.claim) tick("line391_no");
    if (r.disabled) tick("line392_yes");
    if (r.spouseDisabled) tick("line394_yes");
    EXPECT_DOUBLE_EQ(s6("line18"), r.line18);
    EXPECT_DOUBLE_EQ(s6("line20"), r.line20);
    EXPECT_DOUBLE_EQ(s6("line22"), r.line22);
    EXPECT_DOUBLE_EQ(s6("line25"), r.line25);
    EXPECT_DOUBLE_EQ(s6("line27"), r.line27);
    EXPECT_DOUBLE_EQ(s6("line28"), r.line28);
    EXPECT_DOUBLE_EQ(s6("line31"), r.line31);
    EXPECT_DOUBLE_EQ(s6("line33"), r.line33);
    EXPECT_DOUBLE_EQ(s6("line34"), r.line34);
    EXPECT_DOUBLE_EQ(s6("line37"), r.line37);
    EXPECT_DOUBLE_EQ(s6("line39"), r.line39);
    EXPECT_DOUBLE_EQ(s6("line40"), r.line40);
    EXPECT_DOUBLE_EQ(s6("line42"), r.line28 + r.line40);
    EXPECT_DOUBLE_EQ(t1("line453"), r.line28 + r.line40);
    EXPECT_EQ(printNum(), r.line28 + r.line40 != 0 ? 0 : -1);
  }
}

// A person who may not claim gets nothing and the form is not printed.
TEST_F(S6Test, NoBenefitWhenNotEligible) {
  T1_NEEDS("S6", "ID", "T1");
  province("ON");
  incomes("10000", "12000");
  tick("line392_yes");
  ASSERT_GT(s6("line42"), 0);
  tick("self_in_prison");
  EXPECT_DOUBLE_EQ(s6("line16"), 0);
  EXPECT_DOUBLE_EQ(s6("line29"), 0);
  EXPECT_DOUBLE_EQ(s6("line35"), 0);
  EXPECT_DOUBLE_EQ(s6("line42"), 0);
  EXPECT_DOUBLE_EQ(t1("line453"), 0);
  EXPECT_EQ(printNum(), -1);
}

// The parameter lines by province and family; rates read as fractions.
TEST_F(S6Test, ParametersByProvince) {
  T1_NEEDS("S6", "ID");
  struct Row {
    const char* province;  // "" for none chosen
    bool dependant, spouse, spouseDisabled;
    double line17, line19, line21, line24, line26, line30, line32, line36, line38;
  };
  const Row rows[] = {
      {"", false, false, false, 3000, .25, 1043, 11838, .15, 1150, .25, 18791, .15},
      {"ON", true, false, true, 3000, .25, 1894, 16348, .15, 1150, .25, 28975, .075},
      {"SK", false, true, false, 3000, .25, 1894, 16348, .15, 1150, .25, 28975, .15},
      {"AB", false, false, false, 2760, .197, 1122, 12402, .148, 910, .25, 19993, .15},
      {"AB", true, false, true, 2760, .197, 1683, 16911, .148, 910, .25, 28298, .075},
      {"BC", false, false, false, 4750, .194, 1200, 12965, .157, 2295, .21, 20592, .17},
      {"BC", false, true, true, 4750, .194, 1903, 17475, .157, 2295, .21, 29578, .085},
      {"NU", false, false, false, 6000, .05, 655, 22549, .04, 4800, .25, 38896, .15},
      {"NU", true, false, false, 6000, .10, 1310, 28749, .08, 4800, .25, 45097, .15},
      // Quebec sets the spouse and the dependant apart.
      {"QC", true, true, false, 3600, .08, 1011.84, 18231.98, .20, 1200, .20, 23291.18, .20},
      {"QC", false, true, true, 3600, .205, 2592.84, 18153.53, .20, 1200, .20, 31117.73, .10},
      {"QC", true, false, false, 2400, .12, 972.72, 11854.15, .20, 1200, .40, 16717.75, .20},
      {"QC", false, false, false, 2400, .205, 1661.73, 11816.44, .20, 1200, .40, 20125.09, .20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + (r.dependant ? " dependant" : "") + (r.spouse ? " spouse" : ""));
    fresh();
    if (*r.province) province(r.province);
    if (r.dependant) tick("line381_yes");
    if (r.spouse) tick("line382_yes");
    if (r.spouseDisabled) tick("line394_yes");
    EXPECT_DOUBLE_EQ(s6("line17"), r.line17);
    EXPECT_DOUBLE_EQ(s6("line19"), r.line19);
    EXPECT_DOUBLE_EQ(s6("line21"), r.line21);
    EXPECT_DOUBLE_EQ(s6("line24"), r.line24);
    EXPECT_DOUBLE_EQ(s6("line26"), r.line26);
    EXPECT_DOUBLE_EQ(s6("line30"), r.line30);
    EXPECT_DOUBLE_EQ(s6("line32"), r.line32);
    EXPECT_DOUBLE_EQ(s6("line36"), r.line36);
    EXPECT_DOUBLE_EQ(s6("line38"), r.line38);
  }
}

// The supplement's maximum is the province's own; a move recomputes it.
TEST_F(S6Test, SupplementMaximumFollowsTheProvince) {
  T1_NEEDS("S6", "ID", "T1");
  incomes("20000", "10000");
  tick("line391_no");
  tick("line392_yes");
  const std::pair<const char*, double> rows[] = {
      {"ON", 521}, {"BC", 581}, {"NU", 327}, {"QC", 533.98}, {"AB", 521}, {"NS", 521}};
  for (const auto& [code, maximum] : rows) {
    SCOPED_TRACE(code);
    province(code);
    EXPECT_DOUBLE_EQ(s6("line34"), maximum);
    EXPECT_DOUBLE_EQ(s6("line42"), maximum);
  }
}

// A low-income worker of British Columbia: 10,000 of working income, 13,965 of
// adjusted net income. 5,250 above 4,750 x 19.4 % = 1,018.50 under the maximum
// of 1,200; 1,000 above 12,965 x 15.7 % = 157.00.
TEST_F(S6Test, BritishColumbiaWorker) {
  T1_NEEDS("S6", "ID", "T1");
  province("BC");
  incomes("10000", "13965");
  EXPECT_DOUBLE_EQ(s6("line18"), 5250);
  EXPECT_DOUBLE_EQ(s6("line20"), 1018.50);
  EXPECT_DOUBLE_EQ(s6("line22"), 1018.50);
  EXPECT_DOUBLE_EQ(s6("line25"), 1000);
  EXPECT_DOUBLE_EQ(s6("line27"), 157);
  EXPECT_DOUBLE_EQ(s6("line28"), 861.50);
  EXPECT_DOUBLE_EQ(t1("line453"), 861.50);
}

// The provinces with their own parameters are jurisdictions, once each; their
// Schedule 6 pages follow from the same row.
TEST(S6Jurisdictions, OwnParametersBelongToOneJurisdictionEach) {
  for (const OwnWitb& w : kOwnWitb) {
    SCOPED_TRACE(std::string(w.code));
    EXPECT_NE(jurisdictionId(w.code), nullptr);
    EXPECT_EQ(ownWitb(w.code), w.parameters);
  }
  EXPECT_EQ(ownWitb("ON"), nullptr);
  EXPECT_EQ(ownWitb(""), nullptr);
}

}  // namespace
}  // namespace qbl::t1test
