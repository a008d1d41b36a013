// British Columbia's mining exploration credit (T88 with its partnership
// schedule T1249), training credit of individuals (T1014) and the employer
// credits summed over their worksheets (T10141/T10141WS, T10142/T10142WS):
// the lines a preparer works out on the printed forms, what BC479 takes, and
// when the forms print.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Fixture for tests on a British Columbia return. Amounts go in through the entry call that can
// refuse them, and results are read back as numbers or as a print number. Larger tests are tables
// of cases, each run on a fresh return so that one case's amounts cannot reach the next.
class BcCreditsTest : public T1Test {
 protected:
  // The province matters to the print checks: later tests move the return to AB, ON or SK and
  // expect -1 from forms that printed under BC.
  void SetUp() override {
    T1Test::SetUp();
    province("BC");
  }
  // Types into a copy as a preparer does; the refusal, "" when accepted.
  std::string typeIn(std::string_view form, std::string_view field, std::string_view text, int copy = 0) {
    // The lookup gives null for a field that does not exist yet, such as the column lines of a T88
    // not switched on. That comes back as text naming the field, so the caller's comparison with
    // "" fails readably instead of dereferencing null.
    FieldData* f = e->findField(field, form, copy, 0);
    if (!f) return "(no field " + std::string(form) + " " + std::string(field) + ")";
    const EntryResult r = e->enterValue(*f, text);
    // A refusal without a message becomes "(refused)", because an empty string would read as
    // accepted.
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  // Types the steps in the order listed and goes on after a refusal, so one run reports every step
  // that failed. A step on copy 0 adds no copy here; forms that must be switched on first are
  // switched on by the caller.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // copies() takes a count while s.copy is an index from 0, so a step on copy 1 asks for 2
      // copies.
      if (s.copy > 0) copies(s.form, s.copy + 1);
      EXPECT_EQ(typeIn(s.form, s.field, s.text, s.copy), "") << s.form << " " << s.field;
    }
  }
  // Reads the results once all steps are in. The tolerance of 0.0005 absorbs floating-point noise
  // but still fails on a difference of one cent.
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << "#" << c.copy << " " << c.field;
  }
  // The tests expect -1 for a copy that does not print and 0 for one that does. It can also be
  // asked of a form not yet switched on.
  int printNum(std::string_view form, int copy = 0) { return e->tp(0).form(form)->copy(copy)->printNum(); }

  // One row of a table. Each form listed gets a single copy; further copies come from steps with a
  // copy index above 0. The checks see only the final state, not the values between steps.
  struct Case {
    const char* name;
    std::vector<const char*> forms;  // switched on first
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  // Runs each case from an empty return, with its name in the trace so that a failure in a shared
  // helper can be tied to its row.
  void runCases(std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      fresh();
      // SetUp runs once per test, not once per case, so the province is set again after fresh().
      province("BC");
      for (const char* f : c.forms) copies(f, 1);
      run(c.steps);
      checkAll(c.checks);
    }
  }
};

// ---------------------------------------------------------------- T88 and T1249

TEST_F(BcCreditsTest, MiningCreditBeforeUse) {
  T1_NEEDS("T88", "T1249", "BC479");
  // Only the lines other forms read exist until the form is switched on.
  EXPECT_NE(e->findField("line23", "T88"), nullptr);
  EXPECT_NE(e->findField("line22", "T1249"), nullptr);
  EXPECT_EQ(e->findField("col1_line1", "T88"), nullptr);
  EXPECT_EQ(e->findField("line21", "T1249"), nullptr);
  // Fields read by other forms already exist here, so this shows that their existence alone does
  // not make a form print.
  EXPECT_EQ(printNum("T88"), -1);
  EXPECT_EQ(printNum("T1249"), -1);
  EXPECT_DOUBLE_EQ(e->getNum("line6051", "BC479"), 0);
}

TEST_F(BcCreditsTest, MiningCreditLines) {
  T1_NEEDS("T88", "T1249", "BC479");
  const Case cases[] = {
      {"column 1 alone: 20 %",
       {"T88"},
       {{"T88", "col1_line1", "10,000"}},
       {{"T88", "col1_line6", 10000}, {"T88", "line10", 10000}, {"T88", "line12", 10000}, {"T88", "line14", 2000},
        {"T88", "line20", 2000}, {"T88", "line23", 2000}, {"BC479", "line6051", 2000}, {"BC479", "line6053", 0}}},
      {"every expense line of both columns adds up",
       {"T88"},
       {{"T88", "col1_line1", "100"}, {"T88", "col1_line2", "200"}, {"T88", "col1_line3", "300"},
        {"T88", "col1_line4", "400"}, {"T88", "col1_line5", "500"}, {"T88", "col2_line1", "1,000"},
        {"T88", "col2_line5", "2,000"}},
       {{"T88", "col1_line6", 1500}, {"T88", "line14", 300}, {"T88", "col2_line6", 3000}, {"T88", "line19", 300},
        {"T88", "line23", 600}}},
      {"line 8 above line 7: the reduction stays at 0",
       {"T88"},
       {{"T88", "col1_line1", "10,000"}, {"T88", "col1_line7", "500"}, {"T88", "col1_line8", "800"}},
       {{"T88", "col1_line9", 0}, {"T88", "line11", 0}, {"T88", "line12", 10000}, {"T88", "line14", 2000}}},
      {"a reduction above the expenses: no credit on the column",
       {"T88"},
       {{"T88", "col1_line1", "1,000"}, {"T88", "col1_line7", "3,000"}, {"T88", "col1_line8", "500"}},
       {{"T88", "col1_line9", 2500}, {"T88", "line11", 2500}, {"T88", "line12", 0}, {"T88", "line14", 0},
        {"T88", "line23", 0}}},
      {"column 2: 10 %",
       {"T88"},
       {{"T88", "col2_line1", "3,000"}, {"T88", "col2_line7", "1,000"}, {"T88", "col2_line8", "400"}},
       {{"T88", "col2_line9", 600}, {"T88", "line16", 600}, {"T88", "line17", 2400}, {"T88", "line19", 240},
        {"T88", "line21", 240}, {"T88", "line23", 240}}},
      {"a quarter of the partnership's credit reaches T88 and BC479",
       {"T88", "T1249"},
       {{"T88", "col1_line1", "10,000"}, {"T1249", "col1_line1", "2,500"}, {"T1249", "col2_line1", "5,000"},
        {"T1249", "line21", "25"}},
       {{"T1249", "line14", 500}, {"T1249", "line19", 500}, {"T1249", "line20", 1000}, {"T1249", "line22", 250},
        {"T88", "line22", 250}, {"T88", "line23", 2250}, {"BC479", "line6051", 2250}, {"BC479", "line6053", 250}}},
      {"no share entered: nothing from the partnership",
       {"T1249"},
       {{"T1249", "col1_line1", "5,000"}},
       {{"T1249", "line20", 1000}, {"T1249", "line22", 0}, {"T88", "line22", 0}}},
      {"the other-expense rows are not added into line 5",
       {"T1249"},
       {{"T1249", "amount1", "4,000"}, {"T1249", "amount4", "1,000"}, {"T1249", "line21", "100"}},
       {{"T1249", "col1_line6", 0}, {"T1249", "col2_line6", 0}, {"T1249", "line22", 0}}},
  };
  runCases(cases);
}

// Lines 22 and 23 of T88 and their links exist from creation: a partnership
// credit reaches BC479 while T88 itself was never switched on.
TEST_F(BcCreditsTest, PartnershipCreditReachesBC479BeforeT88IsUsed) {
  T1_NEEDS("T88", "T1249", "BC479");
  copies("T1249", 1);
  // 5,000 x 20 % = 1,000, and the 50 % share leaves 500.
  run({{"T1249", "col1_line1", "5,000"}, {"T1249", "line21", "50"}});
  EXPECT_DOUBLE_EQ(e->getNum("line22", "T1249"), 500);
  // The form still counts as internal although an amount has already arrived on it.
  EXPECT_TRUE(e->tp(0).form("T88")->internalField);
  EXPECT_DOUBLE_EQ(fieldOf("T88", "line22")->numValue, 500);
  EXPECT_DOUBLE_EQ(fieldOf("T88", "line23")->numValue, 500);
  EXPECT_DOUBLE_EQ(e->getNum("line6051", "BC479"), 500);
  EXPECT_DOUBLE_EQ(e->getNum("line6053", "BC479"), 500);
  EXPECT_EQ(printNum("T88"), -1);  // not used: not printed
  // Switched on later, it shows the credit at once.
  copies("T88", 1);
  EXPECT_DOUBLE_EQ(e->getNum("line23", "T88"), 500);
}

// Nothing is typed on either form, so the rates must be there as soon as a copy is switched on.
// They are stored as fractions, 0.20 for 20 %.
TEST_F(BcCreditsTest, MiningCreditRatesArePresetAndReadOnly) {
  T1_NEEDS("T88", "T1249");
  for (const char* form : {"T88", "T1249"}) {
    SCOPED_TRACE(form);
    copies(form, 1);
    const FieldData* r13 = fieldOf(form, "line13");
    const FieldData* r18 = fieldOf(form, "line18");
    // Stops the test before the pointers are dereferenced below.
    ASSERT_TRUE(r13 && r18);
    EXPECT_DOUBLE_EQ(r13->numValue, 0.20);
    EXPECT_DOUBLE_EQ(r18->numValue, 0.10);
    EXPECT_TRUE(r13->readOnlyOnPage(false));
    EXPECT_TRUE(r18->readOnlyOnPage(false));
  }
}

TEST_F(BcCreditsTest, MiningFormsCopyTheNameAndSin) {
  T1_NEEDS("T88", "T1249");
  copies("T88", 1);
  copies("T1249", 1);
  enter("ID", "last_name", "Tremblay");
  // With no first name yet, the separating space stays in front of the last name. The first name
  // and SIN are entered after the forms were switched on, so the copied fields must follow later
  // edits.
  EXPECT_EQ(e->getText("name", "T88"), " Tremblay");
  enter("ID", "first_name", "Ann");
  enter("ID", "SIN", "046454286");
  for (const char* form : {"T88", "T1249"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(e->getText("name", form), "Ann Tremblay");
    // Compared with the text ID itself shows, so the check does not depend on how the number is
    // formatted.
    EXPECT_EQ(e->getText("SIN", form), e->getText("SIN", "ID"));
  }
}

TEST_F(BcCreditsTest, MiningFormsPrintForAResidentWithACredit) {
  T1_NEEDS("T88", "T1249");
  copies("T88", 1);
  copies("T1249", 1);
  EXPECT_EQ(printNum("T88"), -1);  // nothing claimed
  // With the 10 % share typed next, the credit is 5,000 x 20 % x 10 % = 100. T88 has no entry of
  // its own and prints because of this amount alone.
  EXPECT_EQ(typeIn("T1249", "col1_line1", "5,000"), "");
  EXPECT_EQ(typeIn("T1249", "line21", "10"), "");
  EXPECT_EQ(printNum("T88"), 0);
  EXPECT_EQ(printNum("T1249"), 0);
  province("AB");
  EXPECT_EQ(printNum("T88"), -1);
  EXPECT_EQ(printNum("T1249"), -1);
  // Still computed: only the printing follows the province.
  EXPECT_DOUBLE_EQ(e->getNum("line23", "T88"), 100);
}

// ---------------------------------------------------------------- T1014

TEST_F(BcCreditsTest, TrainingCreditOfIndividuals) {
  T1_NEEDS("T1014", "BC479", "S1");
  const Case cases[] = {
      {"basic credit alone",
       {"T1014"},
       {{"T1014", "line1", "1,000"}, {"T1014", "line2", "1,000"}},
       {{"T1014", "line6343", 2000}, {"T1014", "line7", 0}, {"T1014", "line6346", 0}, {"T1014", "line16", 2000},
        {"BC479", "line6055", 2000}}},
      {"disability amount claimed: the enhanced base stops at line 8 plus 2,000",
       {"T1014"},
       {{"S1", "claim316", "X"}, {"T1014", "line1", "1,000"}, {"T1014", "line2", "1,000"},
        {"T1014", "line6344", "500"}, {"T1014", "line9", "2,500"}},
       {{"T1014", "line7", 2000}, {"T1014", "line8", 500}, {"T1014", "line10", 2500}, {"T1014", "line6346", 1250},
        {"T1014", "line13", 2000}, {"T1014", "line14", 500}, {"T1014", "line15", 1250}, {"T1014", "line16", 3750},
        {"BC479", "line6055", 3750}}},
      {"the Indian mark opens it the same way",
       {"T1014"},
       {{"T1014", "indian", "X"}, {"T1014", "line1", "1,000"}, {"T1014", "line2", "1,000"},
        {"T1014", "line6344", "500"}, {"T1014", "line9", "2,500"}},
       {{"T1014", "line10", 2500}, {"T1014", "line6346", 1250}, {"T1014", "line16", 3750}}},
      {"under the cap the three lines add up",
       {"T1014"},
       {{"T1014", "indian", "X"}, {"T1014", "line1", "300"}, {"T1014", "line6344", "400"},
        {"T1014", "line6345", "600"}, {"T1014", "line9", "200"}},
       {{"T1014", "line6", 1000}, {"T1014", "line10", 1500}, {"T1014", "line6346", 750},
        {"T1014", "line16", 2050}}},
  };
  runCases(cases);
}

TEST_F(BcCreditsTest, TrainingEnhancedCreditClosesWithTheMarks) {
  T1_NEEDS("T1014", "S1");
  copies("T1014", 1);
  // Both marks are set, so that removing them one at a time shows that either is enough. The
  // enhanced credit is half of 1,000 + 500.
  run({{"S1", "claim316", "X"}, {"T1014", "indian", "X"}, {"T1014", "line1", "1,000"}, {"T1014", "line6344", "500"}});
  EXPECT_DOUBLE_EQ(e->getNum("line6346", "T1014"), 750);
  EXPECT_EQ(typeIn("T1014", "indian", ""), "");
  EXPECT_DOUBLE_EQ(e->getNum("line6346", "T1014"), 750);  // the disability amount still opens it
  EXPECT_EQ(typeIn("S1", "claim316", ""), "");
  // With the last mark gone, the intermediate lines must return to 0 as well as the credit,
  // leaving no stale amounts on the form.
  for (const char* line : {"line7", "line8", "line10", "line6346"}) {
    SCOPED_TRACE(line);
    EXPECT_DOUBLE_EQ(e->getNum(line, "T1014"), 0);
  }
  EXPECT_DOUBLE_EQ(e->getNum("line16", "T1014"), 1500);
}

TEST_F(BcCreditsTest, TrainingCreditPrintsOnlyOnceUsedInBritishColumbia) {
  T1_NEEDS("T1014");
  EXPECT_EQ(printNum("T1014"), -1);
  copies("T1014", 1);
  // Switching the form on is not enough to print it; it needs an amount.
  EXPECT_EQ(printNum("T1014"), -1);
  EXPECT_EQ(typeIn("T1014", "line1", "100"), "");
  EXPECT_EQ(printNum("T1014"), 0);
  province("ON");
  EXPECT_EQ(printNum("T1014"), -1);
}

// ---------------------------------------------------------------- the employer credits

TEST_F(BcCreditsTest, TrainingWorksheetOfEmployers) {
  T1_NEEDS("T10141", "T10141WS", "BC479");
  const Case cases[] = {
      {"20 % of line 5, at most 4,000",
       {"T10141WS"},
       {{"T10141WS", "line5", "30,000"}},
       {{"T10141WS", "line7", 4000}, {"T10141", "line6347", 4000}, {"T10141", "line4", 4000}}},
      {"under the cap",
       {"T10141WS"},
       {{"T10141WS", "line5", "10,000"}},
       {{"T10141WS", "line7", 2000}}},
      {"each completion product has its own cap",
       {"T10141WS"},
       {{"T10141WS", "line8", "20,000"}, {"T10141WS", "line11", "25,000"}},
       {{"T10141WS", "line10_1", 2500}, {"T10141WS", "line10", 2500}, {"T10141WS", "line13", 3000},
        {"T10141WS", "line14", 5500}, {"T10141", "line6348", 5500}}},
      {"eligible trainee: half of the first two plus 5.5 % capped at 1,000",
       {"T10141WS"},
       {{"T10141WS", "line5", "30,000"}, {"T10141WS", "line8", "20,000"}, {"T10141WS", "line11", "25,000"},
        {"T10141WS", "eligible", "X"}, {"T10141WS", "line20", "30,000"}},
       {{"T10141WS", "line17", 9500}, {"T10141WS", "line19", 4750}, {"T10141WS", "line22", 1000},
        {"T10141WS", "line23", 5750}, {"T10141", "line6349", 5750}, {"T10141", "line4", 15250},
        {"BC479", "line6056", 15250}}},
      {"not eligible: no third credit",
       {"T10141WS"},
       {{"T10141WS", "line5", "30,000"}, {"T10141WS", "line20", "10,000"}},
       {{"T10141WS", "line19", 2000}, {"T10141WS", "line22", 550}, {"T10141WS", "line23", 0}}},
      {"two trainees add up",
       {"T10141WS"},
       {{"T10141WS", "line5", "30,000"}, {"T10141WS", "line5", "5,000", 1}},
       {{"T10141WS", "line7", 1000, 1}, {"T10141", "line6347", 5000}, {"T10141", "line4", 5000}}},
  };
  runCases(cases);
}

TEST_F(BcCreditsTest, ShipbuildingWorksheetOfEmployers) {
  T1_NEEDS("T10142", "T10142WS", "BC479");
  // All three products use 20 % with a cap of 5,250, so 30,000 gives 6,000 and is cut. When
  // eligible, half of 5,250 plus half of 10,500 is 7,875, and the total is 5,250 + 10,500 + 7,875
  // = 23,625. Unlike on T10141WS, the lines leading to the third credit are also 0 without the
  // mark. In the last case BC479 takes the training credit of 200 and leaves out the shipbuilding
  // credit although that is larger, at 5,000.
  const Case cases[] = {
      {"20 % of line 5, at most 5,250",
       {"T10142WS"},
       {{"T10142WS", "line5", "30,000"}},
       {{"T10142WS", "line7", 5250}, {"T10142", "line1", 5250}, {"T10142", "line4", 5250},
        {"BC479", "line6063", 5250}}},
      {"under the cap", {"T10142WS"}, {{"T10142WS", "line5", "20,000"}}, {{"T10142WS", "line7", 4000}}},
      {"two completion products, each capped",
       {"T10142WS"},
       {{"T10142WS", "line8", "30,000"}, {"T10142WS", "line11", "30,000"}},
       {{"T10142WS", "line10", 5250}, {"T10142WS", "line13", 5250}, {"T10142WS", "line14", 10500}}},
      {"eligible: half of each credit",
       {"T10142WS"},
       {{"T10142WS", "line5", "30,000"}, {"T10142WS", "line8", "30,000"}, {"T10142WS", "line11", "30,000"},
        {"T10142WS", "eligible", "X"}},
       {{"T10142WS", "line15", 5250}, {"T10142WS", "line17", 2625}, {"T10142WS", "line18", 10500},
        {"T10142WS", "line20", 5250}, {"T10142WS", "line21", 7875}, {"T10142", "line3", 7875},
        {"T10142", "line4", 23625}}},
      {"not eligible: nothing on lines 15 to 21",
       {"T10142WS"},
       {{"T10142WS", "line5", "30,000"}, {"T10142WS", "line8", "30,000"}},
       {{"T10142WS", "line15", 0}, {"T10142WS", "line17", 0}, {"T10142WS", "line18", 0}, {"T10142WS", "line20", 0},
        {"T10142WS", "line21", 0}}},
      {"two trainees' third credits add up",
       {"T10142WS"},
       {{"T10142WS", "eligible", "X"}, {"T10142WS", "line5", "10,000"}, {"T10142WS", "eligible", "X", 1},
        {"T10142WS", "line5", "20,000", 1}},
       {{"T10142WS", "line21", 1000}, {"T10142WS", "line21", 2000, 1}, {"T10142", "line3", 3000}}},
      {"BC479 takes the shipbuilding credit only without a training credit of employers",
       {"T10141WS", "T10142WS"},
       {{"T10142WS", "line5", "25,000"}, {"T10141WS", "line5", "1,000"}},
       {{"T10142", "line4", 5000}, {"BC479", "line6056", 200}, {"BC479", "line6063", 0}}},
  };
  runCases(cases);
}

TEST_F(BcCreditsTest, ClearingTheEligibleMarkTakesTheThirdCreditBack) {
  T1_NEEDS("T10142", "T10142WS");
  copies("T10142WS", 1);
  // The basic credit is 10,000 x 20 % = 2,000 and the third credit is half of it. Once the mark is
  // cleared, the summary form must fall back to the 2,000.
  run({{"T10142WS", "line5", "10,000"}, {"T10142WS", "eligible", "X"}});
  EXPECT_DOUBLE_EQ(e->getNum("line21", "T10142WS"), 1000);
  EXPECT_EQ(typeIn("T10142WS", "eligible", ""), "");
  EXPECT_DOUBLE_EQ(e->getNum("line21", "T10142WS"), 0);
  EXPECT_DOUBLE_EQ(e->getNum("line4", "T10142"), 2000);
}

TEST_F(BcCreditsTest, WorksheetRatesArePresetAndReadOnly) {
  T1_NEEDS("T10141WS", "T10142WS");
  struct Rate {
    const char* form;
    const char* field;
    double value;
  };
  const Rate rates[] = {
      {"T10141WS", "line6", 0.20},  {"T10141WS", "line9", 0.15},  {"T10141WS", "line12", 0.15},
      {"T10141WS", "line18", 0.50}, {"T10141WS", "line21", 0.055}, {"T10142WS", "line6", 0.20},
      {"T10142WS", "line9", 0.20},  {"T10142WS", "line12", 0.20}, {"T10142WS", "line16", 0.50},
      {"T10142WS", "line19", 0.50},
  };
  // Two copies, because the loop reads copy 0 and the last check needs copy 1.
  copies("T10141WS", 2);
  copies("T10142WS", 1);
  for (const Rate& r : rates) {
    SCOPED_TRACE(std::string(r.form) + " " + r.field);
    const FieldData* f = fieldOf(r.form, r.field);
    ASSERT_NE(f, nullptr);
    // Much tighter than in checkAll, whose 0.0005 would accept 0.0554 for a rate of 0.055.
    EXPECT_NEAR(f->numValue, r.value, 1e-12);
    EXPECT_TRUE(f->readOnlyOnPage(false));
  }
  // A second trainee's copy starts from the same rates.
  EXPECT_NEAR(e->getNum("line21", "T10141WS", 1), 0.055, 1e-12);
}

TEST_F(BcCreditsTest, EmployerFormsPrint) {
  T1_NEEDS("T10141", "T10141WS", "T10142", "T10142WS");
  EXPECT_EQ(printNum("T10141WS"), -1);  // not used
  copies("T10141WS", 2);
  copies("T10142WS", 1);
  // Only the second copy gets an amount: 1,000 x 15 % = 150. The summary form T10141 adds up all
  // copies, so it prints while the first worksheet does not.
  EXPECT_EQ(typeIn("T10141WS", "line8", "1,000", 1), "");
  EXPECT_EQ(printNum("T10141WS", 0), -1);  // nothing on this trainee
  EXPECT_EQ(printNum("T10141WS", 1), 0);   // line 14
  EXPECT_EQ(printNum("T10141"), 0);
  // A worksheet that is switched on but blank does not make its summary form print.
  EXPECT_EQ(printNum("T10142"), -1);
  EXPECT_EQ(typeIn("T10142WS", "line5", "100"), "");
  EXPECT_EQ(printNum("T10142WS"), 0);
  EXPECT_EQ(printNum("T10142"), 0);
  province("SK");
  for (const char* form : {"T10141", "T10141WS", "T10142", "T10142WS"}) {
    SCOPED_TRACE(form);
    // T10141WS is asked about its second copy, since the first is blank and would give -1 in any
    // province. The std::string makes this a comparison of text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(printNum(form, form == std::string("T10141WS") ? 1 : 0), -1);
  }
}

}  // namespace
}  // namespace qbl::t1test
