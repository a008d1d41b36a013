// The filing result in the main window: the window's sender opens the
// result page in the help window, filled from the reply.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "editor/harness.h"
#include "efile/sending.h"
#include "engine/taxpayer.h"
#include "ui/filingresult.h"
#include "ui/helpwindow.h"

namespace qbl {
namespace {

using uitest::Window;

// The English and French texts carry the same number, 70412, so the test's search for it holds
// whichever language the page shows.
const char* const kConfirmation =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
    "<ef:EfileReturnResponse xmlns:ef=\"urn:ef\"><ef:ResultCode>A</ef:ResultCode>"
    "<ef:FileReturnResponse><ef:Confirmation><English><Text>Accepted. Confirmation number: 70412</Text></English>"
    "<French><Text>Acceptée : 70412</Text></French></ef:Confirmation></ef:FileReturnResponse>"
    "</ef:EfileReturnResponse></soapenv:Body></soapenv:Envelope>";

TEST(FilingResult, StoredReplyOpensInTheHelpWindow) {
  Window t;
  ASSERT_TRUE(t.start());
  // The reply and its time go on the current return before showStored is called, since nothing is
  // sent here and these are the values the page is checked against.
  t.e().current().EFileXML = kConfirmation;
  t.e().current().EFileTimeStamp = "2018-03-20 10:00:00";
  efile::FilingSender& sender = filingSender(t.w(), t.e());
  EXPECT_EQ(&sender, &filingSender(t.w(), t.e()));  // one per window

  sender.showStored(efile::FilingService::Return);
  HelpWindow* help = t.w().helpWindowIfMade();
  ASSERT_NE(help, nullptr);
  // The spy is attached only after showStored returns, so the page must finish later, from the
  // event loop that wait runs; a signal emitted inside the call would be missed and the wait would
  // time out.
  QSignalSpy handled(help, &HelpWindow::pageHandled);
  ASSERT_TRUE(handled.wait(20000));
  EXPECT_TRUE(help->isVisible());
  QString body;
  // The script's result arrives through a callback that writes to these locals by reference; the
  // flag tells an empty body from no answer yet.
  bool done = false;
  help->view()->page()->runJavaScript(QStringLiteral("document.body.innerHTML"), [&](const QVariant& v) {
    body = v.toString();
    done = true;
  });
  ASSERT_TRUE(uitest::waitUntil([&] { return done; }));
  EXPECT_TRUE(body.contains(QStringLiteral("<strong>Confirmation</strong>"))) << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("70412")));
  // The time is not in the reply's XML, so finding it shows that EFileTimeStamp reached the page.
  EXPECT_TRUE(body.contains(QStringLiteral("2018-03-20 10:00:00")));
  // Showing a stored reply records nothing.
  EXPECT_EQ(t.e().getText("returnNetfiled", "ID", 0), "");
}

}  // namespace
}  // namespace qbl
