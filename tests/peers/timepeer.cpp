/*
 * Writes a fixed answer to each connection and closes it, or holds the socket open when the answer
 * is empty. The system picks the port in start(), so port() and address() mean something only
 * after it.
 */
#include "tests/peers/timepeer.h"

#include <QHostAddress>

namespace qbl::peers {

TimePeer::TimePeer(QByteArray answer, QObject* parent) : QObject(parent), answer_(std::move(answer)) {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      ++connections_;
      if (answer_.isEmpty()) {
        // Hangs: the socket stays open, unanswered, until the peer goes.
        held_.push_back(s);
        continue;
      }
      s->write(answer_);
      // Closes only once the pending bytes are written.
      s->disconnectFromHost();
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

TimePeer::~TimePeer() {
  for (QTcpSocket* s : held_) s->abort();
}

bool TimePeer::start() { return server_.listen(QHostAddress(QHostAddress::LocalHost), 0); }

std::string TimePeer::address() const { return "127.0.0.1:" + std::to_string(port()); }

// Returns 0 when no port could be bound.
quint16 TimePeer::closedPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0)) return 0;
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace qbl::peers
