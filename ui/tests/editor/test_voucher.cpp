// The T7DR(A) voucher page in the editor places its items at the print
// positions of File > T7DR(A) Setup, and OK there moves them on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "editor/harness.h"
#include "ui/voucherdialog.h"

namespace qbl {
namespace {

using uitest::Window;

QString position(Window& t, const char* id) {
  return t
      .js(QStringLiteral("(function(){var d=document.getElementById('%1');return d?d.style.left+' '+d.style.top:'';})()")
              .arg(QLatin1String(id)))
      .toString();
}

TEST(VoucherWindow, TheMenuOpensTheDialogModallyAndOkMovesTheShownVoucher) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T7DR(A)"); }));
  ASSERT_TRUE(uitest::waitUntil([&] { return position(t, "pos_SIN") == QStringLiteral("410pt 428pt"); }));

  VoucherDialog* d = t.w().voucherDialog();
  ASSERT_NE(d, nullptr);
  QAction* menu = t.w().action(QStringLiteral("T7DR(A) Setup..."));
  ASSERT_TRUE(menu && menu->isEnabled());
  bool wasModal = false;
  // The dialog runs its own loop: type into it and press OK from inside.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, d, [&] {
    if (QApplication::activeModalWidget() != d) return;
    poll.stop();
    wasModal = true;
    d->entry(14)->setText(QStringLiteral("400"));  // SIN left
    d->entry(15)->setText(QStringLiteral("-440"));  // SIN top
    d->entry(0)->setText(QStringLiteral("abc"));    // first name left, refused
    QTimer::singleShot(0, d->okButton(), &QPushButton::click);
  });
  poll.start(10);
  ASSERT_TRUE(t.showing([&] { menu->trigger(); }));
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(t.e().currForm, "T7DR(A)");
  EXPECT_TRUE(uitest::waitUntil([&] { return position(t, "pos_SIN") == QStringLiteral("400pt 440pt"); }))
      << position(t, "pos_SIN").toStdString();
  EXPECT_EQ(position(t, "pos_first_name"), QStringLiteral("108pt 428pt"));
  const auto stored = t.platform->defaultDict("T7DRASetup");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at("SIN_top"), "440");
}

TEST(VoucherWindow, OkWhileAnotherFormIsShownLeavesTheEditorAlone) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_EQ(t.e().currForm, "ID");
  VoucherDialog* d = t.w().voucherDialog();
  d->setValues();
  d->entry(0)->setText(QStringLiteral("150"));
  d->okButton()->click();
  EXPECT_EQ(t.e().currForm, "ID");
  EXPECT_TRUE(t.w().pageReady());  // no new load was started
  EXPECT_EQ(d->setup().value("firstName_left"), "150");

  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T7DR(A)"); }));
  EXPECT_TRUE(uitest::waitUntil([&] { return position(t, "pos_first_name") == QStringLiteral("150pt 428pt"); }));
}

}  // namespace
}  // namespace qbl
