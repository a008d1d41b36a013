// The provincial worksheets ("ON(WS)" and the eleven others): the age amount,
// the supplement for a disabled person under 18, the dividend tax credit and
// the band charts, with the amounts a preparer works out on each printed
// worksheet, and the way they reach the jurisdiction's 428.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class WorksheetTest : public T1Test {
 protected:
  static std::string ws(std::string_view code) { return std::string(code) + "(WS)"; }
  double get(std::string_view form, std::string_view field) { return e->getNum(field, form, 0, 0); }
  bool has(std::string_view form, std::string_view field) { return e->findField(field, form, 0, 0) != nullptr; }

  // A fresh return of a resident of the jurisdiction.
  void resident(std::string_view code) {
    fresh();
    province(code);
  }
  // Net income from employment alone.
  void income(const char* amount) {
    copies("T4", 1);
    enter("T4", "box14", amount);
  }
  // A person born in that year (65 or over when 1952 or earlier).
  void born(const char* year) { enter("ID", "DOB_year", year); }
};

// ---------------------------------------------------------------- age amount

TEST_F(WorksheetTest, ASeniorInEachJurisdictionGetsTheAgeAmountOfItsWorksheet) {
  // Maximum less 15 % of the net income above the threshold:
  // Ontario 4,966 - 15 % x (50,000 - 36,969) = 3,011.35, and so on.
  struct Row {
    const char* code;
    const char* income;
    double amount;
    bool built428;  // the 428 is built and takes the amount on line 5808
  };
  const Row rows[] = {
      {"ON", "50000", 3011.35, true},  // 4,966 - 1,954.65
      {"NB", "50000", 2726.20, true},  // 4,831 - 15 % x 14,032
      {"NS", "40000", 2765.20, true},  // 4,141 - 15 % x 9,172
      {"NL", "50000", 2941.75, true},  // 5,731 - 15 % x 18,595
      {"PE", "40000", 1966.85, true},  // 3,764 - 15 % x 11,981
      {"AB", "50000", 3523.80, false},  // 5,208 - 15 % x 11,228
      {"BC", "50000", 2189.25, false},  // 4,578 - 15 % x 15,925
      {"MB", "50000", 390.35, false},   // 3,728 - 15 % x 22,251
      {"SK", "50000", 2858.50, false},  // 4,894 - 15 % x 13,570
      {"NT", "50000", 4948.50, false},  // 6,984 - 15 % x 13,570
      {"NU", "50000", 7810.50, false},  // 9,846 - 15 % x 13,570
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    resident(r.code);
    born("1950");
    income(r.income);
    EXPECT_NEAR(get(ws(r.code), "line5808_line7"), r.amount, 0.005);
    if (r.built428) EXPECT_NEAR(get(std::string(r.code) + "428", "line5808"), r.amount, 0.005);
  }
}

TEST_F(WorksheetTest, AgeAmountAtItsBounds) {
  // Full amount up to the threshold, nothing from the income where 15 % of the
  // excess uses it up, nothing for a person under 65.
  struct Row {
    const char* code;
    const char* year;
    const char* income;
    double amount;
  };
  const Row rows[] = {
      {"ON", "1950", "36969", 4966},    {"ON", "1950", "70075.67", 0},  {"ON", "1953", "20000", 0},
      {"ON", "1952", "20000", 4966},    {"NB", "1950", "35968", 4831},  {"NB", "1950", "68174.67", 0},
      {"AB", "1950", "73492", 0},       {"MB", "1950", "27749", 3728},  {"MB", "1950", "52602.33", 0},
      {"NU", "1950", "102070", 0},      {"NT", "1950", "82990", 0},     {"SK", "1950", "69056.67", 0},
      {"NU", "1953", "10000", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " born " + r.year + " income " + r.income);
    resident(r.code);
    born(r.year);
    income(r.income);
    EXPECT_NEAR(get(ws(r.code), "line5808_line7"), r.amount, 0.005);
  }
}

TEST_F(WorksheetTest, PartYearResidentHasTheMaximumAndThresholdProrated) {
  struct Row {
    const char* code;
    double maximum, threshold;
  };
  const Row rows[] = {
      {"ON", 2483, 18484.50}, {"NB", 2415.50, 17984}, {"NS", 2070.50, 15414}, {"NL", 2865.50, 15702.50},
      {"PE", 1882, 14009.50}, {"AB", 2604, 19386},    {"BC", 2289, 17037.50}, {"MB", 1864, 13874.50},
      {"SK", 2447, 18215},    {"NT", 3492, 18215},    {"NU", 4923, 18215},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    resident(r.code);
    born("1950");
    put("ID", "rate", "0.5");
    EXPECT_NEAR(get(ws(r.code), "line5808_line1"), r.maximum, 0.005);
    EXPECT_NEAR(get(ws(r.code), "line5808_line3"), r.threshold, 0.005);
  }
}

TEST_F(WorksheetTest, BankruptcyInTheYearAddsTheOtherPeriodsAndProratesTheAmount) {
  resident("ON");
  born("1950");
  income("30000");
  enter("APPENDIX", "inBankruptcyNetIncome", "4000");
  enter("APPENDIX", "postBankruptcyNetIncome", "6000");
  // Without a pre-bankruptcy return nothing is added: 4,966 in full.
  EXPECT_NEAR(get("ON(WS)", "line5808_line2"), 30000, 0.005);
  EXPECT_NEAR(get("ON(WS)", "line5808_line7"), 4966, 0.005);
  enter("APPENDIX", "preBankrupt", "X");
  enter("APPENDIX", "bankrupt_year", "2017");
  enter("APPENDIX", "bankrupt_month", "4");
  // A date without its day adds nothing yet.
  EXPECT_NEAR(get("ON(WS)", "line5808_line2"), 30000, 0.005);
  enter("APPENDIX", "bankrupt_day", "10");
  // 40,000: 4,966 - 15 % x 3,031 = 4,511.35, times the period's share of the year.
  const double share = get("APPENDIX", "bankruptRate");
  ASSERT_GT(share, 0);
  ASSERT_LT(share, 1);
  EXPECT_NEAR(get("ON(WS)", "line5808_line2"), 40000, 0.005);
  EXPECT_NEAR(get("ON(WS)", "line5808_line7"), 4511.35 * share, 0.005);
  // A bankruptcy of another year adds nothing.
  enter("APPENDIX", "bankrupt_year", "2016");
  EXPECT_NEAR(get("ON(WS)", "line5808_line2"), 30000, 0.005);
}

// ---------------------------------------------------------------- supplement

TEST_F(WorksheetTest, ChildWithADisabilityClaimGetsTheSupplementLessCareAboveTheThreshold) {
  // 3,000 of care expenses: the base less what exceeds the threshold. Ontario
  // 4,793 - (3,000 - 2,807) = 4,600; it is gone at base + threshold.
  struct Row {
    const char* code;
    double at3000;
    const char* goneAt;
  };
  const Row rows[] = {
      {"ON", 4600, "7600"},  {"NB", 4410, "7410"}, {"NS", 2795, "5795"},   {"NL", 2274, "5274"},
      {"PE", 3373, "6373"},  {"AB", 10769, "13769"}, {"BC", 4060, "7060"}, {"MB", 2717, "5717"},
      {"SK", 9236, "12236"}, {"NT", 4505, "7505"},  {"NU", 4505, "7505"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    resident(r.code);
    born("2005");
    enter("S1", "claim316", "X");
    enter("WS", "line316_line2", "3000");
    EXPECT_NEAR(get(ws(r.code), "line5844_line5"), r.at3000, 0.005);
    enter("WS", "line316_line2", r.goneAt);
    EXPECT_NEAR(get(ws(r.code), "line5844_line5"), 0, 0.005);
  }
  // Without the claim there is no supplement.
  resident("ON");
  born("2005");
  EXPECT_NEAR(get("ON(WS)", "line5844_line5"), 0, 0.005);
}

// ---------------------------------------------------------------- dividends

TEST_F(WorksheetTest, DividendTaxCreditSimpleAndSplit) {
  // Simple result: every dividend at the eligible rate. Split result: line 180
  // at the other rate, the rest at the eligible rate; 0 without line 180.
  struct Row {
    const char* code;
    const char* simple;  // field names
    const char* split;
    double allEligible;  // line 120 1,000, line 180 0: the simple result
    double allOther;     // line 120 = line 180 = 10,000: the split result
    double mixed;        // line 120 10,000, line 180 4,000: the split result
  };
  const Row rows[] = {
      {"ON", "line6152_line0", "line6152_line6", 100, 428.63, 171.452 + 600},
      {"NB", "line6152_line0", "line6152_line6", 140, 324.50, 129.80 + 840},
      {"NS", "line6152_line0", "line6152_line6", 88.50, 333, 133.20 + 531},
      {"NL", "line6152_1_line2", "line6152_2_line6", 54, 350, 464},
      {"PE", "line6152_line0", "line6152_line6", 105, 305, 752},
      {"AB", "line6152_line0", "line6152_line6", 100, 219, 687.60},
      {"BC", "line6152_line0", "line6152_line6", 100, 218, 87.20 + 600},
      {"MB", "line6152_line0", "line6152_line6", 80, 78.35, 31.34 + 480},
      {"SK", "line6152_line0", "line6152_line6", 107.50, 336.70, 134.68 + 645},
      {"NT", "line6152_line0", "line6152_line6", 115, 600, 240 + 690},
      {"NU", "line6152_line0", "line6152_line6", 55.10, 291, 116.40 + 330.60},
      {"YT", "line6152_line0", "line6152_line6", 150, 314, 125.60 + 900},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const std::string form = ws(r.code);
    resident(r.code);
    put("T1", "line120", "1000");
    EXPECT_NEAR(get(form, r.simple), r.allEligible, 0.005);
    EXPECT_NEAR(get(form, r.split), 0, 0.005);
    put("T1", "line120", "10000");
    put("T1", "line180", "10000");
    EXPECT_NEAR(get(form, r.split), r.allOther, 0.005);
    EXPECT_NEAR(get(form, r.simple), 10 * r.allEligible, 0.005);  // still all dividends at the simple rate
    put("T1", "line180", "4000");
    EXPECT_NEAR(get(form, r.split), r.mixed, 0.005);
  }
  // NT and NU: line 120 1,000 of which 400 other than eligible.
  for (const auto& [code, amount] : {std::pair{"NT", 93.0}, std::pair{"NU", 44.70}, std::pair{"YT", 102.56}}) {
    SCOPED_TRACE(code);
    resident(code);
    put("T1", "line120", "1000");
    put("T1", "line180", "400");
    EXPECT_NEAR(get(ws(code), "line6152_line6"), amount, 0.005);
  }
}

TEST_F(WorksheetTest, TheBuiltFormsTakeTheSimpleDividendCreditWithoutOtherDividends) {
  struct Row {
    const char* code;
    double credit;  // 1,000 of eligible dividends
  };
  const Row rows[] = {{"ON", 100}, {"NB", 140}, {"NS", 88.50}, {"NL", 54}, {"PE", 105}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    resident(r.code);
    put("T1", "line120", "1000");
    EXPECT_NEAR(get(std::string(r.code) + "428", "line6152"), r.credit, 0.005);
  }
}

// ---------------------------------------------------------------- charts

TEST_F(WorksheetTest, PoliticalContributionChartsFillTheOneColumnOfTheirBand) {
  // Column 1 at 75 %, column 2 at 50 % above its start plus the lower band's
  // credit, column 3 at 33.33 %; nothing above the top (the 428 takes its
  // maximum itself). Expected: the column filled and its line 7.
  struct Row {
    const char* form;  // where the contributions are entered
    const char* field;
    const char* chart;  // the worksheet's chart
    const char* amount;
    int column;
    double line7;
  };
  const Row rows[] = {
      {"NB428", "line6155", "line71", "200", 1, 150},      {"NB428", "line6155", "line71", "201", 2, 150.50},
      {"NB428", "line6155", "line71", "550", 2, 325},      {"NB428", "line6155", "line71", "1075", 3, 499.98},
      {"NB428", "line6155", "line71", "1076", 0, 0},       {"NB428", "line6155", "line71", "0", 0, 0},
      {"NL428", "line6175", "line54", "100", 1, 75},       {"NL428", "line6175", "line54", "101", 2, 75.50},
      {"NL428", "line6175", "line54", "551", 3, 300.33},   {"NL428", "line6175", "line54", "1150", 3, 499.98},
      {"NL428", "line6175", "line54", "1151", 0, 0},       {"PE428", "line6338", "line78", "550", 2, 300},
      {"PE428", "line6338", "line78", "1150", 3, 499.98},  {"AB428", "line6003", "line52_chart1", "200", 1, 150},
      {"AB428", "line6003", "line52_chart1", "1101", 3, 600.33},
      {"AB428", "line6003", "line52_chart1", "2300", 3, 999.96},
      {"AB428", "line6003", "line52_chart1", "2301", 0, 0}, {"AB428", "line6004", "line54_chart2", "1100", 2, 600},
      {"BC428", "line6040", "line71", "551", 3, 300.33},   {"BC428", "line6040", "line71", "1151", 0, 0},
      {"MB428", "line6140", "line55", "400", 1, 300},      {"MB428", "line6140", "line55", "751", 3, 475.33},
      {"MB428", "line6140", "line55", "1275", 3, 649.98},  {"SK428", "line6368", "line56", "401", 2, 300.50},
      {"SK428", "line6368", "line56", "1276", 0, 0},       {"YT428", "line6385", "line56", "100", 1, 75},
      {"YT428", "line6385", "line56", "750", 2, 475},      {"YT428", "line6385", "line56", "1275", 3, 649.98},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.form) + " " + r.field + " " + r.amount);
    const std::string code = std::string(r.form).substr(0, 2);
    resident(code);
    if (!has(r.form, r.field)) {
      ADD_FAILURE() << r.form << " has no " << r.field;
      continue;
    }
    enter(r.form, r.field, r.amount);
    for (int col = 1; col <= 3; ++col) {
      const std::string line7 = std::string(r.chart) + "_col" + std::to_string(col) + "_line7";
      EXPECT_NEAR(get(ws(code), line7), col == r.column ? r.line7 : 0, 0.005) << line7;
    }
  }
}

TEST_F(WorksheetTest, ChartTotalsReachTheBuilt428s) {
  struct Row {
    const char* form;
    const char* field;
    const char* line;
    const char* amount;
    double credit;
  };
  const Row rows[] = {
      {"NB428", "line6155", "line71", "550", 325},  {"NB428", "line6155", "line71", "1076", 500},
      {"NL428", "line6175", "line54", "101", 75.50}, {"NL428", "line6175", "line54", "1151", 500},
      {"PE428", "line6338", "line78", "1150", 499.98}, {"PE428", "line6338", "line78", "1151", 500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.form) + " " + r.amount);
    resident(std::string(r.form).substr(0, 2));
    enter(r.form, r.field, r.amount);
    EXPECT_NEAR(get(r.form, r.line), r.credit, 0.005);
  }
}

TEST_F(WorksheetTest, TerritoriesMiddleBandOfThePoliticalCredit) {
  // 100 plus half of the contributions over 100, from just over 100 to 900.
  struct Row {
    const char* amount;
    double line7;
  };
  const Row rows[] = {{"100", 0}, {"500", 300}, {"900", 500}, {"901", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.amount);
    resident("NT");
    enter("NT428", "line6255", r.amount);
    EXPECT_NEAR(get("NT(WS)", "line51_line7"), r.line7, 0.005);
  }
}

// ---------------------------------------------------------------- Ontario's own block

TEST_F(WorksheetTest, OntarioAdditionalTaxForMinimumTaxPurposes) {
  resident("ON");
  // No federal additional tax: nothing is taken from ON428.
  put("ON428", "line51", "5000");
  EXPECT_NEAR(get("ON428", "line54"), 88.80, 0.005);  // 20 % of 444
  EXPECT_NEAR(get("ON(WS)", "line58_line3"), 0, 0.005);
  EXPECT_NEAR(get("ON(WS)", "line58_line8"), 0, 0.005);
  EXPECT_NEAR(get("ON(WS)", "line58_line10"), 0, 0.005);
  // 1,000 of federal additional tax: 336.70 plus the rise of the surtax.
  put("T691", "line95", "1000");
  const formtest::Check checks[] = {
      {"ON(WS)", "line58_line1", 336.70}, {"ON(WS)", "line58_line4", 5336.70}, {"ON(WS)", "line58_line5", 156.14},
      {"ON(WS)", "line58_line6", 0},      {"ON(WS)", "line58_line9", 67.34},   {"ON(WS)", "line58_line10", 404.04},
      {"ON428", "line58", 404.04},
  };
  for (const formtest::Check& c : checks) EXPECT_NEAR(get(c.form, c.field), c.value, 0.005) << c.field;
}

// ---------------------------------------------------------------- the forms

TEST_F(WorksheetTest, EachWorksheetIsWholeFromTheStartAndNeverPrinted) {
  struct Row {
    const char* code;
    const char* inner;  // a working line
  };
  const Row rows[] = {
      {"ON", "line5808_line1"}, {"NB", "line5808_line1"}, {"NS", "line5808_line1"}, {"NL", "line5808_line1"},
      {"PE", "line5808_line1"}, {"AB", "line5808_line1"}, {"BC", "line5808_line1"}, {"MB", "line5808_line1"},
      {"SK", "line5808_line1"}, {"NT", "line5808_line1"}, {"NU", "line5808_line1"}, {"YT", "line56_col1_line1"},
  };
  joint();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const std::string form = ws(r.code);
    for (int ret = 0; ret < 2; ++ret) {
      EXPECT_NE(e->findField(r.inner, form, 0, ret), nullptr) << "return " << ret;
      EXPECT_LT(e->tp(ret).form(form)->copy(0)->printNum(), 0);
    }
  }
  // Yukon takes its age amount from Schedule 1: its worksheet has none.
  EXPECT_FALSE(has("YT(WS)", "line5808_line7"));
  EXPECT_FALSE(has("YT(WS)", "line5844_line5"));
}

TEST_F(WorksheetTest, AMoveAwayLeavesTheWorksheetAsANewReturnHasIt) {
  // A part-year Ontario resident's prorated threshold goes back to the
  // full-year amount it starts from when Ontario is left.
  resident("ON");
  born("1950");
  income("50000");
  put("ID", "rate", "0.5");
  EXPECT_NEAR(get("ON(WS)", "line5808_line3"), 18484.50, 0.005);
  EXPECT_NEAR(get("ON(WS)", "line5808_line7"), 0, 0.005);  // 2,483 - 15 % x 31,515.50
  province("NB");
  EXPECT_EQ(e->getDisp("line5808_line3", "ON(WS)", 0), "36,969.00");
  EXPECT_EQ(e->getDisp("line5808_line7", "ON(WS)", 0), "");
  EXPECT_EQ(e->getDisp("line3_col2_line6", "ON(WS)", 0), "299.25");
  fresh();
  EXPECT_EQ(e->getDisp("line5808_line3", "ON(WS)", 0), "36,969.00");
}

TEST_F(WorksheetTest, ChartConstantsHoldTheirPrintedRatesAndAmounts) {
  // Rates keep their printed decimals: 33.33 %, 2.6 %, 1.25 %.
  const formtest::Check checks[] = {
      {"ON(WS)", "line5808_line5", 0.15},        {"ON(WS)", "line3_col3_line4", 0.3333},
      {"ON(WS)", "line3_col2_line6", 299.25},    {"ON(WS)", "line3_col3_line6", 764.75},
      {"NT(WS)", "line6250_col1_line4", 0.026},  {"NT(WS)", "line6250_col2_line4", 0.0125},
      {"NT(WS)", "line6250_col3_line4", 0.01},   {"NT(WS)", "line6250_col2_line6", 312},
      {"NT(WS)", "line6250_col3_line2", 48000},  {"NT(WS)", "line51_line6", 100},
      {"AB(WS)", "line54_chart2_col3_line6", 600}, {"MB(WS)", "line55_col3_line6", 475},
  };
  for (const formtest::Check& c : checks) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field);
    resident(std::string(c.form).substr(0, 2));
    EXPECT_NEAR(get(c.form, c.field), c.value, 1e-9);
  }
}

TEST_F(WorksheetTest, LinesWithoutAFormulaKeepWhatTheyAreGiven) {
  resident("NL");
  born("1950");
  income("50000");
  enter("NL(WS)", "line6186_line1", "1234");
  EXPECT_NEAR(get("NL(WS)", "line6186_line1"), 1234, 0.005);
  EXPECT_NEAR(get("NL(WS)", "line5808_line7"), 2941.75, 0.005);
  resident("BC");
  enter("BC(WS)", "BC_overseas_employment_credit", "500");
  EXPECT_NEAR(get("BC(WS)", "BC_overseas_employment_credit"), 500, 0.005);
  put("S1", "line44", "10000");
  put("S1", "line350", "2000");
  put("S1", "line425", "500");
  EXPECT_NEAR(get("BC(WS)", "federal_tax_before_overseas_employment_credit"), 7500, 0.005);
  // 1,000 of tax less 800 of credits and 300 of dividend credit: 0, not -100.
  put("BC428", "line47", "1000");
  put("BC428", "line6150_1", "800");
  put("BC428", "line6152", "300");
  EXPECT_EQ(e->getText("BC_tax_before_overseas_employment_credit", "BC(WS)", 0), "0.000000");
}

}  // namespace
}  // namespace qbl::t1test
