// The multiple-jurisdiction worksheets with lines of their own: Ontario's
// (the minimum tax block and the health premium chart ON428MJ picks from),
// Nunavut's (the common blocks, its dividend credit taken wherever the person
// lives), Yukon's (medical expenses, dividends and the contribution chart
// only), British Columbia's and New Brunswick's (the common blocks and their
// contribution charts): what "T2203" and the 428MJ forms take of them, their
// pages and when they are built. Every figure is worked out by hand.
#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class OwnWorksheets : public Form428MJTest {
 protected:
  OwnWorksheets() : Form428MJTest("ON", 0.005) {}
  // The worksheets wait for an allocation to be built: none is in use yet.
  void open() override { Form428Test::open(); }
  void allocate(const std::string& code) {
    enter("ID", "self_employ_province", "MJ");
    copies("T2203", 1);
    enter("T2203", "column2_" + code, "10000");
  }
  double num(const std::string& form, const std::string& field) { return e->getNum(field, form, 0, 0); }
  FormBase* type(const std::string& form) { return e->tp(0).form(form); }
  // Whether the reader's field reads the worksheet's field through a link of its own.
  bool links(const std::string& form, const std::string& field, const std::string& ws, const std::string& src) {
    FieldData* f = fieldOf(form, field);
    return f && f->calculationLocal.srcField.find(ws + "+" + src) != nullptr;
  }
};
using OwnWorksheetCases = Cases<OwnWorksheets>;

// A name made at run time, kept for the steps that point at it.
const char* kept(std::string s) {
  static std::deque<std::string> names;
  return names.emplace_back(std::move(s)).c_str();
}

// A person filing with income in several jurisdictions.
Step multiple() { return typeIn("ID", "self_employ_province", "MJ"); }
// Aged 65 or more at the end of the year: born in 1952.
std::vector<Step> born1952() {
  return {typeIn("ID", "DOB_year", "1952"), typeIn("ID", "DOB_month", "3"), typeIn("ID", "DOB_day", "10")};
}
// "T2203" allocates 10,000 of income to the jurisdiction of this column.
std::vector<Step> allocated(const char* column) { return {copiesOf("T2203", 1), typeIn("T2203", column, "10000")}; }

// A child with a disability and 3,000 of care expenses: the federal
// worksheet's base and the expenses, and the disability amount on Schedule 1.
std::vector<Step> childCare() {
  return {store("WS", "line316_line1", "4733"), store("WS", "line316_line2", "3000"), store("S1", "line316", "8113")};
}
// Taxable dividends of 1,000, 400 of them other than eligible.
std::vector<Step> dividends() { return {typeIn("S4", "dividend1", "400"), typeIn("S4", "dividend5", "600")}; }

std::vector<Case> cases() {
  std::vector<Case> out;

  // ---- Ontario

  // 50,000 - 36,969 = 13,031 at 15 % = 1,954.65 off 4,966.
  out.push_back({"Ontario age amount of a person born in 1952 with net income 50,000",
                 born1952() + std::vector<Step>{multiple(), wages("50000")} + allocated("column2_ON") +
                     std::vector<Step>{holds("T1", "line236", 50000), holds("ON(WS)MJ", "line5808_line4", 13031),
                                       holds("ON(WS)MJ", "line5808_line6", 1954.65),
                                       holds("ON(WS)MJ", "line5808_line7", 3011.35),
                                       holds("T2203", "ON_line5808", 3011.35),
                                       // At 36,969 or less the whole amount.
                                       typeIn("T4", "box14", "36969"), holds("ON(WS)MJ", "line5808_line7", 4966),
                                       holds("T2203", "ON_line5808", 4966)}});
  out.push_back({"no Ontario age amount for a person born in 1953",
                 std::vector<Step>{typeIn("ID", "DOB_year", "1953"), multiple(), wages("20000")} +
                     allocated("column2_ON") +
                     std::vector<Step>{holdsExactly("ON(WS)MJ", "line5808_line1", 0),
                                       holdsExactly("ON(WS)MJ", "line5808_line7", 0),
                                       holdsExactly("T2203", "ON_line5808", 0)}});
  // 4,793 less the 193 of expenses above 2,807; the section adds it to
  // 8,217: 12,817, under the cap of 13,010.
  out.push_back({"Ontario supplement for a child with care expenses",
                 std::vector<Step>{multiple()} + allocated("column2_ON") + childCare() +
                     std::vector<Step>{holds("ON(WS)MJ", "line5844_line5", 4600), holds("T2203", "line5632", 12817)}});
  // 10 % of 1,000; 400 x 4.2863 % = 17.15 and 600 x 10 % = 60.
  out.push_back({"Ontario dividend credit, taken by a resident",
                 std::vector<Step>{multiple()} + allocated("column2_ON") + dividends() +
                     std::vector<Step>{holds("ON(WS)MJ", "line13_line0", 100), holds("ON(WS)MJ", "line13_line6", 77.15),
                                       holds("ON428MJ", "line13", 77.15), livesIn("BC"),
                                       holds("ON(WS)MJ", "line13_line6", 77.15), holdsExactly("ON428MJ", "line13", 0)}});
  // The section's medical lines show on the worksheet: 2,500 of expenses
  // less 3 % of 40,000; the section's line 5788 takes the first of them back.
  out.push_back({"Ontario medical expense lines from the section",
                 std::vector<Step>{multiple(), wages("40000")} + allocated("column2_ON") +
                     std::vector<Step>{store("S1", "line330", "2500"), holds("T2203", "ON_line5868_1", 1200),
                                       holds("ON(WS)MJ", "lineME_line1", 2500),
                                       holds("ON(WS)MJ", "lineME_line2", 1200),
                                       holds("ON(WS)MJ", "lineME_line3", 1300), holds("T2203", "line5788", 2500)}});

  // The minimum tax block. Half the income allocated to Ontario, 3,000 of
  // federal additional tax and 10,000 of Ontario tax: 33.67 % is 1,010.10,
  // half of it 505.05. With it the tax is 11,010.10: surtax 20 % x 6,454.10
  // = 1,290.82 and 36 % x 5,179.10 = 1,864.48, 3,155.30 in all, 565.66 above
  // the 2,589.64 the tax alone bears (1,088.80 + 1,500.84); half of it
  // 282.83. 505.05 + 282.83 = 787.88.
  out.push_back({"Ontario additional tax for minimum tax purposes",
                 std::vector<Step>{multiple()} + allocated("column2_ON") +
                     std::vector<Step>{store("T2203", "column5_ON", "50"), store("T691", "line95", "3000"),
                                       store("ON428MJ", "line26", "10000"), holds("ON428MJ", "line29", 2589.64),
                                       holds("ON(WS)MJ", "line35_line1", 1010.10),
                                       holds("ON(WS)MJ", "line35_line2", 0.5),
                                       holds("ON(WS)MJ", "line35_line3", 505.05),
                                       holds("ON(WS)MJ", "line35_line5", 10000),
                                       holds("ON(WS)MJ", "line35_line7", 1290.82),
                                       holds("ON(WS)MJ", "line35_line8", 1864.48),
                                       holds("ON(WS)MJ", "line35_line10", 2589.64),
                                       holds("ON(WS)MJ", "line35_line11", 565.66),
                                       holds("ON(WS)MJ", "line35_line13", 282.83),
                                       holds("ON(WS)MJ", "line35_line14", 787.88), holds("ON428MJ", "line35", 787.88),
                                       // Without minimum tax nothing is taken from ON428MJ.
                                       store("T691", "line95", "0"), holdsExactly("ON(WS)MJ", "line35_line5", 0),
                                       holdsExactly("ON(WS)MJ", "line35_line10", 0),
                                       holdsExactly("ON(WS)MJ", "line35_line14", 0),
                                       holdsExactly("ON428MJ", "line35", 0)}});

  // ---- the health premium chart: each row at its band's top, and a cent
  // above it, where the premium is flat (ON428MJ takes it itself).
  struct Premium {
    const char* taxable;
    const char* row;  // the row's result; nullptr: every row is 0
    double premium;   // ON428MJ line49
  };
  const Premium premiums[] = {
      {"20000", nullptr, 0},
      {"25000", "OHP_line1_col3", 300},
      {"25000.01", nullptr, 300},
      {"38500", "OHP_line2_col4", 450},
      {"48600", "OHP_line3_col4", 600},
      {"72600", "OHP_line4_col4", 750},
      {"200600", "OHP_line5_col4", 900},
      {"200600.01", nullptr, 900},
  };
  for (const Premium& p : premiums) {
    std::vector<Step> steps = std::vector<Step>{multiple()} + allocated("column2_ON");
    steps.push_back(taxable(p.taxable));
    for (const char* result : {"OHP_line1_col3", "OHP_line2_col4", "OHP_line3_col4", "OHP_line4_col4", "OHP_line5_col4"})
      if (p.row && std::string_view(result) == p.row)
        steps.push_back(holds("ON(WS)MJ", result, p.premium));
      else
        steps.push_back(holdsExactly("ON(WS)MJ", result, 0));
    steps.push_back(holds("ON428MJ", "line49", p.premium));
    out.push_back({std::string("Ontario health premium on taxable income ") + p.taxable, steps});
  }
  // 21,000: 1,000 above 20,000 at 6 %. Worked out for a non-resident too,
  // who pays none.
  out.push_back({"Ontario health premium rows of a non-resident",
                 std::vector<Step>{multiple()} + allocated("column2_ON") +
                     std::vector<Step>{taxable("21000"), holds("ON(WS)MJ", "OHP_line1_col2", 1000),
                                       holds("ON(WS)MJ", "OHP_line1_col3", 60), holds("ON428MJ", "line49", 60),
                                       livesIn("AB"), holds("ON(WS)MJ", "OHP_line1_col3", 60),
                                       holdsExactly("ON428MJ", "line49", 0)}});

  // ---- the common blocks of Nunavut, British Columbia and New Brunswick:
  // aged 65 or more with wages of 40,000 and taxable dividends of 1,000, 400
  // of them other than eligible (net income 41,000), and a child's care
  // expenses of 3,000.
  struct Common {
    const char* code;
    double age;
    const char* ageLine;
    double supplement;
    const char* disabilityLine;
    double disability;
    double dividendAll, dividendSplit;
  };
  const Common common[] = {
      // 9,846 - 15 % x 4,570; 4,733 - 228, 13,128 + 4,505; 5.51 %;
      // 400 x 2.91 % = 11.64 + 600 x 5.51 % = 33.06.
      {"NU", 9160.50, "NU_line5808", 4505, "line5681", 17633, 55.10, 44.70},
      // 4,578 - 15 % x 6,925; 4,467 - 407, 7,656 + 4,060; 10 %;
      // 400 x 2.18 % = 8.72 + 60.
      {"BC", 3539.25, "BC_line5808", 4060, "line5635", 11716, 100, 68.72},
      // 4,831 - 15 % x 5,032; 4,673 - 263, 8,011 + 4,410; 14 %;
      // 400 x 3.245 % = 12.98 + 600 x 14 % = 84.
      {"NB", 4076.20, "NB_line5808", 4410, "line5933", 12421, 140, 96.98},
  };
  for (const Common& c : common) {
    const std::string code = c.code;
    const std::string w = code + "(WS)MJ", tax = code + "428MJ";
    const char* ws = kept(w);
    const char* mj428 = kept(tax);
    out.push_back({code + " common blocks",
                   std::vector<Step>{livesIn(c.code), multiple(), store("WS", "line301_line1", "7225"),
                                     wages("40000")} +
                       allocated(kept("column2_" + code)) + childCare() + dividends() +
                       std::vector<Step>{holds(ws, "line5808_line7", c.age), holds("T2203", c.ageLine, c.age),
                                         holds(ws, "line5844_line5", c.supplement),
                                         holds("T2203", c.disabilityLine, c.disability),
                                         holds(ws, "lineME_line2", 1230), holds(ws, "line13_line0", c.dividendAll),
                                         holds(ws, "line13_line6", c.dividendSplit),
                                         holds(mj428, "line13", c.dividendSplit)}});
  }
  // Nunavut's 428MJ takes the credit wherever the person lives.
  out.push_back({"Nunavut dividend credit of a non-resident",
                 std::vector<Step>{livesIn("AB"), multiple()} + allocated("column2_NU") + dividends() +
                     std::vector<Step>{holds("NU428MJ", "line13", 44.70)}});

  // ---- Yukon: medical expenses and dividends only. 3 % of 41,000; 15 %;
  // 400 x 3.14 % = 12.56 + 600 x 15 % = 90.
  out.push_back({"Yukon medical expense and dividend lines",
                 std::vector<Step>{livesIn("YT"), multiple(), wages("40000")} + allocated("column2_YT") + dividends() +
                     std::vector<Step>{holds("YT(WS)MJ", "lineME_line2", 1230),
                                       holds("YT(WS)MJ", "line13_line0", 150),
                                       holds("YT(WS)MJ", "line13_line6", 102.56), holds("YT428MJ", "line13", 102.56),
                                       livesIn("ON"), holdsExactly("YT428MJ", "line13", 0)}});

  // ---- the political contribution charts, counted wherever the person lives.
  struct Chart {
    const char* code;
    const char* form428;
    const char* amountLine;
    const char* chart;  // the worksheet's prefix of the chart's fields
    const char* creditLine;
  };
  const Chart bc = {"BC", "BC428MJ", "line6040", "line43", "line43"};
  const Chart nb = {"NB", "NB428MJ", "line6155", "line52", "line52"};
  const Chart yt = {"YT", "YT428MJ", "line6385", "line31", "line31"};
  struct Band {
    const Chart& chart;
    const char* amount;
    int column;     // the column holding the amount; 0: none
    double credit;  // its line 7
    double taken;   // the 428MJ's credit line
  };
  const Band bands[] = {
      // 75 % of 100; 75 + 50 % of 1; 75 + 50 % of 450; 300 + 33.33 % of 1
      // (0.33); 300 + 33.33 % of 600 = 300 + 199.98; above 1,150 the form's 500.
      {bc, "100", 1, 75, 75},
      {bc, "101", 2, 75.50, 75.50},
      {bc, "550", 2, 300, 300},
      {bc, "551", 3, 300.33, 300.33},
      {bc, "1150", 3, 499.98, 499.98},
      {bc, "1151", 0, 0, 500},
      // 75 % of 200; 150 + 50 % of 1; 150 + 175; 325 + 0.33; 325 + 33.33 % of
      // 525 = 325 + 174.98; above 1,075 the form's 500.
      {nb, "200", 1, 150, 150},
      {nb, "201", 2, 150.50, 150.50},
      {nb, "550", 2, 325, 325},
      {nb, "551", 3, 325.33, 325.33},
      {nb, "1075", 3, 499.98, 499.98},
      {nb, "1076", 0, 0, 500},
      // 75 % of 400; 300 + 50 % of 350; 475 + 33.33 % of 525 = 475 + 174.98;
      // above 1,275 the form's 650.
      {yt, "400", 1, 300, 300},
      {yt, "750", 2, 475, 475},
      {yt, "1275", 3, 649.98, 649.98},
      {yt, "1276", 0, 0, 650},
  };
  for (const Band& b : bands) {
    const Chart& c = b.chart;
    const std::string code = c.code;
    const char* ws = kept(code + "(WS)MJ");
    std::vector<Step> steps = std::vector<Step>{multiple()} + allocated(kept("column2_" + code));
    steps.push_back(typeIn(c.form428, c.amountLine, b.amount));
    for (int col = 1; col <= 3; ++col) {
      const char* line7 = kept(std::string(c.chart) + "_col" + std::to_string(col) + "_line7");
      steps.push_back(col == b.column ? holds(ws, line7, b.credit) : holdsExactly(ws, line7, 0));
    }
    steps.push_back(holds(c.form428, c.creditLine, b.taken));
    out.push_back({code + " political contributions of " + b.amount, steps});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(OwnWorksheets, OwnWorksheetCases, ::testing::ValuesIn(cases()), caseName);
TEST_P(OwnWorksheetCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }

// Each form's number, its fields before and after its first use, and the
// fields with a method (every one but the rates and the chart's constants).
struct Shape {
  const char* form;
  const char* number;
  std::size_t built, whole;
  int methods;
};
constexpr Shape kShapes[] = {
    {"ON(WS)MJ", "9406-D", 16, 70, 69}, {"NU(WS)MJ", "9414-D", 7, 31, 30}, {"YT(WS)MJ", "9411-D", 6, 36, 23},
    {"BC(WS)MJ", "9410-D", 10, 52, 42}, {"NB(WS)MJ", "9404-D", 10, 52, 42},
};

TEST_F(OwnWorksheets, BuiltOnFirstUseWithTheirNumbersAndNeverPrinted) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.form);
    FormBase* t = type(s.form);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->formNumber, s.number);
    FormData* c = t->copy(0);
    EXPECT_TRUE(t->internalField);
    EXPECT_EQ(c->fieldDatas.size(), s.built);
    allocate(std::string(s.form, 2));
    EXPECT_FALSE(t->internalField);
    EXPECT_EQ(c->fieldDatas.size(), s.whole);
    int withMethod = 0;
    for (const FieldData* f : c->fieldDatas) {
      const bool hasMethod = c->calcTable().find(f->fieldName + "_cal") != nullptr;
      withMethod += hasMethod;
      EXPECT_EQ(hasMethod, f->isComputed()) << f->fieldName;
    }
    EXPECT_EQ(withMethod, s.methods);
    EXPECT_EQ(c->printNum(), -1);
  }
}

// Before its first use a worksheet follows nothing: its result lines stay
// empty while the dividends change; once "T2203" allocates to New Brunswick
// it works them out and keeps following them.
TEST_F(OwnWorksheets, AWorksheetFollowsItsSourcesOnlyOnceBuilt) {
  enter("ID", "self_employ_province", "MJ");
  enter("S4", "dividend5", "1000");
  EXPECT_EQ(num("NB(WS)MJ", "line13_line0"), 0);
  EXPECT_EQ(e->findField("line13_line0_1", "NB(WS)MJ", 0, 0), nullptr);
  allocate("NB");
  EXPECT_NEAR(num("NB(WS)MJ", "line13_line0"), 140, 0.005);
  enter("S4", "dividend5", "2000");
  EXPECT_NEAR(num("NB(WS)MJ", "line13_line0"), 280, 0.005);
  // Nothing reads New Brunswick's contributions but its own chart.
  enter("NB428MJ", "line6155", "300");
  EXPECT_NEAR(num("NB(WS)MJ", "line52_col2_line7"), 200, 0.005);
  allocate("NU");
  EXPECT_EQ(e->findField("line52_col2_line7", "NU(WS)MJ", 0, 0), nullptr);
}

// The pages the fields stand on, and which are there before the first use.
struct Placed {
  const char* form;
  const char* field;
  int page;
  bool fromTheStart;
};
constexpr Placed kPlaced[] = {
    {"ON(WS)MJ", "line5808_line7", 1, true},    {"ON(WS)MJ", "line5816_line2", 1, false},
    {"ON(WS)MJ", "lineME_line1", 2, true},      {"ON(WS)MJ", "line5844_line3", 2, false},
    {"ON(WS)MJ", "line13_line6", 3, true},      {"ON(WS)MJ", "line35_line14", 3, true},
    {"ON(WS)MJ", "line35_line12", 3, false},    {"ON(WS)MJ", "OHP_line1", 4, true},
    {"ON(WS)MJ", "OHP_line5_col4", 4, true},    {"ON(WS)MJ", "OHP_line5_col1", 4, false},
    {"NU(WS)MJ", "line5844_line5", 2, true},    {"NU(WS)MJ", "line13_line0", 2, true},
    {"NU(WS)MJ", "line13_line3", 2, false},     {"NU(WS)MJ", "lineME_line1", 2, false},
    {"YT(WS)MJ", "lineME_line3", 1, true},      {"YT(WS)MJ", "line31_col3_line7", 1, true},
    {"YT(WS)MJ", "line13_line5", 1, false},     {"YT(WS)MJ", "line17_19_line2", 1, false},
    {"BC(WS)MJ", "lineME_line3", 2, true},      {"BC(WS)MJ", "line43_col2_line7", 3, true},
    {"BC(WS)MJ", "line43_col3_line4", 3, false}, {"NB(WS)MJ", "line52_col1_line7", 3, true},
    {"NB(WS)MJ", "line5844_line3", 2, false},
};

TEST_F(OwnWorksheets, FieldsStandOnTheirPages) {
  for (const Placed& p : kPlaced)
    EXPECT_EQ(e->findField(p.field, p.form, 0, 0) != nullptr, p.fromTheStart) << p.form << " " << p.field;
  for (const char* code : {"ON", "NU", "YT", "BC", "NB"}) allocate(code);
  for (const Placed& p : kPlaced) {
    SCOPED_TRACE(std::string(p.form) + " " + p.field);
    const FieldData* f = e->findField(p.field, p.form, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pageNum, p.page);
  }
}

// The chart's constants and the rates start as the form has them: 33.33 %
// held as a fraction of four decimals.
TEST_F(OwnWorksheets, ChartConstantsAndRatesStartAsTheFormHasThem) {
  allocate("NB");
  EXPECT_EQ(num("NB(WS)MJ", "line52_col2_line2"), 200);
  EXPECT_EQ(num("NB(WS)MJ", "line52_col3_line6"), 325);
  EXPECT_NEAR(num("NB(WS)MJ", "line52_col3_line4"), 0.3333, 1e-9);
  EXPECT_NEAR(num("NB(WS)MJ", "line5808_line3"), 35968, 0.005);
  EXPECT_NEAR(num("NB(WS)MJ", "line5808_line5"), 0.15, 1e-9);
  allocate("YT");
  EXPECT_EQ(num("YT(WS)MJ", "line31_col2_line2"), 400);
  EXPECT_EQ(num("YT(WS)MJ", "line31_col3_line6"), 475);
}

// Yukon's worksheet has no age amount: the age test and the residence rate
// reach nothing on it, while the section's medical expenses do; its four
// working lines keep what is typed.
TEST_F(OwnWorksheets, YukonsWorksheetTakesOnlyItsOwnSources) {
  allocate("YT");
  EXPECT_EQ(e->findField("line5808_line1", "YT(WS)MJ", 0, 0), nullptr);
  EXPECT_EQ(e->findField("line5844_line5", "YT(WS)MJ", 0, 0), nullptr);
  put("T2203", "YT_line5868", "2500");
  EXPECT_EQ(num("YT(WS)MJ", "lineME_line1"), 2500);
  for (const char* f : {"line7_9_line1", "line7_9_line2", "line17_19_line1", "line17_19_line2"}) {
    SCOPED_TRACE(f);
    enter("YT(WS)MJ", f, "125");
    EXPECT_EQ(num("YT(WS)MJ", f), 125);
  }
  put("WS", "line301_line1", "7225");
  EXPECT_EQ(num("YT(WS)MJ", "line7_9_line1"), 125);
}

// The readers link the worksheets' result lines themselves, from the start.
TEST_F(OwnWorksheets, TheReadersLinkTheResultLines) {
  EXPECT_TRUE(links("T2203", "ON_line5808", "ON(WS)MJ", "line5808_line7"));
  EXPECT_TRUE(links("T2203", "line5632", "ON(WS)MJ", "line5844_line5"));
  EXPECT_TRUE(links("T2203", "line5788", "ON(WS)MJ", "lineME_line1"));
  EXPECT_TRUE(links("ON428MJ", "line35", "ON(WS)MJ", "line35_line14"));
  EXPECT_TRUE(links("ON428MJ", "line49", "ON(WS)MJ", "OHP_line1"));
  for (int row = 1; row <= 5; ++row)
    EXPECT_TRUE(links("ON428MJ", "line49", "ON(WS)MJ", row == 1 ? "OHP_line1_col3" : "OHP_line" + std::to_string(row) + "_col4"));
  for (const char* code : {"ON", "NU", "YT", "BC", "NB"}) {
    SCOPED_TRACE(code);
    const std::string ws = std::string(code) + "(WS)MJ", tax = std::string(code) + "428MJ";
    EXPECT_TRUE(links(tax, "line13", ws, "line13_line0"));
    EXPECT_TRUE(links(tax, "line13", ws, "line13_line6"));
  }
  for (const auto& [code, line] : {std::pair{"NU", "line5681"}, {"BC", "line5635"}, {"NB", "line5933"}}) {
    const std::string ws = std::string(code) + "(WS)MJ";
    EXPECT_TRUE(links("T2203", std::string(code) + "_line5808", ws, "line5808_line7")) << code;
    EXPECT_TRUE(links("T2203", line, ws, "line5844_line5")) << code;
  }
  for (int col = 1; col <= 3; ++col) {
    const std::string line7 = "_col" + std::to_string(col) + "_line7";
    EXPECT_TRUE(links("BC428MJ", "line43", "BC(WS)MJ", "line43" + line7));
    EXPECT_TRUE(links("NB428MJ", "line52", "NB(WS)MJ", "line52" + line7));
    EXPECT_TRUE(links("YT428MJ", "line31", "YT(WS)MJ", "line31" + line7));
  }
}

}  // namespace
}  // namespace qbl::t1test
