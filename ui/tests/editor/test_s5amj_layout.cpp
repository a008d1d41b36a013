// A dependant's copy of "S5AMJ" is laid out by its jurisdiction: typing the
// code on the page shows the copy again in that jurisdiction's layout.
#include <gtest/gtest.h>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::Window;

int inputsNamed(Window& t, const char* name) {
  return t.js(QStringLiteral("document.getElementsByName('%1').length").arg(QLatin1String(name))).toInt();
}

TEST(S5AMJLayout, TheJurisdictionTypedShowsItsOwnPage) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("S5AMJ", 0, 0); }));
  // The common layout has no box for a dependant living off the island.
  EXPECT_EQ(inputsNamed(t, "dependent_not_PE"), 0);
  ASSERT_TRUE(t.focus(QStringLiteral("part3_province")));
  t.type(QStringLiteral("PE"));
  ASSERT_TRUE(t.showing([&] { ASSERT_TRUE(t.tabOut(QStringLiteral("part3_province"))); }));
  EXPECT_EQ(t.e().getText("part3_province", "S5AMJ"), "PE");
  EXPECT_EQ(t.e().currForm, "S5AMJ");
  EXPECT_EQ(inputsNamed(t, "dependent_not_PE"), 1);
  EXPECT_EQ(t.inputValue(QStringLiteral("part3_province")), QStringLiteral("PE"));
}

}  // namespace
}  // namespace qbl
