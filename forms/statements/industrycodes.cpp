/*
 * Parses tab-separated code lists into tables and answers whether a code is in a list, allowed by
 * a province mask or perishable; it also maps postal-code prefixes to provinces. Province bits and
 * perishable flags sit in arrays parallel to the codes of lists 9 and 10 and are matched by
 * position, which is why init compares the counts after loading. Callers share the one table that
 * industry_code() builds on its first call. The postal lookup needs no table instance and is also
 * installed in postalCodeProvinceFound during static initialization.
 */
#include "forms/statements/industrycodes.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

#include "engine/engine.h"

namespace qbl {
namespace {

// List numbers count from 1 but storage counts from 0, so list 9 is industry_codes_[8], the index
// the mismatch messages show.
constexpr int kInventoryA = 9;  // province-bit array 1 and the perishable flags follow it
constexpr int kInventoryB = 10;  // province-bit array 2 follows it

// The first letter of a postal code and its province or territory ("X" is
// settled by the three-character rule before this table is read).
struct PostalRow {
  char letter;
  const char* province;
};
constexpr PostalRow kPostal[] = {
    {'A', "NL"}, {'B', "NS"}, {'C', "PE"}, {'E', "NB"}, {'G', "QC"}, {'H', "QC"}, {'J', "QC"},
    {'K', "ON"}, {'L', "ON"}, {'M', "ON"}, {'N', "ON"}, {'P', "ON"}, {'R', "MB"}, {'S', "SK"},
    {'T', "AB"}, {'V', "BC"}, {'X', "NT"}, {'X', "NU"}, {'Y', "YT"},
};
// These are compared with the whole prefix, so a longer or shorter one beginning with X matches
// nothing.
constexpr std::string_view kNunavut[] = {"X0A", "X0B", "X0C"};
constexpr std::string_view kNorthwest[] = {"X0E", "X0G", "X1A"};

// The tab-separated columns of one line.
std::vector<std::string_view> columns(std::string_view line) {
  std::vector<std::string_view> out;
  // Empty columns are kept so that later ones hold their positions: "A", tab, tab, "B" gives three
  // columns, the middle one empty. An empty line would give one empty column.
  while (true) {
    const auto tab = line.find('\t');
    out.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    line.remove_prefix(tab + 1);
  }
}

bool isList(int n) { return n >= 1 && n <= Industry_code::kLists; }

// Installs the postal-code test of a self-employment province.
bool postalFound(std::string_view prefix, std::string_view province) {
  return Industry_code::postal_code_province_found(prefix, province);
}
// The comma expression assigns the pointer as a side effect of initializing this constant; its own
// value is not used.
[[maybe_unused]] const bool kPostalInstalled = (postalCodeProvinceFound = &postalFound, true);

}  // namespace

// Text number n fills list n. Texts beyond kLists are ignored, and lists without a text stay
// empty. A count mismatch is reported but does not stop the load: the table is returned either
// way.
Industry_code Industry_code::init(std::span<const std::string_view> listTexts,
                                  const std::function<void(const std::string&)>& alert) {
  Industry_code t;
  for (int n = 1; n <= kLists && n <= static_cast<int>(listTexts.size()); ++n) {
    std::string_view text = listTexts[static_cast<std::size_t>(n - 1)];
    auto& list = t.industry_codes_[static_cast<std::size_t>(n - 1)];
    while (!text.empty()) {
      const auto nl = text.find('\n');
      std::string_view line = text.substr(0, nl);
      // The text moves past this line before any of the skips below, otherwise a blank or comment
      // line would loop forever.
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      // A carriage return left in place would stick to the last column, and a perishable flag read
      // that way would no longer equal "1".
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      const auto cols = columns(line);
      list.push_back({std::string(cols[0]), cols.size() > 1 ? std::string(cols[1]) : std::string(),
                      cols.size() > 2 ? std::string(cols[2]) : std::string()});
      // The aligned arrays take an entry only where the line gives one, so a
      // short line shows in the count test.
      if (n == kInventoryA) {
        if (cols.size() > 3) t.province_bits_[0].emplace_back(cols[3]);
        if (cols.size() > 4) t.perishable_.emplace_back(cols[4]);
      } else if (n == kInventoryB && cols.size() > 3) {
        t.province_bits_[1].emplace_back(cols[3]);
      }
    }
  }
  const auto report = [&](std::string text) {
    if (alert)
      alert(text);
    else
      std::cerr << "qbl: " << text << "\n";
  };
  const std::size_t listA = t.industry_codes_[kInventoryA - 1].size();
  const std::size_t listB = t.industry_codes_[kInventoryB - 1].size();
  if (listA != t.province_bits_[0].size())
    report("Count mismatch: industry_code[8] = " + std::to_string(listA) +
           " province_bits[0] = " + std::to_string(t.province_bits_[0].size()));
  if (listA != t.perishable_.size())
    report("Count mismatch: industry_code[8] = " + std::to_string(listA) +
           " perishable = " + std::to_string(t.perishable_.size()));
  if (listB != t.province_bits_[1].size())
    report("Ubound mismatch: industry_code[9] = " + std::to_string(listB) +
           " province_bits[1] = " + std::to_string(t.province_bits_[1].size()));
  return t;
}

std::span<const Industry_code::Entry> Industry_code::list(int n) const {
  // A number out of range gives an empty span, so the lookups built on this find nothing instead
  // of indexing outside the array.
  if (!isList(n)) return {};
  return industry_codes_[static_cast<std::size_t>(n - 1)];
}

// Returns the first entry when a code is repeated, or null when there is none. The pointer refers
// into this table and must not outlive it.
const Industry_code::Entry* Industry_code::entry(int n, std::string_view code) const {
  for (const Entry& e : list(n))
    if (e.code == code) return &e;
  return nullptr;
}

std::span<const std::string> Industry_code::provinceBits(int array) const {
  if (array != 1 && array != 2) return {};
  return province_bits_[static_cast<std::size_t>(array - 1)];
}

bool Industry_code::code_found(int n, std::string_view code) const { return entry(n, code) != nullptr; }

bool Industry_code::province_bit_found(int n, int array, std::string_view code, int mask) const {
  // Each array belongs to one list; another pairing would read another list's entries.
  if (!((n == kInventoryA && array == 1) || (n == kInventoryB && array == 2))) return false;
  const auto codes = list(n);
  const auto bits = provinceBits(array);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The search goes on after a match whose bits fail the mask, so a repeated code passes if any
    // of its entries does.
    if (codes[i].code != code) continue;
    // One shared bit is enough: bits "6" pass a mask of 2 but not a mask of 1. Text that is not a
    // number reads as 0 and passes no mask.
    if (i < bits.size() && (std::atoi(bits[i].c_str()) & mask) != 0) return true;
  }
  return false;
}

bool Industry_code::perishable_found(int n, std::string_view code) const {
  // Only list 9 has perishable flags; for any other list the answer is false, even if the code
  // exists there.
  if (n != kInventoryA) return false;
  const auto codes = list(n);
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i].code == code && i < perishable_.size() && perishable_[i] == "1") return true;
  return false;
}

std::string Industry_code::province_from_postal_code(std::string_view prefix) {
  if (prefix.empty()) return {};
  // The whole prefix is upper-cased: "x0a" is Nunavut's as "X0A" is.
  std::string upper(prefix);
  // The cast to unsigned char matters because std::toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Two territories share the letter X, so the first letter cannot decide; an X prefix in neither
  // list gives an empty result.
  if (upper.front() == 'X') {
    for (std::string_view p : kNunavut)
      if (upper == p) return "NU";
    for (std::string_view p : kNorthwest)
      if (upper == p) return "NT";
    return {};
  }
  // Here only the first letter counts: "k1a" gives "ON", while a letter missing from the table,
  // such as D, gives an empty string.
  for (const PostalRow& r : kPostal)
    if (r.letter == upper.front()) return r.province;
  return {};
}

bool Industry_code::postal_code_province_found(std::string_view prefix, std::string_view province) {
  return province_from_postal_code(prefix) == province;
}

const Industry_code& industry_code() {
  // Built once, on the first call, and the initialization is thread-safe. No alert is passed, so
  // count mismatches go to std::cerr.
  static const Industry_code table = Industry_code::init(compiledRefcodeLists());
  return table;
}

}  // namespace qbl
