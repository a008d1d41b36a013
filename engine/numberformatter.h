// Number display with grouped thousands, the pattern "#,##0" or "#,##0.00...".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qbl {

// The separators are injected: the GUI passes its locale's, tests "," and ".".
class NumberFormatter {
 public:
  NumberFormatter(std::string groupSep = ",", std::string decimalSep = ".")
      : groupSep_(std::move(groupSep)), decimalSep_(std::move(decimalSep)) {
    resultTextsPlain_ = plainFor(groupSep_);
  }
  void setSeparators(std::string groupSep, std::string decimalSep) {
    past_.emplace_back(std::move(groupSep_), std::move(decimalSep_));
    groupSep_ = std::move(groupSep);
    decimalSep_ = std::move(decimalSep);
    resultTextsPlain_ = plainFor(groupSep_);
    ++generation_;
  }
  const std::string& groupSep() const { return groupSep_; }
  // Whether a result's "%f" text (sign, digits, ".") is stored as it is: the
  // group separator is "." (left in place) or none of those characters.
  bool resultTextsPlain() const { return resultTextsPlain_; }
  const std::string& decimalSep() const { return decimalSep_; }
  // Changes with every setSeparators: a display made before another
  // generation may show other separators.
  std::uint32_t generation() const { return generation_; }
  // "#,##0" followed by d decimals.
  std::string format(double v, int decimals) const;
  // The same written over `out`, whose buffer is reused.
  void formatInto(std::string& out, double v, int decimals) const {
    formatGrouped(out, v, decimals, groupSep_, decimalSep_);
  }
  // The same by the separators of an earlier generation: a display made late
  // shows the separators in force when its number was stored.
  void formatInto(std::string& out, double v, int decimals, std::uint32_t generation) const {
    if (generation >= past_.size())
      formatInto(out, v, decimals);
    else
      formatGrouped(out, v, decimals, past_[generation].first, past_[generation].second);
  }

 private:
  static void formatGrouped(std::string& out, double v, int decimals, std::string_view group,
                            std::string_view decimalSep);
  static bool plainFor(std::string_view group) {
    return group == "." || group.find_first_of("-.0123456789") == std::string_view::npos;
  }
  std::string groupSep_;
  std::string decimalSep_;
  bool resultTextsPlain_ = true;
  std::uint32_t generation_ = 0;
  // The separators of each earlier generation, by generation (set once or
  // twice a run).
  std::vector<std::pair<std::string, std::string>> past_;
};

}  // namespace qbl
