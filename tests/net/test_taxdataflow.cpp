// The download road end to end on 127.0.0.1: time query, stage request to
// the tax-data stand-in, the sign-in with the browser stand-in coming back
// to the listener, then get requests until the data is delivered, stored on
// the return and saved. Cancel stops the polls; the polls stop by themselves
// after their cap.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "efile/settings.h"
#include "efile/taxdata.h"
#include "efile/taxdataflow.h"
#include "efile/tdimport.h"
#include "efile/transport.h"
#include "files/returnwriter.h"
#include "net/https.h"
#include "net/listener.h"
#include "tests/efile/document_fixture.h"
#include "tests/net/qblrun.h"
#include "tests/peers/browserpeer.h"
#include "tests/peers/tddpeer.h"
#include "tests/peers/timepeer.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;
using peers::BrowserPeer;
using peers::TddPeer;
using peers::TimePeer;
using test::EfileReturn;
using test::readAll;
using test::TempDir;

constexpr const char* kServicePassword = "Qb1TestPassw0rdForCRAServices017";

// The tax data of the SIN 046454286, as the delivered reply carries it
// after its return code.
const QByteArray kTaxData =
    "<TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>"
    "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2</SINDigest></Individual></Header>"
    "<Slips><Slip type=\"T4\"><Issuer>Maple Foods Ltd</Issuer><Box code=\"14\">52000.00</Box></Slip></Slips>"
    "</TaxData>";

class Road : public ::testing::Test {
 protected:
  TempDir dir;
  EfileReturn r;
  TddPeer peer{kServicePassword};
  TimePeer time;
  BrowserPeer browser;
  std::unique_ptr<TaxDataFlow> flow;
  quint16 port = 0;
  int saves = 0, sheetOpened = 0, sheetClosed = 0;
  std::vector<std::string> browserUrls;

  void SetUp() override {
    r.ontarioEmployee("52000");
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(time.start());
    peer.delivered = kTaxData;
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"craServiceURL", peer.origin().toStdString()},
          {"craCAFile", peers::TlsPeer::caFile().toStdString()},
          {"craSignInURL", "https://127.0.0.1:9"},
          {"timeServer1", "127.0.0.1:" + std::to_string(TimePeer::closedPort())},
          {"timeServer2", time.address()},
          {"craServicePassword", kServicePassword}})
      ASSERT_FALSE(setSetting(r.e, key, value)) << key;
    net::installQtNetwork(r.e);
    net::installSignInNetwork(r.e);
    TaxDataFlow::Options o;
    o.timeQueryTimeoutMs = 2000;
    o.pollIntervalMs = 1;
    o.maxPolls = 5;
    flow = std::make_unique<TaxDataFlow>(
        r.e, TaxDataFolders{r.e.dataDir() + "/config/HelpFiles", (dir.path / "user").string()}, o);
    flow->save = [this] {
      ++saves;
      r.e.saved = true;
      return true;
    };
    flow->openSignInSheet = [this] { ++sheetOpened; };
    flow->closeSignInSheet = [this] { ++sheetClosed; };
    // The CRA's sign-in, played by the browser: it comes back to the
    // listener with the token of the signed-in session.
    flow->openBrowser = [this](const std::string& url) {
      browserUrls.push_back(url);
      browser.get(port, "/?t=" + peer.signInToken);
    };
    port = TimePeer::closedPort();
  }
  void TearDown() override {
    flow.reset();
    network() = {};
  }
  bool waitFor(const std::function<bool()>& done) { return network().waitUntil(done, 30000); }
  // From the menu to the open sign-in sheet.
  void toSignIn() {
    ASSERT_TRUE(flow->start(TddService::TaxData));
    ASSERT_TRUE(waitFor([this] { return flow->road() != TddRoad::StageTime && flow->road() != TddRoad::Staging; }));
    ASSERT_EQ(flow->road(), TddRoad::SignIn) << (r.platform.alerts.empty() ? "" : r.platform.alerts.back());
    ASSERT_EQ(sheetOpened, 1);
  }
};

TEST_F(Road, NotReadyThenDeliveredIsStoredAndSaved) {
  toSignIn();
  ASSERT_TRUE(flow->connect(port));
  ASSERT_TRUE(waitFor([this] { return !flow->busy(); }));

  EXPECT_TRUE(peer.problems().isEmpty()) << peer.problems().join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(peer.stages(), 1);
  EXPECT_EQ(peer.gets(), 2);  // 10, then 20
  // The signed address carried the stage token; the browser got its page.
  ASSERT_EQ(browserUrls.size(), 1u);
  EXPECT_EQ(BrowserPeer::tokenOf(browserUrls[0]), peer.stageToken.toStdString());
  EXPECT_TRUE(waitFor([this] { return browser.finished(); }));
  EXPECT_EQ(browser.status(), 200);

  const Taxpayer& t = r.e.current();
  EXPECT_NE(t.AFRXML.find("<ReturnCode>20</ReturnCode><TaxData>"), std::string::npos);
  EXPECT_EQ(t.AFRTimeStamp, "2018-03-20 10:00:00");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(sheetClosed, 1);
  EXPECT_EQ(flow->listenerPort(), 0);  // the listener is gone
  ASSERT_FALSE(r.platform.alerts.empty());
  EXPECT_EQ(r.platform.alerts.back(),
            "Tax data has been downloaded from CRA. Please use menu Tax Return->Auto-Fill My Return->Import CRA Data "
            "to import it to the tax return.");
  // The stored reply is the return's own: its page is made.
  EXPECT_EQ(readXMLTDDFile(r.e, {r.e.dataDir() + "/config/HelpFiles", (dir.path / "user").string()}), 0);

  // The request copies are the user's alone and show no secret.
  for (const char* copy : {"cratdd/stageTDDMsg.xml", "cratdd/getTDDMsg.xml"}) {
    SCOPED_TRACE(copy);
    const fs::path p = dir.path / "user" / copy;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = readAll(p);
    EXPECT_EQ(text.find(kServicePassword), std::string::npos);
    EXPECT_EQ(text.find(peer.signInToken.toStdString()), std::string::npos);
  }
  // Nor does the status line.
  for (const std::string& s : r.platform.statuses) {
    EXPECT_EQ(s.find(peer.signInToken.toStdString()), std::string::npos) << s;
    EXPECT_EQ(s.find(peer.stageToken.toStdString()), std::string::npos) << s;
  }
}

TEST_F(Road, CancelStopsPolling) {
  // A fake timer: the test decides when a poll's wait is over.
  struct Handle : PendingRequest {
    bool* cancelled;
    explicit Handle(bool* c) : cancelled(c) {}
    void cancel() override { *cancelled = true; }
    ~Handle() override { *cancelled = true; }
  };
  std::vector<std::function<void()>> waits;
  bool cancelled = false;
  network().startTimer = [&](int, std::function<void()> fire) -> std::unique_ptr<PendingRequest> {
    waits.push_back(std::move(fire));
    cancelled = false;
    return std::make_unique<Handle>(&cancelled);
  };
  peer.getCodes = {"10"};  // never ready
  toSignIn();
  ASSERT_TRUE(flow->connect(port));
  ASSERT_TRUE(waitFor([&] { return waits.size() == 1; }));
  EXPECT_EQ(flow->road(), TddRoad::PollWait);
  EXPECT_EQ(peer.gets(), 1);

  flow->cancel();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(flow->road(), TddRoad::Idle);
  EXPECT_EQ(flow->listenerPort(), 0);
  // A wait that fires all the same starts nothing.
  waits[0]();
  EXPECT_EQ(flow->road(), TddRoad::Idle);
  EXPECT_TRUE(r.e.current().AFRXML.empty());
  EXPECT_EQ(saves, 0);
}

TEST_F(Road, PollsStopAtTheirCap) {
  peer.getCodes = {"0"};  // not ready, ever
  toSignIn();
  ASSERT_TRUE(flow->connect(port));
  ASSERT_TRUE(waitFor([this] { return !flow->busy(); }));
  EXPECT_EQ(peer.gets(), 1 + 5);  // the redirect's get, then the five polls
  EXPECT_EQ(r.platform.alerts.back(), kTooManyPolls);
  EXPECT_EQ(sheetClosed, 1);
  EXPECT_TRUE(r.e.current().AFRXML.empty());
}

TEST_F(Road, NoticeRoadEndsOnItsResult) {
  struct Case {
    const char* name;
    QByteArray result;  // what follows return code 20
    const char* page;   // the help page shown; "" none
    bool stored;
  };
  const Case cases[] = {
      {"no notice", "<R><S><T>NO_DATA</T></S><M/></R>", "enoa/noData.html", false},
      {"a message", "<R><S><T>FOUND</T></S><M><Msg><C>7</C><E>Not yet</E><F>Pas encore</F></Msg></M></R>",
       "enoa/enoaResult.html", false},
      {"the notice", "<R><S><T>FOUND</T></S><M><T1Notice><A/><B/></T1Notice></M></R>", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TddPeer notice{kServicePassword, TddPeer::Service::Notice};
    ASSERT_TRUE(notice.start());
    notice.getCodes = {"20"};
    notice.delivered = c.result;
    ASSERT_FALSE(setSetting(r.e, "craServiceURL", notice.origin().toStdString()));
    r.e.current().ENOAXML.clear();
    std::vector<std::string> pages;
    flow->showHelpPage = [&pages](const std::string& page) { pages.push_back(page); };
    flow->openBrowser = [this, &notice](const std::string&) { browser.get(port, "/?t=" + notice.signInToken); };
    sheetOpened = sheetClosed = 0;
    ASSERT_TRUE(flow->start(TddService::Notice));
    ASSERT_TRUE(waitFor([this] { return flow->road() == TddRoad::SignIn || !flow->busy(); }));
    ASSERT_TRUE(flow->connect(port));
    ASSERT_TRUE(waitFor([this] { return !flow->busy(); }));
    EXPECT_TRUE(notice.problems().isEmpty()) << notice.problems().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(pages, *c.page ? std::vector<std::string>{c.page} : std::vector<std::string>{});
    EXPECT_EQ(!r.e.current().ENOAXML.empty(), c.stored);
    EXPECT_EQ(sheetClosed, 1);
    // The result page is filled from the reply's message.
    if (std::string(c.page) == "enoa/enoaResult.html") EXPECT_EQ(flow->lastReply().msgTextFr, "Pas encore");
    ASSERT_TRUE(waitFor([this] { return browser.finished(); }));
  }
}

TEST_F(Road, NoSinNoRequest) {
  r.enter("ID", "SIN", "");
  ASSERT_TRUE(flow->start(TddService::TaxData));
  ASSERT_TRUE(waitFor([this] { return !flow->busy(); }));
  EXPECT_EQ(r.platform.alerts.back(), kNoSin);
  EXPECT_EQ(peer.stages(), 0);
  EXPECT_EQ(sheetOpened, 0);
}

// build/qbl's road (its polls wait the 5 seconds): the download confirmed, the sheet connected on the
// port, the headless browser back with the address's token; the delivered
// data is stored and the recording's file saved with it.
TEST(QblRoad, DownloadStoresAndSaves) {
  TddPeer peer{kServicePassword};
  ASSERT_TRUE(peer.start());
  peer.delivered = kTaxData;
  peer.signInToken = peer.stageToken;
  TimePeer time;
  ASSERT_TRUE(time.start());
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string saved = home.filePath(QStringLiteral("road.X17")).toStdString();
  const QString script = home.filePath(QStringLiteral("road.qbl"));
  {
    std::ofstream out(script.toStdString());
    out << "clock 2018-03-20 10:00\n"
        << "set ID SIN 046454286\n"
        << "setting craServiceURL " << peer.origin().toStdString() << "\n"
        << "setting craCAFile " << peers::TlsPeer::caFile().toStdString() << "\n"
        << "setting craSignInURL https://127.0.0.1:9\n"
        << "setting timeServer1 127.0.0.1:" << TimePeer::closedPort() << "\n"
        << "setting timeServer2 " << time.address() << "\n"
        << "setting craServicePassword " << kServicePassword << "\n"
        << "save " << saved << "\n"
        << "tdd download " << TimePeer::closedPort() << "\n";
  }
  const qbl::test::QblRun run = qbl::test::runQbl(script, home.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(peer.problems().isEmpty()) << peer.problems().join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(peer.gets(), 2);
  EXPECT_EQ(run.out,
            "alert: " + std::string(kTddConfirm) + "\n[OK] [Cancel]\n"
            "alert: Tax data has been downloaded from CRA. Please use menu Tax Return->Auto-Fill My Return->Import CRA "
            "Data to import it to the tax return.\n"
            "tdd: stored\n");
  EXPECT_NE(readAll(saved).find("SINDigest"), std::string::npos);
  // Neither the token nor the password reaches the output.
  for (const std::string& text : {run.out, run.err}) {
    EXPECT_EQ(text.find(peer.stageToken.toStdString()), std::string::npos);
    EXPECT_EQ(text.find(kServicePassword), std::string::npos);
  }
}

// The driver's script of a download saved to PATH: the settings of the
// stand-ins, then `head` (a save or an open), then the download.
std::string downloadScript(const TddPeer& peer, const TimePeer& time, const std::string& head) {
  std::ostringstream out;
  out << "clock 2018-03-20 10:00\n"
      << "setting craServiceURL " << peer.origin().toStdString() << "\n"
      << "setting craCAFile " << peers::TlsPeer::caFile().toStdString() << "\n"
      << "setting craSignInURL https://127.0.0.1:9\n"
      << "setting timeServer1 127.0.0.1:" << TimePeer::closedPort() << "\n"
      << "setting timeServer2 " << time.address() << "\n"
      << "setting craServicePassword " << kServicePassword << "\n"
      << head << "tdd download " << TimePeer::closedPort() << "\n";
  return out.str();
}

qbl::test::QblRun runScript(const QTemporaryDir& home, const std::string& name, const std::string& text) {
  const QString script = home.filePath(QString::fromStdString(name));
  std::ofstream(script.toStdString()) << text;
  return qbl::test::runQbl(script, home.path());
}

// A delivery of 12 MB (past the XML library's usual 10 MB text limit once
// the return file keeps it as one text) is saved, and opens whole in a new
// run: the file written again from it is the same file.
TEST(QblRoad, ATwelveMegabyteDeliveryOpensAgainWhole) {
  TddPeer peer{kServicePassword};
  ASSERT_TRUE(peer.start());
  QByteArray slips;
  while (slips.size() < 12 * 1024 * 1024)
    slips += "<Slip type=\"T4\"><Issuer>Épicerie Hélène</Issuer><Box code=\"14\">52000.00</Box></Slip>";
  peer.delivered = kTaxData;
  peer.delivered.replace("<Slips>", "<Slips>" + slips);
  peer.signInToken = peer.stageToken;
  TimePeer time;
  ASSERT_TRUE(time.start());
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string saved = home.filePath(QStringLiteral("big.X17")).toStdString();
  const std::string again = home.filePath(QStringLiteral("again.X17")).toStdString();
  const auto first = runScript(home, "first.qbl",
                               downloadScript(peer, time, "set ID SIN 046454286\nset ID first_name Hélène\nsave " +
                                                              saved + "\n"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_NE(first.out.find("tdd: stored\n"), std::string::npos) << first.out;
  const std::string file = readAll(saved);
  ASSERT_GT(file.size(), 12u * 1024 * 1024);
  ASSERT_NE(file.find(slips.right(200).toStdString()), std::string::npos);

  const QString reopen = home.filePath(QStringLiteral("reopen.qbl"));
  std::ofstream(reopen.toStdString()) << "open " << saved << "\nget ID first_name\nsave " << again << "\n";
  const qbl::test::QblRun second = qbl::test::runQbl(reopen, home.path());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.find("alert:"), std::string::npos) << second.out.substr(0, 500);
  EXPECT_NE(second.out.find("Hélène"), std::string::npos) << second.out.substr(0, 500);
  // An open marks its first interview page visited; everything else is the same.
  std::string written = readAll(again);
  const std::string visited = "<page name=\"I1mn2\" showed=\"-1\"/>";
  if (const auto at = written.find(visited); at != std::string::npos) written.erase(at, visited.size());
  EXPECT_TRUE(written == file);
}

// After an open that left an amount empty, the delivery is stored but not
// saved over the file the open could not read whole.
TEST(QblRoad, ADeliveryAfterAPartialOpenLeavesTheFile) {
  TddPeer peer{kServicePassword};
  ASSERT_TRUE(peer.start());
  peer.delivered = kTaxData;
  peer.signInToken = peer.stageToken;
  TimePeer time;
  ASSERT_TRUE(time.start());
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string path = home.filePath(QStringLiteral("partial.X17")).toStdString();
  const auto made = runScript(home, "make.qbl",
                              "set ID SIN 046454286\nadd T4\nset T4 box14 52000\nsave " + path + "\n");
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string text = readAll(path);
  const std::string box14 = "name=\"box14\" type=\"0\">52,000.00<";
  const auto at = text.find(box14);
  ASSERT_NE(at, std::string::npos);
  text.replace(at + box14.size() - 10, 9, "fifty-two thousand");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

  const auto run = runScript(home, "partial.qbl", downloadScript(peer, time, "open " + path + "\n"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("The return is not the whole file"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("alert: " + files::notSavedOverIncomplete(path) + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tdd: stored\n"), std::string::npos) << run.out;
  EXPECT_TRUE(readAll(path) == text);
}

}  // namespace
}  // namespace qbl::efile
