// The federal worksheet: the 65-or-older test, the age, pension and disability
// amounts, the social benefits repayment, the political contribution credit,
// the medical expense supplement and the instalment chart, on a real engine.
// Sources computed elsewhere (T1 lines, slip totals) are stored directly so each
// chart is checked on round figures.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {

namespace {

class WSTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { fresh(); }

  // A new engine over the shipped data, as at the end of start-up.
  void fresh() {
    e.reset();
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
  }

  // The forms of the list that have no class yet, by name.
  static std::string missing(std::initializer_list<std::string_view> forms) {
    std::string out;
    for (std::string_view f : forms)
      if (!registeredFormType(f)) out += (out.empty() ? "" : ", ") + std::string(f);
    return out;
  }

  FieldData* fieldOf(std::string_view form, std::string_view field, int copy, int ret) {
    FieldData* f = e->findField(field, form, copy, ret);
    if (!f) ADD_FAILURE() << "form " << form << " has no field " << field;
    return f;
  }
  // Types a value as a user does.
  void enter(std::string_view form, std::string_view field, std::string_view text, int ret = 0) {
    if (FieldData* f = fieldOf(form, field, 0, ret)) {
      const EntryResult r = e->enterValue(*f, text);
      EXPECT_TRUE(r.accepted) << form << " " << field << " refused \"" << text << "\": " << r.message;
    }
  }
  // Stores a value as the form that computes it would.
  void put(std::string_view form, std::string_view field, std::string_view text, int ret = 0, int copy = 0) {
    if (FieldData* f = fieldOf(form, field, copy, ret)) f->setFieldValue(text);
  }
  double ws(std::string_view field, int ret = 0) { return e->getNum(field, "WS", 0, ret); }
};

#define WS_NEEDS(...)                                                         \
  do {                                                                        \
    const std::string gone = missing({__VA_ARGS__});                          \
    if (!gone.empty()) GTEST_SKIP() << "waiting for form(s) " << gone;        \
  } while (0)

// Every worksheet field that reads sources has its calculation method.
TEST_F(WSTest, EveryComputedFieldHasItsMethod) {
  const FormData* ws = e->tp(0).form("WS")->copy(0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->fieldDatas.size(), 94u);
  int computed = 0;
  for (const FieldData* f : ws->fieldDatas) {
    if (!f->isComputed()) continue;
    ++computed;
    EXPECT_NE(ws->calcTable().find(f->fieldName + "_cal"), nullptr) << f->fieldName;
  }
  EXPECT_GT(computed, 0);
}

// Every source the worksheet reads is found on its form: a renamed field would
// leave a chart line that never recomputes.
TEST_F(WSTest, EverySourceIsFound) {
  WS_NEEDS("ID", "T1", "S1", "S3", "APPENDIX", "T4A(OAS)", "T4E", "T4A", "T4RSP");
  const FormData* ws = e->tp(0).form("WS")->copy(0);
  std::size_t links = 0;
  int computed = 0;
  std::string found;
  for (const FieldData* f : ws->fieldDatas) {
    links += f->calculationLocal.srcField.size();
    computed += f->isComputed() ? 1 : 0;
    for (const auto& [key, src] : f->calculationLocal.srcField) found += f->fieldName + " <- " + key + "\n";
  }
  EXPECT_EQ(computed, 80);
  EXPECT_EQ(links, 154u) << found;
}

// 65 or older at the end of 2017 means born in 1952 or earlier; the rate on ID
// prorates the amount, and a rate of 0 also answers "not 65".
TEST_F(WSTest, SixtyFiveOrOlderTest) {
  WS_NEEDS("ID");
  struct Row {
    const char* year;
    const char* month;
    const char* day;
    const char* rate;
    double line1;
  };
  const Row rows[] = {
      {"1952", "12", "31", "1", 7225},       // turns 65 on December 31
      {"1953", "1", "1", "1", 0},            // still 64
      {"1940", "6", "15", "1", 7225},
      {"", "", "", "1", 0},                  // no birth date
      {"1952", "12", "31", "0", 0},          // rate 0
      {"1952", "12", "31", "0.5", 3612.50},  // part-year resident
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.year) + "-" + r.month + "-" + r.day + " rate " + r.rate);
    fresh();
    enter("ID", "DOB_year", r.year);
    enter("ID", "DOB_month", r.month);
    enter("ID", "DOB_day", r.day);
    put("ID", "rate", r.rate);
    EXPECT_DOUBLE_EQ(ws("line301_line1"), r.line1);
    EXPECT_EQ(ws("line301_line1") != 0, r.line1 != 0);
  }
}

// The age test decides whether T1 line 113 takes the Old Age Security pension.
TEST_F(WSTest, OldAgeSecurityFollowsTheAgeTest) {
  WS_NEEDS("ID", "T1", "T4A(OAS)");
  enter("T4A(OAS)", "box18", "7000");
  enter("ID", "DOB_year", "1952");
  EXPECT_DOUBLE_EQ(e->getNum("line113", "T1"), 7000);
  EXPECT_DOUBLE_EQ(ws("line235_line1"), 7000);
  enter("ID", "DOB_year", "1953");
  EXPECT_DOUBLE_EQ(e->getNum("line113", "T1"), 0);
  EXPECT_DOUBLE_EQ(ws("line235_line1"), 0);
}

// Age amount: 7,225 less 15 % of net income above 36,430, both prorated by the rate.
TEST_F(WSTest, AgeAmount) {
  WS_NEEDS("ID", "T1", "APPENDIX");
  struct Row {
    const char* netIncome;
    const char* rate;
    double line4, line5, line6;
  };
  const Row rows[] = {
      {"50000", "1", 13570, 2035.50, 5189.50},
      {"36430", "1", 0, 0, 7225},
      {"20000", "1", 0, 0, 7225},
      {"84596.67", "1", 48166.67, 7225, 0},  // 15 % of 48,166.67 rounds to 7,225.00
      {"100000", "1", 63570, 9535.50, 0},
      // half a year: 3,612.50 less 15 % of (30,000 - 18,215)
      {"30000", "0.5", 11785, 1767.75, 1844.75},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("net income ") + r.netIncome + " rate " + r.rate);
    fresh();
    enter("ID", "DOB_year", "1950");
    put("ID", "rate", r.rate);
    put("T1", "line236", r.netIncome);
    EXPECT_DOUBLE_EQ(ws("line301_line4"), r.line4);
    EXPECT_DOUBLE_EQ(ws("line301_line5"), r.line5);
    EXPECT_DOUBLE_EQ(ws("line301_line6"), r.line6);
  }
}

// A pre-bankruptcy return adds the in- and post-bankruptcy net incomes, but only
// with a complete bankruptcy date in the tax year.
TEST_F(WSTest, AgeAmountOfAPreBankruptcyReturn) {
  WS_NEEDS("ID", "T1", "APPENDIX");
  struct Row {
    const char* year;
    const char* month;
    const char* day;
    double line2;
  };
  const Row rows[] = {
      {"2017", "6", "15", 45000},
      {"2017", "6", "", 30000},
      {"2017", "", "15", 30000},
      {"2016", "6", "15", 30000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.year) + "-" + r.month + "-" + r.day);
    fresh();
    enter("APPENDIX", "inBankruptcyNetIncome", "10000");
    enter("APPENDIX", "postBankruptcyNetIncome", "5000");
    enter("APPENDIX", "bankrupt_year", r.year);
    enter("APPENDIX", "bankrupt_month", r.month);
    enter("APPENDIX", "bankrupt_day", r.day);
    enter("APPENDIX", "preBankrupt", "X");
    put("T1", "line236", "30000");
    EXPECT_DOUBLE_EQ(ws("line301_line2"), r.line2);
  }
}

// Social benefits repayment: 15 % of adjusted net income above 74,788, at most
// the Old Age Security pension kept, plus the employment insurance to repay.
TEST_F(WSTest, SocialBenefitsRepayment) {
  WS_NEEDS("T1");
  struct Row {
    const char* line234;
    const char* oas;
    const char* uccb;       // line 117, taken out
    const char* uccbRepaid; // line 213, added back
    double line15, line17, line18, line21;
  };
  const Row rows[] = {
      {"80000", "10000", "0", "0", 80000, 5212, 781.80, 781.80},
      {"80000", "500", "0", "0", 80000, 5212, 781.80, 500},
      {"70000", "10000", "0", "0", 70000, 0, 0, 0},
      {"74788", "10000", "0", "0", 74788, 0, 0, 0},
      {"80000", "10000", "1000", "200", 79200, 4412, 661.80, 661.80},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("line 234 ") + r.line234 + " OAS " + r.oas);
    fresh();
    put("T1", "line113", r.oas);
    put("T1", "line117", r.uccb);
    put("T1", "line213", r.uccbRepaid);
    put("T1", "line234", r.line234);
    EXPECT_DOUBLE_EQ(ws("line235_line15"), r.line15);
    EXPECT_DOUBLE_EQ(ws("line235_line17"), r.line17);
    EXPECT_DOUBLE_EQ(ws("line235_line18"), r.line18);
    EXPECT_DOUBLE_EQ(ws("line235_line21"), r.line21);
  }
}

// Old Age Security already recovered at source (box 20) is not asked for twice;
// employment insurance benefits to repay are taken out of income and repaid in full.
TEST_F(WSTest, SocialBenefitsRepaymentWithSlips) {
  WS_NEEDS("T1", "T4A(OAS)", "T4E");
  enter("T4A(OAS)", "box20", "9500");
  put("T4E", "repay_eng_line4", "300");
  put("T1", "line113", "10000");
  put("T1", "line234", "80000");
  EXPECT_DOUBLE_EQ(ws("line235_line5"), 500);
  // 80,000 - 300 = 79,700; 15 % of 4,912 = 736.80, more than the 500 left.
  EXPECT_DOUBLE_EQ(ws("line235_line17"), 4912);
  EXPECT_DOUBLE_EQ(ws("line235_line19"), 500);
  EXPECT_DOUBLE_EQ(ws("line235_line21"), 800);
}

// Political contribution credit: 75 % of the first 400, 50 % of the next 350,
// 33.33 % of the rest up to 1,275, where it reaches 649.98.
TEST_F(WSTest, PoliticalContributionCredit) {
  WS_NEEDS("S1");
  struct Row {
    const char* contributions;
    double col1, col2, col3;
  };
  const Row rows[] = {
      {"0", 0, 0, 0},      {"100", 75, 0, 0},         {"400", 300, 0, 0},
      {"500", 0, 350, 0},  {"750", 0, 475, 0},        {"1000", 0, 0, 558.33},
      {"1275", 0, 0, 649.98}, {"1275.01", 0, 0, 0},      {"5000", 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("contributions ") + r.contributions);
    fresh();
    put("S1", "line409", r.contributions);
    EXPECT_DOUBLE_EQ(ws("line410_col1_line7"), r.col1);
    EXPECT_DOUBLE_EQ(ws("line410_col2_line7"), r.col2);
    EXPECT_DOUBLE_EQ(ws("line410_col3_line7"), r.col3);
  }
}

// A contribution that moves to another band empties the column it leaves.
TEST_F(WSTest, PoliticalContributionChangesBand) {
  WS_NEEDS("S1");
  put("S1", "line409", "300");
  EXPECT_DOUBLE_EQ(ws("line410_col1_line7"), 225);
  put("S1", "line409", "900");
  EXPECT_DOUBLE_EQ(ws("line410_col1_line7"), 0);
  EXPECT_DOUBLE_EQ(ws("line410_col3_line7"), 525);
}

// Disability supplement for a person under 18 at the end of 2017 (born 2000 or
// later), less care expenses above 2,772; both figures prorated by the rate.
TEST_F(WSTest, DisabilitySupplement) {
  WS_NEEDS("ID", "S1");
  struct Row {
    const char* year;
    const char* claim;
    const char* care;
    const char* rate;
    double line1, line5;
  };
  const Row rows[] = {
      {"2000", "X", "", "1", 4733, 4733},
      {"1999", "X", "", "1", 0, 0},
      {"2000", "", "", "1", 0, 0},
      {"", "X", "", "1", 0, 0},
      {"2000", "X", "3000", "1", 4733, 4505},     // 228 above 2,772
      {"2000", "X", "10000", "1", 4733, 0},
      {"2000", "X", "3000", "0.5", 2366.50, 752.50},  // 1,614 above 1,386
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("born ") + r.year + " claim '" + r.claim + "' care " + r.care + " rate " + r.rate);
    fresh();
    put("ID", "rate", r.rate);
    enter("ID", "DOB_year", r.year);
    enter("S1", "claim316", r.claim);
    enter("WS", "line316_line2", r.care);
    EXPECT_DOUBLE_EQ(ws("line316_line1"), r.line1);
    EXPECT_DOUBLE_EQ(ws("line316_line5"), r.line5);
  }
}

// Pension income amount: line 115 less the foreign pension parts deducted again
// on line 256 and the amounts the preparer takes out.
TEST_F(WSTest, PensionIncomeAmount) {
  WS_NEEDS("T1", "APPENDIX");
  enter("APPENDIX", "line115_1", "1000");    // 15 % deducted: 150
  enter("APPENDIX", "line115_1_1", "1000");  // 50 % deducted: 500
  enter("WS", "line314_line3", "100");
  put("T1", "line115", "5000");
  put("T1", "line115_under65", "1200");
  EXPECT_DOUBLE_EQ(ws("line314_line5"), 750);
  EXPECT_DOUBLE_EQ(ws("line314_lineA"), 4250);
  EXPECT_DOUBLE_EQ(ws("line314_lineA_1"), 450);
  enter("WS", "line314_line4", "10000");
  EXPECT_DOUBLE_EQ(ws("line314_lineA"), 0);
  EXPECT_DOUBLE_EQ(ws("line314_lineA_1"), 0);
}

// Refundable medical expense supplement: 25 % of the medical and disability
// supports amounts (at most 1,203), less 5 % of family income above 26,644.
TEST_F(WSTest, MedicalExpenseSupplement) {
  WS_NEEDS("T1", "S1");
  struct Row {
    const char* netIncome;
    const char* line215;
    const char* line332;
    double line13, line14, line15, line16;
  };
  const Row rows[] = {
      {"30000", "2000", "0", 3356, 500, 167.80, 332.20},
      {"30000", "0", "2000", 3356, 500, 167.80, 332.20},
      {"30000", "4812", "0", 3356, 1203, 167.80, 1035.20},
      {"30000", "3000", "3000", 3356, 1203, 167.80, 1035.20},
      {"26644", "2000", "0", 0, 500, 0, 500},
      {"40000", "2000", "0", 13356, 500, 667.80, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("net income ") + r.netIncome + " line 215 " + r.line215 + " line 332 " + r.line332);
    fresh();
    put("T1", "line215", r.line215);
    put("S1", "line332", r.line332);
    put("T1", "line236", r.netIncome);
    EXPECT_DOUBLE_EQ(ws("line452_line13"), r.line13);
    EXPECT_DOUBLE_EQ(ws("line452_line14"), r.line14);
    EXPECT_DOUBLE_EQ(ws("line452_line15"), r.line15);
    EXPECT_DOUBLE_EQ(ws("line452_line16"), r.line16);
  }
}

// On joint returns the spouse's net income joins the family income; each
// return's worksheet reads its own T1.
TEST_F(WSTest, MedicalExpenseSupplementOfACouple) {
  WS_NEEDS("ID", "T1", "S1");
  e->addSpouseReturn();
  put("T1", "line215", "2000", 0);
  put("T1", "line236", "20000", 0);
  put("T1", "line236", "10000", 1);
  EXPECT_DOUBLE_EQ(ws("line452_line1", 0), 20000);
  EXPECT_DOUBLE_EQ(ws("line452_line1", 1), 10000);
  EXPECT_DOUBLE_EQ(ws("line452_line3", 0), 30000);
  EXPECT_DOUBLE_EQ(ws("line452_line16", 0), 332.20);
}

// Instalment chart: tax less the credits that count, by province of residence.
TEST_F(WSTest, InstalmentChart) {
  WS_NEEDS("ID", "T1");
  struct Row {
    const char* province;
    const char* credits;  // line 482
    double line1, line3, line5;
  };
  const Row rows[] = {
      {"ON", "2000", 8000, 650, 6650},  // 5,000 + 3,000; credits 2,000 less 100 + 50 + 500
      {"YT", "2000", 8100, 650, 6750},  // Yukon adds line 432
      {"QC", "2000", 7500, 500, 6000},  // line 428_QC; credits 2,000 less 200 + 300
      {"ON", "9000", 8000, 650, -350},  // credits above the tax
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + " credits " + r.credits);
    fresh();
    enter("ID", "dec31_province", r.province);
    enter("T1", "line476", "500");
    enter("T1", "line476_QC", "300");
    put("T1", "line420", "5000");
    put("T1", "line428", "3000");
    put("T1", "line428_QC", "2500");
    put("T1", "line432", "100");
    put("T1", "line448", "100");
    put("T1", "line450", "50");
    put("T1", "line451_QC", "200");
    put("T1", "line482", r.credits);
    EXPECT_DOUBLE_EQ(ws("instalment_line1"), r.line1);
    EXPECT_DOUBLE_EQ(ws("instalment_line3"), r.line3);
    EXPECT_DOUBLE_EQ(ws("instalment_line5"), r.line5);
  }
}

// Moving to or from Quebec recomputes the credits left out.
TEST_F(WSTest, InstalmentChartFollowsTheProvince) {
  WS_NEEDS("ID", "T1");
  enter("ID", "dec31_province", "ON");
  enter("T1", "line476", "500");
  enter("T1", "line476_QC", "300");
  EXPECT_DOUBLE_EQ(ws("instalment_line3"), 500);
  enter("ID", "dec31_province", "QC");
  EXPECT_DOUBLE_EQ(ws("instalment_line3"), 300);
  enter("ID", "dec31_province", "ON");
  EXPECT_DOUBLE_EQ(ws("instalment_line3"), 500);
}

}  // namespace
}  // namespace qbl
