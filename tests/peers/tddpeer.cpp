/*
 * Answers a two-step SOAP exchange, stage then get, telling the steps apart by SOAPAction alone.
 * The constructor hooks respond() to the TLS server, which calls it for each complete request. A
 * failed check only adds a line to problems_ and the reply goes out all the same, so a test must
 * read the problems afterwards. The order of the steps is not enforced; stages_ and gets_ count
 * them.
 */
#include "tests/peers/tddpeer.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <map>

namespace qbl::peers {
namespace {

// Local element names and their texts (the last one wins).
std::map<QByteArray, QByteArray> textsOf(const QByteArray& xml, bool& wellFormed) {
  std::map<QByteArray, QByteArray> out;
  QXmlStreamReader r(xml);
  QByteArray current;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      current = r.name().toUtf8();
      out[current];
    } else if (r.isCharacters() && !r.isWhitespace() && !current.isEmpty()) {
      // Appended, since the reader may deliver one text in several pieces, such as around a CDATA
      // section.
      out[current] += r.text().toUtf8();
    } else if (r.isEndElement()) {
      // Text after a child's end tag is ignored: it would belong to the parent, whose name is no
      // longer known here.
      current.clear();
    }
  }
  wellFormed = !r.hasError();
  return out;
}

}  // namespace

TddPeer::TddPeer(QByteArray servicePassword, Service service) : password_(std::move(servicePassword)), service_(service) {
  tls_.handler = [this](const HttpRequest& r) { return respond(r); };
}

// `body` goes in as markup, unescaped.
QByteArray TddPeer::envelope(const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
         body + "</soapenv:Body></soapenv:Envelope>\n";
}

void TddPeer::check(bool ok, const QString& problem) {
  if (!ok) problems_ << problem;
}

HttpResponse TddPeer::respond(const HttpRequest& r) {
  const bool taxData = service_ == Service::TaxData;
  const QByteArray path = taxData ? "/ebci/awsc/tdd/ws/2017/TaxDataDeliveryService"
                                  : "/ebci/awsc/tdd/ws/2017/NoticeOfAssessmentService";
  const QByteArray action = r.header("SOAPAction");
  const QByteArray stageAction = taxData ? "StageTDDNetfile" : "StageNOA";
  const QByteArray getAction = taxData ? "GetTDDNetfile" : "GetNOA";
  // Anything but the get action is answered as a stage request, an unknown one included.
  const bool get = action == getAction;
  check(r.method == "POST", "method " + QString::fromLatin1(r.method));
  check(r.target == path, "path " + QString::fromLatin1(r.target));
  check(get || action == stageAction, "SOAPAction " + QString::fromLatin1(action));
  check(r.header("Content-Length") == QByteArray::number(r.body.size()), "Content-Length");
  check(r.header("Content-Type").startsWith("text/xml"), "Content-Type");

  bool wellFormed = false;
  // On malformed XML the map holds what came before the error. Absent elements read as empty below
  // and so fail their own checks.
  auto t = textsOf(r.body, wellFormed);
  check(wellFormed, "body is not XML");
  check(t["Username"] == (taxData ? "104J" : "104T"), "Username " + QString::fromLatin1(t["Username"]));
  // The digest covers the decoded nonce bytes, not their Base64 text.
  const QByteArray nonce = QByteArray::fromBase64(t["Nonce"]);
  check(nonce.size() == 32, "nonce");
  const QByteArray digest =
      QCryptographicHash::hash(nonce + t["Created"] + password_, QCryptographicHash::Sha1).toBase64();
  check(!t["Password"].isEmpty() && t["Password"] == digest, "password digest");
  check(t["Created"].endsWith(".0000000Z"), "Created " + QString::fromLatin1(t["Created"]));
  check(t["TaxationYear"] == "2017", "tax year");

  const QByteArray stageReply = taxData ? "StageTDDEFileResponse" : "StageNOAResponse";
  const QByteArray getReply = taxData ? "GetTDDEFileResponse" : "GetNOAResponse";
  HttpResponse out;
  if (!get) {
    ++stages_;
    check(t["SocialInsuranceNumber"] == sin, "SIN");
    out.body = envelope("<" + stageReply + "><ReturnCode>0</ReturnCode><TokenIdentifier>" + stageToken +
                        "</TokenIdentifier></" + stageReply + ">");
    return out;
  }
  ++gets_;
  // Not compared with stageToken, the one the stage reply handed out.
  check(t["TokenIdentifier"] == signInToken, "token");
  const QByteArray code = getCodes.empty() ? QByteArray("0") : getCodes.front();
  // With "10", "20" the first get is told 10, the second and each later one 20.
  if (getCodes.size() > 1) getCodes.pop_front();
  if (code == "20")
    out.body = envelope("<" + getReply + "><ReturnCode>20</ReturnCode>" + delivered + "</" + getReply + ">");
  else
    out.body = envelope("<" + getReply + "><ReturnCode>" + code + "</ReturnCode><TokenIdentifier>" + signInToken +
                        "</TokenIdentifier></" + getReply + ">");
  return out;
}

}  // namespace qbl::peers
