// Form "YT479": the Yukon credits of line 479. The Yukon tax the two investment
// credits are limited by (YT428 line 57, or T2203 under multiple
// jurisdictions) is stored as YT428 would store it, so the limits are checked
// on round figures.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class YT479Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("YT");
    enter("ID", "DOB_year", "1970");
  }
  double yt(std::string_view field) { return e->getNum(field, "YT479"); }
  std::string text(std::string_view field) {
    const FieldData* f = fieldOf("YT479", field);
    return f ? f->value : std::string();
  }
  void yukonTax(const char* amount) { put("YT428", "line57", amount); }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(YT479Test, FitnessCreditAtTheLowestYukonRate) {
  // 500 + 300 of fees at 6.4 % is 51.20.
  copies("S5A", 2);
  put("S5A", "chart2_amount6392", "500", 0, 0);
  put("S5A", "chart2_amount6392", "300", 0, 1);
  checkAll({{"YT479", "line6392", 800}, {"YT479", "line1", 51.20}, {"YT479", "line23", 51.20}});
}

TEST_F(YT479Test, InvestmentCreditsWithinTheYukonTax) {
  struct Row {
    const char* what;
    const char* tax;
    std::vector<Step> steps;
    double line6, line15, line16, line21;
  };
  const std::vector<Row> rows = {
      // The small business credit takes all the tax; nothing is left for the
      // venture capital credit.
      {"tax under the credit", "4000", {{"YT479", "line6387", "10000"}, {"YT479", "line6383", "1000"}}, 4000, 0, 0,
       4000},
      {"allowed at most 25,000", "40000", {{"YT479", "line6387", "30000"}}, 25000, 15000, 0, 25000},
      // The credit of earlier years counts with this year's.
      {"earlier credit added", "40000", {{"YT479", "line6387", "20000"}, {"YT479", "line3", "10000"}}, 25000, 15000,
       0, 25000},
      // 5,000 - 2,000 = 3,000 left, of which the venture capital credit takes 1,000.
      {"venture capital within what is left", "5000",
       {{"YT479", "line6387", "2000"}, {"YT479", "line6383", "1000"}}, 2000, 3000, 1000, 3000},
      {"venture capital with earlier credit", "5000",
       {{"YT479", "line6387", "2000"}, {"YT479", "line6383", "1000"}, {"YT479", "line11", "2500"}}, 2000, 3000,
       3000, 5000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("YT");
    enter("ID", "DOB_year", "1970");
    yukonTax(r.tax);
    for (const Step& s : r.steps) enter(s.form, s.field, s.text);
    checkAll({{"YT479", "line6", r.line6},
              {"YT479", "line15", r.line15},
              {"YT479", "line16", r.line16},
              {"YT479", "line21", r.line21},
              {"YT479", "line23", r.line21},
              {"T1", "line479", r.line21}});
  }
}

TEST_F(YT479Test, TotalOfAYukonResident) {
  // 51.20 of fitness credit, 2,000 and 1,000 of investment credits, and the
  // First Nations credit YT432 line 8 gives.
  copies("S5A", 1);
  put("S5A", "chart2_amount6392", "800");
  yukonTax("5000");
  enter("YT479", "line6387", "2000");
  enter("YT479", "line6383", "1000");
  put("YT432", "line8", "700");
  checkAll({{"YT479", "line6386", 700}, {"YT479", "line23", 3751.20}, {"T1", "line479", 3751.20}});
}

TEST_F(YT479Test, UnderMultipleJurisdictionsOnlyTheVentureCapitalCreditCounts) {
  // An Ontario resident with income allocated to Yukon: the small business
  // credit does not come first, so the venture capital credit has the whole
  // 3,000 of Yukon tax of T2203.
  province("ON");
  enter("ID", "self_employ_province", "MJ");
  enter("T2203", "line5221", "20000");
  enter("T2203", "part5_line10", "3000");
  put("YT428", "line57", "9999");
  enter("YT479", "line6387", "2000");
  enter("YT479", "line6383", "1000");
  enter("YT479", "line11", "2500");
  checkAll({{"YT479", "line5", 3000},
            {"YT479", "line6", 2000},
            {"YT479", "line14", 0},
            {"YT479", "line15", 3000},
            {"YT479", "line16", 3000},
            {"YT479", "line23", 3000}});
}

TEST_F(YT479Test, RefusedEntries) {
  struct Row {
    const char* field;
    const char* text;
    const char* refusal;  // "" when accepted
  };
  // YT(WS) leaves 500 of the small business credit to carry back: 4,500
  // available, 4,000 allowed. Line 6381 already holds 200.
  yukonTax("4000");
  enter("YT479", "line6387", "4500");
  ASSERT_EQ(e->getNum("line7_9_line3", "YT(WS)"), 500);
  enter("YT479", "line6381", "200");
  const char* carry = "Check form YT(WS) for the amount available to carry back.";
  const Row rows[] = {
      {"line6383", "1250", ""},
      {"line6383", "1250.01", "Line 6383 can't be more than $1,250."},
      {"line6380", "300", ""},
      {"line6380", "300.01", carry},
      {"line6382", "300.01", carry},
      // The 1,250 of venture capital credit has no tax left against it: all of
      // it may be carried back.
      {"line6352", "1250", ""},
      {"line6353", "1250.01", carry},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " " + r.text);
    EXPECT_EQ(type("YT479", r.field, r.text), r.refusal);
    // Each row stands alone.
    if (std::string(r.refusal).empty() && std::string(r.field) != "line6383") enter("YT479", r.field, "");
  }
}

TEST_F(YT479Test, SmallBusinessCreditNeedsAPersonOf19) {
  const char* young = "You must be 19 years or older to claim the credit. (form ID)";
  const struct {
    const char* born;
    const char* refusal;
  } rows[] = {{"1998", ""}, {"1999", young}, {"", young}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.born);
    enter("ID", "DOB_year", r.born);
    EXPECT_EQ(type("YT479", "line6387", "100"), r.refusal);
  }
}

TEST_F(YT479Test, FormIdClearsTheClaimOfAPersonUnder19) {
  yukonTax("5000");
  enter("YT479", "line6387", "2000");
  ASSERT_EQ(yt("line6"), 2000);
  enter("ID", "DOB_year", "2005");
  EXPECT_EQ(text("line6387"), "0");
  EXPECT_EQ(yt("line6"), 0);
  // An emptied year of birth clears it too.
  enter("ID", "DOB_year", "1970");
  enter("YT479", "line6387", "2000");
  enter("ID", "DOB_year", "");
  EXPECT_EQ(text("line6387"), "0");
  EXPECT_EQ(yt("line23"), 0);
}

}  // namespace
}  // namespace qbl::t1test
