// The figures of each jurisdiction's tuition and education schedule (S11) for
// 2017, one row per jurisdiction code: its monthly education amounts, its
// transfer limit, the lines of its 428 that the tax room reads, and the names
// of its own lines where they differ from the common layout. The shared
// engine (formS11.h) computes every schedule from its row; a jurisdiction
// whose schedule departs from the common one has a file of its own.
#pragma once

#include <array>
#include <string_view>

namespace qbl {

// The line that plays each part of the schedule. "" where the schedule has no
// such line.
struct LinesS11 {
  const char* carry = "line1";             // brought forward from earlier years ("CARRY")
  const char* tuition = "line5914";        // this year's eligible fees
  const char* partMonths = "line5916_1";   // part-time months
  const char* partAmount = "line5916";     // their education amount
  const char* fullMonths = "line5918_1";   // full-time months
  const char* fullAmount = "line5918";     // their education amount
  const char* currentWork = "line5_1";     // this year's amounts, working line
  const char* current = "line5";           // this year's amounts
  const char* available = "line6";         // brought forward plus this year's
  const char* room = "line7";              // taxable income, or its equivalent at the lowest rate
  const char* others = "line8";            // the other credit amounts
  const char* roomLeft = "line9";          // room less the other amounts
  const char* carryUsedWork = "line10_1";  // brought-forward amounts claimed, working line
  const char* carryUsed = "line10";        // brought-forward amounts claimed ("CARRY")
  const char* afterCarry = "line11";       // room left after them
  const char* currentUsed = "line12";      // this year's amounts claimed
  const char* claim = "line13";            // the amount claimed: the 428's line5856
  const char* availableCopy = "line14";
  const char* claimCopy = "line15";
  const char* remainder = "line16";  // left unclaimed
  const char* limit = "line17";      // this year's amounts, at most the transfer limit
  const char* currentUsedCopy = "line18";
  const char* maxTransfer = "line19";     // the most the keyed transfer may be
  const char* transfer = "line5920";      // keyed: the amount transferred
  const char* transferMark = "line5920_1";  // keyed: any text keeps it from the spouse
  const char* carriedForward = "line21";  // to next year ("CARRY")
};

struct RatesS11 {
  std::string_view code = {};  // "AB"
  std::string_view form = {};  // "AB(S11)"
  double partTime = 0;         // education amount a part-time month
  double fullTime = 0;         // education amount a full-time month
  double transferLimit = 5000;
  // The tax room: the 428's taxable income when it is at most the lower
  // bound of the second bracket ("col2_line2"), else its tax on taxable
  // income over its lowest rate ("col1_line4").
  const char* form428 = "";  // "AB428"
  const char* taxable = "";  // "line31"
  const char* tax = "";      // "line39"
  // The 428's credit lines added up ahead of tuition, in the 428's order;
  // "line5120" of "RC269" follows them.
  std::array<const char*, 20> credits = {};
  // Whether the line of the total available is declared with the lines other
  // forms read (built before the schedule is first used).
  bool availableAlwaysBuilt = false;
  // The fees and months are keyed on the schedule, not taken from the
  // federal schedule.
  bool keyedStudies = false;
  // The schedule has a copy class of its own (a file named after the form).
  bool ownCopyClass = false;
  LinesS11 lines = {};
  // The line that decides printing: the schedule prints when it is not 0.
  const char* printLine = "line6";
};

inline constexpr RatesS11 kRatesS11[] = {
    {.code = "AB",
     .form = "AB(S11)",
     .partTime = 218,
     .fullTime = 727,
     .form428 = "AB428",
     .taxable = "line31",
     .tax = "line39",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5833", "line5836", "line5840", "line5844", "line5848"},
     .availableAlwaysBuilt = true},
    {.code = "BC",
     .form = "BC(S11)",
     .partTime = 60,
     .fullTime = 200,
     .form428 = "BC428",
     .taxable = "line39",
     .tax = "line47",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828",
                 "line5832", "line5829", "line5830", "line5845", "line5833", "line5838", "line5842",
                 "line5841", "line5843", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "MB",
     .form = "MB(S11)",
     .partTime = 120,
     .fullTime = 400,
     .form428 = "MB428",
     .taxable = "line36",
     .tax = "line44",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5830", "line5845", "line5839", "line5841", "line5833", "line5836", "line5840",
                 "line5844", "line5848"}},
    {.code = "NL",
     .form = "NL(S11)",
     .partTime = 60,
     .fullTime = 200,
     .form428 = "NL428",
     .taxable = "line33",
     .tax = "line41",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5830", "line5831", "line5833", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "NS",
     .form = "NS(S11)",
     .partTime = 60,
     .fullTime = 200,
     .form428 = "NS428",
     .taxable = "line31",
     .tax = "line39",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "NT",
     .form = "NT(S11)",
     .partTime = 120,
     .fullTime = 400,
     .form428 = "NT428",
     .taxable = "line30",
     .tax = "line38",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "PE",
     .form = "PE(S11)",
     .partTime = 120,
     .fullTime = 400,
     .form428 = "PE428",
     .taxable = "line32",
     .tax = "line40",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848", "line5850"}},
    // Ontario's fees and months are keyed on the schedule itself.
    {.code = "ON",
     .form = "ON(S11)",
     .partTime = 164,
     .fullTime = 547,
     .transferLimit = 7033,
     .form428 = "ON428",
     .taxable = "line30",
     .tax = "line38",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5819", "line5824", "line5828", "line5832",
                 "line5829", "line5833", "line5836", "line5844", "line5848"},
     .keyedStudies = true,
     .ownCopyClass = true},
    // Saskatchewan counts six months at most, full-time ones first.
    {.code = "SK",
     .form = "SK(S11)",
     .partTime = 120,
     .fullTime = 400,
     .form428 = "SK428",
     .taxable = "line33",
     .tax = "line41",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5821", "line5822", "line5824",
                 "line5828", "line5832", "line5829", "line5837", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true},
    // Nunavut adds a textbook amount to each month's education amount.
    {.code = "NU",
     .form = "NU(S11)",
     .partTime = 120,
     .fullTime = 400,
     .form428 = "NU428",
     .taxable = "line31",
     .tax = "line39",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = {.partMonths = "line3_1",
               .partAmount = "line3",
               .fullMonths = "line6_1",
               .fullAmount = "line6",
               .currentWork = "line9_1",
               .current = "line9",
               .available = "line10",
               .room = "line11",
               .others = "line12",
               .roomLeft = "line13",
               .carryUsedWork = "line14_1",
               .carryUsed = "line14",
               .afterCarry = "line15",
               .currentUsed = "line16",
               .claim = "line17",
               .availableCopy = "line18",
               .claimCopy = "line19",
               .remainder = "line20",
               .limit = "line21",
               .currentUsedCopy = "line22",
               .maxTransfer = "line23",
               .carriedForward = "line25"},
     .printLine = "line10"},
    // Yukon: tuition only; this year's amount is the fees line itself.
    {.code = "YT",
     .form = "YT(S11)",
     .form428 = "YT428",
     .taxable = "line35",
     .tax = "line43",
     .credits = {"line5804", "line5808", "line5812", "line5814", "line5816", "line5818", "line5825",
                 "line5824", "line5828", "line5832", "line5829", "line5834", "line5835", "line5841",
                 "line5833", "line5836", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = {.partMonths = "",
               .partAmount = "",
               .fullMonths = "",
               .fullAmount = "",
               .currentWork = "",
               .current = "line5914",
               .available = "line3",
               .room = "line4",
               .others = "line5",
               .roomLeft = "line6",
               .carryUsedWork = "line7_1",
               .carryUsed = "line7",
               .afterCarry = "line8",
               .currentUsed = "line9",
               .claim = "line10",
               .availableCopy = "line11",
               .claimCopy = "line12",
               .remainder = "line13",
               .limit = "line14",
               .currentUsedCopy = "line15",
               .maxTransfer = "line16",
               .carriedForward = "line18"},
     .printLine = "line3"},
    // New Brunswick: the brought-forward amounts only, no transfer.
    {.code = "NB",
     .form = "NB(S11)",
     .form428 = "NB428",
     .taxable = "line29",
     .tax = "line37",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = {.tuition = "",
               .partMonths = "",
               .partAmount = "",
               .fullMonths = "",
               .fullAmount = "",
               .currentWork = "",
               .current = "",
               .available = "",
               .room = "line2",
               .others = "line3",
               .roomLeft = "line4",
               .carryUsedWork = "",
               .carryUsed = "line5",
               .afterCarry = "",
               .currentUsed = "",
               .claim = "line5",
               .availableCopy = "",
               .claimCopy = "",
               .remainder = "",
               .limit = "",
               .currentUsedCopy = "",
               .maxTransfer = "",
               .transfer = "",
               .transferMark = "",
               .carriedForward = "line8"},
     .printLine = "line5"},
};

// The row of a code, none for a jurisdiction without a schedule of its own.
constexpr const RatesS11* ratesS11(std::string_view code) {
  for (const RatesS11& r : kRatesS11)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
