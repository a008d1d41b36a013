// A stand-in of the CRA's tax-data and notice services on 127.0.0.1 over
// TLS. Each request is checked as the services would: path, SOAPAction,
// Content-Length, the user-name token's password digest against the service
// password, the SIN of a stage request and the token of a get request. The
// stage request is answered with a token; the get requests with the return
// codes the test lists, the last "20" carrying the data.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>

#include "tests/peers/tlspeer.h"

namespace qbl::peers {

class TddPeer {
 public:
  enum class Service { TaxData, Notice };
  explicit TddPeer(QByteArray servicePassword, Service service = Service::TaxData);

  bool start() { return tls_.start(); }
  QString origin() const { return tls_.origin(); }
  TlsPeer& tls() { return tls_; }

  QByteArray sin = "046454286";
  QByteArray stageToken = "STAGE-TOKEN-1";
  // The token the get requests must carry (the one of the sign-in redirect).
  QByteArray signInToken = "SIGNED-IN-7Q";
  // Return codes of the get replies in order ("0", "10", "20", ...); the
  // last one is repeated when they run out.
  std::deque<QByteArray> getCodes{"10", "20"};
  // What follows "ReturnCode" 20 in the delivered reply.
  QByteArray delivered;

  int stages() const { return stages_; }
  int gets() const { return gets_; }
  // One line for each thing a request got wrong; empty when all were right.
  const QStringList& problems() const { return problems_; }

  static QByteArray envelope(const QByteArray& body);

 private:
  HttpResponse respond(const HttpRequest& r);
  void check(bool ok, const QString& problem);

  TlsPeer tls_;
  QByteArray password_;
  Service service_;
  int stages_ = 0, gets_ = 0;
  QStringList problems_;
};

}  // namespace qbl::peers
