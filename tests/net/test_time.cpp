// The Time Protocol query against stand-ins on 127.0.0.1: a server that
// hangs or a closed port first, the second server's answer within the same
// query; and build/qbl's "clock server".
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <optional>

#include "efile/transport.h"
#include "net/https.h"
#include "net/timeclient.h"
#include "tests/net/qblrun.h"
#include "tests/peers/timepeer.h"

namespace qbl::net {
namespace {

using peers::TimePeer;

// Runs one query and keeps the event loop turning until the callback has filled the result. An
// empty optional means the callback never came within 30 seconds. That is not the same as a result
// without an answer, which is how a failed query reports itself, so the tests check the two apart.
std::optional<efile::TimeQueryResult> ask(const std::vector<std::string>& servers, int timeoutMs) {
  TimeClientQt client;
  std::optional<efile::TimeQueryResult> result;
  client.query(servers, timeoutMs, [&result](efile::TimeQueryResult r) { result = std::move(r); });
  waitUntil([&result] { return result.has_value(); }, 30000);
  return result;
}

TEST(TimeQuery, SecondServerAnswersWhenTheFirstIsDown) {
  TimePeer hanging{QByteArray()};
  ASSERT_TRUE(hanging.start());
  TimePeer good;
  ASSERT_TRUE(good.start());
  const std::string closed = "127.0.0.1:" + std::to_string(TimePeer::closedPort());
  struct Case {
    const char* name;
    std::string first;
  };
  const Case cases[] = {{"first hangs", hanging.address()}, {"first refuses", closed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good server is always second, so an answer proves the query gave up on the first and
    // went on. The 300 ms keep the hanging case short.
    const auto r = ask({c.first, good.address()}, 300);
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->answer.has_value()) << r->error;
    // DE 55 01 E8: 3730113000 seconds since 1900.
    EXPECT_EQ(r->answer->secondsSince1970, 1521124200);
    // 1900 to 1970 is 2208988800 seconds, and 3730113000 - 2208988800 = 1521124200, which is
    // 14:30:00 UTC on March 15, 2018.
    EXPECT_EQ(r->answer->utc, "2018-03-15T14:30:00.0000000Z");
  }
  // Only the first case names the hanging server, while both cases end at the good one, hence 1
  // and 2.
  EXPECT_EQ(hanging.connections(), 1);
  EXPECT_EQ(good.connections(), 2);
}

TEST(TimeQuery, NoServerAnswers) {
  TimePeer hanging{QByteArray()};
  ASSERT_TRUE(hanging.start());
  const std::string closed = "127.0.0.1:" + std::to_string(TimePeer::closedPort());
  // One server refuses and one stays silent, so both kinds of failure must still end in a callback
  // that carries an error text.
  const auto r = ask({closed, hanging.address()}, 300);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->answer.has_value());
  EXPECT_FALSE(r->error.empty());
}

TEST(TimeQuery, ShortAnswerIsNoAnswer) {
  // Two bytes, then the server closes: not a time.
  TimePeer shortOne{QByteArray("\xDE\x55", 2)};
  ASSERT_TRUE(shortOne.start());
  // A Time Protocol answer is four bytes, so two must not be read as a number.
  const auto r = ask({shortOne.address()}, 2000);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->answer.has_value());
}

TEST(TimeQuery, QblClockServer) {
  TimePeer good;
  ASSERT_TRUE(good.start());
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString script = home.filePath(QStringLiteral("clock.qbl"));
  {
    // The inner block closes the stream, so the script is fully written before the driver opens
    // it.
    std::ofstream out(script.toStdString());
    out << "setting timeServer1 127.0.0.1:" << TimePeer::closedPort() << "\n"
        << "setting timeServer2 " << good.address() << "\n"
        << "clock server\n";
  }
  const test::QblRun run = test::runQbl(script, home.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "time: 1521124200\t2018-03-15T14:30:00.0000000Z\n");
}

}  // namespace
}  // namespace qbl::net
