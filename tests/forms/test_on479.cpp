// The Ontario refundable credits ("ON479"), the apprenticeship and
// co-operative education worksheet ("ON-WSA", any number of copies) and the
// Ontario benefit application ("ON-BEN"), on the real forms. Amounts are those
// a preparer works out by hand on the printed forms.
#include <cmath>
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Shared by the tests of all three forms. Entries go in as typed text through run(), the engine
// recalculates, and checkAll() reads the resulting numbers back, so a test exercises entry checks
// and calculation together.
class ON479Test : public T1Test {
 protected:
  // Tests begin as an Ontario resident. A test that calls fresh() or newReturn() has to choose the
  // province again before it goes on.
  void SetUp() override {
    T1Test::SetUp();
    province("ON");
  }
  double on479(std::string_view field) { return e->getNum(field, "ON479"); }
  // Types into a copy of a form as a user does; the refusal message, "" when accepted.
  std::string typeAt(const Step& s) {
    FieldData* f = fieldOf(s.form, s.field, 0, s.copy);
    // A misspelt form or field name, or a copy not yet added, gives a non-empty text here, so
    // run() reports it as a failure instead of dereferencing null.
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, s.text);
    // The accepted flag decides, not the message: an entry that is accepted gives "" even if the
    // engine attached a message to it.
    return r.accepted ? std::string() : r.message;
  }
  void run(const std::vector<Step>& steps) {
    // Steps are typed in the order given, and a refused one does not stop those after it; the
    // trace names form, copy and field, as the same field may be typed on several copies.
    for (const Step& s : steps) EXPECT_EQ(typeAt(s), "") << s.form << "#" << s.copy << " " << s.field;
  }
  void checkAll(const std::vector<Check>& checks) {
    // Half a cent of tolerance accepts binary rounding but not an amount that is off by a cent.
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << "#" << c.copy << " " << c.field;
  }
};

// ---------------------------------------------------------------- ON479

TEST_F(ON479Test, PoliticalContributionCreditFollowsTheWorksheetChartUpToItsMaximum) {
  struct Row {
    const char* contributions;
    double credit;
  };
  // The rows stand on either side of the chart's bounds. For 3,026, 33.33 % of 1,696 is 565.28,
  // and with 764.75 that makes 1,330.03, three cents over the maximum. The next cent of
  // contributions falls back to 1,330, so this small step down is expected.
  const Row rows[] = {
      {"0", 0},
      {"399", 299.25},      // 75 % of 399
      {"400", 299.75},      // 299.25 + 50 % of 1
      {"1330", 764.75},     // 299.25 + 50 % of 931
      {"3026", 1330.03},    // 764.75 + 33.33 % of 1,696, to the cent
      {"3026.01", 1330},    // above the chart: the maximum
      {"10000", 1330},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.contributions);
    enter("ON479", "line6310", r.contributions);
    EXPECT_NEAR(on479("line3"), r.credit, 0.005);
    EXPECT_NEAR(on479("line5"), r.credit, 0.005);
    EXPECT_NEAR(t1("line479"), r.credit, 0.005);
  }
}

TEST_F(ON479Test, Line6305TakesFifteenPercentOfAtMost1500) {
  enter("ON479", "line6305", "1,500");
  EXPECT_NEAR(on479("line6305_1"), 225, 0.005);
  EXPECT_NEAR(on479("line8"), 225, 0.005);
  // One cent over the limit is refused outright rather than cut down to 1,500.
  EXPECT_EQ(type("ON479", "line6305", "1500.01"), "You can claim maximum $1,500 on line 6305.");
  EXPECT_NEAR(on479("line6305_1"), 225, 0.005);  // the refused entry changed nothing
  enter("ON479", "line6305", "200");
  EXPECT_NEAR(on479("line6305_1"), 30, 0.005);
  enter("ON479", "line6310", "400");
  EXPECT_NEAR(on479("line5"), 329.75, 0.005);
  EXPECT_NEAR(t1("line479"), 329.75, 0.005);
}

TEST_F(ON479Test, TheNumberOfLine6327NeedsYesOnLine6326) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  const Case withoutYes[] = {
      {"12345678", "Partnership Number must be nine digits."},
      {"1234567890", "Partnership Number must be nine digits."},
      {"12345678A", "The format of Partnership Number must be NNNNNNNNN."},
      {"123456789", "Select Yes in line 6326."},
  };
  for (const Case& c : withoutYes) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(type("ON479", "line6327", c.text), c.refusal);
  }
  enter("ON479", "line6326_yes", "X");
  enter("ON479", "line6327", "123456789");
  EXPECT_EQ(e->getText("line6327", "ON479"), "123456789");
  enter("ON479", "line6327", "");  // clearing is never refused
  // Typed again so that there is a number for No to clear below.
  enter("ON479", "line6327", "123456789");
  // No clears Yes, and with it the number.
  enter("ON479", "line6326_no", "X");
  EXPECT_EQ(e->getText("line6326_yes", "ON479"), "");
  EXPECT_EQ(e->getText("line6327", "ON479"), "");
  // Yes again clears No; the number stays empty until typed.
  enter("ON479", "line6326_yes", "X");
  EXPECT_EQ(e->getText("line6326_no", "ON479"), "");
  enter("ON479", "line6327", "987654321");
  // Emptying Yes is enough to drop the number, even though No is not selected.
  enter("ON479", "line6326_yes", "");
  EXPECT_EQ(e->getText("line6327", "ON479"), "");
}

TEST_F(ON479Test, TrainingCreditsAddUpOverEveryWorksheetCopy) {
  // No worksheet: nothing.
  checkAll({{"ON479", "line6322", 0}, {"ON479", "line6320", 0}, {"ON479", "line6324", 0}, {"ON479", "line6325", 0}});
  // Three copies, numbered from 0; the last value of each step below is the copy it is typed into.
  copies("ON-WSA", 3);
  // Apprenticeship credits of 9,000 (20,000 at 35 % + 10 %) and 3,000
  // (10,000 at 25 % + 5 %) on two copies, a co-operative placement of 8,000
  // on the third (25 % + 5 %: 2,400).
  run({{"ON-WSA", "ATTC_lineA", "20000", 0},
       {"ON-WSA", "ATTC_lineB", "10000", 1},
       {"ON-WSA", "CETC_line1_1", "8000", 2}});
  checkAll({
      {"ON-WSA", "ATTC_line16_1", 9000, 0},
      {"ON-WSA", "ATTC_line16_1", 3000, 1},
      {"ON-WSA", "CETC_line12_1", 2400, 2},
      {"ON479", "line6322", 12000},
      {"ON479", "line6324", 2},
      {"ON479", "line6320", 2400},
      {"ON479", "line6325", 1},
      {"ON479", "line8", 14400},
      {"T1", "line479", 14400},
  });
  // Deleting the second copy takes its credit and its count out.
  e->deleForm("ON-WSA", 1);
  checkAll({{"ON479", "line6322", 9000}, {"ON479", "line6324", 1}, {"ON479", "line8", 11400}});
}

TEST_F(ON479Test, OutsideOntarioOnlyTheTrainingCreditsCount) {
  // A resident of Alberta with income allocated to Ontario.
  put("ID", "self_employ_province", "MJ");
  // Income allocated to Ontario under multiple jurisdictions is what keeps ON479 in use for a
  // resident of another province; the assertion below stops the test if it is not.
  put("T2203", "line5215", "5000");
  province("AB");
  ASSERT_TRUE(e->formUsed("ON479"));
  copies("ON-WSA", 1);
  run({{"ON-WSA", "ATTC_lineA", "20000"}, {"ON479", "line6305", "1000"}, {"ON479", "line6310", "399"}});
  checkAll({{"ON479", "line6305_1", 150},
            {"ON479", "line5", 0},
            {"ON479", "line6322", 9000},
            {"ON479", "line8", 9000}});
  // Moving to Ontario brings the three credits back.
  province("ON");
  checkAll({{"ON479", "line5", 449.25}, {"ON479", "line8", 9449.25}});
}

TEST_F(ON479Test, NewLeavesNothingOfTheLastClient) {
  copies("ON-WSA", 2);
  run({{"ON479", "line6310", "400"}, {"ON-WSA", "ATTC_lineA", "20000", 1}});
  // 299.75 of political credit and 9,000 from the second copy. Without these figures in place, the
  // empty lines below would prove nothing.
  ASSERT_NEAR(on479("line8"), 9299.75, 0.005);
  e->newReturn();
  // The displayed text is compared, since a leftover "0.00" would pass a comparison of numbers.
  for (const char* line : {"line3", "line5", "line6322", "line6324", "line8"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(e->getDisp(line, "ON479"), "");
  }
  // The worksheet starts again from its own amounts.
  province("ON");
  copies("ON-WSA", 1);
  // The threshold, the width of the band above it and the full share of 1: the worksheet
  // calculates with these, so a new return must bring them back although the client's entries are
  // gone.
  checkAll({{"ON-WSA", "ATTC_line8", 400000}, {"ON-WSA", "ATTC_line10", 200000}, {"ON-WSA", "ATTC_line12", 1}});
  enter("ON-WSA", "ATTC_lineA", "20000");
  EXPECT_NEAR(on479("line8"), 9000, 0.005);
}

// ---------------------------------------------------------------- ON-WSA

TEST_F(ON479Test, WorksheetCreditsAsThePrintedWorksheetComputesThem) {
  struct Row {
    const char* name;
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"higher rates, 20,000",
       {{"ON-WSA", "ATTC_lineA", "20000"}},
       {{"ON-WSA", "ATTC_line3", 7000},
        {"ON-WSA", "ATTC_line6", 2000},
        {"ON-WSA", "ATTC_line14", 1},
        {"ON-WSA", "ATTC_line16", 9000},
        {"ON-WSA", "ATTC_line16_1", 9000},
        {"ON-WSA", "ATTC_line16_2", 1}}},
      {"higher rates, 30,000: capped at 10,000",
       {{"ON-WSA", "ATTC_lineA", "30000"}},
       {{"ON-WSA", "ATTC_line16", 13500}, {"ON-WSA", "ATTC_line16_1", 10000}}},
      {"lower rates, 20,000: capped at 5,000",
       {{"ON-WSA", "ATTC_lineB", "20000"}},
       {{"ON-WSA", "ATTC_line3", 5000},
        {"ON-WSA", "ATTC_line6", 1000},
        {"ON-WSA", "ATTC_line16", 6000},
        {"ON-WSA", "ATTC_line16_1", 5000}}},
      {"tested amount at the threshold keeps all",
       {{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "400000"}},
       {{"ON-WSA", "ATTC_line11", 0}, {"ON-WSA", "ATTC_line15", 2000}, {"ON-WSA", "ATTC_line16_1", 9000}}},
      {"tested amount 500,000 keeps half",
       {{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "500000"}},
       {{"ON-WSA", "ATTC_line9", 100000},
        {"ON-WSA", "ATTC_line11", 0.5},
        {"ON-WSA", "ATTC_line14", 0.5},
        {"ON-WSA", "ATTC_line15", 1000},
        {"ON-WSA", "ATTC_line16_1", 8000}}},
      {"tested amount 600,000 keeps none",
       {{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "600000"}},
       {{"ON-WSA", "ATTC_line14", 0}, {"ON-WSA", "ATTC_line16_1", 7000}}},
      {"tested amount 700,000 keeps none",
       {{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "700000"}},
       {{"ON-WSA", "ATTC_line11", 1.5}, {"ON-WSA", "ATTC_line14", 0}, {"ON-WSA", "ATTC_line16_1", 7000}}},
      {"placement of 10,000",
       {{"ON-WSA", "CETC_line1_1", "10000"}},
       {{"ON-WSA", "CETC_line12", 3000}, {"ON-WSA", "CETC_line12_1", 3000}, {"ON-WSA", "CETC_line12_2", 1}}},
      {"placement of 20,000: capped at 3,000",
       {{"ON-WSA", "CETC_line1_1", "20000"}},
       {{"ON-WSA", "CETC_line12", 6000}, {"ON-WSA", "CETC_line12_1", 3000}}},
      {"placement of 10,000, tested amount 450,000",
       {{"ON-WSA", "CETC_line1_1", "10000"}, {"ON-WSA", "CETC_line3", "450000"}},
       {{"ON-WSA", "CETC_line7", 0.25}, {"ON-WSA", "CETC_line11", 375}, {"ON-WSA", "CETC_line12_1", 2875}}},
      {"nothing entered",
       {},
       {{"ON-WSA", "ATTC_line16_1", 0},
        {"ON-WSA", "ATTC_line16_2", 0},
        {"ON-WSA", "CETC_line12_1", 0},
        {"ON-WSA", "CETC_line12_2", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row starts over, otherwise the tested amount of one row would reduce the credit of the
    // next. The copy is added before the steps because they type into it.
    fresh();
    province("ON");
    copies("ON-WSA", 1);
    run(r.steps);
    checkAll(r.checks);
  }
}

TEST_F(ON479Test, AnEmptiedBandGivesNoShareRatherThanNoNumber) {
  copies("ON-WSA", 1);
  // Both credits are entered while the bands still hold their amounts; the bands are emptied
  // afterwards.
  run({{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "CETC_line1_1", "10000"}});
  // As a clear that took the starting amounts would leave them.
  put("ON-WSA", "ATTC_line10", "");
  put("ON-WSA", "CETC_line6", "");
  // With the band empty, the 100,000 over the threshold would be divided by zero; typing the
  // tested amounts forces that calculation.
  run({{"ON-WSA", "ATTC_line7", "500000"}, {"ON-WSA", "CETC_line3", "500000"}});
  // The stored share is a number, not "inf" or "nan".
  for (const char* line : {"ATTC_line11", "CETC_line7"}) {
    SCOPED_TRACE(line);
    const FieldData* f = fieldOf("ON-WSA", line);
    ASSERT_NE(f, nullptr);
    // The stored text is checked as well as the number, because it is held separately; a share is
    // written with six decimals.
    EXPECT_EQ(f->value, "0.000000");
    EXPECT_TRUE(std::isfinite(f->numValue));
  }
  // A lost share of 0 leaves the enhanced part whole, so both credits come out in full: 9,000 +
  // 3,000 = 12,000.
  checkAll({{"ON-WSA", "ATTC_line11", 0}, {"ON-WSA", "ATTC_line16_1", 9000}, {"ON-WSA", "CETC_line12_1", 3000}});
  EXPECT_NEAR(on479("line8"), 12000, 0.005);
}

TEST_F(ON479Test, DeletingTheLastWorksheetKeepsItsStartingAmounts) {
  copies("ON-WSA", 1);
  run({{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "500000"}});
  // 7,000 + half of 2,000, which shows that the band was in use before the deletion.
  ASSERT_NEAR(on479("line6322"), 8000, 0.005);
  e->deleForm("ON-WSA", 0);
  // The amounts are read from copy 0 even though no worksheet is in use any more; the credit and
  // the count must be gone while the starting amounts stay.
  checkAll({{"ON-WSA", "ATTC_line8", 400000},
            {"ON-WSA", "ATTC_line10", 200000},
            {"ON-WSA", "CETC_line4", 400000},
            {"ON-WSA", "CETC_line6", 200000},
            {"ON-WSA", "ATTC_line12", 1},
            {"ON-WSA", "CETC_line8", 1},
            {"ON479", "line6322", 0},
            {"ON479", "line6324", 0}});
  // Used again, it computes as a new worksheet.
  copies("ON-WSA", 1);
  run({{"ON-WSA", "ATTC_lineA", "20000"}, {"ON-WSA", "ATTC_line7", "500000"}});
  // Had the band been lost, the share would be 0 and the credit 9,000, as in the test above; 0.5
  // and 8,000 show that it was kept.
  checkAll({{"ON-WSA", "ATTC_line11", 0.5}, {"ON479", "line6322", 8000}, {"ON479", "line6324", 1}});
}

// ---------------------------------------------------------------- ON-BEN

TEST_F(ON479Test, BenefitApplicationHoldsEightPropertyRows) {
  for (int row = 1; row <= 8; ++row)
    for (const char* suffix : {"_address", "_postal_code", "_number_of_months", "_amount_paid", "_long_term_care",
                               "_name_of_landlord"}) {
      const std::string name = "property" + std::to_string(row) + suffix;
      SCOPED_TRACE(name);
      EXPECT_NE(e->findField(name, "ON-BEN", 0, 0), nullptr);
    }
  // A ninth row must not exist, which fixes the number of rows at exactly eight.
  EXPECT_EQ(e->findField("property9_address", "ON-BEN", 0, 0), nullptr);
  enter("ON-BEN", "property1_amount_paid", "12,000");
  enter("ON-BEN", "line6110", "12,000");
  EXPECT_NEAR(e->getNum("line6110", "ON-BEN"), 12000, 0.005);
}

TEST_F(ON479Test, InvoluntarySeparationAndANonResidentSpouseExcludeEachOther) {
  enter("APPENDIX", "spouseNonResident", "X");
  EXPECT_EQ(type("ON-BEN", "line6108", "X"),
            "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't select line 6108.");
  enter("ON-BEN", "line6108", "");  // clearing is never refused
  enter("APPENDIX", "spouseNonResident", "");
  enter("ON-BEN", "line6108", "X");
  EXPECT_EQ(type("APPENDIX", "spouseNonResident", "X"),
            "You've selected line 6108 on form ON-BEN, so you can't select that spouse is non-resident.");
}

}  // namespace
}  // namespace qbl::t1test
