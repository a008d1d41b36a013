// The program's entry steps and its answers to the desktop: the toolkit
// check, a return file named on the command line or handed over by the
// desktop, and the update-installation page at termination.
#include <gtest/gtest.h>

#include <fstream>

#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include "editor/harness.h"
#include "files/workbook.h"
#include "platform/platform.h"
#include "ui/appdelegate.h"
#include "ui/helpwindow.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;
using uitest::waitUntil;

// Window title of a return that has no file yet; the tests below compare with it after a new
// return and after a failed opening.
const QString kUntitled = QStringLiteral("Quellbridge Lite 2017 - FilePrefix-0000.X17");

// Keeps what would go to the browser.
struct BrowserRecorder : NullPlatform {
  std::vector<std::string> openedUrls;
  void openUrl(const std::string& url) override { openedUrls.push_back(url); }
};

// ---------------------------------------------------------------- entry

TEST(Entry, TheToolkitIsTooOldOnlyBelowTheVersionNeeded) {
  // A missing part counts as zero, so "6.2" passes as 6.2.0. "6.10.1" passes because 10 is more
  // than 2, although as text it would sort before "6.2.0". A string with no number in it, empty or
  // "qt", counts as too old.
  struct Case {
    const char* runtime;
    bool tooOld;
  };
  // Needed: 6.2.0. Versions compare by number, not as text.
  const Case cases[] = {{"6.4.2", false}, {"6.2.0", false}, {"6.2", false}, {"6.10.1", false}, {"7.0.0", false},
                        {"6.1.3", true},  {"5.15.2", true}, {"6.0", true},  {"", true},        {"qt", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runtime);
    EXPECT_EQ(toolkitTooOld(QLatin1String(c.runtime)), c.tooOld);
  }
  EXPECT_EQ(buildNumberLine(QStringLiteral("6.4.2")), QStringLiteral("Build number: 6.4.2"));
}

TEST(Entry, AnOldToolkitOpensTheShippedPageInTheBrowser) {
  const QString data = QStringLiteral(QBL_BUILD_DATA_DIR);
  BrowserRecorder platform;
  // The result is true for a toolkit that is too old, and only then does a URL reach the platform;
  // 6.4.2 must leave the recorder empty.
  EXPECT_FALSE(checkToolkitVersion(platform, data, QStringLiteral("6.4.2")));
  EXPECT_TRUE(platform.openedUrls.empty());

  EXPECT_TRUE(checkToolkitVersion(platform, data, QStringLiteral("6.1.0")));
  ASSERT_EQ(platform.openedUrls.size(), 1u);
  // Parsed back into a QUrl so that the check compares file paths and does not depend on how the
  // URL escapes characters such as spaces.
  const QUrl page(QString::fromStdString(platform.openedUrls[0]));
  EXPECT_TRUE(page.isLocalFile());
  EXPECT_EQ(page.toLocalFile(), QDir(data).absoluteFilePath(QStringLiteral("config/checkVersion.htm")));
  EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile()) << "the page is shipped";
}

// The first argument after the program name that is not an option wins: "Smith.X17" is taken and
// "Jones.X17" ignored. A relative name is resolved against the current directory, "--" lets a name
// begin with a dash, and a file URL is decoded, so %20 becomes a space. A URL of another scheme
// gives an empty string, as does a command line without a file.
TEST(Entry, TheReturnFileOfTheCommandLine) {
  const QString here = QDir::currentPath();
  struct Case {
    QStringList arguments;
    QString file;
  };
  const Case cases[] = {
      {{"quellbridgelite"}, {}},
      {{"quellbridgelite", "/home/ann/Returns/Smith.X17"}, "/home/ann/Returns/Smith.X17"},
      {{"quellbridgelite", "--verbose", "Smith.X17", "Jones.X17"}, here + "/Smith.X17"},
      {{"quellbridgelite", "--", "-odd name.X17"}, here + "/-odd name.X17"},
      {{"quellbridgelite", "file:///home/ann/My%20Returns/Smith.X17"}, "/home/ann/My Returns/Smith.X17"},
      {{"quellbridgelite", "https://example.com/Smith.X17"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(returnFileArgument(c.arguments), c.file);
  }
}

// ---------------------------------------------------------------- opening a file from outside

// A return of Ann Smith with one T4 of $40,000, written by an engine of its own.
void writeReturn(const std::string& path) {
  // Declared before the engine because the configuration holds its address; locals are destroyed
  // in reverse order, so it outlives the engine.
  NullPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_BUILD_DATA_DIR;
  config.platform = &platform;
  Engine e(config);
  e.setSeparators(",", ".");
  e.startUp();
  e.initDone = true;
  files::WorkBook book(e);
  e.setFieldValue("Ann", "first_name", "ID", 0, 0);
  e.setFieldValue("Smith", "last_name", "ID", 0, 0);
  // The slip is added first, so that box14 has a copy 0 to go into.
  e.tp(0).addForm("T4");
  e.setFieldValue("40000", "box14", "T4", 0, 0);
  ASSERT_TRUE(book.saveTaxFileLocal(path));
}

// The delegate is declared after the window, so it is destroyed before the window and engine it
// was built from.
struct Opening : ::testing::Test {
  Window t;
  std::unique_ptr<AppDelegate> delegate;
  QString good;

  void SetUp() override {
    good = t.dir.filePath(QStringLiteral("Smith.X17"));
    // Written by a separate engine before the window starts, so Ann's data can reach the window's
    // engine only by opening the file.
    writeReturn(good.toStdString());
    ASSERT_TRUE(t.start());
    delegate = std::make_unique<AppDelegate>(t.e(), t.w(), t.w().fileCommands());
  }
  // Opens through the delegate and waits for form "ID" to be shown again.
  bool open(const QString& path) {
    // The wait is checked apart from the result, because a failed opening must also show form "ID"
    // again, for the blank return. A cancelled opening loads no page, so that test calls the
    // delegate directly.
    bool opened = false;
    EXPECT_TRUE(t.showing([&] { opened = delegate->openFile(path); }));
    return opened;
  }
};

TEST_F(Opening, TheReturnNamedOnTheCommandLineOrByTheDesktopOpens) {
  const QString file = returnFileArgument({QStringLiteral("quellbridgelite"), good});
  ASSERT_EQ(file, good);
  EXPECT_TRUE(open(file));
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - ") + good);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Ann"));
  EXPECT_EQ(t.e().getNum("line101", "T1"), 40000);
  EXPECT_TRUE(t.e().saved);

  // The desktop hands a file to the running program as a file-open event.
  ASSERT_TRUE(t.showing([&] { t.w().fileCommands().newReturn(); }));
  // Confirms that the first opening is gone; otherwise the title check after the event could pass
  // without the event doing anything.
  EXPECT_EQ(t.w().windowTitle(), kUntitled);
  ASSERT_TRUE(t.showing([&] {
    // sendEvent delivers before it returns, so an event on the stack lives long enough.
    QFileOpenEvent event(good);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
  }));
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - ") + good);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Ann"));
}

TEST_F(Opening, AMissingOrBrokenFileGivesTheOpenErrorAndAnUntitledReturn) {
  const QString broken = t.dir.filePath(QStringLiteral("Broken.X17"));
  // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
  // before the file is opened.
  std::ofstream(broken.toStdString()) << "<file><form name=";
  const QString cases[] = {t.dir.filePath(QStringLiteral("Nowhere.X17")), broken};
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    Alerts alerts;
    ASSERT_TRUE(open(good));
    EXPECT_FALSE(open(path));
    ASSERT_EQ(alerts.texts.size(), 1);
    EXPECT_TRUE(alerts.texts[0].startsWith(QStringLiteral("Failed to parse "))) << alerts.texts[0].toStdString();
    // Untitled: a later Save asks for a name instead of writing over a file.
    EXPECT_EQ(t.w().windowTitle(), kUntitled);
    EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QString());
    EXPECT_EQ(t.e().getNum("line101", "T1"), 0);
    EXPECT_TRUE(t.e().saved);
  }
}

TEST_F(Opening, CancellingTheSaveQuestionKeepsTheReturnShown) {
  ASSERT_TRUE(open(good));
  t.e().setFieldValue("Anne", "first_name", "ID", 0, 0);
  t.e().saved = false;
  Alerts alerts;
  alerts.answer(QMessageBox::Cancel);
  // This file does not exist: had the cancel been ignored, a parse error would have made a second
  // alert.
  EXPECT_FALSE(delegate->openFile(t.dir.filePath(QStringLiteral("Other.X17"))));
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_TRUE(alerts.texts[0].startsWith(QStringLiteral("Do you want to save the changes")))
      << alerts.texts[0].toStdString();
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - ") + good);
  EXPECT_EQ(t.e().getText("first_name", "ID"), "Anne");
  EXPECT_FALSE(t.e().saved);
}

// ---------------------------------------------------------------- termination after an update

// Serves the update page on 127.0.0.1.
class VersionServer : public QObject {
 public:
  // Read when a request is answered, so a change made before the request is served.
  QByteArray body = "<html><body><input id='version' value='9.0.0 (0)'></body></html>";
  VersionServer() {
    // Port 0 lets the system pick a free port; url() reads the chosen one back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // One signal can stand for several waiting connections, so the queue is emptied.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // The request may arrive in pieces. Each socket keeps its own text so far in a property,
          // and the answer waits for the blank line that ends the headers.
          const QByteArray head = s->property("head").toByteArray() + s->readAll();
          s->setProperty("head", head);
          if (!head.contains("\r\n\r\n")) return;
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          // Closes only after the written bytes have gone out; the disconnected signal then
          // deletes the socket.
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/mac/updates/2017/version.htm";
  }

 private:
  QTcpServer server_;
};

// The server is declared first and so destroyed last, after the window that may still be loading
// its page.
struct Updating : ::testing::Test {
  VersionServer server;
  std::unique_ptr<Window> t;
  std::unique_ptr<AppDelegate> delegate;

  void SetUp() override {
    MainWindow::Options options;
    options.help.allowLoopbackHttp = true;
    t = std::make_unique<Window>(QStringLiteral(QBL_BUILD_DATA_DIR), options);
    // Points the update check at the local server, whose plain http address is why the loopback
    // option is set above.
    t->platform->setDefaultText(kUpdateUrlKey, server.url());
    ASSERT_TRUE(t->start());
    delegate = std::make_unique<AppDelegate>(t->e(), t->w(), t->w().fileCommands());
  }
};

TEST_F(Updating, AnAcceptedUpdateOpensTheInstallationPageAtTermination) {
  const QUrl install(QString::fromLatin1(kDefaultUpdateInstallUrl));
  // Without an update nothing goes to the browser at termination.
  delegate->willTerminate();
  EXPECT_TRUE(t->opened.empty());

  Alerts alerts;
  // Answers are used in the order the questions appear.
  alerts.answer(QMessageBox::Yes);  // check now
  alerts.answer(QMessageBox::Yes);  // close for the update
  t->w().helpWindow().checkUpdates();
  // The check loads a page and the window closes later, from the event loop, so the test waits for
  // it to be hidden.
  ASSERT_TRUE(waitUntil([&] { return !t->w().isVisible(); }, 20000));
  ASSERT_EQ(alerts.texts.size(), 2);
  EXPECT_EQ(alerts.texts[1],
            QStringLiteral("An update is ready. Quellbridge will now be closed in order to install the update."));
  // This flag carries the accepted update from the closing of the window to willTerminate, which
  // opens the page.
  EXPECT_TRUE(t->e().closeByUpdate);
  EXPECT_TRUE(t->opened.empty());  // not before the program ends

  delegate->willTerminate();
  EXPECT_EQ(t->opened, std::vector<QUrl>{install});
}

TEST_F(Updating, CancellingTheSaveQuestionKeepsTheUpdateForTheNextQuit) {
  t->e().saved = false;  // a change not saved yet
  {
    Alerts alerts;
    alerts.answer(QMessageBox::Yes);     // check now
    alerts.answer(QMessageBox::Yes);     // close for the update
    alerts.answer(QMessageBox::Cancel);  // save the changes?
    t->w().helpWindow().checkUpdates();
    // The quit has run its course once the last question is answered and gone.
    ASSERT_TRUE(waitUntil([&] { return alerts.texts.size() == 3 && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_TRUE(alerts.texts[2].startsWith(QStringLiteral("Do you want to save the changes")));
  }
  EXPECT_TRUE(t->w().isVisible());
  // Cancelling stops the quit but leaves the flag set, which is why an ordinary close below still
  // leads to the installation page without a second update check.
  EXPECT_TRUE(t->e().closeByUpdate);
  EXPECT_TRUE(t->opened.empty());

  // The next quit, its changes dropped, opens the page.
  Alerts alerts;
  // A fresh recorder with a single answer: this quit asks only about the unsaved changes, and No
  // lets the window close.
  alerts.answer(QMessageBox::No);
  t->w().close();
  ASSERT_TRUE(waitUntil([&] { return !t->w().isVisible(); }));
  delegate->willTerminate();
  EXPECT_EQ(t->opened, std::vector<QUrl>{QUrl(QString::fromLatin1(kDefaultUpdateInstallUrl))});
}

}  // namespace
}  // namespace qbl
