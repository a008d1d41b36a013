// The e-filing actions: the file of a reviewed return, the review gate, the
// silent run of the review, failing closed, and the hand-over to the sender.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <libxml/parser.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/settings.h"
#include "review/reviewbook.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

namespace fs = std::filesystem;
using test::EfileReturn;
using test::readAll;
using test::TempDir;

void setEfiler(EfileReturn& r) {
  EfilerInfo info;
  info.efilerNum = "A1B2C";
  info.password = "Secr3tPass";
  ASSERT_TRUE(info.save(r.e));
}

// The body inside an EFILE file, as a document of the body schema's root.
std::string bodyOf(const std::string& file) {
  const auto start = file.find("<t1:T1Return>");
  const auto end = file.find("</t1:T1Return>");
  if (start == std::string::npos || end == std::string::npos) return {};
  std::string decl;
  for (const char* p : {"comm", "t1"}) decl += std::string(" xmlns:") + p + "=\"" + getNS(p) + "\"";
  return "<t1:T1ReturnDocument" + decl + ">" + file.substr(start, end + 14 - start) + "</t1:T1ReturnDocument>";
}

// March 20, 2018, a reviewed single Ontario return with T4
// box 14 of 52,000. The file is written where the panel says, for its owner
// alone, with the password its reader needs; its body meets the schema and
// files lines 101 and 150 at 52000.
TEST(EfileActions, FileOfAReviewedReturn) {
  TempDir dir;
  EfileReturn r;
  setEfiler(r);
  r.ontarioEmployee("52000");
  r.markReviewed();
  const std::string path = (dir.path / "F.WS").string();
  r.platform.answerPanel(path);
  EfileActions a(r.e);
  a.output_netfileXML(1);

  EXPECT_EQ(a.errorno, 0);
  ASSERT_TRUE(a.lastFileMessage);
  EXPECT_EQ(a.lastFileMessage->path, path);
  EXPECT_EQ(a.lastFileMessage->name, "Anne Tremblay");
  EXPECT_TRUE(a.lastFileMessage->labelsShown);
  ASSERT_EQ(r.platform.panelRequests.size(), 1u);
  EXPECT_EQ(r.platform.panelRequests[0].extensions, std::vector<std::string>{"WS"});
  EXPECT_EQ(a.GV()[2], path);
  EXPECT_TRUE(r.platform.alerts.empty());

  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string file = readAll(path);
  EXPECT_NE(file.find("<ef:TransmitterEfilerNumber>A1B2C</ef:TransmitterEfilerNumber>"), std::string::npos);
  EXPECT_NE(file.find("<ef:TransmitterPassword>Secr3tPass</ef:TransmitterPassword>"), std::string::npos);
  EXPECT_NE(file.find("<ef:TaxationYear>2017</ef:TaxationYear>"), std::string::npos);
  const std::string body = bodyOf(file);
  EXPECT_EQ(validateText(body, helpDir(r.e) + "xsd/efile.xsd"), 1) << file;
  for (const char* line : {"101", "150"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(body.find(std::string("<comm:FieldCode>") + line +
                        "</comm:FieldCode>\n            <comm:FieldValue>52000</comm:FieldValue>"),
              std::string::npos)
        << body;
  }
  // Nothing lands in the data folder the program runs from.
  EXPECT_FALSE(fs::exists(helpDir(r.e) + "wservice/efile.xml"));
}

// A married person's file names the spouse; without the spouse's SIN the
// shipped schema refuses the body and no file is written, even when the
// review flags were set some other way.
TEST(EfileActions, MarriedReturnFilesItsSpouseOrNothing) {
  for (const bool withSin : {true, false}) {
    SCOPED_TRACE(withSin ? "spouse's SIN" : "no spouse's SIN");
    TempDir dir;
    EfileReturn r;
    setEfiler(r);
    r.ontarioEmployee("52000");
    r.enter("ID", "married", "X");
    r.enter("ID", "spouse_first_name", "Marc");
    if (withSin) r.enter("ID", "spouse_SIN", "130692544");
    r.markReviewed();
    const std::string path = (dir.path / "F.WS").string();
    r.platform.answerPanel(path);
    EfileActions a(r.e);
    a.output_netfileXML(1);
    if (withSin) {
      EXPECT_EQ(a.errorno, 0);
      EXPECT_TRUE(r.platform.alerts.empty());
      EXPECT_NE(readAll(path).find("<t1:SocialInsuranceNumber>130692544</t1:SocialInsuranceNumber>"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(a.errorno, -1);
    EXPECT_FALSE(a.lastFileMessage);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(r.platform.alerts,
              std::vector<std::string>{std::string("EFile failed XSD validation. Please contact us at ") +
                                       kSupportAddress + "."});
  }
}

// The review gate: every method but the T1013's and the PAD's waits for a
// complete, clean review of the return.
TEST(EfileActions, ReviewGate) {
  struct Case {
    int code;
    bool reviewed, clean;
    const char* alert;  // nullptr: the file is written
  };
  const Case cases[] = {
      {1, false, false, kNotReviewed},  {1, true, false, kReviewNotClean}, {11, false, false, kNotReviewed},
      {51, true, false, kReviewNotClean}, {21, false, false, nullptr},     {31, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TempDir dir;
    EfileReturn r;
    r.ontarioEmployee("52000");
    r.e.current().returnReviewed = c.reviewed;
    r.e.current().reviewDone = c.clean;
    const std::string path = (dir.path / "X.WS").string();
    r.platform.answerPanel(path);
    EfileActions a(r.e);
    a.output_netfileXML(c.code);
    if (c.alert) {
      ASSERT_EQ(r.platform.alerts.size(), 1u);
      EXPECT_EQ(r.platform.alerts[0], c.alert);
      EXPECT_TRUE(r.platform.panelRequests.empty());
      EXPECT_FALSE(fs::exists(path));
    } else {
      EXPECT_TRUE(fs::exists(path));
      ASSERT_TRUE(a.lastFileMessage);
      EXPECT_FALSE(a.lastFileMessage->labelsShown);
      EXPECT_EQ(a.lastFileMessage->name, c.code == 21 ? "form T1013" : "PAD");
    }
  }
}

TEST(EfileActions, CancelledPanelWritesNothing) {
  EfileReturn r;
  r.ontarioEmployee("52000");
  r.markReviewed();
  EfileActions a(r.e);
  a.output_netfileXML(1);  // no panel answer: cancelled
  EXPECT_FALSE(a.lastFileMessage);
  ASSERT_FALSE(r.platform.statuses.empty());
  EXPECT_EQ(r.platform.statuses.back(), "");
}

// A copy of the built data folder whose help folder the test may spoil.
struct SpoiltHelp {
  TempDir dir;
  fs::path help;
  SpoiltHelp() {
    const fs::path data = test::builtDataDir();
    fs::create_directories(dir.path / "config");
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename() != "config") fs::create_directory_symlink(entry.path(), dir.path / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(data / "config"))
      if (entry.path().filename() != "HelpFiles")
        fs::create_symlink(entry.path(), dir.path / "config" / entry.path().filename());
    help = dir.path / "config" / "HelpFiles";
    fs::copy(data / "config" / "HelpFiles", help, fs::copy_options::recursive);
  }
};

// An unreadable schema, body template or map proves nothing: the action
// stops before any file is written.
TEST(EfileActions, UnreadableSchemaOrDocumentFailsClosed) {
  const char* spoilt[] = {"xsd/efile.xsd", "efile.xml", "xml.xml"};
  for (const char* file : spoilt) {
    SCOPED_TRACE(file);
    SpoiltHelp h;
    { std::ofstream(h.help / file, std::ios::trunc) << "<broken"; }
    EfileReturn r(h.dir.path.string());
    r.ontarioEmployee("52000");
    r.markReviewed();
    const std::string path = (h.dir.path / "F.WS").string();
    r.platform.answerPanel(path);
    EfileActions a(r.e);
    a.output_netfileXML(1);
    EXPECT_EQ(a.errorno, -1);
    EXPECT_FALSE(a.lastFileMessage);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_FALSE(r.platform.alerts.empty());
    EXPECT_EQ(r.platform.alerts[0].rfind("Failed to parse ", 0), 0u) << r.platform.alerts[0];
  }
}

// A body the schema refuses stops the action with the support alert.
TEST(EfileActions, InvalidBodyStopsTheFile) {
  SpoiltHelp h;
  // A schema that wants an element the body never has.
  std::string xsd = readAll(h.help / "xsd/efile.xsd");
  const std::string anchor = "<xs:element name=\"SoftwareNumber\" type=\"xs:string\"/>";
  ASSERT_NE(xsd.find(anchor), std::string::npos);
  xsd.replace(xsd.find(anchor), anchor.size(), anchor + "<xs:element name=\"Extra\" type=\"xs:string\"/>");
  fs::remove(h.help / "xsd/efile.xsd");
  { std::ofstream(h.help / "xsd/efile.xsd") << xsd; }
  EfileReturn r(h.dir.path.string());
  r.ontarioEmployee("52000");
  r.markReviewed();
  const std::string path = (h.dir.path / "F.WS").string();
  r.platform.answerPanel(path);
  EfileActions a(r.e);
  a.output_netfileXML(1);
  EXPECT_EQ(a.errorno, -1);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], std::string("EFile failed XSD validation. Please contact us at ") + kSupportAddress + ".");
}

// The review's silent run: no panel, no file, no question; a first name over
// the map's 30 characters is one Error row on form ID, however often found.
TEST(EfileActions, ReviewRunRecordsFindingsOnce) {
  EfileReturn r;
  r.ontarioEmployee("52000");
  r.enter("ID", "first_name", "Anne-Marie-Josephine-Genevieve-X");  // 32 characters
  review::ReviewBook book(r.e);
  EfileActions a(r.e);
  book.inReview = true;
  exportInReview(book, a, 1);
  exportInReview(book, a, 1);
  EXPECT_TRUE(r.platform.panelRequests.empty());
  EXPECT_TRUE(r.platform.alerts.empty());
  EXPECT_FALSE(a.inReview);
  int rows = 0;
  for (const review::ReviewItem& item : book.items()) {
    if (item.message.rfind("Invalid field length", 0) != 0) continue;
    ++rows;
    EXPECT_EQ(item.message, "Invalid field length FirstName:32.\nThe valid length is between 1 and 30.");
    EXPECT_EQ(item.kind, review::ItemKind::Error);
    EXPECT_EQ(item.form, "ID");
    EXPECT_EQ(item.field, "first_name");
  }
  EXPECT_EQ(rows, 1);
}

// The review's length findings count characters: accented names within
// the map's limits raise none on either spouse's return (the spouse's first
// name cut to four whole letters), a first name of 31 characters one.
TEST(EfileActions, ReviewLengthsCountCharacters) {
  struct Case {
    const char* first;
    const char* spouseFirst;
    std::vector<std::string> lengthErrors;  // of the first person's return
  };
  const Case cases[] = {
      {"Hélène", "Marc", {}},
      {"Marc", "Hélène", {}},
      {"Renée", "Zoë", {}},
      {"Geneviève-Éléonore-Françoise-A", "Œdipe", {}},  // 30 characters, 35 bytes
      {"Geneviève-Éléonore-Françoise-Aé", "Anaïs",
       {"Invalid field length FirstName:31.\nThe valid length is between 1 and 30."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EfileReturn r;
    r.ontarioEmployee("52000");
    r.enter("ID", "married", "X");
    r.enter("ID", "first_name", c.first);
    r.enter("ID", "last_name", "Côté");
    r.enter("ID", "city", "Montréal");
    r.enter("ID", "spouse_SIN", "130692544");
    r.enter("ID", "spouse_first_name", c.spouseFirst);
    review::ReviewBook book(r.e);
    EfileActions a(r.e);
    book.inReview = true;
    exportInReview(book, a, 1);
    std::vector<std::string> lengthErrors;
    for (const review::ReviewItem& item : book.items())
      if (item.message.rfind("Invalid field length", 0) == 0) lengthErrors.push_back(item.message);
    EXPECT_EQ(lengthErrors, c.lengthErrors);
  }
}

// Sending builds the same document and hands it to the sender, after the
// question; until the network is there the sender answers "not connected".
TEST(EfileActions, SendHandsTheDocumentToTheSender) {
  EfileReturn r;
  r.ontarioEmployee("52000");
  r.markReviewed();
  EfileActions a(r.e);
  EXPECT_EQ(a.sendToCRA1(a, 2), kNotConnected);
  int kind = 0;
  std::string sent;
  a.sendToCRA1 = [&](EfileActions& self, int k) {
    kind = k;
    sent = xmlDocToString(self.outputDocument());
    return std::string("sent");
  };
  r.platform.answer(AnswerNo);
  a.output_netfileXML(2);
  EXPECT_EQ(kind, 0);
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], kEfileQuestion);

  r.platform.answer(AnswerYes);
  a.output_netfileXML(12);
  EXPECT_EQ(r.platform.alerts.back(), kT1135Question);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(a.netfileMethod, 12);
  EXPECT_NE(sent.find("ForeignIncomeVerificationStatement"), std::string::npos);
  EXPECT_TRUE(r.platform.panelRequests.empty());
  EXPECT_EQ(a.GV()[2], "");
  EXPECT_EQ(a.lastSendResult, "sent");
}

}  // namespace
}  // namespace qbl::efile
