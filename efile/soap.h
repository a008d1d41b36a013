// The SOAP requests to the CRA: the filing request's header completed from
// the e-filer's settings and the return, the service each method posts to,
// the tax-data and notice requests with their WS-Security user-name token,
// the signed sign-in address, and the request copies kept for the user.
// Requests are texts here; the network layer posts them.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "efile/reply.h"
#include "efile/settings.h"

namespace qbl {
class Engine;
namespace efile {

// ---------------------------------------------------------------- header by position

// The request record is the first child element of the root's first child
// element; slot i is its i-th child element. Each sets an element's text;
// false when the template has no element there.
bool setSoapValue(xmlDoc* doc, int slot, std::string_view text);       // child i of the record
bool setSoapValue1(xmlDoc* doc, int slot, std::string_view text);      // child i of child 3
bool setSoapValue2(xmlDoc* doc, int slot, std::string_view text);      // child i of child 1 of child 3
bool setSoapValueT1013(xmlDoc* doc, int slot, std::string_view text);  // child i of child 0
// A new element "prefix:name" with the text, right after child n of the
// record (or of its child 3).
bool insertSoapValue(xmlDoc* doc, std::string_view prefix, std::string_view name, std::string_view text, int n);
bool insertSoapValue1(xmlDoc* doc, std::string_view prefix, std::string_view name, std::string_view text, int n);

// Fills the header of a request document. The kind is the method code's
// document: 1, 2, 11, 12, 51, 52 the return's header, 21 and 22 the T1013's,
// 31 and 32 the PAD's.
void fillRequestHeader(Engine& e, xmlDoc* doc, int kind, const HeaderValues& h);

// ---------------------------------------------------------------- requests

// A request as the network layer posts it: "POST" to url with these header
// fields in this order and the body.
struct SoapRequest {
  std::string url;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string header(std::string_view name) const;
};

// The filing service of a sending method (2, 12, 22, 32, 52).
struct FilingEndpoint {
  const char* service;
  const char* path;
  const char* soapAction;
};
std::optional<FilingEndpoint> filingEndpoint(int method);

// Content-Type, SOAPAction and Content-Length (the body's UTF-8 bytes).
SoapRequest soapPost(std::string origin, std::string path, std::string soapAction, std::string body);
// The request of a filing method to the service origin ("https://host[:port]").
std::optional<SoapRequest> filingRequest(int method, const std::string& origin, std::string body);

inline constexpr const char* kNoEfilerInfo =
    "Please first use menu File->EFiler Info to enter your EFILE number and password.";
inline constexpr const char* kT1013Question =
    "Please print and have Form T1013 signed by the taxpayer before electronic submission.\n\nContinue?";

// A filing request ready to post, or the message that stops it.
struct FilingSend {
  std::optional<std::string> refusal;
  SoapRequest request;
  std::string statusText;  // for the status line and the wait sheet
  std::string copyName;    // the copy's name in the user's folder
  std::vector<std::string> secrets;  // what the copy must not show
};
// Completes the request document of `method` (its envelope filled by the
// document builder) with the header of `kind` and makes the request to the
// service setting's origin. Nothing is filled when the EFILE number or
// password is missing.
FilingSend prepareFilingSend(Engine& e, int kind, int method, xmlDoc* doc);

// ---------------------------------------------------------------- tax data and notices

// WS-Security pieces.
std::string base64(std::string_view bytes);
std::string md5Hex(std::string_view text);        // 32 upper-case hexadecimal digits
std::string sha1Base64(std::string_view text);    // Base64 of the SHA-1 digest
std::string hmacSha256Base64(std::string_view key, std::string_view data);
// A fresh nonce: 16 random bytes as 32 upper-case hexadecimal digits.
std::string newNonce();

struct UsernameToken {
  std::string username;  // the service provider code
  std::string digest;    // Base64(SHA-1(nonce + created + password))
  std::string nonce;     // Base64 of the nonce text's 32 characters
  std::string created;
};
UsernameToken usernameToken(TddService service, std::string_view nonce, std::string_view created,
                            std::string_view password);

// "104J" for the tax data, "104T" for the notice.
const char* serviceProviderCode(TddService service);
// Template and copy names in the help folder; service paths and actions.
const char* tddTemplateName(TddService service, bool get);
const char* tddCopyName(TddService service, bool get);
std::string tddServicePath(TddService service, bool certificationTest);
const char* tddSoapAction(TddService service, bool get);

// What a stage or get request carries.
struct TddRequestInput {
  TddService service = TddService::TaxData;
  bool get = false;
  std::string sin;    // stage
  std::string token;  // get
  std::string created;  // the time answer's UTC text
  std::string nonce;    // newNonce() in production
  std::string servicePassword;
};
// The request document filled from its template's text; nothing when the
// template does not parse or lacks an element the request fills.
std::optional<std::string> buildTddRequest(std::string_view templateText, const TddRequestInput& in);
SoapRequest tddRequest(TddService service, bool get, const std::string& origin, std::string body);
// What a copy of the request must not show: the token, the digest, the password.
std::vector<std::string> tddSecrets(const TddRequestInput& in);

// The service password from the keyring; nothing when none is set (none is built in).
std::optional<std::string> servicePassword(Engine& e);
inline constexpr const char* kNoServicePassword =
    "The CRA service password is not set. Please enter it in the CRA service settings.";

// ---------------------------------------------------------------- time and sign-in

// A Time Protocol answer: seconds since 1970 and the UTC text
// "yyyy-MM-ddTHH:mm:ss.0000000Z".
struct TimeAnswer {
  std::int64_t secondsSince1970 = 0;
  std::string utc;
};
TimeAnswer timeFromAnswer(const unsigned char bytes[4]);
TimeAnswer timeFromSeconds(std::int64_t secondsSince1970);

std::string urlEncode(std::string_view text);
std::string urlDecode(std::string_view text);

struct SignInAddress {
  std::string startUrl;  // the sign-in start address
  std::string hmacData;
  std::string key;  // Base64 HMAC-SHA256 of hmacData under the service password
  std::string url;  // the address opened in the browser
};
SignInAddress signInAddress(TddService service, const std::string& signInOrigin, std::int64_t secondsSince1970,
                            std::string_view token, std::string_view servicePassword, bool certificationTest = false);

// ---------------------------------------------------------------- request copies

// The request text with every secret (as written and as XML writes it)
// replaced by asterisks.
std::string maskedCopy(std::string_view text, const std::vector<std::string>& secrets);
// The masked copy of a request under the user's folder, readable by the
// owner alone (0600); missing folders are made (0700).
bool saveRequestCopy(const std::string& userDir, const std::string& copyName, std::string_view text,
                     const std::vector<std::string>& secrets);

}  // namespace efile
}  // namespace qbl
