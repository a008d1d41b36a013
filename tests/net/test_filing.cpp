// The filing send road end to end: the real Qt HTTPS client posts the
// request of a reviewed return to the filing stand-in on 127.0.0.1, and the
// reply is recorded and shown, or refused with the alert the preparer sees.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "efile/actions.h"
#include "efile/reply.h"
#include "efile/sending.h"
#include "efile/settings.h"
#include "efile/transport.h"
#include "net/https.h"
#include "tests/efile/document_fixture.h"
#include "tests/peers/filingpeer.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;
using peers::FilingPeer;
using peers::TlsPeer;
using test::EfileReturn;
using test::readAll;
using test::TempDir;

constexpr const char* kEfilerNumber = "A1B2C";
constexpr const char* kEfilerPassword = "Zq7SecretEfilePw";

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FilingRoad : public ::testing::Test {
 protected:
  TempDir dir;
  EfileReturn r;
  EfileActions actions{r.e};
  FilingSender sender{r.e};
  int saves = 0;
  std::optional<FilingReply> shown;

  void SetUp() override {
    EfilerInfo info;
    info.efilerNum = kEfilerNumber;
    info.password = kEfilerPassword;
    ASSERT_TRUE(info.save(r.e));
    r.ontarioEmployee("52000");
    r.markReviewed();
    net::installQtNetwork(r.e);
    sender.userDir = (dir.path / "user").string();
    sender.save = [this] {
      ++saves;
      r.e.saved = true;
      return true;
    };
    sender.showResult = [this](const FilingReply& reply) { shown = reply; };
    connectSender(actions, sender);
  }
  void TearDown() override { network() = {}; }

  // The services at the peer, trusting the test CA.
  void useServices(const FilingPeer& peer) {
    ASSERT_FALSE(setSetting(r.e, "craServiceURL", peer.origin().toStdString()));
    ASSERT_FALSE(setSetting(r.e, "craCAFile", TlsPeer::caFile().toStdString()));
  }
  // File > EFile the return, the question answered Yes, until the reply is in.
  // The question is the action's own; the alerts left are the send's.
  void sendReturn() {
    r.platform.answer(AnswerYes);
    actions.output_netfileXML(2);
    ASSERT_FALSE(r.platform.alerts.empty());
    EXPECT_EQ(r.platform.alerts[0], kEfileQuestion);
    ASSERT_TRUE(network().waitUntil([this] { return !sender.busy(); }, 30000));
    r.platform.alerts.erase(r.platform.alerts.begin());
  }
  std::string id(const char* field) { return r.e.getText(field, "ID", 0); }
};

TEST_F(FilingRoad, ConfirmationIsRecordedSavedAndShown) {
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  useServices(peer);
  sendReturn();

  EXPECT_TRUE(peer.problems().isEmpty()) << peer.problems().join('\n').toStdString();
  ASSERT_EQ(peer.tls().requests().size(), 1u);
  const peers::HttpRequest& req = peer.tls().requests()[0];
  EXPECT_EQ(req.target, "/ebci/pfeo/ws/services/FileReturnService");
  const std::string body = req.body.toStdString();
  EXPECT_NE(body.find(std::string(">") + kEfilerNumber + "<"), std::string::npos);
  EXPECT_NE(body.find(std::string(">") + kEfilerPassword + "<"), std::string::npos);

  EXPECT_TRUE(r.platform.alerts.empty()) << r.platform.alerts[0];
  EXPECT_TRUE(sender.receivedOK());
  EXPECT_EQ(id("returnNetfiled"), "2018-03-20");
  EXPECT_EQ(r.e.current().EFileTimeStamp, "2018-03-20 10:00:00");
  EXPECT_EQ(r.e.current().EFileXML, FilingPeer::confirmationReply("70412").toStdString());
  EXPECT_EQ(saves, 1);
  ASSERT_TRUE(shown);
  const std::string page = soapResultHtml(*shown);
  EXPECT_NE(page.find("<strong>Confirmation</strong>"), std::string::npos);
  EXPECT_NE(page.find("70412"), std::string::npos);
  // The status line said what went out, and was cleared after.
  EXPECT_NE(std::find(r.platform.statuses.begin(), r.platform.statuses.end(), "Sending tax return to CRA..."),
            r.platform.statuses.end());
  EXPECT_EQ(r.platform.statuses.back(), "");
}

TEST_F(FilingRoad, RequestCopyIsTheOwnersAloneAndMasked) {
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  useServices(peer);
  sendReturn();

  const fs::path copy = dir.path / "user" / "wservice" / "soapmsg.xml";
  struct stat st{};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string text = readAll(copy);
  EXPECT_EQ(text.find(kEfilerPassword), std::string::npos);
  EXPECT_NE(text.find(std::string(">") + kEfilerNumber + "<"), std::string::npos);
  EXPECT_NE(text.find("****"), std::string::npos);
  // Nothing lands in the data folder the program runs from.
  EXPECT_FALSE(fs::exists(helpDir(r.e) + "wservice/soapmsg.xml"));
}

TEST_F(FilingRoad, RejectionShowsSixteenErrorsAndRecordsNothing) {
  FilingPeer peer;
  peer.answer = FilingPeer::Answer::Rejection;
  peer.rejectionErrors = 18;
  ASSERT_TRUE(peer.start());
  useServices(peer);
  sendReturn();

  EXPECT_TRUE(r.platform.alerts.empty());
  ASSERT_TRUE(shown);
  const std::string page = soapResultHtml(*shown);
  EXPECT_NE(page.find("Rejection"), std::string::npos);
  EXPECT_EQ(count(page, "Error code:"), 16);
  EXPECT_EQ(id("returnNetfiled"), "");
  EXPECT_EQ(r.e.current().EFileXML, "");
  EXPECT_EQ(saves, 0);
}

// Answers that open no page: each shows one alert and records nothing.
TEST_F(FilingRoad, FailuresShowTheirAlertAndRecordNothing) {
  struct Case {
    const char* name;
    FilingPeer::Answer answer;
    const char* certificate;
    std::string alertStart;
  };
  const Case cases[] = {
      {"SOAP fault", FilingPeer::Answer::Fault, "server", "Soap fault: soapenv:Server: Service unavailable"},
      {"plain 503", FilingPeer::Answer::PlainError, "server",
       "Connection Error: the server answered with HTTP status 503."},
      {"untrusted certificate", FilingPeer::Answer::Confirmation, "other-server", "Connection Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.platform.alerts.clear();
    shown.reset();
    FilingPeer peer{QString::fromLatin1(c.certificate)};
    peer.answer = c.answer;
    ASSERT_TRUE(peer.start());
    useServices(peer);
    sendReturn();

    ASSERT_EQ(r.platform.alerts.size(), 1u);
    EXPECT_EQ(r.platform.alerts[0].rfind(c.alertStart, 0), 0u) << r.platform.alerts[0];
    EXPECT_FALSE(sender.receivedOK());
    EXPECT_FALSE(shown);
    EXPECT_EQ(id("returnNetfiled"), "");
    EXPECT_EQ(r.e.current().EFileXML, "");
    EXPECT_EQ(saves, 0);
  }
}

// The untrusted server never sees the request: the client stops at the
// handshake, before the password leaves.
TEST_F(FilingRoad, UntrustedServerGetsNoRequest) {
  FilingPeer peer{QStringLiteral("other-server")};
  ASSERT_TRUE(peer.start());
  useServices(peer);
  sendReturn();
  EXPECT_TRUE(peer.tls().requests().empty());
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_NE(r.platform.alerts[0].find("Connection Error: "), std::string::npos);
}

TEST_F(FilingRoad, RefusedConnectionIsAConnectionError) {
  quint16 port = 0;
  {
    FilingPeer gone;
    ASSERT_TRUE(gone.start());
    port = gone.tls().port();
  }
  ASSERT_FALSE(setSetting(r.e, "craServiceURL", "https://127.0.0.1:" + std::to_string(port)));
  sendReturn();
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0].rfind("Connection Error: ", 0), 0u);
  EXPECT_EQ(r.e.current().EFileXML, "");
}

TEST_F(FilingRoad, WithoutNetworkNothingIsSent) {
  network() = {};
  r.platform.answer(AnswerYes);
  actions.output_netfileXML(2);
  EXPECT_EQ(actions.lastSendResult, kNotConnected);
  EXPECT_FALSE(fs::exists(dir.path / "user" / "wservice" / "soapmsg.xml"));
}

TEST_F(FilingRoad, MissingPasswordStopsBeforeTheRequest) {
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  useServices(peer);
  EfilerInfo info = EfilerInfo::load(r.e);
  info.password.clear();
  ASSERT_TRUE(info.save(r.e));
  sendReturn();
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], kNoEfilerInfo);
  EXPECT_TRUE(peer.tls().requests().empty());
}

// The T1013 waits for the taxpayer's signature: No sends nothing.
TEST_F(FilingRoad, T1013QuestionAnsweredNoSendsNothing) {
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  useServices(peer);
  actions.netfileMethod = 22;
  r.platform.answer(AnswerNo);
  EXPECT_EQ(sender.sendToCRA(actions), "");
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], kT1013Question);
  EXPECT_FALSE(sender.busy());
  EXPECT_FALSE(fs::exists(dir.path / "user" / "wservice" / "soapmsgT1013.xml"));
}

}  // namespace
}  // namespace qbl::efile
