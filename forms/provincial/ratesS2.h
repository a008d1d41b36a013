// The provincial schedules of amounts transferred from the spouse ("ON(S2)"),
// one row per jurisdiction code for 2017: which of the spouse's amounts each
// schedule takes and from where, the 428 lines its credits line adds, and
// what only the schedule knows of the caps of what may be typed on a single
// return. Form names follow from the code; the 428's lines and amounts
// (taxable income, tax, the couple test's tax, the result line it reads, the
// pension cap, the disability amounts) are read from the 428's row, never
// typed here. The shared engine (formS2.h) computes every schedule from its
// row.
#pragma once

#include <array>
#include <string_view>

#include "forms/federal/federalamounts.h"

namespace qbl {

// Where a transferred amount comes from.
enum class S2From : unsigned char {
  Spouse428,   // a line of the spouse's 428 (a spouse field); the twin's section of "T2203"
  Pension,     // this person's federal "S2" line 355, up to the pension cap
  Children,    // this person's federal "S2" line 361
  Disability,  // the spouse's disability amount, when the spouse has a certificate
  Tuition,     // what the spouse's tuition schedule transfers
};

struct S2Transfer {
  const char* field = nullptr;  // the resident's "line5902" (the twin numbers from line 1); none ends the list
  S2From from = S2From::Spouse428;
  const char* source = "";  // the spouse's 428 line (Spouse428)
  bool prorated = false;    // multiplied by "rateS2" of "ID" in the total
  const char* label = "";
};

struct RatesS2 {
  std::string_view code = {};  // "ON"
  // The spouse's amounts in the order of the schedule; the total, income,
  // credits, difference and result lines follow them in its numbering.
  std::array<S2Transfer, 6> transfers = {};
  std::array<const char*, 13> credits = {};  // the spouse's 428 lines the credits line adds
  // Caps of typed amounts, inclusive; 0 takes the jurisdiction's own amount
  // (the worksheet's age maximum, the 428's disability amount and maximum).
  double ageCap = 0;              // line5902
  double disabilityAdultCap = 0;  // line5907, spouse 18 or older
  double disabilityMinorCap = 0;  // line5907, spouse under 18
  bool pensionEntryChecked = false;  // line5905 typed is held to the 428's pension cap
  int decimals = 0;               // of the transferred lines and the difference
  bool keepZeroIncome = true;     // a zero spouse income shows and always propagates
  // Manitoba's credit forms read the transferred lines from start-up: they,
  // the total, the difference's copy and the result are built whole, and the
  // spouse's lines computed, before the schedule is first used.
  bool earlyLines = false;
  // A mark that the spouse lived in another jurisdiction, built with the
  // result; while it is filled the pension amount is not capped.
  const char* residenceMark = nullptr;
  const char* residenceLabel = "";
  bool ownForm = false;  // its own file registers its copy class
  // The multiple-jurisdiction twin's departures: a tuition line typed only
  // (New Brunswick's schedule transfers none), the credits it adds besides
  // the row's, and, off the island, the spouse's federal age and disability
  // amounts and the smaller of the provincial and federal tuition transfers
  // (Prince Edward Island).
  bool twinTuitionEntered = false;
  std::array<const char*, 2> twinCredits = {};
  bool twinFederalElsewhere = false;
};

namespace s2 {
inline constexpr S2Transfer age{"line5902", S2From::Spouse428, "line5808", true,
                                "Age amount (if your spouse was 65 years of age or older)"};
inline constexpr S2Transfer pension{"line5905", S2From::Pension, "", false, "Pension income amount"};
inline constexpr S2Transfer disability{"line5907", S2From::Disability, "", false, "Disability amount"};
inline constexpr S2Transfer tuition{"line5909", S2From::Tuition, "", false,
                                    "Tuition and education amounts transferred"};
inline constexpr std::array<const char*, 13> kBaseCredits = {"line5804", "line5824", "line5828", "line5832",
                                                             "line5829", "line5856"};
}  // namespace s2

inline constexpr RatesS2 kRatesS2[] = {
    {.code = "NL",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5831", "line5833",
                 "line5856"}},
    {.code = "PE",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = s2::kBaseCredits,
     .decimals = 2,
     .residenceMark = "spouse_not_PE",
     .residenceLabel = "Your spouse or common-law partner did not reside in Prince Edward Island on December 31",
     .ownForm = true,
     .twinFederalElsewhere = true},
    {.code = "NS",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = s2::kBaseCredits},
    {.code = "NB",
     .transfers = {s2::age, s2::pension, s2::disability},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829"},
     .twinTuitionEntered = true,
     .twinCredits = {"line5856"}},
    {.code = "ON",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5833", "line5856"}},
    {.code = "MB",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5845", "line5833",
                 "line5839", "line5841", "line5856"},
     .earlyLines = true},
    {.code = "SK",
     .transfers = {S2Transfer{"line5901", S2From::Spouse428, "line5821", true, "Amount for dependent children"},
                   s2::age,
                   S2Transfer{"line5903", S2From::Spouse428, "line5822", true, "Senior supplementary amount"},
                   s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5837", "line5856"},
     .ownForm = true},
    {.code = "AB",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5833", "line5856"},
     .pensionEntryChecked = true,
     .keepZeroIncome = false},
    {.code = "BC",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5845", "line5833",
                 "line5838", "line5842", "line5841", "line5843", "line5856"}},
    {.code = "NT",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = s2::kBaseCredits},
    {.code = "NU",
     .transfers = {S2Transfer{"line5900", S2From::Spouse428, "line5823", true, "Amount for young children"},
                   s2::age, s2::pension, s2::disability, s2::tuition},
     .credits = s2::kBaseCredits,
     .ownForm = true},
    {.code = "YT",
     .transfers = {s2::age,
                   S2Transfer{"line5904", S2From::Children, "", true, "Amount for children born in 2000 or later"},
                   s2::pension, s2::disability, s2::tuition},
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5834", "line5835", "line5841",
                 "line5833", "line5856"},
     .ageCap = federal::kAgeAmount,
     .disabilityAdultCap = federal::kDisabilityAmount,
     .disabilityMinorCap = federal::kDisabilityWithSupplement},
};

// The row of a code ("ON"); none for any other.
constexpr const RatesS2* ratesS2(std::string_view code) {
  for (const RatesS2& r : kRatesS2)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
