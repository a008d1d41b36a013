// The provincial schedules of amounts transferred from the spouse ("ON(S2)"),
// one row per jurisdiction code for 2017: which of the spouse's amounts each
// schedule takes and from where, the names of its total, income, credits and
// result lines (their numbers differ from one schedule to another), the 428
// lines of its income test and the caps of what may be typed on a single
// return. The shared engine (formS2.h) computes every schedule from its row.
#pragma once

#include <array>
#include <string_view>

namespace qbl {

// Where a transferred amount comes from.
enum class S2From : unsigned char {
  Spouse428,   // a line of the spouse's 428 (a spouse field)
  Pension,     // this person's federal "S2" line 355, up to the pension cap
  Children,    // this person's federal "S2" line 361
  Disability,  // the spouse's disability amount, when the spouse has a certificate
  Tuition,     // what the spouse's tuition schedule transfers
};

struct S2Transfer {
  const char* field = nullptr;  // "line5902"; none ends the list
  S2From from = S2From::Spouse428;
  const char* source = "";  // the spouse's 428 line (Spouse428)
  bool prorated = false;    // multiplied by "rateS2" of "ID" in the total
  const char* label = "";
};

struct RatesS2 {
  std::string_view code = {};  // "ON"
  const char* form = "";         // "ON(S2)"
  const char* form428 = "";      // "ON428"
  const char* tuitionForm = "";  // "ON(S11)"
  std::array<S2Transfer, 6> transfers = {};
  // Lines named by their number on the printed schedule.
  const char* totalLine = "line5";
  const char* incomeLine = "line6";   // the spouse's taxable income or its equivalent
  const char* creditsLine = "line7";  // the spouse's own credit amounts
  const char* resultLine = "line9";   // what the 428 takes into line 5864
  double pensionCap = 0;              // line5905 at most; 0: not limited
  // The 428's taxable income, tax on taxable income and the tax line of the
  // couple test (the tax plus the tax on split income).
  const char* taxableLine = "";
  const char* taxLine = "";
  const char* testLine = "";
  std::array<const char*, 13> credits = {};  // the spouse's 428 lines the credits line adds
  // Caps of typed amounts, inclusive.
  double ageCap = 0;              // line5902
  double disabilityMinorCap = 0;  // line5907, spouse under 18
  double disabilityAdultCap = 0;  // line5907, spouse 18 or older
  double tuitionCap = 5000;       // line5909
  double pensionEntryCap = 0;     // line5905, when it is checked at all
  int decimals = 0;               // of the transferred lines and line5912
  bool keepZeroIncome = true;     // a zero spouse income shows and always propagates
  // Manitoba's credit forms read the transferred lines from start-up: they,
  // the total, line5912_1 and the result are built whole, and the spouse's
  // lines computed, before the schedule is first used.
  bool earlyLines = false;
  // A mark that the spouse lived in another jurisdiction, built with the result.
  const char* residenceMark = nullptr;
  const char* residenceLabel = "";
  bool ownForm = false;                 // its own file registers its copy class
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
     .form = "NL(S2)",
     .form428 = "NL428",
     .tuitionForm = "NL(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1000,
     .taxableLine = "line33",
     .taxLine = "line41",
     .testLine = "line43",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5831", "line5833",
                 "line5856"},
     .ageCap = 5731,
     .disabilityMinorCap = 8909,
     .disabilityAdultCap = 6058},
    {.code = "PE",
     .form = "PE(S2)",
     .form428 = "PE428",
     .tuitionForm = "PE(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1000,
     .taxableLine = "line32",
     .taxLine = "line40",
     .testLine = "line42",
     .credits = s2::kBaseCredits,
     .ageCap = 3764,
     .disabilityMinorCap = 10909,
     .disabilityAdultCap = 6890,
     .decimals = 2,
     .residenceMark = "spouse_not_PE",
     .residenceLabel = "Your spouse or common-law partner did not reside in Prince Edward Island on December 31",
     .ownForm = true},
    {.code = "NS",
     .form = "NS(S2)",
     .form428 = "NS428",
     .tuitionForm = "NS(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1173,
     .taxableLine = "line31",
     .taxLine = "line39",
     .testLine = "line41",
     .credits = s2::kBaseCredits,
     .ageCap = 4141,
     .disabilityMinorCap = 10790,
     .disabilityAdultCap = 7341},
    {.code = "NB",
     .form = "NB(S2)",
     .form428 = "NB428",
     .tuitionForm = "NB(S11)",
     .transfers = {s2::age, s2::pension, s2::disability},
     .totalLine = "line4",
     .incomeLine = "line5",
     .creditsLine = "line6",
     .resultLine = "line8",
     .pensionCap = 1000,
     .taxableLine = "line29",
     .taxLine = "line37",
     .testLine = "line39",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829"},
     .ageCap = 4831,
     .disabilityMinorCap = 12684,
     .disabilityAdultCap = 8011},
    {.code = "ON",
     .form = "ON(S2)",
     .form428 = "ON428",
     .tuitionForm = "ON(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1406,
     .taxableLine = "line30",
     .taxLine = "line38",
     .testLine = "line40",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5833", "line5856"},
     .ageCap = 4966,
     .disabilityMinorCap = 13010,
     .disabilityAdultCap = 8217,
     .tuitionCap = 7033},
    {.code = "MB",
     .form = "MB(S2)",
     .form428 = "MB428",
     .tuitionForm = "MB(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1000,
     .taxableLine = "line36",
     .taxLine = "line44",
     .testLine = "line46",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5845", "line5833",
                 "line5839", "line5841", "line5856"},
     .ageCap = 3728,
     .disabilityMinorCap = 9785,
     .disabilityAdultCap = 6180,
     .earlyLines = true},
    {.code = "SK",
     .form = "SK(S2)",
     .form428 = "SK428",
     .tuitionForm = "SK(S11)",
     .transfers = {S2Transfer{"line5901", S2From::Spouse428, "line5821", true, "Amount for dependent children"},
                   s2::age,
                   S2Transfer{"line5903", S2From::Spouse428, "line5822", true, "Senior supplementary amount"},
                   s2::pension, s2::disability, s2::tuition},
     .totalLine = "line7",
     .incomeLine = "line8",
     .creditsLine = "line9",
     .resultLine = "line11",
     .pensionCap = 1000,
     .taxableLine = "line33",
     .taxLine = "line41",
     .testLine = "line45",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5837", "line5856"},
     .ageCap = 4894,
     .disabilityMinorCap = 18928,
     .disabilityAdultCap = 9464,
     .ownForm = true},
    {.code = "AB",
     .form = "AB(S2)",
     .form428 = "AB428",
     .tuitionForm = "AB(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1439,
     .taxableLine = "line31",
     .taxLine = "line39",
     .testLine = "line41",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5833", "line5856"},
     .ageCap = 5208,
     .disabilityMinorCap = 25236,
     .disabilityAdultCap = 14417,
     .pensionEntryCap = 1439,
     .keepZeroIncome = false},
    {.code = "BC",
     .form = "BC(S2)",
     .form428 = "BC428",
     .tuitionForm = "BC(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1000,
     .taxableLine = "line39",
     .taxLine = "line47",
     .testLine = "line49",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5830", "line5845", "line5833",
                 "line5838", "line5842", "line5841", "line5843", "line5856"},
     .ageCap = 4578,
     .disabilityMinorCap = 12123,
     .disabilityAdultCap = 7656},
    {.code = "NT",
     .form = "NT(S2)",
     .form428 = "NT428",
     .tuitionForm = "NT(S11)",
     .transfers = {s2::age, s2::pension, s2::disability, s2::tuition},
     .pensionCap = 1000,
     .taxableLine = "line30",
     .taxLine = "line38",
     .testLine = "line40",
     .credits = s2::kBaseCredits,
     .ageCap = 6984,
     .disabilityMinorCap = 16312,
     .disabilityAdultCap = 11579},
    {.code = "NU",
     .form = "NU(S2)",
     .form428 = "NU428",
     .tuitionForm = "NU(S11)",
     .transfers = {S2Transfer{"line5900", S2From::Spouse428, "line5823", true, "Amount for young children"},
                   s2::age, s2::pension, s2::disability, s2::tuition},
     .totalLine = "line6",
     .incomeLine = "line7",
     .creditsLine = "line8",
     .resultLine = "line10",
     .taxableLine = "line31",
     .taxLine = "line39",
     .testLine = "line41",
     .credits = s2::kBaseCredits,
     .ageCap = 9846,
     .disabilityMinorCap = 17861,
     .disabilityAdultCap = 13128,
     .ownForm = true},
    {.code = "YT",
     .form = "YT(S2)",
     .form428 = "YT428",
     .tuitionForm = "YT(S11)",
     .transfers = {s2::age,
                   S2Transfer{"line5904", S2From::Children, "", true, "Amount for children born in 2000 or later"},
                   s2::pension, s2::disability, s2::tuition},
     .totalLine = "line6",
     .incomeLine = "line7",
     .creditsLine = "line8",
     .resultLine = "line10",
     .taxableLine = "line35",
     .taxLine = "line43",
     .testLine = "line45",
     .credits = {"line5804", "line5824", "line5828", "line5832", "line5829", "line5834", "line5835", "line5841",
                 "line5833", "line5856"},
     .ageCap = 7225,
     .disabilityMinorCap = 12846,
     .disabilityAdultCap = 8113},
};

// The row of a code ("ON") or of a form name ("ON(S2)"); none for any other.
constexpr const RatesS2* ratesS2(std::string_view codeOrForm) {
  for (const RatesS2& r : kRatesS2)
    if (r.code == codeOrForm || std::string_view(r.form) == codeOrForm) return &r;
  return nullptr;
}

}  // namespace qbl
