// The seniors' home renovation schedules of British Columbia and New
// Brunswick: 24 expense rows, the total less what is not eligible, capped at
// 10,000, less what another member of the household claims. British Columbia's
// eligible amount goes to BC479 at 10 %; New Brunswick's schedule applies the
// 10 % itself, and its credit is the province's line 479.
#include <string>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class ProvS12Test : public T1Test {
 protected:
  double num(std::string_view form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
};

struct Schedule {
  const char* code;
  const char* form;
  const char* eligible;  // the eligible amount
  const char* credit;    // the line that holds the 10 % credit, and its form
  const char* creditForm;
};
const Schedule kSchedules[] = {
    {"BC", "BC(S12)", "line5", "line14", "BC479"},
    {"NB", "NB(S12)", "line6036", "line7", "NB(S12)"},
};

TEST_F(ProvS12Test, RowsCapAndEligibleAmount) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;
    double line1, line3, eligible;
  };
  const Case cases[] = {
      {"three rows over the cap", {{"amount1", "4000"}, {"amount2", "3000"}, {"amount3", "5000"}}, 12000, 10000, 10000},
      {"not eligible larger than the total", {{"amount1", "4000"}, {"line2", "4500"}}, 4000, 0, 0},
      {"2,500 taken off after the cap", {{"amount1", "12000"}, {"line4", "2500"}}, 12000, 10000, 7500},
      {"row 24 counts", {{"amount24", "800"}, {"line2", "300"}}, 800, 500, 500},
  };
  for (const Schedule& s : kSchedules) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.form) + ": " + c.name);
      fresh();
      province(s.code);
      for (const auto& [field, text] : c.entries) enter(s.form, field, text);
      EXPECT_NEAR(num(s.form, "line1"), c.line1, 0.005);
      EXPECT_NEAR(num(s.form, "line3"), c.line3, 0.005);
      EXPECT_NEAR(num(s.form, s.eligible), c.eligible, 0.005);
      EXPECT_NEAR(num(s.creditForm, s.credit), c.eligible / 10, 0.005);
      // A schedule with nothing to claim stays out of the printed return.
      EXPECT_EQ(printNum(s.form), c.eligible != 0 ? 0 : -1);
    }
  }
}

TEST_F(ProvS12Test, NewBrunswickCreditIsTheReturnsLine479) {
  province("NB");
  enter("NB(S12)", "amount1", "6000");
  enter("NB(S12)", "line4", "1000");
  EXPECT_NEAR(num("NB(S12)", "line7"), 500, 0.005);
  EXPECT_NEAR(t1("line479"), 500, 0.005);
  // The rate is the form's own: shown, not entered.
  const FieldData* rate = fieldOf("NB(S12)", "line6");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->valueType, 2);
  EXPECT_NEAR(rate->numValue, 0.10, 1e-12);
}

// Only the result exists before the schedule is used; there are 24 rows, not 25.
TEST_F(ProvS12Test, BuiltOnFirstUseWithTwentyFourRows) {
  for (const Schedule& s : kSchedules) {
    SCOPED_TRACE(s.form);
    fresh();
    const FormBase* t = e->tp(0).form(s.form);
    ASSERT_NE(t, nullptr);
    const std::string result = std::string(s.creditForm) == s.form ? s.credit : s.eligible;
    EXPECT_EQ(t->copy(0)->fieldDatas.size(), 1u);
    EXPECT_NE(t->copy(0)->fieldDatas.find(result), nullptr);
    province(s.code);
    EXPECT_NE(e->findField("amount24", s.form, 0, 0), nullptr);
    EXPECT_EQ(e->findField("amount25", s.form, 0, 0), nullptr);
  }
}

}  // namespace
}  // namespace qbl::t1test
