// The multiple-jurisdiction 428 forms take the year's minimum tax from T691
// the way the province's own 428 does: line 108 less line 111 for Alberta,
// Manitoba, New Brunswick and Saskatchewan, line 117 for the rest, and
// nothing for Ontario.
#include <string>

#include "forms/provincial/facts428mj.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class MinTaxMJTest : public T1Test {};

TEST_F(MinTaxMJTest, EachFormTakesItsProvincesMinimumTax) {
  T1_NEEDS("T691", "AB428MJ", "BC428MJ", "ON428MJ", "SK428MJ");
  const struct {
    const char* form;
    const char* field;  // "" : the form takes none
    double netOfSplit;  // line 108 2,000, line 111 1,500, line 117 900
    double overSplit;   // line 111 2,500: never below 0
  } cases[] = {
      {"NL428MJ", "line17_1", 900, 900},  {"PE428MJ", "line17_1", 900, 900}, {"NS428MJ", "line17_1", 900, 900},
      {"NB428MJ", "line17_1", 500, 0},    {"ON428MJ", "", 0, 0},             {"MB428MJ", "line17_1", 500, 0},
      {"SK428MJ", "line19_1", 500, 0},    {"AB428MJ", "line17_1", 500, 0},   {"BC428MJ", "line17_1", 900, 900},
      {"YT428MJ", "line17_1", 900, 900},  {"NT428MJ", "line17_1", 900, 900}, {"NU428MJ", "line17_1", 900, 900},
  };
  put("T691", "line108", "2000");
  put("T691", "line111", "1500");
  put("T691", "line117", "900");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string_view code = std::string_view(c.form).substr(0, 2);
    ASSERT_NE(facts428MJOf(code), nullptr);
    EXPECT_EQ(familyForm(code, Family::Tax428, Variant::MJ), c.form);
    EXPECT_EQ(minTaxLineMJ(code), std::string_view(c.field));
    if (!*c.field) {
      EXPECT_EQ(e->findField("line17_1", c.form, 0, 0), nullptr);
      continue;
    }
    EXPECT_DOUBLE_EQ(e->getNum(c.field, c.form), c.netOfSplit);
  }
  put("T691", "line111", "2500");
  put("T691", "line117", "900");  // T691 recomputes it from line 111
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    if (*c.field) EXPECT_DOUBLE_EQ(e->getNum(c.field, c.form), c.overSplit);
  }
}

}  // namespace
}  // namespace qbl::t1test
