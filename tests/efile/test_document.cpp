// The EFILE document: the generated maps, templates and schemas agree; the
// map walk's presence rules, values and findings; the filed lines; the
// schema verdicts.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

#include "efile/document.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

using test::EfileReturn;

// Each document's map walked into its body template gives a body its own
// stand-in schema accepts, for a single, married, widowed and deceased person.
TEST(EfileDocument, EveryGeneratedBodyMeetsItsSchema) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> situations = {
      {},
      {{"married", "X"}, {"spouse_SIN", "130692544"}, {"spouse_first_name", "Marc"}},
      {{"widowed", "X"}},
      {{"widowed", "X"}, {"deceased_year", "2017"}, {"deceased_month", "6"}, {"deceased_day", "15"}},
  };
  for (const auto& situation : situations) {
    SCOPED_TRACE(situation.empty() ? "single" : situation.back().first);
    for (int method : {1, 11, 21, 31, 51}) {
      SCOPED_TRACE(method);
      EfileReturn r;
      r.ontarioEmployee("52000");
      for (const auto& [field, text] : situation) r.enter("ID", field, text);
      const auto files = documentFiles(method);
      ASSERT_TRUE(files);
      LoadedMap map = readMap(r.e, helpDir(r.e) + files->map);
      ASSERT_TRUE(map.root);
      LoadedTemplate body = readTemplate(r.e, helpDir(r.e) + files->bodyTemplate, bodyCode(method));
      ASSERT_TRUE(body.insertion);
      LoadedTemplate envelope = readTemplate(r.e, helpDir(r.e) + files->envelope, method);
      ASSERT_TRUE(envelope.insertion);
      Walk w{r.e, nullptr};
      createXML2(w, map.root, body.insertion);
      EXPECT_EQ(validateText(documentText(body.doc.get()), helpDir(r.e) + files->schema), 1)
          << documentText(body.doc.get());
      EXPECT_TRUE(r.platform.alerts.empty());
    }
  }
}

// Parses a map text as the map file would hold it.
XmlDocPtr parse(const std::string& text) {
  return XmlDocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.xml", nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOBLANKS));
}

struct Walked {
  std::string body;
  std::vector<Finding> findings;
};

Walked walk(EfileReturn& r, const std::string& elements) {
  XmlDocPtr map = parse("<map>" + elements + "</map>");
  XmlDocPtr out = parse("<t1:Doc xmlns:t1=\"" + getNS("t1") + "\" xmlns:comm=\"" + getNS("comm") + "\"/>");
  Walked w;
  Walk walker{r.e, [&](const Finding& f) { w.findings.push_back(f); }};
  createXML2(walker, xmlDocGetRootElement(map.get()), xmlDocGetRootElement(out.get()));
  xmlNode* root = xmlDocGetRootElement(out.get());
  for (xmlNode* c = root->children; c; c = c->next) {
    xmlBufferPtr b = xmlBufferCreate();
    xmlNodeDump(b, out.get(), c, 0, 0);
    w.body += reinterpret_cast<const char*>(xmlBufferContent(b));
    xmlBufferFree(b);
  }
  return w;
}

// The presence rules: an optional element without a value disappears, a
// mandatory one stays empty with one finding, a conditional one whose
// predicate says no leaves nothing, not even a finding.
TEST(EfileDocument, PresenceRulesAndFindings) {
  EfileReturn r;
  r.enter("ID", "dec31_province", "ON");
  r.enter("ID", "first_name", "Anne");
  struct Case {
    const char* name;
    const char* map;
    const char* body;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"a field's text", R"(<e group="t1" name="N" required="M" errMsg="x" fldLoc="first_name,ID">(first_name,ID)</e>)",
       "<t1:N>Anne</t1:N>", {}},
      {"a value function", R"(<e group="t1" name="P" fldLoc="p">$taxingProvince</e>)", "<t1:P>ON</t1:P>", {}},
      {"a literal", R"(<e group="t1" name="L" fldLoc="p">ABC</e>)", "<t1:L>ABC</t1:L>", {}},
      {"optional and empty", R"(<e group="t1" name="O" required="O" fldLoc="last_name,ID">(last_name,ID)</e>)", "",
       {}},
      {"mandatory and empty",
       R"(<e group="t1" name="M" required="M" errMsg="Last name on form ID" fldLoc="last_name,ID">(last_name,ID)</e>)",
       "<t1:M/>", {"Mandatory field is missing: Last name on form ID"}},
      {"conditional, predicate no",
       R"(<e group="t1" name="C" required="C:IsDeceased"><e group="t1" name="D" required="M" errMsg="x" fldLoc="f">(last_name,ID)</e></e>)",
       "", {}},
      {"optional container of an empty optional",
       R"(<e group="t1" name="B" required="O"><e group="t1" name="V" required="O" fldLoc="f">(last_name,ID)</e></e>)",
       "", {}},
      {"container always there", R"(<e group="t1" name="B" required="M"/>)", "<t1:B/>", {}},
      {"too long", R"(<e group="t1" name="First" minLen="1" maxLen="3" fldLoc="first_name,ID">(first_name,ID)</e>)",
       "<t1:First>Anne</t1:First>", {"Invalid field length First:4.\nThe valid length is between 1 and 3."}},
      {"too short", R"(<e group="t1" name="Prov" minLen="3" maxLen="9" fldLoc="p">$taxingProvince</e>)",
       "<t1:Prov>ON</t1:Prov>", {"Invalid field length Prov:2.\nThe valid length is between 3 and 9."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Walked w = walk(r, c.map);
    EXPECT_EQ(w.body, c.body);
    std::vector<std::string> messages;
    for (const Finding& f : w.findings) messages.push_back(f.message);
    EXPECT_EQ(messages, c.messages);
  }
  EXPECT_TRUE(r.platform.alerts.empty());
}

// Where a finding leads: "field,form" names the form; a field alone leaves
// the form to the review (the T1013 or "X12").
TEST(EfileDocument, FindingLocation) {
  EfileReturn r;
  Walked w = walk(r, R"(<e group="t1" name="A" required="M" errMsg="a" fldLoc="last_name,ID">(last_name,ID)</e>)"
                     R"(<e group="t1" name="B" required="M" errMsg="b" fldLoc="sign_name">(last_name,ID)</e>)");
  ASSERT_EQ(w.findings.size(), 2u);
  EXPECT_EQ(w.findings[0].field, "last_name");
  EXPECT_EQ(w.findings[0].form, "ID");
  EXPECT_EQ(w.findings[1].field, "sign_name");
  EXPECT_EQ(w.findings[1].form, "");
}

// Every non-zero line of the line maps becomes one ReturnLine, in map order,
// written by its type: T4 income of 52,000 files lines 101 and 150 as whole
// dollars.
TEST(EfileDocument, ReturnLinesFromTheLineMaps) {
  EfileReturn r;
  r.ontarioEmployee("52000.40");
  const Walked w = walk(r, R"(<e group="comm" name="ReturnLine" required="M"/>)");
  EXPECT_NE(w.body.find("<comm:ReturnLine><comm:FieldCode>101</comm:FieldCode><comm:FieldValue>52000</comm:FieldValue>"
                        "</comm:ReturnLine><comm:ReturnLine><comm:FieldCode>150</comm:FieldCode>"
                        "<comm:FieldValue>52000</comm:FieldValue></comm:ReturnLine>"),
            std::string::npos)
      << w.body;
  // A line the return leaves at zero files nothing.
  EXPECT_EQ(w.body.find("<comm:FieldCode>104</comm:FieldCode>"), std::string::npos);
  EXPECT_EQ(w.body.find("<comm:ReturnLine/>"), std::string::npos);
}

// An element whose prefix the document does not declare is declared on it,
// so the written document reads back.
TEST(EfileDocument, UndeclaredPrefixStaysReadable) {
  EfileReturn r;
  XmlDocPtr map = parse(R"(<map><e group="tp" name="T" fldLoc="f">x</e><e group="t1135" name="U" fldLoc="f">y</e></map>)");
  XmlDocPtr out = parse("<Doc/>");
  Walk w{r.e, nullptr};
  createXML2(w, xmlDocGetRootElement(map.get()), xmlDocGetRootElement(out.get()));
  const std::string text = xmlDocToString(out.get());
  XmlDocPtr back = parse(text);
  ASSERT_TRUE(back) << text;
  xmlNode* t = xmlDocGetRootElement(back.get())->children;
  ASSERT_TRUE(t && t->ns);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->ns->href)), getNS("tp"));
}

TEST(EfileDocument, SchemaVerdicts) {
  EfileReturn r;
  const std::string schema = helpDir(r.e) + "xsd/pad.xsd";
  const std::string root = "<tp:PreAuthorizedDebitAgreement xmlns:tp=\"" + getNS("tp") + "\">";
  const std::string full = root +
                           "<tp:SocialInsuranceNumber>046454286</tp:SocialInsuranceNumber><tp:FirstName/><tp:LastName/>"
                           "<tp:DebitAmount>100</tp:DebitAmount><tp:DebitDate/></tp:PreAuthorizedDebitAgreement>";
  EXPECT_EQ(validateText(full, schema), 1);
  // An element missing from the sequence fails.
  EXPECT_EQ(validateText(root + "<tp:FirstName/></tp:PreAuthorizedDebitAgreement>", schema), 0);
  EXPECT_EQ(validateText(full, helpDir(r.e) + "xsd/missing.xsd"), -1);
  EXPECT_EQ(validateText("<not closed", schema), -5);
  EXPECT_EQ(xmlDocToString(nullptr), "(null)");
}

// The namespace table: known prefixes on the CRA's host, others none.
TEST(EfileDocument, Namespaces) {
  EXPECT_EQ(getNS("comm"), "http://www.cra-arc.gc.ca/xmlns/comm/2017/1-0-0");
  EXPECT_EQ(getNS("sdt"), "http://www.cra-arc.gc.ca/xmlns/sdt/2-0-0");
  EXPECT_EQ(getNS("t1135"), "");
}

}  // namespace
}  // namespace qbl::efile
