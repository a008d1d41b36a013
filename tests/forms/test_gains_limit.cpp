// The capital gains deduction never exceeds the year's taxable capital gains:
// whole returns of an employee (T4 box 14 60,000, so line 260 is 60,000 plus
// line 127 less lines 253 and 254) typed as a preparer types them. Line 173
// of Schedule 3 counts towards the gains eligible for the deduction, never as
// a gain the year does not have; the Saskatchewan credit (T1237) follows the
// same limit.
#include <algorithm>
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class GainsLimit : public T1Test {
 protected:
  double num(std::string_view form, std::string_view field) {
    const FieldData* f = fieldOf(form, field);
    return f ? f->numValue : -1;
  }
};

TEST_F(GainsLimit, DeductionWithinTheYearsTaxableGains) {
  struct Row {
    const char* what;
    const char* province;
    std::vector<Step> typed;
    std::vector<Check> checks;
  };
  // A share gain of 30,000 (40,000 less 10,000) on line 107: 15,000 taxable.
  const std::vector<Step> shareGain = {{"S3", "first_proceeds", "40000"}, {"S3", "first_ACB", "10000"}};
  auto with = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Step> lossClaimed = {{"LOSS", "unused_capital_total", "15000"},
                                         {"LOSS", "capital_thisyear", "15000"}};
  const Row rows[] = {
      // No gain at all: line 173 alone gives line 9 15,000, but line 10 stays
      // within line 5 (0).
      {"line 173 alone",
       "ON",
       {{"S3", "line173", "15000"}},
       {{"T1", "line127", 0},
        {"T657", "line4", 15000},
        {"T657", "line9", 15000},
        {"T657", "line10_1", 15000},
        {"T657", "line10", 0},
        {"T657", "line14", 0},
        {"T1", "line254", 0},
        {"T1", "line260", 60000}}},
      // The partnership's gain of 20,000 (line 174) is wiped out by the loss
      // of 20,000 on line 132 (10,000 less 30,000): line 199 is 0.
      {"a T5013 gain, its taxable half on line 173, and an equal loss",
       "ON",
       {{"T5013", "add_box1_num", "151"},
        {"T5013", "add_box1_code", "CAD"},
        {"T5013", "add_box1_amount", "20000"},
        {"S3", "line173", "10000"},
        {"S3", "third_proceeds", "10000"},
        {"S3", "third_ACB", "30000"}},
       {{"S3", "line174", 20000},
        {"S3", "line132", -20000},
        {"S3", "line199", 0},
        {"T1", "line127", 0},
        {"T657", "line9", 10000},
        {"T657", "line10", 0},
        {"T657", "line14", 0},
        {"T1", "line254", 0},
        {"T1", "line260", 60000}}},
      // The gain counts once: line 9 is 30,000 (15,000 + 15,000), line 10 the
      // 15,000 of line 5.
      {"a share gain with line 173 typed beside it",
       "ON",
       with(shareGain, {{"S3", "line173", "15000"}}),
       {{"S3", "line107", 30000},
        {"T1", "line127", 15000},
        {"T657", "line4", 30000},
        {"T657", "line9", 30000},
        {"T657", "line10", 15000},
        {"T657", "line14", 15000},
        {"T1", "line254", 15000},
        {"T1", "line260", 60000}}},
      // Losses of other years claimed on line 253 take the whole 15,000 of
      // line 10: no deduction is left.
      {"the same, with line 253 claiming 15,000",
       "ON",
       with(with(shareGain, {{"S3", "line173", "15000"}}), lossClaimed),
       {{"T1", "line253", 15000},
        {"T657", "line10", 15000},
        {"T657", "line_a", 15000},
        {"T657", "line13", 15000},
        {"T657", "line14", 0},
        {"T1", "line254", 0},
        {"T1", "line260", 60000}}},
      // A gain of 60,000 (30,000 taxable): line 10 is 30,000, less the 15,000
      // claimed on line 253 leaves 15,000.
      {"a gain of 60,000, line 173 15,000 and line 253 claiming 15,000",
       "ON",
       with({{"S3", "first_proceeds", "70000"}, {"S3", "first_ACB", "10000"}, {"S3", "line173", "15000"}},
            lossClaimed),
       {{"T1", "line127", 30000},
        {"T657", "line9", 45000},
        {"T657", "line10", 30000},
        {"T657", "line14", 15000},
        {"T1", "line254", 15000},
        {"T1", "line260", 60000}}},
      // Saskatchewan: no gain, so no eligible gain on T1237 and no credit.
      {"Saskatchewan, line 173 alone",
       "SK",
       {{"S3", "line173", "15000"}},
       {{"T657", "line10", 0},
        {"T1", "line254", 0},
        {"T1237", "line8", 15000},
        {"T1237", "line11", 0},
        {"T1237", "line14", 0},
        {"T1237", "line16", 0},
        {"T1237", "line32", 0},
        {"SK428", "line6355", 0},
        {"T1", "line260", 60000}}},
      // Saskatchewan, the share gain with line 173 beside it and no deduction
      // claimed (step h's claim 0): the eligible gain is the 15,000 of line 127,
      // taxed at 10.75 % instead of the 12.75 % of its bracket: a credit of
      // 2 % of 15,000.
      {"Saskatchewan, a share gain with line 173 beside it, no deduction claimed",
       "SK",
       with(shareGain, {{"S3", "line173", "15000"}, {"T657", "line99_1", "0"}}),
       {{"T1", "line254", 0},
        {"T1", "line260", 75000},
        {"T1237", "line8", 30000},
        {"T1237", "line11", 15000},
        {"T1237", "line14", 15000},
        {"T1237", "line16", 15000},
        {"T1237", "line17", 60000},
        {"T1237", "line32", 300},
        {"SK428", "line6355", 300}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province(r.province);
    copies("T4", 1);
    enter("T4", "box14", "60000");
    if (r.typed.front().form == std::string_view("T5013")) copies("T5013", 1);
    for (const Step& s : r.typed) enter(s.form, s.field, s.text);
    for (const Check& c : r.checks) EXPECT_NEAR(num(c.form, c.field), c.value, 0.005) << c.form << " " << c.field;
    // The law's limits, whatever the row.
    EXPECT_LE(num("T657", "line10"), std::max(0.0, num("S3", "line199")) + 0.005);
    EXPECT_LE(num("T1", "line254"), num("T657", "line14") + 0.005);
  }
}

}  // namespace
}  // namespace qbl::t1test
