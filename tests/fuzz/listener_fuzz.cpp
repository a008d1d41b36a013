// Fuzz target of the sign-in listener and the address parsers. The bytes are
// what a browser sends the listener, kept as the listener keeps them (up to
// its header limit, up to the empty line); a token taken is printable and no
// longer than the listener accepts, and the sign-in address built on it stays
// one address. Each line is also read as a service origin and a time server,
// which the settings accept only as a host name and a port.
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ranges>
#include <string>
#include <string_view>

#include "efile/settings.h"
#include "efile/soap.h"
#include "net/listener.h"

namespace {

void checkHost(const std::string& host, int port) {
  if (host.empty() || port < 0 || port > 65535) std::abort();
  for (char c : host)
    if (c == '/' || c == ':' || c == '@' || c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ') std::abort();
}

// An address of the browser: no blank, quote or angle bracket from the token.
void checkAddress(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == 0x7f)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const QByteArray received(input.data(), static_cast<qsizetype>(std::min(size, net::kMaxRequestHeader + 1)));
  const qsizetype end = received.indexOf("\r\n\r\n");
  if (end >= 0) {
    const net::SignInRequest r = net::readSignInRequest(received.left(end + 2));
    if (r.status != 200 && r.status != 400 && r.status != 404) std::abort();
    if (r.status != 200 && !r.token.empty()) std::abort();
    if (r.status == 200) {
      if (r.token.empty() || r.token.size() > net::kMaxToken) std::abort();
      for (unsigned char c : r.token)
        if (c < 0x21 || c == 0x7f) std::abort();
      const efile::SignInAddress a =
          efile::signInAddress(efile::TddService::TaxData, "https://signin.example.ca", 1521554400, r.token,
                               "0123456789abcdef0123456789ABCDEF");
      checkAddress(a.url);
    }
  }

  for (const auto part : std::views::split(input, '\n')) {
    const std::string_view line(part.begin(), part.end());
    if (const auto o = efile::parseOrigin(line)) checkHost(o->host, o->port);
    if (const auto hp = efile::parseHostPort(line)) checkHost(hp->host, hp->port);
    if (efile::urlDecode(efile::urlEncode(line)) != line) std::abort();
    checkAddress(efile::urlEncode(line));
  }
  return 0;
}
