// The AgriStability statements in the financial data: members a map names
// with a row, members a map names that the copy lacks, the second record of a
// harmonized copy and its limit, and the commodity rows as filed.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/document.h"
#include "efile/x12.h"
#include "engine/formlist.h"
#include "forms/statements/agridata.h"
#include "tests/agri_standin.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

// Drives AgriStability statements through the filing code on a headless engine holding one single
// Manitoba filer. Tests switch on statement copies and fill them through the engine. They then
// walk a small map directly, query one copy's records or rows, or call readXML1 and then buildPass
// and search the resulting body text. Full bodies are also validated against the schema, and the
// last test compares the map files on disk with the members their statements offer.
struct AgriReturn {
  HeadlessPlatform platform;
  // The platform is declared above the engine because the configuration takes its address, and
  // members are built in declaration order. The clock is fixed at 20 March 2018, so results don't
  // depend on the day of the run. The factory yields null for names that testkit::agriForm doesn't
  // accept.
  Engine e{EngineConfig{.dataDir = test::builtDataDir(),
                        .platform = &platform,
                        .clock = [] { return test::localTime(2018, 3, 20, 10, 0); },
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          if (!testkit::agriForm(name)) return nullptr;
                          return std::make_unique<testkit::AgriType>(t, std::string(name));
                        }}};
  AgriReturn() {
    e.startUp();
    e.initDone = true;
    put("ID", "dec31_province", "MB");
    put("ID", "first_name", "Anne");
    put("ID", "last_name", "Tremblay");
    put("ID", "SIN", "046454286");
    put("ID", "single", "X");
  }
  void put(const char* form, const char* field, const std::string& text, int copy = 0) {
    e.setFieldValue(text, field, form, copy);
  }
  // A new copy of the statement, switched on as the form list does.
  int add(const char* form) {
    formlist& list = e.current().formList;
    list.setFormUsed(list.find(form), true);
    FormBase* t = e.current().form(form);
    // The first call for a statement uses a copy that already exists, if there is one; later calls
    // add another. The counter stands left of the || so that it rises on every call. With one copy
    // present at the start, two calls return 0 and then 1.
    if (handed[form]++ > 0 || t->copyCount() == 0) t->add_formData();
    return t->copyCount() - 1;
  }
  std::map<std::string, int> handed;
  // A filed copy with a supplementary record.
  int filedWithCais(const char* form) {
    const int c = add(form);
    put(form, "netfile", "1", c);
    // Clearing this field later takes a T1273 copy back from two records to one.
    put(form, "CAIS", "3", c);
    put(form, "line9959", "1000", c);
    return c;
  }
  // Returns the engine's own object, not a duplicate, so a test can compare its address with
  // Finding::copy. The form must exist and the index must be in range, since both pointers are
  // dereferenced unchecked.
  const FormData& copy(const char* form, int c = 0) { return *e.current().form(form)->copy(c); }
};

// Owns one libxml2 tree and frees it on destruction. Parsing malformed text leaves doc null, so a
// test asserts on it before using root().
struct XmlDoc {
  xmlDoc* doc;
  explicit XmlDoc(const std::string& text) : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.xml",
                                                                nullptr, XML_PARSE_NONET)) {}
  XmlDoc() : doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("out")));
  }
  ~XmlDoc() { xmlFreeDoc(doc); }
  xmlNode* root() const { return xmlDocGetRootElement(doc); }
};

// Dumps without indentation, so a search such as ">Joe</sfd:Lower>" isn't broken by added white
// space. The text is copied out before the buffer that holds it is freed.
std::string textOf(xmlNode* n) {
  std::string out;
  xmlBuffer* b = xmlBufferCreate();
  xmlNodeDump(b, n->doc, n, 0, 0);
  out = reinterpret_cast<const char*>(xmlBufferContent(b));
  xmlBufferFree(b);
  return out;
}

TEST(AgriFiling, AMapNamingAMissingMemberLeavesItsElementOutWithAFinding) {
  AgriReturn r;
  const int c = r.add("T1274");
  r.put("T1274", "partner3_first_name", "Joe", c);
  r.put("T1274", "section7_code2", "8001", c);
  // Upper and Lower differ only in the case of one predicate letter, and only Lower's spelling
  // matches a member. Row2 has a blank before its row number, which must still parse. Row3 names a
  // real member whose row is empty, while NoRow gives a row member without its row.
  const XmlDoc map(R"(<map group="sfd" name="SelectedFinancialData">
  <e group="sfd" name="Upper" required="C:IsPartner3FirstName" errMsg="First name" fldLoc="partner3_first_name">$partner3_first_name</e>
  <e group="sfd" name="Lower" required="C:Ispartner3FirstName" errMsg="First name" fldLoc="partner3_first_name">$partner3_first_name</e>
  <e group="sfd" name="Nothing" required="M" errMsg="Nothing" fldLoc="farm_name">$NoSuchMember</e>
  <e group="sfd" name="Row2" required="C:IsSection7Code,2" errMsg="Code" fldLoc="section7_code2">$section7_code, 2</e>
  <e group="sfd" name="Row3" required="C:IsSection7Code,3" errMsg="Code" fldLoc="section7_code3">$section7_code,3</e>
  <e group="sfd" name="NoRow" required="C:IsSection7Code" errMsg="Code" fldLoc="section7_code1">x</e>
</map>)");
  ASSERT_NE(map.doc, nullptr);
  XmlDoc out;
  std::vector<Finding> findings;
  Walk w{r.e, [&](const Finding& f) { findings.push_back(f); }};
  createXMLSFD2(w, map.root(), out.root(), r.copy("T1274", c));
  const std::string text = textOf(out.root());
  EXPECT_NE(text.find(">Joe</sfd:Lower>"), std::string::npos) << text;
  EXPECT_NE(text.find(">8001</sfd:Row2>"), std::string::npos) << text;
  for (const char* absent : {"Upper", "Nothing", "Row3", "NoRow"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(text.find(absent), std::string::npos) << text;
  }
  // Row3 is absent too but gives no finding: its member exists and merely has no value. The three
  // findings come from Upper, Nothing and NoRow, in map order.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].message, "Form T1274 has no value named IsPartner3FirstName: Upper is left out.");
  EXPECT_EQ(findings[0].field, "partner3_first_name");
  EXPECT_EQ(findings[0].copy, &r.copy("T1274", c));
  EXPECT_EQ(findings[1].message, "Form T1274 has no value named NoSuchMember: Nothing is left out.");
  EXPECT_EQ(findings[2].message, "Form T1274 has no value named IsSection7Code: NoRow is left out.");
  // Findings go to the walk's handler, so the user sees no alert.
  EXPECT_TRUE(r.platform.alerts.empty());
}

TEST(AgriFiling, AHarmonizedCopyWithSupplementaryDataFilesTwoRecords) {
  AgriReturn r;
  const int c = r.filedWithCais("T1273");
  r.put("T1273", "section9_line104", "1", c);
  EXPECT_EQ(statementMaps(r.copy("T1273", c)), (std::vector<std::string>{"T1273", "CAIS"}));
  EXPECT_EQ(*x12(r.e, "SFDCount"), "2");
  EfileActions a(r.e);
  // The maps must be read before the pass is built, hence the assertion.
  ASSERT_TRUE(a.readXML1(1));
  ASSERT_EQ(a.buildPass(bodyCode(1), {}), 0);
  const std::string body = a.bodyText();
  std::size_t groups = 0;
  for (auto at = body.find("<sfd:SelectedFinancialData>"); at != std::string::npos;
       at = body.find("<sfd:SelectedFinancialData>", at + 1))
    ++groups;
  EXPECT_EQ(groups, 2u) << body;
  // The supplementary record files section 9's line 104 in thousandths.
  EXPECT_NE(body.find("<sfd:Quantity>1000</sfd:Quantity>"), std::string::npos) << body;
  // Only 1 means the body passed: a schema violation gives 0, a missing schema file -1 and
  // unparsable text -5.
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
  r.put("T1273", "CAIS", "", c);
  EXPECT_EQ(statementMaps(r.copy("T1273", c)), std::vector<std::string>{"T1273"});
  EXPECT_EQ(*x12(r.e, "SFDCount"), "1");
}

TEST(AgriFiling, MoreThanThreeSupplementaryRecordsStopTheFiling) {
  // The limit counts across both statements: one T1273 with two T1274 makes three records and
  // files, while a third T1274 makes four and stops the pass with -1.
  for (int statementsB : {2, 3}) {
    SCOPED_TRACE(statementsB);
    AgriReturn r;
    r.filedWithCais("T1273");
    for (int i = 0; i < statementsB; ++i) r.filedWithCais("T1274");
    EfileActions a(r.e);
    ASSERT_TRUE(a.readXML1(1));
    const int result = a.buildPass(bodyCode(1), {});
    if (statementsB == 3) {
      EXPECT_EQ(result, -1);
      ASSERT_EQ(r.platform.alerts.size(), 1u);
      EXPECT_EQ(r.platform.alerts[0],
                "You aren't eligible to EFile: more than 3 AgriStability and AgriInvest Programs Supplementary form "
                "SFD.");
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(r.platform.alerts.empty());
    }
  }
}

TEST(AgriFiling, CommodityRowsAsFiled) {
  AgriReturn r;
  const int c = r.add("T1163");
  r.put("T1163", "commodity_sale_code1", "5", c);
  r.put("T1163", "commodity_sale_amount1", "1234.40", c);
  r.put("T1163", "commodity_purchase_amount1", "250", c);  // no code: left out
  // The last argument picks the side: true for sales, false for purchases. Code 5 is padded to 005
  // and 1234.40 is filed as 1234.
  const auto sales = commodityLines(r.e, r.copy("T1163", c), true);
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].code, "005");
  EXPECT_EQ(sales[0].amount, "1234");
  EXPECT_TRUE(commodityLines(r.e, r.copy("T1163", c), false).empty());
}

TEST(AgriFiling, EveryStatementsGroupPassesTheSchema) {
  AgriReturn r;
  for (const char* form : {"T1163", "T1164", "T1273", "T1274"}) {
    // All four copies set CAIS, yet the pass must succeed, so they can't all count toward the
    // limit of three supplementary records.
    const int c = r.filedWithCais(form);
    r.put(form, "partnership", "X", c);
    r.put(form, "partner2_first_name", "Lea", c);
    r.put(form, "partner2_share", "25", c);
    r.put(form, "contact_person", "X", c);
    r.put(form, "contact_first_name", "Ann", c);
    r.put(form, "section8_code1", "5010", c);
    // Acres are filed in thousandths: 12.5 becomes 12500.
    r.put(form, "section8_acres1", "12.5", c);
    r.put(form, "section10_code1", "4020", c);
    r.put(form, "section10_endofyear_amount1", "100", c);
  }
  EfileActions a(r.e);
  ASSERT_TRUE(a.readXML1(1));
  ASSERT_EQ(a.buildPass(bodyCode(1), {}), 0);
  const std::string body = a.bodyText();
  for (const char* filed : {"<sfd:FarmPartner>", "<sfd:Contact>", "<sfd:Crop>", "<sfd:Acres>12500</sfd:Acres>",
                            "<sfd:Code>4020</sfd:Code>"}) {
    SCOPED_TRACE(filed);
    EXPECT_NE(body.find(filed), std::string::npos) << body;
  }
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << body;
}

// Every member a shipped AgriStability map names is one its statements offer.
TEST(AgriMaps, NameOnlyMembersTheirStatementsOffer) {
  const std::string help = test::builtDataDir() + "/config/HelpFiles/";
  struct Shipped {
    const char* file;
    std::vector<const char*> forms;
  };
  // CAIS.xml is paired with two statements, so both must offer each member it names.
  const Shipped maps[] = {{"T1163.xml", {"T1163"}},
                          {"T1164.xml", {"T1164"}},
                          {"T1273.xml", {"T1273"}},
                          {"T1274.xml", {"T1274"}},
                          {"CAIS.xml", {"T1273", "T1274"}}};
  // Group 1 keeps the row with the name, as in "section7_code, 2". The first pattern takes element
  // values that start with $, the second the predicates after "C:".
  const std::regex value(R"(>\s*\$([A-Za-z0-9_]+(\s*,\s*[0-9]+)?)\s*<)"), predicate(R"(required="C:([^"]+)\")");
  for (const Shipped& m : maps) {
    SCOPED_TRACE(m.file);
    const std::string text = test::readAll(help + m.file);
    ASSERT_FALSE(text.empty());
    std::set<std::string> named;
    for (const std::regex* re : {&value, &predicate})
      for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    // Guards against patterns that match nothing, which would let the loop below pass without
    // checking a name.
    EXPECT_GT(named.size(), 20u);
    for (const std::string& n : named)
      for (const char* form : m.forms) {
        SCOPED_TRACE(std::string(form) + " " + n);
        // Splits off the row number, because accessors are looked up by name alone.
        const auto member = statements::parseMapMember(n);
        ASSERT_TRUE(member.has_value());
        EXPECT_TRUE(statements::hasAgriAccessor(form, member->name));
      }
  }
}

}  // namespace
}  // namespace qbl::efile
