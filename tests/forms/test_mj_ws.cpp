// The multiple-jurisdiction worksheets of Nova Scotia, Manitoba, Prince
// Edward Island, Saskatchewan, Alberta, Newfoundland and Labrador and the
// Northwest Territories: each jurisdiction's age amount, disability
// supplement and dividend tax credit on a return allocating income to it,
// read by its credit section of "T2203" and by its 428MJ; the political
// contribution charts and the Newfoundland and Labrador levy read by the
// 428MJ; the worksheets built on first use (Saskatchewan's at once); and
// every link a reader declares on a worksheet naming a field the worksheet
// has from the start. Every figure is worked out by hand in its row.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixture428mj.h"
#include "forms/provincial/worksheet.h"

namespace qbl::t1test {
namespace {

using namespace form428;

std::string ws(const std::string& code) { return code + "(WS)MJ"; }

// A return living in the jurisdiction with its income allocated to it.
class MJWorksheet : public Form428Test {
 protected:
  MJWorksheet() : Form428Test("NS", 0.005) {}
  void in(const std::string& code) {
    fresh();
    province(code);
    enter("ID", "self_employ_province", "MJ");
  }
  void allocate(const std::string& code, const char* amount = "10000") {
    copies("T2203", 1);
    enter("T2203", "column2_" + code, amount);
  }
  double num(const std::string& form, const std::string& field) { return e->getNum(field, form, 0, 0); }
  bool built(const std::string& code) { return !e->tp(0).form(ws(code))->internalField; }
  // Whether the reader's field reads the worksheet's field through a link of its own.
  bool links(const std::string& form, const std::string& field, const std::string& wsCode, const std::string& src) {
    FieldData* f = fieldOf(form, field);
    return f && f->calculationLocal.srcField.find(ws(wsCode) + "+" + src) != nullptr;
  }
};

// ---------------------------------------------------------------- the common blocks

struct Common {
  const char* code;
  // Net income 40,000, aged 65 or more: the maximum less 15 % of the income
  // above the threshold.
  double age;
  // Care expenses of 3,000 for a child with a disability: the supplement less
  // the expenses above the threshold, and the section's disability amount,
  // base plus supplement up to its cap.
  const char* disabilityLine;
  double supplement;
  double disability;
  // Taxable dividends 1,000, 400 of them other than eligible: all at the
  // first rate; 400 at the second and 600 at the first.
  double dividendAll;
  double dividendSplit;
  const char* dividendLine;  // of the 428MJ
};

const Common kCommon[] = {
    // 4,141 - 15 % x (40,000 - 30,828) = 4,141 - 1,375.80; 3,449 - (3,000 - 2,346);
    // 7,341 + 2,795; 1,000 x 8.85 %; 400 x 3.33 % + 600 x 8.85 % = 13.32 + 53.10.
    {"NS", 2765.20, "line5631", 2795, 10136, 88.50, 66.42, "line13"},
    // 3,728 - 15 % x 12,251 = 3,728 - 1,837.65; 3,605 - 888; 6,180 + 2,717;
    // 1,000 x 8 %; 400 x 0.7835 % = 3.13 + 600 x 8 % = 48.
    {"MB", 1890.35, "line5688", 2717, 8897, 80, 51.13, "line13"},
    // 3,764 - 15 % x 11,981 = 3,764 - 1,797.15; 4,019 - 646; 6,890 + 3,373;
    // 1,000 x 10.5 %; 400 x 3.05 % = 12.20 + 600 x 10.5 % = 63.
    {"PE", 1966.85, "line5630", 3373, 10263, 105, 75.20, "line13"},
    // 4,894 - 15 % x 3,570 = 4,894 - 535.50; 9,464 - 228; 9,464 + 9,236;
    // 1,000 x 10.75 %; 400 x 3.367 % = 13.47 + 600 x 10.75 % = 64.50.
    {"SK", 4358.50, "line5633", 9236, 18700, 107.50, 77.97, "line15"},
    // 5,208 - 15 % x 1,228 = 5,208 - 184.20; 10,819 - 50; 14,417 + 10,769;
    // 1,000 x 10 %; 400 x 2.19 % = 8.76 + 600 x 10 % = 60.
    {"AB", 5023.80, "line5634", 10769, 25186, 100, 68.76, "line13"},
    // 5,731 - 15 % x 8,595 = 5,731 - 1,289.25; 2,851 - 577; 6,058 + 2,274;
    // 1,000 x 5.4 %; 400 x 3.5 % = 14 + 600 x 5.4 % = 32.40.
    {"NL", 4441.75, "line5629", 2274, 8332, 54, 46.40, "line13"},
    // 6,984 - 15 % x 3,570 = 6,984 - 535.50; 4,733 - 228; 11,579 + 4,505;
    // 1,000 x 11.5 %; 400 x 6 % = 24 + 600 x 11.5 % = 69.
    {"NT", 6448.50, "line5680", 4505, 16084, 115, 93, "line13"},
};

class MJWorksheetCommon : public MJWorksheet, public ::testing::WithParamInterface<Common> {};

TEST_P(MJWorksheetCommon, AgeAmountSupplementAndDividendsReachTheSectionAndThe428MJ) {
  const Common& c = GetParam();
  const std::string code = c.code, w = ws(code), mj428 = code + "428MJ";
  in(code);
  // Aged 65 or more (the federal worksheet's base), net income 40,000.
  put("WS", "line301_line1", "7225");
  run({wages("40000")});
  ASSERT_EQ(t1("line236"), 40000);
  // A child with a disability and 3,000 of care expenses (the federal
  // worksheet's base and the expenses, then the disability amount on S1).
  put("WS", "line316_line1", "4733");
  put("WS", "line316_line2", "3000");
  put("S1", "line316", "8113");

  allocate(code);
  ASSERT_TRUE(built(code));
  EXPECT_NEAR(num(w, "line5808_line7"), c.age, 0.005);
  EXPECT_NEAR(num("T2203", code + "_line5808"), c.age, 0.005);
  EXPECT_NEAR(num(w, "line5844_line5"), c.supplement, 0.005);
  EXPECT_NEAR(num("T2203", c.disabilityLine), c.disability, 0.005);

  // The section's spouse, dependant and medical lines show on the worksheet.
  const std::pair<const char*, const char*> copied[] = {{"line5812_line1", "line5812_1"},
                                                        {"line5816_line1", "line5816_1"},
                                                        {"lineME_line2", "line5868_1"},
                                                        {"lineME_line3", "lineME"}};
  for (const auto& [mine, section] : copied) {
    SCOPED_TRACE(mine);
    EXPECT_EQ(num(w, mine), num("T2203", code + "_" + section));
  }
  EXPECT_NEAR(num(w, "lineME_line2"), 1200, 0.005);  // 3 % of 40,000

  // Once built, the worksheet follows its sources: 10,000 more income takes
  // 1,500 more off the age amount.
  run({wages("50000")});
  EXPECT_NEAR(num(w, "line5808_line7"), std::max(0.0, c.age - 1500), 0.005);
  EXPECT_NEAR(num("T2203", code + "_line5808"), std::max(0.0, c.age - 1500), 0.005);
  // Under 65, none.
  put("WS", "line301_line1", "0");
  EXPECT_EQ(num(w, "line5808_line7"), 0);
  EXPECT_EQ(num("T2203", code + "_line5808"), 0);

  // Dividends of 1,000, 400 of them other than eligible.
  enter("S4", "dividend1", "400");
  enter("S4", "dividend5", "600");
  const auto names = wsDividendNames(*ratesWS(code), Variant::MJ);
  EXPECT_NEAR(num(w, names[1]), c.dividendAll, 0.005);
  EXPECT_NEAR(num(w, names[7]), c.dividendSplit, 0.005);
  // A resident with dividends other than eligible takes the split credit.
  EXPECT_NEAR(num(mj428, c.dividendLine), c.dividendSplit, 0.005);
  // All eligible: the first rate on the whole.
  enter("S4", "dividend1", "0");
  enter("S4", "dividend5", "1000");
  EXPECT_NEAR(num(mj428, c.dividendLine), c.dividendAll, 0.005);
  EXPECT_EQ(num(w, names[7]), 0);
}

TEST_P(MJWorksheetCommon, OutsideTheProvinceTheDividendCreditIsWorkedOutButNotTaken) {
  const Common& c = GetParam();
  const std::string code = c.code;
  in("ON");
  enter("S4", "dividend1", "400");
  enter("S4", "dividend5", "600");
  allocate(code);
  const auto names = wsDividendNames(*ratesWS(code), Variant::MJ);
  EXPECT_NEAR(num(ws(code), names[7]), c.dividendSplit, 0.005);
  EXPECT_EQ(num(code + "428MJ", c.dividendLine), 0);
}

TEST_F(MJWorksheet, PartYearResidenceHalvesTheAmountsButNotTheRate) {
  in("NS");
  put("ID", "rate", "0.5");
  put("WS", "line301_line1", "7225");
  put("WS", "line316_line1", "4733");
  put("WS", "line316_line2", "2000");
  run({wages("20000")});
  allocate("NS");
  // 4,141 / 2 = 2,070.50 less 15 % x (20,000 - 30,828 / 2 = 4,586) = 687.90.
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line1"), 2070.50, 0.005);
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line3"), 15414, 0.005);
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line7"), 1382.60, 0.005);
  // 3,449 / 2 = 1,724.50 less (2,000 - 2,346 / 2 = 827).
  EXPECT_NEAR(num("NS(WS)MJ", "line5844_line5"), 897.50, 0.005);
}

TEST_F(MJWorksheet, ABankruptcyInTheYearAddsTheOtherPeriodsAndProratesTheAgeAmount) {
  in("NS");
  put("WS", "line301_line1", "7225");
  run({wages("40000")});
  allocate("NS");
  enter("APPENDIX", "inBankruptcyNetIncome", "5000");
  enter("APPENDIX", "postBankruptcyNetIncome", "3000");
  enter("APPENDIX", "preBankrupt", "X");
  enter("APPENDIX", "bankrupt_year", "2017");
  enter("APPENDIX", "bankrupt_month", "4");
  // No day yet: nothing added.
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line2"), 40000, 0.005);
  enter("APPENDIX", "bankrupt_day", "10");
  // 48,000: 4,141 - 15 % x 17,172 = 1,565.20, times this period's share.
  const double share = num("APPENDIX", "bankruptRate");
  ASSERT_GT(share, 0);
  ASSERT_LT(share, 1);
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line2"), 48000, 0.005);
  EXPECT_NEAR(num("NS(WS)MJ", "line5808_line7"), 1565.20 * share, 0.005);
  EXPECT_NEAR(num("T2203", "NS_line5808"), num("NS(WS)MJ", "line5808_line7"), 0.005);
}

std::string commonName(const ::testing::TestParamInfo<Common>& info) { return info.param.code; }
INSTANTIATE_TEST_SUITE_P(Codes, MJWorksheetCommon, ::testing::ValuesIn(kCommon), commonName);

// ---------------------------------------------------------------- the charts

struct Chart {
  const char* name;
  const char* code;
  const char* amountLine;  // typed on the 428MJ
  const char* amount;
  const char* line7;       // of the worksheet column holding the amount ("" none)
  double credit;           // that column's line 7
  const char* creditLine;  // of the 428MJ
  double taken;            // what the 428MJ takes
};

const Chart kCharts[] = {
    // 75 % of the first 400.
    {"MB 400", "MB", "line6140", "400", "line29_col1_line7", 300, "line29", 300},
    // 300 + 50 % of 350.
    {"MB 750", "MB", "line6140", "750", "line29_col2_line7", 475, "line29", 475},
    // 475 + 33.33 % of 525 = 475 + 174.98.
    {"MB 1275", "MB", "line6140", "1275", "line29_col3_line7", 649.98, "line29", 649.98},
    {"MB above the top", "MB", "line6140", "1275.01", "", 0, "line29", 650},
    // 300 + 33.33 % of 600 = 300 + 199.98.
    {"PE 1150", "PE", "line6338", "1150", "line64_col3_line7", 499.98, "line64", 499.98},
    {"PE 100", "PE", "line6338", "100", "line64_col1_line7", 75, "line64", 75},
    {"PE above the top", "PE", "line6338", "1150.01", "", 0, "line64", 500},
    {"SK 400", "SK", "line6368", "400", "line33_col1_line7", 300, "line33", 300},
    {"SK 1275", "SK", "line6368", "1275", "line33_col3_line7", 649.98, "line33", 649.98},
    // 75 % of 200; then 150 + 50 % of the 1 above it.
    {"AB chart 1 200", "AB", "line6003", "200", "line35_chart1_col1_line7", 150, "line35", 150},
    {"AB chart 1 201", "AB", "line6003", "201", "line35_chart1_col2_line7", 150.5, "line35", 150.5},
    // 600 + 33.33 % of 1,200 = 600 + 399.96.
    {"AB chart 2 2300", "AB", "line6004", "2300", "line37_chart2_col3_line7", 999.96, "line37", 999.96},
    {"AB chart 2 above the top", "AB", "line6004", "2301", "", 0, "line37", 1000},
    {"NL 550", "NL", "line6175", "550", "line31_col2_line7", 300, "line31", 300},
    {"NL 1150", "NL", "line6175", "1150", "line31_col3_line7", 499.98, "line31", 499.98},
    // 100 + 50 % of 800; the first 100 the 428MJ takes itself.
    {"NT 900", "NT", "line6255", "900", "line30_line7", 500, "line30", 500},
    {"NT 100", "NT", "line6255", "100", "", 0, "line30", 100},
};

class MJWorksheetChart : public MJWorksheet, public ::testing::WithParamInterface<Chart> {};

TEST_P(MJWorksheetChart, TheContributionLandsInOneBandAndThe428MJTakesIt) {
  const Chart& c = GetParam();
  const std::string code = c.code, w = ws(code), mj428 = code + "428MJ";
  // The charts count whatever the province of residence.
  in(code == "NS" ? "ON" : "NS");
  allocate(code);
  enter(mj428, c.amountLine, c.amount);
  if (*c.line7) EXPECT_NEAR(num(w, c.line7), c.credit, 0.005);
  // At most one column of a chart holds anything.
  double total = 0;
  for (const FieldData* f : e->tp(0).form(w)->copy(0)->fieldDatas)
    if (const std::string& n = f->fieldName;
        n.ends_with("_line7") && (n.find("_col") != std::string::npos || n == "line30_line7") &&
        !n.starts_with("line6250") && !n.starts_with("NLTDRI"))
      total += f->numValue;
  EXPECT_NEAR(total, c.credit, 0.005);
  EXPECT_NEAR(num(mj428, c.creditLine), c.taken, 0.005);
}

std::string chartName(const ::testing::TestParamInfo<Chart>& info) {
  std::string out;
  for (const char ch : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
  return out;
}
INSTANTIATE_TEST_SUITE_P(Bands, MJWorksheetChart, ::testing::ValuesIn(kCharts), chartName);

TEST_F(MJWorksheet, AChartRateTypedAsZeroGivesNoCreditAndANumber) {
  in("MB");
  allocate("MB");
  enter("MB428MJ", "line6140", "300");
  enter("MB(WS)MJ", "line29_col1_line4", "0");
  const FieldData* line7 = fieldOf("MB(WS)MJ", "line29_col1_line7");
  ASSERT_NE(line7, nullptr);
  EXPECT_EQ(line7->numValue, 0);
  EXPECT_EQ(line7->value, "0");
  EXPECT_EQ(num("MB428MJ", "line29"), 0);
}

// ---------------------------------------------------------------- the levy

struct Levy {
  const char* taxable;
  int row;  // 0: no row holds it
  double above;
  double tenth;
  double levy;
};

const Levy kLevy[] = {
    {"50000", 0, 0, 0, 0},
    // 500 above 50,000, a tenth of it.
    {"50500", 1, 500, 50, 50},
    {"55000", 1, 5000, 500, 100},
    // 500 + 500, at most 600.
    {"80000", 6, 5000, 500, 600},
    {"90000", 7, 10000, 1000, 700},
    {"600000", 17, 50000, 5000, 1700},
    {"600500", 18, 500, 50, 1750},
    {"700000", 18, 100000, 10000, 1800},
};

class MJWorksheetLevy : public MJWorksheet, public ::testing::WithParamInterface<Levy> {};

TEST_P(MJWorksheetLevy, TheRowHoldingTaxableIncomeGivesTheLevyNL428MJAdds) {
  const Levy& l = GetParam();
  in("NL");
  allocate("NL");
  put("T1", "line260", l.taxable);
  EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_line1"), std::stod(l.taxable), 0.005);
  for (int row = 1; row <= 18; ++row) {
    SCOPED_TRACE(row);
    const std::string r = std::to_string(row);
    if (row == l.row) {
      EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_col1_line" + r), std::stod(l.taxable), 0.005);
      EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_col2_line" + r), l.above, 0.005);
      EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_col3_line" + r), l.tenth, 0.005);
      EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_col4_line" + r), l.levy, 0.005);
    } else {
      EXPECT_EQ(num("NL(WS)MJ", "NLTDRI_col1_line" + r), 0);
      EXPECT_EQ(num("NL(WS)MJ", "NLTDRI_col4_line" + r), 0);
    }
  }
  EXPECT_NEAR(num("NL428MJ", "line61"), l.levy, 0.005);
}

std::string levyName(const ::testing::TestParamInfo<Levy>& info) { return std::string("Taxable") + info.param.taxable; }
INSTANTIATE_TEST_SUITE_P(Rows, MJWorksheetLevy, ::testing::ValuesIn(kLevy), levyName);

TEST_F(MJWorksheet, TheLevyCountsOnlyForAResident) {
  in("ON");
  allocate("NL");
  put("T1", "line260", "80000");
  EXPECT_NEAR(num("NL(WS)MJ", "NLTDRI_col4_line6"), 600, 0.005);
  EXPECT_EQ(num("NL428MJ", "line61"), 0);
}

// ---------------------------------------------------------------- building

TEST_F(MJWorksheet, TheWorksheetsWaitForTheirAllocationSaskatchewansIsBuiltAtOnce) {
  in("ON");
  enter("S4", "dividend5", "1000");
  // Saskatchewan's follows its sources from start-up, with nothing allocated to it.
  EXPECT_TRUE(built("SK"));
  EXPECT_EQ(num("SK(WS)MJ", "line15_line0_1"), 1000);
  EXPECT_NEAR(num("SK(WS)MJ", "line15_line0"), 107.50, 0.005);
  // The others hold their result lines only, empty, until "T2203" allocates.
  for (const char* code : {"NS", "MB", "PE", "AB", "NL", "NT"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(built(code));
    EXPECT_EQ(e->findField("line13_line0_1", ws(code), 0, 0), nullptr);
  }
  allocate("AB");
  EXPECT_TRUE(built("AB"));
  EXPECT_EQ(num("AB(WS)MJ", "line13_line0_1"), 1000);
  EXPECT_NEAR(num("AB(WS)MJ", "line13_line0"), 100, 0.005);
  EXPECT_FALSE(built("NS"));
}

TEST_F(MJWorksheet, EveryJurisdictionWithAWorksheetRowHasItsTwin) {
  for (const JurisdictionId& j : kJurisdictionIds) {
    const std::string_view form = familyForm(j.code, Family::Worksheet, Variant::MJ);
    SCOPED_TRACE(form);
    EXPECT_EQ(registeredFormType(form) != nullptr, ratesWS(j.code) != nullptr);
  }
}

TEST_F(MJWorksheet, TheFormTypesCarryTheirNumbersAndAreNeverPrinted) {
  const std::pair<const char*, const char*> numbers[] = {{"NS", "9403-D"}, {"MB", "9407-D"}, {"PE", "9402-D"},
                                                          {"SK", "9408-D"}, {"AB", "9409-D"}, {"NL", "9401-D"},
                                                          {"NT", "9412-D"}};
  in("NS");
  for (const auto& [code, number] : numbers) {
    SCOPED_TRACE(code);
    FormBase* t = e->tp(0).form(ws(code));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->formNumber, number);
    allocate(code);
    EXPECT_EQ(t->copy(0)->printNum(), -1);
  }
}

// ---------------------------------------------------------------- the readers' links

// Every link a reader declares on one of these worksheets finds its field,
// and finds it before the worksheet is built: readers link at start-up.
class UnresolvedWorksheetLinks : public SourceWatch {
 public:
  UnresolvedWorksheetLinks() { sourceWatch = this; }
  ~UnresolvedWorksheetLinks() override { sourceWatch = nullptr; }
  UnresolvedWorksheetLinks(const UnresolvedWorksheetLinks&) = delete;
  UnresolvedWorksheetLinks& operator=(const UnresolvedWorksheetLinks&) = delete;
  void read(const FieldData*, std::string_view, std::string_view, bool) override {}
  void unresolvedLink(const FormBase& type, std::string_view dest, std::string_view srcForm,
                      std::string_view srcField, bool destMissing) override {
    const std::string from(destMissing ? std::string_view(type.formName) : srcForm);
    if (from.ends_with("(WS)MJ") && kMine.contains(from.substr(0, 2)))
      missing.insert(type.formName + "." + std::string(dest) + " -> " + std::string(srcForm) + "." +
                     std::string(srcField));
  }
  void missingField(const FormData&, std::string_view) override {}
  std::set<std::string> missing;
  inline static const std::set<std::string, std::less<>> kMine = {"NS", "MB", "PE", "SK", "AB", "NL", "NT"};
};

TEST_F(MJWorksheet, EveryReadersKeyOnTheWorksheetsIsAFieldTheyHaveFromTheStart) {
  {
    UnresolvedWorksheetLinks watch;
    fresh();
    EXPECT_TRUE(watch.missing.empty()) << *watch.missing.begin();
  }
  // The readers do link them: the sections' age amounts and disability
  // amounts, the 428MJ dividend credits, charts and levy.
  for (const Common& c : kCommon) {
    SCOPED_TRACE(c.code);
    const std::string code = c.code;
    const auto names = wsDividendNames(*ratesWS(code), Variant::MJ);
    EXPECT_TRUE(links("T2203", code + "_line5808", code, "line5808_line7"));
    EXPECT_TRUE(links("T2203", c.disabilityLine, code, "line5844_line5"));
    EXPECT_TRUE(links(code + "428MJ", c.dividendLine, code, names[1]));
    EXPECT_TRUE(links(code + "428MJ", c.dividendLine, code, names[7]));
  }
  for (const Chart& c : kCharts)
    if (*c.line7) EXPECT_TRUE(links(std::string(c.code) + "428MJ", c.creditLine, c.code, c.line7)) << c.name;
  for (int row = 1; row <= 18; ++row)
    EXPECT_TRUE(links("NL428MJ", "line61", "NL", "NLTDRI_col4_line" + std::to_string(row))) << row;
  // Ontario's section shows the worksheet's medical expenses again.
  EXPECT_TRUE(links("T2203", "line5788", "ON", "lineME_line1"));
  // And they keep reading them once the worksheet is built.
  in("NS");
  allocate("NS");
  put("WS", "line301_line1", "7225");
  EXPECT_NEAR(num("T2203", "NS_line5808"), 4141, 0.005);
  put("S1", "line330", "2000");
  allocate("ON");
  EXPECT_NEAR(num("T2203", "ON_line5868"), 2000, 0.005);
  EXPECT_NEAR(num("T2203", "line5788"), 2000, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
