// The representative authorization: form "T1013" alone, before it is printed,
// written to an e-file or sent. Part 2A (registered representative, online
// access) against part 2B (paper only), the cancellation of part 4, and the
// signature with its date. Every finding is an Error on the first copy.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "editor/formsearch.h"
#include "engine/validate.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Validates one authorization form in a single pass and reports each problem on the field to
// correct. The tick boxes are read first into part2A, part2B and cancel, and those flags decide
// which later rules apply; dates are turned into day numbers for comparison with the Reader's
// today. The rules do not stop at the first problem, so a form can collect several findings. The
// return value is true regardless, and the outcome lies in the book.
constexpr std::string_view kForm = "T1013";

constexpr std::string_view kPaperOnly =
    "Information from Part 2 B. of the form cannot be electronically submitted. Only representatives who have "
    "registered with the CRA’s Represent a Client service may be authorized through an e-submitted T1013. If your "
    "client wants to authorize you with online access, to act on their behalf with the CRA, please complete Part 2 "
    "A. with your registered RepID, GroupID or business number. Otherwise, complete Part 2. B, print and submit the "
    "form by mail.";

// A field that, once filled, needs another one.
struct Needs {
  // Both names are field names on kForm. A field that needs two others takes two rows, as repID
  // does, so that each missing one is reported by itself.
  const char* filled;
  const char* needed;
  const char* message;
};
constexpr Needs kRepresentativeNames[] = {
    {"repID", "first_name1", "Please enter representative first name on form T1013."},
    {"repID", "last_name1", "Please enter representative last name on form T1013."},
    {"business_num", "business_name", "Please enter representative business name on form T1013."},
};

// The three fields of a date read as whole numbers; 0 for an empty one.
struct Date {
  long y = 0, m = 0, d = 0;
  // Tells a date not filled in from a wrong one. A date with one part missing is not "all given",
  // and the callers then skip the format message.
  bool allGiven() const { return y != 0 && m != 0 && d != 0; }
  // Numbers beyond any calendar are a wrong format, not a wrapped int.
  bool valid() const {
    // The size test must stay ahead of the casts to int. Where long is wider than int, a year such
    // as 4294969320 could otherwise shrink to 2024 and pass as a real date.
    constexpr long kMax = 1000000;
    if (std::max({std::labs(y), std::labs(m), std::labs(d)}) > kMax) return false;
    return isDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  }
  // Call only after valid() has returned true: the casts here have no size test of their own.
  long day() const { return dayNumber(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)); }
};

// Relies on the form naming its date fields prefix_year, prefix_month and prefix_day; "expiry"
// reads expiry_year and so on.
Date dateOf(const Reader& r, std::string_view prefix) {
  const std::string p(prefix);
  return {r.whole(p + "_year", kForm), r.whole(p + "_month", kForm), r.whole(p + "_day", kForm)};
}

// Counts filled fields and does not look at their content, which lets callers ask for "exactly
// one" or "none" with one number.
int filledCount(const Reader& r, std::initializer_list<const char*> fields) {
  return static_cast<int>(std::count_if(fields.begin(), fields.end(), [&](const char* f) { return r.set(f, kForm); }));
}

// A signature older than this many days is refused.
constexpr long kSignatureDays = 183;

bool EPST1013(ReviewBook& b) {
  const Reader r(b);
  // Fixes the severity, form and copy for the whole check. The copy is given as 1 because findings
  // count from 1, while Reader's default is the first copy.
  auto error = [&](std::string_view message, const std::string& field) {
    b.add_review_list(message, true, field, kForm, 1);
  };
  auto set = [&](const char* field) { return r.set(field, kForm); };
  const long today = r.today();

  const bool part2A = set("auth_level");
  const bool allYears = set("all_years");
  const bool specificYear = set("specific_year");
  // Either of the two year boxes makes it part 2B. Both may be ticked, in which case the
  // paper-only rule below reports just all_years.
  const bool part2B = allYears || specificYear;
  const bool cancel = set("cancel_specific");

  // Part 2B cannot go electronically; printing it is how it is sent.
  if (!b.inPrintT1013) {
    if (allYears)
      error(kPaperOnly, "all_years");
    else if (specificYear)
      error(kPaperOnly, "specific_year");
  }

  // Part 2A takes precedence: with auth_level ticked, the content of a cancellation is not
  // examined, even if cancel is ticked too.
  if (part2A) {
    // Zero identifiers and two or three are equally wrong, hence != 1 and not > 1.
    if (filledCount(r, {"repID", "groupID", "business_num"}) != 1)
      error(
          "An authorization can only contain one registered representative. For the RepresentativeID, "
          "BusinessNumber and GroupID, one and only one element must be present.",
          "repID");
    // The expiry date is optional, so an incomplete one passes without a message. The format test
    // precedes day(), and an expiry of today is accepted.
    const Date expiry = dateOf(r, "expiry");
    if (expiry.allGiven()) {
      if (!expiry.valid())
        error("Authorization expiry date on form T1013 has a wrong format.", "expiry_year");
      else if (expiry.day() < today)
        error("Authorization expiry date on form T1013 must be equal to or greater than today.", "expiry_year");
    }
  } else if (cancel) {
    // Names and identifiers are two ways to point at the representative. With no names there must
    // be exactly one identifier: none gives the first message, two give the second. As soon as a
    // name is filled, the number of identifiers is not tested.
    const int names = filledCount(r, {"first_name3", "last_name3", "business_name2"});
    const int ids = filledCount(r, {"repID1", "groupID1", "business_num1"});
    if (names + ids == 0)
      error("To cancel a listed representative, please enter the representative's information.", "repID1");
    else if (names == 0 && ids != 1)
      error(
          "To cancel your representative, it can only contain one registered representative. For the "
          "RepresentativeID, BusinessNumber and GroupID, one and only one element must be present.",
          "repID1");
  }

  const std::string signName = r.text("sign_name", kForm);
  if (!signName.empty()) {
    // Every blank cuts, so two blanks in a row make an empty piece.
    const auto pieces = std::count(signName.begin(), signName.end(), ' ') + 1;
    // One blank gives 2 pieces and two blanks give 3, both accepted; no blank or three blanks are
    // refused. The comparison with part 1 follows only when the count is right, so one signature
    // never gets both messages.
    if (pieces != 2 && pieces != 3)
      error("Signature name must contain two distinct strings separated by a blank space.", "sign_name");
    else if (!set("legal_rep") &&
             upperLatin(signName) != upperLatin(r.text("first_name", kForm) + " " + r.text("last_name", kForm)))
      error("The signature name must match exactly the name in part 1.", "sign_name");
  }

  // The branches run in a fixed order: format, future, age. Each later one tests valid() again
  // before using day(). Signed today passes, 183 days ago passes, and 184 days ago is refused.
  const Date signed_ = dateOf(r, "sign");
  if (signed_.allGiven() && !signed_.valid())
    error("Signature date on form T1013 has a wrong format.", "sign_year");
  else if (signed_.valid() && signed_.day() > today)
    error("Signature date on form T1013 must be equal to or less than today.", "sign_year");
  else if (signed_.valid() && today - signed_.day() > kSignatureDays)
    error("Signature date on form T1013 cannot be more than six months in the past.", "sign_year");

  for (const Needs& n : kRepresentativeNames)
    if (set(n.filled) && !set(n.needed)) error(n.message, n.needed);

  // Reports the conflict on auth_level and goes on, so the part 2B rules below still apply to such
  // a form.
  if (part2A && part2B) error("Please enter part 2A or 2B of form T1013, but not both.", "auth_level");
  if (part2B) {
    // Three cases: nothing filled, only the first name, only the last name. A business name
    // satisfies the first case, but a lone first or last name is still reported beside it.
    const bool first = set("first_name2"), last = set("last_name2");
    if (!first && !last && !set("business_name1"))
      error("Please enter first name and last name, or business name at part 2B of form T1013.", "first_name2");
    if (first && !last) error("Please enter and last name at part 2B of form T1013.", "last_name2");
    if (!first && last) error("Please enter and first name at part 2B of form T1013.", "first_name2");
  }

  // The level for all years excludes the levels for single years. Each filled one of level1 to
  // level10 gets its own finding, so that the user is led to each field to clear.
  if (set("auth_level1"))
    for (int n = 1; n <= 10; ++n) {
      const std::string level = "level" + std::to_string(n);
      if (r.set(level, kForm))
        error(
            "Don't enter Level of Authorization for a specific tax year if you have entered it for all tax years "
            "at part 2B of T1013.",
            level);
    }

  // The reverse of the cancellation rule above: details are there, but the box is not ticked. It
  // applies with part 2A as well, since it hangs on cancel alone.
  if (!cancel && filledCount(r, {"repID1", "first_name3", "last_name3", "groupID1", "business_num1",
                                 "business_name2"}) > 0)
    error(
        "Please tick the checkbox to cancel the representative listed since you have entered representative info "
        "in part 4 of T1013.",
        "cancel_specific");
  return true;
}

// A table of one, so that this form is offered as a list of checks like the other groups.
constexpr Check kChecks[] = {
    {"EPST1013", &EPST1013},
};

}  // namespace

// Refers to the constant table above, which lives as long as the program.
std::span<const Check> t1013Checks() { return kChecks; }

}  // namespace qbl::review
