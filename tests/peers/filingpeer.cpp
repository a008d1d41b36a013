/*
 * Stands in for the filing services behind a TLS server: each request is checked first, and only a
 * well-formed one gets the reply that the answer field selects. What is wrong with a request
 * gathers in problems_, which a test reads afterwards, and the sender sees a plain 400. The reply
 * builders nest, from text blocks through the return's response to the SOAP envelope, and a test
 * can call the public ones to make a reply of its own.
 */
#include "tests/peers/filingpeer.h"

#include <array>

namespace qbl::peers {

namespace {

struct Service {
  const char* path;
  const char* soapAction;
};
// The first two services share one SOAPAction, so a service is looked up by its path and the
// action is then checked against it.
constexpr std::array<Service, 4> kServices{{
    {"/ebci/pfeo/ws/services/FileReturnService", "FileReturnRequest"},
    {"/ebci/efes/frrms/ws/services/FileFormService", "FileReturnRequest"},
    {"/ebci/tdws/esub/services/TRISWebService", "TRISWebService"},
    {"/ebci/rjpt/epads_ws/services/PadCreateService", "PadCreateService"},
}};

QByteArray envelope(const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body>" +
         body + "</soapenv:Body></soapenv:Envelope>\n";
}

QByteArray block(const QByteArray& lang, const QByteArray& text) {
  return "<" + lang + "><Text>" + text + "</Text></" + lang + ">";
}

// The type serves twice: it names the element around the inner XML, and it sets the result code, A
// for "Confirmation" and R for anything else.
QByteArray returnReply(const QByteArray& type, const QByteArray& inner) {
  return envelope("<ef:EfileReturnResponse xmlns:ef=\"urn:ef\"><ef:ResultCode>" +
                  QByteArray(type == "Confirmation" ? "A" : "R") +
                  "</ef:ResultCode><ef:TransmissionNumber>88213</ef:TransmissionNumber>"
                  "<ef:DocumentControlNumber><ef:Efiler>X1234</ef:Efiler><ef:Control>0001</ef:Control>"
                  "</ef:DocumentControlNumber><ef:FamilyName>Tremblay</ef:FamilyName>"
                  "<ef:GivenName>Anne</ef:GivenName><ef:CvIndicator>0</ef:CvIndicator>"
                  "<ef:FileReturnResponse><ef:" +
                  type + ">" + inner + "</ef:" + type + "></ef:FileReturnResponse></ef:EfileReturnResponse>");
}

HttpResponse plain(int status, QByteArray reason, QByteArray text) {
  HttpResponse r;
  r.status = status;
  r.reason = std::move(reason);
  r.contentType = "text/plain";
  r.body = std::move(text);
  return r;
}

}  // namespace

FilingPeer::FilingPeer(QString certName) : tls_(std::move(certName)) {
  // The handler holds this object's address, so the peer must stay in place while its server runs.
  // A test may put its own handler here, and then none of the checks in respond() are made.
  tls_.handler = [this](const HttpRequest& r) { return respond(r); };
}

QByteArray FilingPeer::confirmationReply(const QByteArray& number) {
  return returnReply("Confirmation", block("English", "Your return was accepted. Confirmation number: " + number) +
                                         block("French", "Déclaration acceptée. Numéro de confirmation : " + number));
}

QByteArray FilingPeer::rejectionReply(int errors) {
  QByteArray inner = block("English", "The return was rejected.") + block("French", "La déclaration est rejetée.");
  // Codes count up from 101, so two errors give 101 and 102, each with an English and a French
  // line. Zero leaves just the two text blocks.
  for (int i = 1; i <= errors; ++i) {
    const QByteArray code = QByteArray::number(100 + i);
    inner += "<Error><Code>" + code + "</Code><En><Line>en " + code + "</Line></En><Fr><Line>fr " + code +
             "</Line></Fr></Error>";
  }
  return returnReply("Rejection", inner);
}

QByteArray FilingPeer::faultReply(const QByteArray& code, const QByteArray& text) {
  return envelope("<soapenv:Fault><faultcode>" + code + "</faultcode><faultstring>" + text +
                  "</faultstring></soapenv:Fault>");
}

HttpResponse FilingPeer::respond(const HttpRequest& r) {
  // Faults are collected rather than returned at the first one, so a failing test shows everything
  // wrong with the request at once.
  QStringList found;
  if (r.method != "POST") found << "method " + QString::fromLatin1(r.method);
  const Service* service = nullptr;
  for (const Service& s : kServices)
    if (r.target == s.path) service = &s;
  if (!service) found << "path " + QString::fromLatin1(r.target);
  if (r.header("Content-Type") != "text/xml; charset=utf-8")
    found << "Content-Type " + QString::fromLatin1(r.header("Content-Type"));
  // With an unknown path there is no action to compare with, and the path has been noted already.
  if (service && r.header("SOAPAction") != service->soapAction)
    found << "SOAPAction " + QString::fromLatin1(r.header("SOAPAction"));
  // The field must appear once and match the body's size as plain decimal digits: a body of 1200
  // bytes needs exactly "1200".
  if (r.headerCount("Content-Length") != 1 || r.header("Content-Length") != QByteArray::number(r.body.size()))
    found << "Content-Length " + QString::fromLatin1(r.header("Content-Length"));
  // The three fields come in the order the services document.
  QList<QByteArray> order;
  // Names are compared in lower case and other headers are passed over. A repeated field enters
  // the list twice and so fails the comparison too.
  for (const auto& [name, value] : r.headers) {
    const QByteArray lower = name.toLower();
    if (lower == "content-type" || lower == "soapaction" || lower == "content-length") order << lower;
  }
  if (order != QList<QByteArray>{"content-type", "soapaction", "content-length"})
    found << "header order " + QString::fromLatin1(order.join(','));
  if (!r.body.startsWith("<?xml")) found << "body is not an XML document";
  if (!found.isEmpty()) {
    problems_ << found;
    return plain(400, "Bad Request", "bad request");
  }

  HttpResponse out;
  switch (answer) {
    case Answer::Confirmation: out.body = confirmationReply(confirmationNumber); break;
    case Answer::Rejection: out.body = rejectionReply(rejectionErrors); break;
    case Answer::Fault:
      // SOAP 1.1 over HTTP sends a fault with status 500, so the client has to read the body of an
      // error reply to find it.
      out.status = 500;
      out.reason = "Internal Server Error";
      out.body = faultReply("soapenv:Server", "Service unavailable");
      break;
    // This reply has no envelope, so there is no SOAP fault to read from it. The reason phrase
    // stays the same whatever plainStatus holds.
    case Answer::PlainError: return plain(plainStatus, "Service Unavailable", "The service is down for maintenance.");
  }
  return out;
}

}  // namespace qbl::peers
