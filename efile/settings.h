// The e-filer's and the refund discounter's settings, and the CRA service
// settings. They live in the user defaults of the person running the program,
// outside the returns; every password lives in the system keyring
// (Platform::secret), never in user defaults or any file of ours.
// Readers load them when they run (a request, a copy getting its starting
// values): a saved change reaches the next reader, never an existing copy.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qbl {
class Engine;
class Platform;
namespace efile {

// User-defaults keys of the two dictionaries.
inline constexpr const char* kEfilerInfoKey = "EfilerInfo";
inline constexpr const char* kDiscounterInfoKey = "DiscounterInfo";
// Keyring keys of the passwords.
inline constexpr const char* kEfilerPasswordSecret = "EfilerInfo.Password";
inline constexpr const char* kServicePasswordSecret = "craServicePassword";

// The preparer as EFILE transmitter. Members are named as their stored keys.
struct EfilerInfo {
  std::string RepID, firstName, lastName, groupID, groupName, BN, businessName, streetNo, streetName, POBox, RR,
      city, province, postalCode, country, efilerNum;
  std::string password;  // keyring only
  std::string filePrefix, efilerTelephone, efilerExt, efilerFax;

  static constexpr std::size_t kCount = 21;
  // The keys in the dialog's order (password included, at 17).
  static const std::array<const char*, kCount>& keys();
  // The member of a key; nullptr for an unknown key.
  std::string* member(std::string_view key);
  const std::string* member(std::string_view key) const;

  // Absent dictionary: every field empty; a key missing from it: that field empty.
  static EfilerInfo load(Platform& p);
  static EfilerInfo load(Engine& e);
  // Writes the dictionary whole (20 keys, no password) and the password to the
  // keyring. False when the keyring refused the password.
  bool save(Platform& p) const;
  bool save(Engine& e) const;

  // "first last"; the firm's name when that is blank.
  std::string efilerName() const;
  // The firm's address on one line, as the authorization form prints it.
  std::string mailingAddress() const;
};

// The refund discounter the preparer works with.
struct DiscounterInfo {
  std::string discounterName, discounterCode, mailingAddress1, mailingAddress2, mailingAddress3, proprietorName,
      discounterTelephone;  // stored under "telephone"

  static constexpr std::size_t kCount = 7;
  // The storage keys in the dialog's order.
  static const std::array<const char*, kCount>& keys();
  // By storage key ("telephone") or member name ("discounterTelephone").
  std::string* member(std::string_view key);
  const std::string* member(std::string_view key) const;

  static DiscounterInfo load(Platform& p);
  static DiscounterInfo load(Engine& e);
  void save(Platform& p) const;
  void save(Engine& e) const;
};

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

// The document control number of a filing made at `now` (local time), above
// `last` as text; `last` becomes it. "17" for the tax year, a letter each for
// the filing year (A the tax year), month and day (0-9 for days 1-10, A-U for
// 11-31), then the hundred-second of the day. A clock set back to an earlier
// day keeps the last number's date, so the number still rises.
std::string nextDocumentControlNumber(std::chrono::system_clock::time_point now, std::string& last);
// The last number handed out in this run (none saved): program-wide, like the
// returns' numbering it guards.
std::string& lastDocumentControlNumber();

}  // namespace efile
}  // namespace qbl
