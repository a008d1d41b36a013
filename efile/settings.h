// The CRA service settings, the settings dialogs' road of every setting and a
// filing request's header. The e-filer's and the discounter's settings sit in
// engine/preparer.h, below the forms that start from them. Settings live in
// the user defaults of the person running the program, outside the returns;
// every password lives in the system keyring (Platform::secret), never in user
// defaults or any file of ours. Readers load them when they run: a saved change
// reaches the next reader.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/preparer.h"

namespace qbl {
class Engine;
class Platform;
namespace efile {

// Keyring key of the service password.
inline constexpr const char* kServicePasswordSecret = "craServicePassword";

// Where the CRA services are. Each is a plain user-defaults text; absent or
// empty reads as the production value. The service password has no built-in
// value and lives in the keyring.
struct ServiceSettings {
  std::string craServiceURL;  // scheme://host[:port]; the service paths follow
  std::string craSignInURL;   // scheme://host[:port]
  std::string timeServer1;    // host[:port]
  std::string timeServer2;    // host[:port]
  std::string craCAFile;      // extra trusted CA certificates (PEM); empty: the system's only
  std::string craServicePassword;  // keyring only

  static constexpr const char* kServiceURLDefault = "https://swsrvctrns.cra-arc.gc.ca";
  static constexpr const char* kSignInURLDefault = "https://www.canada.ca";
  static constexpr const char* kTimeServer1Default = "time.nist.gov";
  static constexpr const char* kTimeServer2Default = "time-a.nist.gov";

  static constexpr std::size_t kCount = 6;
  static const std::array<const char*, kCount>& keys();
  std::string* member(std::string_view key);

  static ServiceSettings load(Platform& p);
  static ServiceSettings load(Engine& e);
  // Stores every text (a production value as empty, so a later default change
  // reaches it) and the password to the keyring. False when the keyring refused.
  bool save(Platform& p) const;
  bool save(Engine& e) const;
};

// A scheme://host[:port] split up; nothing when the text is not one.
struct ServiceOrigin {
  std::string scheme, host;
  int port = 0;  // 0: the scheme's
};
std::optional<ServiceOrigin> parseOrigin(std::string_view url);
// A host[:port] split up; nothing when the text is not one.
struct HostPort {
  std::string host;
  int port = 0;  // 0: the protocol's
};
std::optional<HostPort> parseHostPort(std::string_view text);

// The message refusing a value for a setting key, or nothing when accepted.
// The e-filer's and discounter's fields accept any text.
std::optional<std::string> checkSetting(std::string_view key, std::string_view value);

// Sets one setting the way the dialogs' OK does: "EfilerInfo.KEY",
// "DiscounterInfo.KEY" or a service setting's name. Loads, sets, saves whole;
// a password goes to the keyring. The refusal message, or nothing when stored.
// (Renaming the open never-saved return after a new file prefix is the
// workbook's step: see WorkBook's naming of new returns.)
std::optional<std::string> setSetting(Engine& e, std::string_view key, std::string_view value);
// True when `key` names a setting setSetting knows.
bool isSettingKey(std::string_view key);

// After the e-filer's dialog stored a new file prefix: the name the open
// return takes, or nothing when it keeps its own. Only a never-saved return
// ("FilePrefix-0000.X17", or the old prefix's "-0000.X17") follows; an empty
// new prefix renames nothing.
std::optional<std::string> renamedForPrefix(std::string_view fileName, std::string_view oldPrefix,
                                            std::string_view newPrefix);

// The ten texts a filing request's header carries, from the settings and the
// forms "T183", "RC71" and "APPENDIX" of the current return.
struct HeaderValues {
  std::string TransmitterEfilerNumber, TransmitterPasswordID, TaxPreparerEfilerNumber, TaxPreparerPasswordID,
      DiscounterRegNum, ENOA_authorization, PreparerAuthIndicator, PreparerAuthExpiryDate,
      PreAssessReviewContactCode, PostAssessReviewContactCode;
};
enum class HeaderRoad {
  File,  // the EFILE file: the APPENDIX contact codes stand as entered
  Send,  // a request sent: the contact codes count only with the preparer's authorization
};
HeaderValues headerValues(Engine& e, HeaderRoad road = HeaderRoad::Send);

}  // namespace efile
}  // namespace qbl
