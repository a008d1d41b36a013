/*
 * Holds the voucher's positions as plain digit texts and turns them into style text for the page
 * blocks. Values come in from the user default or from a dialog entry, and both ways are checked
 * against the page limits before they are kept. A single index from 0 to 17 ties each value to its
 * key, limit and default. Load the values before asking for styles, since they start out empty.
 */
#include "print/voucher.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/numtext.h"
#include "engine/validate.h"
#include "platform/platform.h"

namespace qbl::print {

namespace {

// Row k owns values 2k and 2k+1, so moving a row renumbers the values. The keys are also the names
// in the stored dictionary: after a key is renamed, its old entry is no longer found and the
// default applies.
constexpr std::array<VoucherItem, kVoucherItemCount> kItems = {{
    {"first_name", "firstName_left", "firstName_top", 108, 428},
    {"last_name", "lastName_left", "lastName_top", 108, 452},
    {"address", "address_left", "address_top", 108, 476},
    {"POBox", "POBox_left", "POBox_top", 108, 500},
    {"city", "city_left", "city_top", 108, 524},
    {"prov", "prov_left", "prov_top", 262, 524},
    {"postal_code", "postalCode_left", "postalCode_top", 314, 524},
    {"SIN", "SIN_left", "SIN_top", 410, 428},
    {"amount", "amount_left", "amount_top", 410, 524},
}};

// Indexes 14 and 15 both give row 7, the SIN; 18 gives row 9, which at() refuses by throwing.
const VoucherItem& itemOf(int i) { return kItems.at(static_cast<std::size_t>(i / 2)); }

}  // namespace

const std::array<VoucherItem, kVoucherItemCount>& voucherItems() { return kItems; }

std::string_view voucherValueKey(int i) { return i % 2 == 0 ? itemOf(i).leftKey : itemOf(i).topKey; }

int voucherValueMax(int i) { return i % 2 == 0 ? kVoucherMaxLeft : kVoucherMaxTop; }

std::string voucherDefault(int i) {
  return std::to_string(i % 2 == 0 ? itemOf(i).defaultLeft : itemOf(i).defaultTop);
}

std::optional<std::string> storedPosition(std::string_view text, int max) {
  // Digits only: a sign, blank, point or anything else would reach the page's style.
  if (text.empty() || text.size() > 6) return std::nullopt;
  // Six digits at most keep n within 999999, so the sum cannot overflow an int.
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > max) return std::nullopt;
  // Writing the number back drops leading zeros: "0108" becomes "108".
  return std::to_string(n);
}

void VoucherSetup::loadValues(Platform& platform) {
  const auto stored = platform.defaultDict(std::string(kVoucherSetupKey));
  for (int i = 0; i < kVoucherValueCount; ++i) {
    std::optional<std::string> v;
    if (stored)
      if (const auto it = stored->find(std::string(voucherValueKey(i))); it != stored->end())
        v = storedPosition(it->second, voucherValueMax(i));
    values_[static_cast<std::size_t>(i)] = v ? *v : voucherDefault(i);
  }
}

void VoucherSetup::saveValues(Platform& platform) const {
  std::map<std::string, std::string> dict;
  for (int i = 0; i < kVoucherValueCount; ++i) dict[std::string(voucherValueKey(i))] = value(i);
  platform.setDefaultDict(std::string(kVoucherSetupKey), dict);
}

const std::string& VoucherSetup::value(std::string_view key) const {
  for (int i = 0; i < kVoucherValueCount; ++i)
    if (voucherValueKey(i) == key) return value(i);
  throw std::out_of_range("no voucher position " + std::string(key));
}

bool VoucherSetup::takeEntry(int i, std::string_view entry) {
  if (i < 0 || i >= kVoucherValueCount || !isNumeric(entry)) return false;
  // The fraction is cut before the sign is dropped, so "612.9" counts as 612 and still fits as a
  // left position.
  const double whole = std::abs(std::trunc(leadingNumber(entry)));
  // Written as a negated comparison so that a NaN is refused too, before the cast to int. Nothing
  // has been stored by this point, so a refused entry changes nothing.
  if (!(whole <= voucherValueMax(i))) return false;
  values_[static_cast<std::size_t>(i)] = std::to_string(static_cast<int>(whole));
  return true;
}

std::optional<std::string> VoucherSetup::styleFor(std::string_view elementId) const {
  constexpr std::string_view kPrefix = "pos_";
  if (!elementId.starts_with(kPrefix)) return std::nullopt;
  const std::string_view name = elementId.substr(kPrefix.size());
  for (int k = 0; k < kVoucherItemCount; ++k)
    if (kItems[static_cast<std::size_t>(k)].name == name)
      return ";left:" + value(2 * k) + "pt;top:" + value(2 * k + 1) + "pt";
  return std::nullopt;
}

}  // namespace qbl::print
