// The tax-data and notice pages: the kept reply is checked against the
// return's SIN, written below the user's folder and transformed with the
// shipped style sheets; nothing is written for another SIN, into the install
// folder, or by a style sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efile/soap.h"
#include "efile/taxdata.h"
#include "efile/tdimport.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;

// SHA-256 of "046454286" (sha256sum of the nine digits, upper case).
constexpr const char* kOwnDigest = "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2";

std::string taxReply(const std::string& digest, const std::string& issuer = "Maple Foods Ltd",
                     const std::string& doctype = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype +
         "<Envelope><Body><Response><Status>Delivered</Status><TaxData><Header><TaxYear>2017</TaxYear>"
         "<Language>E</Language><Individual><SINDigest>" +
         digest +
         "</SINDigest></Individual></Header>\n<Slips><Slip type=\"T4\"><Issuer>" + issuer +
         "</Issuer><Box code=\"14\">52000.00</Box></Slip></Slips></TaxData></Response></Body></Envelope>";
}

// The notice: the start, then the T1Notice two siblings on; its children 13
// to 15 hold the name and the SIN.
std::string noticeReply(const std::string& digest) {
  std::string items;
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    items += "<Item" + n + ">" + n + "</Item" + n + ">";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Envelope><Body><Response><Status>Delivered</Status><Notice>"
         "<Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>" +
         digest +
         "</SINDigest></Individual></Header><Content><Wrap><Start/><Other>x</Other><T1Notice>" + items +
         "<FirstName>JOHN</FirstName><LastName>OTHERNAME</LastName><SIN>999 999 999</SIN>"
         "<Balance>-412.50</Balance></T1Notice></Wrap></Content></Notice></Response></Body></Envelope>";
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TaxDataTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  fs::path user;
  TaxDataFolders folders;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    e->setFieldValue("046454286", "SIN", "ID");
    e->setFieldValue("Marie", "first_name", "ID");
    e->setFieldValue("Tremblay", "last_name", "ID");
    user = fs::temp_directory_path() / ("tdd-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(user);
    fs::create_directories(user);
    folders = {std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles", user.string()};
  }
  void TearDown() override { fs::remove_all(user); }

  bool nothingWritten() const { return fs::is_empty(user); }
};

TEST(SinDigest, IsTheUpperCaseSha256OfTheDigits) {
  EXPECT_EQ(sinDigest("046454286"), kOwnDigest);
  EXPECT_EQ(sinDigest("").size(), 64u);
}

TEST_F(TaxDataTest, RefusedRepliesWriteNothing) {
  struct Case {
    const char* what;
    std::string reply;
    const char* alert;
  } cases[] = {
      {"another SIN", taxReply(sinDigest("123456782")), "Different SIN found in CRA data. You cannot improt it.\n"},
      {"empty", "", "Failed to parse CRA data\n"},
      {"not XML", "<html><body>Service unavailable", "Failed to parse CRA data\n"},
      {"no SIN at its place", "<?xml version=\"1.0\"?><Envelope><Body/></Envelope>", "Failed to parse CRA data\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.alerts.clear();
    e->current().AFRXML = c.reply;
    EXPECT_EQ(readXMLTDDFile(*e, folders), -1);
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0], c.alert);
    EXPECT_TRUE(nothingWritten());
  }
}

TEST_F(TaxDataTest, OwnReplyGivesTheXmlFileAndThePageInTheUserFolder) {
  // Accented names parse and check like any other.
  e->current().AFRXML = taxReply(kOwnDigest, "Lakeshore Café");
  ASSERT_EQ(readXMLTDDFile(*e, folders), 0) << (platform.alerts.empty() ? "" : platform.alerts[0]);
  EXPECT_TRUE(platform.alerts.empty());

  const std::string xml = readText(user / "cratdd/fileTDD.xml");
  const auto pi = xml.find("<?xml-stylesheet type=\"text/xsl\" href=\"tdd.xsl\"?>");
  ASSERT_NE(pi, std::string::npos);
  EXPECT_LT(pi, xml.find("<Envelope>")) << "the instruction stands before the root";

  const std::string html = readText(user / "cratdd/fileTDD.html");
  EXPECT_NE(html.find("Lakeshore Café"), std::string::npos);
  EXPECT_NE(html.find("title=\"box14=52000.00\""), std::string::npos);
  EXPECT_NE(html.find(">Slips<"), std::string::npos);
  EXPECT_NE(html.find(">Summary<"), std::string::npos);

  // A client's data: the user's alone; and nothing beside the shipped sheet.
  struct stat st{};
  ASSERT_EQ(::stat((user / "cratdd/fileTDD.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(folders.helpDir + "/cratdd/fileTDD.xml"));
  EXPECT_FALSE(fs::exists(folders.helpDir + "/cratdd/fileTDD.html"));
}

// Under the usual umask (022) the folders the tax data goes into are the
// user's alone, as are the files: a user folder made for it, "cratdd/" made
// by the page and by the request copies, and one an earlier version left open.
TEST_F(TaxDataTest, TaxDataFoldersAreTheUsersAlone) {
  struct Umask022 {
    mode_t old = ::umask(022);
    ~Umask022() { ::umask(old); }
  } mask;
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  const fs::path fresh = user / "QuellbridgeLite 2017";
  e->current().AFRXML = taxReply(kOwnDigest);
  ASSERT_EQ(readXMLTDDFile(*e, {folders.helpDir, fresh.string()}), 0);
  EXPECT_EQ(mode(fresh), 0700u);
  EXPECT_EQ(mode(fresh / "cratdd"), 0700u);
  EXPECT_EQ(mode(fresh / "cratdd/fileTDD.xml"), 0600u);
  EXPECT_EQ(mode(fresh / "cratdd/fileTDD.html"), 0600u);

  const fs::path copies = user / "copies";
  ASSERT_TRUE(saveRequestCopy(copies.string(), "cratdd/stageTDDMsg.xml", "<x/>", {}));
  EXPECT_EQ(mode(copies), 0700u);
  EXPECT_EQ(mode(copies / "cratdd"), 0700u);
  EXPECT_EQ(mode(copies / "cratdd/stageTDDMsg.xml"), 0600u);

  const fs::path older = user / "older";
  fs::create_directories(older / "cratdd");
  fs::permissions(older / "cratdd", fs::perms(0755));
  ASSERT_EQ(readXMLTDDFile(*e, {folders.helpDir, older.string()}), 0);
  EXPECT_EQ(mode(older / "cratdd"), 0700u);
}

TEST_F(TaxDataTest, ExternalEntitiesAreNotRead) {
  const fs::path secret = user / "secret.txt";
  std::ofstream(secret) << "TOP-SECRET-CONTENT";
  const std::string doctype = "<!DOCTYPE Envelope [<!ENTITY leak SYSTEM \"file://" + secret.string() + "\">]>";
  e->current().AFRXML = taxReply(kOwnDigest, "&leak;", doctype);
  readXMLTDDFile(*e, folders);
  for (const char* f : {"cratdd/fileTDD.xml", "cratdd/fileTDD.html"})
    EXPECT_EQ(readText(user / f).find("TOP-SECRET-CONTENT"), std::string::npos) << f;
}

// An entity of 1,000 letters used 100 times inside one used 1,000 times: a
// reply of under 5 KB that would expand to 100 million letters.
const std::string kWideEntities = "<!DOCTYPE Envelope [<!ENTITY a \"" + std::string(1000, 'a') +
                                  "\"><!ENTITY b \"" + [] {
                                    std::string uses;
                                    for (int i = 0; i < 100; ++i) uses += "&a;";
                                    return uses;
                                  }() + "\">]>";
std::string wideUses() {
  std::string uses;
  for (int i = 0; i < 1000; ++i) uses += "&b;";
  return uses;
}

// A reply declaring entities is unreadable on both pages, as a return file
// declaring one is: refused before anything expands, nothing written, the
// return's replies as they were, and never stored by a road that stores one.
TEST_F(TaxDataTest, RepliesDeclaringEntitiesAreRefusedOnBothPages) {
  std::string notice = noticeReply(kOwnDigest);
  notice.insert(notice.find("<Envelope>"), kWideEntities);
  notice.insert(notice.find("<Balance>"), "<Name>" + wideUses() + "</Name>");
  const struct Case {
    const char* what;
    std::string Taxpayer::*slot;
    std::string reply;
  } cases[] = {
      {"tax data, 100 million letters", &Taxpayer::AFRXML, taxReply(kOwnDigest, wideUses(), kWideEntities)},
      {"notice, 100 million letters", &Taxpayer::ENOAXML, notice},
      {"tax data, one small entity", &Taxpayer::AFRXML,
       taxReply(kOwnDigest, "&name;", "<!DOCTYPE Envelope [<!ENTITY name \"Maple Foods\">]>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.reply.size(), 6000u);
    platform.alerts.clear();
    e->current().AFRXML.clear();
    e->current().ENOAXML.clear();
    e->current().*c.slot = c.reply;
    const int result = c.slot == &Taxpayer::AFRXML ? readXMLTDDFile(*e, folders) : readXMLNOAFile(*e, folders);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(platform.alerts, std::vector<std::string>{"Failed to parse CRA data\n"});
    EXPECT_TRUE(nothingWritten());
    EXPECT_TRUE(e->current().*c.slot == c.reply);
    EXPECT_FALSE(replyReadable(c.reply));
  }
  EXPECT_TRUE(replyReadable(taxReply(kOwnDigest)));
  EXPECT_TRUE(replyReadable(noticeReply(kOwnDigest)));
}

// One text of the reply past the XML library's usual 10 million characters
// (broken by references, as a long name list would be) reaches the page and
// the import whole, and nothing of it is printed.
TEST_F(TaxDataTest, ATextPastTenMillionCharactersReachesThePageWhole) {
  std::string issuer;
  std::size_t references = 0;
  for (; issuer.size() < 11'000'000; ++references) issuer += "Boulangerie Hélène &amp; fils ";
  const std::size_t bytes = issuer.size() - 4 * references;  // each "&amp;" one "&"
  e->current().AFRXML = taxReply(kOwnDigest, issuer);
  ::testing::internal::CaptureStderr();
  const int result = readXMLTDDFile(*e, folders);
  std::optional<PageNode> page;
  if (result == 0) page = parseTaxDataPage(readText(user / "cratdd/fileTDD.html"));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(result, 0) << (platform.alerts.empty() ? "" : platform.alerts[0]);
  EXPECT_EQ(printed, "");
  ASSERT_TRUE(page.has_value());
  // The issuer's span holds the whole text.
  std::size_t longest = 0;
  const std::function<void(const PageNode&)> walk = [&](const PageNode& n) {
    if (n.kind == PageNode::Kind::Text) longest = std::max(longest, n.text.size());
    for (const PageNode& c : n.children) walk(c);
  };
  walk(*page);
  EXPECT_GE(longest, bytes);
}

TEST_F(TaxDataTest, StyleSheetCannotWriteFiles) {
  const fs::path help = user / "help";
  fs::create_directories(help / "cratdd");
  const fs::path target = user / "written-by-sheet.txt";
  std::ofstream(help / "cratdd/tdd.xsl")
      << "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"/\"><xsl:document href=\"" +
             target.string() + "\"><x>written</x></xsl:document><html/></xsl:template></xsl:stylesheet>";
  e->current().AFRXML = taxReply(kOwnDigest);
  EXPECT_EQ(readXMLTDDFile(*e, {help.string(), (user / "out").string()}), -1);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(user / "out/cratdd/fileTDD.html"));
}

TEST_F(TaxDataTest, NoticeShowsTheReturnsNameAndMaskedSin) {
  e->current().ENOAXML = noticeReply(kOwnDigest);
  openNOAFile(*e, folders);
  ASSERT_TRUE(platform.alerts.empty()) << platform.alerts[0];
  ASSERT_EQ(platform.openedUrls.size(), 1u);
  EXPECT_EQ(platform.openedUrls[0], "file://" + (user / "enoa/fileNOA.html").string());

  const std::string xml = readText(user / "enoa/fileNOA.xml");
  EXPECT_NE(xml.find("<FirstName>Marie</FirstName><LastName>Tremblay</LastName><SIN>XXX XXX 286</SIN>"),
            std::string::npos);
  EXPECT_EQ(xml.find("xml-stylesheet"), std::string::npos);
  const std::string html = readText(user / "enoa/fileNOA.html");
  EXPECT_NE(html.find("XXX XXX 286"), std::string::npos);
  EXPECT_NE(html.find("-412.50"), std::string::npos);
  EXPECT_EQ(html.find("OTHERNAME"), std::string::npos);
  EXPECT_EQ(html.find("999 999 999"), std::string::npos);
}

TEST_F(TaxDataTest, NoticeNeedsTheSinAndTheSameSin) {
  e->current().ENOAXML = noticeReply(sinDigest("123456782"));
  openNOAFile(*e, folders);
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], "Different SIN found in CRA data. You cannot improt it.\n");
  e->setFieldValue("", "SIN", "ID");
  openNOAFile(*e, folders);
  ASSERT_EQ(platform.alerts.size(), 2u);
  EXPECT_EQ(platform.alerts[1], "Please first enter SIN on form ID.");
  EXPECT_TRUE(platform.openedUrls.empty());
  EXPECT_TRUE(nothingWritten());
}

}  // namespace
}  // namespace qbl::efile
