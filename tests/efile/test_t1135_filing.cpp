// The T1135 document's property categories: the statement's own row, every
// worksheet copy's rows and the statement's totals, filed from the shipped
// filing maps; the worksheet left out while it is not in use; and maps
// naming what the forms do not offer.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/document.h"
#include "efile/x12.h"
#include "engine/formlist.h"
#include "forms/formkit.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

// Shared start for these tests: an individual's return with a T1135 on the detailed method. The
// form is added before its fields are entered.
struct T1135Return : test::EfileReturn {
  T1135Return() {
    enter("ID", "first_name", "Anne");
    enter("ID", "last_name", "Tremblay");
    enter("ID", "SIN", "046454286");
    e.current().addForm("T1135");
    enter("T1135", "individual", "X");
    enter("T1135", "detailed", "X");
  }
  // The body of method 11, as validated; "" when the pass failed.
  std::string body() {
    // The actions object lives for this call alone, so its handler may hold this return. Findings
    // pile up in the member across calls, and a failed read skips the pass.
    EfileActions a(e);
    a.finding = [this](const Finding& f) { findings.push_back(f); };
    if (!a.readXML1(11) || a.buildPass(bodyCode(11), {}) != 0) return {};
    return a.bodyText();
  }
  // Kept here and not in body, so a test can still point at a finding after the pass has ended.
  std::vector<Finding> findings;
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Both the statement and its worksheet must be registered. Otherwise each T1135 test skips at its
// first line, before a return is built.
bool ready() { return registeredFormType("T1135") && registeredFormType("T1135A"); }

TEST(T1135Filing, RowsOfTheStatementAndEveryWorksheetCopyThenTheTotals) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  r.enter("T1135", "chart2_name", "Acme");
  r.enter("T1135", "chart2_country_code", "USA");
  r.enter("T1135", "chart2_max_cost", "1000");
  // This 10, with 100 and -40 from the two worksheet copies, makes the income total of 70 expected
  // below.
  r.enter("T1135", "chart2_income", "10");
  // Two calls give copies 0 and 1, the indexes used in the entries that follow.
  r.e.current().addForm("T1135A");
  r.e.current().addForm("T1135A");
  r.enter("T1135A", "chart2_name3", "Beta AG", 0);
  r.enter("T1135A", "chart2_country_code3", "DEU", 0);
  r.enter("T1135A", "chart2_income3", "100", 0);
  r.enter("T1135A", "chart2_country_code3", "FRA", 1);
  r.enter("T1135A", "chart2_income3", "-40", 1);
  r.enter("T1135A", "chart2_gain5", "0", 1);  // a row of amounts of 0 is no record
  const std::string body = r.body();
  ASSERT_FALSE(body.empty()) << r.platform.alerts.size();
  EXPECT_EQ(count(body, "<tp:NonResidentCorporationShare>"), 1u) << body;
  // One row from the statement and one from each worksheet copy. The row whose gain is 0 must not
  // make a fourth.
  EXPECT_EQ(count(body, "<tp:PropertyDetail>"), 3u) << body;
  // The last entry shows that a total of 0 is still filed once its category has records.
  for (const char* filed : {"<tp:Name>Acme</tp:Name>", "<tp:CountryCode>USA</tp:CountryCode>",
                            "<tp:MaxCostAmount>1000</tp:MaxCostAmount>", "<tp:Name>Beta AG</tp:Name>",
                            "<tp:IncomeAmount>100</tp:IncomeAmount>", "<tp:IncomeAmount>-40</tp:IncomeAmount>",
                            "<tp:IncomeTotalAmount>70</tp:IncomeTotalAmount>",
                            "<tp:YearEndCostTotalAmount>0</tp:YearEndCostTotalAmount>"}) {
    SCOPED_TRACE(filed);
    EXPECT_NE(body.find(filed), std::string::npos) << body;
  }
  // In order: the statement's row, the worksheet copies in copy order, the totals.
  EXPECT_LT(body.find(">Acme<"), body.find(">100<"));
  EXPECT_LT(body.find(">100<"), body.find(">-40<"));
  EXPECT_LT(body.find(">-40<"), body.find("<tp:PropertyTotal>"));
  // Categories with nothing to total are not filed.
  EXPECT_EQ(body.find("ForeignFunds"), std::string::npos) << body;
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/ForeignIncomeVerificationStatement.xsd"), 1) << body;
}

TEST(T1135Filing, WorksheetNotInUseFilesOnlyTheStatement) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  // No T1135A is added here, so the one row and the total of 5 come from the statement alone.
  r.enter("T1135", "chart7_name", "Dealer");
  r.enter("T1135", "chart7_country_code", "USA");
  r.enter("T1135", "chart7_year_end_value", "5");
  const std::string body = r.body();
  EXPECT_EQ(count(body, "<tp:CanadianHeldForeignProperty>"), 1u) << body;
  EXPECT_EQ(count(body, "<tp:PropertyDetail>"), 1u) << body;
  EXPECT_NE(body.find("<tp:YearEndValueTotalAmount>5</tp:YearEndValueTotalAmount>"), std::string::npos) << body;
}

TEST(T1135Filing, AFiledRowWithoutCountryCodeIsAFinding) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  r.e.current().addForm("T1135A");
  r.enter("T1135A", "chart5_income2", "30");
  // The row is filed in spite of the missing country code: the finding reports the gap and does
  // not stop the pass.
  EXPECT_NE(r.body().find("<tp:IncomeAmount>30</tp:IncomeAmount>"), std::string::npos);
  const Finding* missing = nullptr;
  for (const Finding& f : r.findings)
    if (f.message == "Mandatory field is missing: country code of category 5") missing = &f;
  ASSERT_NE(missing, nullptr);
  // The field name carries the row number, 2 as in chart5_income2, so the finding leads to the
  // exact line of the worksheet.
  EXPECT_EQ(missing->field, "chart5_country_code2");
  EXPECT_EQ(missing->copy, r.e.current().form("T1135A")->copy(0));
}

// The document's own values, read from the real statement.
TEST(T1135Filing, X12ValuesOfTheStatement) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  r.enter("T1135", "individualCode2", "X");
  // A month and day without a year still give a full start date in 2017, while the end date, with
  // nothing entered, stays empty.
  r.enter("T1135", "from_month", "1");
  r.enter("T1135", "from_day", "1");
  r.enter("T1135", "street_number", "12");
  r.enter("T1135", "street", "Main St");
  r.enter("T1135", "shares", "X");
  struct Row {
    const char* name;
    const char* value;
  };
  // Ticking shares sets the type to 1 but makes no record, so IsNonResidentCorporationShare is
  // still NO. The street is the number and the name joined by a blank.
  const Row rows[] = {
      {"indiCodeT1135", "2"},
      {"period_fromT1135", "2017-01-01"},
      {"period_toT1135", ""},
      {"streetT1135", "12 Main St"},
      {"sharesType", "1"},
      {"fundsType", ""},
      {"IsForeignPropertyCostCategoryTwo", "YES"},
      {"IsForeignPropertyDetailedData", "YES"},
      {"IsForeignPropertySimplifiedData", "NO"},
      {"IsNonResidentCorporationShare", "NO"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fallback text keeps a name that x12 does not know apart from a known one whose value is
    // empty.
    EXPECT_EQ(x12(r.e, row.name).value_or("(none)"), row.value);
  }
  // A worksheet gain alone makes the category's record.
  r.e.current().addForm("T1135A");
  // A negative gain counts as an amount, so -3 turns the earlier NO into YES.
  r.enter("T1135A", "chart2_gain1", "-3");
  EXPECT_EQ(x12(r.e, "IsNonResidentCorporationShare").value_or("(none)"), "YES");
}

// Names are filed to 30 characters: an accented letter is one character and
// is never cut in half.
TEST(T1135Filing, NamesAreCutByCharacters) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  // The accented letter takes bytes 30 and 31, so a cut at 30 bytes would split it, while a cut at
  // 30 characters keeps it and drops the z.
  const std::string first = std::string(29, 'a') + "\u00e9z";  // 31 characters, 32 bytes
  r.e.setFieldValue(first, "first_name", "ID");
  r.e.setFieldValue("L\u00e9vesque", "last_name", "ID");
  EXPECT_EQ(*x12(r.e, "firstName"), std::string(29, 'a') + "\u00e9");
  EXPECT_EQ(*x12(r.e, "lastName"), "L\u00e9vesque");
}

// Owns the tree and frees it with the object, so it must not be copied: two owners would free the
// same tree twice.
struct XmlDoc {
  xmlDoc* doc;
  // The pointer is null when the text does not parse, so the test asserts it before using the map.
  explicit XmlDoc(const std::string& text)
      : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.xml", nullptr, XML_PARSE_NONET)) {}
  // Makes a document with one empty element, which serves as the parent for what the map produces.
  // The element belongs to the document and is freed with it.
  XmlDoc() : doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("out")));
  }
  ~XmlDoc() { xmlFreeDoc(doc); }
  xmlNode* root() const { return xmlDocGetRootElement(doc); }
};

// Dumps the node without added formatting, so a search can span neighbouring tags. The text is
// copied into the string before the buffer that holds it is freed.
std::string textOf(xmlNode* n) {
  xmlBuffer* b = xmlBufferCreate();
  xmlNodeDump(b, n->doc, n, 0, 0);
  std::string out = reinterpret_cast<const char*>(xmlBufferContent(b));
  xmlBufferFree(b);
  return out;
}

// A filing map naming an operation the worksheet does not offer leaves
// that element out and says so; the program goes on.
TEST(T1135Filing, UnknownOperationsAreSkippedWithAFinding) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  T1135Return r;
  r.e.current().addForm("T1135A");
  r.enter("T1135A", "chart1_income1", "12");
  // One element is sound and three fail in different ways: a predicate the form does not offer, a
  // value it does not offer, and a known value without its row number.
  const XmlDoc map(R"(<element group="tp" name="ForeignFunds">
  <e group="tp" name="Known" required="C:IsForeignFundsRecord,1" errMsg="x" fldLoc="chart1_income1">$chart1_income,1</e>
  <e group="tp" name="NoPredicate" required="C:IsNoSuchRecord,1" errMsg="x" fldLoc="chart1_income1">1</e>
  <e group="tp" name="NoValue" required="O" errMsg="x" fldLoc="chart1_income1">$chart9_income,1</e>
  <e group="tp" name="NoRow" required="O" errMsg="x" fldLoc="chart1_income1">$chart1_income</e>
</element>)");
  ASSERT_NE(map.doc, nullptr);
  XmlDoc out;
  std::vector<Finding> findings;
  Walk w{r.e, [&](const Finding& f) { findings.push_back(f); }};
  // Walks the map on one worksheet copy directly, without a filing pass, so the shipped maps play
  // no part.
  createXMLSFD2(w, map.root(), out.root(), *r.e.current().form("T1135A")->copy(0));
  const std::string text = textOf(out.root());
  // The opening tag is left out of the search, so the match does not depend on what that tag
  // carries.
  EXPECT_NE(text.find(">12</tp:Known>"), std::string::npos) << text;
  for (const char* absent : {"NoPredicate", "NoValue", "NoRow"}) EXPECT_EQ(text.find(absent), std::string::npos);
  // One finding for each failed element, in map order. An element whose predicate is unknown is
  // reported once, under the predicate's name with its row number.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].message, "Form T1135A has no value named IsNoSuchRecord,1: NoPredicate is left out.");
  EXPECT_EQ(findings[1].message, "Form T1135A has no value named chart9_income,1: NoValue is left out.");
  EXPECT_EQ(findings[2].message, "Form T1135A has no value named chart1_income: NoRow is left out.");
  EXPECT_TRUE(r.platform.alerts.empty());
}

}  // namespace
}  // namespace qbl::efile
