// Schedule 1, page 2: federal tax on taxable income and the credits against it.
#include <gtest/gtest.h>

#include "test_s1_stubs.h"

namespace qbl::s1test {
namespace {

using S1Tax = S1Fixture;

TEST_F(S1Tax, TaxOnTaxableIncomeAtTheBracketEdges) {
  struct Case {
    const char* taxable;
    int column;  // the column that holds the income; 0: none
    // Each column adds its rate on the excess to a base in whole dollars, so tax can dip by cents
    // at an edge: 45,916 gives 6,887.40, but one cent more starts from 6,887.
    double line44;
  } cases[] = {
      {"0", 0, 0},
      {"-1000", 1, 0},
      {"10000", 1, 1500},
      {"45916", 1, 6887.40},
      {"45916.01", 2, 6887.00},
      {"60000", 2, 9774.22},  // 14084 x 20.5% = 2887.22
      {"91831.01", 3, 16300.00},
      {"142353", 3, 29435.72},
      {"142353.01", 4, 29436.00},
      {"202800", 4, 46965.63},
      {"202800.01", 5, 46965.00},
      {"250000", 5, 62541.00},
  };
  for (const char* p : {"", "QC"}) {
    province(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p) + " " + c.taxable);
      enter("T1", "line260", c.taxable);
      EXPECT_DOUBLE_EQ(num("line44"), c.line44);
      EXPECT_DOUBLE_EQ(num("line47_QC"), c.line44);
      EXPECT_DOUBLE_EQ(num("line404"), c.line44);
      for (int col = 1; col <= 5; ++col) {
        const std::string line1 = "col" + std::to_string(col) + "_line1";
        EXPECT_DOUBLE_EQ(num(line1), col == c.column ? leadingNumber(c.taxable) : 0) << line1;
      }
    }
  }
}

// At 11,635 the tax of 1,745.25 equals the credits exactly; at 10,000 it is 1,500, and the
// shortfall of 245.25 is cut off at 0 instead of carried on. At 20,000, 3,000 less 1,745.25 leaves
// 1,254.75.
TEST_F(S1Tax, BasicFederalTaxIsTaxLessCreditsButNeverNegative) {
  struct Case {
    const char* taxable;
    double line429;
  } cases[] = {{"45916", 5142.15}, {"11635", 0}, {"10000", 0}, {"20000", 1254.75}};
  for (const char* p : {"ON", "QC"}) {
    province(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p) + " " + c.taxable);
      enter("T1", "line260", c.taxable);
      // No credit is typed in this test; 1,745.25 is 15% of 11,635 and stays the same whatever the
      // income or province.
      EXPECT_DOUBLE_EQ(num("line50"), 1745.25);
      EXPECT_DOUBLE_EQ(num("line53_QC"), 1745.25);
      EXPECT_DOUBLE_EQ(num("line429"), c.line429);
      EXPECT_DOUBLE_EQ(num("line406"), c.line429);
      EXPECT_DOUBLE_EQ(num("line420"), c.line429);
    }
  }
}

// The T1206 amount stays at 3,300 throughout, so only the birth year decides: 2000 is the earliest
// year that brings the tax in, and an empty year counts as not under 18.
TEST_F(S1Tax, SplitIncomeTaxAppliesUnder18) {
  enter("T1", "line260", "10000");
  enter("T1206", "line5", "3300");
  struct Case {
    const char* born;
    double line424;
  } cases[] = {{"", 0}, {"1999", 0}, {"2000", 3300}, {"2005", 3300}, {"1960", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.born);
    enter("ID", "DOB_year", c.born);
    EXPECT_DOUBLE_EQ(num("line424"), c.line424);
    EXPECT_DOUBLE_EQ(num("line404"), 1500 + c.line424);
  }
}

TEST_F(S1Tax, NetTaxOfAPersonWithSplitIncomeIsTheT1206Amount) {
  enter("T1", "line260", "45916");
  enter("ID", "DOB_year", "2001");
  enter("T1206", "line5", "3300");
  enter("T1206", "line18", "7000");
  EXPECT_DOUBLE_EQ(num("line429"), 8442.15);
  EXPECT_DOUBLE_EQ(num("line417"), 7000);
}

TEST_F(S1Tax, DividendTaxCredit) {
  enter("T1", "line260", "45916");
  enter("T1", "line180", "1160");   // other than eligible dividends, taxable amount
  enter("T1", "line120", "2540");   // plus 1380 of eligible dividends
  // 1160 x 10.5217% = 122.05172 and 1380 x 15.0198% = 207.27324
  EXPECT_DOUBLE_EQ(num("line425"), 329.32);
  EXPECT_DOUBLE_EQ(num("line50"), 2074.57);
  EXPECT_DOUBLE_EQ(num("line429"), 4812.83);
  // Basic federal tax leaves the dividend credit out: 4,812.83 + 329.32 is again 5,142.15.
  EXPECT_DOUBLE_EQ(num("basic_federal_tax"), 5142.15);
}

TEST_F(S1Tax, PoliticalContributionCredit) {
  enter("T1", "line260", "45916");  // federal tax 5142.15
  struct Case {
    const char* contributions;
    const char* worksheet;  // WS column 3 result
    const char* federalTax;  // lowers line 406 through the foreign tax credit
    const char* minimumTax;  // T691 line95
    double line410;
  } cases[] = {
      {"1275", "649.98", "", "", 649.98},
      {"1275.01", "", "", "", 650},
      {"5000", "", "", "", 650},
      {"1275.01", "", "4842.15", "", 300},   // limited to federal tax
      {"1275.01", "", "4842.15", "1", 650},  // no limit under minimum tax
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contributions) + "/" + c.federalTax + "/" + c.minimumTax);
    // All four inputs are typed for each case, blanks included, so that the worksheet figure or
    // the foreign tax credit of one case can't reach the next.
    enter("T691", "line95", c.minimumTax);
    enter("T2209", "amountCountry0", c.federalTax);
    enter("WS", "line410_col3_line7", c.worksheet);
    enter("APPENDIX", "line409_1", c.contributions);
    EXPECT_DOUBLE_EQ(num("line409"), leadingNumber(c.contributions));
    EXPECT_DOUBLE_EQ(num("line410"), c.line410);
  }
}

TEST_F(S1Tax, PoliticalContributionsFromSlips) {
  // The second T5013 has to exist before its box is typed, because field() throws for a copy that
  // isn't there. Both copies count in the total: 200 + 100 + 50 + 25 + 10 + 5.
  copies("T5013", 2);
  enter("T5013", "box184", "100", 0);
  enter("T5013", "box184", "50", 1);
  enter("T5013_", "box105", "25");
  enter("T5013A_", "box105", "10");
  enter("T5003", "box14", "5");
  enter("APPENDIX", "line409_1", "200");
  EXPECT_DOUBLE_EQ(num("line409"), 390);
}

TEST_F(S1Tax, LabourSponsoredFundsCreditIsCappedAt750) {
  enter("T1", "line260", "45916");
  struct Case {
    const char* cost;
    double line414;
  } cases[] = {{"1000", 150}, {"5000", 750}, {"6000", 750}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    enter("S1", "line413", c.cost);
    EXPECT_DOUBLE_EQ(num("line414"), c.line414);
    EXPECT_DOUBLE_EQ(num("line417"), 5142.15 - c.line414);
  }
}

// For each country the larger copy counts, not the sum: 300 for country 0 plus 50 for country 1
// gives 350. YT and QC read the M fields instead, 80 + 20.
TEST_F(S1Tax, ForeignTaxCreditTakesTheLargestCopyPerCountry) {
  enter("T1", "line260", "45916");
  copies("T2209", 2);
  enter("T2209", "amountCountry0", "100", 0);
  enter("T2209", "amountCountry0", "300", 1);
  enter("T2209", "amountCountry1", "50", 0);
  enter("T2209", "MamountCountry0", "80", 0);
  enter("T2209", "MamountCountry2", "20", 1);
  struct Case {
    const char* province;
    double line405;
  } cases[] = {{"ON", 350}, {"YT", 100}, {"QC", 100}, {"", 350}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    province(c.province);
    EXPECT_DOUBLE_EQ(num("line405"), c.line405);
    EXPECT_DOUBLE_EQ(num("line406"), 5142.15 - c.line405);
  }
}

TEST_F(S1Tax, MinimumTaxReplacesNetTax) {
  enter("T1", "line260", "45916");
  enter("T2203", "line10", "120");
  enter("S1", "line413", "1000");
  EXPECT_DOUBLE_EQ(num("federal_surtax_outside"), 120);
  EXPECT_DOUBLE_EQ(num("line406"), 5262.15);
  EXPECT_DOUBLE_EQ(num("line417"), 5112.15);

  enter("T691", "line6791", "7000");
  enter("T691", "line95", "1");
  EXPECT_DOUBLE_EQ(num("federal_surtax_outside"), 0);
  EXPECT_DOUBLE_EQ(num("line406"), 5142.15);
  EXPECT_DOUBLE_EQ(num("line417"), 7000);
  EXPECT_DOUBLE_EQ(num("line420"), 7000);
}

TEST_F(S1Tax, LoggingTaxCredit) {
  enter("T1", "line260", "45916");
  enter("T1", "line150", "50000");
  enter("APPENDIX", "BCLoggingIncome", "30000");
  enter("APPENDIX", "BCLoggingTax", "1500");
  enter("APPENDIX", "QCLoggingIncome", "9000");
  enter("APPENDIX", "QCLoggingTax", "2000");
  struct Case {
    const char* province;
    // Net income is 50,000 less this figure. Its tenth limits the finished credit, after the two
    // thirds: 45,000 leaves 5,000, and so 500 in place of 1,000.
    const char* deductions;  // T1 line207
    double credit;
  } cases[] = {
      {"BC", "", 1000},       // two thirds of the smaller of 3000 and 1500
      {"QC", "", 600},        // two thirds of the smaller of 900 and 2000
      {"ON", "", 0},
      {"BC", "45000", 500},   // net income 5000: a tenth of it
      {"BC", "60000", 0},     // negative net income
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + "/" + c.deductions);
    province(c.province);
    enter("T1", "line207", c.deductions);
    EXPECT_DOUBLE_EQ(num("federal_logging_tax_credit"), c.credit);
    EXPECT_DOUBLE_EQ(num("line417"), 5142.15 - c.credit);
  }
  enter("T691", "line6791", "6000");
  enter("T691", "line95", "1");
  province("BC");
  enter("T1", "line207", "");
  EXPECT_DOUBLE_EQ(num("line417"), 6000);
}

TEST_F(S1Tax, SpecialTaxesAndAdvancePayments) {
  enter("T1172", "line10", "40");
  enter("T1172", "line13", "70");
  enter("T1172", "line16", "25");
  enter("APPENDIX", "line6820", "5");
  enter("RC359", "line10", "100");
  enter("RC210", "box10", "300");
  struct Case {
    const char* province;
    const char* preBankrupt;
    double line418, line415;
  } cases[] = {{"ON", "", 170, 300}, {"QC", "", 130, 300}, {"ON", "X", 170, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + "/" + c.preBankrupt);
    province(c.province);
    enter("APPENDIX", "preBankrupt", c.preBankrupt);
    EXPECT_DOUBLE_EQ(num("line418"), c.line418);
    EXPECT_DOUBLE_EQ(num("line415"), c.line415);
    EXPECT_DOUBLE_EQ(num("line420"), c.line418 + c.line415);
  }
}

TEST_F(S1Tax, InvestmentTaxCreditAndItemsAddedToFederalTax) {
  enter("T1", "line260", "45916");
  enter("T2038(IND)", "col7", "200");
  EXPECT_DOUBLE_EQ(num("line412"), 200);
  enter("T2038(IND)", "col6", "150");
  EXPECT_DOUBLE_EQ(num("line412"), 150);
  enter("T2038(IND)", "partC_line8", "60");
  // The 60 of part C is added to federal tax before the 150 credit comes off: 5,142.15 + 60 =
  // 5,202.15, then 5,052.15.
  EXPECT_DOUBLE_EQ(num("line406"), 5202.15);
  EXPECT_DOUBLE_EQ(num("line417"), 5052.15);
}

TEST_F(S1Tax, BasicFederalTaxForTheForeignTaxCredit) {
  enter("T1", "line260", "45916");
  enter("T1", "line440_QC", "848.45");
  enter("T1", "line441", "100");
  struct Case {
    const char* province;
    double basic;
  } cases[] = {{"ON", 5042.15}, {"QC", 4193.70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    province(c.province);
    EXPECT_DOUBLE_EQ(num("basic_federal_tax"), c.basic);
  }
  // QC is still set from the last case; the deductions now exceed the tax, and the result stops at
  // 0.
  enter("T1", "line441", "6000");
  EXPECT_DOUBLE_EQ(num("basic_federal_tax"), 0);
}

}  // namespace
}  // namespace qbl::s1test
