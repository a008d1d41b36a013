// The credit sections of Yukon, the Northwest Territories and Nunavut on
// "T2203": figures a preparer works out on the printed form.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "MJ/t2203section.h"
#include "fixture428.h"
#include "test_t1_fixture.h"
#include "tests/standin_form.h"

namespace qbl::t1test {
namespace {

using namespace form428;

// What a line of "T2203" must hold: an amount, or exactly nothing.
Step line(const char* field, double value) { return holds("T2203", field, value); }
Step nothing(const char* field) { return holdsExactly("T2203", field, 0); }

// An Ontario resident unless a case moves the person.
class Territories : public Form428Test {
 protected:
  Territories() : Form428Test("ON", 0.005) {}
  // Each jurisdiction's section reads its twins.
  void open() override {
    Form428Test::open();
    twinsOn();
  }
};
using TerritoryCases = Cases<Territories>;

std::vector<Case> cases() {
  std::vector<Case> out;
  // The basic amount, the employment contributions and the first 200 of
  // donations make a round subtotal at the first rate; 800 more at the second.
  out.push_back({"basic amount and donations",
                 {store("S9", "line16", "200"), store("S9", "line17", "800"),
                  // 11,635 + 165 + 200 = 12,000 x 6.4 % = 768.00; 800 x 12.8 % = 102.40.
                  store("S1", "line308", "165"), line("YT_line5804", 11635), line("YT_subtotal", 12000),
                  line("YT_lineA", 768), line("YT_lineB", 102.40), line("line5695", 870.40),
                  // 14,278 + 522 + 200 = 15,000 x 5.9 % = 885.00; 800 x 14.05 % = 112.40.
                  store("S1", "line308", "522"), line("NT_line5804", 14278), line("NT_subtotal", 15000),
                  line("line5798", 997.40),
                  // 13,128 + 672 + 200 = 14,000 x 4 % = 560.00; 800 x 11.5 % = 92.00.
                  store("S1", "line308", "672"), line("NU_line5804", 13128), line("NU_subtotal", 14000),
                  line("line5799", 652)}});
  // Part-year residence and bankruptcy both prorate the basic amounts.
  out.push_back({"basic amounts prorated",
                 {store("ID", "rate", "0.5"), store("APPENDIX", "bankruptRate", "0.5"),
                  line("YT_line5804", 2908.75), line("NT_line5804", 3569.50), line("NU_line5804", 3282)}});
  // No cap on the territories' spouse amount: the base less the spouse's income.
  out.push_back(spouseAmount("0", {line("NT_line5812", 14278), line("NU_line5812", 13128)}));
  out.push_back(spouseAmount("5000", {line("NT_line5812_3", 9278), line("NT_line5812", 9278),
                                      line("NU_line5812", 8128)}));
  out.push_back(spouseAmount("20000", {nothing("NT_line5812"), nothing("NU_line5812")}));
  // Nor on the eligible-dependant amount, which takes the bankruptcy rate once.
  out.push_back({"eligible dependant in a year of bankruptcy",
                 dependantParent() + std::vector<Step>{store("APPENDIX", "bankruptRate", "0.5"),
                                                       line("NT_line5816", 7139), line("NU_line5816", 6564)}});
  // Yukon takes Schedule 1's personal amounts as they stand, whatever the
  // marital status; some for a resident alone.
  out.push_back({"Yukon's amounts from Schedule 1",
                 {store("S1", "line303", "5000"), store("S1", "line305", "4000"), store("S1", "line316", "8113"),
                  store("S1", "line318", "2000"), store("S1", "line363", "1178"), store("S1", "line314", "2000"),
                  line("YT_line5812", 5000), line("YT_line5816", 4000), line("line5943", 8113),
                  line("line5944", 2000), nothing("YT_line5834"), nothing("YT_line5836"),
                  // 11,635 + 5,000 + 4,000.
                  line("line5944_dependent", 20635), line("YT_subtotal_noSpouse", 20635 + 8113 + 2000),
                  livesIn("YT"), line("YT_line5834", 1178), line("YT_line5836", 2000),
                  line("line5944_dependent", 20635 + 1178 + 2000)}});
  // The pension amount: Nunavut's has no cap, the Northwest Territories' stops at 1,000.
  out.push_back({"pension amount",
                 {store("S1", "line314", "2000"), nothing("NU_line5836"), livesIn("NU"),
                  line("NU_line5836", 2000), nothing("NT_line5836"), livesIn("NT"),
                  line("NT_line5836", 1000), nothing("NU_line5836")}});
  // The disability amount with no supplement from the worksheet.
  out.push_back({"disability amount",
                 {store("S1", "line316", "8113"), line("line5680", 11579), line("line5681", 13128)}});
  // Medical expenses above 3 % of net income; other dependants' from
  // Schedule 1 in Yukon and Nunavut, from the dependant charts in the
  // Northwest Territories.
  out.push_back({"medical expenses",
                 {store("T1", "line236", "50000"), store("S1", "line330", "3000"), store("S1", "line331", "500"),
                  line("YT_line5868_1", 1500), line("YT_lineME", 1500), line("line5947", 500),
                  line("YT_line5876", 2000), line("NU_line5868_1", 1500), line("line5801", 500),
                  line("NU_line5876", 2000), nothing("line5800"), line("NT_line5876", 1500)}});
  // An amount stands in line 5942 from the start and counts in both subtotals.
  out.push_back({"Yukon's preset line", {line("line5942", 0), line("YT_subtotal_noSpouse", 11635)}});
  return out;
}

TEST_P(TerritoryCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(T2203, TerritoryCases, ::testing::ValuesIn(cases()), caseName);

// The rates and starting amounts of the printed form.
TEST_F(Territories, StartingAmountsAndRates) {
  FormData* t = e->tp(0).form("T2203")->copy(0);
  ASSERT_NE(t, nullptr);
  struct Rate {
    const char* field;
    double value;
    int dec;
  };
  for (const Rate& r : {Rate{"YT_rate1", 0.064, 2}, Rate{"YT_rate2", 0.128, 2}, Rate{"NT_rate1", 0.059, 1},
                        Rate{"NT_rate2", 0.1405, 2}, Rate{"NU_rate1", 0.04, 0}, Rate{"NU_rate2", 0.115, 1}}) {
    EXPECT_NEAR(t->field(r.field)->numValue, r.value, 1e-12) << r.field;
    EXPECT_EQ(t->field(r.field)->fieldDec, r.dec) << r.field;
  }
  t->startOver();
  EXPECT_EQ(t->field("YT_line5804")->value, "11635");
  EXPECT_EQ(t->field("NT_line5804")->value, "14278");
  EXPECT_EQ(t->field("NT_line5812_1")->value, "14278");
  EXPECT_EQ(t->field("NU_line5812_1")->value, "13128");
  EXPECT_EQ(t->field("line5942")->value, "0");
}

// Nunavut's amount for young children counts the named children of
// "NU428MJ" born in 2011 or later, ten rows at most. The twin's child rows
// stand in here as a table of names and years.
const std::vector<FieldDef>& nuChildRows() {
  static std::deque<std::string> names;
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    for (int i = 1; i <= 11; ++i) {
      t.push_back({names.emplace_back("child" + std::to_string(i) + "_name").c_str(), FT_TEXT, "", "", 1});
      t.push_back({names.emplace_back("child" + std::to_string(i) + "_year").c_str(), FT_YEAR, "", "", 1});
    }
    return t;
  }();
  return table;
}

class YoungChildren : public T1Test {
 protected:
  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{
        .dataDir = QBL_SOURCE_DATA_DIR,
        .platform = &platform,
        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
          if (name != "NU428MJ") return nullptr;
          return std::make_unique<testkit::StandInType>(t, std::string(name), nuChildRows());
        }});
    e->startUp();
    e->initDone = true;
    twinsOn("NU");
  }
  void child(int i, const char* name, const char* year) {
    put("NU428MJ", "child" + std::to_string(i) + "_name", name);
    put("NU428MJ", "child" + std::to_string(i) + "_year", year);
  }
  double t2203(std::string_view field) { return e->getNum(field, "T2203"); }
};

TEST_F(YoungChildren, NunavutCountsNamedChildrenBornIn2011OrLater) {
  child(1, "Ann", "2011");
  child(2, "Bo", "2010");
  child(3, "", "2015");      // no name
  child(11, "Cy", "2016");   // past the ten rows
  EXPECT_EQ(t2203("NU_line6371"), 1);
  EXPECT_EQ(fieldOf("T2203", "NU_line6371")->value, "1");  // a whole number
  EXPECT_EQ(t2203("NU_line5823"), 0);  // an Ontario resident
  province("NU");
  EXPECT_NEAR(t2203("NU_line5823"), 1200, 0.005);
  child(4, "Di", "2017");
  EXPECT_NEAR(t2203("NU_line5823"), 2400, 0.005);
  put("ID", "rate", "0.5");
  EXPECT_NEAR(t2203("NU_line5823"), 1200, 0.005);
  province("NT");
  EXPECT_EQ(t2203("NU_line5823"), 0);
}

}  // namespace
}  // namespace qbl::t1test
