// File > E-filer Information... in the main window: start-up drops a password
// an older run left in clear in the settings file, the menu commits the
// field being edited and opens the dialog modally, and a new file prefix
// renames the never-saved return in the window title.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "editor/harness.h"
#include "ui/settingsdialogs.h"

namespace qbl {
namespace {

using uitest::Window;

TEST(SettingsMenu, StartUpDropsAClearPasswordAndANewPrefixRenamesTheUntitledReturn) {
  Window t;
  // Never the user's own passwords.
  t.platform->keyringService = QStringLiteral("QuellbridgeLite-test");
  t.platform->setDefaultDict("EfilerInfo", {{"efilerNum", "X1234"}, {"password", "OldClear-pw"}});
  ASSERT_TRUE(t.start());
  QFile settings(t.dir.filePath(QStringLiteral("settings.ini")));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  const QByteArray bytes = settings.readAll();
  EXPECT_TRUE(bytes.contains("X1234"));
  EXPECT_FALSE(bytes.contains("OldClear-pw"));
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - FilePrefix-0000.X17"));

  for (const char* title : {"Discounter Information...", "CRA Service Settings..."}) {
    QAction* a = t.w().action(QString::fromLatin1(title));
    EXPECT_TRUE(a && a->isEnabled()) << title;
  }
  QAction* menu = t.w().action(QStringLiteral("E-filer Information..."));
  ASSERT_TRUE(menu && menu->isEnabled());
  bool wasModal = false;
  QString shownNumber;
  // The dialog runs its own loop: type into it and press OK from inside.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &t.w(), [&] {
    auto* d = qobject_cast<EfilerDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    poll.stop();
    wasModal = true;
    shownNumber = d->field(QStringLiteral("efilerNum"))->text();
    d->field(QStringLiteral("filePrefix"))->setText(QStringLiteral("AB"));
    QTimer::singleShot(0, d->okButton(), &QPushButton::click);
  });
  poll.start(10);
  menu->trigger();
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(shownNumber, QStringLiteral("X1234"));
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - AB-0000.X17"));
  EXPECT_EQ(t.platform->defaultDict("EfilerInfo")->at("filePrefix"), "AB");
}

}  // namespace
}  // namespace qbl
