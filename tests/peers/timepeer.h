// A Time Protocol server (RFC 868) on 127.0.0.1: sends its four bytes on
// connection and closes. A "silent" one accepts and never answers, as a
// server that hangs; closedPort() names a port where nobody listens.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <vector>

namespace qbl::peers {

class TimePeer : public QObject {
  Q_OBJECT
 public:
  // `answer`: the four bytes sent; empty: accept and stay silent.
  explicit TimePeer(QByteArray answer = QByteArray("\xDE\x55\x01\xE8", 4), QObject* parent = nullptr);
  ~TimePeer() override;

  bool start();
  quint16 port() const { return server_.serverPort(); }
  // "127.0.0.1:PORT", as the time-server settings take it.
  std::string address() const;
  int connections() const { return connections_; }

  // A loopback port nothing listens on (bound once, then closed).
  static quint16 closedPort();

 private:
  QByteArray answer_;
  QTcpServer server_;
  std::vector<QTcpSocket*> held_;
  int connections_ = 0;
};

}  // namespace qbl::peers
