// A row family shown as one grid on its page: its cells are the editor's
// entries as any row's are, and Tab goes along a grid row to the next one.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/harness.h"
#include "ui/searchwindow.h"

namespace qbl {
namespace {

using uitest::Window;
using uitest::waitUntil;

// The business statement opened from the form search, turned to its page.
bool showT2125Page(Window& t, int page) {
  SearchWindow& search = t.w().searchWindow();
  t.w().action(QStringLiteral("Search Form..."))->trigger();
  QTest::keyClicks(search.textField(), QStringLiteral("T2125"));
  const QList<QTreeWidgetItem*> rows = search.list()->findItems(QStringLiteral("T2125"), Qt::MatchExactly, 0);
  if (rows.size() != 1) return false;
  const QRect r = search.list()->visualItemRect(rows[0]);
  if (!t.showing([&] {
        QTest::mouseClick(search.list()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(search.list()->viewport(), Qt::LeftButton, {}, r.center());
      }))
    return false;
  while (t.e().currPageIndex < page)
    if (!t.showing([&] { t.w().turnPage(1); })) return false;
  return t.e().currForm == "T2125" && t.e().currPageIndex == page;
}

// UCC of 10,000.00 at 20% typed into row 1 of area A's grid: the row's
// allowance of 2,000.00 and closing UCC of 8,000.00 show in its cells.
TEST(Grids, TypingIntoACcaRowOfTheGridComputesItsAllowanceOnThePage) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(showT2125Page(t, 5));
  ASSERT_TRUE(t.js(QStringLiteral("!!document.getElementById('start_UCC1').closest('table.grid')")).toBool());

  ASSERT_TRUE(t.focus(QStringLiteral("start_UCC1")));
  t.type(QStringLiteral("10000"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("start_UCC1")));
  EXPECT_TRUE(waitUntil([&] { return t.focusedName() == QLatin1String("cost_of_addition1"); }));

  ASSERT_TRUE(t.focus(QStringLiteral("rate1")));
  t.type(QStringLiteral("20"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("rate1")));
  EXPECT_EQ(t.e().getNum("CCA1", "T2125"), 2000);
  EXPECT_TRUE(waitUntil([&] { return t.inputValue(QStringLiteral("CCA1")) == QLatin1String("2,000.00"); }))
      << t.inputValue(QStringLiteral("CCA1")).toStdString();
  EXPECT_EQ(t.inputValue(QStringLiteral("end_UCC1")), QStringLiteral("8,000.00"));
  EXPECT_EQ(t.e().getNum("total_CCA", "T2125"), 2000);

  // From the row's last entry Tab passes its computed cells by and starts row 2.
  ASSERT_TRUE(waitUntil([&] { return t.focusedName() == QLatin1String("CCA_claim1"); }))
      << t.focusedName().toStdString();
  QTest::keyClick(t.keys(), Qt::Key_Tab);
  EXPECT_TRUE(waitUntil([&] { return t.focusedName() == QLatin1String("areaA_class_number2"); }))
      << t.focusedName().toStdString();
}

}  // namespace
}  // namespace qbl
