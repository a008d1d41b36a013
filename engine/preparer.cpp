/*
 * Keeps the preparer's and the discounter's details in the platform's stores and makes document
 * control numbers. Both info types work through a key list and a member lookup paired by position,
 * so load and save are loops over the keys. The e-filer password alone takes another road, through
 * the platform's secret store. Control numbers come from the local clock and the last number
 * issued, which the caller passes in and gets back updated.
 */
#include "engine/preparer.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>

#include "engine/engine.h"
#include "platform/platform.h"

namespace qbl::efile {
namespace {

using Dict = std::map<std::string, std::string>;

// A missing dictionary and a missing key both read as empty text, so loading before anything was
// saved gives blank fields.
std::string take(const std::optional<Dict>& d, const char* key) {
  if (!d) return {};
  const auto it = d->find(key);
  return it == d->end() ? std::string() : it->second;
}

}  // namespace

// ---------------------------------------------------------------- EfilerInfo

const std::array<const char*, EfilerInfo::kCount>& EfilerInfo::keys() {
  // The order must match the pointer table in member(): a name moved here alone would load and
  // save another field's text.
  static const std::array<const char*, kCount> k = {
      "RepID",     "firstName", "lastName",  "groupID",    "groupName",  "BN",         "businessName",
      "streetNo",  "streetName", "POBox",    "RR",         "city",       "province",   "postalCode",
      "country",   "efilerNum", "password",  "filePrefix", "efilerTelephone", "efilerExt", "efilerFax"};
  return k;
}

std::string* EfilerInfo::member(std::string_view key) {
  // The cast is sound because this overload runs only on a non-const object; the lookup itself
  // stays in one place.
  return const_cast<std::string*>(static_cast<const EfilerInfo*>(this)->member(key));
}

const std::string* EfilerInfo::member(std::string_view key) const {
  const std::string* m[kCount] = {&RepID,      &firstName, &lastName, &groupID,    &groupName,      &BN,
                                  &businessName, &streetNo, &streetName, &POBox,   &RR,             &city,
                                  &province,   &postalCode, &country,  &efilerNum, &password,       &filePrefix,
                                  &efilerTelephone, &efilerExt, &efilerFax};
  // Both arrays hold kCount entries, so one index serves both; an unknown key ends in a null
  // pointer, which callers with free-form keys must check.
  for (std::size_t i = 0; i < kCount; ++i)
    if (key == keys()[i]) return m[i];
  return nullptr;
}

EfilerInfo EfilerInfo::load(Platform& p) {
  EfilerInfo info;
  const auto d = p.defaultDict(kEfilerInfoKey);
  // Dereferencing without a check holds because the keys come from keys(), each of which member()
  // finds.
  for (const char* key : keys())
    if (std::string_view(key) != "password") *info.member(key) = take(d, key);
  info.password = p.secret(kEfilerPasswordSecret).value_or(std::string());
  return info;
}

EfilerInfo EfilerInfo::load(Engine& e) { return load(e.platform()); }

bool EfilerInfo::save(Platform& p) const {
  // The password is left out of the dictionary, so it is never written among the plain defaults.
  Dict d;
  for (const char* key : keys())
    if (std::string_view(key) != "password") d[key] = *member(key);
  p.setDefaultDict(kEfilerInfoKey, d);
  // The result speaks for the password only; the dictionary has been written by then, whatever is
  // returned.
  return p.setSecret(kEfilerPasswordSecret, password);
}

bool EfilerInfo::save(Engine& e) const { return save(e.platform()); }

std::string EfilerInfo::efilerName() const {
  // No blank for a missing part: a leading blank would be filed and printed.
  const std::string name = firstName.empty() ? lastName : lastName.empty() ? firstName : firstName + " " + lastName;
  // A name of nothing but blanks counts as missing too and gives way to the business name.
  return name.find_first_not_of(" \t\r\n") == std::string::npos ? businessName : name;
}

std::string EfilerInfo::mailingAddress() const {
  const std::string box = POBox.empty() ? std::string() : " Box " + POBox + " ";
  const std::string rr = RR.empty() ? std::string() : " RR " + RR + " ";
  const std::string land = country.empty() ? std::string() : " " + country;
  // Only the ends are trimmed below: an empty part leaves its separating blanks inside the text.
  std::string s = streetNo + " " + streetName + box + rr + " " + city + " " + province + " " + postalCode + land;
  const char* ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  // With every part empty only blanks remain, and there is no first character to cut from.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// ---------------------------------------------------------------- DiscounterInfo

const std::array<const char*, DiscounterInfo::kCount>& DiscounterInfo::keys() {
  static const std::array<const char*, kCount> k = {"discounterName",  "discounterCode",  "mailingAddress1",
                                                    "mailingAddress2", "mailingAddress3", "proprietorName",
                                                    "telephone"};
  return k;
}

std::string* DiscounterInfo::member(std::string_view key) {
  return const_cast<std::string*>(static_cast<const DiscounterInfo*>(this)->member(key));
}

const std::string* DiscounterInfo::member(std::string_view key) const {
  const std::string* m[kCount] = {&discounterName,  &discounterCode, &mailingAddress1,    &mailingAddress2,
                                  &mailingAddress3, &proprietorName, &discounterTelephone};
  // The stored key is "telephone", found through the table; the field's own name is accepted as
  // well.
  if (key == "discounterTelephone") return &discounterTelephone;
  for (std::size_t i = 0; i < kCount; ++i)
    if (key == keys()[i]) return m[i];
  return nullptr;
}

DiscounterInfo DiscounterInfo::load(Platform& p) {
  DiscounterInfo info;
  const auto d = p.defaultDict(kDiscounterInfoKey);
  for (const char* key : keys()) *info.member(key) = take(d, key);
  return info;
}

DiscounterInfo DiscounterInfo::load(Engine& e) { return load(e.platform()); }

void DiscounterInfo::save(Platform& p) const {
  Dict d;
  for (const char* key : keys()) d[key] = *member(key);
  p.setDefaultDict(kDiscounterInfoKey, d);
}

void DiscounterInfo::save(Engine& e) const { save(e.platform()); }

// ---------------------------------------------------------------- document control number

std::string nextDocumentControlNumber(std::chrono::system_clock::time_point now, std::string& last) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  const int taxYear = 2017;
  const int day = tm.tm_mday;
  std::string prefix = std::to_string(taxYear % 100);
  // One letter per year from 2017: 2018 gives B.
  prefix += static_cast<char>('A' + (tm.tm_year + 1900 - taxYear));
  prefix += static_cast<char>('A' + tm.tm_mon);
  // Days 1 to 10 become 0 to 9 and days 11 to 31 become A to U; digits sort before letters in
  // ASCII, so later days sort higher.
  prefix += day <= 10 ? static_cast<char>('0' + day - 1) : static_cast<char>('A' + day - 11);
  // Steps of 100 seconds since local midnight, 0 to 863: 10:00:00 gives 360, so on 5 March 2018
  // the number is 17BC4360.
  int counter = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 100;
  // An earlier day than the last number's (a clock set back) goes on from
  // the last number's day; a later day sorts above it already.
  if (last.size() >= prefix.size() && prefix < last.substr(0, prefix.size())) prefix = last.substr(0, prefix.size());
  // Within one day the counter rises past the last one's as a number: raising
  // it until it sorts above as text would take ten times longer each time
  // the counter gains a digit.
  if (last.size() > prefix.size() && last.compare(0, prefix.size(), prefix) == 0) {
    const std::string rest = last.substr(prefix.size());
    const bool digits =
        !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Under nine digits the value and its successor fit an int. A second call in the same step
    // turns 360 into 361, while a clock already further on keeps its own higher count.
    if (digits && rest.size() < 9) counter = std::max(counter, std::stoi(rest) + 1);
  }
  const std::string candidate = prefix + std::to_string(counter);
  // Storing the number is what lets the next call rise past it.
  last = candidate;
  return candidate;
}

std::string& lastDocumentControlNumber() {
  // Starts empty in each process, and then the first number rests on the clock alone; the
  // reference lets a caller set it beforehand.
  static std::string last;
  return last;
}

}  // namespace qbl::efile
