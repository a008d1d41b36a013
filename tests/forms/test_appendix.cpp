// Form "APPENDIX": bankruptcy proration, entry rules, totals, marital-change
// indicators, spouse fields and the exclusive boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_id_fixture.h"

using qbl::idtest::IdEngine;

namespace {

// The table separates a rate of zero from no proration. 1 January 2017 with the box marked gives 0
// days and "0.000000", while the same date without the box leaves "1". The factor also stays "1"
// when the day is missing or the year is 2016 or 2018. For 1 February 2018 the days are still
// counted, 365 + 31 = 396, but they do not become a rate.
TEST(AppendixBankruptcy, DaysAndProrationFactor) {
  struct Case {
    const char *preBankrupt, *year, *month, *day;
    double days;
    // Compared as text, not as a number, so the six printed decimals of a computed factor and the
    // bare "1" of an unprorated return are both part of what is checked.
    const char* rate;
  } const cases[] = {
      // 10 April is 99 days after 1 January; 99 / 365 = 0.271233.
      {"X", "2017", "4", "10", 99, "0.271233"},
      {"X", "2017", "1", "1", 0, "0.000000"},
      {"", "2017", "1", "1", 0, "1"},
      {"X", "2017", "12", "31", 364, "0.997260"},
      {"X", "2016", "3", "15", 0, "1"},
      {"X", "2018", "2", "1", 396, "1"},
      {"X", "2017", "4", "", 0, "1"},
      {"", "", "", "", 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preBankrupt) + " " + c.year + "-" + c.month + "-" + c.day);
    // A new engine for each case, so no box or date part of the previous row can complete the date
    // of this one.
    IdEngine x;
    // An empty return from enter means the entry was accepted. A failed ASSERT leaves the whole
    // test, so the later rows are not run, whereas a failed EXPECT lets the loop go on.
    ASSERT_EQ(x.enter("APPENDIX", "preBankrupt", c.preBankrupt), "");
    ASSERT_EQ(x.enter("APPENDIX", "bankrupt_year", c.year), "");
    ASSERT_EQ(x.enter("APPENDIX", "bankrupt_month", c.month), "");
    ASSERT_EQ(x.enter("APPENDIX", "bankrupt_day", c.day), "");
    EXPECT_EQ(x.num("APPENDIX", "bankruptDiff"), c.days);
    EXPECT_EQ(x.value("APPENDIX", "bankruptRate"), c.rate);
  }
}

// The date stays entered throughout; clearing the box alone has to bring the factor back from 99 /
// 365 to 1.
TEST(AppendixBankruptcy, RateGoesBackToOneWhenThePreBankruptcyBoxIsCleared) {
  IdEngine x;
  // The first element spells out std::pair because the type of the whole braced list is deduced
  // from it; the bare braces after it could not be deduced on their own.
  for (auto [f, v] : {std::pair{"preBankrupt", "X"}, {"bankrupt_year", "2017"}, {"bankrupt_month", "4"},
                      {"bankrupt_day", "10"}})
    ASSERT_EQ(x.enter("APPENDIX", f, v), "");
  EXPECT_EQ(x.value("APPENDIX", "bankruptRate"), "0.271233");
  ASSERT_EQ(x.enter("APPENDIX", "preBankrupt", ""), "");
  EXPECT_EQ(x.value("APPENDIX", "bankruptRate"), "1");
}

// A value stored with put before the entry under test, so the rule finds its other amount or box
// already in place.
struct Preset {
  const char* form;
  const char* field;
  const char* value;
  // Index of the form copy, counted from 0; a preset with 1 needs a second copy of the form.
  int copy = 0;
};

// These texts are compared whole with what enter returns, so a change of wording in the form has
// to be made here too.
const char* const kBCLogging = "BC logging tax can't exceed BC logging income.";
const char* const kQCLogging = "QC logging tax can't exceed QC logging income.";
const char* const kMedical =
    "The amount transferred to your spouse can't be greater than the total medical expenses on form MEDICAL.";

// Each row stores its presets, types one entry and compares the returned refusal, where an empty
// text means accepted. The limits are inclusive: a tax of 400 on an income of 400 passes. The
// medical limit is the sum over the copies of the form, 1,000 + 234.56 = 1,234.56, so 1,234.57 is
// refused. The 0.80 row guards the comparison in doubles, where 0.10 + 0.70 comes out just below
// 0.80.
TEST(AppendixValidation, EntryRules) {
  struct Case {
    const char* name;
    const char* province;
    std::vector<Preset> presets;
    const char* field;
    // Typed as a user would, so it may hold a grouping comma, as "1,234.56" does.
    const char* text;
    const char* refusal;
  } const cases[] = {
      {"BC tax above income", "", {{"APPENDIX", "BCLoggingIncome", "400"}}, "BCLoggingTax", "500", kBCLogging},
      {"BC tax equal to income", "", {{"APPENDIX", "BCLoggingIncome", "400"}}, "BCLoggingTax", "400", ""},
      // The income is no limit: the tax is held under it instead.
      {"BC income below tax", "", {{"APPENDIX", "BCLoggingTax", "500"}}, "BCLoggingIncome", "300", ""},
      {"BC income above tax", "", {{"APPENDIX", "BCLoggingTax", "500"}}, "BCLoggingIncome", "800", ""},
      {"QC tax above income", "", {{"APPENDIX", "QCLoggingIncome", "400"}}, "QCLoggingTax", "500", kQCLogging},
      {"QC income below tax", "", {{"APPENDIX", "QCLoggingTax", "500"}}, "QCLoggingIncome", "300", ""},
      {"medical transfer equal to the total",
       "",
       {{"MEDICAL", "total", "1000"}, {"MEDICAL", "total", "234.56", 1}},
       "medicalToSpouse",
       "1,234.56",
       ""},
      {"medical transfer a cent above the total",
       "",
       {{"MEDICAL", "total", "1000"}, {"MEDICAL", "total", "234.56", 1}},
       "medicalToSpouse",
       "1234.57",
       kMedical},
      {"medical copies of 0.10 and 0.70 allow 0.80",
       "",
       {{"MEDICAL", "total", "0.10"}, {"MEDICAL", "total", "0.70", 1}},
       "medicalToSpouse",
       "0.80",
       ""},
      {"non-resident spouse, BC line 6089",
       "BC",
       {{"BC479", "line6089", "X"}},
       "spouseNonResident",
       "X",
       "You've entered line 6089 on form BC479, so you can't select that spouse is non-resident."},
      {"non-resident spouse, ON line 6108",
       "ON",
       {{"ON-BEN", "line6108", "X"}},
       "spouseNonResident",
       "X",
       "You've selected line 6108 on form ON-BEN, so you can't select that spouse is non-resident."},
      {"non-resident spouse, MB line 6089 (third box)",
       "MB",
       {{"MB479", "line6089_2", "X"}},
       "spouseNonResident",
       "X",
       "You've entered line 6089 on form MB479, so you can't select that spouse is non-resident."},
      {"non-resident spouse, BC line 6089 while living in ON", "ON", {{"BC479", "line6089", "X"}},
       "spouseNonResident", "X", ""},
      {"no Manitoba assistance with line 6114",
       "",
       {{"MB479", "line6114", "50"}},
       "noMBAssistance",
       "X",
       "You've entered line 6114 on form MB479, so you can't set line 9914 to 7"},
      {"no Manitoba assistance", "", {}, "noMBAssistance", "X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdEngine x;
    if (*c.province) ASSERT_EQ(x.enter("ID", "dec31_province", c.province), "");
    for (const Preset& p : c.presets) {
      // Adds copies until the index p.copy exists: for copy 1 it goes on while the count is 1 or
      // less. The bound of three tries ends the loop even if addForm does not raise the count.
      for (int tries = 0; tries < 3 && x.e.tp(0).form(p.form)->copyCount() <= p.copy; ++tries)
        x.e.tp(0).addForm(p.form);
      // The last two arguments are the return and the form copy, in that order; swapping them
      // would store the second MEDICAL amount in the spouse's return.
      x.put(p.form, p.field, p.value, 0, p.copy);
    }
    EXPECT_EQ(x.enter("APPENDIX", c.field, c.text), c.refusal);
  }
}

// The first two rows show a difference split over two lines: 500 - 150 gives 350 on line104_41,
// while 100 - 150 leaves 0 on line104_4 and not -50. The third row carries that 350 on: 1,000 +
// 350 + 20 + 5 = 1,375. The row for line232_5 uses 1 to 8, which add up to 36, so leaving out any
// one line changes the total.
TEST(AppendixSums, DetailTotals) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> entries;
    const char* total;
    double amount;
  } const cases[] = {
      {{{"line104_2", "100"}, {"line104_3", "150"}}, "line104_4", 0},
      {{{"line104_2", "500"}, {"line104_3", "150"}}, "line104_41", 350},
      {{{"line104_1", "1000"}, {"line104_2", "500"}, {"line104_3", "150"}, {"line104_5", "20"}, {"line104_6", "5"}},
       "line104_7",
       1375},
      {{{"line115_1", "1200"}, {"line115_1_1", "300"}, {"line115_2", "45.50"}}, "line115_3", 1545.50},
      {{{"line130_1", "250"}, {"line130_2", "125.25"}}, "line130_3", 375.25},
      {{{"line232_1", "1"},
        {"line232_11", "2"},
        {"line232_2", "3"},
        {"line232_21", "4"},
        {"line232_22", "5"},
        {"line232_23", "6"},
        {"line232_3", "7"},
        {"line232_4", "8"}},
       "line232_5",
       36},
      {{{"line256_0", "100"}, {"line256_1", "200"}, {"line256_2", "300"}, {"line256_3", "400"}}, "line256_4", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    IdEngine x;
    for (const auto& [f, v] : c.entries) ASSERT_EQ(x.enter("APPENDIX", f, v), "");
    // Allows for the last bits of a sum of doubles, which an exact comparison would not.
    EXPECT_DOUBLE_EQ(x.num("APPENDIX", c.total), c.amount);
  }
}

// Without marriageChange both indicators stay "0", whatever else is marked. With it, a married
// person gets "1" on both if marriedLastYear is empty or separatedThisYear is marked, and "0" on
// both otherwise. For a widowed person who was married, line5522 is "1" either way and line5773
// follows No90DaySeparation.
TEST(AppendixIndicators, MaritalChange) {
  struct Case {
    const char* name;
    const char* idStatus;
    std::vector<const char*> boxes;
    const char* line5773;
    const char* line5522;
  } const cases[] = {
      {"widowed, was married, no 90-day separation",
       "widowed",
       {"marriageChange", "marriedLastYear", "No90DaySeparation"},
       "1",
       "1"},
      {"widowed, was married", "widowed", {"marriageChange", "marriedLastYear"}, "0", "1"},
      {"married this year", "married", {"marriageChange"}, "1", "1"},
      {"married both years", "married", {"marriageChange", "marriedLastYear"}, "0", "0"},
      {"married, was married, separated this year",
       "married",
       {"marriageChange", "marriedLastYear", "separatedThisYear"},
       "1",
       "1"},
      {"no change marked", "single", {"marriedLastYear", "No90DaySeparation"}, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdEngine x;
    ASSERT_EQ(x.enter("ID", c.idStatus, "X"), "");
    for (const char* b : c.boxes) ASSERT_EQ(x.enter("APPENDIX", b, "X"), "");
    EXPECT_EQ(x.value("APPENDIX", "line5773"), c.line5773);
    EXPECT_EQ(x.value("APPENDIX", "line5522"), c.line5522);
  }
}

// The first row meets both conditions, and each of the others drops one: a decease month of 6
// instead of 7, or an empty line382_yes on S6. Either is enough to turn line5522_1 to "0".
TEST(AppendixIndicators, WidowedAfterMarryingThisYear) {
  struct Case {
    const char* month;
    const char* line382;
    const char* line5522_1;
  } const cases[] = {{"7", "X", "1"}, {"6", "X", "0"}, {"7", "", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.line382);
    IdEngine x;
    x.put("S6", "line382_yes", c.line382);
    ASSERT_EQ(x.enter("ID", "widowed", "X"), "");
    for (auto [f, v] : {std::pair{"marriageChange", "X"}, {"marriedThisYear", "X"}, {"decease_year", "2017"},
                        {"decease_month", c.month}})
      ASSERT_EQ(x.enter("APPENDIX", f, v), "");
    EXPECT_EQ(x.value("APPENDIX", "line5522_1"), c.line5522_1);
  }
}

TEST(AppendixSpouse, JointReturnReadsTheSpousesAmounts) {
  IdEngine x;
  // From here on return 1 is the spouse's. The amounts are stored there and read from return 0,
  // and they all differ, so a field linked to the wrong source shows up.
  x.e.addSpouseReturn();
  // The spouse's own 640 of medical expenses, all transferred: the transfer
  // is held within them.
  x.put("MEDICAL", "total", "640", 1);
  x.put("APPENDIX", "medicalToSpouse", "640", 1);
  x.put("APPENDIX", "spouseT2201", "X", 1);
  x.put("APPENDIX", "line232_23", "75", 1);
  x.put("S3", "line5230", "120", 1);
  x.put("T1032", "line5344", "3000", 1);
  x.put("T1", "line125", "900", 1);
  EXPECT_EQ(x.num("APPENDIX", "medicalFromSpouse"), 640);
  EXPECT_EQ(x.value("APPENDIX", "spouseT2201_spouse"), "X");
  EXPECT_EQ(x.num("APPENDIX", "line5538"), 75);
  EXPECT_EQ(x.num("APPENDIX", "line5230"), 120);
  EXPECT_EQ(x.num("APPENDIX", "line5344"), 3000);
  EXPECT_EQ(x.num("APPENDIX", "line5537"), 900);
  // Nothing flows back into the spouse's own fields.
  EXPECT_EQ(x.num("APPENDIX", "medicalFromSpouse", 1), 0);
}

// Amounts can be stored under return 1 without addSpouseReturn. The spouse fields must then stay
// 0, so they depend on the joint return itself and not on finding data there.
TEST(AppendixSpouse, SingleReturnComputesNoSpouseField) {
  IdEngine x;
  x.put("APPENDIX", "medicalToSpouse", "640", 1);
  x.put("T1", "line125", "900", 1);
  EXPECT_EQ(x.num("APPENDIX", "medicalFromSpouse"), 0);
  EXPECT_EQ(x.num("APPENDIX", "line5537"), 0);
}

TEST(AppendixChange, ExclusiveBoxes) {
  const std::vector<std::pair<const char*, const char*>> pairs = {
      {"priorYear", "NoPriorYear"},           {"marriedLastYear", "singleLastYear"},
      {"commonLawThisYear", "widowedThisYear"}, {"90DaySeparation", "No90DaySeparation"},
      {"spouseT2201", "noSpouseT2201"},       {"priorElection_yes", "priorElection_no"},
      {"CPT30_yes", "CPT30_no"},              {"S8_yes", "S8_no"},
      {"S8_1_yes", "S8_1_no"},                {"CPT30_revoke_yes", "CPT30_revoke_no"},
      {"S8_revoke_yes", "S8_revoke_no"},      {"S8_revoke_1_yes", "S8_revoke_1_no"},
  };
  // One engine serves all the pairs, so the second box of each pair stays marked while the next
  // pairs are entered; the check after the loop relies on this.
  IdEngine x;
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    ASSERT_EQ(x.enter("APPENDIX", a, "X"), "");
    ASSERT_EQ(x.enter("APPENDIX", b, "X"), "");
    EXPECT_EQ(x.value("APPENDIX", a), "");
  }
  // A last-year box and a this-year box belong to different groups.
  ASSERT_EQ(x.enter("APPENDIX", "marriedThisYear", "X"), "");
  // Still marked from the second pair in the loop, where it replaced marriedLastYear.
  EXPECT_EQ(x.value("APPENDIX", "singleLastYear"), "X");
}

// The lock needs three things together: a joint return, a separated status on the ID form and a
// union box for this year. The last four rows each lack one of them, and there the divorce box is
// accepted.
TEST(AppendixChange, JointReturnKeepsTheUnionBegunThisYear) {
  struct Case {
    const char* idStatus;      // both returns, as the spouse addition leaves them
    const char* thisYearBox;   // both returns' appendix
    bool joint;
    bool locked;
  } const cases[] = {
      {"separated", "marriedThisYear", true, true},
      {"separated", "commonLawThisYear", true, true},
      {"married", "marriedThisYear", true, false},
      {"common_law", "commonLawThisYear", true, false},
      {"separated", "", true, false},
      {"separated", "marriedThisYear", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.idStatus) + " " + c.thisYearBox + (c.joint ? " joint" : " single"));
    IdEngine x;
    // Both returns are filled before the spouse is added, including in the single row, where the
    // data of return 1 must not cause a lock.
    for (int r : {0, 1}) {
      x.put("ID", c.idStatus, "X", r);
      x.put("APPENDIX", "marriageChange", "X", r);
      if (*c.thisYearBox) x.put("APPENDIX", c.thisYearBox, "X", r);
    }
    if (c.joint) x.e.addSpouseReturn();
    // The entry is accepted even in the locked rows: the refusal comes as an alert and the box is
    // emptied again, so the return value alone does not show it.
    ASSERT_EQ(x.enter("APPENDIX", "divorcedThisYear", "X"), "");
    if (c.locked) {
      // Must be an ASSERT, because calling back() on an empty list is undefined.
      ASSERT_FALSE(x.platform.alerts.empty());
      EXPECT_EQ(x.platform.alerts.back(), "You cannot change marital status since you have spousal return.");
      EXPECT_EQ(x.value("APPENDIX", "marriageChange"), "X");
      EXPECT_EQ(x.value("APPENDIX", c.thisYearBox), "X");
      EXPECT_EQ(x.value("APPENDIX", "divorcedThisYear"), "");
    } else {
      EXPECT_TRUE(x.platform.alerts.empty());
      EXPECT_EQ(x.value("APPENDIX", "divorcedThisYear"), "X");
    }
  }
}

// Both rates start at "1", so nothing is prorated until something is entered. A typed zero on
// line5293 is displayed as "0.00" and not left blank.
TEST(AppendixInit, StartingValues) {
  IdEngine x;
  EXPECT_EQ(x.value("APPENDIX", "bankruptRate"), "1");
  EXPECT_TRUE(x.field("APPENDIX", "line5292").noAutoClear);
  ASSERT_EQ(x.enter("APPENDIX", "line5293", "0"), "");
  EXPECT_EQ(x.field("APPENDIX", "line5293").dispValue, "0.00");
  EXPECT_EQ(x.value("ID", "rate"), "1");
}

}  // namespace
