// The pension and CPP checks, one case per row: what the return holds, the
// check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// copy counts from 0 and says which copy of the form takes the value. It is not used when field is
// null, so a second slip needs a null-field Put first and then values with copy = 1.
struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on, or add a copy
  const char* text = "";
  int copy = 0;
};

// A row carries no date or province; what it leaves unset stays as the engine starts out.
struct Case {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  std::vector<std::string> findings;
};

// Takes the left list by value and appends to that copy, so shared lists such as kEligible stay
// unchanged when rows build on them. A bare brace list cannot be an operand of +, which is why
// rows spell out std::vector<Put>{...}.
std::vector<Put> operator+(std::vector<Put> a, const std::vector<Put>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Builds the full line the engine is expected to return. copy is printed as it stands, counting
// from 0: copy 1 of T4A(P) on box21 starts "Error T4A(P)#1 box21: ". The comparison is letter by
// letter, so spelling and line breaks in these messages count.
std::string err(const char* form, int copy, const char* field, const std::string& message) {
  return std::string("Error ") + form + "#" + std::to_string(copy) + " " + field + ": " + message;
}

// --- OAS
const std::string kO1 = err("APPENDIX", 0, "noOAS", "Confirm you did not receive Old Age Security in this year.");
// The finding names box21 of the slip, though the rows enter the amount on line146 of T1. Born in
// 1957 (60) passes and born in 1958 (59) is reported.
const std::string kO2 =
    err("T4A(OAS)", 0, "box21", "You can only claim net federal supplements when you are 60 or older.");

// --- the slips
std::string slip(int copy, const char* field, const std::string& text) {
  // The copy shows up twice, counted differently: from 0 after the # and from 1 in the text, so
  // copy 1 ends with "T4A(P) (2)". The text passed in must end with a space, because the slip name
  // is joined straight on.
  return err("T4A(P)", copy, field, text + "T4A(P) (" + std::to_string(copy + 1) + ")");
}
// Expected when box 16 has a benefit but box 21 has no months, as on the second slip with 300 in
// both box 20 and box 16.
std::string c1(int copy) {
  return slip(copy, "box21", "Enter the number of months CPP or QPP disbility benefit were received on box 21 of slip ");
}
// Expected with an empty box 20, together with c4: 500 in box 14 is already more than a box 20
// that holds nothing.
std::string c3(int copy) { return slip(copy, "box20", "Enter the taxable CPP benefits on box 20 of slips "); }
// The comparison leaves a little room for rounding. With 1000 in box 20, 600 + 400.001 passes and
// 600 + 400.01 is reported.
std::string c4(int copy) {
  return slip(copy, "box20", "Sum of boxes 14, 15, 16, 17, 18 and 19 can't be greater than box 20 of slip ");
}
// The reverse of c1: months in box 21 without a benefit in box 16.
std::string c5(int copy) {
  return slip(copy, "box16", "Enter the disability benefit included in CPP or QPP benefits on box 16 of slip ");
}
// Retirement benefit in box 14 without months in box 23; c6 covers the reverse.
std::string c2(int copy) {
  return slip(copy, "box23", "Enter the number of months CPP or QPP retirement benefit were received on box 23 of slip ");
}
std::string c6(int copy) {
  return slip(copy, "box14", "Enter the retirement benefit included in CPP or QPP benefits on box 14 of slip ");
}
// Recorded once, on copy 0, whichever slips hold the months. 7 in box 21 of one slip and 6 in box
// 23 of another make 13 and are reported; 7 in box 21 on both slips expects nothing.
const std::string kC7 = err("T4A(P)", 0, "box21",
                            "Total number of months from boxes 21 and 23 of all T4A(P) slips can't be greater than 12");

// A complete slip: retirement benefit of 6,000 for 12 months.
std::vector<Put> retirementSlip(int copy = 0) {
  // Box 14 equals box 20 and 12 months is exactly the limit, so the slip adds no findings of its
  // own to a row. The first Put adds a slip and ignores copy; copy must therefore name the slip
  // that Put creates.
  return {{"T4A(P)", nullptr},
          {"T4A(P)", "box20", "6000", copy},
          {"T4A(P)", "box14", "6000", copy},
          {"T4A(P)", "box23", "12", copy}};
}

// --- the election
const char* A = "APPENDIX";
// Expected for an eligible person who has answered neither way. Most election rows for such a
// person add the answer "no" to get past it.
const std::string kE1 = err(A, 0, "priorElection_yes",
                            "Designate if you have used form CPT30 and/or S8 for stop CPP contribution election in a "
                            "previous tax year.");
const std::string kE2 = err(A, 0, "S8_yes",
                            "You have no employment income. Designate if you want to use S8 for stop CPP contribution "
                            "election on your self-employment income.");
const std::string kE3 = err("S8", 0, "line372",
                            "You have no employment income. Also you have designated that you don't want to use S8 "
                            "for stop CPP contribution election on your self-employment income (form APPENDIX).\nYou "
                            "can't enter line 372 on S8.");
// Same words as kE14 but on another field: S8_yes when there is no employment income, S8_1_yes
// when there is.
const std::string kE4 = err(A, 0, "S8_yes",
                            "You have entered the starting month on line 372 of S8. Designate S8 election on form "
                            "APPENDIX.");
// While this question is open, the row expects neither kE6 nor kE10, though the person is
// self-employed and has ticked a revocation. kE14 still follows it.
const std::string kE5 = err(A, 0, "CPT30_yes", "Designate if you have used form CPT30 for stop CPP contribution election.");
const std::string kE6 = err(A, 0, "S8_1_yes",
                            "Designate if you want to use S8 for stop CPP contribution election on your "
                            "self-employment income (on an earlier date than CPT30).");
const std::string kE8 =
    err("S8", 0, "CPT30_month", "Line 372 on S8 should be earlier than the month of CPT30 election on S8.");
// A "no" is enough to bring this up: the row answers both CPT30_no and S8_1_no.
const std::string kE9 = err(A, 0, "CPT30_yes",
                            "First use CPT30 for election on employment income before using S8 for election on "
                            "self-employment income.");
// Expected when CPT30 is declined but revoked and a self-employed person has not answered for S8.
// The revocation check words the same gap as kR5.
const std::string kE10 = err(A, 0, "S8_revoke_1_yes",
                             "Designate if you want to use S8 for revoking stop CPP contribution election on your "
                             "self-employment income (on an earlier date than CPT30).");
const std::string kE14 = err(A, 0, "S8_1_yes",
                             "You have entered the starting month on line 372 of S8. Designate S8 election on form "
                             "APPENDIX.");
// The 71-year-old's row ticks both the prior election and CPT30, and so expects this one and kE16,
// each on its own field.
const std::string kE15 = err(A, 0, "priorElection_yes",
                             "You are not eligible to use form CPT30 and/or S8 for the stop CPP contribution election.");
const std::string kE16 =
    err(A, 0, "CPT30_yes", "You are not eligible to use form CPT30 for the stop CPP contribution election.");
// One finding even if both S8 answers are ticked, and then it names S8_yes. With S8_1_yes alone it
// names that field. e25 differs: there both answers get a finding.
std::string e17(const char* field) {
  return err(A, 0, field, "You are not eligible to use form S8 for the stop CPP contribution election.");
}
// Sits on CPT30_year, as kE19 does. A prior election and a CPT30 answer without dates bring up
// both, this one first. The row that fills S8_year and S8_month does not expect it.
const std::string kE18 = err("S8", 0, "CPT30_year",
                             "You have designated CPT30/S8 election on form APPENDIX. Enter the year and month of "
                             "election on S8.");
// A month alone does not satisfy this: the row with CPT30_month 5 and no year still expects it.
const std::string kE19 = err("S8", 0, "CPT30_year",
                             "You have designated CPT30 election on form APPENDIX. Enter the month of election on S8.");
const std::string kE20 = err("S8", 0, "line372",
                             "You have designated S8 election on form APPENDIX. Enter the starting month on line 372 "
                             "of S8.");
// Expected with 2016 as the year, so the entry need not fall in the year of the return. The rows
// for the declined case, kE23, use 2017.
const std::string kE21 = err(A, 0, "CPT30_yes",
                             "You have entered the month of election on S8. Designate CPT30 election on form APPENDIX.");
const std::string kE22 = err("S8", 0, "line372",
                             "You have designated that you don't want to use CPT30 for stop CPP contribution election "
                             "(form APPENDIX).\nYou can't enter line 372 on S8.");
const std::string kE23 = err("S8", 0, "CPT30_year",
                             "You have designated that you don't want to use CPT30 for stop CPP contribution election "
                             "(form APPENDIX).\nYou can't enter the month of election on S8.");
const std::string kE24 = err(A, 0, "CPT30_yes",
                             "You have designated previous year CPT30/S8 stop CPP contribution election (form "
                             "APPENDIX).\nYou can't make current year CPT30 election.");
// Called once for each ticked S8 answer, S8_yes before S8_1_yes.
std::string e25(const char* field) {
  return err(A, 0, field,
             "You have designated previous year CPT30/S8 stop CPP contribution election (form APPENDIX).\nYou can't "
             "make current year S8 election.");
}

// --- the revocation
const std::string kR1 = err(A, 0, "S8_revoke_yes",
                            "You have no employment income. Designate if you want to use S8 to revoke a previous year "
                            "stop CPP contribution election on your self-employment income.");
const std::string kR2 = err("S8", 0, "line374",
                            "You have no employment income. Also you have designated that you don't want to use S8 "
                            "to revoke a previous year stop CPP contribution election on your self-employment income "
                            "(form APPENDIX).\nYou can't enter line 374 on S8.");
const std::string kR4 = err(A, 0, "CPT30_revoke_yes",
                            "Designate if you have used form CPT30 to revoke a previous year stop CPP contribution "
                            "election.");
const std::string kR5 = err(A, 0, "S8_revoke_1_yes",
                            "Designate if you want to use S8 to revoke a previous year stop CPP contribution election "
                            "on your self-employment income (on an earlier date than CPT30).");
const std::string kR7 = err("S8", 0, "CPT30_revoke_month",
                            "Line 374 on S8 should be earlier than the month of CPT30 revocation of a previous year "
                            "election on S8.");
// The field depends on employment income: S8_revoke_yes without it and S8_revoke_1_yes with it.
std::string r3(const char* field) {
  return err(A, 0, field,
             "You have entered the starting month of revocation of a previous year election on line 374 of S8. "
             "Designate S8 revocation of a previous year election on form APPENDIX.");
}
const std::string kR9 = err(A, 0, "CPT30_revoke_yes",
                            "You are not eligible to use form CPT30 to revoke a previous year stop CPP contribution "
                            "election.");
// Names the answer that was ticked. It follows kR9 when the CPT30 revocation is ticked as well.
std::string r10(const char* field) {
  return err(A, 0, field,
             "You are not eligible to use form S8 to revoke a previous year stop CPP contribution election.");
}
// Expected with month 3 entered but no year, so a month by itself does not count as a full date.
const std::string kR11 = err("S8", 0, "CPT30_revoke_month",
                             "You have designate CPT30 revocation of a previous year election on form APPENDIX. Enter "
                             "the month of revocation of a previous year election on S8.");
const std::string kR12 = err("S8", 0, "line374",
                             "You have designate S8 revoation of a previous year election on form APPENDIX. Enter the "
                             "starting month of revocation of a previous year election on line 374 of S8.");
// Needs no eligibility: the row is for a 71-year-old who has entered month 3 of 2017 without
// ticking an answer. Ticking "no" instead turns it into kR15.
const std::string kR13 = err(A, 0, "CPT30_revoke_yes",
                             "You have entered the month of revocation of a previous year election on S8. Designate "
                             "CPT30 revocation of a previous year election on form APPENDIX.");
const std::string kR14 = err("S8", 0, "line374",
                             "You have designated that you don't want to use S8 to revoke a previous year stop CPP "
                             "contribution election (form APPENDIX).\nYou can't enter line 374 on S8.");
const std::string kR15 = err("S8", 0, "CPT30_revoke_month",
                             "You have designated that you don't want to use CPT30 to revoke a previous year stop CPP "
                             "contribution election (form APPENDIX).\nYou can't enter the month of revocation of a "
                             "previous year election on S8.");
const std::string kR16 = err("S8", 0, "line372", "You can't claim both lines 372 and 374 on S8 in the same year.");
const std::string kR17 = err(A, 0, "CPT30_revoke_yes",
                             "You have designated there is NO previous year CPT30/S8 stop CPP contribution election "
                             "(form APPENDIX).\nYou can't make current year CPT30 revocation.");
// Like kR17, this needs an explicit "no" to a prior election; the eligible rows that leave that
// question open do not expect it.
std::string r18(const char* field) {
  return err(A, 0, field,
             "You have designated there is NO previous year CPT30/S8 stop CPP contribution election (form "
             "APPENDIX).\nYou can't make current year S8 revocation.");
}

// Born in the given year, with a CPP retirement pension on a slip and on line 114.
std::vector<Put> pensioner(const char* born) {
  // The birth year alone moves a row across the age limit: for 2017, 1947 gives 70 and is still
  // eligible, 1946 gives 71 and is not. Several rows use 1946 on purpose, so that the questions
  // put to eligible people stay out of the expected list.
  return std::vector<Put>{{"ID", "DOB_year", born}} + retirementSlip() + std::vector<Put>{{"T1", "line114", "6000"}};
}
// Eligible: 67 at the end of the year.
const std::vector<Put> kEligible = pensioner("1950");
// The same 20,000 goes on the T4 slip and on S8, so the two sources of employment income agree.
// Adding this list moves a row from messages such as kE2 to those such as kE5.
const std::vector<Put> kEmployed = {{"T4", nullptr}, {"T4", "box14noQC_1", "20000"},
                                    {"S8", "nonQCEmploymentIncome", "20000"}};
// Works with or without kEmployed: alone it leads to kE2 or kR1, and beside an answered CPT30 to
// kE6 or kR5.
const std::vector<Put> kSelfEmployed = {{"T1", "line135", "15000"}};
// Yes and no are separate fields, so a question is unanswered when neither is ticked. Calls can be
// chained to tick several.
std::vector<Put> answer(const char* field) { return {{"APPENDIX", field, "X"}}; }
// Sets one field without a step that adds S8, and the text is written as typed, months as plain
// numbers such as "4".
std::vector<Put> s8(const char* field, const char* text) { return {{"S8", field, text}}; }

std::vector<Case> cases() {
  // Answers the prior election question with "no", which keeps kE1 out and lets a row reach the
  // finding it is about.
  const auto prior = answer("priorElection_no");
  // Ages follow from 2017 minus the birth year: 1952 gives 65 and expects kO1, 1953 gives 64 and
  // expects nothing. Without a birth year neither age rule reports. When several findings apply to
  // one slip, the order is fixed, as in c2, c3, c4, c5, and is not that of the box numbers.
  return {
      // Old Age Security.
      {"65 at the end of the year, no OAS", "EPSOAS", {{"ID", "DOB_year", "1952"}}, {kO1}},
      {"64 at the end of the year", "EPSOAS", {{"ID", "DOB_year", "1953"}}, {}},
      {"65 with OAS on line 113", "EPSOAS", {{"ID", "DOB_year", "1952"}, {"T1", "line113", "6800"}}, {}},
      {"65 confirming no OAS", "EPSOAS", {{"ID", "DOB_year", "1952"}, {"APPENDIX", "noOAS", "X"}}, {}},
      {"59 with supplements", "EPSOAS", {{"ID", "DOB_year", "1958"}, {"T1", "line146", "500"}}, {kO2}},
      {"60 with supplements", "EPSOAS", {{"ID", "DOB_year", "1957"}, {"T1", "line146", "500"}}, {}},
      {"no birth year", "EPSOAS", {{"T1", "line146", "500"}}, {}},

      // The slips.
      {"slip not in use", "EPSCPP", {{"T4A(P)", "box16", "300"}, {"T4A(P)", "box21", "13"}}, {}},
      {"a complete slip", "EPSCPP", retirementSlip(), {}},
      {"disability without months on the second slip",
       "EPSCPP",
       retirementSlip() + std::vector<Put>{{"T4A(P)", nullptr}, {"T4A(P)", "box20", "300", 1},
                                           {"T4A(P)", "box16", "300", 1}},
       {c1(1)}},
      {"retirement without months, months without benefit",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box14", "500"}, {"T4A(P)", "box21", "3"}},
       {c2(0), c3(0), c4(0), c5(0)}},
      {"retirement months without benefit",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box20", "500"}, {"T4A(P)", "box23", "3"}},
       {c6(0)}},
      {"boxes adding up to box 20 + 0.001",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box20", "1000"}, {"T4A(P)", "box14", "600"}, {"T4A(P)", "box23", "5"},
        {"T4A(P)", "box15", "400.001"}},
       {}},
      {"one cent over box 20",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box20", "1000"}, {"T4A(P)", "box14", "600"}, {"T4A(P)", "box23", "5"},
        {"T4A(P)", "box15", "400.01"}},
       {c4(0)}},
      {"7 disability months and 6 retirement months on two slips",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box20", "700"}, {"T4A(P)", "box16", "700"}, {"T4A(P)", "box21", "7"},
        {"T4A(P)", nullptr}, {"T4A(P)", "box20", "600", 1}, {"T4A(P)", "box14", "600", 1},
        {"T4A(P)", "box23", "6", 1}},
       {kC7}},
      {"7 disability months on both slips",
       "EPSCPP",
       {{"T4A(P)", nullptr}, {"T4A(P)", "box20", "700"}, {"T4A(P)", "box16", "700"}, {"T4A(P)", "box21", "7"},
        {"T4A(P)", nullptr}, {"T4A(P)", "box20", "700", 1}, {"T4A(P)", "box16", "700", 1},
        {"T4A(P)", "box21", "7", 1}},
       {}},

      // The election: eligibility.
      {"eligible, prior election unanswered", "EPSCPPElection", kEligible, {kE1}},
      {"eligible at 70", "EPSCPPElection", pensioner("1947"), {kE1}},
      {"71: not eligible, the tail still runs",
       "EPSCPPElection",
       pensioner("1946") + answer("priorElection_yes") + answer("CPT30_yes"),
       {kE15, kE16, kE18, kE19, kE24}},
      {"no birth year: not eligible",
       "EPSCPPElection",
       retirementSlip() + std::vector<Put>{{"T1", "line114", "6000"}} + answer("S8_1_yes") + s8("line372", "4"),
       {e17("S8_1_yes")}},
      {"not eligible, both S8 answers name S8_yes",
       "EPSCPPElection",
       pensioner("1946") + answer("S8_yes") + answer("S8_1_yes") + s8("line372", "4"),
       {e17("S8_yes")}},
      // No employment income.
      {"self-employed, S8 unanswered", "EPSCPPElection", kEligible + prior + kSelfEmployed, {kE2}},
      {"self-employed, S8 declined with line 372",
       "EPSCPPElection",
       kEligible + prior + kSelfEmployed + answer("S8_no") + s8("line372", "4"),
       {kE3}},
      {"line 372 without the S8 answer",
       "EPSCPPElection",
       kEligible + prior + s8("line372", "4"),
       {kE4}},
      // Employment income.
      {"employed, CPT30 unanswered: the CPT30 steps are skipped, E14 is not",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_revoke_yes") + s8("line372", "4"),
       {kE5, kE14}},
      {"employed, CPT30 made, self-employed, S8 unanswered",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_yes") + s8("CPT30_year", "2017") +
           s8("CPT30_month", "5"),
       {kE6}},
      {"S8 after the CPT30 month",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_yes") + answer("S8_1_yes") + answer("S8_yes") +
           s8("CPT30_year", "2017") + s8("CPT30_month", "5") + s8("line372", "7"),
       {kE8}},
      {"S8 before the CPT30 month",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_yes") + answer("S8_1_yes") + answer("S8_yes") +
           s8("CPT30_year", "2017") + s8("CPT30_month", "5") + s8("line372", "3"),
       {}},
      {"CPT30 year empty counts as before",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_yes") + answer("S8_1_yes") + answer("S8_yes") +
           s8("CPT30_month", "5") + s8("line372", "3"),
       {kE8, kE19}},
      {"S8 answered without CPT30, employment on slips",
       "EPSCPPElection",
       kEligible + prior + kEmployed + answer("CPT30_no") + answer("S8_1_no"),
       {kE9}},
      {"CPT30 revoked, self-employed, S8 revocation unanswered",
       "EPSCPPElection",
       kEligible + prior + kEmployed + kSelfEmployed + answer("CPT30_no") + answer("CPT30_revoke_yes"),
       {kE10}},
      // Always.
      {"CPT30 month entered without the answer",
       "EPSCPPElection",
       pensioner("1946") + s8("CPT30_year", "2016") + s8("CPT30_month", "5"),
       {kE21}},
      {"CPT30 declined with line 372 and a month this year",
       "EPSCPPElection",
       pensioner("1946") + answer("CPT30_no") + s8("CPT30_year", "2017") + s8("CPT30_month", "5") +
           s8("line372", "4"),
       {kE22, kE23}},
      {"prior election with S8 now on both answers",
       "EPSCPPElection",
       kEligible + answer("priorElection_yes") + answer("S8_yes") + answer("S8_1_yes") + s8("S8_year", "2015") +
           s8("S8_month", "3") + s8("line372", "4"),
       {e25("S8_yes"), e25("S8_1_yes")}},
      {"S8 without line 372", "EPSCPPElection", kEligible + prior + answer("S8_yes"), {kE20}},

      // The revocation.
      {"self-employed, S8 revocation unanswered", "EPSCPPRevocation", kEligible + kSelfEmployed, {kR1}},
      {"self-employed, S8 revocation declined with line 374",
       "EPSCPPRevocation",
       kEligible + kSelfEmployed + answer("S8_revoke_no") + s8("line374", "4"),
       {kR2, kR14}},
      {"line 374 without the answer", "EPSCPPRevocation", kEligible + s8("line374", "4"), {r3("S8_revoke_yes")}},
      {"employed, CPT30 revocation unanswered, line 374",
       "EPSCPPRevocation",
       kEligible + kEmployed + s8("line374", "4"),
       {kR4, r3("S8_revoke_1_yes")}},
      {"employed, CPT30 revoked, self-employed, S8 unanswered",
       "EPSCPPRevocation",
       kEligible + kEmployed + kSelfEmployed + answer("CPT30_revoke_yes") + s8("CPT30_revoke_month", "3") +
           s8("CPT30_revoke_year", "2017"),
       {kR5}},
      {"S8 revocation after the CPT30 month",
       "EPSCPPRevocation",
       kEligible + kEmployed + kSelfEmployed + answer("CPT30_revoke_yes") + answer("S8_revoke_1_yes") +
           s8("CPT30_revoke_month", "3") + s8("CPT30_revoke_year", "2017") + s8("line374", "6"),
       {kR7}},
      {"71: not eligible",
       "EPSCPPRevocation",
       pensioner("1946") + answer("CPT30_revoke_yes") + answer("S8_revoke_1_yes") + s8("CPT30_revoke_month", "3") +
           s8("CPT30_revoke_year", "2017") + s8("line374", "2"),
       {kR9, r10("S8_revoke_1_yes")}},
      {"revocations without months",
       "EPSCPPRevocation",
       pensioner("1946") + answer("CPT30_revoke_yes") + s8("CPT30_revoke_month", "3") + answer("S8_revoke_yes"),
       {kR9, r10("S8_revoke_yes"), kR11, kR12}},
      {"revocation month this year without the answer",
       "EPSCPPRevocation",
       pensioner("1946") + s8("CPT30_revoke_month", "3") + s8("CPT30_revoke_year", "2017"),
       {kR13}},
      {"CPT30 revocation declined with a month this year",
       "EPSCPPRevocation",
       pensioner("1946") + answer("CPT30_revoke_no") + s8("CPT30_revoke_month", "3") +
           s8("CPT30_revoke_year", "2017"),
       {kR15}},
      {"lines 372 and 374 both filled",
       "EPSCPPRevocation",
       pensioner("1946") + s8("line372", "4") + s8("line374", "6"),
       {kR16}},
      {"no prior election, revocations made",
       "EPSCPPRevocation",
       kEligible + kEmployed + answer("priorElection_no") + answer("CPT30_revoke_yes") + answer("S8_revoke_1_yes") +
           s8("CPT30_revoke_month", "3") + s8("CPT30_revoke_year", "2017") + s8("line374", "2"),
       {kR17, r18("S8_revoke_1_yes")}},
  };
}

TEST(PensionChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    // Names the row in failure messages, as the loop has a single assertion for the whole table.
    SCOPED_TRACE(c.name);
    // A new engine per row, so slips added for one case do not shift the copy numbers of the next.
    ReviewEngine r;
    // List order matters: the null-field Put that adds a slip has to run before values are written
    // to that copy.
    for (const Put& p : c.puts) {
      if (!p.field)
        r.add(p.form);
      else
        r.put(p.form, p.field, p.text, p.copy);
    }
    // Order and wording both count, and a mismatch does not stop the remaining rows.
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

// The same answers test both checks, each in its own words.
TEST(PensionChecks, ElectionAndRevocationBothReportAnUnansweredS8Revocation) {
  // One engine serves both runs, so the two checks see exactly the same return.
  ReviewEngine r;
  // Loops over pointers to the shared lists, which avoids copying them, and applies them before
  // the answers below.
  for (const auto* list : {&kEligible, &kEmployed, &kSelfEmployed})
    for (const Put& p : *list) p.field ? r.put(p.form, p.field, p.text, p.copy) : r.add(p.form);
  r.put("APPENDIX", "priorElection_yes", "X");
  // CPT30 is declined but its revocation is ticked further down, which is what makes the S8
  // revocation question relevant in the election check.
  r.put("APPENDIX", "CPT30_no", "X");
  // Gives the prior election a date, March 2015, so that the missing-date finding kE18 does not
  // join the expected one.
  r.put("S8", "S8_year", "2015");
  r.put("S8", "S8_month", "3");
  r.put("APPENDIX", "CPT30_revoke_yes", "X");
  // Month and year are both filled; with the year left out, kR11 would be expected as well.
  r.put("S8", "CPT30_revoke_month", "3");
  r.put("S8", "CPT30_revoke_year", "2017");
  // S8_revoke_1_yes and its "no" are left unset on purpose; that gap is the single finding here.
  EXPECT_EQ(r.run("EPSCPPElection"), (std::vector<std::string>{kE10}));
  // Expects kR5 alone, so findings of the first run must not show up in the result of the second.
  EXPECT_EQ(r.run("EPSCPPRevocation"), (std::vector<std::string>{kR5}));
}

}  // namespace
}  // namespace qbl::reviewtest
