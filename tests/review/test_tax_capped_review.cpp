// The review of the tax-capped investment credits on the real forms: the
// carry-back lines held under a line 9 that has gone down since they were
// typed, listed while held, and T1272's claim by a person under 18.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// A fall of line 9 holds the carry-back lines under it, the latest year
// giving way first; the review lists the line held until line 9 is back or
// the entry is lowered.
TEST(TaxCappedReview, CarryBackHeldUnderALowerLine9) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "NB");
  r.add("T1258");
  r.put("NB428", "line74", "0");
  EXPECT_EQ(r.enter("T1258", "line6169", "100000"), "");
  EXPECT_EQ(r.enter("T1258", "line6170", "60000"), "");
  EXPECT_EQ(r.enter("T1258", "line6171", "40000"), "");  // exactly line 9
  EXPECT_TRUE(r.run("EPSHeld").empty());
  // A tax of 30,000 takes that much of the credit: line 9 falls to 70,000.
  r.put("NB428", "line74", "30000");
  EXPECT_DOUBLE_EQ(r.e.getNum("line9", "T1258"), 70000);
  EXPECT_DOUBLE_EQ(r.e.getNum("line6170", "T1258"), 60000);
  EXPECT_DOUBLE_EQ(r.e.getNum("line6171", "T1258"), 10000);
  EXPECT_DOUBLE_EQ(r.e.getNum("line14", "T1258"), 0);
  const std::vector<std::string> held = r.run("EPSHeld");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(held[0].starts_with("Review T1258#0 line6171: ")) << held[0];
  EXPECT_NE(held[0].find("40,000.00 entered, 10,000.00 used."), std::string::npos) << held[0];
  EXPECT_EQ(r.enter("T1258", "line6171", "10000"), "");
  EXPECT_TRUE(r.run("EPSHeld").empty());
  // The tax gone again: the entry is the amount used.
  r.put("NB428", "line74", "0");
  EXPECT_DOUBLE_EQ(r.e.getNum("line6171", "T1258"), 10000);
}

TEST(TaxCappedReview, EachFormWithCarryBackLines) {
  struct Case {
    const char* form;
    const char* province;
    const char* first;
    const char* carry;
  };
  const Case cases[] = {
      {"T1285", "NS", "line6220", "line6225"},
      {"T1297", "NL", "line6174", "line6183"},
      {"T1272", "NL", "line6177", "line6178"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ReviewEngine r;
    r.put("ID", "dec31_province", c.province);
    r.put("ID", "DOB_year", "1980");
    r.add(c.form);
    EXPECT_EQ(r.enter(c.form, c.first, "1000"), "");
    EXPECT_EQ(r.enter(c.form, c.carry, "1000"), "");
    EXPECT_TRUE(r.run("EPSHeld").empty());
    r.put(c.form, c.carry, "1000.01");  // as a file would hold it
    EXPECT_DOUBLE_EQ(r.e.getNum(c.carry, c.form), 1000);
    const std::vector<std::string> held = r.run("EPSHeld");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].starts_with(std::string("Review ") + c.form + "#0 " + c.carry + ": ")) << held[0];
    EXPECT_NE(held[0].find("1,000.01 entered, 1,000.00 used."), std::string::npos) << held[0];
  }
}

// A claim kept from before the year of birth changed is reported.
TEST(TaxCappedReview, DirectEquityClaimUnder18) {
  const std::string under18 =
      "Error T1272#0 line6177: You must be 18 or older to claim line 6177 on form T1272";
  struct Case {
    const char* born;
    std::vector<std::string> findings;
  };
  const Case cases[] = {{"1999", {}}, {"2000", {under18}}, {"2003", {under18}}, {"1950", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.born);
    ReviewEngine r;
    r.put("ID", "dec31_province", "NL");
    r.add("T1272");
    r.put("T1272", "line6177", "1000");
    r.put("ID", "DOB_year", c.born);
    EXPECT_EQ(r.run("EPST1272"), c.findings);
  }
}

}  // namespace
}  // namespace qbl::reviewtest
