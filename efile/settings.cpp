/*
 * Loads, checks and stores the settings behind the CRA requests, and gathers the texts of a
 * request's header. A change comes in through setSetting: checkSetting refuses a bad value first,
 * the key's prefix picks the settings group, and that whole group is loaded, changed in one field
 * and saved again. Service texts go to the user defaults and the service password to the keyring,
 * with an empty stored text standing for the built-in value. headerValues reads the stored e-filer
 * settings and the current return's forms when it runs, so it sees what was saved last.
 */
#include "efile/settings.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "platform/platform.h"

namespace qbl::efile {
namespace {

bool isDigits(std::string_view s) {
  // An empty text must fail here: "host:" leaves one after its colon, and std::stoi in readPort
  // would throw on it.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A DNS name or dotted address: letters, digits, '-' and '.', not starting
// or ending with a dot or dash.
bool isHostName(std::string_view h) {
  // 253 characters is the longest DNS name in text form. The empty test also protects front() and
  // back() below, which need at least one character.
  if (h.empty() || h.size() > 253) return false;
  for (char c : h) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return h.front() != '.' && h.front() != '-' && h.back() != '.' && h.back() != '-';
}

// "0" or a port 1 to 65535 after the colon; -1 when not.
int readPort(std::string_view s) {
  // Five digits at most keeps std::stoi inside an int. 65536 gets past this test and is refused by
  // the range test below.
  if (!isDigits(s) || s.size() > 5) return -1;
  const int p = std::stoi(std::string(s));
  return p >= 1 && p <= 65535 ? p : -1;
}

constexpr std::string_view kEfilerPrefix = "EfilerInfo.";
constexpr std::string_view kDiscounterPrefix = "DiscounterInfo.";

}  // namespace

// ---------------------------------------------------------------- ServiceSettings

const std::array<const char*, ServiceSettings::kCount>& ServiceSettings::keys() {
  // The order must match the pointer list in member(), which pairs the two by index.
  static const std::array<const char*, kCount> k = {"craServiceURL", "craSignInURL", "timeServer1",
                                                    "timeServer2",   "craCAFile",    "craServicePassword"};
  return k;
}

// The pointer leads into this object and lasts no longer than it does; nullptr means the name is
// no service setting.
std::string* ServiceSettings::member(std::string_view key) {
  std::string* m[kCount] = {&craServiceURL, &craSignInURL, &timeServer1, &timeServer2, &craCAFile,
                            &craServicePassword};
  for (std::size_t i = 0; i < kCount; ++i)
    if (key == keys()[i]) return m[i];
  return nullptr;
}

ServiceSettings ServiceSettings::load(Platform& p) {
  ServiceSettings s;
  auto text = [&p](const char* key, const char* fallback) {
    const auto v = p.defaultText(key);
    // Absent and empty read alike, which lets save() store a built-in value as an empty text.
    return v && !v->empty() ? *v : std::string(fallback);
  };
  s.craServiceURL = text("craServiceURL", kServiceURLDefault);
  s.craSignInURL = text("craSignInURL", kSignInURLDefault);
  s.timeServer1 = text("timeServer1", kTimeServer1Default);
  s.timeServer2 = text("timeServer2", kTimeServer2Default);
  s.craCAFile = text("craCAFile", "");
  s.craServicePassword = p.secret(kServicePasswordSecret).value_or(std::string());
  return s;
}

ServiceSettings ServiceSettings::load(Engine& e) { return load(e.platform()); }

bool ServiceSettings::save(Platform& p) const {
  auto put = [&p](const char* key, const std::string& v, const char* fallback) {
    // Saving timeServer1 as "time.nist.gov" stores an empty text, and load() turns that back into
    // the built-in value.
    p.setDefaultText(key, v == fallback ? std::string() : v);
  };
  put("craServiceURL", craServiceURL, kServiceURLDefault);
  put("craSignInURL", craSignInURL, kSignInURLDefault);
  put("timeServer1", timeServer1, kTimeServer1Default);
  put("timeServer2", timeServer2, kTimeServer2Default);
  put("craCAFile", craCAFile, "");
  // The texts above are already stored when the keyring answers, so false does not mean that
  // nothing was saved.
  return p.setSecret(kServicePasswordSecret, craServicePassword);
}

bool ServiceSettings::save(Engine& e) const { return save(e.platform()); }

// ---------------------------------------------------------------- parsing and checks

std::optional<HostPort> parseHostPort(std::string_view text) {
  HostPort hp;
  // The last colon splits host from port. "a:b:80" leaves the host "a:b", which isHostName refuses
  // for its colon; without a colon the port stays 0.
  const auto colon = text.rfind(':');
  std::string_view host = text;
  if (colon != std::string_view::npos) {
    host = text.substr(0, colon);
    hp.port = readPort(text.substr(colon + 1));
    if (hp.port < 0) return std::nullopt;
  }
  if (!isHostName(host)) return std::nullopt;
  hp.host = std::string(host);
  return hp;
}

std::optional<ServiceOrigin> parseOrigin(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  ServiceOrigin o;
  o.scheme = std::string(url.substr(0, sep));
  for (char& c : o.scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string_view rest = url.substr(sep + 3);
  // One slash is dropped. A longer path or a "user@" part stays in the text and fails isHostName.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);  // a trailing slash is no path
  const auto hp = parseHostPort(rest);
  if (!hp) return std::nullopt;
  o.host = hp->host;
  o.port = hp->port;
  return o;
}

std::optional<std::string> checkSetting(std::string_view key, std::string_view value) {
  if (key == "craServiceURL" || key == "craSignInURL") {
    if (value.empty()) return std::nullopt;  // back to the production value
    const auto o = parseOrigin(value);
    // Passwords and tokens travel on these: TLS only.
    if (!o || o->scheme != "https") return std::string(key) + " must be https://host[:port]";
    return std::nullopt;
  }
  if (key == "timeServer1" || key == "timeServer2") {
    if (value.empty() || parseHostPort(value)) return std::nullopt;
    return std::string(key) + " must be host[:port]";
  }
  if (key == "craServicePassword") {
    // Empty is accepted so that the password can be cleared.
    bool ok = value.size() == 32 || value.empty();
    for (char c : value)
      ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!ok) return std::string("craServicePassword must be 32 letters and digits");
    return std::nullopt;
  }
  return std::nullopt;
}

bool isSettingKey(std::string_view key) {
  // The temporary object serves the name lookup; the pointer into it is compared with nullptr and
  // not followed.
  if (key.starts_with(kEfilerPrefix)) return EfilerInfo().member(key.substr(kEfilerPrefix.size())) != nullptr;
  if (key.starts_with(kDiscounterPrefix))
    return DiscounterInfo().member(key.substr(kDiscounterPrefix.size())) != nullptr;
  return ServiceSettings().member(key) != nullptr;
}

std::optional<std::string> setSetting(Engine& e, std::string_view key, std::string_view value) {
  // Checked before anything is loaded, so a refused value leaves the stored settings as they were.
  if (const auto refusal = checkSetting(key, value)) return refusal;
  Platform& p = e.platform();
  if (key.starts_with(kEfilerPrefix)) {
    // The whole group is loaded first because save writes all of it back; the other fields would
    // otherwise be lost.
    EfilerInfo info = EfilerInfo::load(p);
    std::string* m = info.member(key.substr(kEfilerPrefix.size()));
    if (!m) return "unknown setting " + std::string(key);
    *m = std::string(value);
    if (!info.save(p) && !info.password.empty()) return std::string("the keyring refused the password");
    return std::nullopt;
  }
  if (key.starts_with(kDiscounterPrefix)) {
    DiscounterInfo info = DiscounterInfo::load(p);
    std::string* m = info.member(key.substr(kDiscounterPrefix.size()));
    if (!m) return "unknown setting " + std::string(key);
    *m = std::string(value);
    info.save(p);
    return std::nullopt;
  }
  ServiceSettings s = ServiceSettings::load(p);
  std::string* m = s.member(key);
  if (!m) return "unknown setting " + std::string(key);
  *m = std::string(value);
  // The password is saved again whichever service setting changed. A keyring failure is reported
  // when there is a password to keep, and passed over when it is empty.
  if (!s.save(p) && !s.craServicePassword.empty()) return std::string("the keyring refused the password");
  return std::nullopt;
}

std::optional<std::string> renamedForPrefix(std::string_view fileName, std::string_view oldPrefix,
                                            std::string_view newPrefix) {
  if (newPrefix.empty()) return std::nullopt;
  const std::string renamed = std::string(newPrefix) + "-0000.X17";
  if (fileName == "FilePrefix-0000.X17") return renamed;
  // With old prefix "AB" and new prefix "CD", "AB-0000.X17" becomes "CD-0000.X17", while
  // "AB-0001.X17" keeps its name.
  if (!oldPrefix.empty() && newPrefix != oldPrefix && fileName == std::string(oldPrefix) + "-0000.X17") return renamed;
  return std::nullopt;
}

// ---------------------------------------------------------------- header values

HeaderValues headerValues(Engine& e, HeaderRoad road) {
  const EfilerInfo info = EfilerInfo::load(e);
  HeaderValues h;
  h.TransmitterEfilerNumber = h.TaxPreparerEfilerNumber = info.efilerNum;
  h.TransmitterPasswordID = h.TaxPreparerPasswordID = info.password;
  if (e.getNum("line6507", "RC71") != 0) h.DiscounterRegNum = e.getText("discounter_code", "RC71");
  h.ENOA_authorization = e.getText("ENOA", "T183").empty() ? "0" : "1";
  if (!e.getText("AUTH", "T183").empty()) {
    h.PreparerAuthIndicator = "1";
    const int y = static_cast<int>(e.getNum("expire_year", "T183"));
    const int m = static_cast<int>(e.getNum("expire_month", "T183"));
    const int d = static_cast<int>(e.getNum("expire_day", "T183"));
    // An incomplete date leaves the expiry empty while the indicator stays "1". A full one is
    // padded: 2015, 4, 9 gives "2015-04-09".
    if (y != 0 && m != 0 && d != 0) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%04i-%02i-%02i", y, m, d);
      h.PreparerAuthExpiryDate = buf;
    }
  }
  // On the Send road without an authorization the entered codes are ignored and both fall back to
  // "3", as blank ones do.
  const bool codesCount = road == HeaderRoad::File || !h.PreparerAuthIndicator.empty();
  auto code = [&](const char* field) {
    const std::string v = codesCount ? e.getText(field, "APPENDIX") : std::string();
    return v.empty() ? std::string("3") : v;
  };
  h.PreAssessReviewContactCode = code("preContactCode");
  h.PostAssessReviewContactCode = code("postContactCode");
  return h;
}

}  // namespace qbl::efile
