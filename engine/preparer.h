// The preparer's own settings: the e-filer's and the refund discounter's, and
// the document control numbers handed out. They live in the user defaults of
// the person running the program, outside the returns; every password lives in
// the system keyring (Platform::secret), never in user defaults or any file of
// ours. Forms that start from them (T183, T1013, T1132, RC71) and the e-file
// road both read them here. Readers load them when they run: a saved change
// reaches the next reader, never an existing copy.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace qbl {
class Engine;
class Platform;
namespace efile {

// The forms whose starting values come from these settings (T1's preparer
// block among them): a client started afresh takes them as saved now.
inline constexpr std::string_view kFormsStartingFromSettings[] = {"T1", "T183", "T1013", "T1132", "RC71"};

// User-defaults keys of the two dictionaries.
inline constexpr const char* kEfilerInfoKey = "EfilerInfo";
inline constexpr const char* kDiscounterInfoKey = "DiscounterInfo";
// Keyring key of the e-filer's password.
inline constexpr const char* kEfilerPasswordSecret = "EfilerInfo.Password";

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
