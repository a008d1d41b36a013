// The identity, address and residence checks, one case per row: what the
// return holds, the check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include <optional>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// One step in preparing a return. Steps are applied in the order listed, so a copy has to be added
// before its fields are filled, and a later put to the same field replaces the earlier text. The
// rows fill this by position and may leave out the last two members, so the member order matters.
struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on, or add a copy
  const char* text = "";
  // Counts from 0, like the number after "#" in a finding: the second T1255 is copy 1 and is
  // reported as T1255#1.
  int copy = 0;
};

// A calendar day with the month counted from 1, as in {2018, 3, 1} for 1 March 2018. The test
// turns it into noon local time.
struct Date {
  int y, m, d;
};

struct Case {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  // Compared as a whole list, so order and repeats count, and an empty list demands that the check
  // record nothing.
  std::vector<std::string> findings;
  // Left empty, the engine keeps the clock it was built with. Rows that test the border between
  // today and the future must set it, or their result would depend on that clock.
  std::optional<Date> today = {};
};

// Expected with or without a date of entry, since a newcomer is not excused for 09. The row for 08
// spells out the same sentence with its own digits.
const std::string kSin09 =
    "Error ID#0 SIN: First two digits of SIN are 09 (form ID). The return is not eligible to EFile. Please print out "
    "the tax return and mail it to CRA.";
// For the prefixes that a date of entry excuses, 01 and 03 in the rows. The date needs both month
// and day: 010000003 with month 5 alone still gets this finding, and adding day 1 removes it.
std::string sinNewcomer(const char* prefix) {
  return std::string("Error ID#0 SIN: First two digits of SIN are ") + prefix +
         " (form ID) and you are not a newcomer to Canada (no date of entry on form ID). The return is not eligible "
         "to EFile. Please print out the tax return and mail it to CRA.";
}
const std::string kEmail = "Error ID#0 email_confirm: The confirmation email does not match your email address.";
// Builds the finding for a postal code on one copy. The message is taken as a C string, which is
// why kSixChars is passed through c_str().
std::string format(const char* form, int copy, const char* what) {
  return std::string("Error ") + form + "#" + std::to_string(copy) + " postal_code1: " + what;
}
std::string line(const char* form, int copy, const char* code) {
  return std::string("Error ") + form + "#" + std::to_string(copy) + " line" + code + ": Please enter line " + code +
         " on form " + form + ".";
}
// Recorded once for each character of the wrong kind, without stopping at the first. In 1A2B3C all
// six positions are wrong, so the row expects six equal findings. Lower-case letters are accepted.
const char* kAnanan = "The format of Postal Code must be ANANAN.";
// Applies only once the length is right: "12345 6789" has ten characters but a blank in place of
// the dash. The five characters of "12345" give the length message instead.
const char* kZipFormat = "The format of Postal Code must be 99999-9999.";
const std::string kSixChars = "Postal Code must be six characters.";

std::vector<Put> designation(const char* form, const char* country, const char* code, int copy = 0) {
  return {{form, "country1", country, copy},
          {form, "postal_code1", code, copy},
          {form, "line9954", "1", copy},
          {form, "line9955", "1", copy},
          {form, "line9956", "1", copy}};
}
// Joins the parts in the order given, which is also the order of the puts. The T1255 row depends
// on this: its last part empties line9955 of copy 1 after designation has set it to 1.
std::vector<Put> concat(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Expected whenever refundCarry is unanswered, even on an otherwise empty return, which is why it
// also turns up in the full review at the end.
const std::string kInstalment =
    "Review APPENDIX#0 refundCarry: Instalments are periodic income tax payments that some individuals have to pay "
    "to the Canada Revenue Agency. If you have to pay your taxes by instalments and you want to transfer your full "
    "refund to your CRA 2018 instalment account, select Yes on form APPENDIX.";
const std::string kSum121 =
    "Error S4#0 line121: Sum of all interest fields at bottom of form S4 can't exceed line 121 on form S4";
const std::string kBreakdown121 =
    "Review S4#0 bank_interest: Enter different types of interest income included in line 121 in the chart at "
    "bottom of form S4";
// The day is tested against the real calendar: 29 February is refused for 1981 and accepted for
// 1980. A date with no day is passed over without a finding.
const std::string kDob = "Error ID#0 DOB_year: Date of birth on form ID has a wrong format.";
const std::string kMoveFormat = "Error ID#0 move_year: Date of move on form ID has a wrong format.";
// Today itself is allowed. With the clock on 1 March 2018, a move on 1 March passes and one on 2
// March is reported.
const std::string kMoveFuture = "Error ID#0 move_year: Date of move on form ID can't be greater than today.";
// A malformed date does not end the entry check: month 13 with day 5 still leads on to the
// non-resident and immigration findings.
const std::string kEntryFormat = "Error ID#0 entry_month: Date of entry on form ID has a wrong format.";
// The rows enter only a month and a day, and the year is taken as 2017: month 7, day 1 lies in the
// future when today is 30 June 2017.
const std::string kEntryFuture = "Error ID#0 entry_month: Date of entry on form ID can't be greater than today.";
// Only the first missing line is reported: with both empty the finding is on line5292, and once
// that holds 0 it moves to line5293. A typed 0 counts as an answer, an empty field does not.
std::string nonResident(const char* field) {
  return std::string("Error APPENDIX#0 ") + field +
         ": You have entered entry date on form ID.\nPlease enter lines 5292 and 5293 on form APPENDIX. If "
         "corresponding non-resident income is NIL, enter 0.";
}
// One finding for each T1 income line with an amount, here 113 and then 129. They come before
// kImmigrated.
std::string newcomerLine(const char* code) {
  return std::string("Review T1#0 line") + code + ": You have claimed amount on line " + code +
         " of form T1.\nSince you have indicated that you are a newcomer to Canada (entry date on form ID), please "
         "ensure that ONLY the income earned while living in Canada, after your date of entry, is claimed at this "
         "line.";
}
// Closes the list in each row that gives both an entry month and day, even when the date is
// malformed or in the future. A month alone brings no entry finding at all.
const std::string kImmigrated =
    "Review ID#0 entry_month: Please confirm that the date you immigrated is in tax year 2017.";
// This text, k65, k67, k68 and k91 all land on marriageChange, so only the message shows which
// rule was met. The rows set just the answers that lead to one of them.
const std::string k61 =
    "Error APPENDIX#0 marriageChange: Your marital status on form ID is married or living common-law and you claimed "
    "line 303 on form S1.\nYou should not claim marital status change on form APPENDIX.";
// The row gives the spouse a net income of 100000, so the claimant has the lower income and k63
// does not join this finding.
const std::string k62 =
    "Error T1#0 line117: Your marital status on form ID is married or living common-law. Both you and your spouse "
    "claimed UCCB.\nOnly one of you can claim UCCB.";
const std::string k63 =
    "Review T1#0 line117: Your marital status on form ID is married or living common-law. The one of you with the "
    "lower net income must report the UCCB (line117 of form T1).";
// A spouse income of 5000 on a single person's return is enough. Once marriageChange and
// marriedThisYear are marked, the same income no longer brings this finding and k66 takes its
// place.
const std::string k65 =
    "Error APPENDIX#0 marriageChange: You claimed spouse or common-law partner's net income (form ID) or spouse "
    "amount (form S1) but your marital status is not married or living common-law.\nYou must be married or living "
    "common-law at any time during 2017. Please complete the section Marital Status Change on form APPENDIX.";
// Goes away when the separation question is answered: the row with No90DaySeparation marked
// expects nothing. That row uses commonLawThisYear, which counts like marriedThisYear.
const std::string k66 =
    "Error APPENDIX#0 90DaySeparation: Your marital status on form ID is not married or living common-law and you "
    "are married or living common-law at any time during 2017 (form APPENDIX).\nPlease confirm if you were separated "
    "because of a breakdown in your relationship for a period of 90 days or more (including December 31).";
const std::string k67 =
    "Error APPENDIX#0 marriageChange: Your marital status on form ID is married or living common-law and you are "
    "married or living common-law at any time during 2017 (form APPENDIX).\nThis does not indicate a marital status "
    "change. Please remove the marital status change flag on form APPENDIX.";
// Differs from k67 in the answers behind it: married last year and separated this year, rather
// than married this year, with the status on form ID still married.
const std::string k68 =
    "Error APPENDIX#0 marriageChange: Your marital status on form ID is married or living common-law and your "
    "marital status on December 31 of 2016 is married or living common-law (form APPENDIX). Also, you are separated "
    "at any time during 2017 (form APPENDIX).\nThis does not indicate a marital status change. Please remove the "
    "marital status change flag on form APPENDIX.";
const std::string k91 =
    "Review APPENDIX#0 marriageChange: Your marital status on form ID isn't married or living common law and you "
    "claimed line 305 on form S1.\nYou should not claim marriage change on form APPENDIX.";
// Needs form S5A in use, so its row switches the form on before filling chart2_amount305. None of
// the situations named in the message is marked there.
const std::string k92 =
    "Review APPENDIX#0 currYearSeparation: You claimed an amount for an eligible dependant (line 305) on form S5A but "
    "your marital status is married or living common law.\nTo claim the credit, you need to indicate at least one "
    "of the following situations on form APPENDIX:\nMarital status change: you were single, divorced, separated or "
    "widowed at any time during year 2017.\nCurrent year separation: your marital status is married or living "
    "common-low on December 31, 2016 and you have separated but reconciled in the year 2017. Or, at any time during "
    "the year 2017, was not living with, supporting, or being supported by that person.";
const std::string k240 =
    "Error S7#0 line240: Line 240 in Schedule 7 cannot exceed line 115 + line 129 + line 130,\nnor can it exceed "
    "line 208.";

// Meant as the first part of a concat, so the marital status is in place before the answers that
// depend on it.
const std::vector<Put> kMarried = {{"ID", "married", "X"}};
const std::vector<Put> kSingle = {{"ID", "single", "X"}};

std::vector<Case> cases() {
  return {
      // SIN and e-mail.
      {"SIN 09", "EPSSIN", {{"ID", "SIN", "090000001"}}, {kSin09}},
      {"SIN 08",
       "EPSSIN",
       {{"ID", "SIN", "080000002"}},
       {"Error ID#0 SIN: First two digits of SIN are 08 (form ID). The return is not eligible to EFile. Please print "
        "out the tax return and mail it to CRA."}},
      {"SIN 09 even with a date of entry",
       "EPSSIN",
       {{"ID", "SIN", "090000001"}, {"ID", "entry_month", "5"}, {"ID", "entry_day", "1"}},
       {kSin09}},
      {"SIN 01 with the entry month only",
       "EPSSIN",
       {{"ID", "SIN", "010000003"}, {"ID", "entry_month", "5"}},
       {sinNewcomer("01")}},
      {"SIN 03 without a date of entry", "EPSSIN", {{"ID", "SIN", "030000007"}}, {sinNewcomer("03")}},
      {"SIN 01 of a newcomer",
       "EPSSIN",
       {{"ID", "SIN", "010000003"}, {"ID", "entry_month", "5"}, {"ID", "entry_day", "1"}},
       {}},
      {"an ordinary SIN", "EPSSIN", {{"ID", "SIN", "046454286"}}, {}},
      {"e-mail differing in case only",
       "EPSSIN",
       {{"ID", "email_address", "ann@example.ca"}, {"ID", "email_confirm", "Ann@example.ca"}},
       {kEmail}},
      {"e-mail confirmed",
       "EPSSIN",
       {{"ID", "email_address", "ann@example.ca"}, {"ID", "email_confirm", "ann@example.ca"}},
       {}},

      // Principal-residence forms.
      {"T2091(IND) not in use",
       "EPST2091_IND_",
       {{"T2091(IND)", "country1", "CAN"}, {"T2091(IND)", "postal_code1", "1A2B3C"}},
       {}},
      {"Canadian code",
       "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "CAN", "A1B2C3")}),
       {}},
      {"Canadian code in lower case",
       "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "CAN", "a1b2c3")}),
       {}},
      {"letters and digits swapped: six format errors", "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "CAN", "1A2B3C")}),
       std::vector<std::string>(6, format("T2091(IND)", 0, kAnanan))},
      {"a blank makes seven characters and ends the check",
       "EPST2091_IND_",
       {{"T2091(IND)", nullptr},
        {"T2091(IND)", "country1", "CAN"},
        {"T2091(IND)", "postal_code1", "A1B 2C3"},
        {"T2091(IND)", nullptr},
        {"T2091(IND)", "country1", "CAN", 1},
        {"T2091(IND)", "postal_code1", "1A2B3C", 1}},
       {format("T2091(IND)", 0, kSixChars.c_str())}},
      {"US zip code",
       "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "USA", "12345-6789")}),
       {}},
      {"US zip code with a blank for the dash",
       "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "USA", "12345 6789")}),
       {format("T2091(IND)", 0, kZipFormat)}},
      {"US zip code too short",
       "EPST2091_IND_",
       concat({{{"T2091(IND)", nullptr}}, designation("T2091(IND)", "USA", "12345")}),
       {format("T2091(IND)", 0, "Zip Code must be ten characters.")}},
      {"another country: lines only",
       "EPST2091_IND_",
       {{"T2091(IND)", nullptr}, {"T2091(IND)", "country1", "FRA"}, {"T2091(IND)", "postal_code1", "??"}},
       {line("T2091(IND)", 0, "9954"), line("T2091(IND)", 0, "9955"), line("T2091(IND)", 0, "9956")}},
      {"second T1255 without line 9955",
       "EPST1255",
       concat({{{"T1255", nullptr}},
               designation("T1255", "CAN", "K1A0B1"),
               {{"T1255", nullptr}},
               designation("T1255", "CAN", "K1A0B1", 1),
               {{"T1255", "line9955", "", 1}}}),
       {line("T1255", 1, "9955")}},

      // Instalments.
      {"no instalment answer", "EPSInstalment", {}, {kInstalment}},
      {"instalment answered", "EPSInstalment", {{"APPENDIX", "refundCarry", "X"}}, {}},

      // Interest chart of S4.
      {"chart equal to line 121",
       "EPS121",
       {{"S4", "bank_interest", "60"}, {"S4", "bond_interest", "40"}, {"S4", "line121", "100"}},
       {}},
      {"chart one dollar over line 121",
       "EPS121",
       {{"S4", "bank_interest", "60"}, {"S4", "bond_interest", "41"}, {"S4", "line121", "100"}},
       {kSum121}},
      {"joint account alone explains line 121",
       "EPS121",
       {{"S4", "joint_account", "100"}, {"S4", "line121", "100"}},
       {}},
      {"line 121 without a breakdown", "EPS121", {{"S4", "line121", "100"}}, {kBreakdown121}},

      // Dates.
      {"born 29 February of a common year",
       "EPSDOB",
       {{"ID", "DOB_year", "1981"}, {"ID", "DOB_month", "2"}, {"ID", "DOB_day", "29"}},
       {kDob}},
      {"born 29 February of a leap year",
       "EPSDOB",
       {{"ID", "DOB_year", "1980"}, {"ID", "DOB_month", "2"}, {"ID", "DOB_day", "29"}},
       {}},
      {"date of birth without a day", "EPSDOB", {{"ID", "DOB_year", "1981"}, {"ID", "DOB_month", "2"}}, {}},
      {"moved today",
       "EPSMoveDate",
       {{"ID", "move_year", "2018"}, {"ID", "move_month", "3"}, {"ID", "move_day", "1"}},
       {},
       Date{2018, 3, 1}},
      {"moving tomorrow",
       "EPSMoveDate",
       {{"ID", "move_year", "2018"}, {"ID", "move_month", "3"}, {"ID", "move_day", "2"}},
       {kMoveFuture},
       Date{2018, 3, 1}},
      {"moved 30 February",
       "EPSMoveDate",
       {{"ID", "move_year", "2017"}, {"ID", "move_month", "2"}, {"ID", "move_day", "30"}},
       {kMoveFormat}},
      {"entry month 13: still the other entry tests",
       "EPSEntryDate",
       {{"ID", "entry_month", "13"}, {"ID", "entry_day", "5"}},
       {kEntryFormat, nonResident("line5292"), kImmigrated}},
      {"entry after today",
       "EPSEntryDate",
       {{"ID", "entry_month", "7"},
        {"ID", "entry_day", "1"},
        {"APPENDIX", "line5292", "0"},
        {"APPENDIX", "line5293", "0"}},
       {kEntryFuture, kImmigrated},
       Date{2017, 6, 30}},
      {"entered 0 counts on line 5292, line 5293 empty",
       "EPSEntryDate",
       {{"ID", "entry_month", "5"}, {"ID", "entry_day", "1"}, {"APPENDIX", "line5292", "0"}},
       {nonResident("line5293"), kImmigrated}},
      {"newcomer income lines",
       "EPSEntryDate",
       {{"ID", "entry_month", "5"},
        {"ID", "entry_day", "1"},
        {"APPENDIX", "line5292", "0"},
        {"APPENDIX", "line5293", "0"},
        {"T1", "line113", "100"},
        {"T1", "line129", "50"}},
       {newcomerLine("113"), newcomerLine("129"), kImmigrated}},
      {"entry month without a day", "EPSEntryDate", {{"ID", "entry_month", "5"}}, {}},

      // Marital status.
      {"married, line 303 and a status change",
       "EPSMarried",
       concat({kMarried, {{"APPENDIX", "marriageChange", "X"}, {"S1", "line303", "1000"}}}),
       {k61}},
      {"married, both claim UCCB",
       "EPSMarried",
       concat(
           {kMarried, {{"ID", "spouse_net_income", "100000"}, {"ID", "spouse_UCCB", "300"}, {"T1", "line117", "500"}}}),
       {k62}},
      {"married, UCCB on the higher income",
       "EPSMarried",
       concat({kMarried, {{"ID", "spouse_net_income", "1000"}, {"T1", "line117", "500"}, {"T1", "line236", "20000"}}}),
       {k63}},
      {"single with a spouse income", "EPSMarried", concat({kSingle, {{"ID", "spouse_net_income", "5000"}}}), {k65}},
      {"single, married this year, no separation answer",
       "EPSMarried",
       concat({kSingle,
               {{"ID", "spouse_net_income", "5000"},
                {"APPENDIX", "marriageChange", "X"},
                {"APPENDIX", "marriedThisYear", "X"}}}),
       {k66}},
      {"single, married this year, separation answered",
       "EPSMarried",
       concat({kSingle,
               {{"APPENDIX", "marriageChange", "X"},
                {"APPENDIX", "commonLawThisYear", "X"},
                {"APPENDIX", "No90DaySeparation", "X"}}}),
       {}},
      {"married this year and still married",
       "EPSMarried",
       concat({kMarried, {{"APPENDIX", "marriageChange", "X"}, {"APPENDIX", "marriedThisYear", "X"}}}),
       {k67}},
      {"married last year, separated this year, still married",
       "EPSMarried",
       concat({kMarried,
               {{"APPENDIX", "marriageChange", "X"},
                {"APPENDIX", "marriedLastYear", "X"},
                {"APPENDIX", "separatedThisYear", "X"}}}),
       {k68}},
      {"single, line 305 and a status change",
       "EPSDivorced",
       concat({kSingle, {{"APPENDIX", "marriageChange", "X"}, {"S1", "line305", "2000"}}}),
       {k91}},
      {"separated over 90 days, line 305 and a status change",
       "EPSDivorced",
       {{"ID", "separated", "X"},
        {"APPENDIX", "No90DaySeparation", "X"},
        {"APPENDIX", "marriageChange", "X"},
        {"S1", "line305", "2000"}},
       {}},
      {"married with an eligible dependant on S5A",
       "EPSDivorced",
       concat({kMarried, {{"S5A", nullptr}, {"S5A", "chart2_amount305", "3000"}}}),
       {k92}},

      // Line 240.
      {"negative line 130 counts as 0",
       "EPS240",
       {{"T1", "line115", "300"},
        {"T1", "line129", "200"},
        {"T1", "line130", "-50"},
        {"T1", "line208", "1000"},
        {"S7", "line240", "500"}},
       {}},
      {"line 240 over line 115 + 129 + 130",
       "EPS240",
       {{"T1", "line115", "300"}, {"T1", "line129", "100"}, {"T1", "line208", "1000"}, {"S7", "line240", "500"}},
       {k240}},
      {"line 240 over line 208",
       "EPS240",
       {{"T1", "line115", "1000"}, {"T1", "line208", "400"}, {"S7", "line240", "500"}},
       {k240}},
  };
}

// Each row gets an engine of its own, so no answer, added copy or clock setting carries over into
// the next row.
TEST(IdentityChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    ReviewEngine r;
    // Set before the check is sent, since the date checks compare against this clock.
    if (c.today) r.now = localTime(c.today->y, c.today->m, c.today->d, 12, 0);
    for (const Put& p : c.puts) {
      // A null field means the form itself: the first add switches it on, a further one adds a
      // copy.
      if (!p.field)
        r.add(p.form);
      else
        r.put(p.form, p.field, p.text, p.copy);
    }
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

// This check also changes the return, which a list of findings cannot show, so the stored answer
// is read back after the run.
TEST(IdentityChecks, ASinglePersonLosesTheNonResidentSpouseAnswer) {
  ReviewEngine r;
  r.put("ID", "single", "X");
  r.put("APPENDIX", "spouseNonResident", "X");
  // Makes APPENDIX the form on screen, so that clearing its field has something to redraw.
  r.e.currForm = "APPENDIX";
  // Taken after the puts, so that only redraws made during the run count towards the comparison
  // below.
  const int redraws = r.platform.restoreValueCalls;
  r.run("EPSMarried");
  // getText takes the field first and then the form, the reverse of put.
  EXPECT_EQ(r.e.getText("spouseNonResident", "APPENDIX"), "");
  EXPECT_GT(r.platform.restoreValueCalls, redraws);

  // The counterpart on a fresh engine: a married person's answer must survive the same check.
  ReviewEngine m;
  m.put("ID", "married", "X");
  m.put("APPENDIX", "spouseNonResident", "X");
  m.run("EPSMarried");
  EXPECT_EQ(m.e.getText("spouseNonResident", "APPENDIX"), "X");
}

TEST(IdentityChecks, TheFullReviewSendsTheSinCheckAfterTheMainChain) {
  ReviewEngine r;
  r.basicId();
  r.put("ID", "SIN", "090000001");
  // These three puts give a move on 2 March 2018. No clock is set here, so expecting kMoveFuture
  // relies on the engine's own clock standing before that day.
  r.put("ID", "move_year", "2018");
  r.put("ID", "move_month", "3");
  r.put("ID", "move_day", "2");
  r.book.review_return();
  std::vector<std::string> got;
  // Turns each recorded row into the same one-line form that the constants use, so both kinds of
  // test can share them.
  for (const auto& row : r.book.rows()) got.push_back(ReviewEngine::line(r.book.itemOf(row)));
  const std::string paperNotices =
      "Review T183#0 NOA_paper: Delivery of the paper notices has been selected.\nPaper notices will not be mailed "
      "to the taxpayer from the CRA.";
  // The order is the point of the test: the move date finding from the main chain comes first,
  // then the SIN, the instalments and the paper notices. The whole list is compared, so a new
  // finding from any check in the full review would fail here.
  EXPECT_EQ(got, (std::vector<std::string>{kMoveFuture, kSin09, kInstalment, paperNotices}));
}

}  // namespace
}  // namespace qbl::reviewtest
