// The Qt HTTPS client on its own: what it sends, whom it trusts, where it
// will not follow, and how long it waits.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "efile/soap.h"
#include "net/https.h"
#include "tests/peers/filingpeer.h"

namespace qbl::net {
namespace {

using peers::FilingPeer;
using peers::HttpResponse;
using peers::TlsPeer;

// Posts and waits for the answer.
efile::HttpReply post(QtHttpsClient& client, const efile::SoapRequest& request) {
  std::optional<efile::HttpReply> reply;
  auto pending = client.post(request, [&reply](efile::HttpReply r) { reply = std::move(r); });
  EXPECT_TRUE(waitUntil([&reply] { return reply.has_value(); }, 30000));
  return reply.value_or(efile::HttpReply{});
}

efile::SoapRequest returnRequest(const QString& origin, std::string body) {
  return *efile::filingRequest(2, origin.toStdString(), std::move(body));
}

QtHttpsClient trustingTestCa(int timeoutMs = 30000) {
  return QtHttpsClient([] { return TlsPeer::caFile().toStdString(); }, timeoutMs);
}

// A name with "é": two bytes in UTF-8, and Content-Length counts bytes.
TEST(HttpsClient, SendsTheFieldsInOrderWithTheByteLength) {
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  QtHttpsClient client = trustingTestCa();
  const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><n>Hélène</n></r>";
  const efile::HttpReply r = post(client, returnRequest(peer.origin(), body));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(peer.problems().isEmpty()) << peer.problems().join('\n').toStdString();
  ASSERT_EQ(peer.tls().requests().size(), 1u);
  EXPECT_EQ(peer.tls().requests()[0].header("Content-Length"), QByteArray::number(qsizetype(body.size())));
  EXPECT_EQ(peer.tls().requests()[0].body.toStdString(), body);
}

// A reply past the limit is dropped, whether its length is declared or it
// just keeps coming: the client answers with the failure, never the body.
TEST(HttpsClient, ReplyPastTheLimitIsDropped) {
  for (const bool sayLength : {true, false}) {
    SCOPED_TRACE(sayLength ? "declared length" : "streamed until closed");
    FilingPeer peer;
    ASSERT_TRUE(peer.start());
    peer.tls().handler = [sayLength](const peers::HttpRequest&) {
      HttpResponse r;
      r.body = FilingPeer::confirmationReply("70412");
      r.body.append(QByteArray(static_cast<qsizetype>(efile::kMaxReplyBytes), ' '));
      r.sayLength = sayLength;
      return r;
    };
    QtHttpsClient client = trustingTestCa();
    const efile::HttpReply r = post(client, returnRequest(peer.origin(), "<r/>"));
    EXPECT_EQ(r.error, efile::kReplyTooLarge);
    EXPECT_EQ(r.body, "");
  }
  // At the limit itself the reply is read whole.
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  peer.tls().handler = [](const peers::HttpRequest&) {
    HttpResponse r;
    r.body = QByteArray(static_cast<qsizetype>(efile::kMaxReplyBytes), ' ');
    r.sayLength = false;
    return r;
  };
  QtHttpsClient client = trustingTestCa();
  const efile::HttpReply r = post(client, returnRequest(peer.origin(), "<r/>"));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.body.size(), static_cast<std::size_t>(efile::kMaxReplyBytes));
}

// Only the test CA's server is trusted, and only because the setting names it.
TEST(HttpsClient, TrustComesFromTheSystemAndTheCaFileOnly) {
  struct Case {
    const char* name;
    const char* certificate;
    QString caFile;
    bool answered;
  };
  QTemporaryDir dir;
  const Case cases[] = {
      {"test CA named", "server", TlsPeer::caFile(), true},
      {"no CA file", "server", QString(), false},
      {"other CA's server", "other-server", TlsPeer::caFile(), false},
      {"CA file unreadable", "server", dir.path() + QStringLiteral("/missing.pem"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilingPeer peer{QString::fromLatin1(c.certificate)};
    ASSERT_TRUE(peer.start());
    const std::string ca = c.caFile.toStdString();
    QtHttpsClient client([ca] { return ca; });
    const efile::HttpReply r = post(client, returnRequest(peer.origin(), "<?xml version=\"1.0\"?><r/>"));
    EXPECT_EQ(r.error.empty(), c.answered) << r.error;
    EXPECT_EQ(peer.tls().requests().size(), c.answered ? 1u : 0u);
  }
}

// A redirect to another host is not followed: the request and its password
// go nowhere else.
TEST(HttpsClient, RedirectToAnotherHostIsNotFollowed) {
  FilingPeer elsewhere;
  ASSERT_TRUE(elsewhere.start());
  TlsPeer first;
  first.handler = [&elsewhere](const peers::HttpRequest&) {
    HttpResponse r;
    r.status = 307;
    r.reason = "Temporary Redirect";
    r.contentType = "text/plain";
    // localhost is another host name than 127.0.0.1, with a certificate as valid.
    r.headers.emplace_back("Location", QStringLiteral("https://localhost:%1/ebci/pfeo/ws/services/FileReturnService")
                                           .arg(elsewhere.tls().port())
                                           .toLatin1());
    return r;
  };
  ASSERT_TRUE(first.start());
  QtHttpsClient client = trustingTestCa();
  const efile::HttpReply r = post(client, returnRequest(first.origin(), "<?xml version=\"1.0\"?><r/>"));
  EXPECT_EQ(first.requests().size(), 1u);
  EXPECT_TRUE(elsewhere.tls().requests().empty());
  EXPECT_TRUE(r.status == 307 || !r.error.empty()) << r.status;
}

// A server that takes the connection and never answers ends the wait.
TEST(HttpsClient, SilentServerTimesOut) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&silent, &QTcpServer::newConnection, [&silent] {
    while (QTcpSocket* s = silent.nextPendingConnection()) s->setParent(&silent);
  });
  QtHttpsClient client = trustingTestCa(300);
  const efile::HttpReply r =
      post(client, returnRequest(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()), "<r/>"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "The server did not answer in time.");
}

TEST(HttpsClient, OnlyHttpsAddressesArePosted) {
  QtHttpsClient client = trustingTestCa();
  const efile::HttpReply r = post(client, returnRequest(QStringLiteral("http://127.0.0.1:9"), "<r/>"));
  EXPECT_EQ(r.error, "The service address is not an https address.");
}

}  // namespace
}  // namespace qbl::net
