// A stand-in of the CRA's filing services on 127.0.0.1 over TLS. It checks
// each request as the services would (method, path, SOAPAction, the header
// fields in order, Content-Length in bytes) and answers as the test asks:
// a confirmation, a rejection with N errors, a SOAP fault or a plain-text
// error status.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "tests/peers/tlspeer.h"

namespace qbl::peers {

class FilingPeer {
 public:
  enum class Answer { Confirmation, Rejection, Fault, PlainError };

  // `certName` as TlsPeer takes it.
  explicit FilingPeer(QString certName = QStringLiteral("server"));

  bool start() { return tls_.start(); }
  QString origin() const { return tls_.origin(); }
  TlsPeer& tls() { return tls_; }

  Answer answer = Answer::Confirmation;
  QByteArray confirmationNumber = "70412";
  int rejectionErrors = 18;
  int plainStatus = 503;

  // What was wrong with the requests taken, one line each; empty when every
  // request was as the services expect.
  const QStringList& problems() const { return problems_; }

  // The replies, as the services word them.
  static QByteArray confirmationReply(const QByteArray& number);
  static QByteArray rejectionReply(int errors);
  static QByteArray faultReply(const QByteArray& code, const QByteArray& text);

 private:
  HttpResponse respond(const HttpRequest& r);

  TlsPeer tls_;
  QStringList problems_;
};

}  // namespace qbl::peers
