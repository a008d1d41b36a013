// The sentinel: a build of the EFILE file and a send through build/qbl with
// distinctive secrets, then every byte the run wrote is searched for them.
// Only the ".WS" file may keep the EFILE password (its reader needs it);
// the request copy must carry the SIN it files but neither password.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "tests/net/qblrun.h"
#include "tests/peers/filingpeer.h"
#include "tests/peers/tddpeer.h"
#include "tests/peers/timepeer.h"

namespace qbl {
namespace {

using peers::FilingPeer;
using peers::TddPeer;
using peers::TimePeer;
using peers::TlsPeer;

constexpr const char* kPassword = "Pw9SentinelEfileQx";
constexpr const char* kServicePassword = "Sv4SentinelServicePasswordZk0123";
constexpr const char* kSin = "046454286";
constexpr const char* kToken = "TkSentinel0042ZqToken";

// The tax data the stand-in delivers for that SIN.
const QByteArray kTaxData =
    "<TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>"
    "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2</SINDigest></Individual></Header>"
    "<Slips><Slip type=\"T4\"><Issuer>Maple Foods Ltd</Issuer><Box code=\"14\">52000.00</Box></Slip></Slips>"
    "</TaxData>";

std::string readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(Sentinel, NoSecretInAnyOutputOrFileOfARun) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  FilingPeer peer;
  ASSERT_TRUE(peer.start());
  TddPeer tdd{kServicePassword};
  tdd.stageToken = tdd.signInToken = kToken;
  tdd.delivered = kTaxData;
  ASSERT_TRUE(tdd.start());
  TimePeer time;
  ASSERT_TRUE(time.start());
  const QString script =
      QStringLiteral(
          "clock 2018-03-20 10:00\n"
          "setting EfilerInfo.efilerNum A1B2C\n"
          "setting EfilerInfo.password %1\n"
          "setting craServicePassword %2\n"
          "setting craServiceURL %3\n"
          "setting craCAFile %4\n")
          .arg(QString::fromLatin1(kPassword), QString::fromLatin1(kServicePassword), peer.origin(),
               TlsPeer::caFile()) +
      test::reviewedReturnScript(QString::fromLatin1(kSin)) +
      QStringLiteral(
          "efile build 1 %1/F.WS\n"
          "save %1/RET.X17\n"
          "answer yes\n"
          "efile send\n"
          // Auto-Fill My Return's download, at the tax-data stand-in.
          "setting craServiceURL %2\n"
          "setting craSignInURL https://127.0.0.1:9\n"
          "setting timeServer1 %3\n"
          "setting timeServer2 %3\n"
          "tdd download %4\n")
          .arg(home.path(), tdd.origin(), QString::fromStdString(time.address()),
               QString::number(TimePeer::closedPort()));
  const QString scriptPath = home.path() + QStringLiteral("/run.qbl");
  {
    QFile f(scriptPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.toUtf8());
  }
  const test::QblRun run = test::runQbl(scriptPath, home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The run did what it is here for.
  ASSERT_NE(run.out.find("efile: " + home.path().toStdString() + "/F.WS"), std::string::npos) << run.out;
  ASSERT_NE(run.out.find("result: "), std::string::npos) << run.out;
  ASSERT_EQ(peer.tls().requests().size(), 1u);
  EXPECT_NE(peer.tls().requests()[0].body.toStdString().find(kPassword), std::string::npos);
  ASSERT_NE(run.out.find("tdd: stored"), std::string::npos) << run.out;
  EXPECT_TRUE(tdd.problems().isEmpty()) << tdd.problems().join('\n').toStdString();

  for (const char* secret : {kPassword, kServicePassword, kToken}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(run.out.find(secret), std::string::npos);
    EXPECT_EQ(run.err.find(secret), std::string::npos);
  }
  // The SIN shows only where the script itself asked for the field.
  std::string outWithoutEcho;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\n', at);
    const std::string line = run.out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.rfind("ID#0 SIN\t", 0) != 0) outWithoutEcho += line;
    at = end == std::string::npos ? run.out.size() : end + 1;
  }
  EXPECT_EQ(outWithoutEcho.find(kSin), std::string::npos);
  EXPECT_EQ(run.err.find(kSin), std::string::npos);

  std::vector<std::string> seen;
  int copies = 0;
  QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path == scriptPath) continue;  // the test's own script
    const QString relative = QDir(home.path()).relativeFilePath(path);
    seen.push_back(relative.toStdString());
    SCOPED_TRACE(relative.toStdString());
    const std::string text = readAll(path);
    EXPECT_EQ(text.find(kServicePassword), std::string::npos);
    EXPECT_EQ(text.find(kToken), std::string::npos);
    if (path.endsWith(QLatin1String(".WS"))) {
      EXPECT_NE(text.find(kPassword), std::string::npos);
      continue;
    }
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    // The request copies in the user's folder: what was sent, SIN and all,
    // with the password, digest and token masked.
    const bool requestCopy = relative.startsWith(QLatin1String("user/")) &&
                             relative.contains(QLatin1String("msg"), Qt::CaseInsensitive) &&
                             relative.endsWith(QLatin1String(".xml"));
    if (requestCopy) {
      ++copies;
      EXPECT_NE(text.find("********"), std::string::npos);
    } else if (!path.endsWith(QLatin1String(".X17"))) {
      // The return file holds the return; nothing else of ours may hold its SIN.
      EXPECT_EQ(text.find(kSin), std::string::npos);
    }
  }
  // The filing's copy and the two tax-data requests' copies.
  EXPECT_EQ(copies, 3) << ::testing::PrintToString(seen);
}

}  // namespace
}  // namespace qbl
