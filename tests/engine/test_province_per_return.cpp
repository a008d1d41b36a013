// A couple living in two provinces: a change on either return recomputes the
// provincial forms of that return's own province, whichever return's province
// was set (and so computed) last.
#include <gtest/gtest.h>

#include <string>

#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::calcCount;
using testing::calcLog;
using testing::FixtureEngine;

constexpr int kTaxpayer = 0;
constexpr int kSpouse = 1;

// "ON428#0.line1", "BC428#0@1.line1": one run of a provincial line.
std::string run(const char* form, int ret) {
  return std::string(form) + "#0" + (ret == kSpouse ? "@1" : "") + ".line1";
}

TEST(PropagationProvinces, EachReturnComputesTheFormsOfItsOwnProvince) {
  const struct {
    const char* note;
    int firstSet;  // the return whose province is entered first
  } orders[] = {{"taxpayer's province entered first", kTaxpayer}, {"spouse's province entered first", kSpouse}};
  const char* const province[] = {"ON", "BC"};
  for (const auto& o : orders) {
    SCOPED_TRACE(o.note);
    FixtureEngine fx;
    fx->addSpouseReturn();
    for (int ret : {o.firstSet, 1 - o.firstSet})
      ASSERT_EQ(fx.enter("ID", "dec31_province", province[ret], 0, ret), "");

    // Edits on the spouse's return, then the taxpayer's, then the spouse's again.
    const struct {
      int ret;
      const char* income;
    } edits[] = {{kSpouse, "30000"}, {kTaxpayer, "52000"}, {kSpouse, "31500"}};
    for (const auto& e : edits) {
      SCOPED_TRACE(std::string("edit on return ") + std::to_string(e.ret) + ": " + e.income);
      const char* own = e.ret == kTaxpayer ? "ON428" : "BC428";
      const char* other = e.ret == kTaxpayer ? "BC428" : "ON428";
      calcLog.clear();
      fx.enter("T4", "box14", e.income, 0, e.ret);
      EXPECT_EQ(calcCount(run(own, e.ret)), 1);
      EXPECT_EQ(calcCount(run(other, e.ret)), 0);
      // Nothing of the other return's provincial forms runs.
      EXPECT_EQ(calcCount(run("ON428", 1 - e.ret)) + calcCount(run("BC428", 1 - e.ret)), 0);
      EXPECT_DOUBLE_EQ(fx.num(own, "line1", 0, e.ret), std::stod(e.income));
    }
    EXPECT_DOUBLE_EQ(fx.num("ON428", "line1", 0, kTaxpayer), 52000);
    EXPECT_DOUBLE_EQ(fx.num("BC428", "line1", 0, kSpouse), 31500);
  }
}

// Under multiple jurisdictions, a return's own allocation on T2203 switches a
// province's forms on for that return only, also for a store that reaches it
// while the other return is the one shown.
TEST(PropagationProvinces, AnAllocationCountsOnlyOnItsOwnReturn) {
  FixtureEngine fx;
  fx->addSpouseReturn();
  for (int ret : {kTaxpayer, kSpouse}) ASSERT_EQ(fx.enter("ID", "dec31_province", "ON", 0, ret), "");
  fx.field("ID", "self_employ_province", 0, kTaxpayer).setFieldValue("MJ");
  fx.field("T2203", "line5219", 0, kTaxpayer).setFieldValue("2000");

  for (int shown : {kTaxpayer, kSpouse}) {
    SCOPED_TRACE("return shown: " + std::to_string(shown));
    fx->currTaxpayer = shown;
    const std::string income = shown == kTaxpayer ? "30000" : "31000";
    calcLog.clear();
    fx.field("T4", "box14", 0, kSpouse).setFieldValue(income);
    EXPECT_EQ(calcCount(run("ON428", kSpouse)), 1);
    EXPECT_EQ(calcCount(run("BC428", kSpouse)), 0) << "the spouse allocated nothing to BC";

    calcLog.clear();
    fx.field("T4", "box14", 0, kTaxpayer).setFieldValue(income);
    EXPECT_EQ(calcCount(run("ON428", kTaxpayer)), 1);
    EXPECT_EQ(calcCount(run("BC428", kTaxpayer)), 1);
  }
}

}  // namespace
}  // namespace qbl
