// The slip, statement and RRSP checks, one case per row: what the return
// holds, the check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include "standin_review.h"

namespace qbl::reviewtest {
namespace {

// Builds the front shared by the expected findings: kind, form, copy counted from 0, and field.
// For example at("Error", "T2125", 1, "line_in_T1") gives "Error T2125#1 line_in_T1: ". The first
// operand is wrapped in std::string because two bare char pointers cannot be added. The table's
// expected texts are all built on this, so a changed blank or colon here changes every one of
// them.
std::string at(const char* kind, const char* form, int copy, const char* field) {
  return std::string(kind) + " " + form + "#" + std::to_string(copy) + " " + field + ": ";
}
// The kind is part of the text, so the same message recorded as a review instead of an error is a
// different string.
std::string error(const char* form, int copy, const char* field, const std::string& text) {
  return at("Error", form, copy, field) + text;
}
std::string review(const char* form, int copy, const char* field, const std::string& text) {
  return at("Review", form, copy, field) + text;
}

// Business statements.
std::string designate(int n) {
  // The form number in the message counts from 1 and the copy after "#" from 0, so designate(2)
  // expects "T2125#1" and "(2)". In the row on the walks it stands before part2(1): the finding on
  // the second copy comes ahead of one on the first, because one rule goes through the copies
  // before the next rule starts.
  return error(
      "T2125", n - 1, "line_in_T1",
      "Designate on form T2125 (" + std::to_string(n) + ") to which line of form T1 the result of the form is added.");
}
// Expected when an amount such as 1000 on line_A stands on a statement with neither part ticked.
// Takes the form number counted from 1, like designate.
std::string part1(int n) {
  return error("T2125", n - 1, "part1",
               "Tick box in part 1 of form T2125 (" + std::to_string(n) + ") if you have business income.");
}
// The professional counterpart of part1. The row on the walks reaches it with 800 on line_D of the
// first copy, so part2(1) lands on copy 0.
std::string part2(int n) {
  return error("T2125", n - 1, "part2",
               "Tick box in part 2 of form T2125 (" + std::to_string(n) + ") if you have professional income.");
}
std::string eitherPart(int n) {
  const std::string c = std::to_string(n);
  return error("T2125", n - 1, "part1",
               "Tick box in part 1 of form T2125 (" + c +
                   ") if you have business income;\nTick box in part 2 of form T2125 (" + c +
                   ") if you have professional income.");
}

// T4A slips.
std::string box020(int copy) {
  // The message itself names no copy, so the "#1" in the prefix is all that ties the finding to
  // the second T4A in its row.
  return review("T4A", copy, "box020",
                "You have entered box 020 of T4A. Please confirm that you have used form T2125 to calculate your net "
                "commission income.");
}
std::string box048(int copy) {
  return review("T4A", copy, "box048",
                "You have entered box 048 of T4A. Please confirm that you have used form T2125 to calculate your net "
                "business/commission income.");
}
// The finding lands on add_box1_num although the row enters the amount under box135. The field in
// an expected finding is the place it points at, which need not be the field that set it off.
std::string box135(int copy) {
  return review("T4A", copy, "add_box1_num",
                "You have entered box 135 of T4A. Please confirm that you have used form MEDICAL to enter the medical "
                "expenses.");
}

// T4 slips.
std::string noBox81(int copy) {
  // Employment code 11 with box 81 left blank. With 500 in box 81 the same slip moves on to
  // agencyStatement instead.
  return error("T4", copy, "add_box1_num", "Enter the self-employed placement agency income in box 81 of form T4.");
}
// Box 81 is filled but there is no T2125. The row expects businessNoId after it, since box 81 also
// counts as business income and the slip has no employer ID. A T2125 with netfile set and the same
// employer ID clears both findings.
std::string agencyStatement(int copy) {
  return error("T4", copy, "add_box1_num",
               "You have entered the self-employed placement agency income in box 81 of form T4. You also need to use "
               "form T2125 to provide detail of the business income.");
}
// In its row both slips have 1000 in box 14 and the first also has a province, so just copy 1 is
// reported.
std::string province(int copy) { return error("T4", copy, "province", "Enter Province of employment on form T4."); }
// Needs a Quebec resident, a Quebec slip and an empty box 56; the row has 2000.01 in box 14. The
// same resident's Ontario slip with 5000 gives nothing, so the slip's own province matters as well
// as the residence.
std::string ppip(int copy) {
  return error("T4", copy, "box55", "Enter employee's PPIP premiums on box 55 of form T4.");
}
// The text is the same whichever box set it off, so the caller names the field it lands on: box16
// in one row, box18 in another. Box 81 is not among the income boxes the message lists, so a slip
// with boxes 16 and 81 still gets this finding, followed by businessNoId.
std::string pensionable(int copy, const char* box) {
  return error("T4", copy, box,
               "You have entered box 16, 17 or 18 of T4. Make sure to enter your employment income in box 14 and box "
               "71 (for status Indian employee); or to enter your self-employment income in box 78, 79, 80, 82 and "
               "83.");
}
// Adding 3 to the pointer skips the letters "box", so "box17" reads as "17" in the message; the
// argument must start with those three letters. The row for RC381 contributions of 3500.01 expects
// box 17 before box 16, while exactly 3500 expects neither.
std::string enterBox(int copy, const char* box) {
  return error("T4", copy, box, std::string("Please enter box ") + (box + 3) + " of T4.");
}
// Fishing income, such as 100 in box 79, on a slip with no employer ID. Without an ID there is
// nothing to match against a T2121, so fishingNoStatement is not expected as well.
std::string fishingNoId(int copy) {
  return error("T4", copy, "employer_id",
               "You have entered box 78, 79 or 80 of T4. Please make sure to use form T2121 to calculate your net "
               "fishing income. Also, select the same Employer ID on the T4 and corresponding T2121.");
}
// Reached when the slip has an ID but no T2121 carries it. In its row the T4 holds "2" and the one
// T2121 holds "1", so having some T2121 is not enough.
std::string fishingNoStatement(int copy) {
  return error("T4", copy, "employer_id",
               "You have entered field Employer ID on T4. You also need to use form T2121 to provide detail of the "
               "fishing income. Plus, select the same Employer ID on T2121.");
}
// The business counterpart of fishingNoId, for boxes 81 to 83. It also follows other findings in
// rows where box 81 is filled without an employer ID.
std::string businessNoId(int copy) {
  return error("T4", copy, "employer_id",
               "You have entered box 81, 82 or 83 of T4. Please make sure to use form T2125 to calculate your net "
               "business income. Also, select the same Employer ID on the T4 and corresponding T2125.");
}
// Expected when no T2125 has the slip's ID. A match on any copy will do: the row with ID "2" has
// it on the second T2125 and expects nothing.
std::string businessNoStatement(int copy) {
  return error("T4", copy, "employer_id",
               "You have entered field Employer ID on T4. You also need to use form T2125 to provide detail of the "
               "business income. Plus, select the same Employer ID on T2125.");
}
// Lands on add_box1_num, not on box 85. The row fills the second of two slips, so the finding is
// on copy 1.
std::string healthPlan(int copy) {
  return review("T4", copy, "add_box1_num",
                "You have entered box 85 of T4. Please conform that you have used form MEDICAL to enter premiums for "
                "private health services plans.");
}

// Tuition.
const std::string kNote =
    "Note: you must transfer both the federal and provincial amount to the same supporting person.";
std::string federalTransfer(const char* schedule) {
  return review(schedule, 0, "line5920",
                "You entered line 327, eligible transfer amount claimed by designated individual, on federal Schedule "
                "11.\nConfirm that you have no eligible transfer amount on provincial Schedule 11.\n\n" +
                    kNote + "\n\n");
}
const std::string kProvincialTransfer =
    review("S11", 0, "line327",
           "You entered line 5920, eligible transfer amount claimed by designated individual, on provincial Schedule "
           "11.\nPlease confirm that you have no eligible transfer amount on federal Schedule 11.\n\n" +
               kNote);
const std::string kFees = error("ON(S11)", 0, "line5914",
                                "Enter on line 5914 of ON(S11) the eligible tuition fees paid for studies before "
                                "September 5, 2017.\nIf no such amount, enter 0 on line 5914");
const std::string kPartTime = error("ON(S11)", 0, "line5916_1",
                                    "Enter on line 3 of ON(S11) the part-time month before September 5, 2017.\nIf no "
                                    "such amount, enter 0 on line 3");
const std::string kFullTime = error("ON(S11)", 0, "line5918_1",
                                    "Enter on line 4 of ON(S11) the full-time month before September 5, 2017.\nIf no "
                                    "such amount, enter 0 on line 4");
const std::string kQCCPP = review(
    "S8", 0, "wc445_line3", "Check Schedule 8 for CPP and QPP contribution on self-employment and other earnings.");

// RRSP.
std::string repayments(const char* lead) {
  // The caller names the repayment line the finding points at: line246 when both repayments are
  // entered, line262 when that is the sole one. With 100 contributed and 100 on each line, 200 is
  // over 100 and one finding results, not two. Repaying 200 out of 200 passes, so equality is
  // allowed.
  return review("S7", 0, lead,
                "The total of lines 246 and 262 is greater than line 5 (form S7). There is not enough RRSP "
                "contribution for HBP/LLP repayment.");
}
const std::string kTransfer =
    review("S7", 0, "line240",
           "You have eligible pension income (box 026 of T4A, box 22 and box 47 of T3) in this tax year. If you have "
           "transferred some of the amounts to RRSP, please enter the transferred amount on line 240 of S7.");
std::string treaty(int n) {
  return review("T2209", n - 1, "included_in_line256",
                "You have claimed US and/or other foreign pension income deductions (under tax treaty) on line 256 of "
                "T1. Please check if you should also enter them on T2209 (" +
                    std::to_string(n) + ").");
}
// The rows for this check turn on the year of birth: 1945 is reported and 1946 is not. The message
// speaks of the person alone, as the spouse's year is blank.
const std::string kOver71 =
    error("S7", 0, "line2", "You can't make RRSP contribution on S7 since you are over 71 years old.");
const std::string kBothOver71 = error(
    "S7", 0, "line2", "You can't make RRSP contribution on S7 since you and your spouse are both over 71 years old.");
// Both bankruptcy findings need preBankrupt ticked on APPENDIX. The same two repayments on an
// ordinary return give nothing.
const std::string kBankruptHBP =
    error("S7", 0, "line246",
          "You can't make HBP repayment on line 246 of S7 since you've designated this is a pre-bankrupt return (form "
          "APPENDIX).");
const std::string kBankruptLLP =
    error("S7", 0, "line262",
          "You can't make LLP repayment on line 262 of S7 since you've designated this is a pre-bankrupt return (form "
          "APPENDIX).");

// Sets the province of residence, which is separate from the province on a T4 slip; several Quebec
// rows rely on that difference.
std::vector<Put> resident(const char* prov) { return {{"ID", "dec31_province", prov}}; }
// Joins lists in the order given, so a row can start from a helper such as resident or
// contribution and add its own entries. The order matters where a later entry relies on an earlier
// one.
std::vector<Put> concat(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A contribution on S7 of a person born in that year.
std::vector<Put> contribution(const char* born, const char* spouseBorn = "") {
  // The spouse's year is put even when it is the default empty text, so the row without a spouse
  // year relies on an empty field counting as no year.
  return {{"ID", "DOB_year", born}, {"ID", "spouse_DOB_year", spouseBorn}, {"S7", "line2", "1000"}};
}

// Each row gives a name, the check to run, the entries and the full list of expected findings. A
// bare form name such as {"T4"} adds a copy; the rows called "switched off" fill a field without
// it and expect nothing. A number at the end of an entry picks the copy, from 0.
std::vector<CheckCase> cases() {
  // Many rows come in pairs that differ in one entry, one reporting and one silent, so a limit is
  // held from both sides: 3500 against 3500.01, or 1945 against 1946. When a rule changes, its
  // silent neighbour usually needs a look too. Rows expecting several findings also fix the order
  // of the rules.
  return {
      // Business statements.
      {"a statement not filed is never asked for its T1 line", "EPST2125", {{"T2125"}, {"T2125", "part1", "X"}}, {}},
      {"the walks go one after the other, copy by copy",
       "EPST2125",
       {{"T2125"}, {"T2125"}, {"T2125", "line_D", "800", 0}, {"T2125", "netfile", "1", 1}, {"T2125", "part1", "X", 1}},
       {designate(2), part2(1)}},
      {"business income with neither part ticked", "EPST2125", {{"T2125"}, {"T2125", "line_A", "1000"}}, {part1(1)}},
      {"line 9946 alone", "EPST2125", {{"T2125"}, {"T2125", "line9946", "1000"}}, {eitherPart(1)}},
      {"line 9946 with part 2 ticked",
       "EPST2125",
       {{"T2125"}, {"T2125", "line9946", "1000"}, {"T2125", "part2", "X"}},
       {}},
      {"T2125 switched off", "EPST2125", {{"T2125", "line_A", "1000"}}, {}},

      // T4A slips.
      {"second T4A with boxes 020, 048 and 135",
       "EPST4A",
       {{"T4A"}, {"T4A"}, {"T4A", "box020", "100", 1}, {"T4A", "box048", "100", 1}, {"T4A", "box135", "100", 1}},
       {box020(1), box048(1), box135(1)}},
      {"T4A switched off", "EPST4A", {{"T4A", "box020", "100"}}, {}},

      // T4 slips.
      {"the second T4 without a province of employment",
       "EPST4",
       {{"T4"}, {"T4"}, {"T4", "box14", "1000", 0}, {"T4", "province", "ON", 0}, {"T4", "box14", "1000", 1}},
       {province(1)}},
      {"T4 switched off", "EPST4", {{"T4", "box14", "1000"}}, {}},
      {"placement agency without box 81", "EPST4", {{"T4"}, {"T4", "employment_code", "11"}}, {noBox81(0)}},
      {"placement agency income without a business statement",
       "EPST4",
       {{"T4"}, {"T4", "employment_code", "11"}, {"T4", "box81", "500"}},
       {agencyStatement(0), businessNoId(0)}},
      {"placement agency income with a filed business statement",
       "EPST4",
       {{"T4"},
        {"T4", "employment_code", "11"},
        {"T4", "box81", "500"},
        {"T4", "employer_id", "1"},
        {"T2125"},
        {"T2125", "netfile", "1"},
        {"T2125", "employer_id", "1"}},
       {}},
      {"Quebec slip with box 56 at 2000",
       "EPST4",
       concat({resident("QC"),
               {{"T4"},
                {"T4", "province", "QC"},
                {"T4", "box14", "5000"},
                {"T4", "box17", "100"},
                {"T4", "box56", "2000"}}}),
       {}},
      {"Quebec slip with box 14 of 2000.01 and no box 56",
       "EPST4",
       concat({resident("QC"), {{"T4"}, {"T4", "province", "QC"}, {"T4", "box14", "2000.01"}}}),
       {ppip(0)}},
      {"Quebec resident's Ontario slip",
       "EPST4",
       concat({resident("QC"), {{"T4"}, {"T4", "province", "ON"}, {"T4", "box14", "5000"}}}),
       {}},
      {"box 16 and box 81 and nothing else",
       "EPST4",
       {{"T4"}, {"T4", "box16", "100"}, {"T4", "box81", "100"}},
       {pensionable(0, "box16"), businessNoId(0)}},
      {"box 18 alone", "EPST4", {{"T4"}, {"T4", "box18", "50"}}, {pensionable(0, "box18")}},
      {"RC381 contributions of exactly 3500", "EPST4", {{"T4"}, {"T4", "line5548_RC381", "3500"}}, {}},
      {"RC381 contributions over 3500 without boxes 16 and 17",
       "EPST4",
       {{"T4"}, {"T4", "line5548_RC381", "3500.01"}, {"T4", "line5549_RC381", "4000"}},
       {enterBox(0, "box17"), enterBox(0, "box16")}},
      {"fishing income matching a T2121",
       "EPST4",
       {{"T4"}, {"T4", "box78", "100"}, {"T4", "employer_id", "1"}, {"T2121"}, {"T2121", "employer_id", "1"}},
       {}},
      {"fishing income without an employer ID", "EPST4", {{"T4"}, {"T4", "box79", "100"}}, {fishingNoId(0)}},
      {"fishing income matching no T2121",
       "EPST4",
       {{"T4"}, {"T4", "box80", "100"}, {"T4", "employer_id", "2"}, {"T2121"}, {"T2121", "employer_id", "1"}},
       {fishingNoStatement(0)}},
      {"business income matching the second T2125",
       "EPST4",
       {{"T4"},
        {"T4", "box82", "100"},
        {"T4", "employer_id", "2"},
        {"T2125"},
        {"T2125"},
        {"T2125", "employer_id", "1", 0},
        {"T2125", "employer_id", "2", 1}},
       {}},
      {"business income matching no T2125",
       "EPST4",
       {{"T4"}, {"T4", "box83", "100"}, {"T4", "employer_id", "3"}},
       {businessNoStatement(0)}},
      {"health plan premiums", "EPST4", {{"T4"}, {"T4"}, {"T4", "box85", "300", 1}}, {healthPlan(1)}},

      // Tuition.
      {"Ontario: federal transfer only",
       "EPSS11",
       concat({resident("ON"), {{"ON(S11)"}, {"S11", "line327", "500"}}}),
       {federalTransfer("ON(S11)")},
       false,
       true},
      {"Alberta: provincial transfer only",
       "EPSS11",
       concat({resident("AB"), {{"AB(S11)"}, {"AB(S11)", "line5920", "500"}}}),
       {kProvincialTransfer},
       false,
       true},
      {"Alberta: both transfers",
       "EPSS11",
       concat({resident("AB"), {{"AB(S11)"}, {"S11", "line327", "500"}, {"AB(S11)", "line5920", "500"}}}),
       {},
       false,
       true},
      {"New Brunswick: never the transfer finding",
       "EPSS11",
       concat({resident("NB"), {{"S11", "line327", "500"}}}),
       {},
       false,
       true},
      {"Quebec has no provincial schedule",
       "EPSS11",
       concat({resident("QC"), {{"S11", "line327", "500"}}}),
       {},
       false,
       true},
      {"Ontario: fees and months before September without their lines",
       "EPSS11",
       concat({resident("ON"),
               {{"ON(S11)"}, {"S11", "line320", "3000"}, {"S11", "line325", "100"}, {"S11", "line328", "400"}}}),
       {kFees, kPartTime, kFullTime}},
      {"Ontario: 0 entered on the lines before September",
       "EPSS11",
       concat({resident("ON"),
               {{"ON(S11)"},
                {"S11", "line320", "3000"},
                {"S11", "line325", "100"},
                {"S11", "line328", "400"},
                {"ON(S11)", "line5914", "0"},
                {"ON(S11)", "line5916_1", "0"},
                {"ON(S11)", "line5918_1", "0"}}}),
       {}},

      // Quebec's CPP and QPP.
      {"Quebec resident with line 310", "EPSQCCPP", concat({resident("QC"), {{"S1", "line310", "200"}}}), {kQCCPP}},
      {"Ontario resident with line 310", "EPSQCCPP", concat({resident("ON"), {{"S1", "line310", "200"}}}), {}},

      // RRSP.
      {"LLP repayment without contributions", "EPSRRSP", {{"S7", "line262", "300"}}, {repayments("line262")}},
      {"HBP and LLP repayments over the contributions",
       "EPSRRSP",
       {{"S7", "line2", "100"}, {"S7", "line246", "100"}, {"S7", "line262", "100"}},
       {repayments("line246")}},
      {"repayments covered", "EPSRRSP", {{"S7", "line2", "200"}, {"S7", "line246", "200"}}, {}},
      {"eligible pension on the second T4A, no transfer",
       "EPSRRSP",
       {{"T4A"}, {"T4A"}, {"T4A", "box026", "500", 1}},
       {kTransfer}},
      {"eligible pension on a T3, transferred",
       "EPSRRSP",
       {{"T3"}, {"T3", "box47", "500"}, {"S7", "line240", "500"}},
       {}},
      {"treaty deduction: second T2209 not included on line 256",
       "EPSRRSP",
       {{"APPENDIX", "line256_0", "100"},
        {"T2209"},
        {"T2209"},
        {"T2209", "line431", "200", 0},
        {"T2209", "included_in_line256", "200", 0},
        {"T2209", "line431", "200", 1}},
       {treaty(2)}},
      {"no treaty deduction", "EPSRRSP", {{"T2209"}, {"T2209", "line431", "200"}}, {}},

      // Age and bankruptcy.
      {"born in 1946", "EPSF208", contribution("1946"), {}},
      {"born in 1945, no spouse year", "EPSF208", contribution("1945"), {kOver71}},
      {"born in 1945, spouse born 1944", "EPSF208", contribution("1945", "1944"), {kBothOver71}},
      {"born in 1945, spouse born 1946", "EPSF208", contribution("1945", "1946"), {}},
      {"born in 1945, contribution transferred",
       "EPSF208",
       concat({contribution("1945"), {{"S7", "line240", "1000"}}}),
       {}},
      {"pre-bankruptcy return with repayments",
       "EPSF208",
       {{"APPENDIX", "preBankrupt", "X"}, {"S7", "line246", "100"}, {"S7", "line262", "100"}},
       {kBankruptHBP, kBankruptLLP}},
      {"repayments on an ordinary return", "EPSF208", {{"S7", "line246", "100"}, {"S7", "line262", "100"}}, {}},
  };
}

// The table is built when the test runs, by which time the message constants of this file exist. A
// new case needs just a new row.
TEST(SlipChecks, EachCaseRecordsItsFindingsInOrder) { runCases(cases()); }

}  // namespace
}  // namespace qbl::reviewtest
