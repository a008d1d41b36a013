// The province fields of form ID on the real page: a code outside the
// provinces and territories is refused as it is typed, the field keeps its
// old value and the focus; a code is taken.
#include <gtest/gtest.h>

#include "editor/harness.h"
#include "editor/editforward.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

TEST(ProvinceFields, ACodeOutsideTheProvincesIsRefusedOnTheIdentificationPage) {
  struct Case {
    const char* field;
    const char* bad;
    const char* refusal;
    const char* good;
  } const cases[] = {
      {"prov", "ZZ",
       "Enter the province or territory of the mailing address as its two-letter code: AB, BC, MB, NB, NL, NS, NT, "
       "NU, ON, PE, QC, SK or YT.",
       "NS"},
      {"curr_province", "XX",
       "Enter the province or territory where you currently reside as its two-letter code: AB, BC, MB, NB, NL, NS, "
       "NT, NU, ON, PE, QC, SK or YT.",
       "QC"},
      {"self_employ_province", "ZZ",
       "Enter the province or territory of self-employment as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, "
       "ON, PE, QC, SK or YT, or MJ for more than one.",
       "MJ"},
  };
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const QString name = QString::fromLatin1(c.field);
    Alerts alerts;
    ASSERT_TRUE(t.focus(name));
    t.type(QString::fromLatin1(c.bad));
    ASSERT_TRUE(t.tabOut(name));
    ASSERT_TRUE(uitest::waitUntil([&] { return !alerts.texts.isEmpty(); }));
    EXPECT_EQ(alerts.texts.first().toStdString(), c.refusal);
    EXPECT_TRUE(uitest::waitUntil([&] { return t.focusedName() == name; }));
    EXPECT_EQ(t.e().getText(c.field, "ID"), "");

    // Typed again as a code, it is taken and the refusal ends.
    ASSERT_TRUE(t.focus(name));
    QTest::keyClick(t.keys(), Qt::Key_A, Qt::ControlModifier);
    t.type(QString::fromLatin1(c.good));
    ASSERT_TRUE(t.tabOut(name));
    EXPECT_TRUE(uitest::waitUntil([&] { return !t.w().editForward().pending(); }));
    EXPECT_EQ(t.e().getText(c.field, "ID"), c.good);
    EXPECT_EQ(alerts.texts.size(), 1);
  }
}

}  // namespace
}  // namespace qbl
