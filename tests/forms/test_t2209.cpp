// Form T2209, the federal foreign tax credit: each copy takes the slip
// amounts of its country index, works out the ordinary and the abated credit,
// and shows them under its index only; Schedule 1 line 405 takes the largest
// per index and adds the five. Net income and federal tax are stored straight
// into T1 and Schedule 1, as those forms would compute them, so the figures
// can be checked by hand.
#include <string>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T2209Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    copies("T2209", 1);
  }
  double t2209(std::string_view field, int copy = 0) { return e->getNum(field, "T2209", copy, 0); }
  // Types into a copy of a multi-copy form as a user does; the refusal, or "".
  std::string typeOn(std::string_view form, int copy, std::string_view field, std::string_view text) {
    FieldData* f = e->findField(field, form, copy, 0);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message;
  }
  void enterOn(std::string_view form, int copy, std::string_view field, std::string_view text) {
    EXPECT_EQ(typeOn(form, copy, field, text), "") << form << "#" << copy << " " << field << " " << text;
  }
  // Net income and the federal tax the credit is measured on.
  void federal(const char* netIncome, const char* basicTax, const char* dividendCredit = "0") {
    put("T1", "line236", netIncome);
    put("S1", "line425", dividendCredit);
    put("S1", "line429", basicTax);
    put("S1", "basic_federal_tax", basicTax);
  }
  // The copy's eight per-country fields of index k, in one row.
  std::vector<double> posted(int k, int copy = 0) {
    std::vector<double> out;
    for (const char* stem : {"amountCountry", "MamountCountry", "line1_country", "line2_1_country", "line3_country",
                             "line4_country", "line5_1_country", "entitleCountry"})
      out.push_back(t2209(stem + std::to_string(k), copy));
    return out;
  }
  double s1(std::string_view field) { return e->getNum(field, "S1", 0, 0); }
};

// A first country (no index entered) takes bucket 0 of the slips and the T4PS
// amounts that carry no country: tax 300 (the slip's 500 held to 15 % of its
// 2,000) + 150, income 2,000 + 1,000. Its share of the 9,000 tax is 3,000 /
// 60,000 of it, 450, the credit.
TEST_F(T2209Test, NonBusinessCreditOfTheFirstCountry) {
  T1_NEEDS("T5", "T4PS", "S1", "T1");
  enter("T5", "box15", "2000");
  enter("T5", "box16", "500");
  enter("T4PS", "box37", "1000");
  enter("T4PS", "box39", "150");
  province("ON");
  federal("60000", "9000");
  EXPECT_DOUBLE_EQ(t2209("line431"), 450);
  EXPECT_DOUBLE_EQ(t2209("line433"), 3000);
  EXPECT_DOUBLE_EQ(t2209("line2_2"), 60000);
  EXPECT_DOUBLE_EQ(t2209("line2_3"), 9000);
  EXPECT_DOUBLE_EQ(t2209("line2"), 450);
  EXPECT_DOUBLE_EQ(t2209("line3"), 450);
  EXPECT_DOUBLE_EQ(t2209("line12"), 450);
  EXPECT_EQ(posted(0), (std::vector<double>{450, 450, 450, 3000, 450, 0, 0, 450}));
  EXPECT_DOUBLE_EQ(s1("line405"), 450);
}

// Moving the copy to index 2 leaves index 0 at 0 everywhere and takes the
// slips of index 2 only: the T4PS amounts and the index-0 T5 drop out.
TEST_F(T2209Test, AnIndexTakesItsOwnBucketAndMovesThePostedFields) {
  T1_NEEDS("T5", "T4PS", "S1", "T1");
  copies("T5", 2);
  enterOn("T5", 0, "box15", "2000");
  enterOn("T5", 0, "box16", "500");
  enterOn("T5", 1, "foreign_country", "2");
  enterOn("T5", 1, "box15", "4000");
  enterOn("T5", 1, "box16", "100");
  enter("T4PS", "box39", "150");
  province("ON");
  federal("60000", "9000");
  EXPECT_DOUBLE_EQ(t2209("line12"), 300);  // tax 300 + 150 against a share of 2,000 / 60,000 of 9,000
  enter("T2209", "foreign_country", "2");
  EXPECT_DOUBLE_EQ(t2209("line431"), 100);
  EXPECT_DOUBLE_EQ(t2209("line433"), 4000);
  EXPECT_DOUBLE_EQ(t2209("line12"), 100);
  EXPECT_EQ(posted(0), std::vector<double>(8, 0));
  EXPECT_EQ(posted(2), (std::vector<double>{100, 100, 100, 4000, 100, 0, 0, 100}));
  EXPECT_DOUBLE_EQ(s1("line405"), 100);
}

// Business part: tax 400 on 5,000 of business income of index 1; the share
// is 5,000 / 60,000 of 9,000, 750; the tax left after the non-business
// credit is 9,000; the least of 400, 750 and 9,000 is 400.
TEST_F(T2209Test, BusinessCreditIsTheLeastOfTaxShareAndTaxLeft) {
  T1_NEEDS("T3", "S1", "T1");
  enter("T3", "foreign_country", "1");
  enter("T3", "box24", "5000");
  enter("T3", "box33", "400");
  enter("T2209", "foreign_country", "1");
  province("ON");
  federal("60000", "9000");
  EXPECT_DOUBLE_EQ(t2209("line434"), 400);
  EXPECT_DOUBLE_EQ(t2209("line439"), 5000);
  EXPECT_DOUBLE_EQ(t2209("line5_3"), 9000);
  EXPECT_DOUBLE_EQ(t2209("line5"), 750);
  EXPECT_DOUBLE_EQ(t2209("line10"), 9000);
  EXPECT_DOUBLE_EQ(t2209("line11"), 400);
  EXPECT_DOUBLE_EQ(t2209("line12"), 400);
  EXPECT_EQ(posted(1), (std::vector<double>{400, 400, 0, 0, 0, 400, 5000, 0}));
  // Line 6 raises both the share and the tax left: 750 + 5,000 against 400.
  enter("T2209", "line6", "5000");
  EXPECT_DOUBLE_EQ(t2209("line7"), 5750);
  EXPECT_DOUBLE_EQ(t2209("line8"), 14000);
}

// The foreign tax of a T5 (box 16 against box 15) or T3 (box 34 against box
// 25) counts only up to 15 % of that slip's foreign income of the country,
// slip by slip, at the person's share; a partnership's tax, T4PS box 39 and
// tax typed on the copy count whole.
TEST_F(T2209Test, PropertyIncomeTaxCountsUpToFifteenPercentOfEachSlip) {
  T1_NEEDS("T5", "T3", "T4PS", "T5013_", "S1", "T1");
  struct Entry {
    const char* form;
    int copy;
    const char* field;
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    const char* country;  // of the T2209 copy
    double line431;
  };
  const Case cases[] = {
      {"T5 above 15 %", {{"T5", 0, "box15", "10000"}, {"T5", 0, "box16", "2500"}}, "", 1500},
      {"T5 at 15 %", {{"T5", 0, "box15", "10000"}, {"T5", 0, "box16", "1500"}}, "", 1500},
      {"T5 below 15 %", {{"T5", 0, "box15", "10000"}, {"T5", 0, "box16", "600"}}, "", 600},
      {"tax on a slip without income", {{"T5", 0, "box16", "200"}}, "", 0},
      // 1,500 + 100, not the 2,600 the pooled 3,000 limit would leave.
      {"each slip its own limit",
       {{"T5", 0, "box15", "10000"}, {"T5", 0, "box16", "2500"}, {"T5", 1, "box15", "10000"},
        {"T5", 1, "box16", "100"}},
       "",
       1600},
      {"T3 box 34 against box 25", {{"T3", 0, "box25", "2000"}, {"T3", 0, "box34", "500"}}, "", 300},
      // Half of 10,000 and of 2,500: 15 % of 5,000.
      {"a joint slip at its share",
       {{"T5", 0, "percentage", "50"},
        {"T5", 0, "add_box1_num", "15"},
        {"T5", 0, "add_box1_amount", "10000"},
        {"T5", 0, "add_box2_num", "16"},
        {"T5", 0, "add_box2_amount", "2500"}},
       "",
       750},
      {"another country's slip", {{"T5", 0, "foreign_country", "2"}, {"T5", 0, "box15", "10000"},
                                  {"T5", 0, "box16", "2500"}}, "", 0},
      {"the slip's own country", {{"T5", 0, "foreign_country", "2"}, {"T5", 0, "box15", "10000"},
                                  {"T5", 0, "box16", "2500"}}, "2", 1500},
      {"T4PS box 39 whole", {{"T4PS", 0, "box37", "1000"}, {"T4PS", 0, "box39", "500"}}, "", 500},
      {"a partnership's tax whole", {{"T5013_", 0, "box55", "200"}, {"T5013_", 0, "box81", "100"}}, "", 100},
      {"tax typed on the copy whole",
       {{"T2209", 0, "foreign_investment_income_not_from_slips", "10000"},
        {"T2209", 0, "foreign_tax_not_from_slips", "2500"}},
       "",
       2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    copies("T2209", 1);
    copies("T5", 2);
    province("ON");
    for (const Entry& x : c.entries) enterOn(x.form, x.copy, x.field, x.text);
    enterOn("T2209", 0, "foreign_country", c.country);
    EXPECT_DOUBLE_EQ(t2209("line431"), c.line431);
    EXPECT_DOUBLE_EQ(t2209("line1_country" + std::string(*c.country ? c.country : "0")), c.line431);
  }
}

// Income without tax paid gives no credit; tax without net income gives no
// share; income above net income gives a share above the tax, still capped.
TEST_F(T2209Test, EdgesOfTheNonBusinessPart) {
  T1_NEEDS("S1", "T1");
  province("ON");
  struct Case {
    const char* name;
    const char* tax;
    const char* income;
    const char* net;
    double line433, line2, line3;
  } cases[] = {
      {"income, no tax", "", "3000", "60000", 0, 0, 0},
      {"no net income", "300", "3000", "0", 3000, 0, 0},
      {"income above net income", "20000", "80000", "60000", 80000, 12000, 9000},
      {"tax below the share", "300", "3000", "60000", 3000, 450, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter("T2209", "foreign_tax_not_from_slips", c.tax);
    enter("T2209", "foreign_other_income_not_from_slips", c.income);
    federal(c.net, "9000");
    EXPECT_DOUBLE_EQ(t2209("line433"), c.line433);
    EXPECT_DOUBLE_EQ(t2209("line2"), c.line2);
    EXPECT_DOUBLE_EQ(t2209("line3"), c.line3);
  }
}

// Net income for the credit: net income plus split income, less the
// deductions of lines 244 to 254, T4E repayments and the treaty deduction.
TEST_F(T2209Test, NetIncomeLessTheDeductions) {
  T1_NEEDS("T1", "T1206", "T4E");
  put("T1", "line236", "60000");
  put("T1206", "line6836", "2000");
  EXPECT_DOUBLE_EQ(t2209("line2_2"), 62000);
  enter("T4E", "box21", "300");
  enter("T2209", "included_in_line256", "200");
  put("T1", "line250", "1000");
  put("T1", "line254", "500");
  put("T1", "line236", "60000");
  put("T1206", "line6836", "2000");
  EXPECT_DOUBLE_EQ(t2209("line2_2"), 60000);
  EXPECT_DOUBLE_EQ(t2209("line5_2"), 60000);
  put("T1206", "line6836", "0");
  put("T1", "line236", "1000");
  EXPECT_DOUBLE_EQ(t2209("line2_2"), 0);
}

// Under multiple jurisdictions the provincial net income starts from the
// income allocated to the province of residence.
TEST_F(T2209Test, MultipleJurisdictionNetIncome) {
  T1_NEEDS("T2203", "ID");
  province("ON");
  put("T2203", "line5215", "40000");
  put("T1", "line250", "1000");
  EXPECT_DOUBLE_EQ(t2209("line2_2MJ"), 0);
  put("ID", "self_employ_province", "MJ");
  put("T2203", "line5215", "40000");
  EXPECT_DOUBLE_EQ(t2209("line2_2MJ"), 39000);
}

// The abated variant: Quebec takes 16.5 % of the larger of basic federal tax
// and the split-income line off the tax; Yukon takes the First Nation's share
// (95 %) of basic federal tax, only with a First Nation code.
TEST_F(T2209Test, AbatedTaxOfQuebecAndYukon) {
  T1_NEEDS("S1", "T1206", "YT432", "ID");
  struct Case {
    const char* province;
    const char* firstNation;
    const char* splitLine12;
    double Mline2_3;
  } cases[] = {
      {"QC", "", "0", 8350},       // 10,000 less 1,650
      {"QC", "", "12000", 8020},   // 10,000 less 1,980
      {"YT", "11", "0", 1000},     // 500 + 5 % of 10,000
      {"YT", "", "0", 10500},      // no code: no abatement
      {"ON", "", "12000", 10500},  // dividend credit 500 + tax 10,000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + " " + c.firstNation + " " + c.splitLine12);
    province(c.province);
    put("ID", "YT_first_nation_ID", c.firstNation);
    put("T1206", "line12", c.splitLine12);
    federal("60000", "10000", c.province[0] == 'Q' ? "0" : "500");
    EXPECT_DOUBLE_EQ(t2209("Mline2_3"), c.Mline2_3);
    EXPECT_DOUBLE_EQ(t2209("line2_3"), 10000);
  }
}

// Quebec: the abated credit reaches line 405 and the ordinary one does not.
TEST_F(T2209Test, QuebecLine405TakesTheAbatedCredit) {
  T1_NEEDS("S1", "T1206");
  province("QC");
  enter("T2209", "foreign_tax_not_from_slips", "5000");
  enter("T2209", "foreign_other_income_not_from_slips", "30000");
  federal("60000", "10000");
  EXPECT_DOUBLE_EQ(t2209("Mline2_3"), 8350);
  EXPECT_DOUBLE_EQ(t2209("line12"), 5000);  // 30,000 / 60,000 of 10,000
  EXPECT_DOUBLE_EQ(t2209("Mline12"), 4175);  // 30,000 / 60,000 of 8,350
  EXPECT_DOUBLE_EQ(s1("line405"), 4175);
  province("ON");
  federal("60000", "10000");
  EXPECT_DOUBLE_EQ(s1("line405"), 5000);
}

// Two copies of one country count once: line 405 takes the larger credit,
// and the copies' other countries add.
TEST_F(T2209Test, TwoCopiesOfOneIndexCountTheLarger) {
  T1_NEEDS("S1", "T1");
  copies("T2209", 3);
  province("ON");
  const char* rows[][3] = {{"3", "100", "3000"}, {"3", "250", "3000"}, {"4", "40", "1000"}};
  for (int i = 0; i < 3; ++i) {
    enterOn("T2209", i, "foreign_country", rows[i][0]);
    enterOn("T2209", i, "foreign_tax_not_from_slips", rows[i][1]);
    enterOn("T2209", i, "foreign_other_income_not_from_slips", rows[i][2]);
  }
  federal("60000", "9000");
  EXPECT_DOUBLE_EQ(t2209("amountCountry3", 0), 100);
  EXPECT_DOUBLE_EQ(t2209("amountCountry3", 1), 250);
  EXPECT_DOUBLE_EQ(t2209("amountCountry4", 2), 40);
  EXPECT_DOUBLE_EQ(s1("line405"), 290);
}

// Only an index of a slip bucket is taken; the entry refused is not stored.
TEST_F(T2209Test, CountryIndexOutside0To4IsRefused) {
  for (const char* text : {"5", "2.5", "17"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(type("T2209", "foreign_country", text), "Enter a country index from 0 to 4.");
    EXPECT_EQ(e->findField("foreign_country", "T2209", 0, 0)->value, "");
  }
  // A negative number is already refused by the field's type.
  EXPECT_NE(type("T2209", "foreign_country", "-1"), "");
  for (const char* text : {"0", "4", "1"}) EXPECT_EQ(type("T2209", "foreign_country", text), "") << text;
  EXPECT_DOUBLE_EQ(e->getNum("foreign_country", "T2209", 0, 0), 1);
}

// A copy prints when its ordinary credit is not 0, whatever the abated one.
TEST_F(T2209Test, PrintsOnlyWithACredit) {
  T1_NEEDS("S1");
  FormData* copy = e->tp(0).form("T2209")->copy(0);
  EXPECT_LT(copy->printNum(), 0);
  put("T2209", "Mline12", "10");
  EXPECT_LT(copy->printNum(), 0);
  put("T2209", "line12", "10");
  EXPECT_EQ(copy->printNum(), 0);
}

// Each return's copies read that return's own slips.
TEST_F(T2209Test, SpouseCopiesReadTheSpouseSlips) {
  T1_NEEDS("T5");
  joint();
  put("T5", "box15", "2000", 1);
  put("T5", "box15_country0", "2000", 1);
  put("T5", "box16", "300", 1);
  put("T5", "box16_country0", "300", 1);
  EXPECT_DOUBLE_EQ(e->getNum("line431", "T2209", 0, 1), 300);
  EXPECT_DOUBLE_EQ(e->getNum("line431", "T2209", 0, 0), 0);
}

}  // namespace
}  // namespace qbl::t1test
