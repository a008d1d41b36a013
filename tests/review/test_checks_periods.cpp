// The fiscal periods of the statements, one case per row: the dates entered
// on each copy, the check sent alone, and its findings in order.
#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "standin_statements.h"

namespace qbl::reviewtest {
namespace {

// A business statement copy with the period from start to end ("" leaves a part empty).
std::vector<Put> period(const char* form, std::array<const char*, 3> from, std::array<const char*, 3> to,
                        int copy = 0) {
  // Each form spells its date fields differently. T776 is matched whole but T5013 by prefix, so
  // T5013 and T5013_ both get fiscal_start and fiscal_end, while other forms fall back to
  // fiscal_from and fiscal_to.
  const bool rental = std::string(form) == "T776";
  const bool partnership = std::string(form).rfind("T5013", 0) == 0;
  const std::string s = rental ? "from" : partnership ? "fiscal_start" : "fiscal_from";
  const std::string e = rental ? "to" : partnership ? "fiscal_end" : "fiscal_to";
  std::vector<Put> out;
  // Static, so the strings outlive this call and the c_str() pointers in the returned list stay
  // valid. A deque leaves its existing elements in place when it grows at the end; a vector could
  // move them and leave earlier pointers dangling. Nothing is erased, so each call leaves six more
  // names behind.
  static std::deque<std::string> names;  // Put holds plain pointers
  const char* parts[] = {"_year", "_month", "_day"};
  for (int k = 0; k < 3; ++k) {
    // Start and end parts alternate, so T776 is filled as from_year, to_year, from_month and so
    // on.
    out.push_back({form, names.emplace_back(s + parts[k]).c_str(), from[k], copy});
    out.push_back({form, names.emplace_back(e + parts[k]).c_str(), to[k], copy});
  }
  return out;
}
std::vector<Put> join(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// One bare Put per copy. The count has to exceed the highest copy index that period() fills: index
// 2 of T776 goes with on("T776", 3).
std::vector<Put> on(const char* form, int copies = 1) { return std::vector<Put>(copies, Put{form}); }

// n counts copies from 1, while the number after # counts from 0: finding("T2125", 2,
// "fiscal_to_year", "X") gives "Error T2125#1 fiscal_to_year: X on form T2125 (2)".
std::string finding(const char* form, int n, const char* field, const std::string& text) {
  return std::string("Error ") + form + "#" + std::to_string(n - 1) + " " + field + ": " + text + " on form " + form +
         " (" + std::to_string(n) + ")";
}
// The default field suits T2125; rows for T776 and T5013_ pass their own end-year field.
std::string months(const char* form, int n, const char* field = "fiscal_to_year") {
  return finding(form, n, field, "The total number of months of a fiscal period cannot exceed 12");
}

TEST(PeriodChecks, EachCaseRecordsItsFindingsInOrder) {
  const std::string startYear =
      finding("T2125", 1, "fiscal_from_year", "The fiscal period start year can only be 2016 or 2017");
  // Expected alone when the start is empty: without a start there is no month count to report, but
  // the end year is still tested.
  const std::string endYear = finding("T2125", 1, "fiscal_to_year", "The fiscal period end year can only be 2017 or 2018");
  // Both end months count. January 2016 to January 2017 is 12 + 1 = 13, and so is 15 July to 14
  // July; December 2016 to November 2017 is 11 + 1 = 12 and passes. Year findings come before the
  // month finding. A malformed date ends the run: after 29 February 2017 nothing is expected for
  // the second copy's 31 April or for the T5013 starting in 2015.
  runStatementCases({
      {"the calendar year", "EPSPeriod1", join({on("T2125"), period("T2125", {"2017", "1", "1"}, {"2017", "12", "31"})}), {}},
      {"December to November", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2016", "12", "1"}, {"2017", "11", "30"})}), {}},
      {"a form switched off is not read", "EPSPeriod1", period("T2125", {"2015", "1", "1"}, {"2019", "1", "1"}), {}},
      {"January to January counts 13 months", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2016", "1", "1"}, {"2017", "1", "1"})}), {months("T2125", 1)}},
      {"15 July to 14 July: months, not days", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2016", "7", "15"}, {"2017", "7", "14"})}), {months("T2125", 1)}},
      {"December 2016 to January 2018", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2016", "12", "1"}, {"2018", "1", "31"})}), {months("T2125", 1)}},
      {"start equal to end", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2017", "6", "1"}, {"2017", "6", "1"})}),
       {finding("T2125", 1, "fiscal_from_year",
                "The fiscal period start date cannot be equal to or later than the fiscal period end date")}},
      {"start in 2015 ending in 2017", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2015", "3", "1"}, {"2017", "2", "28"})}), {startYear, months("T2125", 1)}},
      {"empty start, end 2017-12-31", "EPSPeriod1", join({on("T2125"), period("T2125", {"", "", ""}, {"2017", "12", "31"})}), {}},
      {"empty start, end 2019", "EPSPeriod1", join({on("T2125"), period("T2125", {"", "", ""}, {"2019", "12", "31"})}),
       {endYear}},
      {"empty days still test the years", "EPSPeriod1",
       join({on("T2125"), period("T2125", {"2015", "6", ""}, {"2017", "5", ""})}), {startYear, months("T2125", 1)}},
      {"29 February 2017 ends the run", "EPSPeriod1",
       join({on("T2125", 2), period("T2125", {"2017", "2", "29"}, {"2017", "12", "31"}),
             period("T2125", {"2017", "4", "31"}, {"2017", "12", "31"}, 1), on("T5013"),
             period("T5013", {"2015", "1", "1"}, {"2017", "12", "31"})}),
       {finding("T2125", 1, "fiscal_from_year", "The fiscal period start date has a wrong format")}},
      {"a wrong end date on a later copy", "EPSPeriod1",
       join({on("T2125", 2), period("T2125", {"2017", "1", "1"}, {"2017", "12", "31"}),
             period("T2125", {"2017", "1", "1"}, {"2017", "11", "31"}, 1)}),
       {finding("T2125", 2, "fiscal_to_year", "The fiscal period end date has a wrong format")}},
      {"the third copy of T776", "EPSPeriod1",
       join({on("T776", 3), period("T776", {"2016", "1", "1"}, {"2017", "12", "31"}, 2)}),
       {months("T776", 3, "to_year")}},
      {"a partnership's own field names", "EPSPeriod1",
       join({on("T5013_"), period("T5013_", {"2017", "1", "1"}, {"2019", "1", "1"})}),
       {finding("T5013_", 1, "fiscal_end_year", "The fiscal period end year can only be 2017 or 2018"),
        months("T5013_", 1, "fiscal_end_year")}},
  });
}

}  // namespace
}  // namespace qbl::reviewtest
