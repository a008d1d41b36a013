// The table of the small provincial credit forms and what it drives: the
// lines of the 428, 428MJ and 479 forms that take them, the jurisdiction
// rows, the form list, the tax switch between a 428 and a 428MJ line, and the
// print rule. Then the five tax-capped investment credits on their one shape,
// with amounts a preparer works out on the printed forms.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/formregistry.h"
#include "form_steps.h"
#include "forms/provincial/creditforms.h"
#include "engine/jurisdiction.h"
#include "forms/provincial/t1feeds.h"
#include "forms/provincial/taxcappedcredits.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class CreditFormsTest : public T1Test {
 protected:
  void use(std::string_view form, int ret = 0) { e->tp(ret).addForm(form); }
  int printNum(std::string_view form, int ret = 0) { return e->tp(ret).form(form)->copy(0)->printNum(); }
  double num(std::string_view form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
  // A province other than the form's own.
  static const char* elsewhere(const CreditForm& f) { return std::string_view(f.code) == "ON" ? "NB" : "ON"; }
};

// ---------------------------------------------------------------- the table

TEST(CreditFormTable, TwentySixFormsEachOnceWithTheirNumbers) {
  ASSERT_EQ(creditForms().size(), 26u);
  std::set<std::string_view> names;
  for (const CreditForm& f : creditForms()) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(names.insert(f.name).second);
    EXPECT_NE(jurisdictionId(f.code), nullptr);
    // The registry's number is the one the table gives (none: the name).
    const auto reg = formRegistry();
    const auto it = std::find_if(reg.begin(), reg.end(), [&](const FormRegistration& r) { return r.name == f.name; });
    ASSERT_NE(it, reg.end());
    EXPECT_EQ(it->number, std::string_view(f.number));
    // Only the worksheets take further copies; only they and T1284 feed no 428/479 of their own.
    EXPECT_EQ(f.multiCopy, std::string_view(f.name).ends_with("WS"));
  }
  for (const char* whole : {"T1221", "T1231", "T1237", "T1241", "T10141", "T10142", "RC360"})
    EXPECT_EQ(creditForm(whole)->build, CreditBuild::Whole) << whole;
  EXPECT_EQ(std::count_if(creditForms().begin(), creditForms().end(),
                          [](const CreditForm& f) { return f.build == CreditBuild::Whole; }),
            7);
  EXPECT_EQ(std::count_if(creditForms().begin(), creditForms().end(),
                          [](const CreditForm& f) { return !f.tax.empty(); }),
            11);
}

// Each form's row in config/form.lst: optional (kind "N"), multi-copy only
// for the two worksheets, titled as the table says.
TEST_F(CreditFormsTest, FormListRowsFollowTheTable) {
  const formlist& list = e->tp(0).formList;
  for (const CreditForm& f : creditForms()) {
    SCOPED_TRACE(f.name);
    const int i = list.find(f.name);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.getFormType(i), "N");
    EXPECT_EQ(list.getMulti(i), f.multiCopy ? "Y" : "N");
    std::string title = f.title;
    std::replace(title.begin(), title.end(), ' ', '_');
    EXPECT_EQ(list.getFormTitle(i), title);
  }
}

// A reader line names its credit form through the table.
TEST(CreditFormTable, ReadersTakeTheirSourceFromTheTable) {
  EXPECT_STREQ(creditSource<"NB428+line75">, "T1258+line6");
  EXPECT_STREQ(creditSource<"MB479+line6135">, "T1256+line4");
  EXPECT_STREQ(creditSource<"T10142+line3">, "T10142WS+line21");
  EXPECT_STREQ(creditSource<"ON479+line6266">, "T1221+line11");

  std::vector<std::string> mb;
  for (const CreditReading& r : creditLinesOf("MB428MJ")) mb.push_back(std::string(keyField(r.feed->to)));
  EXPECT_EQ(mb, (std::vector<std::string>{"line6092", "line6085", "line6096", "line6086", "line6083"}));
  EXPECT_EQ(creditTaxLinesOf("NL428MJ"), (std::vector<std::string_view>{"line34", "line32"}));
}

// Each jurisdiction lists its credit forms from the credit table.
TEST(CreditFormTable, JurisdictionsListTheirCreditForms) {
  auto names = [](std::string_view code) {
    std::vector<std::string> out;
    for (const CreditForm* f : creditFormsOf(code)) out.push_back(f->name);
    return out;
  };
  EXPECT_EQ(names("NL"), (std::vector<std::string>{"T1297", "T1272", "T1129"}));
  EXPECT_EQ(names("SK"), (std::vector<std::string>{"T1237", "RC360", "T1284"}));
  EXPECT_TRUE(names("QC").empty());
  std::size_t total = 0;
  for (const JurisdictionId& j : kJurisdictionIds) total += creditFormsOf(j.code).size();
  EXPECT_EQ(total, creditForms().size());
  // The refundable credits T1 line 479 takes from a credit form are named
  // once, by the T1 feeds: the jurisdiction's credits line or the amount it
  // adds, a line of a credit form of that jurisdiction.
  EXPECT_TRUE(creditLinesOf("T1").empty());
  std::vector<std::string> fromCreditForms;
  for (const T1Feeds& j : kT1Feeds)
    for (const FormField& f : {j.credits, j.creditsAddOn})
      if (const CreditForm* c = creditForm(f.form)) {
        EXPECT_EQ(std::string_view(c->code), j.code) << c->name;
        fromCreditForms.push_back(std::string(f.form) + " " + std::string(f.field));
      }
  EXPECT_EQ(fromCreditForms, (std::vector<std::string>{"T1129 line6", "T89 line3"}));
}

// Every line the table names as a reader is a field of its form.
TEST_F(CreditFormsTest, EveryReaderLineExists) {
  for (const CreditForm& f : creditForms()) {
    for (const CreditFeed& d : f.feeds) {
      if (d.empty()) continue;
      SCOPED_TRACE(std::string(f.name) + " -> " + d.to);
      const std::string reader(keyForm(d.to));
      if (!registeredFormType(reader)) continue;  // a credit form of another issue not built yet
      if (FormBase* t = e->tp(0).form(reader); t && t->internalField) use(reader);
      EXPECT_NE(e->findField(keyField(d.to), reader, 0, 0), nullptr);
    }
  }
}

// ---------------------------------------------------------------- the shared rules

// The eleven tax-capped forms read the 428 line, or the 428MJ line when
// self_employ_province is exactly "MJ"; a change of either recomputes.
TEST_F(CreditFormsTest, TaxSwitchReadsThe428OrThe428MJLine) {
  for (const CreditForm& f : creditForms()) {
    if (f.tax.empty()) continue;
    // T1237's line also waits for an eligible gain; its own tests cover it.
    if (std::string_view(f.name) == "T1237") continue;
    if (!registeredFormType(f.name)) continue;
    SCOPED_TRACE(f.name);
    fresh();
    use(f.name);
    twinsOn();
    put(keyForm(f.tax.tax428), keyField(f.tax.tax428), "1000");
    put(keyForm(f.tax.tax428MJ), keyField(f.tax.tax428MJ), "700");
    EXPECT_DOUBLE_EQ(num(f.name, f.tax.line), 1000);
    enter("ID", "self_employ_province", "MJ");
    EXPECT_DOUBLE_EQ(num(f.name, f.tax.line), 700);
    put(keyForm(f.tax.tax428MJ), keyField(f.tax.tax428MJ), "650");
    EXPECT_DOUBLE_EQ(num(f.name, f.tax.line), 650);
    enter("ID", "self_employ_province", "mj");  // stored "MJ": still several
    EXPECT_DOUBLE_EQ(num(f.name, f.tax.line), 650);
    enter("ID", "self_employ_province", "");
    EXPECT_DOUBLE_EQ(num(f.name, f.tax.line), 1000);
  }
}

// Not used: never printed where the rule tests it. Used: printed only in its
// jurisdiction (RC360 anywhere) and only with an amount on a tested line.
TEST_F(CreditFormsTest, PrintRule) {
  for (const CreditForm& f : creditForms()) {
    if (!registeredFormType(f.name)) continue;
    SCOPED_TRACE(f.name);
    fresh();
    province(f.code);
    if (f.build == CreditBuild::FirstUse && f.printTestsBuilt) EXPECT_EQ(printNum(f.name), -1) << "not built";
    use(f.name);
    EXPECT_EQ(printNum(f.name), -1) << "nothing on the tested lines";
    for (const char* tested : f.printed) {
      if (!tested) continue;
      SCOPED_TRACE(tested);
      fresh();
      use(f.name);
      province(f.code);
      put(f.name, tested, "100");
      EXPECT_EQ(printNum(f.name), 0);
      // Stored again: a move may recompute the line.
      province(elsewhere(f));
      put(f.name, tested, "100");
      EXPECT_EQ(printNum(f.name), f.printTestsProvince ? -1 : 0);
    }
  }
}

// The credit lines of the 428MJ forms take the forms' results; SK's only for
// a Saskatchewan resident.
TEST_F(CreditFormsTest, MultipleJurisdictionLinesTakeTheCredits) {
  province("NB");
  use("T1258");
  put("NB428", "line74", "30000");
  enter("T1258", "line6169", "10000");
  checkAll({{"T1258", "line6", 10000}, {"NB428", "line75", 10000}, {"NB428MJ", "line56", 10000}});

  fresh();
  province("SK");
  put("SK428", "line68", "1000");
  enter("RC360", "line1", "250");
  checkAll({{"RC360", "line10", 250}, {"SK428", "line6364", 250}, {"SK428MJ", "line6364", 250}});
  province("AB");
  checkAll({{"RC360", "line8", 250}, {"SK428MJ", "line6364", 0}});
}

// name and SIN follow form ID; an empty first name leaves the leading blank,
// both names empty leave the name empty.
TEST_F(CreditFormsTest, IdentificationFieldsFollowFormId) {
  if (!registeredFormType("T1284")) GTEST_SKIP();
  use("T1284");
  enter("ID", "first_name", "Ann");
  enter("ID", "last_name", "Lee");
  enter("ID", "SIN", "046454286");
  EXPECT_EQ(fieldOf("T1284", "name")->value, "Ann Lee");
  EXPECT_EQ(fieldOf("T1284", "SIN")->value, e->tp(0).form("ID")->copy(0)->field("SIN")->value);
  enter("ID", "first_name", "");
  EXPECT_EQ(fieldOf("T1284", "name")->value, " Lee");
  enter("ID", "last_name", "");
  EXPECT_EQ(fieldOf("T1284", "name")->value, "");
}

// ---------------------------------------------------------------- the tax-capped shape

// New Brunswick: 100,000 + 40,000 available, 125,000 at most, limited by the
// tax of NB428 line 74; the rest of line 3 is unused.
TEST_F(CreditFormsTest, SmallBusinessInvestorCreditWorkedThrough) {
  province("NB");
  use("T1258");
  put("NB428", "line74", "30000");
  enter("T1258", "line6169", "100000");
  enter("T1258", "line2", "40000");
  checkAll({{"T1258", "line3", 140000}, {"T1258", "line4", 125000}, {"T1258", "line5", 30000},
            {"T1258", "line6", 30000}, {"NB428", "line75", 30000}, {"T1258", "line9", 110000},
            {"T1258", "line14", 110000}});
  // No tax: no credit, the whole of line 3 unused.
  put("NB428", "line74", "0");
  checkAll({{"T1258", "line6", 0}, {"T1258", "line9", 140000}});
}

// The model's carry-back refusals: the total against line 9, each line
// against its own maximum (75,000 on the third), both strict.
TEST_F(CreditFormsTest, CarryBackRefusals) {
  province("NB");
  use("T1258");
  put("NB428", "line74", "0");
  enter("T1258", "line6169", "125000");
  enter("T1258", "line2", "100000");  // line 9: 225,000
  struct Case {
    const char* field;
    const char* text;
    const char* refusal;
  };
  const Case cases[] = {
      {"line6172", "75000.01", "Total cannot be more than line 9. Line 6172 cannot be more than $75,000.00."},
      {"line6172", "75000", ""},
      {"line6170", "125000.01", "Total cannot be more than line 9. Line 6170 cannot be more than $125,000.00."},
      {"line6170", "125000", ""},
      {"line6171", "25000.01", "Total cannot be more than line 9. Line 6171 cannot be more than $125,000.00."},
      {"line6171", "25000", ""},  // the total exactly line 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    const std::string before = fieldOf("T1258", c.field)->value;
    EXPECT_EQ(type("T1258", c.field, c.text), c.refusal);
    if (*c.refusal) EXPECT_EQ(fieldOf("T1258", c.field)->value, before);
  }
  checkAll({{"T1258", "line13", 225000}, {"T1258", "line14", 0}});
}

// The other four forms on the same shape: each row's maximum, tax line,
// limit and refusals.
TEST_F(CreditFormsTest, TaxCappedFormsOnOneShape) {
  struct Case {
    const char* form;
    const char* province;
    std::vector<std::pair<const char*, const char*>> entries;  // in order
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"T1285", "NS", {{"line6220", "15000"}, {"line2", "5000"}},
       {{"T1285", "line3", 20000}, {"T1285", "line4", 17500}, {"T1285", "line6", 1200}, {"NS428", "line77", 1200},
        {"NS428MJ", "line59", 1200}, {"T1285", "line9", 18800}}},
      {"T1297", "NL", {{"line6174", "60000"}},
       {{"T1297", "line4", 50000}, {"T1297", "line6", 1200}, {"NL428", "line58", 1200}, {"NL428MJ", "line35", 1200}}},
      {"T1297", "NL", {{"line6174", "60000"}, {"line6_1", "0"}},  // an entered 0 is a limit of 0
       {{"T1297", "line6", 0}, {"NL428", "line58", 0}, {"T1297", "line9", 60000}}},
      {"T1297", "NL", {{"line6174", "60000"}, {"line6_1", "500"}}, {{"T1297", "line6", 500}}},
      {"T1297", "NL", {{"line6174", "60000"}, {"line6_1", "5000"}}, {{"T1297", "line6", 1200}}},
      {"T1297", "NL", {{"line6174", "60000"}, {"line6_1", "500"}, {"line6_1", ""}}, {{"T1297", "line6", 1200}}},
      {"T1272", "NL", {{"line2", "800"}}, {{"T1272", "line6", 800}, {"NL428", "line56", 800}, {"NL428MJ", "line33", 800}}},
      {"T12561", "MB", {{"line1", "10000"}, {"line6091", "70000"}},
       {{"T12561", "line3", 80000}, {"T12561", "line4", 67500}, {"T12561", "line6", 1200},
        {"MB428", "line6092", 1200}, {"MB428MJ", "line6092", 1200}, {"T12561", "line9", 78800}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    fresh();
    province(c.province);
    use(c.form);
    const CreditForm& row = *creditForm(c.form);
    put(keyForm(row.tax.tax428), keyField(row.tax.tax428), "1200");
    for (const auto& [field, text] : c.entries) EXPECT_EQ(type(c.form, field, text), "") << field;
    checkAll(c.checks);
  }
}

// The T12561 credit never exceeds 67,500, whatever the tax; an amount above
// 202,500 on line 6091 is refused.
TEST_F(CreditFormsTest, VentureCapitalCaps) {
  province("MB");
  use("T12561");
  put("MB428", "line62", "500000");
  EXPECT_EQ(type("T12561", "line6091", "202500.01"), "Can't be more than $202,500.");
  EXPECT_EQ(type("T12561", "line6091", "202500"), "");
  checkAll({{"T12561", "line4", 67500}, {"T12561", "line6", 67500}, {"T12561", "line9", 135000}});
}

TEST_F(CreditFormsTest, CarryBackMessagesOfTheOtherForms) {
  struct Case {
    const char* form;
    const char* field;
    const char* text;
    const char* refusal;
  };
  // No tax and no credit: line 9 is 0, any amount is over it.
  const Case cases[] = {
      {"T1285", "line6226", "1", "Total cannot be more than line 9. Line 6226 cannot be more than $17,500.00."},
      {"T1297", "line6185", "1", "Total can't be more than line 9. Line 6185 can't be more than $50,000.00"},
      {"T1272", "line6179", "1", "Total can't be more than line 9."},
      {"T1272", "line6179", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field);
    fresh();
    use(c.form);
    EXPECT_EQ(type(c.form, c.field, c.text), c.refusal);
  }
  // T1272's carry-back lines have no maximum of their own.
  fresh();
  use("T1272");
  enter("T1272", "line2", "200000");
  EXPECT_EQ(type("T1272", "line6178", "150000"), "");
}

// T1272 takes its claim only from a person aged 18 or more in the year.
TEST_F(CreditFormsTest, DirectEquityAgeCheck) {
  struct Case {
    const char* born;
    bool accepted;
  };
  const Case cases[] = {{"1999", true}, {"2000", false}, {"", false}, {"1960", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.born);
    fresh();
    province("NL");
    use("T1272");
    enter("ID", "DOB_year", c.born);
    EXPECT_EQ(type("T1272", "line6177", "1000"),
              c.accepted ? "" : "To claim the credir, you must be 18 years or older. (form ID)");
    EXPECT_DOUBLE_EQ(num("T1272", "line6177"), c.accepted ? 1000 : 0);
  }
}

// Form ID sets the claim back to 0 when the year of birth moves past the tax
// year less 18, or is taken away; an earlier year keeps it.
TEST_F(CreditFormsTest, IdZeroesTheDirectEquityClaim) {
  struct Case {
    const char* born;
    double line6177;
  };
  const Case cases[] = {{"2000", 0}, {"", 0}, {"1999", 1000}, {"1980", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.born);
    fresh();
    province("NL");
    use("T1272");
    enter("ID", "DOB_year", "1990");
    ASSERT_EQ(type("T1272", "line6177", "1000"), "");
    enter("ID", "DOB_year", c.born);
    EXPECT_DOUBLE_EQ(num("T1272", "line6177"), c.line6177);
    EXPECT_DOUBLE_EQ(num("NL428", "line56"), 0);  // no tax yet: no credit either way
  }
}

// Before the form is used only the fields other forms read exist; the 428
// takes 0 and nothing prints.
TEST_F(CreditFormsTest, NeverUsedFormGivesNothing) {
  province("NB");
  put("NB428", "line74", "30000");
  EXPECT_EQ(e->findField("line2", "T1258", 0, 0), nullptr);
  EXPECT_NE(e->findField("line6", "T1258", 0, 0), nullptr);
  EXPECT_DOUBLE_EQ(num("NB428", "line75"), 0);
  EXPECT_EQ(printNum("T1258"), -1);
  use("T1258");
  EXPECT_NE(e->findField("line2", "T1258", 0, 0), nullptr);
}

}  // namespace
}  // namespace qbl::t1test
