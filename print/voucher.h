// Where the nine items of the T7DR(A) remittance voucher print: the left and
// top of each, in points of the unscaled page, kept in the user default
// "T7DRASetup" (a dictionary of eighteen texts of whole numbers). The editor's
// voucher page and the print page both place their "pos_" blocks from these.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qbl {
class Platform;
}

namespace qbl::print {

inline constexpr std::string_view kVoucherSetupKey = "T7DRASetup";
inline constexpr int kVoucherItemCount = 9;
inline constexpr int kVoucherValueCount = 18;

// A stored or entered position must lie on a letter page: the values go
// straight into the pages' style attributes.
inline constexpr int kVoucherMaxLeft = 612;
inline constexpr int kVoucherMaxTop = 792;

struct VoucherItem {
  std::string_view name;  // the block's id after "pos_"
  std::string_view leftKey, topKey;
  int defaultLeft, defaultTop;
};

// The nine items in order: first name, last name, address, PO box, city,
// province, postal code, SIN, amount.
const std::array<VoucherItem, kVoucherItemCount>& voucherItems();

// Value i (0-17) is item i/2's left (even) or top (odd).
std::string_view voucherValueKey(int i);
int voucherValueMax(int i);
std::string voucherDefault(int i);

// The stored text when it is a whole number of points on the page, written
// back without leading zeros; otherwise nothing.
std::optional<std::string> storedPosition(std::string_view text, int max);

class VoucherSetup {
 public:
  // Eighteen empty texts until loaded.
  VoucherSetup() = default;

  // Reads the user default. With none stored every value takes its default
  // and nothing is written. A stored entry that is missing or not a whole
  // number of points on the page takes its own default; the others are kept.
  void loadValues(Platform& platform);
  // Stores all eighteen values as the user default, replacing the old one.
  void saveValues(Platform& platform) const;

  const std::string& value(int i) const { return values_.at(static_cast<std::size_t>(i)); }
  const std::string& value(std::string_view key) const;
  // The dialog's entry for value i: empty or a decimal number stores the
  // absolute value of its whole-number part ("" 0, "-20" 20, "12.7" 12);
  // anything else, or a position off the page, leaves the value as it was.
  // True when taken.
  bool takeEntry(int i, std::string_view entry);

  // What a reader appends to the style of the block with that id
  // (";left:108pt;top:428pt" for "pos_first_name"); nothing for other ids.
  std::optional<std::string> styleFor(std::string_view elementId) const;

 private:
  std::array<std::string, kVoucherValueCount> values_;
};

}  // namespace qbl::print
