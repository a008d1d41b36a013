// Fuzz target of the time reply: a Time Protocol server on 127.0.0.1 sends
// the bytes and closes, and the client queries it as the tax-data road does.
// Four bytes or more give the time of the first four; fewer give no time and
// say why. The input's first byte splits the reply into two writes, so the
// client also meets an answer that comes in pieces.
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "efile/soap.h"
#include "net/timeclient.h"

namespace {

struct TimeServer {
  QTcpServer server;
  QByteArray reply;
  qsizetype firstPart = 0;

  TimeServer() {
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), 0)) std::abort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        s->write(reply.left(firstPart));
        s->flush();
        const QByteArray rest = reply.mid(firstPart);
        QTimer::singleShot(1, s, [s, rest] {
          s->write(rest);
          s->disconnectFromHost();
        });
      }
    });
  }
};

TimeServer& server() {
  static TimeServer* s = [] {
    static int argc = 1;
    static char name[] = "time_fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    return new TimeServer;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl;
  TimeServer& ts = server();
  ts.reply = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ts.firstPart = size ? data[0] % 5 : 0;
  std::optional<efile::TimeQueryResult> result;
  QEventLoop loop;
  net::TimeClientQt client;
  client.query({"127.0.0.1:" + std::to_string(ts.server.serverPort())}, 5000, [&](efile::TimeQueryResult r) {
    result = std::move(r);
    loop.quit();
  });
  if (!result) loop.exec();
  if (!result) std::abort();
  if (size >= 4) {
    const efile::TimeAnswer expected = efile::timeFromAnswer(data);
    if (!result->answer || result->answer->secondsSince1970 != expected.secondsSince1970 ||
        result->answer->utc != expected.utc || expected.utc.size() != 28)
      std::abort();
    if (efile::timeFromSeconds(expected.secondsSince1970).utc != expected.utc) std::abort();
  } else if (result->answer || result->error.empty()) {
    std::abort();
  }
  return 0;
}
