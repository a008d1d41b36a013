// The fiscal period of every copy of the statements that carry one: calendar
// dates, start before end, years a 2017 return can cover, at most 12 months.
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

constexpr int Y = Engine::currTaxYear;

// Holds the field names of one form, so that a single loop can read forms that label their dates
// differently. The views point at string literals and own nothing.
struct PeriodForm {
  std::string_view sheetName;
  std::string_view year1, month1, day1;
  std::string_view year2, month2, day2;
};

constexpr PeriodForm statement(std::string_view name) {
  return {name, "fiscal_from_year", "fiscal_from_month", "fiscal_from_day",
          "fiscal_to_year", "fiscal_to_month", "fiscal_to_day"};
}
constexpr PeriodForm partnership(std::string_view name) {
  return {name, "fiscal_start_year", "fiscal_start_month", "fiscal_start_day",
          "fiscal_end_year", "fiscal_end_month", "fiscal_end_day"};
}

// Also the order the statements are visited in: a wrong date ends the check,
// so the statements after it go unchecked in that run.
constexpr std::array<PeriodForm, 11> kPeriodForms = {{
    {"T776", "from_year", "from_month", "from_day", "to_year", "to_month", "to_day"},
    statement("T2125"),
    statement("T2121"),
    statement("T2042"),
    statement("T1163"),
    statement("T1164"),
    statement("T1273"),
    statement("T1274"),
    partnership("T5013"),
    partnership("T5013_"),
    partnership("T5013A_"),
}};

// Goes through each copy of the forms in use. A complete but impossible date returns at once, and
// that return is true as well: the finding carries the error, not the result.
bool EPSPeriod1(ReviewBook& b) {
  const Reader r(b);
  for (const PeriodForm& p : kPeriodForms) {
    if (!r.used(p.sheetName)) continue;
    const std::string form(p.sheetName);
    for (int i = 0; i < r.copies(form); ++i) {
      const int n = i + 1;
      const std::string where = form + " (" + std::to_string(n) + ")";
      const int y1 = static_cast<int>(r.whole(p.year1, form, i)), m1 = static_cast<int>(r.whole(p.month1, form, i)),
                d1 = static_cast<int>(r.whole(p.day1, form, i));
      const int y2 = static_cast<int>(r.whole(p.year2, form, i)), m2 = static_cast<int>(r.whole(p.month2, form, i)),
                d2 = static_cast<int>(r.whole(p.day2, form, i));
      // A date needs all three parts to be tested as a date. One with a gap skips the format and
      // order tests, but its year alone is still held to the limits below.
      const bool start = y1 != 0 && m1 != 0 && d1 != 0;
      const bool end = y2 != 0 && m2 != 0 && d2 != 0;
      // Has to come before dayNumber, so that complete dates reaching the comparison have passed
      // isDate. A 30 February, for example, ends the check here.
      if (start && !isDate(y1, m1, d1)) {
        b.add_review_list("The fiscal period start date has a wrong format on form " + where, true, p.year1, form, n);
        return true;
      }
      if (end && !isDate(y2, m2, d2)) {
        b.add_review_list("The fiscal period end date has a wrong format on form " + where, true, p.year2, form, n);
        return true;
      }
      // Equal dates are refused, so a period has to end at least one day after it starts. The
      // check goes on from here, and the same copy can collect further findings on its years and
      // its length.
      if (start && end && dayNumber(y1, m1, d1) >= dayNumber(y2, m2, d2))
        b.add_review_list(
            "The fiscal period start date cannot be equal to or later than the fiscal period end date on form " +
                where,
            true, p.year1, form, n);
      // A year of 0 counts as not entered. For a 2017 return a start in 2016 or 2017 is accepted,
      // and below an end in 2017 or 2018.
      if (y1 != 0 && (y1 < Y - 1 || y1 > Y))
        b.add_review_list("The fiscal period start year can only be " + std::to_string(Y - 1) + " or " +
                              std::to_string(Y) + " on form " + where,
                          true, p.year1, form, n);
      if (y2 != 0 && (y2 < Y || y2 > Y + 1))
        b.add_review_list("The fiscal period end year can only be " + std::to_string(Y) + " or " +
                              std::to_string(Y + 1) + " on form " + where,
                          true, p.year2, form, n);
      // Months only: a period from the 15th to the 14th a year on still counts 13.
      if (y1 != 0 && m1 != 0 && y2 != 0 && m2 != 0 && (y2 - y1 >= 2 || (y2 - y1 == 1 && m2 >= m1)))
        b.add_review_list("The total number of months of a fiscal period cannot exceed 12 on form " + where, true,
                          p.year2, form, n);
    }
  }
  return true;
}

constexpr std::array<Check, 1> kChecks = {{
    {"EPSPeriod1", &EPSPeriod1},
}};

}  // namespace

// The view refers to the table itself, which has static storage duration, so callers may keep it.
std::span<const Check> periodChecks() { return kChecks; }

}  // namespace qbl::review
