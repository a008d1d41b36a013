// Form T746 (deduction for a refund of unused RRSP contributions): built on
// first use, its slip totals from real T4RSP and T4RIF slips, and T1 line 232
// taking the deduction.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// run() switches a form on before typing into it, so a test hands over plain steps and reads the
// outcome back with num().
class T746Test : public T1Test {
 protected:
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // A step's copy counts from 0 while copies() takes a number of copies, so the T4RSP step
      // with copy 1 asks for 2.
      copies(s.form, s.copy + 1);  // switched on as the form list does
      FieldData* f = fieldOf(s.form, s.field, 0, s.copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, s.text);
      ASSERT_TRUE(r.accepted) << s.form << " " << s.field << " \"" << s.text << "\": " << r.message;
    }
  }
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form); }
};

TEST_F(T746Test, BuiltOnFirstUse) {
  T1_NEEDS("T746");
  EXPECT_NE(e->findField("line13", "T746"), nullptr);  // T1 links to it from start-up
  // Has to be checked before copies(), which builds this field.
  EXPECT_EQ(e->findField("line2", "T746"), nullptr);
  copies("T746", 1);
  EXPECT_NE(e->findField("line2", "T746"), nullptr);
  EXPECT_NE(e->findField("line1", "T746"), nullptr);
}

TEST_F(T746Test, Lines) {
  T1_NEEDS("T746", "T4RSP", "T4RIF", "T1");
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"the refund received is less than the unused contributions",
       {{"T746", "line2", "4,000"}, {"T746", "line3", "500"}, {"T4RSP", "box20", "2,000"}},
       {{"T746", "line4", 3500}, {"T746", "line6", 2000}, {"T746", "line12", 2000}, {"T746", "line13", 2000},
        {"T1", "line232", 2000}}},
      {"the unused contributions are less than what was received",
       {{"T746", "line2", "1,500"}, {"T4RSP", "box20", "1,000"}, {"T4RSP", "box22", "700", 1},
        {"T4RIF", "box24", "300"}, {"T746", "line9", "10"}, {"T746", "line10", "20"}, {"T746", "line11", "30"}},
       {{"T746", "line6", 1000}, {"T746", "line7", 700}, {"T746", "line8", 300}, {"T746", "line12", 2060},
        {"T746", "line13", 1500}}},
      {"line 3 above line 2: nothing to deduct",
       {{"T746", "line2", "500"}, {"T746", "line3", "800"}, {"T746", "line9", "1,000"}},
       {{"T746", "line4", 0}, {"T746", "line13", 0}, {"T1", "line232", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    run(c.steps);
    for (const Check& k : c.checks) EXPECT_NEAR(num(k.form, k.field), k.value, 1e-6) << k.form << " " << k.field;
    EXPECT_EQ(e->tp(0).form("T746")->copy(0)->printNum(), num("T746", "line13") != 0 ? 0 : -1);
  }
}

}  // namespace
}  // namespace qbl::t1test
