// File > Efiler Info... in the main window: start-up drops a password
// an older run left in clear in the settings file, the menu commits the
// field being edited and opens the dialog modally, and a new file prefix
// renames the never-saved return in the window title.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>

#include "editor/harness.h"
#include "efile/soap.h"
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
  QAction* menu = t.w().action(QStringLiteral("Efiler Info..."));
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

// The review's T183 row and the send's refusal send the preparer to a menu
// item by name: the File menu holds an item of that name.
TEST(SettingsMenu, TheMessagesNameAnItemOfTheFileMenu) {
  Window t;
  t.platform->keyringService = QStringLiteral("QuellbridgeLite-test");
  QMenu* file = nullptr;
  for (QAction* a : t.w().menuBar()->actions())
    if (a->text() == QStringLiteral("&File")) file = a->menu();
  ASSERT_NE(file, nullptr);
  const std::string review =
      "Mandatory field is missing: Electronic filer number on form T183.\nAlso enter other Efiler info (menu "
      "File->Efiler Info).";
  for (const std::string& message : {review, std::string(efile::kNoEfilerInfo)}) {
    const auto at = message.find("File->");
    ASSERT_NE(at, std::string::npos) << message;
    // The name ends at ")" or at " to ...".
    std::string named = message.substr(at + 6);
    named.resize(std::min(named.find(')'), named.find(" to ")));
    bool found = false;
    for (QAction* a : file->actions()) {
      QString title = a->text();
      title.remove(QLatin1Char('&'));
      if (title.endsWith(QStringLiteral("..."))) title.chop(3);
      if (title.compare(QString::fromStdString(named), Qt::CaseInsensitive) == 0) found = a->isEnabled();
    }
    EXPECT_TRUE(found) << "no File menu item \"" << named << "\"";
  }
}

}  // namespace
}  // namespace qbl
