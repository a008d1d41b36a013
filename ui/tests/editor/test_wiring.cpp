// The secondary windows as the main window opens them: the form search, the
// source sheet of a calculated field, the summary chart and the start-up
// address check.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

#include "editor/harness.h"
#include "ui/chartwidget.h"
#include "ui/helpwindow.h"
#include "ui/searchwindow.h"
#include "ui/sourcelistsheet.h"

namespace qbl {
namespace {

using uitest::Window;
using uitest::waitUntil;

// An item view takes a double-click only on the item pressed first.
void doubleClickAt(QWidget* viewport, const QRect& r) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, r.center());
}

// Double-clicks an input of the page shown. The offscreen web view makes no
// double-click of synthetic mouse events, so the page gets the DOM event itself
// and its own listener reports it as a user's would.
void doubleClickInput(Window& t, const QString& name) {
  t.js(QStringLiteral("document.getElementsByName('%1')[0].dispatchEvent(new MouseEvent('dblclick',{bubbles:true}))")
           .arg(name));
}

bool hasClass(Window& t, const QString& name, const QString& cls) {
  return t.js(QStringLiteral("document.getElementsByName('%1')[0].classList.contains('%2')").arg(name, cls)).toBool();
}

TEST(Wiring, TheSearchSheetOpensAndTheFormChosenIsShown) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  SearchWindow& search = t.w().searchWindow();
  t.w().action(QStringLiteral("Search Form..."))->trigger();
  ASSERT_TRUE(search.isVisible());
  EXPECT_TRUE(search.textField()->text().isEmpty());

  QTest::keyClicks(search.textField(), QStringLiteral("T2125"));
  const QList<QTreeWidgetItem*> rows = search.list()->findItems(QStringLiteral("T2125"), Qt::MatchExactly, 0);
  ASSERT_EQ(rows.size(), 1);
  ASSERT_TRUE(t.showing([&] { doubleClickAt(search.list()->viewport(), search.list()->visualItemRect(rows[0])); }));
  EXPECT_FALSE(search.isVisible());
  EXPECT_EQ(t.e().currForm, "T2125");
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T2125 (1)"));
  // Switched on: the form list has it and has it selected.
  ASSERT_NE(t.w().formList()->currentItem(), nullptr);
  EXPECT_EQ(t.w().formList()->currentItem()->text().trimmed(), QStringLiteral("T2125 (1)"));
}

TEST(Wiring, TheSearchSheetWaitsForFormID) {
  Window t;
  ASSERT_TRUE(t.start());
  uitest::Alerts alerts;
  t.w().action(QStringLiteral("Search Form..."))->trigger();
  ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_FALSE(t.w().searchWindow().isVisible());
}

TEST(Wiring, ADoubleClickOnACalculatedLineListsItsSourcesAndJumpsToOne) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));
  t.e().setFieldValue("40000", "box14", "T4", 0, 0);
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T1", 0, 2); }));
  ASSERT_EQ(t.inputValue(QStringLiteral("line101")), QStringLiteral("40,000.00"));

  SourceListSheet& sheet = t.w().sourceSheet();
  doubleClickInput(t, QStringLiteral("line101"));
  ASSERT_TRUE(waitUntil([&] { return sheet.isVisible(); }));
  QListWidget* table = sheet.table();
  const QList<QListWidgetItem*> rows = table->findItems(QStringLiteral("T4 --> box14  <><><>"), Qt::MatchExactly);
  ASSERT_EQ(rows.size(), 1);

  // Choosing the slip's box shows the slip and marks the box as an entry.
  ASSERT_TRUE(t.showing([&] { doubleClickAt(table->viewport(), table->visualItemRect(rows[0])); }));
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T4 (1)"));
  EXPECT_TRUE(waitUntil([&] { return hasClass(t, QStringLiteral("box14"), QStringLiteral("mark-yellow")); }));
}

TEST(Wiring, TheChartShowsTheRefundAfterAnEdit) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_NE(t.w().chart(), nullptr);
  EXPECT_TRUE(t.w().chart()->isVisible());
  EXPECT_EQ(t.w().chart()->chart().values()[6], 0);
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));

  // No income and $1,000 withheld: the whole $1,000 comes back.
  ASSERT_TRUE(t.focus(QStringLiteral("box22")));
  t.type(QStringLiteral("1000"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("box22")));
  EXPECT_EQ(t.e().getNum("line484", "T1"), 1000);
  EXPECT_EQ(t.w().chart()->chart().values()[6], -1000);
  EXPECT_EQ(t.w().chart()->amountTexts().value(6), QStringLiteral("-1,000.00"));
  EXPECT_EQ(t.w().chart()->amountTexts().value(5), QStringLiteral("1,000.00"));
}

// Answers every request on 127.0.0.1 with one page and counts them.
class EchoServer : public QObject {
 public:
  QByteArray body = "<html><body>Your address: 203.0.113.7</body></html>";
  int requests = 0;
  EchoServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray head = s->property("head").toByteArray() + s->readAll();
          s->setProperty("head", head);
          if (!head.contains("\r\n\r\n")) return;
          if (head.startsWith("GET / ")) ++requests;  // the browser may also ask for an icon
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }

 private:
  QTcpServer server_;
};

TEST(Wiring, StartUpReadsTheExternalAddressUnlessTheSettingIsEmpty) {
  // The fetch here goes only to this test's own server on 127.0.0.1, so the
  // run-wide switch that keeps every other test off the network is lifted.
  const QByteArray noNetwork = qgetenv("QBL_NO_NETWORK");
  qunsetenv("QBL_NO_NETWORK");
  struct Restore {
    QByteArray value;
    ~Restore() {
      if (!value.isNull()) qputenv("QBL_NO_NETWORK", value);
    }
  } restore{noNetwork};
  struct Case {
    bool emptySetting;
    bool networkOn;
    bool fetched;
  };
  const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "empty setting " << c.emptySetting << ", network " << c.networkOn);
    EchoServer server;
    MainWindow::Options options;
    options.help.allowLoopbackHttp = true;
    options.networkChecks = c.networkOn;
    Window t(QStringLiteral(QBL_BUILD_DATA_DIR), options, true);
    t.platform->setDefaultText(kAddressUrlKey, c.emptySetting ? "" : server.url());
    ASSERT_TRUE(t.start());
    if (c.fetched) {
      ASSERT_NE(t.w().helpWindowIfMade(), nullptr);
      EXPECT_TRUE(waitUntil([&] { return t.e().ExternalIP == "203.0.113.7"; }, 20000));
      EXPECT_EQ(server.requests, 1);
      EXPECT_FALSE(t.w().helpWindowIfMade()->isVisible());
    } else {
      // Nothing is fetched: no help window is even made.
      QTest::qWait(300);
      EXPECT_EQ(t.w().helpWindowIfMade(), nullptr);
      EXPECT_EQ(server.requests, 0);
      EXPECT_EQ(t.e().ExternalIP, "0.0.0.0");
    }
  }
}

TEST(Wiring, TheChangeListIsOfferedForAReFileCopyOnly) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  QAction* changes = t.w().action(QStringLiteral("ReFILE Change List"));
  ASSERT_NE(changes, nullptr);
  QMenu* menu = qobject_cast<QMenu*>(changes->parent());
  ASSERT_NE(menu, nullptr);
  const auto shown = [&] {
    emit menu->aboutToShow();
    return changes->isEnabled();
  };
  EXPECT_FALSE(shown());
  t.e().setFieldValue("X", "ReFile", "ID", 0, 0);
  EXPECT_TRUE(shown());
  changes->trigger();
  EXPECT_TRUE(t.w().sourceSheet().isVisible());
  EXPECT_EQ(t.w().sourceSheet().helpButton()->text(), QStringLiteral("Details"));
  t.w().sourceSheet().reject();
  t.e().current().ReFileXML = "<reply/>";
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace qbl
