// A TLS server on 127.0.0.1 for the tests: takes HTTP/1.1 requests, one per
// connection, and answers each through `handler`. Its certificate is signed
// by the test CA (certs/ca.pem), or by a CA no test trusts ("other-server").
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSslServer;
class QSslSocket;

namespace qbl::peers {

struct HttpRequest {
  QByteArray method, target, version;
  std::vector<std::pair<QByteArray, QByteArray>> headers;  // in the order sent
  QByteArray body;
  // The first field of that name (any case); empty when absent.
  QByteArray header(const QByteArray& name) const;
  int headerCount(const QByteArray& name) const;
};

struct HttpResponse {
  int status = 200;
  QByteArray reason = "OK";
  QByteArray contentType = "text/xml; charset=utf-8";
  QByteArray body;
  std::vector<std::pair<QByteArray, QByteArray>> headers;  // more fields, e.g. Location
  bool sayLength = true;  // false: no Content-Length, the body ends when the connection closes
};

class TlsPeer : public QObject {
  Q_OBJECT
 public:
  // `certName`: "server" (the test CA's) or "other-server" (an untrusted CA's).
  explicit TlsPeer(QString certName = QStringLiteral("server"), QObject* parent = nullptr);
  ~TlsPeer() override;

  // Listens on 127.0.0.1 at a free port; false when it cannot.
  bool start();
  quint16 port() const;
  // "https://127.0.0.1:PORT"
  QString origin() const;

  // The test CA that signed "server" (the file for setting "craCAFile").
  static QString caFile();
  static QString certDir();

  // Answers each request; without one every request gets 404.
  std::function<HttpResponse(const HttpRequest&)> handler;
  // Every request read, in order.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  // Connections whose TLS handshake failed (a client that refused the certificate).
  int handshakeFailures() const { return handshakeFailures_; }

 signals:
  void requestServed();
  void handshakeFailed();

 private:
  void serve(QSslSocket* socket);
  void readFrom(QSslSocket* socket);

  QString certName_;
  std::unique_ptr<QSslServer> server_;
  std::vector<HttpRequest> requests_;
  int handshakeFailures_ = 0;
};

}  // namespace qbl::peers
