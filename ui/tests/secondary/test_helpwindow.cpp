// The help window: the reply pages it fills, the network checks (served by a
// local server started here; only HTTPS is fetched otherwise) and the links
// it hands to the browser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "engine/engine.h"
#include "platform/headless.h"
#include "ui/helpwindow.h"

namespace qbl {
namespace {

// The config keeps only the platform's address, so the platform must outlive the engine. The
// fixtures below therefore declare their platform before the engine they build from it.
EngineConfig config(Platform& platform) {
  EngineConfig c;
  c.platform = &platform;
  return c;
}

// ---------------------------------------------------------------- page texts

TEST(HelpTexts, NoticeOfAssessmentPage) {
  // The reader hands its texts escaped once; the page does not escape them again.
  const efile::TddReply reply = efile::readTddReply(
      "<Envelope><Body><GetNOAResponse><ReturnCode>20</ReturnCode><R><S><T>FOUND</T></S><M><Msg><C>1</C>"
      "<E>No data &amp; none</E><F>Aucune donn\xC3\xA9" "e</F></Msg></M></R></GetNOAResponse></Body></Envelope>",
      efile::TddService::Notice);
  ASSERT_EQ(reply.step, efile::TddStep::NoticeMessage);
  // The reply's &amp; has to come out as one &amp;, since a second escaping would give &amp;amp;
  // here. The bytes C3 A9 arrive as é. In the reply the literal is split before the last e,
  // because a hex escape would otherwise take that letter as a further digit.
  EXPECT_EQ(enoaResultHtml({reply.msgTextEn, reply.msgTextFr}),
            "<p>No data &amp; none</p>\n<p>&nbsp;</p>\n<p>Aucune donnée</p>\n");
}

// Two addresses stand in the first text and the earlier one wins. Three numbers with dots, as in
// 1.2.3, do not make an address and give no value.
TEST(HelpTexts, FirstAddressOnThePage) {
  EXPECT_EQ(firstIPv4("Current IP Address: 203.0.113.7 via 10.0.0.1"), "203.0.113.7");
  EXPECT_EQ(firstIPv4("no address, 1.2.3 only"), std::nullopt);
}

TEST(HelpTexts, OfferedVersionAgainstOurs) {
  struct Case {
    const char* text;
    bool valid, newer;
  };
  // Ours: 1.1.1, package 3.
  const Case cases[] = {
      {"1.1.1 (4)", true, true}, {"1.1.1 (3)", true, false}, {"1.1.2 (0)", true, true},
      {"1.2.0 (0)", true, true}, {"2.0.0 (0)", true, true},  {"1.0.9 (9)", true, false},
      {"1.1.1", false, false},   {"1.1 (4)", false, false},  {"1.x.1 (4)", false, false},
  };
  for (const Case& c : cases) {
    const auto v = parseOfferedVersion(c.text);
    EXPECT_EQ(v.has_value(), c.valid) << c.text;
    // Rows that do not parse have nothing to compare, so their last column is not read.
    if (v) {
      EXPECT_EQ(isNewerVersion(*v, 1, 1, 1, 3), c.newer) << c.text;
    }
  }
}

TEST(HelpTexts, OnlyHttpsIsFetched) {
  struct Case {
    const char* url;
    bool loopbackAllowed, allowed;
  };
  const Case cases[] = {
      {"https://www.quellbridge.ca/mac/updates/2017/version.htm", false, true},
      {"http://www.quellbridge.ca/version.htm", false, false},
      {"http://www.quellbridge.ca/version.htm", true, false},
      {"http://127.0.0.1:8080/version.htm", false, false},
      {"http://127.0.0.1:8080/version.htm", true, true},
      {"http://localhost/version.htm", true, true},
      {"file:///tmp/version.htm", true, false},
      {"ftp://127.0.0.1/version.htm", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isFetchAllowed(QUrl(c.url), c.loopbackAllowed), c.allowed) << c.url;
}

// ---------------------------------------------------------------- a local web server

// Answers every request on 127.0.0.1 with one page (or drops the connection).
class PageServer : public QObject {
 public:
  // Read when a request is answered, so a test may change the page between two fetches.
  QByteArray body;
  bool drop = false;
  // Counts requests whose head arrived in full, dropped ones included.
  int requests = 0;

  PageServer() {
    // Port 0 lets the system pick a free port, which url() reads back. Tests running side by side
    // then do not compete for a fixed one.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // TCP may deliver a request in pieces. What has come so far is kept on the socket
          // itself, so that connections do not mix their heads.
          const QByteArray head = s->property("head").toByteArray() + s->readAll();
          s->setProperty("head", head);
          // A blank line ends the request head. Until it is there nothing is counted or answered,
          // and the next readyRead carries on.
          if (!head.contains("\r\n\r\n")) return;
          ++requests;
          if (!drop) {
            // The length is that of the body in bytes. no-store matters where a test fetches the
            // same address twice with a changed body: a cached copy would hide the second page.
            s->write(
                "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                "Content-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          }
          // Closing waits until the written bytes are sent, so the answer is not cut short. With
          // drop set nothing was written, and the client sees the connection end without a reply.
          s->disconnectFromHost();
        });
        // Freed through the event loop, since the socket may still be inside its own signal when
        // it disconnects.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
  }

 private:
  QTcpServer server_;
};

// Members are destroyed in reverse order, so the window goes first, while the server, engine and
// platform it worked with still exist.
struct HelpFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine e{config(platform)};
  PageServer server;
  std::unique_ptr<HelpWindow> help;

  // Replaces the window held so far, so a signal spy has to be made after this call. Loopback http
  // is allowed because the test server speaks no HTTPS.
  void make(int packageCode) {
    help = std::make_unique<HelpWindow>(e, HelpWindow::Options{.allowLoopbackHttp = true, .packageCode = packageCode});
  }
  // Runs the update check and waits for its page to be handled.
  bool check() {
    // Both spies exist before the check starts, because a refused address reports its failure from
    // within checkUpdates().
    QSignalSpy handled(help.get(), &HelpWindow::pageHandled);
    QSignalSpy failed(help.get(), &HelpWindow::loadFailed);
    help->checkUpdates();
    // Waits in steps of 200 ms, 20 seconds at most. A failure does not wake the wait on handled,
    // but ends the loop at the next step. The result is false for a failure and for a timeout
    // alike.
    for (int i = 0; i < 100 && handled.isEmpty() && failed.isEmpty(); ++i) handled.wait(200);
    return !handled.isEmpty();
  }
};

TEST_F(HelpFixture, UpdatePageDecides) {
  // Ours is 1.1.1 with package code 3.
  struct Case {
    QByteArray page;
    // -2 means the second question is not expected and no answer is queued for it; 0 declines the
    // update and 1 accepts it.
    int answer;  // to "An update is ready...", when asked
    const char* said;
    bool quits;
  };
  // The third page has two fields with the same id. Its first, 0.9.0 (1), would give "No update
  // found", so the expected question shows that the later 1.1.1 (4) is taken into account.
  const Case cases[] = {
      {"<html><body><input id='version' value='1.1.1 (3)'></body></html>", -2,
       "No update found. You are using the latest version of Quellbridge.", false},
      {"<html><body><input id='version' value='1.1.0 (9)'></body></html>", -2,
       "No update found. You are using the latest version of Quellbridge.", false},
      {"<html><body><input id='version' value='0.9.0 (1)'><input id='version' value='1.1.1 (4)'></body></html>", 0,
       "An update is ready. Quellbridge will now be closed in order to install the update.", false},
      {"<html><body><input id='version' value='1.2.0 (1)'></body></html>", 1,
       "An update is ready. Quellbridge will now be closed in order to install the update.", true},
      {"<html><body><p>Service unavailable</p></body></html>", -2,
       "Unable to check updates. Please verify if Internet connection is available.", false},
      {"<html><body><input id='other' value='1.2.0 (1)'></body></html>", -2,
       "Unable to check updates. Please verify if Internet connection is available.", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    make(3);
    // The engine is shared by all the cases, so the flag and the alerts of the one before are
    // cleared.
    e.closeByUpdate = false;
    platform.alerts.clear();
    // A different query gives each case its own address; the server sends its current body
    // whatever the path.
    const std::string query = "?case=" + std::to_string(++n);
    platform.texts[kUpdateUrlKey] = server.url("/mac/updates/2017/version.htm").toStdString() + query;
    server.body = c.page;
    // Answers are used in the order queued: first the question whether to check, then the one
    // about installing.
    platform.answer(1);  // yes, check
    if (c.answer >= 0) platform.answer(c.answer);
    QSignalSpy quit(help.get(), &HelpWindow::quitForUpdate);
    ASSERT_TRUE(check()) << c.page.toStdString();
    // The first alert is the question whether to check, the second the outcome.
    ASSERT_EQ(platform.alerts.size(), 2u) << c.page.toStdString();
    EXPECT_EQ(platform.alerts[1], c.said) << c.page.toStdString();
    EXPECT_EQ(quit.size(), c.quits ? 1 : 0) << c.page.toStdString();
    EXPECT_EQ(e.closeByUpdate, c.quits);
    EXPECT_FALSE(help->isVisible());  // the check never shows the window
  }
}

TEST_F(HelpFixture, DecliningTheQuestionFetchesNothing) {
  make(3);
  platform.texts[kUpdateUrlKey] = server.url("/version.htm").toStdString();
  platform.answer(0);
  QSignalSpy failed(help.get(), &HelpWindow::loadFailed);
  help->checkUpdates();
  EXPECT_EQ(server.requests, 0);
  EXPECT_TRUE(failed.isEmpty());
  EXPECT_TRUE(platform.statuses.empty());
}

TEST_F(HelpFixture, PlainHttpIsRefusedWithoutAFetch) {
  help = std::make_unique<HelpWindow>(e);  // loopback http not allowed
  platform.texts[kUpdateUrlKey] = server.url("/version.htm").toStdString();
  platform.answer(1);
  QSignalSpy failed(help.get(), &HelpWindow::loadFailed);
  help->checkUpdates();
  // No event loop has run since the call, so the refusal must have been reported before
  // checkUpdates() returned.
  ASSERT_EQ(failed.size(), 1);
  EXPECT_NE(platform.statuses.back().find("must use HTTPS"), std::string::npos) << platform.statuses.back();
  EXPECT_EQ(server.requests, 0);
}

TEST_F(HelpFixture, UrlsDefaultToHttpsAddresses) {
  help = std::make_unique<HelpWindow>(e);
  // No address is set in the platform's texts here, so these are the built-in ones.
  EXPECT_EQ(help->updateUrl().scheme(), QStringLiteral("https"));
  EXPECT_TRUE(help->updateUrl().path().endsWith(QStringLiteral("/mac/updates/2017/version.htm")));
  EXPECT_EQ(help->addressUrl().scheme(), QStringLiteral("https"));
}

TEST_F(HelpFixture, FailedFetchSaysSoInTheStatusLine) {
  make(3);
  server.drop = true;  // the server hangs up without an answer
  platform.texts[kUpdateUrlKey] = server.url("/version.htm").toStdString();
  platform.answer(1);
  QSignalSpy failed(help.get(), &HelpWindow::loadFailed);
  help->checkUpdates();
  // Unlike a refused address, a dropped connection is noticed only while events are processed, so
  // this failure has to be waited for.
  ASSERT_TRUE(failed.wait(20000));
  EXPECT_EQ(platform.statuses.back(), "Unable to check updates. Please verify if Internet connection is available.");
  EXPECT_EQ(platform.alerts.size(), 1u);  // only the question
}

TEST_F(HelpFixture, AddressEchoSetsTheExternalAddress) {
  make(3);
  platform.texts[kAddressUrlKey] = server.url("/").toStdString();
  server.body = "<html><body><p>Your address: 203.0.113.7</p><p>Proxy 10.0.0.1</p></body></html>";
  QSignalSpy handled(help.get(), &HelpWindow::pageHandled);
  help->checkAddress();
  // The status line says so while the page loads, and is cleared once it has.
  ASSERT_FALSE(platform.statuses.empty());
  EXPECT_EQ(platform.statuses.back(), "Checking for external IP address...");
  ASSERT_TRUE(handled.wait(20000));
  EXPECT_EQ(platform.statuses.back(), "");
  EXPECT_EQ(e.ExternalIP, "203.0.113.7");
  EXPECT_FALSE(help->isVisible());

  server.body = "<html><body>nothing here</body></html>";
  help->checkAddress();
  // wait() looks for a new signal, so the one from the first page does not satisfy it.
  ASSERT_TRUE(handled.wait(20000));
  EXPECT_EQ(e.ExternalIP, "203.0.113.7");  // kept
}

// ---------------------------------------------------------------- shipped pages

struct HelpPages : ::testing::Test {
  HeadlessPlatform platform;
  Engine e{config(platform)};
  QTemporaryDir dir;
  HelpWindow help{e};
  HelpFolders folders;

  HelpPages() {
    folders.helpDir = dir.path();
    // Opening a file for writing does not create its folder, so wservice must exist before the
    // page is written.
    QDir(dir.path()).mkpath(QStringLiteral("wservice"));
    write("wservice/soapResult.htm", "<html><body><p>waiting</p></body></html>");
    write("links.htm", "<html><body><p>Links</p></body></html>");
  }
  void write(const char* name, const char* text) {
    QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
    // A failed assertion leaves only this function, which must return void for that; the caller
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Runs a script in the page shown and waits for its result.
  QString run(const QString& script) {
    QString out;
    // The script's result comes through a callback. Renaming this object turns that into a signal
    // the spy can wait for.
    QObject done;  // renamed when the result is in
    QSignalSpy spy(&done, &QObject::objectNameChanged);
    help.view()->page()->runJavaScript(script, [&](const QVariant& v) {
      out = v.toString();
      done.setObjectName(QStringLiteral("done"));
    });
    // If the callback has already run, waiting for another signal would only use up the whole
    // timeout.
    if (spy.isEmpty()) spy.wait(10000);
    return out;
  }
  bool load(const char* page) {
    // The spy is set up before the page is asked for, so its signal cannot be missed. False means
    // the page was not handled within 20 seconds.
    QSignalSpy handled(&help, &HelpWindow::pageHandled);
    help.showHelpPage(QLatin1String(page), folders);
    return handled.wait(20000);
  }
};

TEST_F(HelpPages, FilingResultPageIsFilledFromTheReply) {
  // The page shows the reply as the reader built it from the CRA's text.
  help.filingReply = [] {
    return efile::readFilingReply(
               "<Envelope><Body><EfileReturnResponse><FileReturnResponse><Rejection>"
               "<En><T>&lt;script&gt;bad()&lt;/script&gt;</T></En><Fr><T>x</T></Fr>"
               "<Error><Code>0123</Code><E/><F/></Error></Rejection></FileReturnResponse></EfileReturnResponse>"
               "</Body></Envelope>")
        .reply;
  };
  ASSERT_TRUE(load("wservice/soapResult.htm"));
  EXPECT_TRUE(help.isVisible());
  const QString body = run(QStringLiteral("document.body.innerHTML"));
  EXPECT_TRUE(body.contains(QStringLiteral("<strong>Rejection</strong>"))) << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("Error code: 0123"))) << body.toStdString();
  // The reply's script tag came escaped and must stay text. innerHTML writes such text as
  // &lt;script&gt;, so a bare tag here would mean a real element had been made.
  EXPECT_FALSE(body.contains(QStringLiteral("<script>")));
  // The placeholder text of the shipped page must have been replaced, not added to.
  EXPECT_FALSE(body.contains(QStringLiteral("waiting")));
}

TEST_F(HelpPages, NewWindowsGoToTheBrowserForWebAddressesOnly) {
  ASSERT_TRUE(load("links.htm"));
  QSignalSpy links(&help, &HelpWindow::externalLink);
  // The closing 'ok' gives the script a plain result to hand back.
  run(
      QStringLiteral("window.open('file:///etc/passwd'); window.open('javascript:alert(1)'); "
                     "window.open('https://www.canada.ca/taxes'); 'ok'"));
  // Waits up to 10 seconds for the address to be opened, not just for any link signal, since the
  // refused links may be reported first.
  for (int i = 0; i < 50 && platform.openedUrls.empty(); ++i) links.wait(200);
  EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"https://www.canada.ca/taxes"});
  // Nothing else reaches the browser (the web engine may not even ask for those).
  for (const QList<QVariant>& call : links) {
    // Where a refused link is reported at all, the signal's second argument must be false.
    if (call[0].toUrl().scheme() != QLatin1String("https")) {
      EXPECT_FALSE(call[1].toBool()) << call[0].toUrl().toString().toStdString();
    }
  }
  EXPECT_EQ(help.view()->url().fileName(), QStringLiteral("links.htm"));  // the help page stays
}

TEST_F(HelpPages, MissingPageSaysSoInTheStatusLineWithoutItsPath) {
  QSignalSpy failed(&help, &HelpWindow::loadFailed);
  help.showHelpPage(QStringLiteral("nowhere.htm"), folders);
  ASSERT_TRUE(failed.wait(20000));
  EXPECT_EQ(platform.statuses.back(), "This help page is not installed.");
  EXPECT_FALSE(help.isVisible());  // no empty window
}

TEST_F(HelpPages, TheStatusLineNamesThePageByItsTitle) {
  write("titled.htm", "<html><head><title>T1 line 212:  Union dues</title></head><body><p>Dues</p></body></html>");
  write("untitled.htm", "<html><body><p>No title</p></body></html>");
  ASSERT_TRUE(load("titled.htm"));
  // The two spaces after the colon in the title are shown as one.
  EXPECT_EQ(platform.statuses.back(), "T1 line 212: Union dues");
  // A page without a title leaves the line alone: the web view would name its file.
  const std::size_t before = platform.statuses.size();
  ASSERT_TRUE(load("untitled.htm"));
  EXPECT_EQ(platform.statuses.size(), before);
  // Goes through the lines of both loads, since the folder's path must not appear even for a
  // moment.
  for (const std::string& s : platform.statuses)
    EXPECT_EQ(s.find(dir.path().toStdString()), std::string::npos) << s;
}

}  // namespace
}  // namespace qbl
