// The figures of each jurisdiction's tuition and education schedule (S11) for
// 2017, one row per jurisdiction code: its monthly education amounts, its
// transfer limit, the 428 credit lines it adds ahead of tuition, and the names
// of its own lines where they differ from the common layout, for the
// resident's schedule and for its multiple-jurisdiction twin ("ON(S11)MJ"). The form names,
// the 428's taxable income and tax lines and the line of the amount claimed
// (the 428's tuition line) come from the jurisdiction and the 428's row. The shared
// engine (formS11.h) computes every schedule from its row; a jurisdiction
// whose schedule departs from the common one has a file of its own.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

namespace qbl {

// The line that plays each part of the schedule. "" where the schedule has no
// such line.
struct LinesS11 {
  const char* carry = "line1";             // brought forward from earlier years ("CARRY")
  const char* tuition = "line5914";        // this year's eligible fees
  const char* partMonths = "line5916_1";   // part-time months
  const char* partAmount = "line5916";     // their education amount
  const char* partBookMonths = "";         // the months again, for a textbook amount
  const char* partBook = "";               // their textbook amount
  const char* partTotalWork = "";          // education and textbook amounts, working line
  const char* partTotal = "line5916";      // the part-time amounts this year's add up
  const char* fullMonths = "line5918_1";   // full-time months
  const char* fullAmount = "line5918";     // their education amount
  const char* fullBookMonths = "";
  const char* fullBook = "";
  const char* fullTotalWork = "";
  const char* fullTotal = "line5918";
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
  // The amount claimed; none: the line the 428 reads as its tuition amount.
  // A schedule without a line of brought-forward amounts claimed claims the
  // total available (or the brought-forward amounts) up to the room left.
  const char* claim = nullptr;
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

// A resident's line the twin numbers otherwise ("" where it has none).
struct RenamedS11 {
  const char* from;
  const char* to;
};
// The twin's lines from its claim on: the limit, this year's amounts claimed,
// the most that may be transferred, the transfer and its marker.
struct TransferS11 {
  const char* claim;
  const char* limit;
  const char* currentUsedCopy;
  const char* maxTransfer;
  const char* transfer;
  const char* transferMark;
};

// The twin of a resident's schedule: the same lines, those of the fees and
// this year's amounts renamed, and after the amounts claimed its own claim and
// transfer lines; no copies of the totals, no carry-forward.
constexpr LinesS11 mjTwin(LinesS11 l, std::initializer_list<RenamedS11> renamed, TransferS11 t) {
  for (const char** line : {&l.tuition, &l.partMonths, &l.partAmount, &l.partTotalWork, &l.partTotal, &l.fullMonths,
                            &l.fullAmount, &l.fullTotalWork, &l.fullTotal, &l.current})
    for (const RenamedS11& r : renamed)
      if (std::string_view(*line) == r.from) {
        *line = r.to;
        break;
      }
  l.claim = t.claim;
  l.limit = t.limit;
  l.currentUsedCopy = t.currentUsedCopy;
  l.maxTransfer = t.maxTransfer;
  l.transfer = t.transfer;
  l.transferMark = t.transferMark;
  for (const char** line : {&l.availableCopy, &l.claimCopy, &l.remainder, &l.carriedForward}) *line = "";
  return l;
}

// The twin's common lines: its opening numbered 1 to 4, its transfer line and
// marker right after the most that may be transferred.
inline constexpr LinesS11 kLinesS11MJ = mjTwin({},
                                               {{"line5914", "line2"},
                                                {"line5916_1", "line3_1"},
                                                {"line5916", "line3"},
                                                {"line5918_1", "line4_1"},
                                                {"line5918", "line4"}},
                                               {"line13", "line14", "line15", "line16", "line17", "line17_1"});

// A twin that claims the total available up to the room left, at once, and
// transfers nothing.
inline constexpr LinesS11 kLinesS11MJClaimAtOnce = [] {
  LinesS11 l = kLinesS11MJ;
  for (const char** line : {&l.carryUsedWork, &l.carryUsed, &l.afterCarry, &l.currentUsed, &l.limit,
                            &l.currentUsedCopy, &l.maxTransfer, &l.transfer, &l.transferMark})
    *line = "";
  l.claim = "line10";
  return l;
}();
// A twin whose line 17 is taken by another limit: the transfer is line 18.
inline constexpr LinesS11 kLinesS11MJTransferOn18 = [] {
  LinesS11 l = kLinesS11MJ;
  l.transfer = "line18";
  l.transferMark = "line18_1";
  return l;
}();

// A schedule of the brought-forward amounts alone: line 1 holds them, lines 2
// to 4 the room, the other credit amounts and the room left.
constexpr LinesS11 broughtForwardOnly(const char* claim, const char* carriedForward) {
  LinesS11 l;
  for (const char** line :
       {&l.tuition, &l.partMonths, &l.partAmount, &l.partTotal, &l.fullMonths, &l.fullAmount, &l.fullTotal,
        &l.currentWork, &l.current, &l.available, &l.carryUsedWork, &l.carryUsed, &l.afterCarry, &l.currentUsed,
        &l.availableCopy, &l.claimCopy, &l.remainder, &l.limit, &l.currentUsedCopy, &l.maxTransfer, &l.transfer,
        &l.transferMark})
    *line = "";
  l.room = "line2";
  l.others = "line3";
  l.roomLeft = "line4";
  l.claim = claim;
  l.carriedForward = carriedForward;
  return l;
}

// Nunavut's own line numbers, its textbook lines among them.
inline constexpr LinesS11 kLinesS11NU = {.partMonths = "line3_1",
                                         .partAmount = "line3",
                                         .partBookMonths = "line4_1",
                                         .partBook = "line4",
                                         .partTotalWork = "line5916_1",
                                         .fullMonths = "line6_1",
                                         .fullAmount = "line6",
                                         .fullBookMonths = "line7_1",
                                         .fullBook = "line7",
                                         .fullTotalWork = "line5918_1",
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
                                         .carriedForward = "line25"};

// Yukon's own line numbers: no months, no education amounts.
inline constexpr LinesS11 kLinesS11YT = {.partMonths = "",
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
                                         .carriedForward = "line18"};

// Where the twin takes the amounts brought forward from.
enum class CarryMJ {
  Federal,      // "CARRY" federalTuition1, wherever the person lives
  Residence,    // the provincial amounts, the federal ones for a resident of Quebec
  Lesser,       // the lesser of the two, the federal ones for a resident of Quebec
};

struct RatesS11 {
  std::string_view code = {};  // "AB"
  double partTime = 0;         // education amount a part-time month
  double fullTime = 0;         // education amount a full-time month
  double transferLimit = 5000;
  double partTextbook = 0;  // textbook amount a part-time month
  double fullTextbook = 0;  // textbook amount a full-time month
  // The most months counted: keyed months above it are refused; months taken
  // from the federal schedule are cut to it, full-time months first. 0: none.
  double mostMonths = 0;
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
  // The twin: its lines, where it takes the brought-forward amounts from,
  // whether it has a copy class of its own (a file named after the form in
  // MJ/), and an amount keyed on "T2203" it counts with the other credit
  // amounts ahead of the disability amount (Yukon's line 5942).
  LinesS11 mjLines = kLinesS11MJ;
  CarryMJ mjCarry = CarryMJ::Federal;
  bool mjOwnCopyClass = false;
  const char* mjKeyedCredit = nullptr;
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
                 "line5844", "line5848"},
     // Its twin's transfer is line 18: line 17 holds the spouse's limit.
     .mjLines = kLinesS11MJTransferOn18,
     .mjOwnCopyClass = true},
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
     // Its twin claims the total available up to the room left, at once, and
     // transfers nothing.
     .mjLines = kLinesS11MJClaimAtOnce,
     .mjCarry = CarryMJ::Lesser,
     .mjOwnCopyClass = true},
    // Ontario's fees and months are keyed on the schedule itself.
    {.code = "ON",
     .partTime = 164,
     .fullTime = 547,
     .transferLimit = 7033,
     .mostMonths = 8,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5819", "line5824", "line5828", "line5832",
                 "line5829", "line5833", "line5836", "line5844", "line5848"},
     .keyedStudies = true,
     .ownCopyClass = true,
     .mjCarry = CarryMJ::Residence},
    // Saskatchewan counts six months at most, full-time ones first.
    {.code = "SK",
     .partTime = 120,
     .fullTime = 400,
     .mostMonths = 6,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5821", "line5822", "line5824",
                 "line5828", "line5832", "line5829", "line5837", "line5836", "line5840", "line5844", "line5848"}},
    // Nunavut adds a textbook amount to each month's education amount.
    {.code = "NU",
     .partTime = 120,
     .fullTime = 400,
     .partTextbook = 20,
     .fullTextbook = 65,
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5823", "line5824", "line5828",
                 "line5832", "line5829", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = kLinesS11NU,
     // Its twin numbers this year's totals 5 and 8.
     .mjLines = mjTwin(kLinesS11NU,
                       {{"line5914", "line2"},
                        {"line5916_1", "line5_1"},
                        {"line5916", "line5"},
                        {"line5918_1", "line8_1"},
                        {"line5918", "line8"}},
                       {"line17", "line18", "line19", "line20", "line21", "line21_1"}),
     .mjOwnCopyClass = true},
    // Yukon: tuition only; this year's amount is the fees line itself.
    {.code = "YT",
     .credits = {"line5804", "line5808", "line5812", "line5814", "line5816", "line5818", "line5825",
                 "line5824", "line5828", "line5832", "line5829", "line5834", "line5835", "line5841",
                 "line5833", "line5836", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = kLinesS11YT,
     .mjLines = mjTwin(kLinesS11YT, {{"line5914", "line2"}, {"line5916", ""}, {"line5918", ""}},
                       {"line10", "line11", "line12", "line13", "line14", "line14_1"}),
     .mjOwnCopyClass = true,
     .mjKeyedCredit = "line5942"},
    // New Brunswick: the brought-forward amounts only, no transfer; its
    // claim (the 428's tuition line) is what it uses of them.
    {.code = "NB",
     .credits = {"line5804", "line5808", "line5812", "line5816", "line5820", "line5824", "line5828", "line5832",
                 "line5829", "line5836", "line5840", "line5844", "line5848"},
     .ownCopyClass = true,
     .lines = broughtForwardOnly(nullptr, "line8"),
     .mjLines = broughtForwardOnly("line5", ""),
     .mjOwnCopyClass = true},
};

// The row of a code, none for a jurisdiction without a schedule of its own.
constexpr const RatesS11* ratesS11(std::string_view code) {
  for (const RatesS11& r : kRatesS11)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
