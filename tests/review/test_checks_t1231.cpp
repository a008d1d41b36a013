// Form T1231's carry-back amounts are held together under the unused credit
// (line 12): when line 12 falls later (more British Columbia tax uses more of
// the credit) the latest year gives way first and the review lists the
// amount held. The late claim of the credit after the filing deadline is an
// error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

TEST(T1231Checks, CarryBackHeldUnderALaterLowerLine12) {
  struct Case {
    const char* name;
    const char* province;
    std::vector<std::pair<const char*, const char*>> carried;
    const char* tax;  // British Columbia tax once the amounts are entered
    std::vector<std::pair<const char*, double>> used;
    std::vector<std::string> heldRows;  // the start of each row the review lists
  };
  const Case cases[] = {
      {"within line 12", "BC", {{"line6882", "1000"}, {"line6883", "500"}}, "2500",
       {{"line6882", 1000}, {"line6883", 500}}, {}},
      {"line 12 fell below them", "BC", {{"line6882", "1000"}, {"line6883", "500"}}, "3000",
       {{"line6882", 1000}, {"line6883", 0}}, {"Review T1231#0 line6883: "}},
      {"line 12 fell to exactly their total", "BC", {{"line6882", "1000"}}, "3000", {{"line6882", 1000}}, {}},
      {"a cent above after the fall", "BC", {{"line6882", "1000"}, {"line6884", "0.01"}}, "3000",
       {{"line6882", 1000}, {"line6884", 0}}, {"Review T1231#0 line6884: "}},
      {"the first year too", "BC", {{"line6882", "1200"}}, "3000", {{"line6882", 1000}},
       {"Review T1231#0 line6882: "}},
      // The form in use computes, whatever the residence: its limit holds.
      {"in use for an Alberta resident", "AB", {{"line6882", "1500"}}, "3000", {{"line6882", 1000}},
       {"Review T1231#0 line6882: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewEngine r;
    r.put("ID", "dec31_province", c.province);
    r.put("T1231", "line5", "4000");
    r.put("BC428", "line76", "2500");  // line 9 2,500, line 12 1,500
    for (const auto& [field, amount] : c.carried) ASSERT_EQ(r.enter("T1231", field, amount), "") << field;
    r.put("BC428", "line76", c.tax);
    for (const auto& [field, amount] : c.used) EXPECT_DOUBLE_EQ(r.e.getNum(field, "T1231"), amount) << field;
    const std::vector<std::string> held = r.run("EPSHeld");
    ASSERT_EQ(held.size(), c.heldRows.size());
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i].starts_with(c.heldRows[i])) << held[i];
    EXPECT_TRUE(r.run("EPSBC428").empty());
  }
}

TEST(T1231Checks, LateClaimOfTheCredit) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "BC");
  r.add("T5013");
  r.put("T5013", "box197", "10000");  // 2,000 of credit of the year
  r.put("BC428", "line76", "2500");
  r.now = localTime(2019, 4, 29, 23, 59);
  EXPECT_EQ(r.run("EPSBC428"), std::vector<std::string>{});
  r.now = localTime(2019, 5, 1, 9, 0);
  EXPECT_EQ(r.run("EPSBC428"),
            std::vector<std::string>{"Error T1231#0 line6880: You can't claim line 6880 of T1231 after 12 months after "
                                     "the filing due date of the return."});
}

}  // namespace
}  // namespace qbl::reviewtest
