// Form RPP (registered pension plan deduction worksheet) on real T4 and T4A
// slips (past service and the T4A amounts typed as other information): the slip totals, the two past-service blocks held at 3,500, and T1
// line 207 taking the deduction.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Tests type values through enterValue and read the computed lines back by name, so they cover the
// entry checks as well as the arithmetic. num() takes the form first and swaps the two names for
// getNum, which wants the field first.
class RPPTest : public T1Test {
 protected:
  // Types each step; a slip form is switched on before its first entry.
  void run(const std::vector<Step>& steps) {
    // Steps are typed in the order listed; the tables below put a slip's box number (add_box1_num)
    // before its amount.
    for (const Step& s : steps) {
      const std::string_view form = s.form;
      // s.copy counts from 0 while copies() is given a number of copies: a step for copy 1, the
      // second T4, asks for 2. This comes before fieldOf, which looks the field up in that copy.
      if (form == "T4" || form == "T4A") copies(form, s.copy + 1);
      FieldData* f = fieldOf(form, s.field, 0, s.copy);
      // An ASSERT leaves only run(), so after a failed step the caller still goes on to its
      // checks, which may then fail too.
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, s.text);
      ASSERT_TRUE(r.accepted) << form << " " << s.field << " \"" << s.text << "\": " << r.message;
    }
  }
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form); }
};

TEST_F(RPPTest, Lines) {
  T1_NEEDS("RPP", "T4", "T4A", "T1");
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"nothing entered: every line 0, the presets 3,500",
       {},
       {{"RPP", "line1", 0}, {"RPP", "line3", 0}, {"RPP", "line7", 3500}, {"RPP", "line15", 3500},
        {"RPP", "line11", 0}, {"RPP", "line19", 3500}, {"RPP", "line20", 0}, {"RPP", "line24", 0}}},
      {"slip contributions less the past-service boxes",
       {{"T4", "box20", "2,400"}, {"T4A", "add_box1_num", "032"}, {"T4A", "add_box1_amount", "600"},
        {"T4", "add_box1_num", "74"}, {"T4", "add_box1_amount", "300"}, {"T4A", "add_box2_num", "162"}, {"T4A", "add_box2_amount", "100"},
        {"RPP", "line1_1", "50"}},
       {{"RPP", "line1", 3000}, {"RPP", "line2", 400}, {"RPP", "line3", 2650}, {"RPP", "line21", 2650},
        {"RPP", "line24", 2650}}},
      {"past-service boxes above the contributions: line 3 is 0, not negative",
       {{"T4", "box20", "1,000"}, {"T4", "add_box1_num", "75"}, {"T4", "add_box1_amount", "1,500"},
        {"T4A", "add_box1_num", "126"},
        {"T4A", "add_box1_amount", "200"}},
       {{"RPP", "line2", 1700}, {"RPP", "line3", 0}, {"RPP", "line24", 0}}},
      {"two years of past service less 1,000 deducted before",
       {{"RPP", "line8_1", "2"}, {"RPP", "line5", "1,000"}},
       {{"RPP", "line8", 7000}, {"RPP", "line9", 1000}, {"RPP", "line10", 6000}, {"RPP", "line6", 0},
        {"RPP", "line11", 0}}},
      {"the yearly 3,500 is the least of the first block",
       {{"RPP", "line4", "9,000"}, {"RPP", "line5", "0"}, {"RPP", "line8_1", "3"}},
       {{"RPP", "line6", 9000}, {"RPP", "line10", 10500}, {"RPP", "line11", 3500}, {"RPP", "line22", 3500},
        {"RPP", "line24", 3500}}},
      {"the second block fills what lines 3 and 11 leave of 3,500",
       {{"T4", "box20", "2,000"}, {"RPP", "line4", "1,000"}, {"RPP", "line8_1", "1"}, {"RPP", "line12", "4,000"},
        {"RPP", "line13", "0"}},
       {{"RPP", "line11", 1000}, {"RPP", "line18", 3000}, {"RPP", "line19", 500}, {"RPP", "line14", 4000},
        {"RPP", "line20", 500}, {"RPP", "line23", 500}, {"RPP", "line24", 3500}, {"T1", "line207", 3500}}},
      {"line 3 of 3,500 or more leaves no room for the second block",
       {{"T4", "box20", "3,800"}, {"RPP", "line12", "4,000"}, {"RPP", "line13", "500"}},
       {{"RPP", "line14", 3500}, {"RPP", "line19", 0}, {"RPP", "line20", 0}, {"RPP", "line24", 3800}}},
      {"a second T4 adds its box 20",
       {{"T4", "box20", "1,200"}, {"T4", "box20", "800", 1}},
       {{"RPP", "line1", 2000}, {"RPP", "line24", 2000}, {"T1", "line207", 2000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected lines count only the case's own entries, so what an earlier case typed, such as
    // box 20, must not carry over.
    fresh();
    run(c.steps);
    for (const Check& k : c.checks) EXPECT_NEAR(num(k.form, k.field), k.value, 1e-6) << k.form << " " << k.field;
  }
}

// The presets are the form's own: shown read-only, back after New.
TEST_F(RPPTest, PresetsAreReadOnlyAndComeBack) {
  T1_NEEDS("RPP");
  for (const char* name : {"line7", "line15"}) EXPECT_TRUE(fieldOf("RPP", name)->readOnlyOnPage(false)) << name;
  enter("RPP", "line1_1", "3,000");
  ASSERT_DOUBLE_EQ(num("RPP", "line19"), 500);
  e->newReturn();
  EXPECT_DOUBLE_EQ(num("RPP", "line19"), 3500);
  EXPECT_DOUBLE_EQ(num("RPP", "line7"), 3500);
  EXPECT_DOUBLE_EQ(num("RPP", "line15"), 3500);
}

// The worksheet is never printed, whatever it holds.
TEST_F(RPPTest, NeverPrinted) {
  T1_NEEDS("RPP");
  // The form has to hold an amount here, so that the -1 below cannot be put down to an empty
  // worksheet.
  enter("RPP", "line1_1", "1,000");
  ASSERT_DOUBLE_EQ(num("RPP", "line24"), 1000);
  EXPECT_EQ(e->tp(0).form("RPP")->copy(0)->printNum(), -1);
}

}  // namespace
}  // namespace qbl::t1test
