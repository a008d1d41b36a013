// The credit sections of "T2203": each jurisdiction's non-refundable credits
// for a person whose income is allocated among several jurisdictions, on the
// jurisdiction's own amounts, caps and rates. Amounts are those a preparer
// works out on the printed form.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "MJ/t2203section.h"
#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class Sections : public Form428Test {
 protected:
  Sections() : Form428Test("ON", 0.005) {}
  // Each jurisdiction's section reads its twins.
  void open() override {
    Form428Test::open();
    twinsOn();
  }
};
using SectionCases = Cases<Sections>;

Step section(const char* field, double value, int ret = 0) { return holds("T2203", field, value, ret); }
Step sectionZero(const char* field, int ret = 0) { return holdsExactly("T2203", field, 0, ret); }

// A full-year resident with no spouse or dependant: the basic amount, the
// employment contributions and the first 200 of donations at the first rate,
// the 800 above them at the second. The contributions make a round subtotal.
struct Plain {
  const char* code;
  const char* contributions;
  const char* basicLine;
  double basic;
  const char* subtotal;
  double subtotalAmount;
  const char* total;
  double totalAmount;
};
constexpr Plain kPlain[] = {
    // 10,000 x 8.7 % = 870.00; 800 x 18.3 % = 146.40.
    {"NL", "822", "NL_line5804", 8978, "NL_subtotal", 10000, "line5789", 1016.40},
    // 10,000 x 9.8 % = 980.00; 800 x 16.7 % = 133.60.
    {"PE", "1640", "PE_line5804", 8160, "PE_subtotal", 10000, "line5790", 1113.60},
    // 10,000 x 8.79 % = 879.00; 800 x 21 % = 168.00.
    {"NS", "1319", "NS_line5804", 8481, "NS_subtotal", 10000, "line5791", 1047.00},
    // 11,000 x 9.68 % = 1,064.80; 800 x 17.95 % = 143.60.
    {"NB", "905", "NB_line5804", 9895, "NB_subtotal", 11000, "line5694", 1208.40},
    // 11,400 x 5.05 % = 575.70; 800 x 11.16 % = 89.28.
    {"ON", "1029", "ON_line5804", 10171, "ON_subtotal", 11400, "line5792", 664.98},
    // With no income the family tax benefit of MB428MJ, 2,065, joins the
    // credits: 12,065 x 10.8 % = 1,303.02; 800 x 17.4 % = 139.20.
    {"MB", "529", "MB_line5804", 9271, "MB_subtotal", 12065, "line5693", 1442.22},
    // 20,000 x 10.75 % = 2,150.00; 800 x 14.75 % = 118.00.
    {"SK", "3735", "SK_line5804", 16065, "SK_subtotal", 20000, "line5793", 2268.00},
    // 20,000 x 10 % = 2,000.00; 800 x 21 % = 168.00.
    {"AB", "1110", "AB_line5804", 18690, "AB_subtotal", 20000, "line5794", 2168.00},
    // 11,000 x 5.06 % = 556.60; 800 x 14.7 % = 117.60.
    {"BC", "592", "BC_line5804", 10208, "BC_subtotal", 11000, "line5795", 674.20},
};

Case plain(const Plain& p) {
  return {std::string("basic amount and donations in ") + p.code,
          {store("S1", "line308", p.contributions), store("S9", "line16", "200"), store("S9", "line17", "800"),
           section(p.basicLine, p.basic), section(p.subtotal, p.subtotalAmount), section(p.total, p.totalAmount)}};
}

// A single person claims a parent with no income as an eligible dependant
// in a year of bankruptcy (rate 0.5): the amount takes the rate once, capped
// or not.
Case bankruptDependant(const char* code, const char* field, double amount) {
  return {std::string("eligible dependant in a year of bankruptcy in ") + code,
          dependantParent() + std::vector<Step>{store("APPENDIX", "bankruptRate", "0.5"), section(field, amount)}};
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Plain& p : kPlain) out.push_back(plain(p));
  // Capped amounts: 7,336, 6,931, 8,481, 8,402, 8,636, 16,065 and 8,740,
  // halved once. Manitoba and Alberta have no cap: their bases halved.
  for (const auto& [code, field, amount] : std::vector<std::tuple<const char*, const char*, double>>{
           {"NL", "NL_line5816", 3668},
           {"PE", "PE_line5816", 3465.50},
           {"NS", "NS_line5816", 4240.50},
           {"NB", "NB_line5816", 4201},
           {"ON", "ON_line5816", 4318},
           {"MB", "MB_line5816", 4567},
           {"SK", "SK_line5816", 8032.50},
           {"AB", "AB_line5816", 9345},
           {"BC", "BC_line5816", 4370}})
    out.push_back(bankruptDependant(code, field, amount));

  // Below the cap the amount is the base less the dependant's income, once halved.
  out.push_back({"eligible dependant below the cap in a year of bankruptcy",
                 dependantParent() + std::vector<Step>{store("S1", "line305_1", "1000"),
                                                       store("APPENDIX", "bankruptRate", "0.5"),
                                                       section("NL_line5816_3", 7070), section("NL_line5816", 3535),
                                                       section("NL_line5804", 4489)}});
  // British Columbia prorates only that amount by the bankruptcy rate.
  out.push_back({"British Columbia's basic amount in a year of bankruptcy",
                 {store("APPENDIX", "bankruptRate", "0.5"), section("BC_line5804", 10208),
                  section("SK_line5804", 8032.50)}});

  // The spouse amount: base less the spouse's income, at most the cap; an
  // entered 0 counts, an income never entered gives nothing.
  out.push_back(spouseAmount("734", {section("NL_line5812_3", 7336), section("NL_line5812", 7336)}));
  out.push_back(spouseAmount("0", {section("NL_line5812", 7336), section("MB_line5812", 9134),
                                   section("AB_line5812", 18690), section("SK_line5812", 16065)}));
  out.push_back(spouseAmount("2000", {section("SK_line5812", 15672), section("BC_line5812", 7614)}));
  out.push_back(spouseAmount("8070", {sectionZero("NL_line5812"), section("MB_line5812", 1064)}));
  out.push_back(spouseAmount(nullptr, {sectionZero("NL_line5812"), sectionZero("SK_line5812")}));

  // Lines for residents only follow the owning return's province.
  out.push_back({"pension amount for a resident only",
                 {store("S1", "line314", "1500"), sectionZero("NL_line5836"), section("ON_line5836", 1406),
                  livesIn("NL"), section("NL_line5836", 1000), sectionZero("ON_line5836"), livesIn("NS"),
                  section("NS_line5836", 1173), sectionZero("NL_line5836")}});
  out.push_back({"Saskatchewan amount for children",
                 {livesIn("SK"), typeIn("T2203", "line6370", "3"), section("SK_line5821", 18282), livesIn("AB"),
                  sectionZero("SK_line5821")}});

  // Medical expenses above 3 % of net income or the cap, never below 0.
  out.push_back({"medical threshold",
                 {store("S1", "line330", "1000"), store("T1", "line236", "50000"), section("NL_line5868_1", 1500),
                  sectionZero("NL_lineME"), store("T1", "line236", "80000"), section("NL_line5868_1", 1955),
                  section("ON_line5868_1", 2302), store("S1", "line330", "3000"), section("NL_lineME", 1045)}});
  // 10,208 x 5.06 % = 516.52 at the first rate, 300 x 14.7 % = 44.10 at the
  // second; a quarter of the training expenses adds to British Columbia's total after the rates.
  out.push_back({"British Columbia training credit",
                 {store("S9", "line17", "300"), section("BC_lineB", 44.10), typeIn("T2203", "BC_line5898_1", "1000"),
                  section("BC_line5898", 250), section("BC_line35", 560.62),
                  section("line5795", 810.62)}});
  // Ontario adds the "MEDICAL" Ontario amounts to line 5868; its threshold
  // stops at 2,302 where 3 % of 80,000 is 2,400.
  out.push_back({"Ontario medical expenses",
                 {store("S1", "line330", "3000"), copiesOf("MEDICAL", 1), store("MEDICAL", "ONcost", "500"),
                  section("ON_line5868", 3500), section("NL_line5868", 3000), store("T1", "line236", "80000"),
                  section("ON_line5868_1", 2302), section("ON_lineME", 1198), section("NL_lineME", 1045)}});
  // Manitoba's entered amount counts for everyone; its volunteers' amount
  // for a resident alone, where Newfoundland and Labrador's counts for all.
  out.push_back({"Manitoba entered and resident amounts",
                 {typeIn("T2203", "MB_line5839", "300"), section("MB_subtotal_noSpouse", 9571),
                  section("line5689_dependent", 9571), store("S1", "line362", "500"), sectionZero("MB_line5830"),
                  section("NL_line5830", 500), livesIn("MB"), section("MB_line5830", 500),
                  section("MB_subtotal_noSpouse", 10071)}});
  // Prince Edward Island's entered line counts without the spouse's transfer,
  // not among the own amounts before the disability amount.
  out.push_back({"Prince Edward Island entered amount",
                 {typeIn("T2203", "PE_line5850", "500"), section("PE_subtotal_noSpouse", 8660),
                  section("line5637_dependent", 8160), section("PE_subtotal", 8660)}});
  // Alberta and British Columbia take the dependant's income from the
  // dependant chart: 18,690 - 5,000 = 13,690 and 9,614 - 5,000 = 4,614.
  out.push_back({"dependant's income from the chart",
                 dependantParent() + std::vector<Step>{typeIn("S5A", "chart2_net_income", "5000"),
                                                       section("AB_line5816_2", 5000), section("AB_line5816", 13690),
                                                       section("BC_line5816_2", 5000), section("BC_line5816", 4614),
                                                       // "S1" line 305_1 is the others' reading.
                                                       store("S1", "line305_1", "1000"),
                                                       section("NL_line5816", 7070), section("AB_line5816", 13690)}});
  // A married person claims an eligible dependant only after a change of status.
  out.push_back({"eligible dependant of a married person",
                 dependantParent() + std::vector<Step>{section("NL_line5816", 7336), typeIn("ID", "married", "X"),
                                                       sectionZero("NL_line5816"), sectionZero("SK_line5816")}});
  // Saskatchewan's senior supplement: 1,292 for a resident aged 65 or older.
  out.push_back({"Saskatchewan senior supplement",
                 {store("WS", "line301_line1", "7225"), sectionZero("SK_line5822"), livesIn("SK"),
                  section("SK_line5822", 1292)}});
  // The part-year rate prorates the fixed amounts.
  out.push_back({"part-year residence",
                 {store("ID", "rate", "0.5"), section("NL_line5804", 4489), section("NL_line5812_1", 4035),
                  section("BC_line5804", 5104), section("BC_line5812_1", 4807)}});
  return out;
}

TEST_P(SectionCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(T2203, SectionCases, ::testing::ValuesIn(cases()), caseName);

// Each section declares the links its lines read, no more and no fewer, and
// the fields of its page: its lines and rates, with eight work lines.
TEST(SectionLinks, EachSectionDeclaresItsLinksAndFields) {
  struct Count {
    const char* code;
    std::size_t links, fields;
  };
  const Count counts[] = {{"NL", 121, 35}, {"PE", 115, 34}, {"NS", 113, 33}, {"NB", 104, 31}, {"ON", 116, 37},
                          {"MB", 131, 38}, {"SK", 125, 36}, {"AB", 115, 33}, {"BC", 131, 43},
                          {"YT", 97, 40},  {"NT", 106, 32}, {"NU", 132, 33}};
  for (const Count& c : counts) {
    SCOPED_TRACE(c.code);
    const Section* s = t2203Section(c.code);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->linkCount(), c.links);
    // Each link is declared once.
    std::set<std::pair<std::string, std::string>> links;
    for (const SectionLine& l : s->lines)
      for (const std::string& key : l.sources) EXPECT_TRUE(links.emplace(l.field, key).second) << l.field << " " << key;
    std::size_t onPage = 0, work = 0;
    for (const SectionLine& l : s->lines) (l.work ? work : onPage) += 1;
    EXPECT_EQ(onPage, c.fields);
    // The months (the count) of young children counted on the tax form are
    // work lines too; Yukon has no spouse or dependant work lines.
    const std::string_view code = c.code;
    EXPECT_EQ(work, code == "YT" ? 2u : code == "PE" || code == "NS" || code == "NU" ? 9u : 8u);
  }
}

// A return's residence-only lines read its own province, not that of the
// return shown (a couple shares one province on the page; the spouse's is
// stored here as "ID" would store it).
TEST_F(Sections, ResidenceOnlyLinesReadTheOwningReturn) {
  joint();
  put("ID", "dec31_province_internal", "NL", 1);
  put("S1", "line314", "1500", 0);
  put("S1", "line314", "1500", 1);
  EXPECT_NEAR(e->getNum("NL_line5836", "T2203", 0, 1), 1000, 0.005);
  EXPECT_EQ(e->getNum("NL_line5836", "T2203", 0, 0), 0);
  EXPECT_NEAR(e->getNum("ON_line5836", "T2203", 0, 0), 1406, 0.005);
  EXPECT_EQ(e->getNum("ON_line5836", "T2203", 0, 1), 0);
}

// The starting amounts and rates are those of the printed form, and come back
// when the copy is cleared.
TEST_F(Sections, StartingAmountsAndRates) {
  FormData* t = e->tp(0).form("T2203")->copy(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->field("NL_rate1")->numValue, 0.087);
  EXPECT_EQ(t->field("NS_rate1")->numValue, 0.0879);
  EXPECT_EQ(t->field("NS_rate2")->numValue, 0.21);
  EXPECT_EQ(t->field("BC_rate2")->numValue, 0.147);
  t->startOver();
  EXPECT_EQ(t->field("NL_line5804")->value, "8978");
  EXPECT_EQ(t->field("SK_line5812_1")->value, "17672");
  // The eligible-dependant base stays 0 until a dependant is claimed.
  EXPECT_EQ(t->field("ON_line5816_1")->value, "0");
  EXPECT_EQ(t->field("NL_rate1")->numValue, 0.087);
}

}  // namespace
}  // namespace qbl::t1test
