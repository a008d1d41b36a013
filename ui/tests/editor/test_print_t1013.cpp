// File > Print of form T1013 over the real pages: the form's own review runs
// first, and what it finds stops the print and shows in the review window.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "editor/harness.h"
#include "ui/reviewwindow.h"

namespace qbl {
namespace {

using uitest::Window;

TEST(PrintT1013Window, AFindingStopsThePrintAndShowsInTheReviewWindow) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T1013"); }));
  // No 29 February in 2017: a finding whatever the day of the run.
  t.e().setFieldValue("2017", "sign_year", "T1013", 0, 0);
  t.e().setFieldValue("2", "sign_month", "T1013", 0, 0);
  t.e().setFieldValue("29", "sign_day", "T1013", 0, 0);
  // No review window has been opened before this print.
  ASSERT_EQ(t.w().reviewWindow(), nullptr);

  QAction* print = t.w().action(QStringLiteral("Print"));
  ASSERT_TRUE(print && print->isEnabled());
  print->trigger();

  EXPECT_FALSE(t.e().current().T1013Reviewed);
  EXPECT_NE(t.e().currPrintForm, "T1013");
  ReviewWindow* w = t.w().reviewWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(w->list()->rowCount(), 1);
  EXPECT_EQ(w->list()->item(0, ReviewWindow::TypeColumn)->text(), QStringLiteral("Error"));
  EXPECT_TRUE(w->list()
                  ->item(0, ReviewWindow::DescColumn)
                  ->text()
                  .startsWith(QStringLiteral("Signature date on form T1013 has a wrong format.")));
  EXPECT_EQ(w->message()->toPlainText(), QStringLiteral("Error:  1\n\nPlease fix \"Error\" item on form T1013."));
}

}  // namespace
}  // namespace qbl
