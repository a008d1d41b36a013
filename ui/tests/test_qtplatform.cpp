/*
 * Runs QtPlatform against real settings files and real message boxes, with only the opening of
 * addresses replaced by a recorder. Settings are written through one platform object and read
 * through a second on the same file, so a value has to survive on disk. Alerts block until a
 * button is pressed, so a timer armed beforehand presses it from inside the box's own event loop.
 * That needs a running QApplication.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/qtplatform.h"

namespace qbl {
namespace {

struct PlatformFixture : ::testing::Test {
  QTemporaryDir dir;
  // Built from `dir`, so it must stay declared after it. The folder is new for each test and is
  // removed with the fixture.
  QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
};

TEST_F(PlatformFixture, OnlyOpenableUrlsReachTheOpener) {
  QtPlatform platform(settingsFile);
  std::vector<QUrl> opened;
  platform.urlOpener = [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  // Script and data addresses and an empty one must be dropped before the opener is called, so the
  // list stays empty.
  platform.openUrl("javascript:alert(1)");
  platform.openUrl("data:text/html,<b>x</b>");
  platform.openUrl("");
  EXPECT_TRUE(opened.empty());

  // The blank in the path must come through intact when the address is turned back into a file
  // name.
  platform.openUrl("file:///opt/quellbridge lite/config/checkVersion.htm");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("file"));
  EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/opt/quellbridge lite/config/checkVersion.htm"));
}

TEST_F(PlatformFixture, DefaultsPersistAndDictionariesAreReplacedWhole) {
  {
    // The inner block ends this object before the file is opened again.
    QtPlatform platform(settingsFile);
    EXPECT_EQ(platform.defaultText("returnFolder"), std::nullopt);
    EXPECT_EQ(platform.defaultDict("EfilerInfo"), std::nullopt);
    platform.setDefaultText("returnFolder", "/home/été/Returns");
    platform.setDefaultDict("EfilerInfo", {{"EFILENumber", "X1234"}, {"Password", "old"}});
    // The second dictionary has no Password, so the old one must be gone afterwards; merging the
    // two would keep it.
    platform.setDefaultDict("EfilerInfo", {{"EFILENumber", "Y9876"}, {"Name", "Chloé & Co"}});
  }
  QtPlatform reopened(settingsFile);
  EXPECT_EQ(reopened.defaultText("returnFolder"), "/home/été/Returns");
  const std::map<std::string, std::string> expected{{"EFILENumber", "Y9876"}, {"Name", "Chloé & Co"}};
  EXPECT_EQ(reopened.defaultDict("EfilerInfo"), expected);
  // A dictionary is not a text and a text is not a dictionary.
  EXPECT_EQ(reopened.defaultText("EfilerInfo"), std::nullopt);
  EXPECT_EQ(reopened.defaultDict("returnFolder"), std::nullopt);
}

// The settings name the e-filer: under the usual umask (022) their folder
// and file are the user's alone, also a file an earlier version left open.
TEST_F(PlatformFixture, SettingsAreTheUsersAlone) {
  // The umask belongs to the whole process. The destructor puts the old one back even when an
  // ASSERT leaves the test early.
  struct Umask022 {
    mode_t old = ::umask(022);
    ~Umask022() { ::umask(old); }
  } mask;
  // A path that cannot be read gives 07777, which matches neither expected mode, so a missing file
  // fails the check.
  auto mode = [](const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  // This folder does not exist yet, so the platform has to create it. Under umask 022 a plain
  // creation would typically give 0755 for the folder and 0644 for the file.
  const QString folder = dir.filePath(QStringLiteral("QuellbridgeLite"));
  const QString file = folder + QStringLiteral("/QuellbridgeLite 2017.conf");
  {
    QtPlatform platform(file);
    platform.setDefaultText("returnFolder", "/home/été/Returns");
  }
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(file), 0600u);
  // Opens the file to others again; the next write must bring it back to 0600.
  ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0644), 0);
  QtPlatform again(file);
  again.setDefaultText("returnFolder", "/home/Returns");
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(again.defaultText("returnFolder"), "/home/Returns");
}

// Clicks `button` in the next message box that opens and records what it showed.
struct Clicker {
  QMessageBox::StandardButton button = QMessageBox::NoButton;
  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

  // Call this before the alert, which does not return until the box is closed. The timer keeps a
  // pointer to this object, so the object must live until the click.
  void arm() {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // No box is up yet, so the timer tries again 5 ms later.
      if (!box) return;
      timer->stop();
      // Deleted later because the timer is still delivering the signal that runs this code.
      timer->deleteLater();
      // Everything is read before the click, which closes the box.
      title = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      buttons = box->standardButtons();
      defaultButton = box->standardButton(box->defaultButton());
      box->button(button)->click();
    });
    timer->start();
  }
};

TEST_F(PlatformFixture, AlertsShowTextLiterallyAndMapButtonsToAnswers) {
  struct Case {
    AlertButtons kind;
    QMessageBox::StandardButton click;
    int answer;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton byDefault;
  };
  const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
  // YesNo and YesNoNoDefault show the same buttons and give the same answers; only the default
  // button differs.
  const Case cases[] = {
      {AlertButtons::Ok, QMessageBox::Ok, AnswerYes, QMessageBox::Ok, QMessageBox::Ok},
      {AlertButtons::YesNo, QMessageBox::Yes, AnswerYes, yesNo, QMessageBox::Yes},
      {AlertButtons::YesNo, QMessageBox::No, AnswerNo, yesNo, QMessageBox::Yes},
      {AlertButtons::YesNoCancel, QMessageBox::Yes, AnswerYes, yesNo | QMessageBox::Cancel, QMessageBox::Yes},
      {AlertButtons::YesNoCancel, QMessageBox::No, AnswerNo, yesNo | QMessageBox::Cancel, QMessageBox::Yes},
      {AlertButtons::YesNoCancel, QMessageBox::Cancel, AnswerCancel, yesNo | QMessageBox::Cancel, QMessageBox::Yes},
      {AlertButtons::YesNoNoDefault, QMessageBox::Yes, AnswerYes, yesNo, QMessageBox::No},
      {AlertButtons::YesNoNoDefault, QMessageBox::No, AnswerNo, yesNo, QMessageBox::No},
  };
  QtPlatform platform(settingsFile);
  // Holds characters that rich text would treat as markup; the box must show them as typed.
  const std::string message = "Amount must be < 100 & <b>not</b> negative";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.click));
    Clicker clicker;
    clicker.button = c.click;
    clicker.arm();
    EXPECT_EQ(platform.alert(c.kind, message, false), c.answer);
    EXPECT_EQ(clicker.title, QStringLiteral(" "));
    EXPECT_EQ(clicker.text, QString::fromStdString(message));
    EXPECT_EQ(clicker.format, Qt::PlainText);
    EXPECT_EQ(clicker.buttons, c.shown);
    EXPECT_EQ(clicker.defaultButton, c.byDefault);
  }
}

}  // namespace
}  // namespace qbl
