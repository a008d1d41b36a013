// Form T2205 (amounts from a spousal RRSP or RRIF): the slips' spousal
// amounts split between the contributor and the person, the name and SIN from
// ID, and the two returns of a couple taking their parts.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Types slip boxes and form lines as a user would, then checks the calculated lines, the print
// state and the T1 lines of one or both returns against amounts worked out by hand. Entries pass
// through run() in the order listed, and num() reads the results back afterwards. The table test
// starts each row on a fresh return, while the couple test makes two runs on return 1, so its RRSP
// and RRIF entries stand side by side.
class T2205Test : public T1Test {
 protected:
  // A failed ASSERT leaves only run(), not the test that called it, so the caller's expectations
  // still execute on whatever was entered up to then.
  void run(const std::vector<Step>& steps, int ret = 0) {
    for (const Step& s : steps) {
      const std::string_view form = s.form;
      // Copy indexes start at 0, so a step on copy 0 asks for one copy. This has to precede the
      // field lookup, which needs the copy to be there.
      if (form == "T4RSP" || form == "T4RIF") copies(form, s.copy + 1, ret);
      FieldData* f = fieldOf(form, s.field, ret, s.copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, s.text);
      ASSERT_TRUE(r.accepted) << form << " " << s.field << " \"" << s.text << "\": " << r.message;
    }
  }
  double num(std::string_view form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }
  // A spousal RRSP slip withdrawing `amount` (box 22), and the contributions
  // of the last three years on line 4.
  std::vector<Step> spousalRRSP(const char* amount, const char* contributions) {
    return {{"T4RSP", "box24_yes", "X"}, {"T4RSP", "box22", amount}, {"T2205", "line4", contributions}};
  }
};

TEST_F(T2205Test, Lines) {
  T1_NEEDS("T2205", "T4RSP", "T4RIF", "T1");
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Check> checks;
    bool printed;
  };
  const Case cases[] = {
      {"RRSP: contributions of 6,000 go back to the contributor",
       spousalRRSP("10,000", "6,000"),
       {{"T2205", "line1", 10000}, {"T2205", "line3", 10000}, {"T2205", "line6", 6000}, {"T2205", "line7", 10000},
        {"T2205", "line8", 6000}, {"T2205", "line9", 4000}, {"T1", "line129", 4000}},
       true},
      {"RRSP: no contributions, the person includes it all",
       spousalRRSP("10,000", "0"),
       {{"T2205", "line8", 0}, {"T2205", "line9", 10000}},
       true},
      {"RRSP: the parts taken off lines 1 and 4",
       {{"T4RSP", "box24_yes", "X"}, {"T4RSP", "box20", "3,000"}, {"T4RSP", "box22", "5,000"},
        {"T2205", "line2", "1,000"}, {"T2205", "line4", "9,000"}, {"T2205", "line5", "1,500"}},
       {{"T2205", "line1", 8000}, {"T2205", "line3", 7000}, {"T2205", "line6", 7500}, {"T2205", "line8", 7000},
        {"T2205", "line9", 1000}},
       true},
      {"RRSP: a slip not marked spousal stays off the form",
       {{"T4RSP", "box22", "5,000"}, {"T2205", "line4", "9,000"}},
       {{"T2205", "line1", 0}, {"T2205", "line8", 0}, {"T2205", "line9", 0}},
       false},
      {"RRIF: only the RRIF part",
       {{"T4RIF", "box26", "123 456 782"}, {"T4RIF", "box16", "2,000"}, {"T4RIF", "box20", "1,000"},
        {"T4RIF", "box24", "800"}, {"T2205", "line12", "300"}, {"T2205", "line15", "4,000"},
        {"T2205", "line16", "2,500"}},
       {{"T2205", "line10", 1000}, {"T2205", "line11", 800}, {"T2205", "line13", 500}, {"T2205", "line14", 1500},
        {"T2205", "line17", 1500}, {"T2205", "line18", 3000}, {"T2205", "line19", 1500}, {"T2205", "line20", 1500},
        {"T2205", "line9", 0}},
       true},
      {"RRIF: all of it goes back to the contributor",
       {{"T4RIF", "box26", "123 456 782"}, {"T4RIF", "box20", "1,000"}, {"T2205", "line15", "4,000"}},
       {{"T2205", "line18", 1000}, {"T2205", "line19", 1000}, {"T2205", "line20", 0}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a new start, slips and typed lines of the previous row would add to this one.
    fresh();
    run(c.steps);
    for (const Check& k : c.checks) EXPECT_NEAR(num(k.form, k.field), k.value, 1e-6) << k.form << " " << k.field;
    EXPECT_EQ(e->tp(0).form("T2205")->copy(0)->printNum(), c.printed ? 0 : -1);
  }
}

TEST_F(T2205Test, NameAndSINFromID) {
  T1_NEEDS("T2205", "ID");
  enter("ID", "first_name", "Anne");
  enter("ID", "first_name", "");
  EXPECT_EQ(e->getText("your_name", "T2205"), "");  // no name at all: no lone blank
  enter("ID", "last_name", "Tremblay");
  EXPECT_EQ(e->getText("your_name", "T2205"), " Tremblay");  // an empty first name leaves the blank
  enter("ID", "first_name", "Anne");
  EXPECT_EQ(e->getText("your_name", "T2205"), "Anne Tremblay");
  enter("ID", "SIN", "123456782");
  // Comparing with the ID field's own text keeps the check independent of how a SIN is displayed;
  // the next line rules out two empty texts matching.
  EXPECT_EQ(e->getText("your_SIN", "T2205"), e->getText("SIN", "ID"));
  EXPECT_NE(e->getText("your_SIN", "T2205"), "");
}

// The contributor's share reaches the other return's T1; the person's own T1
// takes the rest.
TEST_F(T2205Test, EachSpouseTakesItsPart) {
  T1_NEEDS("T2205", "T4RSP", "T4RIF", "T1");
  joint();
  run(spousalRRSP("10,000", "6,000"), 1);
  // Contributions of 400 are below the 1,000 withdrawn, so just 400 goes to the contributor.
  run({{"T4RIF", "box26", "123 456 782"}, {"T4RIF", "box20", "1,000"}, {"T2205", "line15", "400"}}, 1);
  EXPECT_DOUBLE_EQ(t1("line129", 1), 4000);
  EXPECT_DOUBLE_EQ(t1("line129_1", 0), 6000);
  EXPECT_DOUBLE_EQ(t1("line115_1", 0), 400);
  EXPECT_DOUBLE_EQ(t1("line130_1", 0), 400);
  // Return 0 has no slips of its own, so nothing flows back to return 1 as a contributor.
  EXPECT_DOUBLE_EQ(t1("line129_1", 1), 0);
}

}  // namespace
}  // namespace qbl::t1test
