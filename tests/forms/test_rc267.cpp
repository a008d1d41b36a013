// Forms RC267, RC268 and RC269 (pension plans outside Canada): each one's
// deduction and pension adjustment on amounts a preparer can check by hand,
// the RC269 credit amount, what they put in print, and T1 lines 206 and 207
// taking them.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Drives the three foreign-plan forms by typed entries and compares the fields they compute. Lines
// walks a table of cases: each begins on a fresh return, run() enters its steps in order, and
// num() reads the results back, some of them from T1. The other two tests keep one return across
// their entries, because they look at what an entry leaves behind: a 0 that stays displayed, or a
// copy that starts to print. Schedule 7 amounts are not typed but put straight into their fields.
class ForeignPlanTest : public T1Test {
 protected:
  // Types each step; a T4 slip is switched on before its first entry. A step
  // on S7 is stored as Schedule 7 would compute it.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      const std::string_view form = s.form;
      // put() does not go through enterValue(), so there is no accepted flag to test for these
      // amounts; the continue skips the entry path below.
      if (form == "S7") {
        put(form, s.field, s.text);
        continue;
      }
      // Step counts copies from 0, while copies() takes the number of slips: an entry on copy 0
      // needs one slip switched on.
      if (form == "T4") copies(form, s.copy + 1);
      FieldData* f = fieldOf(form, s.field, 0, s.copy);
      // Guards the dereference below. A fatal failure here leaves run() alone, so Lines still goes
      // on to the checks of the case.
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, s.text);
      ASSERT_TRUE(r.accepted) << form << " " << s.field << " \"" << s.text << "\": " << r.message;
    }
  }
  // Takes the form first, as the steps and checks do; getNum wants the field first, so the
  // arguments change places here.
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form); }
  // These tests expect -1 from a copy that does not print and 0 from one that does.
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<Check> checks;
};

TEST_F(ForeignPlanTest, Lines) {
  T1_NEEDS("RC267", "RC268", "RC269", "S7", "S8", "T4", "T1");
  // 18 % of 200,000 is 36,000, cut to 26,230, while 18 % of 50,000 is 9,000 and stands. In RC269
  // part B the rate on line5122 is 9 %: 20,000 gives 1,800, which cuts the 2,000 of line5121, and
  // 100,000 gives 9,000, so the excess of 3,000 - 495 = 2,505 is deducted whole. The flat ceiling
  // there is 13,115, half of 26,230.
  const Case cases[] = {
      {"RC267: the lesser contribution, the adjustment held at the ceiling",
       {{"RC267", "line1", "5,000"}, {"RC267", "line2", "3,000"}, {"RC267", "line5122", "200,000"}},
       {{"RC267", "line5124", 3000}, {"RC267", "line5_1", 36000}, {"RC267", "line5", 36000},
        {"RC267", "line6", 26230}, {"RC267", "line5123", 26230}, {"T1", "line207", 3000}, {"T1", "line206", 26230}}},
      {"RC267: 18 % below the ceiling",
       {{"RC267", "line5122", "50,000"}},
       {{"RC267", "line5123", 9000}, {"RC267", "line5124", 0}}},
      {"RC268: the plan's own adjustment comes first",
       {{"RC268", "part2_line2", "10,000"}, {"RC268", "part2_line3_1", "50,000"}, {"RC268", "part2_line4", "30,000"}},
       {{"RC268", "part2_line3", 5000}, {"RC268", "part2_line6", 30000}, {"RC268", "line5123", 10000},
        {"T1", "line206", 10000}}},
      {"RC268: an entered 0 passes to 10 % of the benefit",
       {{"RC268", "part2_line2", "0"}, {"RC268", "part2_line3_1", "50,000"}},
       {{"RC268", "line5123", 5000}}},
      {"RC268: the third way, held at the ceiling",
       {{"RC268", "part2_line4", "30,000"}},
       {{"RC268", "part2_line6", 30000}, {"RC268", "line5123", 26230}}},
      {"RC268: the third way takes the greater of contributions and 10 % of the benefit",
       {{"RC268", "part2_line4", "1,000"}, {"RC268", "part2_line5_1", "40,000"}},
       {{"RC268", "part2_line5", 4000}, {"RC268", "part2_line6", 4000}, {"RC268", "line5123", 4000}}},
      {"RC268: the deduction within the room Schedule 7 leaves",
       {{"RC268", "part1_line1", "8,000"}, {"RC268", "part1_line2", "6,000"}, {"S7", "line13", "10,000"},
        {"S7", "line15", "5,500"}},
       {{"RC268", "line5125", 6000}, {"RC268", "part1_line4", 10000}, {"RC268", "part1_line5", 5500},
        {"RC268", "part1_line6", 4500}, {"RC268", "part1_line7", 4500}, {"T1", "line207", 4500}}},
      {"RC268: no room left, no deduction",
       {{"RC268", "part1_line1", "8,000"}, {"RC268", "part1_line2", "6,000"}, {"S7", "line13", "2,000"},
        {"S7", "line15", "3,000"}},
       {{"RC268", "part1_line6", 0}, {"RC268", "part1_line7", 0}}},
      {"RC269: earnings held at the maximum pensionable earnings",
       {{"T4", "box26", "50,000"}, {"RC269", "line5118", "10,000"}, {"RC269", "line5119", "3,000"}},
       {{"RC269", "partA_line1", 50000}, {"RC269", "partA_line3", 55300}, {"RC269", "partA_line5", 51800},
        {"RC269", "partA_line7", 2564.10}, {"RC269", "line5120", 2564.10}, {"RC269", "partB_line2", 435.90}}},
      {"RC269: earnings below the maximum",
       {{"RC269", "line5118", "13,500"}, {"RC269", "line5119", "200"}},
       {{"RC269", "partA_line3", 13500}, {"RC269", "partA_line7", 495}, {"RC269", "line5120", 200},
        {"RC269", "partB_line2", 0}}},
      {"RC269: a member of an RPP deducts line 5121 alone, within the ceilings",
       {{"RC269", "line5118", "13,500"}, {"RC269", "line5119", "3,000"}, {"RC269", "RPP_DPSP", "X"},
        {"RC269", "line5121", "2,000"}, {"RC269", "line5122", "20,000"}},
       {{"RC269", "partB_line2", 0}, {"RC269", "partB_line3", 2000}, {"RC269", "partB_line6", 1800},
        {"RC269", "partB_line7", 13115}, {"RC269", "partB_line8", 1800}, {"T1", "line207", 1800}}},
      {"RC269: the deduction takes the excess over the credit amount",
       {{"RC269", "line5118", "13,500"}, {"RC269", "line5119", "3,000"}, {"RC269", "line5122", "100,000"}},
       {{"RC269", "line5120", 495}, {"RC269", "partB_line2", 2505}, {"RC269", "partB_line3", 2505},
        {"RC269", "partB_line6", 9000}, {"RC269", "partB_line8", 2505}}},
      {"RC269: no adjustment unless asked for",
       {{"RC269", "line5122", "100,000"}},
       {{"RC269", "PA_line1", 0}, {"RC269", "PA_line3", 0}, {"RC269", "line5123", 0}}},
      {"RC269: the adjustment asked for, held at the ceiling",
       {{"RC269", "line5122", "200,000"}, {"RC269", "calculatePA", "X"}},
       {{"RC269", "PA_line1", 200000}, {"RC269", "PA_line3", 36000}, {"RC269", "line5123", 26230},
        {"T1", "line206", 26230}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A row assumes an empty return; an entry left over from the row before would change its sums.
    fresh();
    run(c.steps);
    // The tolerance allows for binary fractions: (55,300 - 3,500) x 4.95 % is 2,564.10 only to
    // within rounding.
    for (const Check& k : c.checks) EXPECT_NEAR(num(k.form, k.field), k.value, 1e-6) << k.form << " " << k.field;
  }
}

// An entered 0 in the pension adjustment choices of RC268 stays shown: the
// review tells it from an empty line. New clears them, and they keep the 0
// afterwards as well.
TEST_F(ForeignPlanTest, EnteredZeroesStayShownOnRC268) {
  T1_NEEDS("RC268");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "at start-up" : "after New");
    for (const char* name : {"part2_line2", "part2_line3_1", "part2_line4", "part2_line5_1"}) {
      enter("RC268", name, "0");
      EXPECT_NE(fieldOf("RC268", name)->dispValue, "") << name;
    }
    // With zeros throughout, each of the three ways comes to 0, so the displayed zeros do not
    // alter the adjustment.
    EXPECT_DOUBLE_EQ(num("RC268", "line5123"), 0);
    e->newReturn();
    // An empty display here shows that New cleared the line; otherwise the second round could pass
    // on zeros left from the first.
    EXPECT_EQ(fieldOf("RC268", "part2_line2")->dispValue, "");
  }
}

TEST_F(ForeignPlanTest, PrintedOnceATestedLineIsNotZero) {
  T1_NEEDS("RC267", "RC268", "RC269");
  struct Row {
    const char* form;
    const char* field;
    const char* text;
  };
  const Row rows[] = {
      {"RC267", "line2", "100"},          // the deduction stays 0: not printed
      {"RC267", "line5122", "1,000"},     // line 5123
      {"RC268", "part1_line1", "100"},    // line 5125 alone: not printed
      {"RC268", "part2_line4", "100"},    // line 5123
      {"RC269", "line5118", "10,000"},    // part A's line 7 alone: not printed
      {"RC269", "line5119", "100"},       // line 5120
  };
  // Matched to rows by index, so a row added or moved there needs the same change here.
  const bool printed[] = {false, true, false, true, false, true};
  for (const char* form : {"RC267", "RC268", "RC269"}) EXPECT_EQ(printNum(form), -1) << form;
  // Entries pile up on one return, so within a form the row that must not print comes first. For
  // RC269, 10,000 alone gives 6,500 x 4.95 % = 321.75 on part A; the 100 of line5119 is the lesser
  // and makes line5120 non-zero.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(std::string(rows[i].form) + " " + rows[i].field);
    enter(rows[i].form, rows[i].field, rows[i].text);
    EXPECT_EQ(printNum(rows[i].form), printed[i] ? 0 : -1);
  }
}

}  // namespace
}  // namespace qbl::t1test
