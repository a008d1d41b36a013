/*
 * Builds the SOAP messages and signed addresses for filing returns with the CRA and for its tax
 * data and assessment notice services. Templates are filled by element position, so the order of
 * elements in a template is part of the contract with this code. For a filing, prepareFilingSend
 * checks the transmitter's credentials, fills the header in the caller's document, then serialises
 * it and wraps it as a POST through soapPost. For the delivery services, buildTddRequest fills a
 * template with a digest-based username token, tddRequest wraps the text, and signInAddress makes
 * an HMAC-signed URL. Nothing is sent from here; callers get request values back, and
 * saveRequestCopy can write a masked copy to disk.
 */
#include "efile/soap.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdio>
#include <ctime>

#include "efile/actions.h"
#include "efile/document.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/xmlutil.h"

namespace qbl::efile {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Skips whitespace text and comments, so reindenting a template does not shift the slots counted
// by childElement. A null node gives null, which lets lookups be chained and checked once at the
// end.
xmlNode* firstElement(const xmlNode* n) {
  if (!n) return nullptr;
  for (xmlNode* c = n->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}
xmlNode* nextElement(const xmlNode* n) {
  if (!n) return nullptr;
  for (xmlNode* c = n->next; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}
// Counts from zero over elements alone and gives null when there are too few.
xmlNode* childElement(const xmlNode* n, int i) {
  xmlNode* c = firstElement(n);
  while (c && i-- > 0) c = nextElement(c);
  return c;
}

// Goes from the root to its first element child and then to that one's first element child. The
// template therefore must not have another element ahead of either, such as a SOAP Header before
// the Body.
xmlNode* requestRecord(xmlDoc* doc) {
  return doc ? firstElement(firstElement(xmlDocGetRootElement(doc))) : nullptr;
}

// Replaces the element's content with the text, written as text (never markup).
bool setText(xmlNode* n, std::string_view text) {
  if (!n) return false;
  // Drops the old children first, so that the text added below becomes the whole content. The text
  // goes in as a text node because xmlNodeSetContent would read an ampersand in it as the start of
  // an entity reference.
  xmlNodeSetContent(n, nullptr);
  const std::string safe = files::xmlSafeText(text);
  xmlAddChild(n, xmlNewTextLen(X(safe.c_str()), static_cast<int>(safe.size())));
  return true;
}

// Adds a new element right behind child n of the parent, counted from zero, and returns false
// without changing the tree if that child does not exist. Children after n move up one slot, so
// later lookups by position must allow for it.
bool insertAfter(xmlNode* parent, std::string_view prefix, std::string_view name, std::string_view text, int n) {
  xmlNode* after = childElement(parent, n);
  if (!after) return false;
  const std::string p(prefix), nm(name);
  xmlNode* node = xmlNewDocNode(after->doc, nullptr, X(nm.c_str()), nullptr);
  // The template declares the prefix on an enclosing element; the element
  // only carries it.
  xmlNs* ns = xmlSearchNs(after->doc, parent, X(p.c_str()));
  // With no declaration in scope, the prefix is declared on the new element itself. If getNS has
  // no URI for it, ns stays null and the element is written without a prefix.
  if (!ns) {
    const std::string uri = getNS(prefix);
    if (!uri.empty()) ns = xmlNewNs(node, X(uri.c_str()), X(p.c_str()));
  }
  xmlSetNs(node, ns);
  setText(node, text);
  xmlAddNextSibling(after, node);
  return true;
}

// Groups kinds by their tens digit: 22 gives 2 and 32 gives 3, while 2, 12 and 52 give 0, 1 and 5
// and share the default layout in fillRequestHeader.
int tensOf(int code) { return code / 10; }

std::string hexUpper(const unsigned char* bytes, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Returns the raw digest bytes, not text, so callers encode them as hex or Base64. An empty string
// means the digest failed.
std::string digestOf(std::string_view text, const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), out, &len, md, nullptr) != 1) return {};
  return std::string(reinterpret_cast<const char*>(out), len);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text would match at every position and the loop would never end.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text is not replaced again.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// How a serialiser writes a text's special characters.
std::string xmlEscaped(std::string_view s) {
  std::string out;
  files::appendXmlEscaped(out, s, false);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- header by position

bool setSoapValue(xmlDoc* doc, int slot, std::string_view text) {
  return setText(childElement(requestRecord(doc), slot), text);
}
// Addresses the children of the record's fourth element, index 3.
bool setSoapValue1(xmlDoc* doc, int slot, std::string_view text) {
  return setText(childElement(childElement(requestRecord(doc), 3), slot), text);
}
// Goes one level deeper than setSoapValue1: into the record's element 3, then that element's child
// 1, then the slot.
bool setSoapValue2(xmlDoc* doc, int slot, std::string_view text) {
  return setText(childElement(childElement(childElement(requestRecord(doc), 3), 1), slot), text);
}
// This layout keeps its values inside the record's first element rather than directly in the
// record.
bool setSoapValueT1013(xmlDoc* doc, int slot, std::string_view text) {
  return setText(childElement(childElement(requestRecord(doc), 0), slot), text);
}
bool insertSoapValue(xmlDoc* doc, std::string_view prefix, std::string_view name, std::string_view text, int n) {
  return insertAfter(requestRecord(doc), prefix, name, text, n);
}
bool insertSoapValue1(xmlDoc* doc, std::string_view prefix, std::string_view name, std::string_view text, int n) {
  return insertAfter(childElement(requestRecord(doc), 3), prefix, name, text, n);
}

// The tens digit of the kind picks the layout, and the document is changed in place. Run it once
// per fresh template, since a second run in the default layout would insert the optional elements
// again.
void fillRequestHeader(Engine& e, xmlDoc* doc, int kind, const HeaderValues& h) {
  switch (tensOf(kind)) {
    case 2:
      setSoapValueT1013(doc, 0, h.TransmitterEfilerNumber);
      setSoapValueT1013(doc, 1, h.TransmitterPasswordID);
      return;
    case 3:
      setSoapValue(doc, 0, h.TransmitterEfilerNumber);
      setSoapValue(doc, 1, h.TransmitterPasswordID);
      setSoapValue(doc, 2, "104P");
      setSoapValue(doc, 3, x12(e, "releaseDateXML").value_or(""));
      setSoapValue(doc, 4, e.getText("SIN", "ID", 0));
      return;
    default:
      break;
  }
  // All filling by position comes before the inserts. With all four optional elements inserted
  // after child 1 of element 3, the contact code at slot 2 would sit at slot 6, and a later
  // setSoapValue1 would hit the wrong element.
  setSoapValue(doc, 0, h.TransmitterEfilerNumber);
  setSoapValue(doc, 1, h.TransmitterPasswordID);
  setSoapValue(doc, 2, std::to_string(Engine::currTaxYear));
  setSoapValue1(doc, 0, h.TaxPreparerPasswordID);
  setSoapValue2(doc, 0, h.TaxPreparerEfilerNumber);
  setSoapValue2(doc, 1, e.getText("doc_control_num", "T183", 0));
  setSoapValue1(doc, 2, h.PreAssessReviewContactCode);
  setSoapValue1(doc, 3, h.PostAssessReviewContactCode);
  // Each goes right after the same element, so they end up in reverse order.
  const std::pair<const char*, const std::string*> inserted[] = {
      {"EfilerNOARetrievalAuthorizationIndicator", &h.ENOA_authorization},
      {"TaxPreparerAuthorizationExpiryDate", &h.PreparerAuthExpiryDate},
      {"TaxPreparerAuthorizationIndicator", &h.PreparerAuthIndicator},
      {"DiscounterRegistrationNumber", &h.DiscounterRegNum},
  };
  for (const auto& [name, value] : inserted)
    if (!value->empty()) insertSoapValue1(doc, "ef", name, *value, 1);
  // Goes behind the record's element 3, so slots 0 to 3 stay where they are. A test case
  // identifier inserted after the same element ends up ahead of the IP.
  insertSoapValue(doc, "comm", "OriginatingIP", e.ExternalIP, 3);
  if (e.CCRAEPS) {
    // The cast cuts off any fraction, so 12.9 becomes 12 and 0.5 becomes 0, which adds no
    // identifier.
    const long shares = static_cast<long>(e.getNum("first_no_of_shares", "S3", 0));
    if (shares != 0) insertSoapValue(doc, "comm", "TestCaseIdentifier", std::to_string(shares), 3);
  }
}

// ---------------------------------------------------------------- requests

std::string SoapRequest::header(std::string_view name) const {
  // Names must match exactly, including case, and the first match wins. An absent header and one
  // with an empty value both give an empty string.
  for (const auto& [k, v] : headers)
    if (k == name) return v;
  return {};
}

// Maps a filing method to its service, path and SOAPAction. An unlisted method gives nullopt,
// which prepareFilingSend turns into a refusal.
std::optional<FilingEndpoint> filingEndpoint(int method) {
  switch (method) {
    case 2:
    case 52: return FilingEndpoint{"FileReturnService", "/ebci/pfeo/ws/services/FileReturnService", "FileReturnRequest"};
    case 12:
      return FilingEndpoint{"FileFormService", "/ebci/efes/frrms/ws/services/FileFormService", "FileReturnRequest"};
    case 22: return FilingEndpoint{"TRISWebService", "/ebci/tdws/esub/services/TRISWebService", "TRISWebService"};
    case 32:
      return FilingEndpoint{"PadCreateService", "/ebci/rjpt/epads_ws/services/PadCreateService", "PadCreateService"};
    default: return std::nullopt;
  }
}

SoapRequest soapPost(std::string origin, std::string path, std::string soapAction, std::string body) {
  SoapRequest r;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  // The URL must be joined before path is moved away on the next line. In the same way the
  // Content-Length below is taken, in bytes, before body is moved. The path brings its own leading
  // slash, hence the trimming of the origin.
  r.url = origin + path;
  r.path = std::move(path);
  r.headers = {{"Content-Type", "text/xml; charset=utf-8"},
               {"SOAPAction", std::move(soapAction)},
               {"Content-Length", std::to_string(body.size())}};
  r.body = std::move(body);
  return r;
}

std::optional<SoapRequest> filingRequest(int method, const std::string& origin, std::string body) {
  const auto ep = filingEndpoint(method);
  if (!ep) return std::nullopt;
  return soapPost(origin, ep->path, ep->soapAction, std::move(body));
}

// Here kind chooses the header layout, copy name and status text, while method chooses the
// endpoint; nothing in this function checks that the two belong together. On an unknown method the
// other fields are already set, so a caller must look at refusal before using them.
FilingSend prepareFilingSend(Engine& e, int kind, int method, xmlDoc* doc) {
  FilingSend out;
  const HeaderValues h = headerValues(e, HeaderRoad::Send);
  // Checked before the document is touched, so this refusal leaves it as it was.
  if (h.TransmitterEfilerNumber.empty() || h.TransmitterPasswordID.empty()) {
    out.refusal = kNoEfilerInfo;
    return out;
  }
  fillRequestHeader(e, doc, kind, h);
  switch (kind) {
    case 22:
      out.copyName = "wservice/soapmsgT1013.xml";
      out.statusText = "Sending T1013 to CRA...";
      break;
    case 32:
      out.copyName = "wservice/soapmsgPAD.xml";
      out.statusText = "Sending tax return to CRA...";
      break;
    default:
      out.copyName = "wservice/soapmsg.xml";
      out.statusText = "Sending tax return to CRA...";
  }
  out.secrets = {h.TransmitterPasswordID, h.TaxPreparerPasswordID};
  const std::string origin = ServiceSettings::load(e).craServiceURL;
  if (auto r = filingRequest(method, origin, xmlDocToString(doc)))
    out.request = std::move(*r);
  else
    out.refusal = "This filing cannot be sent to the CRA.";
  return out;
}

// ---------------------------------------------------------------- WS-Security

std::string base64(std::string_view bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  // The unsigned char casts below keep bytes from 0x80 up from being sign-extended into the
  // neighbouring bits.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  // One leftover byte gives two characters and "==", two give three and "=". The single byte "M"
  // (0x4D) splits into 19 and 16 and becomes "TQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    const bool two = i + 1 < bytes.size();
    if (two) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += two ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Gives 32 uppercase hex digits, or an empty string if the digest failed.
std::string md5Hex(std::string_view text) {
  const std::string d = digestOf(text, EVP_md5());
  return hexUpper(reinterpret_cast<const unsigned char*>(d.data()), d.size());
}

// Encodes the 20 raw digest bytes, not their hex form, which makes 28 characters.
std::string sha1Base64(std::string_view text) { return base64(digestOf(text, EVP_sha1())); }

std::string hmacSha256Base64(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), out, &len))
    return {};
  return base64(std::string_view(reinterpret_cast<const char*>(out), len));
}

// Turns 16 random bytes into 32 hex characters. An empty result means the random generator failed,
// and usernameToken does not check for that.
std::string newNonce() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return hexUpper(bytes, sizeof bytes);
}

UsernameToken usernameToken(TddService service, std::string_view nonce, std::string_view created,
                            std::string_view password) {
  UsernameToken t;
  t.username = serviceProviderCode(service);
  // The digest covers the nonce as passed in, while the token carries it in Base64, so the
  // receiver must decode it before recomputing. The created text must also be the very string
  // placed in the token, and the order nonce, created, password is fixed.
  t.digest = sha1Base64(std::string(nonce) + std::string(created) + std::string(password));
  t.nonce = base64(nonce);
  t.created = std::string(created);
  return t;
}

const char* serviceProviderCode(TddService service) { return service == TddService::TaxData ? "104J" : "104T"; }

const char* tddTemplateName(TddService service, bool get) {
  if (service == TddService::TaxData) return get ? "cratdd/getTDD.xml" : "cratdd/stageTDD.xml";
  return get ? "enoa/getNOA.xml" : "enoa/stageNOA.xml";
}

const char* tddCopyName(TddService service, bool get) {
  if (service == TddService::TaxData) return get ? "cratdd/getTDDMsg.xml" : "cratdd/stageTDDMsg.xml";
  return get ? "enoa/getNOAMsg.xml" : "enoa/stageNOAMsg.xml";
}

std::string tddServicePath(TddService service, bool certificationTest) {
  const std::string base = "/ebci/awsc/tdd/ws/2017/";
  if (service == TddService::TaxData)
    return base + (certificationTest ? "CertTestDeliveryService" : "TaxDataDeliveryService");
  return base + (certificationTest ? "CertTestNOAService" : "NoticeOfAssessmentService");
}

const char* tddSoapAction(TddService service, bool get) {
  if (service == TddService::TaxData) return get ? "GetTDDNetfile" : "StageTDDNetfile";
  return get ? "GetNOA" : "StageNOA";
}

std::optional<std::string> buildTddRequest(std::string_view templateText, const TddRequestInput& in) {
  files::XmlDocPtr doc = files::parseSafely(templateText);
  if (!doc) return std::nullopt;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  // The template is read as root, then header and body as its first two elements; the token lies
  // two levels below the header and the request is the body's first element. A missing part
  // becomes null and passes through these helpers until setText returns false.
  xmlNode* header = firstElement(root);
  xmlNode* body = nextElement(header);
  xmlNode* token = firstElement(firstElement(header));
  xmlNode* request = firstElement(body);
  const UsernameToken t = usernameToken(in.service, in.nonce, in.created, in.servicePassword);
  const std::string year = std::to_string(Engine::currTaxYear);
  // The first two request slots depend on the operation: a get writes token then year, a stage
  // writes year then SIN. If one slot is missing, the whole request is dropped rather than
  // returned half filled.
  const bool filled = setText(childElement(token, 0), t.username) && setText(childElement(token, 1), t.digest) &&
                      setText(childElement(token, 2), t.nonce) && setText(childElement(token, 3), t.created) &&
                      setText(childElement(request, 0), in.get ? in.token : year) &&
                      setText(childElement(request, 1), in.get ? year : in.sin);
  if (!filled) return std::nullopt;
  return xmlDocToString(doc.get());
}

// Recomputes the digest instead of reading it from the message, so it matches only if the input
// has the same service, nonce, created and password that buildTddRequest was given.
std::vector<std::string> tddSecrets(const TddRequestInput& in) {
  return {in.token, usernameToken(in.service, in.nonce, in.created, in.servicePassword).digest, in.servicePassword};
}

// Uses the regular service path, never the certification one.
SoapRequest tddRequest(TddService service, bool get, const std::string& origin, std::string body) {
  return soapPost(origin, tddServicePath(service, false), tddSoapAction(service, get), std::move(body));
}

// Turns an empty setting into nullopt, so callers need a single test for a missing password.
std::optional<std::string> servicePassword(Engine& e) {
  std::string p = ServiceSettings::load(e).craServicePassword;
  if (p.empty()) return std::nullopt;
  return p;
}

// ---------------------------------------------------------------- time and sign-in

TimeAnswer timeFromSeconds(std::int64_t secs) {
  TimeAnswer t;
  t.secondsSince1970 = secs;
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  // Breaks the time down in UTC, as the Z suffix below requires. The input has whole seconds, so
  // the seven fraction digits are constant: 0 gives 1970-01-01T00:00:00.0000000Z.
  gmtime_r(&tt, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.0000000Z", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  t.utc = buf;
  return t;
}

TimeAnswer timeFromAnswer(const unsigned char bytes[4]) {
  // Reads the four bytes with the highest first, as seconds since 1900, then subtracts the seconds
  // from 1900 to 1970. The bytes 83 AA 7E 80 equal 2208988800 and so give 0. Widening to a signed
  // 64-bit value first lets earlier times go negative instead of wrapping.
  const std::uint32_t n = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                          (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  return timeFromSeconds(static_cast<std::int64_t>(n) - 2208988800LL);
}

// Works byte by byte and keeps just letters, digits, '-', '.', '_' and '~'. A space becomes %20,
// '/' becomes %2F, and a UTF-8 character becomes one escape per byte.
std::string urlEncode(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // A plain char may be negative, which would break the shift and the index into digits.
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// Accepts hex digits in either case and copies a malformed or cut-off escape unchanged, so
// "a%2Fb%zz" becomes "a/b%zz". A '+' stays a '+' and is not read as a space.
std::string urlDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      // Skips the two hex digits; the loop's own step passes the percent sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

SignInAddress signInAddress(TddService service, const std::string& signInOrigin, std::int64_t seconds,
                            std::string_view token, std::string_view password, bool certificationTest) {
  SignInAddress a;
  std::string origin = signInOrigin;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  a.startUrl = origin + (certificationTest ? "/ebci/awsc/tdd/certtest/auth/start" : "/gol-ged/awsc/tdd/auth/start");
  const std::string spID = serviceProviderCode(service);
  const std::string auth = service == TddService::TaxData ? "/gol-ged/awsc/tdd/ws" : "/gol-ged/awsc/tdd/ws/noa";
  const auto scheme = a.startUrl.find("://");
  const std::string hostAndPath = scheme == std::string::npos ? a.startUrl : a.startUrl.substr(scheme + 3);
  const std::string secs = std::to_string(seconds);
  const std::string year = std::to_string(Engine::currTaxYear);
  // The signed text joins its parts without separators, so both their order and which of them are
  // encoded affect the key. Seconds, auth, token, language and year must equal those in the query
  // below, although the query lists them in another order. A change to "en" here has to be made in
  // "&lang=en" too.
  a.hmacData = spID + urlEncode(hostAndPath) + secs + urlEncode(auth) + "en" + urlEncode(token) + year;
  a.key = hmacSha256Base64(password, a.hmacData);
  // The key is Base64 and may contain '+', '/' and '=', so it is encoded again for the query.
  a.url = a.startUrl + "?spID=" + spID + "&timestamp=" + secs + "&auth=" + urlEncode(auth) + "&key=" +
          urlEncode(a.key) + "&t=" + urlEncode(token) + "&lang=en&swtaxyear=" + year;
  return a;
}

// ---------------------------------------------------------------- request copies

std::string maskedCopy(std::string_view text, const std::vector<std::string>& secrets) {
  std::string out(text);
  for (const std::string& s : secrets) {
    if (s.empty()) continue;
    // The mask has a fixed length, so it does not reveal how long the secret was.
    const std::string mask(8, '*');
    // The escaped form goes first. For a secret "&", replacing the raw form first would turn
    // "&amp;" into the mask followed by "amp;". The second pass catches places where the secret
    // stands unescaped.
    replaceAll(out, xmlEscaped(s), mask);
    replaceAll(out, s, mask);
  }
  return out;
}

// Returns false if there is no user folder, if the target folder cannot be made private, or if the
// write fails. The text is masked before it reaches the disk.
bool saveRequestCopy(const std::string& userDir, const std::string& copyName, std::string_view text,
                     const std::vector<std::string>& secrets) {
  if (userDir.empty()) return false;
  const std::string path = userDir + (userDir.back() == '/' ? "" : "/") + copyName;
  const auto slash = path.rfind('/');
  // copyName may hold a subfolder, so the folder handled is the file's direct parent, such as
  // "wservice" under userDir. This comes before the write, so no copy is put into a folder that
  // could not be made private.
  if (!files::makeOwnFolderPrivate(path.substr(0, slash))) return false;
  return writePrivateFile(path, maskedCopy(text, secrets));
}

}  // namespace qbl::efile
