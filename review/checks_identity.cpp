// Identity, address and residence: the principal-residence designation forms,
// the instalment answer, the SIN and e-mail confirmation, the interest chart
// of S4, the marital status against the spouse amounts and UCCB, the dates of
// birth, move and entry, the separation answers and the limit of S7 line 240.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/validate.h"
#include "engine/characters.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Stands in for the year of the entry date, of which only month and day are read, and supplies the
// years named in the messages, with Y - 1 for the previous December 31.
constexpr int Y = Engine::currTaxYear;

// Compares code points with the plain ASCII ranges, so the result does not depend on the locale.
// Lower case passes, an accented letter does not.
bool isLetter(const Utf8Char& c) { return (c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z'); }
bool isDigit(const Utf8Char& c) { return c.code >= '0' && c.code <= '9'; }

// The address and designation lines of every copy of a principal-residence form.
bool designationForm(ReviewBook& b, const std::string& form) {
  const Reader r(b);
  if (!r.used(form)) return true;
  for (int i = 0; i < r.copies(form); ++i) {
    // Fields are read by an index from 0 but findings carry a copy number from 1: the second copy
    // is read as 1 and reported as 2.
    const int n = i + 1;
    // A length counts what the user typed: characters, not bytes.
    const auto code = utf8Chars(r.text("postal_code1", form, i));
    const std::string country = r.text("country1", form, i);
    // A country other than CAN or USA skips the code tests and goes straight to the three lines
    // below.
    if (country == "CAN") {
      // The length must be settled before the loop, which reads code[0] to code[5] with no bounds
      // check of its own.
      if (code.size() != 6) {
        b.add_review_list("Postal Code must be six characters.", true, "postal_code1", form, n);
        return true;
      }
      // Counted from 0, even positions need a letter and odd ones a digit. A1B2C3 passes and
      // A1BXC3 fails at position 3; A1B 2C3 has seven characters and is already stopped by the
      // length test.
      for (std::size_t k = 0; k < 6; ++k)
        if (k % 2 == 0 ? !isLetter(code[k]) : !isDigit(code[k]))
          b.add_review_list("The format of Postal Code must be ANANAN.", true, "postal_code1", form, n);
    } else if (country == "USA") {
      if (code.size() != 10) {
        b.add_review_list("Zip Code must be ten characters.", true, "postal_code1", form, n);
        return true;
      }
      // Position 5 must be the hyphen and the other nine digits, as in 12345-6789. A five-digit
      // code does not get this far.
      for (std::size_t k = 0; k < 10; ++k)
        if (k == 5 ? code[k].code != '-' : !isDigit(code[k]))
          b.add_review_list("The format of Postal Code must be 99999-9999.", true, "postal_code1", form, n);
    }
    for (const char* line : {"9954", "9955", "9956"}) {
      const std::string field = std::string("line") + line;
      // Zero counts as missing, and each line is tested by itself, so one copy can collect three
      // findings here.
      if (r.num(field, form, i) == 0)
        b.add_review_list("Please enter line " + std::string(line) + " on form " + form + ".", true, field, form, n);
    }
  }
  return true;
}

// The form name passed on serves both as the key for reading fields and as the form named in the
// findings, so it must match the engine's spelling exactly.
bool EPST2091_IND_(ReviewBook& b) { return designationForm(b, "T2091(IND)"); }
bool EPST1255(ReviewBook& b) { return designationForm(b, "T1255"); }

bool EPSInstalment(ReviewBook& b) {
  // A reminder, not an error, hence the false flag. It looks only at the answer and not at any
  // refund amount, so it appears on each return where refundCarry is not set.
  if (!Reader(b).set("refundCarry", "APPENDIX"))
    b.add_review_list(
        "Instalments are periodic income tax payments that some individuals have to pay to the Canada Revenue "
        "Agency. If you have to pay your taxes by instalments and you want to transfer your full refund to your "
        "CRA 2018 instalment account, select Yes on form APPENDIX.",
        false, "refundCarry", "APPENDIX");
  return true;
}

bool EPSSIN(ReviewBook& b) {
  const Reader r(b);
  const std::string sin = r.text("SIN", "ID");
  if (!sin.empty()) {
    // The prefix stays text because its leading zero matters. A SIN of one character gives a
    // one-character prefix, which matches none of the cases.
    const std::string prefix = sin.substr(0, 2);
    if (prefix == "01" || prefix == "03") {
      // An entry date clears these two prefixes, and it counts as given only when month and day
      // are both non-zero, the same condition EPSEntryDate uses. The prefixes in the next branch
      // are reported whatever the entry date.
      if (r.whole("entry_month", "ID") == 0 || r.whole("entry_day", "ID") == 0)
        b.add_review_list("First two digits of SIN are " + prefix +
                              " (form ID) and you are not a newcomer to Canada (no date of entry on form ID). The "
                              "return is not eligible to EFile. Please print out the tax return and mail it to CRA.",
                          true, "SIN", "ID");
    } else if (prefix == "09" || prefix == "08") {
      b.add_review_list("First two digits of SIN are " + prefix +
                            " (form ID). The return is not eligible to EFile. Please print out the tax return and "
                            "mail it to CRA.",
                        true, "SIN", "ID");
    }
  }
  // Runs with or without a SIN. The comparison is exact, so a difference in letter case is a
  // mismatch, while two blank fields agree.
  if (r.text("email_address", "ID") != r.text("email_confirm", "ID"))
    b.add_review_list("The confirmation email does not match your email address.", true, "email_confirm", "ID");
  return true;
}

bool EPS121(ReviewBook& b) {
  const Reader r(b);
  const double sum = r.num("bank_interest", "S4") + r.num("bond_interest", "S4") + r.num("trust_interest", "S4") +
                     r.num("mortgage_interest", "S4");
  const double line121 = r.num("line121", "S4");
  if (sum > line121)
    b.add_review_list("Sum of all interest fields at bottom of form S4 can't exceed line 121 on form S4", true,
                      "line121", "S4");
  // Asks for the chart only if it is wholly blank. joint_account counts as an entry here although
  // it is not part of the sum above, so an amount there alone is enough to prevent the reminder.
  if (line121 != 0 && r.num("joint_account", "S4") == 0 && r.num("bank_interest", "S4") == 0 &&
      r.num("bond_interest", "S4") == 0 && r.num("trust_interest", "S4") == 0 && r.num("mortgage_interest", "S4") == 0)
    b.add_review_list("Enter different types of interest income included in line 121 in the chart at bottom of form S4",
                      false, "bank_interest", "S4");
  return true;
}

bool EPSDOB(ReviewBook& b) {
  const Reader r(b);
  const long y = r.whole("DOB_year", "ID"), m = r.whole("DOB_month", "ID"), d = r.whole("DOB_day", "ID");
  // A partly filled date is not judged here; isDate is asked only once all three parts are
  // non-zero.
  if (y != 0 && m != 0 && d != 0 && !isDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)))
    b.add_review_list("Date of birth on form ID has a wrong format.", true, "DOB_year", "ID");
  return true;
}

bool EPSMoveDate(ReviewBook& b) {
  const Reader r(b);
  const long y = r.whole("move_year", "ID"), m = r.whole("move_month", "ID"), d = r.whole("move_day", "ID");
  if (y == 0 || m == 0 || d == 0) return true;
  if (!isDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)))
    b.add_review_list("Date of move on form ID has a wrong format.", true, "move_year", "ID");
  else if (dayNumber(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)) > r.today())
    b.add_review_list("Date of move on form ID can't be greater than today.", true, "move_year", "ID");
  return true;
}

bool EPSEntryDate(ReviewBook& b) {
  const Reader r(b);
  const long m = r.whole("entry_month", "ID"), d = r.whole("entry_day", "ID");
  // Everything below applies to newcomers only, and month and day together mark one. With either
  // missing, no finding is added.
  if (m == 0 || d == 0) return true;
  if (!isDate(Y, static_cast<int>(m), static_cast<int>(d)))
    b.add_review_list("Date of entry on form ID has a wrong format.", true, "entry_month", "ID");
  else if (dayNumber(Y, static_cast<int>(m), static_cast<int>(d)) > r.today())
    b.add_review_list("Date of entry on form ID can't be greater than today.", true, "entry_month", "ID");
  // Picks the first blank line, so the finding points at a single field even when both are blank.
  // The test is for blank text rather than a zero amount, in keeping with the message, which asks
  // for 0 when there was no income.
  const char* missing = r.disp("line5292", "APPENDIX").empty()   ? "line5292"
                        : r.disp("line5293", "APPENDIX").empty() ? "line5293"
                                                                 : nullptr;
  if (missing)
    b.add_review_list(
        "You have entered entry date on form ID.\nPlease enter lines 5292 and 5293 on form APPENDIX. If "
        "corresponding non-resident income is NIL, enter 0.",
        true, missing, "APPENDIX");
  // A non-zero amount, negative ones included, brings a reminder for its own line. These are not
  // errors, since income earned after the entry date belongs there.
  for (const char* code : {"113", "114", "115", "119", "126", "129"}) {
    const std::string field = std::string("line") + code;
    if (r.num(field, "T1") != 0)
      b.add_review_list("You have claimed amount on line " + std::string(code) +
                            " of form T1.\nSince you have indicated that you are a newcomer to Canada (entry date on "
                            "form ID), please ensure that ONLY the income earned while living in Canada, after your "
                            "date of entry, is claimed at this line.",
                        false, field, "T1");
  }
  // Added for each return with an entry date, even one already reported above: the year was
  // assumed to be Y and not read, so the user has to confirm it.
  b.add_review_list("Please confirm that the date you immigrated is in tax year " + std::to_string(Y) + ".", false,
                    "entry_month", "ID");
  return true;
}

bool EPSMarried(ReviewBook& b) {
  const Reader r(b);
  Engine& e = b.engine();
  const bool married = r.married();
  const bool change = r.set("marriageChange", "APPENDIX");
  // Kept apart from the change mark because the rules combine the two differently: some need both,
  // while the 90-day question needs only this one.
  const bool changedThisYear = r.set("marriedThisYear", "APPENDIX") || r.set("commonLawThisYear", "APPENDIX");
  const std::string y = std::to_string(Y);
  if (married && r.num("line303", "S1") != 0 && change)
    b.add_review_list(
        "Your marital status on form ID is married or living common-law and you claimed line 303 on form S1.\nYou "
        "should not claim marital status change on form APPENDIX.",
        true, "marriageChange", "APPENDIX");
  // Two non-zero claims are an error whatever the incomes. The next rule compares incomes and only
  // advises, so both can appear together.
  if (married && r.num("line117", "T1") != 0 && r.num("spouse_UCCB", "ID") != 0)
    b.add_review_list(
        "Your marital status on form ID is married or living common-law. Both you and your spouse claimed UCCB.\nOnly "
        "one of you can claim UCCB.",
        true, "line117", "T1");
  if (married && r.num("line117", "T1") != 0 && r.num("line236", "T1") > r.num("spouse_net_income", "ID"))
    b.add_review_list(
        "Your marital status on form ID is married or living common-law. The one of you with the lower net income "
        "must report the UCCB (line117 of form T1).",
        false, "line117", "T1");
  if (!married) {
    // The only write of these checks: a single person has no non-resident spouse.
    if (r.set("spouseNonResident", "APPENDIX")) {
      e.setFieldValue("", "spouseNonResident", "APPENDIX");
      // The write above happens whichever form is current; restoreValue follows it only when that
      // form is APPENDIX.
      if (e.currForm == "APPENDIX") e.platform().restoreValue();
    }
    // The claim is accepted only if the change mark and one of the this-year marks are both set. A
    // single filer with a spouse income of 12,000 and the change mark alone is still reported.
    if ((r.set("claim303", "S1") || r.num("spouse_net_income", "ID") != 0) && !(change && changedThisYear))
      b.add_review_list(
          "You claimed spouse or common-law partner's net income (form ID) or spouse amount (form S1) but your "
          "marital status is not married or living common-law.\nYou must be married or living common-law at any "
          "time during " +
              y + ". Please complete the section Marital Status Change on form APPENDIX.",
          true, "marriageChange", "APPENDIX");
    // Either separation answer satisfies this rule. It does not look at the change mark, so it can
    // add to the finding above.
    if (changedThisYear && !r.set("90DaySeparation", "APPENDIX") && !r.set("No90DaySeparation", "APPENDIX"))
      b.add_review_list(
          "Your marital status on form ID is not married or living common-law and you are married or "
          "living common-law at any time during " +
              y +
              " (form APPENDIX).\nPlease confirm if you were separated because of a breakdown in your "
              "relationship for a period of 90 days or more (including December 31).",
          true, "90DaySeparation", "APPENDIX");
  }
  if (married && changedThisYear && change)
    b.add_review_list(
        "Your marital status on form ID is married or living common-law and you are married or living "
        "common-law at any time during " +
            y +
            " (form APPENDIX).\nThis does not indicate a marital status change. Please remove the "
            "marital status change flag on form APPENDIX.",
        true, "marriageChange", "APPENDIX");
  // Covers a couple who were together last December 31, separated during the year and are together
  // again now: the status is the same at both ends, so the change mark is rejected.
  if (married && (r.set("marriedLastYear", "APPENDIX") || r.set("commonLawLastYear", "APPENDIX")) &&
      r.set("separatedThisYear", "APPENDIX") && change)
    b.add_review_list(
        "Your marital status on form ID is married or living common-law and your marital status on "
        "December 31 of " +
            std::to_string(Y - 1) +
            " is married or living common-law (form APPENDIX). Also, you are separated at any time "
            "during " +
            y +
            " (form APPENDIX).\nThis does not indicate a marital status change. Please remove the "
            "marital status change flag on form APPENDIX.",
        true, "marriageChange", "APPENDIX");
  return true;
}

bool EPSDivorced(ReviewBook& b) {
  const Reader r(b);
  const bool married = r.married();
  // The exemption needs both the separated status and the No90DaySeparation answer. A filer who is
  // separated without that answer is still held to the rule.
  if (!married && !(r.set("separated", "ID") && r.set("No90DaySeparation", "APPENDIX")) &&
      r.num("line305", "S1") != 0 && r.set("marriageChange", "APPENDIX"))
    b.add_review_list(
        "Your marital status on form ID isn't married or living common law and you claimed line 305 on form "
        "S1.\nYou should not claim marriage change on form APPENDIX.",
        false, "marriageChange", "APPENDIX");
  if (married && r.maxOf("chart2_amount305", "S5A") != 0 && r.num("line303", "S1") == 0 &&
      r.num("line305", "S1") == 0) {
    const std::string y = std::to_string(Y);
    b.add_review_list(
        "You claimed an amount for an eligible dependant (line 305) on form S5A but your marital status is married "
        "or living common law.\nTo claim the credit, you need to indicate at least one of the following situations "
        "on form APPENDIX:\nMarital status change: you were single, divorced, separated or widowed at any time "
        "during year " +
            y + ".\nCurrent year separation: your marital status is married or living common-low on December 31, " +
            std::to_string(Y - 1) + " and you have separated but reconciled in the year " + y + ". " +
            "Or, at any time during the year " + y +
            ", was not living with, supporting, or being supported by that person.",
        false, "currYearSeparation", "APPENDIX");
  }
  return true;
}

bool EPS240(ReviewBook& b) {
  const Reader r(b);
  const double line130 = std::max(r.num("line130", "T1"), 0.0);
  const double line240 = r.num("line240", "S7");
  if (line240 != 0 &&
      (line240 > r.num("line115", "T1") + r.num("line129", "T1") + line130 || line240 > r.num("line208", "T1")))
    b.add_review_list(
        "Line 240 in Schedule 7 cannot exceed line 115 + line 129 + line 130,\nnor can it exceed line 208.", true,
        "line240", "S7");
  return true;
}

// Pairs each name with the function that carries it out. The array takes its length from its rows,
// so a new check needs only a row here.
constexpr Check kChecks[] = {
    {"EPST2091_IND_", &EPST2091_IND_},
    {"EPST1255", &EPST1255},
    {"EPSInstalment", &EPSInstalment},
    {"EPSSIN", &EPSSIN},
    {"EPS121", &EPS121},
    {"EPSDOB", &EPSDOB},
    {"EPSMoveDate", &EPSMoveDate},
    {"EPSEntryDate", &EPSEntryDate},
    {"EPSMarried", &EPSMarried},
    {"EPSDivorced", &EPSDivorced},
    {"EPS240", &EPS240},
};

}  // namespace

// The length of the span comes from the table, and the static table behind it stays valid for the
// whole run.
std::span<const Check> identityChecks() { return kChecks; }

}  // namespace qbl::review
