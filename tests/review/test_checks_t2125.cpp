// The review checks on the real business statement: its fiscal period, the
// self-employment reminders its income brings, and the postal code of a copy
// it files; and the engine's test of a self-employment province.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// A business copy with income, so that it files and reaches line 135.
void businessCopy(ReviewEngine& r, const char* postal, int copy = 0) {
  r.add("T2125");
  EXPECT_EQ(r.enter("T2125", "part1", "X", copy), "");
  EXPECT_EQ(r.enter("T2125", "line_A", "30000", copy), "");
  EXPECT_EQ(r.enter("T2125", "postal_code", postal, copy), "");
}

TEST(T2125Review, FiscalPeriodOfTheRealStatement) {
  struct Row {
    const char* what;
    const char *fromYear, *fromMonth, *fromDay, *toYear, *toMonth, *toDay;
    std::vector<std::string> findings;
  };
  const std::string startYear =
      "Error T2125#0 fiscal_from_year: The fiscal period start year can only be 2016 or 2017 on form T2125 (1)";
  const std::string months =
      "Error T2125#0 fiscal_to_year: The total number of months of a fiscal period cannot exceed 12 on form T2125 (1)";
  const Row rows[] = {
      {"the calendar year", "2017", "1", "1", "2017", "12", "31", {}},
      {"December to November", "2016", "12", "1", "2017", "11", "30", {}},
      {"a start in 2015", "2015", "3", "1", "2017", "2", "28", {startYear, months}},
      {"29 February 2017",
       "2017", "2", "29", "2017", "12", "31",
       {"Error T2125#0 fiscal_from_year: The fiscal period start date has a wrong format on form T2125 (1)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ReviewEngine r;
    r.add("T2125");
    // The interview and the editor store the dates one part at a time.
    r.put("T2125", "fiscal_from_year", row.fromYear);
    r.put("T2125", "fiscal_from_month", row.fromMonth);
    r.put("T2125", "fiscal_from_day", row.fromDay);
    r.put("T2125", "fiscal_to_year", row.toYear);
    r.put("T2125", "fiscal_to_month", row.toMonth);
    r.put("T2125", "fiscal_to_day", row.toDay);
    EXPECT_EQ(r.run("EPSPeriod1"), row.findings);
  }
}

// Business income sends the reminders with line 135; commission income with 139.
TEST(T2125Review, SelfEmploymentRemindersFollowTheLineChosen) {
  for (const char* line : {"135", "139"}) {
    SCOPED_TRACE(line);
    ReviewEngine r;
    r.basicId();
    r.add("T2125");
    r.enter("T2125", "part1", "X");
    r.enter("T2125", "line_in_T1", line);
    r.enter("T2125", "line_A", "1000");
    const std::vector<std::string> found = r.run("EPSSelfEmploy");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), std::string("Error ID#0 self_employ_province: You claimed self-employment income on line ") +
                                 line + " but did not enter the province or territory of self-employment on form ID.)");
  }
}

TEST(T2125Review, BusinessPostalCodeOutsideTheProvince) {
  const std::string outside =
      "Error T2125#1 postal_code: The first 3 characters of the postal code entered on form T2125 for the location "
      "of the self-employed business must agree with the province or territory of residence ON on form ID.\n"
      "Otherwise, select Multiple Jurisdiction for Province of self-employment on form ID.";
  ReviewEngine r;
  r.basicId();
  r.put("ID", "self_employ_province", "ON");
  businessCopy(r, "K1A 0B1", 0);
  businessCopy(r, "H2X 1Y4", 1);
  // A copy with nothing to file is not placed.
  r.add("T2125");
  r.enter("T2125", "postal_code", "H2X 1Y4", 2);
  std::vector<std::string> postal;
  for (const std::string& f : r.run("EPSSelfEmploy"))
    if (f.find("postal_code") != std::string::npos) postal.push_back(f);
  EXPECT_EQ(postal, std::vector<std::string>{outside});
  // Multiple jurisdictions: no finding.
  r.put("ID", "self_employ_province", "MJ");
  for (const std::string& f : r.run("EPSSelfEmploy")) EXPECT_EQ(f.find("postal_code"), std::string::npos) << f;
}

// A province is one of self-employment when a filed copy's business postal
// code lies in it, the return being of multiple jurisdictions with that
// province's column on T2203.
TEST(T2125Review, SelfEmploymentProvinceFromTheStatements) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "ON");
  r.put("ID", "self_employ_province", "MJ");
  businessCopy(r, "H2X 1Y4");
  r.add("T2203");
  r.put("T2203", "column2_QC", "1000");
  EXPECT_TRUE(r.e.if_self_employ_province("QC"));
  EXPECT_FALSE(r.e.if_self_employ_province("ON"));
  EXPECT_FALSE(r.e.if_self_employ_province("NR"));
  // Nothing to file: the copy places no province.
  r.enter("T2125", "line_A", "");
  EXPECT_EQ(r.e.getText("netfile", "T2125", 0), "");
  EXPECT_FALSE(r.e.if_self_employ_province("QC"));
}

}  // namespace
}  // namespace qbl::reviewtest
