/*
 * Plays one HTTP exchange over a fresh TCP socket: get() builds a request for send(), whose socket
 * signals gather the answer that status() and body() read. send() returns before anything is
 * connected, so the caller must run the event loop until finished() holds.
 */
#include "tests/peers/browserpeer.h"

#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

namespace qbl::peers {

void BrowserPeer::send(quint16 port, const QByteArray& raw) {
  response_.clear();
  finished_ = false;
  if (socket_) socket_->deleteLater();
  socket_ = new QTcpSocket(this);
  QTcpSocket* s = socket_;
  connect(s, &QTcpSocket::connected, s, [s, raw] { s->write(raw); });
  connect(s, &QTcpSocket::readyRead, this, [this, s] { response_ += s->readAll(); });
  connect(s, &QTcpSocket::disconnected, this, [this, s] {
    response_ += s->readAll();
    finished_ = true;
  });
  connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
    // A close by the other side can arrive as an error, so the last bytes are taken here too. Any
    // other error, such as a refused connection, also ends the wait.
    if (e == QAbstractSocket::RemoteHostClosedError) response_ += s->readAll();
    finished_ = true;
  });
  s->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
}

void BrowserPeer::get(quint16 port, const QByteArray& target) {
  send(port, "GET " + target + " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) +
                 "\r\nUser-Agent: test-browser\r\nAccept: text/html\r\n\r\n");
}

int BrowserPeer::status() const {
  if (!response_.startsWith("HTTP/1.1 ")) return 0;
  // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 200 OK" gives 200.
  return response_.mid(9, 3).toInt();
}

QByteArray BrowserPeer::body() const {
  const qsizetype end = response_.indexOf("\r\n\r\n");
  return end < 0 ? QByteArray() : response_.mid(end + 4);
}

std::string BrowserPeer::tokenOf(const std::string& signInUrl) {
  const QUrlQuery query(QUrl(QString::fromStdString(signInUrl)));
  return query.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded).toStdString();
}

}  // namespace qbl::peers
