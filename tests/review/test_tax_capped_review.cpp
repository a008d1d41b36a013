// The review of the tax-capped investment credits on the real forms: the
// carry-back lines left above a line 9 that has gone down since they were
// typed, and T1272's claim by a person under 18.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

const std::string kT1258CarryBack =
    "Review T1258#0 line6170: The amounts carried back on form T1258 (lines 6170, 6171 and 6172) total more than the "
    "unused credit on line 9. Reduce them to line 9 or less.";

TEST(TaxCappedReview, CarryBackLeftAboveALowerLine9) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "NB");
  EXPECT_TRUE(r.run("EPSCarryBack").empty()) << "form not used";
  r.add("T1258");
  r.put("NB428", "line74", "0");
  EXPECT_EQ(r.enter("T1258", "line6169", "100000"), "");
  EXPECT_EQ(r.enter("T1258", "line6170", "60000"), "");
  EXPECT_EQ(r.enter("T1258", "line6171", "40000"), "");  // exactly line 9
  EXPECT_TRUE(r.run("EPSCarryBack").empty());
  // A tax of 30,000 takes that much of the credit: line 9 falls to 70,000.
  r.put("NB428", "line74", "30000");
  EXPECT_DOUBLE_EQ(r.e.getNum("line9", "T1258"), 70000);
  EXPECT_DOUBLE_EQ(r.e.getNum("line14", "T1258"), 0);
  EXPECT_EQ(r.run("EPSCarryBack"), std::vector<std::string>{kT1258CarryBack});
  EXPECT_EQ(r.enter("T1258", "line6171", "10000"), "");
  EXPECT_TRUE(r.run("EPSCarryBack").empty());
}

TEST(TaxCappedReview, EachFormWithCarryBackLines) {
  struct Case {
    const char* form;
    const char* province;
    const char* first;
    const char* carry;
    const char* lines;
  };
  const Case cases[] = {
      {"T1285", "NS", "line6220", "line6225", "6225, 6226 and 6227"},
      {"T1297", "NL", "line6174", "line6183", "6183, 6184 and 6185"},
      {"T1272", "NL", "line6177", "line6178", "6178, 6179 and 6180"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ReviewEngine r;
    r.put("ID", "dec31_province", c.province);
    r.put("ID", "DOB_year", "1980");
    r.add(c.form);
    EXPECT_EQ(r.enter(c.form, c.first, "1000"), "");
    EXPECT_EQ(r.enter(c.form, c.carry, "1000"), "");
    EXPECT_TRUE(r.run("EPSCarryBack").empty());
    r.put(c.form, c.carry, "1000.01");  // as a file would hold it
    EXPECT_EQ(r.run("EPSCarryBack"),
              std::vector<std::string>{std::string("Review ") + c.form + "#0 " + c.carry +
                                       ": The amounts carried back on form " + c.form + " (lines " + c.lines +
                                       ") total more than the unused credit on line 9. Reduce them to line 9 or "
                                       "less."});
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
