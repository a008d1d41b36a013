// build/qbl's send road against the filing stand-in: the script of
// a reviewed single Ontario return, answered Yes and sent; the confirmation
// is on the return, in the file it was saved to, and shown again from there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "efile/transport.h"
#include "tests/net/qblrun.h"
#include "tests/peers/filingpeer.h"

namespace qbl {
namespace {

using peers::FilingPeer;
using peers::TlsPeer;

// On March 20, 2018, the single Ontario employee with T4 box 14 of 52,000,
// reviewed clean; then saved to RET so a confirmation has a file to go to.
QString script(const QString& origin, const QString& home, const QString& tail) {
  return QStringLiteral(
             "clock 2018-03-20 10:00\n"
             "setting EfilerInfo.efilerNum A1B2C\n"
             "setting EfilerInfo.password Zq7SecretEfilePw\n"
             "setting craServiceURL %1\n"
             "setting craCAFile %2\n")
             .arg(origin, TlsPeer::caFile()) +
         test::reviewedReturnScript() + QStringLiteral("save %1/RET.X17\n").arg(home) + tail;
}

QString writeScript(const QString& dir, const QString& text) {
  const QString path = dir + QStringLiteral("/send.qbl");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
  return path;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The result line the driver printed, or empty.
std::string resultLine(const std::string& out, std::size_t from = 0) {
  const auto at = out.find("result: ", from);
  if (at == std::string::npos) return {};
  return out.substr(at, out.find('\n', at) - at);
}

TEST(QblSend, ConfirmationIsRecordedSavedAndShownAgainAfterReopening) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  const QString text = script(peer.origin(), home.path(),
                              QStringLiteral("answer yes\n"
                                             "efile send\n"
                                             "get ID returnNetfiled\n"
                                             "new\n"
                                             "get ID returnNetfiled\n"
                                             "open %1/RET.X17\n"
                                             "get ID returnNetfiled\n"
                                             "efile result\n")
                                  .arg(home.path()));
  const test::QblRun run = test::runQbl(writeScript(home.path(), text), home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(peer.problems().isEmpty()) << peer.problems().join('\n').toStdString();
  EXPECT_EQ(peer.tls().requests().size(), 1u);
  // Past the send question nothing was alerted.
  const auto asked = run.out.find("Continue?\n");
  ASSERT_NE(asked, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("alert:", asked), std::string::npos) << run.out;

  const std::string sent = resultLine(run.out);
  EXPECT_NE(sent.find("<strong>Confirmation</strong>"), std::string::npos) << run.out;
  EXPECT_NE(sent.find("70412"), std::string::npos);
  // One line: the page's line breaks are written as \n.
  EXPECT_NE(sent.find("</p>\\n"), std::string::npos);
  // Dated on the return, saved with it, and gone with "new" until reopened.
  EXPECT_EQ(count(run.out, "ID#0 returnNetfiled\t2018-03-20"), 2) << run.out;
  EXPECT_EQ(count(run.out, "ID#0 returnNetfiled\t\t"), 1) << run.out;
  // The stored reply shows the same page under its stored stamp.
  const std::string again = resultLine(run.out, run.out.find(sent) + sent.size());
  EXPECT_EQ(again, sent);
}

// A rejection shows its page and leaves the return undated.
TEST(QblSend, RejectionShowsItsErrorsAndDatesNothing) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  FilingPeer peer;
  peer.answer = FilingPeer::Answer::Rejection;
  ASSERT_TRUE(peer.start());
  const QString text =
      script(peer.origin(), home.path(), QStringLiteral("answer yes\nefile send\nget ID returnNetfiled\n"));
  const test::QblRun run = test::runQbl(writeScript(home.path(), text), home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string page = resultLine(run.out);
  EXPECT_NE(page.find("Rejection"), std::string::npos) << run.out;
  EXPECT_EQ(count(page, "Error code:"), 16);
  EXPECT_NE(run.out.find("ID#0 returnNetfiled\t\t"), std::string::npos) << run.out;
}

// Alerts that stop the road print as the driver prints every alert.
TEST(QblSend, FaultAndUntrustedServerPrintTheirAlerts) {
  struct Case {
    const char* name;
    const char* certificate;
    FilingPeer::Answer answer;
    const char* alert;
  };
  const Case cases[] = {
      {"fault", "server", FilingPeer::Answer::Fault, "alert: Soap fault: soapenv:Server: Service unavailable\n"},
      {"untrusted", "other-server", FilingPeer::Answer::Confirmation, "alert: Connection Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FilingPeer peer{QString::fromLatin1(c.certificate)};
    peer.answer = c.answer;
    ASSERT_TRUE(peer.start());
    const QString text = script(peer.origin(), home.path(), QStringLiteral("answer yes\nefile send\n"));
    const test::QblRun run = test::runQbl(writeScript(home.path(), text), home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(c.alert), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("result:"), std::string::npos) << run.out;
  }
}

// A reply past the size no CRA reply reaches is not read: the send alerts,
// nothing is recorded and the return stays unfiled.
TEST(QblSend, OversizedReplyIsDroppedAndRecordsNothing) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  peer.tls().handler = [](const peers::HttpRequest&) {
    peers::HttpResponse r;
    // A confirmation padded past the limit: read whole, it would be filed.
    r.body = FilingPeer::confirmationReply("70412");
    r.body.append(QByteArray(static_cast<int>(efile::kMaxReplyBytes), ' '));
    return r;
  };
  const QString text = script(peer.origin(), home.path(),
                              QStringLiteral("answer yes\nefile send\nget ID returnNetfiled\nefile result\n"));
  const test::QblRun run = test::runQbl(writeScript(home.path(), text), home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(peer.tls().requests().size(), 1u);
  EXPECT_NE(run.out.find(std::string("alert: Connection Error: ") + efile::kReplyTooLarge + "\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Confirmation</strong>"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ID#0 returnNetfiled\t\t"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qbl
