// The statements' selected financial data in the T1 document and the
// statements' barcode text: which copies are filed, in which pass, through
// which map, their rows and accessors, the limits, and the shipped maps and
// layouts naming only accessors the statements have.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/document.h"
#include "engine/formlist.h"
#include "forms/statements/statementdata.h"
#include "print/barcodetext.h"
#include "tests/efile/document_fixture.h"
#include "tests/statement_standin.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;
using test::readAll;

// A return over the built data folder whose "T2125" and "T777" are statement
// copies with entered amounts and an entered `netfile`.
struct StatementReturn {
  // Declared before the engine, which keeps a pointer to it. Members are destroyed in reverse
  // order, so the platform is still there while the engine is torn down.
  HeadlessPlatform platform;
  // The clock is pinned to one moment in March 2018, so results that depend on the current date do
  // not change with the day the tests run.
  Engine e{EngineConfig{.dataDir = test::builtDataDir(),
                        .platform = &platform,
                        .clock = [] { return test::localTime(2018, 3, 20, 10, 0); },
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          if (name != "T2125" && name != "T777" && name != "T1163") return nullptr;
                          return std::make_unique<testkit::StatementType>(t, std::string(name), name == "T1163");
                        }}};
  // The engine is started and marked as initialised before the first value goes in. The identity
  // entered here reaches the filed body: the employee test looks for this SIN in its group.
  StatementReturn() {
    e.startUp();
    e.initDone = true;
    put("ID", "dec31_province", "ON");
    put("ID", "first_name", "Anne");
    put("ID", "last_name", "Tremblay");
    put("ID", "SIN", "046454286");
    put("ID", "single", "X");
  }
  // The arguments run form, field, text, while setFieldValue takes text, field, form. An omitted
  // copy means copy 0.
  void put(const char* form, const char* field, const std::string& text, int copy = 0) {
    e.setFieldValue(text, field, form, copy);
  }
  // A new copy of the statement, switched on as the form list does.
  int add(const char* form) {
    // Returns the index of the newest copy, for use with put and copy. If the form starts with one
    // copy, the first call returns 0 without adding, and the second adds one and returns 1.
    formlist& list = e.current().formList;
    list.setFormUsed(list.find(form), true);
    FormBase* t = e.current().form(form);
    // The copy the form starts with is the first one handed out.
    if (handed[form]++ > 0 || t->copyCount() == 0) t->add_formData();
    return t->copyCount() - 1;
  }
  // How many times add has been called for each form. A form not seen yet starts at 0 through
  // operator[], which is how add tells the first call from later ones.
  std::map<std::string, int> handed;
  // A business with a loss of 1,234.40 on gross sales of 5,000.
  int business(const char* netfile = "1") {
    // The netfile text decides the copy's fate in the tests: "1" files it in the business pass, ""
    // leaves it unmarked, and "2" is the mark of the employee's pass. The X in part1 picks the map
    // T2125B.
    const int c = add("T2125");
    put("T2125", "netfile", netfile, c);
    put("T2125", "part1", "X", c);
    put("T2125", "line8000", "5000", c);
    // The cents are there on purpose: the filed row must read -1234 and the barcode must carry
    // 1234, so a change in how amounts are cut shows up.
    put("T2125", "line9946", "-1234.40", c);
    put("T2125", "business_name", "Tremblay Consulting", c);
    put("T2125", "fiscal_from_year", "2017", c);
    put("T2125", "fiscal_from_month", "1", c);
    put("T2125", "fiscal_from_day", "1", c);
    put("T2125", "fiscal_to_year", "2017", c);
    put("T2125", "fiscal_to_month", "12", c);
    put("T2125", "fiscal_to_day", "31", c);
    return c;
  }
  // The copy must exist, as the pointer is followed without a test. The reference is to the
  // engine's own copy, so later put calls show through it and its address can be compared with a
  // finding's.
  const FormData& copy(const char* form, int c) { return *e.current().form(form)->copy(c); }
  // The body of the T1 document, as its schema checks it.
  std::string body(EfileActions& a) {
    // The filing data has to be read before the pass is built, and the text is taken last. Neither
    // result is returned, so a test that cares about failure looks at errorno, the alerts or the
    // text itself.
    a.readXML1(1);
    a.buildPass(bodyCode(1), {});
    return a.bodyText();
  }
};

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The opening tags counted here cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(StatementFiling, ABusinessLossIsOneGroupOfItsNonZeroRows) {
  StatementReturn r;
  r.business();
  EfileActions a(r.e);
  const std::string body = r.body(a);
  EXPECT_EQ(a.errorno, 0);
  EXPECT_EQ(count(body, "<sfd:SelectedFinancialData>"), 1u) << body;
  // Runs from the start of the group to the end of the body, so the checks for absent rows cover
  // what follows the group as well. Without a group, find gives npos and substr throws, which
  // fails the test.
  const std::string group = body.substr(body.find("<sfd:SelectedFinancialData>"));
  EXPECT_NE(group.find("<comm:FieldCode>9946</comm:FieldCode>"), std::string::npos) << group;
  // -1234.40 is filed in whole dollars, with the cents dropped and the sign kept.
  EXPECT_NE(group.find("<comm:FieldValue>-1234</comm:FieldValue>"), std::string::npos) << group;
  EXPECT_NE(group.find("<comm:FieldValue>5000</comm:FieldValue>"), std::string::npos) << group;
  // Zero amounts of the "1" accessors still file; other zero rows do not.
  EXPECT_NE(group.find("<comm:FieldCode>8299</comm:FieldCode>"), std::string::npos);
  EXPECT_NE(group.find("<comm:FieldCode>9369</comm:FieldCode>"), std::string::npos);
  // These two codes have no amount entered on the copy, unlike 8000 and 9946, so their rows are
  // zero and must not appear.
  EXPECT_EQ(group.find("<comm:FieldCode>8521</comm:FieldCode>"), std::string::npos);
  EXPECT_EQ(group.find("<comm:FieldCode>8300</comm:FieldCode>"), std::string::npos);
  EXPECT_NE(group.find("<sfd:FiscalPeriodStartDate>2017-01-01</sfd:FiscalPeriodStartDate>"), std::string::npos);
  EXPECT_NE(group.find("<sfd:IncomeTypeCode>02</sfd:IncomeTypeCode>"), std::string::npos);
  // No partnership number was entered, yet this statement files nine zeros for it. The rental test
  // below expects the opposite for its form.
  EXPECT_NE(group.find("<sfd:PartnershipIdentificationNumber>000000000</sfd:PartnershipIdentificationNumber>"),
            std::string::npos);
  // Elements under a predicate that answers no are left out.
  EXPECT_EQ(group.find("BusinessNumber"), std::string::npos);
  EXPECT_EQ(group.find("Partner>"), std::string::npos);
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
  EXPECT_TRUE(r.platform.alerts.empty());
}

TEST(StatementFiling, OnlyMarkedCopiesAndTheBusinessPassFirst) {
  StatementReturn r;
  // Added before the business so that the order of adding and the order of filing differ.
  // Otherwise the order check at the end would prove nothing.
  const int t777 = r.add("T777");
  r.put("T777", "netfile", "2", t777);
  r.put("T777", "line9368", "3950", t777);
  r.business();
  // The two copies that must stay out get amounts found nowhere else in the return, so a plain
  // search of the body shows whether either was filed.
  const int unmarked = r.business("");
  r.put("T2125", "line9946", "777777", unmarked);
  // This copy is marked, but with the employee's value on a business form. A mark alone is not
  // enough; it has to match the pass that handles the form.
  const int wrongPass = r.business("2");
  r.put("T2125", "line9946", "888888", wrongPass);
  EfileActions a(r.e);
  const std::string body = r.body(a);
  // Four copies exist: the T777, the marked business, the unmarked one and the one with the wrong
  // mark. The first two give a group each.
  EXPECT_EQ(count(body, "<sfd:SelectedFinancialData>"), 2u) << body;
  EXPECT_EQ(body.find("777777"), std::string::npos);
  EXPECT_EQ(body.find("888888"), std::string::npos);
  // The employee's group comes second although its form comes first.
  const auto groups = body.find("<sfd:SelectedFinancialData>");
  ASSERT_NE(groups, std::string::npos);
  const auto business = body.find("<comm:FieldValue>-1234</comm:FieldValue>", groups);
  const auto employee = body.find("<comm:FieldValue>3950</comm:FieldValue>", groups);
  // Both positions must be real before they are compared. npos is the largest value, so a missing
  // employee group would otherwise pass the less-than check.
  ASSERT_NE(business, std::string::npos);
  ASSERT_NE(employee, std::string::npos);
  EXPECT_LT(business, employee);
  EXPECT_NE(body.find("<sfd:SocialInsuranceNumber>046454286</sfd:SocialInsuranceNumber>"), std::string::npos);
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
}

TEST(StatementFiling, SevenSourcesStopTheFiling) {
  struct Case {
    const char* what;
    int businesses;
    bool employee;
    bool stops;
  };
  // The limit is six sources counted together. Six businesses pass, a seventh stops the filing,
  // and so does one employee statement on top of six, although neither kind exceeds the limit by
  // itself.
  const Case cases[] = {
      {"six businesses", 6, false, false},
      {"seven businesses", 7, false, true},
      {"six businesses and an employee", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh return for each case, so copies and alerts from one case cannot count towards the
    // next.
    StatementReturn r;
    for (int i = 0; i < c.businesses; ++i) r.business();
    if (c.employee) {
      const int t777 = r.add("T777");
      r.put("T777", "netfile", "2", t777);
      r.put("T777", "line9368", "100", t777);
    }
    EfileActions a(r.e);
    ASSERT_TRUE(a.readXML1(1));
    // Called directly and not through body, because the result is what matters here: -1 when the
    // limit stops the pass, 0 when it goes through.
    const int result = a.buildPass(bodyCode(1), {});
    EXPECT_EQ(result, c.stops ? -1 : 0);
    if (c.stops) {
      // Asserted, not just expected, because the next check reads the first alert and needs it to
      // exist.
      ASSERT_EQ(r.platform.alerts.size(), 1u);
      EXPECT_EQ(r.platform.alerts[0],
                "You aren't eligible to EFile: more than 6 sources of self-employment and/or AgriStability and "
                "AgriInvest Programs and/or rental income(loss) and/or employment expense.");
    } else {
      EXPECT_TRUE(r.platform.alerts.empty());
    }
  }
}

TEST(StatementFiling, ABankruptReturnFilesNoFinancialData) {
  StatementReturn r;
  r.business();
  // The copy is marked and would file by itself, as the first test shows. The entry on APPENDIX
  // alone keeps its group out.
  r.put("APPENDIX", "preBankrupt", "X");
  EfileActions a(r.e);
  EXPECT_EQ(r.body(a).find("SelectedFinancialData"), std::string::npos);
}

TEST(StatementFiling, TheMapFollowsTheIncomeBox) {
  StatementReturn r;
  const int c = r.business();
  // The map is worked out from the copy's current values at each call: the same copy gives T2125B
  // while part1 is ticked and T2125P once it is cleared. A form without a map gives an empty
  // optional, as T4 does.
  EXPECT_EQ(statementMapName(r.copy("T2125", c)), "T2125B");
  r.put("T2125", "part1", "", c);
  EXPECT_EQ(statementMapName(r.copy("T2125", c)), "T2125P");
  const int t777 = r.add("T777");
  EXPECT_EQ(statementMapName(r.copy("T777", t777)), "T777");
  r.e.current().addForm("T4");
  EXPECT_FALSE(statementMapName(*r.e.current().form("T4")->copy(0)).has_value());
}

TEST(StatementFiling, RowsAsFiledByType) {
  StatementReturn r;
  const int c = r.business();
  // The cast removes const because copy hands out a read-only reference and the test adds rows by
  // hand. The dynamic_cast on a reference throws if the copy is not an FormDataSFD, so a wrong
  // type cannot go unnoticed.
  auto& sfd = const_cast<FormDataSFD&>(dynamic_cast<const FormDataSFD&>(r.copy("T2125", c)));
  // Drops the rows the statement registered itself, so the lines checked below come from the five
  // rows added next.
  sfd.fieldCount = 0;
  // The type decides the text: "$/C" files cents, so 1.5 becomes 150. "$" files whole dollars, and
  // -0.00 counts as zero and gives no line, which is why five rows make four lines.
  sfd.add_netfile_field("0001", "$/C", "1.5");
  sfd.add_netfile_field("0002", "$", "-0.00");
  sfd.add_netfile_field("0003", "A", "AB-12");
  // Type N names a field instead of holding a value. The first name in the brackets is read from
  // the copy, so line9946 at -1234.40 gives -1234, and the second has no effect.
  sfd.add_netfile_field("0004", "N", "(line9946,ignored)");
  // M is not a known type. The row still makes a line, with an empty value, and an alert names its
  // code.
  sfd.add_netfile_field("0005", "M", "7");
  const std::vector<StatementLine> lines = statementLines(r.e, sfd);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].code, "0001");
  EXPECT_EQ(lines[0].value, "150");
  EXPECT_EQ(lines[1].value, "AB-12");
  EXPECT_EQ(lines[2].value, "-1234");
  EXPECT_EQ(lines[3].code, "0005");
  EXPECT_EQ(lines[3].value, "");
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], "Wrong format M found in field: 0005");
}

TEST(StatementFiling, AMissingPeriodIsAFindingOnTheCopy) {
  StatementReturn r;
  const int c = r.business();
  // Clearing the day alone is enough to make the whole start date missing. The finding then points
  // at the year, the first field of the date, and not at the day that was cleared.
  r.put("T2125", "fiscal_from_day", "", c);
  EfileActions a(r.e);
  std::vector<Finding> findings;
  // Set before the body is built, since findings are handed over while the pass runs.
  a.finding = [&](const Finding& f) { findings.push_back(f); };
  r.body(a);
  // Points into the vector, which is safe to do because nothing is added to it after the body has
  // been built.
  const Finding* found = nullptr;
  for (const Finding& f : findings)
    if (f.message == "Mandatory field is missing: Fiscal period start date on form T2125") found = &f;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->field, "fiscal_from_year");
  // Compares addresses: the finding must carry the very copy with the gap, not one with equal
  // values.
  EXPECT_EQ(found->copy, &r.copy("T2125", c));
}

TEST(StatementFiling, CommoditiesBySaleThenPurchaseWithThreeDigitCodes) {
  StatementReturn r;
  const int c = r.add("T1163");
  r.put("T1163", "netfile", "1", c);
  // The single digit tests the padding: 7 must be filed as 007, while 112 below already has three
  // digits.
  r.put("T1163", "commodity_sale_code1", "7", c);
  r.put("T1163", "commodity_sale_amount1", "1500", c);
  r.put("T1163", "commodity_sale_code2", "9", c);  // no amount: left out
  r.put("T1163", "commodity_purchase_code1", "112", c);
  r.put("T1163", "commodity_purchase_amount1", "250", c);
  EfileActions a(r.e);
  const std::string body = r.body(a);
  // The line break and the eight blanks are part of the match, so the code and its amount must be
  // neighbours in one commodity. A change in the body's indentation breaks this text.
  const std::string sale =
      "<sfd:CommodityCode>007</sfd:CommodityCode>\n        <sfd:CommodityAmount>1500</sfd:CommodityAmount>";
  const std::string purchase =
      "<sfd:CommodityCode>112</sfd:CommodityCode>\n        <sfd:CommodityAmount>250</sfd:CommodityAmount>";
  ASSERT_NE(body.find(sale), std::string::npos) << body;
  ASSERT_NE(body.find(purchase), std::string::npos) << body;
  EXPECT_LT(body.find(sale), body.find(purchase));
  EXPECT_EQ(body.find("<sfd:CommodityCode>009</sfd:CommodityCode>"), std::string::npos);
  EXPECT_EQ(count(body, "<sfd:Commodity>"), 2u);
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
}

TEST(StatementBarcode, TheLossCarriesItsDigitsAfterAnAmpersand) {
  StatementReturn r;
  const int c = r.business();
  const std::string text = print::statementText(r.e, r.copy("T2125", c), 0);
  // A negative amount is written as the code, an ampersand and the digits without sign or cents,
  // so -1234.40 on 9946 becomes 9946&1234.
  EXPECT_NE(text.find("9946&1234"), std::string::npos) << text;
  // A positive amount follows its code directly: code 8000 and amount 5000 run together as
  // 80005000.
  EXPECT_NE(text.find("80005000"), std::string::npos) << text;
  EXPECT_NE(text.find("82991"), std::string::npos) << text;
  // The layout's accessors: the period and the income type.
  EXPECT_NE(text.find("2017010120171231"), std::string::npos) << text;
  EXPECT_NE(text.find("Tremblay Consulting"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("-EOD"));
  EXPECT_TRUE(r.platform.alerts.empty());
}

// A rental statement on its own form: filed through its map once its mark is
// set, a partner's amount alone included, and valid under the schema.
TEST(StatementFiling, RentalCopiesFileThroughTheirMap) {
  StatementReturn r;
  // Copies as the form list adds them, each with its links.
  auto add = [&r] {
    r.e.current().addForm("T776");
    return r.e.current().form("T776")->copyCount() - 1;
  };
  const int rents = add();
  r.put("T776", "property1_gross_rent", "12000", rents);
  // Gross rent of 12000 less this 1000 leaves 11000, the amount expected in the body and after
  // 9946 in the barcode.
  r.put("T776", "line8521", "1000", rents);
  r.put("T776", "business_name", "Elm Street Duplex", rents);
  r.put("T776", "business_address", "12 Main St, Unit 4", rents);
  r.put("T776", "from_year", "2017", rents);
  r.put("T776", "from_month", "1", rents);
  r.put("T776", "from_day", "1", rents);
  // Only the year of the end date is entered, yet the body must show 31 December of that year.
  r.put("T776", "to_year", "2017", rents);
  // A partner with a last name but no first name is filed with a single blank as the first name.
  r.put("T776", "partner1_last_name", "Roy", rents);
  const int partner = add();
  r.put("T776", "line18", "-1000", partner);
  const int empty = add();
  // The test never enters netfile. On this copy, which has no entries, it stays empty, so three
  // copies give two groups.
  EXPECT_EQ(r.copy("T776", empty).field("netfile")->value, "");
  EfileActions a(r.e);
  const std::string body = r.body(a);
  EXPECT_EQ(count(body, "<sfd:SelectedFinancialData>"), 2u) << body;
  EXPECT_NE(body.find("<sfd:BusinessAddress>12 Main St, Unit 4</sfd:BusinessAddress>"), std::string::npos) << body;
  EXPECT_NE(body.find("<sfd:FiscalPeriodEndDate>2017-12-31</sfd:FiscalPeriodEndDate>"), std::string::npos);
  EXPECT_NE(body.find("<comm:FieldCode>8141</comm:FieldCode>"), std::string::npos);
  EXPECT_NE(body.find("<comm:FieldValue>11000</comm:FieldValue>"), std::string::npos);
  EXPECT_NE(body.find("<sfd:FirstName> </sfd:FirstName>"), std::string::npos) << body;
  // No partnership number on a rental statement is no element.
  EXPECT_EQ(body.find("PartnershipIdentificationNumber"), std::string::npos);
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
  const std::string text = print::statementText(r.e, r.copy("T776", rents), 0);
  EXPECT_EQ(text.substr(4, 5), "07761") << text;  // after the length: the form, the symbol
  // The barcode takes the address up to the comma and fills up with blanks, while the body above
  // keeps the whole address with its unit.
  EXPECT_NE(text.find("12 Main St                    "), std::string::npos) << text;
  EXPECT_NE(text.find("994611000"), std::string::npos) << text;
  EXPECT_TRUE(r.platform.alerts.empty());
}

// A layout file written with line feeds reads as one written with CR LF.
TEST(StatementBarcode, LayoutLinesEndEitherWay) {
  // Four lines give three items, as the one starting with # is a comment. In an item such as the
  // last, the parts are width 30, source 2, the format and the argument.
  const std::string crlf = "# items\r\n4|0|A |0776\r\n1|0|N+|SFD_number\r\n30|2|A |street_address\r\n";
  std::string lf = crlf;
  // Each round removes one carriage return and searches again from the start, until none is left.
  for (auto at = lf.find('\r'); at != std::string::npos; at = lf.find('\r')) lf.erase(at, 1);
  const std::vector<print::LayoutLine> a = print::parseLayout(crlf), b = print::parseLayout(lf);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(b[i].width, a[i].width);
    EXPECT_EQ(b[i].source, a[i].source);
    EXPECT_EQ(b[i].format, a[i].format);
    EXPECT_EQ(b[i].argument, a[i].argument);
  }
  EXPECT_EQ(b[2].argument, "street_address");
}

// Every accessor a shipped map or layout performs is one its form offers.
TEST(StatementMaps, NameOnlyRegisteredAccessors) {
  const std::string help = test::builtDataDir() + "/config/HelpFiles/";
  struct Shipped {
    const char* file;
    const char* form;
  };
  // T2125 is listed twice because its two maps are both checked against the one form's accessors.
  const Shipped maps[] = {{"T2125B.xml", "T2125"}, {"T2125P.xml", "T2125"}, {"T777.xml", "T777"},
                          {"TL2.xml", "TL2"},       {"T776.xml", "T776"},     {"T2042.xml", "T2042"},
                          {"T2121.xml", "T2121"}};
  // The first pattern finds an element whose text is a dollar sign and a name, the second a
  // required attribute with the prefix C:. In both, group 1 is the bare name that hasAccessor
  // expects.
  const std::regex value(R"(>\s*\$([A-Za-z0-9_]+)\s*<)"), predicate(R"(required="C:([A-Za-z0-9_]+)\")");
  for (const Shipped& m : maps) {
    SCOPED_TRACE(m.file);
    const std::string text = readAll(help + m.file);
    // A file that came back empty would name nothing, and the loop below would pass without
    // checking anything. The check on the set of names guards the same way against patterns that
    // match nothing.
    ASSERT_FALSE(text.empty());
    std::set<std::string> named;
    for (const std::regex* re : {&value, &predicate})
      for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    EXPECT_FALSE(named.empty());
    for (const std::string& n : named) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(statements::hasAccessor(m.form, n));
    }
  }
  // The layouts go by form and not by map, so T2125 appears once here.
  for (const char* form : {"T2125", "T777", "TL2", "T776", "T2042", "T2121"}) {
    SCOPED_TRACE(form);
    const std::string text = readAll(help + form + ".2D");
    ASSERT_FALSE(text.empty());
    int accessors = 0;
    for (const print::LayoutLine& l : print::parseLayout(text)) {
      // Source "2" marks a line whose argument is an accessor. Lines with another source, such as
      // the fixed form number in the sample above, are not checked.
      if (l.source != "2") continue;
      ++accessors;
      SCOPED_TRACE(l.argument);
      EXPECT_TRUE(statements::hasAccessor(form, l.argument));
    }
    EXPECT_GT(accessors, 0);
  }
}

}  // namespace
}  // namespace qbl::efile
