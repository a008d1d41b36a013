// Form T2036, the provincial foreign tax credit: each copy credits its
// country from a stand-in T2209 (whose own calculations come later) and the
// tax of the province of residence, and every 428 and 428MJ takes the largest
// credit of each country.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/forms/test_t1_fixture.h"
#include "tests/standin_form.h"

namespace qbl::t1test {
namespace {

// What the credit form reads of "T2209": the five country slots of each
// family, filled on the copy of their country, and the net income.
const std::vector<FieldDef>& t2209Fields() {
  static const std::vector<FieldDef> table = [] {
    static std::vector<std::string> names;
    for (const char* stem : {"line1_country", "entitleCountry", "line2_1_country"})
      for (int k = 0; k < 5; ++k) names.push_back(stem + std::to_string(k));
    names.push_back("line2_2");
    names.push_back("line2_2MJ");
    std::vector<FieldDef> t{{"foreign_country", FT_TEXT, "", "", 1}};
    for (const std::string& n : names) t.push_back({n.c_str(), FT_MONEY, "", "", 1});
    return t;
  }();
  return table;
}

class T2036Test : public T1Test {
 protected:
  void SetUp() override {
    e.reset();
    e = std::make_unique<Engine>(EngineConfig{
        .dataDir = QBL_SOURCE_DATA_DIR,
        .platform = &platform,
        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
          if (name == "T2209") return std::make_unique<testkit::StandInType>(t, std::string(name), t2209Fields());
          return nullptr;
        }});
    e->startUp();
    e->initDone = true;
    copies("T2209", 1);
    copies("T2036", 1);
  }

  // The country's figures on its "T2209" slots: tax paid, federal credit, income.
  void country(int k, const char* tax, const char* credit, const char* income) {
    const std::string n = std::to_string(k);
    put("T2209", "line1_country" + n, tax);
    put("T2209", "entitleCountry" + n, credit);
    put("T2209", "line2_1_country" + n, income);
  }
  void typeOn(int copy, std::string_view field, std::string_view text) {
    FieldData* f = e->findField(field, "T2036", copy, 0);
    ASSERT_NE(f, nullptr) << field;
    EXPECT_TRUE(e->enterValue(*f, text).accepted) << field << " " << text;
  }
  double t2036(std::string_view field, int copy = 0) { return e->getNum(field, "T2036", copy, 0); }
  std::string t2036Text(std::string_view field, int copy = 0) {
    const FieldData* f = e->findField(field, "T2036", copy, 0);
    return f ? f->value.str() : "(none)";
  }
  // The credit of each country slot of a copy.
  std::vector<double> slots(int copy = 0) {
    std::vector<double> out;
    for (int k = 0; k < 5; ++k) out.push_back(t2036("amountCountry" + std::to_string(k), copy));
    return out;
  }
};

// Country 0 in Ontario: 2,000 of 50,000 of income, times Ontario's tax of
// 3,000 less 500, is 100; the tax paid beyond the federal credit is 50.
TEST_F(T2036Test, OntarioCreditIsTheLesserOfTheUncreditedTaxAndTheProvincialShare) {
  province("ON");
  country(0, "300", "250", "2000");
  put("T2209", "line2_2", "50000");
  put("ON428", "line55", "3000");
  put("ON428", "line67", "500");
  EXPECT_NEAR(t2036("line1"), 300, 0.005);
  EXPECT_NEAR(t2036("line2"), 250, 0.005);
  EXPECT_NEAR(t2036("line3"), 50, 0.005);
  EXPECT_NEAR(t2036("line4_1"), 2000, 0.005);
  EXPECT_NEAR(t2036("line4_2"), 50000, 0.005);
  EXPECT_NEAR(t2036("line4_3"), 2500, 0.005);
  EXPECT_NEAR(t2036("line4"), 100, 0.005);
  EXPECT_NEAR(t2036("line5"), 50, 0.005);
  EXPECT_EQ(slots(), (std::vector<double>{50, 0, 0, 0, 0}));
  EXPECT_NEAR(e->getNum("line69", "ON428", 0, 0), 50, 0.005);
  EXPECT_EQ(e->tp(0).form("T2036")->copy(0)->printNum(), 0);
  // Ontario's line 67 above line 55: no provincial tax to measure on.
  put("ON428", "line67", "3500");
  EXPECT_NEAR(t2036("line4_3"), 0, 0.005);
  EXPECT_NEAR(t2036("line5"), 0, 0.005);
  EXPECT_NEAR(e->getNum("line69", "ON428", 0, 0), 0, 0.005);
  EXPECT_EQ(e->tp(0).form("T2036")->copy(0)->printNum(), -1);
}

// The country number picks the "T2209" slots read and the slot credited; a
// number outside 1 to 4 counts as the first country.
TEST_F(T2036Test, CountryNumberPicksTheSlots) {
  province("ON");
  put("T2209", "line2_2", "50000");
  put("ON428", "line55", "3000");
  country(0, "300", "250", "2000");
  country(2, "900", "100", "4000");
  struct Case {
    const char* number;
    double credit;
    int slot;
  };
  // Country 2: 900 paid, 100 credited; 4,000 of 50,000 of 3,000 is 240.
  const Case cases[] = {{"2", 240, 2}, {"", 50, 0}, {"0", 50, 0}, {"7", 50, 0}, {"-1", 50, 0}, {"abc", 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("foreign_country \"") + c.number + "\"");
    typeOn(0, "foreign_country", c.number);
    EXPECT_NEAR(t2036("line5"), c.credit, 0.005);
    std::vector<double> want(5, 0);
    want[c.slot] = c.credit;
    EXPECT_EQ(slots(), want);
    EXPECT_NEAR(e->getNum("line69", "ON428", 0, 0), c.credit, 0.005);
  }
}

// Two copies of one country: the 428 takes the larger credit, not the sum;
// copies of different countries add up.
TEST_F(T2036Test, EachCountryCountsOnceAtItsLargestCredit) {
  province("ON");
  put("T2209", "line2_2", "10000");
  put("ON428", "line55", "5000");
  country(0, "130", "50", "1000");  // line 4 500: the credit is line 3, 80
  copies("T2036", 3);
  put("T2036", "amountCountry0", "50", 0, 1);  // an earlier copy of the same country
  EXPECT_NEAR(t2036("line5", 0), 80, 0.005);
  EXPECT_NEAR(e->getNum("line69", "ON428", 0, 0), 80, 0.005);
  country(3, "40", "0", "1000");
  typeOn(2, "foreign_country", "3");
  EXPECT_NEAR(t2036("amountCountry3", 2), 40, 0.005);
  EXPECT_NEAR(e->getNum("line69", "ON428", 0, 0), 120, 0.005);
}

// The province's tax, by province of residence and by multiple jurisdictions.
TEST_F(T2036Test, ProvincialTaxByProvince) {
  struct Store {
    const char* form;
    const char* field;
    const char* value;
  };
  struct Case {
    const char* what;
    const char* province;
    bool mj;
    std::vector<Store> stores;
    double tax;           // line 4_3
    const char* creditForm;
    const char* creditLine;
  };
  const Case cases[] = {
      {"Alberta: tax plus the dividend credit", "AB", false,
       {{"AB428", "line48", "2000"}, {"AB428", "line6152", "500"}}, 2500, "AB428", "line49"},
      {"British Columbia: line 56 less line 55, taken negative", "BC", false,
       {{"BC428", "line55", "1500"}, {"BC428", "line56", "1000"}}, -500, "BC428", "line57"},
      {"Manitoba", "MB", false, {{"MB428", "line58", "2500"}}, 2500, "MB428", "line59"},
      {"Yukon", "YT", false, {{"YT428", "line52", "2500"}}, 2500, "YT428", "line53"},
      {"Quebec: no provincial credit here", "QC", false, {}, 0, nullptr, nullptr},
      {"Alberta, multiple jurisdictions: line 30 plus line 13 times Alberta's share", "AB", true,
       {{"AB428MJ", "line13", "3000"}, {"AB428MJ", "line19", "50"}, {"AB428MJ", "line30", "1000"}}, 2500,
       "AB428MJ", "line31"},
      {"British Columbia, multiple jurisdictions", "BC", true,
       {{"BC428MJ", "line17", "3000"}, {"BC428MJ", "line19", "50"}, {"BC428MJ", "line26", "4000"}}, 2500,
       "BC428MJ", "line27"},
      {"Ontario, multiple jurisdictions: not below 0", "ON", true,
       {{"ON428MJ", "line33", "1000"}, {"ON428MJ", "line44", "2000"}}, 0, "ON428MJ", "line45"},
      {"Nunavut, multiple jurisdictions", "NU", true, {{"NU428MJ", "line20", "2500"}}, 2500, "NU428MJ", "line27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    province(c.province);
    if (c.mj) put("ID", "self_employ_province", "MJ");
    if (c.mj) twinsOn(c.province);
    country(0, "300", "200", "2000");
    put("T2209", "line2_2", c.mj ? "1" : "20000");
    put("T2209", "line2_2MJ", c.mj ? "20000" : "1");
    // The base line last: the lines before it recompute it on the 428MJ.
    for (const Store& s : c.stores) put(s.form, s.field, s.value);
    EXPECT_NEAR(t2036("line4_3"), c.tax, 0.005);
    // 2,000 of 20,000 of the tax, against 100 of tax not credited federally.
    const double line4 = c.tax / 10;
    EXPECT_NEAR(t2036("line4"), line4, 0.005);
    EXPECT_NEAR(t2036("line5"), std::min(100.0, line4), 0.005);
    if (c.creditForm) {
      EXPECT_NEAR(e->getNum(c.creditLine, c.creditForm, 0, 0), std::max(0.0, std::min(100.0, line4)), 0.005);
    }
  }
}

// No net income to divide by: "0" and no credit, nothing to divide.
TEST_F(T2036Test, NoNetIncomeGivesNoCredit) {
  province("ON");
  put("ON428", "line55", "3000");
  country(0, "300", "250", "2000");
  EXPECT_EQ(t2036Text("line4"), "0");
  EXPECT_NEAR(t2036("line5"), 0, 0.005);
  // A federal credit at the tax paid leaves nothing either.
  put("T2209", "line2_2", "50000");
  country(0, "300", "300", "2000");
  EXPECT_NEAR(t2036("line3"), 0, 0.005);
  EXPECT_NEAR(t2036("line5"), 0, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
