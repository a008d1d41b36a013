/*
 * Reads one HTTP request from each TLS connection, records it, answers it and closes. start()
 * loads the certificate and listens; each accepted socket goes through serve() to readFrom(),
 * which runs again whenever bytes arrive until the head and body are complete. Only then is
 * `handler` called, so it must be set before a client's request is complete. All of it is driven
 * by signals and needs a running Qt event loop.
 */
#include "tests/peers/tlspeer.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace qbl::peers {

namespace {

// Enough for any request of the tests; a larger head is refused.
constexpr qsizetype kMaxHead = 64 * 1024;
// In bytes; a larger Content-Length drops the connection without a reply.
constexpr qsizetype kMaxBody = 16 * 1024 * 1024;

// A file that cannot be opened gives empty bytes, which start() then turns into false.
QByteArray readAllOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray statusLine(const HttpResponse& r) {
  return "HTTP/1.1 " + QByteArray::number(r.status) + " " + r.reason + "\r\n";
}

void answer(QSslSocket* socket, const HttpResponse& r) {
  QByteArray out = statusLine(r);
  out += "Content-Type: " + r.contentType + "\r\n";
  // Without the length the client can find the end of the body only by the close that follows.
  if (r.sayLength) out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
  for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += r.body;
  socket->write(out);
  socket->disconnectFromHost();
}

}  // namespace

// Returned by value; an absent field and one sent empty look the same, headerCount() tells them
// apart.
QByteArray HttpRequest::header(const QByteArray& name) const {
  for (const auto& [n, v] : headers)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

int HttpRequest::headerCount(const QByteArray& name) const {
  int count = 0;
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) ++count;
  return count;
}

TlsPeer::TlsPeer(QString certName, QObject* parent) : QObject(parent), certName_(std::move(certName)) {}

TlsPeer::~TlsPeer() = default;

QString TlsPeer::certDir() { return QStringLiteral(QBL_TEST_CERT_DIR); }
QString TlsPeer::caFile() { return certDir() + QStringLiteral("/ca.pem"); }

bool TlsPeer::start() {
  const QList<QSslCertificate> chain =
      QSslCertificate::fromData(readAllOf(certDir() + "/" + certName_ + ".pem"), QSsl::Pem);
  const QSslKey key(readAllOf(certDir() + "/" + certName_ + ".key"), QSsl::Rsa, QSsl::Pem);
  if (chain.isEmpty() || key.isNull()) return false;
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  // Only the first certificate of the file is presented, so it must be the server's own.
  tls.setLocalCertificate(chain.first());
  tls.setPrivateKey(key);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate

  // Made anew at each start(), so a second call closes the earlier server and the port changes.
  server_ = std::make_unique<QSslServer>();
  server_->setSslConfiguration(tls);
  // One signal may stand for several queued connections, hence the loop.
  connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (server_->hasPendingConnections())
      if (auto* s = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) serve(s);
  });
  auto failed = [this](QSslSocket*) {
    ++handshakeFailures_;
    emit handshakeFailed();
  };
  connect(server_.get(), &QSslServer::errorOccurred, this,
          [this, failed](QSslSocket* s, QAbstractSocket::SocketError e) {
            // The client closing the connection mid-handshake is how a refused
            // certificate shows here.
            if (!s->isEncrypted()) failed(s);
            (void)e;
          });
  return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 TlsPeer::port() const { return server_ ? server_->serverPort() : 0; }

QString TlsPeer::origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }

void TlsPeer::serve(QSslSocket* socket) {
  // The socket was the server's child; as the peer's own it outlives a replaced server, and goes
  // at its disconnect or with the peer.
  socket->setParent(this);
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
  // Bytes that came before readyRead was connected raise no further signal, so they are read here.
  if (socket->bytesAvailable() > 0) readFrom(socket);
}

void TlsPeer::readFrom(QSslSocket* socket) {
  // The bytes so far live on the socket until the whole request is there.
  QByteArray buffered = socket->property("qbl.buffer").toByteArray() + socket->readAll();
  const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
  if (headEnd < 0) {
    if (buffered.size() > kMaxHead) socket->abort();
    else socket->setProperty("qbl.buffer", buffered);
    return;
  }
  HttpRequest req;
  // Split at the line feed; trimmed() removes the carriage return left on each line.
  const QList<QByteArray> lines = buffered.left(headEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  req.method = first.value(0);
  req.target = first.value(1);
  req.version = first.value(2);
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    // Lines without a colon, or without a name before it, are skipped rather than refused.
    if (colon <= 0) continue;
    req.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  bool ok = true;
  const QByteArray lengthText = req.header("Content-Length");
  // With no Content-Length the body is taken as empty.
  if (!lengthText.isEmpty()) length = lengthText.toLongLong(&ok);
  if (!ok || length < 0 || length > kMaxBody) {
    socket->abort();
    return;
  }
  // The 4 is the blank line's "\r\n\r\n". With headEnd 100 and a length of 50 the request is
  // complete at 154 bytes; at 153 it waits for more.
  if (buffered.size() - headEnd - 4 < length) {
    socket->setProperty("qbl.buffer", buffered);
    return;
  }
  req.body = buffered.mid(headEnd + 4, length);
  socket->setProperty("qbl.buffer", QByteArray());
  // Recorded before the handler runs, so requests() already includes it there.
  requests_.push_back(req);
  HttpResponse r;
  if (handler) {
    r = handler(req);
  } else {
    r.status = 404;
    r.reason = "Not Found";
    r.contentType = "text/plain";
  }
  answer(socket, r);
  emit requestServed();
}

}  // namespace qbl::peers
