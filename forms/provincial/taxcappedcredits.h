// The five investment credits capped by the jurisdiction's tax (T1258,
// T1285, T1297, T1272, T12561): one shape, one row each. Two amounts make the
// credit available, the annual maximum caps it, the tax of the 428 (or
// 428MJ) limits it; what is not used may be carried back on up to three lines.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qbl {

inline constexpr std::size_t kCarryBackLines = 3;

struct TaxCappedCredit {
  const char* form = "";
  const char* first = "";       // the first amount of the credit available: "line6169"
  const char* firstLabel = "";  // its wording on the form
  const char* second = "";      // the second amount: "line2" ("line1" on T12561)
  double annualMax = 0;         // line4 at most this
  // Carry-back lines, each with its own maximum (0: none) and refusal.
  std::array<const char*, kCarryBackLines> carry{};
  std::array<double, kCarryBackLines> carryMax{};
  std::array<const char*, kCarryBackLines> carryMessage{};
  bool limit = false;                // line6_1: a limit the preparer may set on line6
  double firstMax = 0;               // an entry of the first amount above it is refused
  const char* firstMessage = nullptr;
  double resultMax = 0;              // line6 at most this, after the limit (0: none)
  bool adultsOnly = false;           // the first amount only from a person aged 18 or more
  const char* adultsMessage = nullptr;
  // The fields in declaration order: with the return, and once the form is built.
  std::array<const char*, 6> outer{};
  std::array<const char*, 18> inner{};

  bool hasCarryBack() const { return carry[0] != nullptr; }
};

std::span<const TaxCappedCredit> taxCappedCredits();
const TaxCappedCredit* taxCappedCredit(std::string_view form);

// The age below which a claim of an adults-only credit is refused, and the
// last year of birth that may claim it.
inline constexpr int kTaxCappedMinAge = 18;

}  // namespace qbl
