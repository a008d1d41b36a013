// Form T1206 (tax on split income) on a real engine: the federal and the
// provincial tax of a person under 18 on round dividends, and line 34, the
// provincial tax of every return that T1 line 428 takes.
#include <algorithm>
#include <string>

#include "forms/provincial/mintax.h"
#include "forms/provincial/t1feeds.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1206Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    if (!missing({"T1206", "ID", "S1", "T1"}).empty()) GTEST_SKIP();
  }
  double t1206(std::string_view field) { return e->getNum(field, "T1206"); }
  void born(int year) { enter("ID", "DOB_year", std::to_string(year)); }
  // 1,000 of dividends other than eligible dividends in split income.
  void dividends() {
    enter("T1206", "line6835_1", "1000");
    enter("T1206", "line6834_1", "1000");
  }
};

TEST_F(T1206Test, UnderEighteenPaysTopRatesLessTheDividendCredits) {
  province("ON");
  born(2000);
  dividends();
  EXPECT_DOUBLE_EQ(t1206("line6836"), 1000);
  EXPECT_DOUBLE_EQ(t1206("line5"), 330);
  EXPECT_DOUBLE_EQ(t1206("line7"), 1000);
  EXPECT_DOUBLE_EQ(t1206("line8"), 0);
  EXPECT_NEAR(t1206("line9"), 105.22, 0.005);
  EXPECT_NEAR(t1206("line12"), 224.78, 0.005);
  EXPECT_DOUBLE_EQ(e->getNum("line424", "S1"), 330);
  // Ontario: 1,000 at 20.53 % less 1,000 at 4.2863 %.
  EXPECT_NEAR(t1206("line20"), 0.2053, 1e-9);
  EXPECT_NEAR(t1206("line21"), 205.30, 0.005);
  EXPECT_NEAR(t1206("line27"), 42.86, 0.005);
  EXPECT_NEAR(t1206("line32"), 162.44, 0.005);
  EXPECT_EQ(e->tp(0).form("T1206")->copy(0)->printNum(), 0);
}

TEST_F(T1206Test, EighteenOrOlderHasNoSplitIncomeButStillCarriesTheProvincialTax) {
  province("ON");
  born(1999);
  dividends();
  enter("T1", "line130", "40000");
  EXPECT_DOUBLE_EQ(t1206("line6836"), 0);
  for (const char* line : {"line5", "line12", "line14", "line21", "line29", "line32"}) {
    SCOPED_TRACE(line);
    EXPECT_DOUBLE_EQ(t1206(line), 0);
  }
  const double ontario = e->getNum("line74", "ON428");
  EXPECT_GT(ontario, 0);
  EXPECT_DOUBLE_EQ(t1206("line34"), ontario);
  EXPECT_DOUBLE_EQ(t1("line428"), ontario);
  EXPECT_EQ(e->tp(0).form("T1206")->copy(0)->printNum(), -1);
}

TEST_F(T1206Test, ProvincialRatesAndLine34ByProvince) {
  struct Case {
    const char* code;
    double top, eligible, other;  // percent
    double line27_1;              // credit on 1,000 of other dividends
  };
  const Case cases[] = {
      {"NL", 18.3, 5.4, 3.5, 35},    {"PE", 16.7, 10.5, 3.05, 30.5}, {"NS", 21, 8.85, 3.33, 33.3},
      {"NB", 20.3, 14, 3.245, 32.45}, {"MB", 17.4, 8, 0.7835, 7.835}, {"SK", 14.75, 10.75, 3.367, 33.67},
      {"AB", 15, 10, 2.19, 21.9},     {"BC", 14.7, 10, 2.18, 21.8},   {"YT", 15, 15, 3.14, 31.4},
      {"NT", 14.05, 11.5, 6, 60},     {"NU", 11.5, 5.51, 2.91, 29.1}, {"QC", 0, 0, 0, 0},
  };
  born(2000);
  dividends();
  enter("T1", "line130", "40000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    province(c.code);
    EXPECT_NEAR(t1206("line20"), c.top / 100, 1e-9);
    EXPECT_NEAR(t1206("line23"), c.eligible / 100, 1e-9);
    EXPECT_NEAR(t1206("line26"), c.other / 100, 1e-9);
    // Amounts are read to the cent.
    EXPECT_NEAR(t1206("line27_1"), c.line27_1, 0.005);
    const double split = t1206("line32");
    EXPECT_NEAR(split, std::max(0.0, 1000 * c.top / 100 - c.line27_1), 0.01);
    const FormField tax = taxOf(c.code);
    const double final428 = tax.empty() ? 0 : e->getNum(tax.field, tax.form);
    EXPECT_DOUBLE_EQ(t1206("line33"), final428);
    EXPECT_DOUBLE_EQ(t1206("line34"), std::max(split, final428));
    EXPECT_DOUBLE_EQ(t1("line428"), t1206("line34"));
  }
  EXPECT_DOUBLE_EQ(t1206("line21"), 0);  // Quebec, last
  EXPECT_DOUBLE_EQ(t1206("line34"), 0);
}

// A young person with no other income: the tax on split income is the
// province's tax; Ontario's form makes that comparison itself.
TEST_F(T1206Test, SplitTaxAboveTheProvincesTaxIsTheProvincialTax) {
  born(2000);
  dividends();
  province("AB");
  EXPECT_NEAR(t1206("line32"), 150 - 21.9, 1e-6);
  EXPECT_NEAR(t1206("line34"), 128.1, 1e-6);
  province("ON");
  EXPECT_DOUBLE_EQ(t1206("line33"), 162.44);  // ON428 line 70 takes line 32
  EXPECT_DOUBLE_EQ(t1206("line34"), e->getNum("line74", "ON428"));
  put("ON428", "line74", "100");
  EXPECT_DOUBLE_EQ(t1206("line34"), 100);
}

TEST_F(T1206Test, NewfoundlandTakesItsLowRateOnLine25NL) {
  born(2000);
  dividends();
  province("NL");
  enter("T1206", "line25NL", "400");
  // 600 x 3.5 % + 400 x 4.1 %.
  EXPECT_NEAR(t1206("line27_1"), 37.40, 1e-9);
  province("PE");
  EXPECT_NEAR(t1206("line27_1"), 30.5, 1e-9);
}

TEST_F(T1206Test, TrustAndPartnershipAmountsAreGrossedUp) {
  born(2000);
  enter("T1206", "lineA", "50");
  enter("T1206", "lineB", "100");
  enter("T1206", "lineC", "300");
  EXPECT_DOUBLE_EQ(t1206("lineD"), -200);
  EXPECT_DOUBLE_EQ(t1206("lineE"), 0);
  enter("T1206", "lineA", "250");
  enter("T1206", "lineF", "50");
  EXPECT_DOUBLE_EQ(t1206("lineG"), 100);
  EXPECT_DOUBLE_EQ(t1206("line6835"), 117);
  EXPECT_DOUBLE_EQ(t1206("line6834"), 117);
  EXPECT_DOUBLE_EQ(t1206("line6836"), 117);
}

// The share of a foreign tax credit that belongs to split income: none
// without foreign income, never more than the credit.
TEST_F(T1206Test, ForeignCreditShares) {
  T1_NEEDS("T2209");
  born(2000);
  province("ON");
  put("S1", "line405", "300");
  enter("T1206", "line6837", "500");
  enter("T1206", "line6837_1", "500");
  EXPECT_DOUBLE_EQ(t1206("line13_1"), 300);
  EXPECT_DOUBLE_EQ(t1206("line13"), 0);
  EXPECT_DOUBLE_EQ(t1206("line31"), 0);
  copies("T2209", 1);
  put("T2209", "line433", "1000");
  put("ON428", "line69", "80");
  EXPECT_DOUBLE_EQ(t1206("line6838"), 1000);
  EXPECT_DOUBLE_EQ(t1206("line13"), 150);
  EXPECT_DOUBLE_EQ(t1206("line31_1"), 80);
  EXPECT_DOUBLE_EQ(t1206("line31"), 40);
  // Foreign income in split income above the whole: the credit, no more.
  enter("T1206", "line6837", "4000");
  enter("T1206", "line6837_1", "4000");
  EXPECT_DOUBLE_EQ(t1206("line13"), 300);
  EXPECT_DOUBLE_EQ(t1206("line31"), 80);
}

}  // namespace
}  // namespace qbl::t1test

namespace qbl::t1test {
namespace {

// Each province's 428 takes the year's minimum tax from T691: Alberta,
// Manitoba, New Brunswick and Saskatchewan line 108 less line 111, the others
// line 117, Ontario and Quebec nothing.
TEST_F(T1206Test, EachProvinceTakesMinimumTaxFromT691ByItsRow) {
  T1_NEEDS("T691");
  struct Case {
    const char* code;
    const char* line;
    double amount;
  };
  const Case cases[] = {
      {"AB", "line47_1", 600}, {"MB", "line52_1", 600}, {"NB", "line46_1", 600}, {"SK", "line51_1", 600},
      {"BC", "line55_1", 250}, {"NL", "line49_1", 250}, {"NS", "line47_1", 250}, {"PE", "line48_1", 250},
      {"NT", "line46_1", 250}, {"NU", "line47_1", 250}, {"YT", "line51_1", 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    fresh();
    province(c.code);
    const std::string form = std::string(c.code) + "428";
    put("T691", "line108", "1000");
    put("T691", "line111", "400");
    put("T691", "line117", "250");
    EXPECT_DOUBLE_EQ(e->getNum(c.line, form), c.amount);
    // Line 111 above line 108: nothing.
    put("T691", "line111", "1200");
    put("T691", "line117", "0");
    EXPECT_EQ(fieldOf(form, c.line)->value, "0.000000");
  }
  EXPECT_EQ(minTaxOf("ON"), nullptr);
  EXPECT_EQ(minTaxOf("QC"), nullptr);
}

}  // namespace
}  // namespace qbl::t1test
