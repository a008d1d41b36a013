// The own fields of "Sfield" and its value methods.
#include <gtest/gtest.h>

#include <string>

#include "efile/map_engine.h"

namespace qbl::efile {
namespace {

using test::MapEngine;

// The T4 copies are added, rounded to whole dollars and held to the S8 limit: 56000 becomes 55300,
// and 1234.56 becomes 1235.
TEST(Sfield, CappedT4Totals) {
  MapEngine m;
  m.put("S8", "CPPContributionLimit", "55300");
  const struct {
    const char* first;
    const char* second;
    double total;
  } cases[] = {{"50000", "6000", 55300}, {"55000", "300", 55300}, {"1000", "234.56", 1235}, {"0", "0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    m.put("T4", "line5548", c.first);
    // The last argument picks the second copy. Both copies are overwritten in each round, so the
    // cases can share one engine.
    m.put("T4", "line5548", c.second, 1);
    EXPECT_EQ(m.e.getNum("line5548", "Sfield"), c.total);
  }
  m.put("RC381", "line5548", "12000");
  m.put("S8", "RC381", "1");
  // The last case left the T4 copies at 0, so 12000 can only come from the RC381 form, which takes
  // over once its S8 mark is set.
  EXPECT_EQ(m.e.getNum("line5548", "Sfield"), 12000);
}

TEST(Sfield, EmployerTotalsInWholeDollars) {
  MapEngine m;
  m.put("T4", "EI2", "300.40");
  m.put("T4", "EI2", "200.30", 1);
  // The sum is rounded, not its parts: 500.70 gives 501, while 300 + 200 would give 500.
  EXPECT_EQ(m.e.getNum("EI2", "Sfield"), 501);
  EXPECT_EQ(m.e.getNum("EI1", "Sfield"), 0);
  EXPECT_EQ(m.e.getNum("EI3", "Sfield"), 0);
}

// The age is the CPT30 year less the birth year, and both ends count: 2017 - 1952 = 65 and 2017 -
// 1947 = 70 stop it, 64 and 71 do not. Without a month there is no stop, whatever the age.
TEST(Sfield, CppElectionStopsBetween65And70) {
  const struct {
    const char* born;
    const char* month;
    double stop;
  } cases[] = {{"1952", "3", 1}, {"1947", "3", 1}, {"1953", "3", 0}, {"1946", "3", 0}, {"1952", "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.born) + "/" + c.month);
    MapEngine m;
    m.put("ID", "DOB_year", c.born);
    m.put("S8", "CPT30_year", "2017");
    m.put("S8", "CPT30_month", c.month);
    EXPECT_EQ(m.e.getNum("stopCPPElection", "Sfield"), c.stop);
  }
}

TEST(SfieldMethods, EmploymentInsuranceAndCpp) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("T2204", "part2_line4", "120.00");
  m.put("T2204", "part2_line10", "80.00");
  m.put("T4", "box55", "40.00");
  EXPECT_EQ(m.efile("5026"), "");  // no S1 line 312 nor T1 line 450
  m.put("S1", "line312", "500.00");
  // Filed in cents without a point, so 80.00 reads 8000.
  EXPECT_EQ(m.efile("5026"), "8000");
  m.put("ID", "dec31_province_internal", "QC");
  EXPECT_EQ(m.efile("5026"), "");
  // No T4 amount but a pensionable count: filed as 0.01, kept off the condensed return.
  m.put("ID", "dec31_province_internal", "ON");
  m.put("T4", "line5548Count", "1");
  EXPECT_EQ(m.efile("5033"), "1");
  EXPECT_TRUE(m.condensed("5033").noField);
  m.put("T4", "line5033", "2564.10");
  EXPECT_EQ(m.efile("5033"), "256410");
  EXPECT_FALSE(m.condensed("5033").noField);
}

TEST(SfieldMethods, DependantsAndAllocations) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("S1", "line305", "11635");
  EXPECT_EQ(m.efile("5106"), "1");
  EXPECT_EQ(m.efile("5215"), "");
  m.put("ID", "self_employ_province", "MJ");
  EXPECT_EQ(m.efile("5215"), "1");  // the residence's own line at 0
  EXPECT_EQ(m.efile("5219"), "");
  m.put("T2203", "column2_BC", "X");
  EXPECT_EQ(m.efile("5219"), "1");
  m.put("T2203", "line5219", "-300");
  // A negative amount is treated like none: the X in the BC column still has the line filed, with
  // 1 as its least value.
  EXPECT_EQ(m.efile("5219"), "1");
  m.put("T2203", "line5219", "2500");
  EXPECT_EQ(m.efile("5219"), "2500");
}

// Slots are packed as they are read, so slot 2 moves up to second place. Amounts and taxes must
// skip the same slots, or a tax would be filed beside another country's income. The amounts go out
// in cents, the taxes in whole dollars.
TEST(SfieldMethods, ForeignTaxCountriesSkipEmptySlots) {
  MapEngine m;
  m.put("T2209", "line1_country0", "1000");
  m.put("T2209", "line2_1_country0", "150");
  m.put("T2209", "line1_country1", "700");  // its tax is empty: skipped
  m.put("T2209", "line1_country2", "400");
  m.put("T2209", "line2_1_country2", "60");
  EXPECT_EQ(m.efile("5277"), "100000");
  EXPECT_EQ(m.efile("5278"), "40000");
  EXPECT_EQ(m.efile("5279"), "");
  EXPECT_EQ(m.efile("5273"), "150");
  EXPECT_EQ(m.efile("5274"), "60");
}

TEST(SfieldMethods, PartYearAndProvinceCopies) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "AB");
  m.put("APPENDIX", "BCLoggingTax", "800");
  EXPECT_EQ(m.efile("5308"), "");
  m.put("ID", "dec31_province_internal", "BC");
  EXPECT_EQ(m.efile("5308"), "80000");  // filed in cents
  m.put("ID", "entry_month", "6");
  EXPECT_EQ(m.efile("5292"), "");  // no entry day
  m.put("ID", "entry_day", "15");
  // With the full entry date but no amount the line is still filed, as 1; an amount then replaces
  // it.
  EXPECT_EQ(m.efile("5292"), "1");
  m.put("APPENDIX", "line5292", "12000");
  EXPECT_EQ(m.efile("5292"), "12000");
}

TEST(SfieldMethods, InsurableEarningsCap) {
  MapEngine m;
  // callMethod shows the method's own text with its decimals, before the filing format is applied.
  auto* map = dynamic_cast<MapCopy*>(m.e.current().form("Sfield")->copy(0));
  ASSERT_TRUE(map);
  m.put("T4", "line5478", "60000");
  EXPECT_EQ(m.efile("5478"), "51300");
  m.put("T4", "line5478", "50000");
  m.put("T4", "line5480", "3000");
  // Both lines share the 51300 cap: 50000 is used, so 1300 of the 3000 fits. The 1000 below fits
  // whole.
  EXPECT_EQ(map->callMethod("line5480"), "1300.00");
  m.put("T4", "line5480", "1000");
  EXPECT_EQ(map->callMethod("line5480"), "1000.00");
}

TEST(SfieldMethods, CppContributionsOfOneDollarStayOffTheCondensedReturn) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("T4", "line5548_RC381", "1");
  EXPECT_EQ(m.efile("5548"), "1");
  EXPECT_TRUE(m.condensed("5548").noField);
  m.put("T4", "line5548_RC381", "2.5");
  // 2.5 is exact in binary, so it is a true tie: printf rounds it to the even 2, while the other
  // format gives 3. Sharing one rounding routine would change one of them.
  EXPECT_EQ(m.efile("5548"), "2");  // "%.0f" of 2.5
  EXPECT_EQ(m.twoD("5548"), "3");   // half away from zero
  EXPECT_FALSE(m.condensed("5548").noField);
}

TEST(SfieldMethods, IndicatorsAndGuardedInterest) {
  MapEngine m;
  m.put("S4", "bank_interest", "250");
  EXPECT_EQ(m.efile("9909"), "");  // no interest on line 121
  m.put("S4", "line121", "250");
  EXPECT_EQ(m.efile("9909"), "250");
  EXPECT_EQ(m.efile("9905"), "");
  // The X is on the second copy and the first has none, so looking at the first business alone
  // would miss it.
  m.put("T2125", "communalOrg", "X", 1);
  EXPECT_EQ(m.efile("9905"), "7");
  m.put("T1", "foreign_property_yes", "X");
  EXPECT_EQ(m.efile("9906"), "7");
}

TEST(SfieldMethods, ProvincialSpouseTransfers) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("ON(S2)", "line9", "1000");
  m.put("ON(S2)", "line5902", "2000");
  m.put("ON(S2)", "line5909", "300");
  m.put("ID", "rateS2", "0.5");
  EXPECT_EQ(m.efile("5902"), "");  // single
  m.put("ID", "married", "X");
  EXPECT_EQ(m.efile("5902"), "1000");  // prorated
  EXPECT_EQ(m.efile("5909"), "300");
  m.put("ID", "self_employ_province", "MJ");
  // The married mark is still set, so it is the MJ allocation that empties the line.
  EXPECT_EQ(m.efile("5902"), "");
}

}  // namespace
}  // namespace qbl::efile
