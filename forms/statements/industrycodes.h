// The reference-code table: twenty numbered code lists (industry codes and the
// AgriStability program codes), the province bits and perishable flags of the
// two inventory lists, and the provinces of postal-code prefixes. The lists
// are compiled in from data/refcodes/listNN.txt, one file per list, whose
// descriptions and units the pages show beside the codes. Read-only once built.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Industry_code {
 public:
  static constexpr int kLists = 20;

  struct Entry {
    std::string code;
    std::string description;
    std::string unit;
  };

  // Builds the table from the list files' texts (index k holds list k + 1; a
  // missing or empty text leaves that list empty). A list whose aligned array
  // has another count is reported through `alert`, and the table is built all
  // the same.
  static Industry_code init(std::span<const std::string_view> listTexts,
                            const std::function<void(const std::string&)>& alert = {});

  // Whether list `list` (1 to 20) holds the code exactly (case and blanks
  // count); any other list number answers no.
  bool code_found(int list, std::string_view code) const;
  // Whether the list holds the code and its entry in province-bit array
  // `array` shares a bit with the mask. Array 1 goes with list 9, array 2
  // with list 10; any other pairing answers no.
  bool province_bit_found(int list, int array, std::string_view code, int mask) const;
  // Whether list 9 holds the code with the perishable flag "1"; any other list answers no.
  bool perishable_found(int list, std::string_view code) const;

  // The province or territory of a postal-code prefix (its first three
  // characters), "" when it has none.
  static std::string province_from_postal_code(std::string_view prefix);
  static bool postal_code_province_found(std::string_view prefix, std::string_view province);

  // The entries of a list, in stored order (empty for a number outside 1 to 20).
  std::span<const Entry> list(int n) const;
  // The first entry of the list with that code, or none.
  const Entry* entry(int list, std::string_view code) const;
  // The aligned arrays, for their counts.
  std::span<const std::string> provinceBits(int array) const;
  std::span<const std::string> perishable() const { return perishable_; }

 private:
  std::array<std::vector<Entry>, kLists> industry_codes_;
  std::array<std::vector<std::string>, 2> province_bits_;
  std::vector<std::string> perishable_;
};

// The program-wide table of the compiled-in lists, built on first use.
const Industry_code& industry_code();

// The compiled-in list files' texts (index k holds list k + 1; "" where none).
std::span<const std::string_view> compiledRefcodeLists();

}  // namespace qbl
