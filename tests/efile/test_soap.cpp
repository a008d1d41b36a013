// The requests to the CRA: the header filled by position, the service each
// method posts to, the WS-Security digest, the tax-data requests, the signed
// sign-in address, the time answer, and the copies kept for the user.
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "efile/document.h"
#include "efile/settings.h"
#include "efile/soap.h"
#include "engine/engine.h"
#include "files/xmlutil.h"
#include "platform/headless.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;

// A return-style envelope: the record's children 0-2, child 3 the preparer
// (its child 1 the preparer's number and control number), then a trailer.
const char* const kReturnEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ef=\"urn:ef\" "
    "xmlns:comm=\"urn:comm\">\n"
    " <soapenv:Header>\n"
    "  <ef:Record>\n"
    "   <ef:TransmitterEfilerNumber>?</ef:TransmitterEfilerNumber>\n"
    "   <ef:TransmitterPasswordID>?</ef:TransmitterPasswordID>\n"
    "   <ef:TaxYear>?</ef:TaxYear>\n"
    "   <ef:Preparer>\n"
    "    <ef:TaxPreparerPasswordID>?</ef:TaxPreparerPasswordID>\n"
    "    <ef:Ids><ef:TaxPreparerEfilerNumber/><ef:DocumentControlNumber/></ef:Ids>\n"
    "    <ef:PreAssessReviewContactCode/>\n"
    "    <ef:PostAssessReviewContactCode/>\n"
    "   </ef:Preparer>\n"
    "   <ef:Trailer/>\n"
    "  </ef:Record>\n"
    " </soapenv:Header>\n"
    " <soapenv:Body><ef:Return/></soapenv:Body>\n"
    "</soapenv:Envelope>\n";

// A small request with the parts that buildTddRequest fills: the four values of the username token
// and the two children of the body's request. The names First and Second are neutral on purpose of
// position: staging puts the year and the SIN there, getting puts the token and the year.
const char* const kStageTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
    " <s:Header><wsse:Security xmlns:wsse=\"urn:wsse\"><wsse:UsernameToken>\n"
    "  <wsse:Username>user</wsse:Username><wsse:Password>digest</wsse:Password>\n"
    "  <wsse:Nonce>nonce</wsse:Nonce><wsu:Created xmlns:wsu=\"urn:wsu\">created</wsu:Created>\n"
    " </wsse:UsernameToken></wsse:Security></s:Header>\n"
    " <s:Body><t:Request xmlns:t=\"urn:t\"><t:First>a</t:First><t:Second>b</t:Second></t:Request></s:Body>\n"
    "</s:Envelope>\n";

// The element names of the record's children, or of its preparer's, in order.
std::vector<std::string> childNames(const xmlNode* n) {
  // Only element children are listed, so the line breaks and indents of the envelope do not count.
  // In libxml2 a node's name excludes its prefix, which is why the tests compare "TaxYear" and not
  // "ef:TaxYear". The cast is needed because xmlChar is an unsigned char.
  std::vector<std::string> out;
  for (const xmlNode* c : files::elementChildren(n)) out.emplace_back(reinterpret_cast<const char*>(c->name));
  return out;
}
// Goes from the root to its first child element and to that element's first child: Envelope,
// Header, Record, or E, H, R in the short documents. The document must have both levels, because
// the indexes are not checked here.
const xmlNode* record(xmlDoc* d) {
  return files::elementChildren(files::elementChildren(xmlDocGetRootElement(d))[0])[0];
}
// Follows zero-based indexes among the child elements and returns the text of the last node. From
// the preparer, {1, 0} is the first element inside Ids. A position that does not exist throws from
// at(), so a missing element fails the test instead of reading past the end.
std::string textAt(const xmlNode* n, std::initializer_list<int> path) {
  for (int i : path) n = files::elementChildren(n).at(static_cast<std::size_t>(i));
  return files::nodeText(n);
}

// GoogleTest makes a new fixture for each test, so each one starts with its own engine and an
// unfilled envelope. The platform is declared before the engine, which holds its address, and so
// is destroyed after it.
class Requests : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  files::XmlDocPtr doc;

  void SetUp() override {
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
    // Set by hand, since this is the value the tests look for in OriginatingIP.
    e->ExternalIP = "203.0.113.7";
    doc = files::parseSafely(kReturnEnvelope);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use doc without
    // checking it.
    ASSERT_TRUE(doc);
  }
  // The values that the tests have in common. The discounter number and the two authorization
  // values stay empty, because an empty value must not produce an element; a test that wants them
  // sets them itself.
  HeaderValues header() const {
    HeaderValues h;
    h.TransmitterEfilerNumber = h.TaxPreparerEfilerNumber = "X1234";
    // The characters & and < need escaping in XML, so this password shows whether it is written as
    // text.
    h.TransmitterPasswordID = h.TaxPreparerPasswordID = "pw&<1>";
    h.ENOA_authorization = "1";
    h.PreAssessReviewContactCode = "1";
    h.PostAssessReviewContactCode = "3";
    return h;
  }
};

// The header is filled by position, so both the order of the children and their text are checked.
// OriginatingIP goes in after Preparer and moves Trailer from position 4 to 5. Inside the preparer
// four elements are inserted after Ids, which moves the two contact codes from positions 2 and 3
// to 6 and 7. Each code must still end up in its own element after that shift.
TEST_F(Requests, ReturnHeaderFillsItsSlotsAndInsertsInReverseOrder) {
  HeaderValues h = header();
  h.DiscounterRegNum = "D77";
  h.PreparerAuthIndicator = "1";
  h.PreparerAuthExpiryDate = "2018-03-31";
  fillRequestHeader(*e, doc.get(), 2, h);
  const xmlNode* r = record(doc.get());
  EXPECT_EQ(childNames(r), (std::vector<std::string>{"TransmitterEfilerNumber", "TransmitterPasswordID", "TaxYear",
                                                     "Preparer", "OriginatingIP", "Trailer"}));
  EXPECT_EQ(textAt(r, {0}), "X1234");
  EXPECT_EQ(textAt(r, {1}), "pw&<1>");
  // The year is not among the values set in header(); it is supplied while the header is being
  // filled.
  EXPECT_EQ(textAt(r, {2}), "2017");
  EXPECT_EQ(textAt(r, {4}), "203.0.113.7");
  const xmlNode* preparer = files::elementChildren(r)[3];
  EXPECT_EQ(childNames(preparer),
            (std::vector<std::string>{"TaxPreparerPasswordID", "Ids", "DiscounterRegistrationNumber",
                                      "TaxPreparerAuthorizationIndicator", "TaxPreparerAuthorizationExpiryDate",
                                      "EfilerNOARetrievalAuthorizationIndicator", "PreAssessReviewContactCode",
                                      "PostAssessReviewContactCode"}));
  EXPECT_EQ(textAt(preparer, {1, 0}), "X1234");
  EXPECT_EQ(textAt(preparer, {2}), "D77");
  EXPECT_EQ(textAt(preparer, {4}), "2018-03-31");
  EXPECT_EQ(textAt(preparer, {5}), "1");
  EXPECT_EQ(textAt(preparer, {6}), "1");
  EXPECT_EQ(textAt(preparer, {7}), "3");
  // Inserted elements carry the template's prefixes; the password is text.
  const std::string text = xmlDocToString(doc.get());
  EXPECT_NE(text.find("<comm:OriginatingIP>203.0.113.7</comm:OriginatingIP>"), std::string::npos);
  EXPECT_NE(text.find("<ef:DiscounterRegistrationNumber>D77</ef:DiscounterRegistrationNumber>"), std::string::npos);
  EXPECT_NE(text.find("pw&amp;&lt;1&gt;"), std::string::npos);
}

// With the three optional values empty, only the notice authorization is inserted, and the contact
// codes move by one place instead of four. An empty DiscounterRegistrationNumber element here
// would mean that absent values are being written.
TEST_F(Requests, OnlyTheHeaderValuesPresentAreInserted) {
  fillRequestHeader(*e, doc.get(), 52, header());
  const xmlNode* preparer = files::elementChildren(record(doc.get()))[3];
  EXPECT_EQ(childNames(preparer),
            (std::vector<std::string>{"TaxPreparerPasswordID", "Ids", "EfilerNOARetrievalAuthorizationIndicator",
                                      "PreAssessReviewContactCode", "PostAssessReviewContactCode"}));
}

TEST_F(Requests, CertificationTestCaseGoesBeforeTheAddress) {
  // The identifier is inserted only for a certification run, which this flag turns on, and its
  // value comes from the share count on S3.
  e->CCRAEPS = true;
  e->setFieldValue("5", "first_no_of_shares", "S3", 0);
  // Reads the value back, because the test proves nothing if the form did not take it; in that
  // case it is skipped and not failed.
  if (e->getNum("first_no_of_shares", "S3", 0) != 5) GTEST_SKIP() << "S3 has no share count here";
  fillRequestHeader(*e, doc.get(), 2, header());
  const xmlNode* r = record(doc.get());
  // The identifier takes position 4, where the address otherwise stands, and the address follows
  // at 5.
  EXPECT_EQ(childNames(r)[4], "TestCaseIdentifier");
  EXPECT_EQ(textAt(r, {4}), "5");
  EXPECT_EQ(childNames(r)[5], "OriginatingIP");
}

// Kinds 22 and 32 use other layouts than a return. For 22 the number and password are the two
// children of the record's first element; for 32 the values are direct children of the record. The
// element names in these short documents are arbitrary because only positions count.
TEST_F(Requests, T1013AndPadHeaders) {
  files::XmlDocPtr t1013 = files::parseSafely(
      "<E><H><R><Ids><N/><P/></Ids><Other/></R></H></E>");
  fillRequestHeader(*e, t1013.get(), 22, header());
  EXPECT_EQ(textAt(record(t1013.get()), {0, 0}), "X1234");
  EXPECT_EQ(textAt(record(t1013.get()), {0, 1}), "pw&<1>");

  e->setFieldValue("046454286", "SIN", "ID", 0);
  files::XmlDocPtr pad = files::parseSafely("<E><H><R><a/><b/><c/><d/><f/></R></H></E>");
  fillRequestHeader(*e, pad.get(), 32, header());
  const xmlNode* r = record(pad.get());
  EXPECT_EQ(textAt(r, {0}), "X1234");
  EXPECT_EQ(textAt(r, {2}), "104P");
  EXPECT_EQ(textAt(r, {3}), "2018-03-09");
  // Compared with what the engine returns and not with the digits entered, so the test does not
  // depend on how the field keeps them. The next line rules out a match between two empty strings.
  EXPECT_EQ(textAt(r, {4}), e->getText("SIN", "ID", 0));
  EXPECT_FALSE(e->getText("SIN", "ID", 0).empty());
}

// Filling by position works only while the envelopes that ship with the program keep their order
// of elements. This test ties the two together: moving or adding an element in one of these files
// has to go with a change to the filling code.
TEST_F(Requests, ShippedEnvelopesTakeTheHeaderAtTheirPositions) {
  struct Case {
    const char* file;
    int kind;
  };
  const Case cases[] = {{"soap.xml", 2}, {"soapReFile.xml", 52}, {"soapT1135.xml", 2}, {"soapT1013.xml", 22},
                        {"soapPAD.xml", 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::stringstream bytes;
    // These envelopes are read from the build directory, unlike the tax-data templates further
    // down, which come from the source data directory.
    bytes << std::ifstream(std::string(QBL_BUILD_DIR) + "/data/config/HelpFiles/wservice/" + c.file).rdbuf();
    files::XmlDocPtr d = files::parseSafely(bytes.str());
    ASSERT_TRUE(d);
    fillRequestHeader(*e, d.get(), c.kind, header());
    const xmlNode* r = record(d.get());
    if (c.kind == 22) {
      EXPECT_EQ(textAt(r, {0, 0}), "X1234");
      EXPECT_EQ(textAt(r, {0, 1}), "pw&<1>");
    } else if (c.kind == 32) {
      EXPECT_EQ(textAt(r, {0}), "X1234");
      EXPECT_EQ(textAt(r, {2}), "104P");
    } else {
      // Kinds 2 and 52 share this layout. Position 2 of the preparer is the first inserted
      // element, which is the notice authorization because header() leaves the earlier optional
      // values empty.
      EXPECT_EQ(textAt(r, {2}), "2017");
      EXPECT_EQ(textAt(r, {3, 0}), "pw&<1>");
      EXPECT_EQ(textAt(r, {3, 1, 0}), "X1234");
      EXPECT_EQ(textAt(r, {3, 2}), "1");  // the notice authorization, inserted
      EXPECT_EQ(textAt(r, {4}), "203.0.113.7");
      // The inserted elements read back in the template's namespaces.
      files::XmlDocPtr again = files::parseSafely(xmlDocToString(d.get()));
      ASSERT_TRUE(again);
      // The text is parsed again because a prefix gets its namespace from the declarations only on
      // reading. Position 4 is the inserted OriginatingIP, whose namespace has to be the one that
      // getNS gives for comm.
      const xmlNode* ip = files::elementChildren(record(again.get()))[4];
      ASSERT_TRUE(ip->ns);
      EXPECT_STREQ(reinterpret_cast<const char*>(ip->ns->href), getNS("comm").c_str());
    }
  }
}

// A number without a password is refused before the envelope is touched, which is why the "?" is
// still in the first slot. Once both are saved, the same document can be used for the real
// request.
TEST_F(Requests, SendNeedsTheEfileNumberAndPassword) {
  EfilerInfo info;
  info.efilerNum = "X1234";
  ASSERT_TRUE(info.save(*e));
  FilingSend refused = prepareFilingSend(*e, 2, 2, doc.get());
  ASSERT_TRUE(refused.refusal);
  EXPECT_EQ(*refused.refusal, kNoEfilerInfo);
  EXPECT_EQ(textAt(record(doc.get()), {0}), "?");  // nothing filled

  info.password = "Secret9";
  ASSERT_TRUE(info.save(*e));
  // The last number picks the service: 12 leads to the FileFormService path, as the table in
  // EachMethodPostsToItsService shows. The action stays FileReturnRequest.
  const FilingSend send = prepareFilingSend(*e, 2, 12, doc.get());
  ASSERT_FALSE(send.refusal);
  EXPECT_EQ(send.request.url, std::string(ServiceSettings::kServiceURLDefault) +
                                  "/ebci/efes/frrms/ws/services/FileFormService");
  EXPECT_EQ(send.request.header("SOAPAction"), "FileReturnRequest");
  EXPECT_EQ(send.copyName, "wservice/soapmsg.xml");
  EXPECT_EQ(send.statusText, "Sending tax return to CRA...");
  // The body must carry the real password, since it is what gets posted. Only the copy made from
  // it below is masked, using the secrets that came back with the request.
  EXPECT_NE(send.request.body.find("<ef:TransmitterPasswordID>Secret9<"), std::string::npos);
  const std::string copy = maskedCopy(send.request.body, send.secrets);
  EXPECT_EQ(copy.find("Secret9"), std::string::npos);
  EXPECT_NE(copy.find("<ef:TransmitterPasswordID>********<"), std::string::npos);
}

// The methods differ in path and action, while 2 and 52 share both. The headers are compared as an
// ordered list, so their order matters as well as their values.
TEST(FilingServices, EachMethodPostsToItsService) {
  struct Case {
    int method;
    const char* path;
    const char* action;
  };
  const Case cases[] = {
      {2, "/ebci/pfeo/ws/services/FileReturnService", "FileReturnRequest"},
      {52, "/ebci/pfeo/ws/services/FileReturnService", "FileReturnRequest"},
      {12, "/ebci/efes/frrms/ws/services/FileFormService", "FileReturnRequest"},
      {22, "/ebci/tdws/esub/services/TRISWebService", "TRISWebService"},
      {32, "/ebci/rjpt/epads_ws/services/PadCreateService", "PadCreateService"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The base address ends in a slash and each path begins with one; the expected address has a
    // single slash between them.
    const auto r = filingRequest(c.method, "https://127.0.0.1:8443/", "<a/>");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->url, std::string("https://127.0.0.1:8443") + c.path);
    EXPECT_EQ(r->headers, (std::vector<std::pair<std::string, std::string>>{
                              {"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", c.action},
                              {"Content-Length", "4"}}));
  }
  // A method without a service gives no request at all, so callers have to test the result before
  // using it.
  EXPECT_FALSE(filingRequest(1, "https://h", "<a/>"));
  // Bytes, not characters: each "é" counts two.
  EXPECT_EQ(filingRequest(2, "https://h", "<n>Léa Bélanger</n>")->header("Content-Length"), "21");
}

// ---------------------------------------------------------------- WS-Security

TEST(WsSecurity, PasswordDigestOfTheFigures) {
  // The nonce is encoded as the 32 characters it is written with, not as the 16 bytes they stand
  // for: "3F2" becomes "M0Yy", and the whole takes 44 characters where 16 bytes would take 24. The
  // digest is the Base64 form of a 20-byte SHA-1 value, 28 characters long. A change in the time
  // text, even in its trailing zeros, changes the digest.
  struct Case {
    const char* nonce;
    const char* created;
    const char* password;
    const char* nonceBase64;
    const char* digest;
  };
  const Case cases[] = {
      {"3FAD7A4B0872805DC49CFB8EFE759F6E", "2018-03-15T14:30:00.0000000Z", "Qb1TestPassw0rdForCRAServices017",
       "M0YyNTA0RTA0Rjg5NDFEMzlBMEMwMzA1RTgyQzMzMDE=", "+dt3+tJQngYpibjX2n9jrM2zazs="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nonce);
    const UsernameToken t = usernameToken(TddService::TaxData, c.nonce, c.created, c.password);
    EXPECT_EQ(t.username, "104J");
    EXPECT_EQ(t.nonce, c.nonceBase64);
    EXPECT_EQ(t.digest, c.digest);
    EXPECT_EQ(t.created, c.created);
  }
  // The inputs are empty because the username depends on the service alone.
  EXPECT_EQ(usernameToken(TddService::Notice, "", "", "").username, "104T");
}

// The MD5 text is in capitals, so a comparison with lower-case output would fail. The Base64 rows
// cover each remainder of the length divided by 3: one byte left over ends in two equals signs,
// two bytes in one, and three bytes need none.
TEST(WsSecurity, DigestHelpers) {
  EXPECT_EQ(md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(sha1Base64("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  const struct {
    const char* in;
    const char* out;
  } b64[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& c : b64) EXPECT_EQ(base64(c.in), c.out) << c.in;
  // A nonce has 32 capital hexadecimal characters, the form used as input in the digest test, and
  // two calls in a row must differ.
  const std::string a = newNonce(), b = newNonce();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_NE(a, b);
}

// One input is used for both requests and changed between them. Staging sends the year and the
// SIN; getting sends the token and then the year, so the year moves from the first position to the
// second.
TEST(TddRequests, StageAndGetFillTheirPositions) {
  TddRequestInput in;
  in.service = TddService::Notice;
  in.sin = "046454286";
  in.created = "2018-03-15T14:30:00.0000000Z";
  in.nonce = "3FAD7A4B0872805DC49CFB8EFE759F6E";
  in.servicePassword = "Qb1TestPassw0rdForCRAServices017";
  const auto stage = buildTddRequest(kStageTemplate, in);
  ASSERT_TRUE(stage);
  // This is the digest that the tax-data service gets for the same nonce, time and password. Only
  // the username differs between the services.
  EXPECT_NE(stage->find("<wsse:Username>104T</wsse:Username><wsse:Password>+dt3+tJQngYpibjX2n9jrM2zazs=</wsse:"
                        "Password>"),
            std::string::npos);
  EXPECT_NE(stage->find("<wsse:Nonce>M0YyNTA0RTA0Rjg5NDFEMzlBMEMwMzA1RTgyQzMzMDE=</wsse:Nonce>"), std::string::npos);
  EXPECT_NE(stage->find(">2018-03-15T14:30:00.0000000Z</wsu:Created>"), std::string::npos);
  EXPECT_NE(stage->find("<t:First>2017</t:First><t:Second>046454286</t:Second>"), std::string::npos);

  // The SIN is still set, but the expected body holds only the token and the year, so the get
  // request leaves it out.
  in.get = true;
  in.token = "TOKEN-42";
  const auto get = buildTddRequest(kStageTemplate, in);
  ASSERT_TRUE(get);
  EXPECT_NE(get->find("<t:First>TOKEN-42</t:First><t:Second>2017</t:Second>"), std::string::npos);
  // A new nonce makes a new digest.
  in.nonce = newNonce();
  EXPECT_EQ(buildTddRequest(kStageTemplate, in)->find("+dt3+tJQngYpibjX2n9jrM2zazs="), std::string::npos);
  // The copy shows neither the token nor the digest.
  const std::string copy = maskedCopy(*get, tddSecrets(in));
  EXPECT_EQ(copy.find("TOKEN-42"), std::string::npos);
  EXPECT_EQ(copy.find(usernameToken(in.service, in.nonce, in.created, in.servicePassword).digest), std::string::npos);

  // Text that is XML but lacks the token and the body gives no result, just like text that is not
  // XML. A request is never returned half filled.
  EXPECT_FALSE(buildTddRequest("<s:Envelope xmlns:s=\"u\"><s:Header/></s:Envelope>", in));
  EXPECT_FALSE(buildTddRequest("not xml", in));
}

// Checks the four templates in the data directory, for each service and for staging and getting.
// They are filled by position too, so a change to their structure shows up here.
TEST(TddRequests, ShippedTemplatesTakeEveryValue) {
  for (TddService service : {TddService::TaxData, TddService::Notice}) {
    for (bool get : {false, true}) {
      const std::string path = std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/" + tddTemplateName(service, get);
      SCOPED_TRACE(path);
      std::stringstream bytes;
      bytes << std::ifstream(path).rdbuf();
      TddRequestInput in;
      in.service = service;
      in.get = get;
      in.sin = "046454286";
      in.token = "TK-9";
      in.created = "2018-03-15T14:30:00.0000000Z";
      in.nonce = "3FAD7A4B0872805DC49CFB8EFE759F6E";
      in.servicePassword = "Qb1TestPassw0rdForCRAServices017";
      const auto text = buildTddRequest(bytes.str(), in);
      ASSERT_TRUE(text);
      // The angle brackets around the expected values make the match cover the whole content of an
      // element, so leftover template text beside a value would fail the test.
      EXPECT_NE(text->find(">+dt3+tJQngYpibjX2n9jrM2zazs=</wsse:Password>"), std::string::npos);
      EXPECT_NE(text->find(std::string(">") + serviceProviderCode(service) + "</wsse:Username>"), std::string::npos);
      EXPECT_NE(text->find(get ? ">TK-9<" : ">046454286<"), std::string::npos);
    }
  }
}

// Staging and getting share a path within a service. What tells them apart is the SOAPAction,
// along with the template they are built from and the name of the saved copy.
TEST(TddRequests, ServicesPathsAndActions) {
  struct Case {
    TddService service;
    bool get;
    const char* path;
    const char* action;
    const char* templ;
    const char* copy;
  };
  const Case cases[] = {
      {TddService::TaxData, false, "/ebci/awsc/tdd/ws/2017/TaxDataDeliveryService", "StageTDDNetfile",
       "cratdd/stageTDD.xml", "cratdd/stageTDDMsg.xml"},
      {TddService::TaxData, true, "/ebci/awsc/tdd/ws/2017/TaxDataDeliveryService", "GetTDDNetfile",
       "cratdd/getTDD.xml", "cratdd/getTDDMsg.xml"},
      {TddService::Notice, false, "/ebci/awsc/tdd/ws/2017/NoticeOfAssessmentService", "StageNOA", "enoa/stageNOA.xml",
       "enoa/stageNOAMsg.xml"},
      {TddService::Notice, true, "/ebci/awsc/tdd/ws/2017/NoticeOfAssessmentService", "GetNOA", "enoa/getNOA.xml",
       "enoa/getNOAMsg.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const SoapRequest r = tddRequest(c.service, c.get, "https://127.0.0.1:9443", "<x/>");
    EXPECT_EQ(r.url, std::string("https://127.0.0.1:9443") + c.path);
    EXPECT_EQ(r.header("SOAPAction"), c.action);
    EXPECT_STREQ(tddTemplateName(c.service, c.get), c.templ);
    EXPECT_STREQ(tddCopyName(c.service, c.get), c.copy);
  }
  // The flag here does not mean get, as it does in the calls above: true selects the certification
  // path of the service.
  EXPECT_EQ(tddServicePath(TddService::TaxData, true), "/ebci/awsc/tdd/ws/2017/CertTestDeliveryService");
  EXPECT_EQ(tddServicePath(TddService::Notice, true), "/ebci/awsc/tdd/ws/2017/CertTestNOAService");
}

// The password is looked up among the platform's secrets only. A value under a similar name in the
// plain settings must leave the result empty, so that the password cannot be supplied from there.
TEST(TddRequests, ServicePasswordComesFromTheKeyringOnly) {
  HeadlessPlatform platform;
  EngineConfig c;
  c.platform = &platform;
  Engine e(std::move(c));
  EXPECT_FALSE(servicePassword(e));
  platform.texts["craServicePassword"] = "InDefaults";
  EXPECT_FALSE(servicePassword(e));
  // The engine holds a pointer to the platform, so an entry added after the engine was built is
  // seen by the next call.
  platform.secrets[kServicePasswordSecret] = "Qb1TestPassw0rdForCRAServices017";
  EXPECT_EQ(servicePassword(e), "Qb1TestPassw0rdForCRAServices017");
}

// ---------------------------------------------------------------- time and sign-in

TEST(TimeAndSignIn, TimeAnswer) {
  // The answer is four bytes, highest first, counting seconds from 1900, which is 2208988800
  // seconds before 1970. The first row reads 0xDE5501E8, that is 3730113000, and less the offset
  // this gives 1521124200. The bytes are unsigned because the first one is above 0x7F. An answer
  // of zeros is not an error and gives the start of 1900, which is why the seconds need 64 bits.
  struct Case {
    unsigned char bytes[4];
    std::int64_t secs;
    const char* utc;
  };
  const Case cases[] = {
      {{0xDE, 0x55, 0x01, 0xE8}, 1521124200, "2018-03-15T14:30:00.0000000Z"},
      {{0, 0, 0, 0}, -2208988800LL, "1900-01-01T00:00:00.0000000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    const TimeAnswer t = timeFromAnswer(c.bytes);
    EXPECT_EQ(t.secondsSince1970, c.secs);
    EXPECT_EQ(t.utc, c.utc);
  }
}

// Letters, digits and the signs - . _ ~ stay as they are; other bytes become % and two capital
// digits, so the two bytes of "é" give %C3%A9. Decoding also accepts lower-case digits, and it
// leaves a broken sequence such as %zz or a cut-off %4 unchanged.
TEST(TimeAndSignIn, PercentEncoding) {
  EXPECT_EQ(urlEncode("a-._~Z9 :/?#[]@!$&'()*+,;=é"),
            "a-._~Z9%20%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%C3%A9");
  EXPECT_EQ(urlDecode("T%2Bk%3d%C3%A9%zz%4"), "T+k=é%zz%4");
}

// The signed text joins its parts without separators: the service code, the address without its
// scheme, the time, the auth path, the language, the token and the year. The last 1 before 2017
// belongs to the token "tok/+=1". The language stands before the token here but after it in the
// address, so the two orders have to be kept apart.
TEST(TimeAndSignIn, SignedAddressOfEachService) {
  const SignInAddress a = signInAddress(TddService::TaxData, "https://www.canada.ca", 1521124200, "tok/+=1",
                                        "Qb1TestPassw0rdForCRAServices017");
  EXPECT_EQ(a.hmacData,
            "104Jwww.canada.ca%2Fgol-ged%2Fawsc%2Ftdd%2Fauth%2Fstart1521124200%2Fgol-ged%2Fawsc%2Ftdd%2Fwsen"
            "tok%2F%2B%3D12017");
  EXPECT_EQ(a.key, "wDsgXDpBio1ReeovT/cr+4kpE0fVkFkde7Vfk9MhKXU=");
  // The key is Base64 and may hold / + and =, so it is percent-encoded once more when it goes into
  // the address; a.key itself stays unencoded.
  EXPECT_EQ(a.url,
            "https://www.canada.ca/gol-ged/awsc/tdd/auth/start?spID=104J&timestamp=1521124200"
            "&auth=%2Fgol-ged%2Fawsc%2Ftdd%2Fws&key=wDsgXDpBio1ReeovT%2Fcr%2B4kpE0fVkFkde7Vfk9MhKXU%3D"
            "&t=tok%2F%2B%3D1&lang=en&swtaxyear=2017");
  // The base ends in a slash this time, and the last argument selects the certification address.
  // The auth path is the one of the notice service, ending in noa, and does not change for
  // certification.
  const SignInAddress n = signInAddress(TddService::Notice, "https://www.canada.ca/", 1, "t", "k", true);
  EXPECT_EQ(n.startUrl, "https://www.canada.ca/ebci/awsc/tdd/certtest/auth/start");
  EXPECT_NE(n.url.find("?spID=104T&timestamp=1&auth=%2Fgol-ged%2Fawsc%2Ftdd%2Fws%2Fnoa&key="), std::string::npos);
  // 32 bytes, the size of a SHA-256 result, take 44 characters in Base64.
  EXPECT_EQ(n.key.size(), 44u);
}

// ---------------------------------------------------------------- request copies

TEST(RequestCopies, MaskedAndReadableByTheOwnerAlone) {
  // The process number keeps parallel runs out of each other's directory, and whatever an earlier
  // run left there is removed first.
  const fs::path dir = fs::temp_directory_path() / ("qbl_copies_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The secret a&b appears both escaped, as in a request body, and plain. Both forms have to be
  // masked. The empty secret in the next call must be skipped, since an empty string matches
  // everywhere.
  const std::string text = "<P>a&amp;b</P><P>a&b</P><T>tok</T><Q>other</Q>";
  EXPECT_EQ(maskedCopy(text, {"a&b", "tok", ""}), "<P>********</P><P>********</P><T>********</T><Q>other</Q>");

  const fs::path file = dir / "wservice" / "soapmsg.xml";
  // Neither directory exists at this point, so the save has to create them. Only "tok" is given as
  // a secret, so the a&b values stay readable in the file checked below.
  ASSERT_TRUE(saveRequestCopy(dir.string(), "wservice/soapmsg.xml", text, {"tok"}));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The file must be open to its owner alone, with exactly read and write permission. For the
  // directory it is enough that group and others have no permission at all.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir / "wservice").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
  std::stringstream read;
  read << std::ifstream(file).rdbuf();
  EXPECT_EQ(read.str(), "<P>a&amp;b</P><P>a&b</P><T>********</T><Q>other</Q>");

  // A copy that was readable by others is narrowed when written again.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  ASSERT_TRUE(saveRequestCopy(dir.string(), "wservice/soapmsg.xml", "<x/>", {}));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A link planted in its place is not followed.
  const fs::path target = dir / "elsewhere.txt";
  std::ofstream(target) << "keep";
  // The file has to go first, because create_symlink fails when the path already exists.
  fs::remove(file);
  fs::create_symlink(target, file);
  // The save must report failure and leave the link's target alone; the target still reads "keep"
  // afterwards.
  EXPECT_FALSE(saveRequestCopy(dir.string(), "wservice/soapmsg.xml", "<x/>", {}));
  std::stringstream kept;
  kept << std::ifstream(target).rdbuf();
  EXPECT_EQ(kept.str(), "keep");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qbl::efile
