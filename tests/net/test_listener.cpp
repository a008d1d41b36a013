// The sign-in listener as a browser meets it: only "GET /?t=TOKEN" is acted
// on, once per new token; everything else is refused without acting, and the
// listener is reachable on the loopback address only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/taxdataflow.h"
#include "net/https.h"
#include "net/listener.h"
#include "tests/peers/browserpeer.h"
#include "tests/peers/timepeer.h"

namespace qbl::net {
namespace {

using peers::BrowserPeer;

class Listener : public ::testing::Test {
 protected:
  SignInListenerQt listener{efile::authorizedPage("https://127.0.0.1:9")};
  std::vector<std::string> tokens;
  quint16 port = 0;

  void SetUp() override {
    port = peers::TimePeer::closedPort();
    ASSERT_GE(port, 1024);
    ASSERT_TRUE(listener.listen(port, [this](const std::string& t) { tokens.push_back(t); }));
  }
  // Sends the bytes; the listener's answer.
  BrowserPeer* send(const QByteArray& raw) {
    auto* b = new BrowserPeer(&owner);
    b->send(port, raw);
    EXPECT_TRUE(waitUntil([b] { return b->finished(); }, 20000));
    return b;
  }
  BrowserPeer* get(const QByteArray& target) {
    return send("GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
  }
  QObject owner;
};

TEST_F(Listener, BoundToLoopbackOnly) {
  EXPECT_EQ(listener.boundAddress(), "127.0.0.1");
  EXPECT_EQ(listener.port(), port);
  SignInListenerQt low{""};
  EXPECT_FALSE(low.listen(80, [](const std::string&) {}));
}

TEST_F(Listener, RedirectWithTokenIsAuthorized) {
  BrowserPeer* b = get("/?t=A1b2-C3.d_~%2B%2F%3D");
  EXPECT_EQ(b->status(), 200);
  EXPECT_TRUE(b->body().contains("<h1>Authorized</h1>"));
  EXPECT_TRUE(b->body().contains("https://127.0.0.1:9/gol-ged/awsc/tdd/auth/pub/js/cra.js"));
  EXPECT_EQ(tokens, std::vector<std::string>{"A1b2-C3.d_~+/="});
}

TEST_F(Listener, EverythingElseIsRefusedWithoutActing) {
  struct Case {
    const char* name;
    QByteArray raw;
    int status;
  };
  const QByteArray longToken(kMaxToken + 1, 'a');
  const QByteArray bigHeader = "GET /?t=ok HTTP/1.1\r\nX-Fill: " + QByteArray(kMaxRequestHeader, 'x') + "\r\n\r\n";
  const Case cases[] = {
      {"POST", "POST /?t=abc HTTP/1.1\r\nHost: localhost\r\n\r\n", 400},
      {"HEAD", "HEAD /?t=abc HTTP/1.1\r\n\r\n", 400},
      {"other path", "GET /favicon.ico HTTP/1.1\r\n\r\n", 404},
      {"root", "GET / HTTP/1.1\r\n\r\n", 404},
      {"other key", "GET /?x=abc HTTP/1.1\r\n\r\n", 404},
      {"empty token", "GET /?t= HTTP/1.1\r\n\r\n", 400},
      {"token too long", "GET /?t=" + longToken + " HTTP/1.1\r\n\r\n", 400},
      {"more keys", "GET /?t=abc&u=1 HTTP/1.1\r\n\r\n", 400},
      {"blank inside", "GET /?t=a%20b HTTP/1.1\r\n\r\n", 400},
      {"not HTTP", "GET /?t=abc\r\n\r\n", 400},
      {"absolute target", "GET http://evil/?t=abc HTTP/1.1\r\n\r\n", 400},
      {"header too big", bigHeader, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserPeer* b = send(c.raw);
    EXPECT_EQ(b->status(), c.status);
    EXPECT_FALSE(b->body().contains("Authorized"));
  }
  EXPECT_TRUE(tokens.empty());
}

TEST_F(Listener, OneStepPerNewToken) {
  for (const char* target : {"/?t=first", "/?t=first", "/?t=second", "/?t=second"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(get(target)->status(), 200);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Listener, ClosedListenerTakesNoMore) {
  listener.close();
  BrowserPeer* b = get("/?t=late");
  EXPECT_EQ(b->status(), 0);
  EXPECT_TRUE(tokens.empty());
}

}  // namespace
}  // namespace qbl::net
