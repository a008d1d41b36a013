// The figures of each jurisdiction's tuition and education schedule (S11) for
// 2017, one row per jurisdiction code: its monthly education amounts, its
// transfer limit, the 428 credit lines it adds ahead of tuition, and the names
// of its own lines where they differ from the common layout. The form names,
// the 428's taxable income and tax lines and the line of the amount claimed
// (the 428's tuition line) come from the jurisdiction and the 428's row. The shared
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
  double partTime = 0;         // education amount a part-time month
  double fullTime = 0;         // education amount a full-time month
  double transferLimit = 5000;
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
  // The twin's line of the amount claimed, where "T2203" reads another
  // line than the 428 reads of the resident's schedule.
  const char* mjClaim = nullptr;
};

inline constexpr RatesS11 kRatesS11[] = {
    {.code = "AB",
     .partTime = 218,
     .fullTime = 727,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5833", "line5836", "line5840", "line5844", "line5848"},
     .availableAlwaysBuilt = true},
    {.code = "BC",
     .partTime = 60,
     .fullTime = 200,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828",
                 "line5832", "line5829", "line5830", "line5845", "line5833", "line5838", "line5842",
                 "line5841", "line5843", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "MB",
     .partTime = 120,
     .fullTime = 400,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5830", "line5845", "line5839", "line5841", "line5833", "line5836", "line5840",
                 "line5844", "line5848"}},
    {.code = "NL",
     .partTime = 60,
     .fullTime = 200,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5830", "line5831", "line5833", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "NS",
     .partTime = 60,
     .fullTime = 200,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "NT",
     .partTime = 120,
     .fullTime = 400,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5836", "line5840", "line5844", "line5848"}},
    {.code = "PE",
     .partTime = 120,
     .fullTime = 400,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848", "line5850"},
     // Its twin's line 10 takes the smaller of its lines 6 and 9.
     .mjClaim = "line10"},
    // Ontario's fees and months are keyed on the schedule itself.
    {.code = "ON",
     .partTime = 164,
     .fullTime = 547,
     .transferLimit = 7033,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5819", "line5824", "line5828", "line5832",
                 "line5829", "line5833", "line5836", "line5844", "line5848"},
     .keyedStudies = true,
     .ownCopyClass = true},
    // Saskatchewan counts six months at most, full-time ones first.
    {.code = "SK",
     .partTime = 120,
     .fullTime = 400,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5821", "line5822", "line5824",
                 "line5828", "line5832", "line5829", "line5837", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true},
    // Nunavut adds a textbook amount to each month's education amount.
    {.code = "NU",
     .partTime = 120,
     .fullTime = 400,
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
               .availableCopy = "line18",
               .claimCopy = "line19",
               .remainder = "line20",
               .limit = "line21",
               .currentUsedCopy = "line22",
               .maxTransfer = "line23",
               .carriedForward = "line25"}},
    // Yukon: tuition only; this year's amount is the fees line itself.
    {.code = "YT",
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
               .availableCopy = "line11",
               .claimCopy = "line12",
               .remainder = "line13",
               .limit = "line14",
               .currentUsedCopy = "line15",
               .maxTransfer = "line16",
               .carriedForward = "line18"}},
    // New Brunswick: the brought-forward amounts only, no transfer; its
    // claim (the 428's tuition line) is what it uses of them.
    {.code = "NB",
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
               .carryUsed = "",
               .afterCarry = "",
               .currentUsed = "",
               .availableCopy = "",
               .claimCopy = "",
               .remainder = "",
               .limit = "",
               .currentUsedCopy = "",
               .maxTransfer = "",
               .transfer = "",
               .transferMark = "",
               .carriedForward = "line8"}},
};

// The row of a code, none for a jurisdiction without a schedule of its own.
constexpr const RatesS11* ratesS11(std::string_view code) {
  for (const RatesS11& r : kRatesS11)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
