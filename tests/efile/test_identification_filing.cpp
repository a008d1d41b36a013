// The identification the EFILE document files: who the person is, the
// mailing address, the spouse, the answers of form ID and the dates, for a
// couple (each spouse's document naming the other), a widowed, deceased,
// bankrupt and newcomer return; and the schema refusing a block filed
// without what it must carry.
#include <gtest/gtest.h>

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/navigation.h"
#include "efile/document.h"
#include "efile/x12.h"
#include "tests/efile/document_fixture.h"
#include "tests/fixtures/identification.h"

namespace qbl::efile {
namespace {

using test::EfileReturn;

struct Body {
  XmlDocPtr doc;
  std::vector<Finding> findings;
  int verdict = -9;
};

// The return document's map walked into its body, as the body pass does,
// and its verdict against the shipped schema.
Body buildBody(EfileReturn& r) {
  const auto files = documentFiles(1);
  LoadedMap map = readMap(r.e, helpDir(r.e) + files->map);
  LoadedTemplate t = readTemplate(r.e, helpDir(r.e) + files->bodyTemplate, bodyCode(1));
  Body b;
  if (!map.root || !t.insertion) return b;
  Walk w{r.e, [&b](const Finding& f) { b.findings.push_back(f); }};
  createXML2(w, map.root, t.insertion);
  b.verdict = validateText(documentText(t.doc.get()), helpDir(r.e) + files->schema);
  b.doc = std::move(t.doc);
  return b;
}

// The text of the identification element at PATH ("Spouse/FirstName"), or
// "(none)" when the document has no such element.
std::string ident(const Body& b, const std::string& path) {
  if (!b.doc) return "(no document)";
  xmlXPathContextPtr ctx = xmlXPathNewContext(b.doc.get());
  xmlXPathRegisterNs(ctx, BAD_CAST "t1", BAD_CAST getNS("t1").c_str());
  std::string xpath = "//t1:Identification";
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    xpath += "/t1:" + path.substr(from, slash - from);
    from = slash + 1;
  }
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
  std::string out = "(none)";
  if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
    xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[0]);
    out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(ctx);
  return out;
}

std::vector<std::string> messages(const Body& b) {
  std::vector<std::string> out;
  for (const Finding& f : b.findings) out.push_back(f.message + " @" + f.field + "," + f.form);
  return out;
}

// What every return here shares: an Ontario resident at one mailing address,
// born April 12, 1980, who answered the questions of form ID.
void person(EfileReturn& r, const std::string& first, const std::string& sin) {
  qbl::test::ontarioIdentification(
      [&r](const std::string& form, const std::string& field, const std::string& text) { r.enter(form, field, text); },
      first, sin);
  r.enter("ID", "DOB_year", "1980");
  r.enter("ID", "DOB_month", "4");
  r.enter("ID", "DOB_day", "12");
  r.enter("ID", "language_english", "X");
}

void income(EfileReturn& r, const std::string& box14) {
  r.e.current().addForm("T4");
  r.enter("T4", "province", "ON");
  r.enter("T4", "box14", box14);
}

// A married Ontario couple in one file: Anne (SIN 046 454 286, T4 of 52,000)
// and Marc (SIN 130 692 544, T4 of 24,000). Each document names the other
// spouse, their first name and net income.
TEST(IdentificationFiling, EachSpouseDocumentNamesTheOther) {
  EfileReturn r;
  person(r, "Anne", "046454286");
  r.enter("ID", "married", "X");
  r.enter("T1", "telephone", "6135550142");
  income(r, "52000");
  joinSpouseReturn(r.e, maritalStatusCode(r.e));
  r.e.currTaxpayer = 1;
  r.enter("ID", "SIN", "130692544");
  r.enter("ID", "first_name", "Marc");
  r.enter("ID", "last_name", "Tremblay");
  r.enter("ID", "language_english", "X");
  r.enter("ID", "citizen_yes", "X");
  r.enter("ID", "election_canada_no", "X");
  income(r, "24000");

  struct Side {
    int ret;
    std::map<std::string, std::string> values;
  };
  const std::vector<Side> sides = {
      {0,
       {{"SocialInsuranceNumber", "046454286"},
        {"MaritalStatus", "1"},
        {"Spouse/SocialInsuranceNumber", "130692544"},
        {"Spouse/FirstName", "Marc"},
        {"Spouse/NetIncomeAmount", "24000"},
        {"Spouse/SelfEmployedIndicator", "0"},
        {"MailingAddress/AddressLine", "12 Elm St"},
        {"MailingAddress/City", "Ottawa"},
        {"MailingAddress/PostalCode", "K1A0B1"},
        {"Telephone/AreaCode", "613"},
        {"Telephone/LocalNumber", "5550142"},
        {"CitizenshipIndicator", "1"},
        {"ElectionsCanadaIndicator", "01"},
        {"BirthDate", "1980-04-12"},
        {"Death", "(none)"}}},
      {1,
       {{"SocialInsuranceNumber", "130692544"},
        {"MaritalStatus", "1"},
        {"Spouse/SocialInsuranceNumber", "046454286"},
        {"Spouse/FirstName", "Anne"},
        {"Spouse/NetIncomeAmount", "52000"},
        {"MailingAddress/AddressLine", "12 Elm St"},
        {"MailingAddress/PostalCode", "K1A0B1"},
        {"Telephone", "(none)"},
        {"CitizenshipIndicator", "1"},
        {"ElectionsCanadaIndicator", "02"}}},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.ret);
    r.e.currTaxpayer = s.ret;
    const Body b = buildBody(r);
    for (const auto& [path, value] : s.values) EXPECT_EQ(ident(b, path), value) << path;
    EXPECT_EQ(messages(b), std::vector<std::string>{});
    EXPECT_EQ(b.verdict, 1);
  }
  EXPECT_TRUE(r.platform.alerts.empty());
}

// French couples: each spouse's document holds the names, street and city
// whole and the other spouse's first name cut to four characters (never
// inside a letter, a shorter one filled with blanks); no length finding and
// the schema takes both.
TEST(IdentificationFiling, AccentedNamesFileWholeOrCutByCharacters) {
  struct Person {
    const char* first;
    const char* last;
    const char* street;
    const char* city;
    const char* four;  // the first name as the other spouse's document files it
  };
  const std::pair<Person, Person> couples[] = {
      {{"Hélène", "Côté", "1234 rue Saint-Denis", "Montréal", "Hélè"}, {"Marc", "Côté", "1234 rue Saint-Denis", "Montréal", "Marc"}},
      {{"Renée", "Lefèvre", "18 ch. des Érables", "Trois Rivières", "René"}, {"Gaëtan", "Brûlé", "18 ch. des Érables", "Trois Rivières", "Gaët"}},
      {{"Françoise", "Bélanger-Côté", "5 rue de l’Église", "Baie d’Urfé", "Fran"}, {"Jérôme", "D'Aragon", "5 rue de l’Église", "Baie d’Urfé", "Jérô"}},
      {{"Éloïse", "Lœuillet", "3 rue Sœur-Marguerite", "Saint Rémi", "Éloï"}, {"Saül", "O’Neil", "3 rue Sœur-Marguerite", "Saint Rémi", "Saül"}},
      {{"Ève", "Dubé", "40 av. de l’Île-Perrot", "Lévis", "Ève "}, {"Zoë", "Thériault-Lachapelle", "40 av. de l’Île-Perrot", "Lévis", "Zoë "}},
      {{"Œdipe", "Lemaître", "7 rue Chênevert", "Québec", "Œdip"}, {"Anaïs", "Labbé", "7 rue Chênevert", "Québec", "Anaï"}},
  };
  for (const auto& [a, b] : couples) {
    SCOPED_TRACE(std::string(a.first) + " and " + b.first);
    EfileReturn r;
    auto identify = [&r](const Person& p, const char* sin) {
      person(r, p.first, sin);
      r.enter("ID", "last_name", p.last);
      r.enter("ID", "street", p.street);
      r.enter("ID", "city", p.city);
    };
    identify(a, "046454286");
    r.enter("ID", "married", "X");
    income(r, "52000");
    joinSpouseReturn(r.e, maritalStatusCode(r.e));
    r.e.currTaxpayer = 1;
    identify(b, "130692544");
    income(r, "24000");
    const Person* self[] = {&a, &b};
    for (int ret : {0, 1}) {
      SCOPED_TRACE(ret);
      r.e.currTaxpayer = ret;
      const Person& p = *self[ret];
      const Body body = buildBody(r);
      EXPECT_EQ(ident(body, "FirstName"), p.first);
      EXPECT_EQ(ident(body, "LastName"), p.last);
      EXPECT_EQ(ident(body, "MailingAddress/AddressLine"), p.street);
      EXPECT_EQ(ident(body, "MailingAddress/City"), p.city);
      EXPECT_EQ(ident(body, "Spouse/FirstName"), self[1 - ret]->four);
      EXPECT_EQ(messages(body), std::vector<std::string>{});
      EXPECT_EQ(body.verdict, 1);
    }
  }
}

// The values cut to a number of characters keep whole letters: an accented
// letter at the cut stays or goes whole.
TEST(IdentificationFiling, ValuesCutByCharacters) {
  EfileReturn r;
  person(r, "Anne", "046454286");
  r.enter("ID", "married", "X");
  r.enter("ID", "spouse_first_name", "Renée");
  const std::string thirty = "Geneviève-Éléonore-Françoise-A";  // 30 characters, 35 bytes
  r.enter("ID", "first_name", thirty + "é");
  r.e.current().addForm("APPENDIX");
  r.enter("APPENDIX", "care_of_line", "Chez Théodore Bélanger-Côté");  // 27 characters
  const struct {
    const char* name;
    std::string value;
  } cases[] = {
      {"spouse_first_name", "René"},
      {"care_of_line", "Chez Théodore Bélanger-Côt"},
      {"first_name", thirty},  // the authorization's
      {"firstName", thirty},   // the foreign property statement's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x12(r.e, c.name).value_or("(none)"), c.value);
  }
}

// One person's return in each situation the identification must tell: what
// it files, what the review is told, and the schema's verdict.
TEST(IdentificationFiling, SituationsOfOnePerson) {
  struct Case {
    const char* name;
    std::function<void(EfileReturn&)> setUp;
    std::map<std::string, std::string> values;
    std::vector<std::string> findings;
    int verdict;
    std::vector<std::string> alerts = {};
  };
  const std::vector<Case> cases = {
      {"single", [](EfileReturn& r) { r.enter("ID", "single", "X"); },
       {{"MaritalStatus", "6"}, {"Spouse", "(none)"}, {"Death", "(none)"}, {"Bankruptcy", "(none)"}}, {}, 1},
      {"widowed", [](EfileReturn& r) { r.enter("ID", "widowed", "X"); },
       {{"MaritalStatus", "3"}, {"Spouse", "(none)"}}, {}, 1},
      // Married in one file, the spouse's SIN typed on form ID.
      {"married, spouse typed",
       [](EfileReturn& r) {
         r.enter("ID", "married", "X");
         r.enter("ID", "spouse_SIN", "130692544");
         r.enter("ID", "spouse_first_name", "Marc");
         r.enter("ID", "spouse_net_income", "24000");
       },
       {{"Spouse/SocialInsuranceNumber", "130692544"},
        {"Spouse/FirstName", "Marc"},
        {"Spouse/NetIncomeAmount", "24000"}},
       {},
       1},
      // Without the spouse's SIN the review is told, and the spouse block
      // fails the schema: nothing is sent with a SIN of zeros.
      {"married, no spouse SIN",
       [](EfileReturn& r) {
         r.enter("ID", "married", "X");
         r.enter("ID", "spouse_first_name", "Marc");
       },
       {{"Spouse/SocialInsuranceNumber", "(none)"}, {"Spouse/FirstName", "Marc"}},
       {"Mandatory field is missing: Spouse's or common-law partner's SIN on form ID @spouse_SIN,ID"},
       0},
      {"deceased",
       [](EfileReturn& r) {
         r.enter("ID", "widowed", "X");
         r.enter("ID", "deceased_year", "2017");
         r.enter("ID", "deceased_month", "6");
         r.enter("ID", "deceased_day", "15");
       },
       {{"Death/DeceasedIndicator", "1"}, {"Death/DeathDate", "2017-06-15"}}, {}, 1},
      {"deceased, month missing",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "deceased_year", "2017");
         r.enter("ID", "deceased_day", "15");
       },
       {{"Death/DeceasedIndicator", "1"}, {"Death/DeathDate", "(none)"}},
       {"Mandatory field is missing: Date of death on form ID @deceased_year,ID"},
       0},
      {"bankrupt",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.e.current().addForm("APPENDIX");
         r.enter("APPENDIX", "preBankrupt", "X");
       },
       {{"Bankruptcy/BankruptcyIndicator", "1"}, {"Bankruptcy/PostBankruptcyNetIncomeAmount", "0"}}, {}, 1},
      {"newcomer",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "entry_month", "5");
         r.enter("ID", "entry_day", "1");
       },
       {{"EntryDate", "2017-05-01"}},
       {},
       1,
       {"Make sure to enter different types of income at section Newcomers to Canada on form APPENDIX."}},
      {"moved, with a rural route and a PO box",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "PO_box", "44");
         r.enter("ID", "RR", "2");
         r.enter("ID", "sameAddress_no", "X");
         r.enter("ID", "move_year", "2017");
         r.enter("ID", "move_month", "8");
         r.enter("ID", "move_day", "1");
       },
       {{"MailingAddress/AddressLine", "12 Elm St Box 44 RR 2"},
        {"HomeAddressSameIndicator", "2"},
        {"MoveDate", "2017-08-01"}},
       {},
       1},
      // The settlement-land and First Nations answers of the three
      // jurisdictions that ask them.
      {"Yukon settlement land",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "dec31_province", "YT");
         r.enter("ID", "YT_first_nation_yes", "X");
         r.enter("ID", "YT_first_nation_ID", "11004");
         r.enter("ID", "YT_citizen_no", "X");
       },
       {{"YukonSettlementLandIndicator", "1"},
        {"YukonFirstNationCode", "11004"},
        {"YukonFirstNationCitizenIndicator", "2"},
        {"NisgaaLandsIndicator", "(none)"}},
       {},
       1},
      {"Yukon settlement land, no First Nation named",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "dec31_province", "YT");
         r.enter("ID", "YT_first_nation_yes", "X");
       },
       {{"YukonSettlementLandIndicator", "1"}, {"YukonFirstNationCode", "(none)"}},
       {"Mandatory field is missing: Yukon First Nation on form ID @YT_first_nation_ID,ID"},
       1},
      {"Tlicho and Deline",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "dec31_province", "NT");
         r.enter("ID", "NT_first_nation_no", "X");
         r.enter("ID", "NT_first_nation1_yes", "X");
         r.enter("ID", "NT_first_nation2_yes", "X");
       },
       {{"TlichoLandsIndicator", "2"}, {"DelineLandsIndicator", "1"}, {"DelineCitizenIndicator", "1"}},
       {},
       1},
      {"Nisga'a Lands",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "dec31_province", "BC");
         r.enter("ID", "BC_Nisgaa_land_yes", "X");
         r.enter("ID", "BC_Nisgaa_citizen_yes", "X");
       },
       {{"NisgaaLandsIndicator", "1"}, {"NisgaaCitizenIndicator", "1"}, {"ProvinceOfResidence", "BC"}},
       {},
       1},
      // A return without its address or postal code is told so by the review.
      {"no mailing address",
       [](EfileReturn& r) {
         r.enter("ID", "single", "X");
         r.enter("ID", "street", "");
         r.enter("ID", "postal_code", "");
       },
       {{"MailingAddress/AddressLine", ""}, {"MailingAddress/PostalCode", ""}},
       {"Mandatory field is missing: Mailing address on form ID @street,ID",
        "Mandatory field is missing: Postal code on form ID @postal_code,ID"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EfileReturn r;
    person(r, "Anne", "046454286");
    income(r, "52000");
    c.setUp(r);
    const Body b = buildBody(r);
    for (const auto& [path, value] : c.values) EXPECT_EQ(ident(b, path), value) << path;
    EXPECT_EQ(messages(b), c.findings);
    EXPECT_EQ(b.verdict, c.verdict);
    EXPECT_EQ(r.platform.alerts, c.alerts);
  }
}

}  // namespace
}  // namespace qbl::efile
