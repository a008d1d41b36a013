// A couple's return saved and opened again, in a new run and over other
// work: every field, every total, the interview state, attachments and
// replies come back, and saving again gives the same file.
#include "engine/preparer.h"
#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// A reply as received, with accents, a CDATA end marker and CR LF line ends.
const std::string kReply = "<?xml version=\"1.0\"?>\r\n<reply>Reçu — numéro ]]> 12345</reply>\r\n";

// Marie and Luc, Ontario: three T4 slips and two T5 slips for Marie, one T4
// for Luc, support payments, a student-loan interest claim, an edited base
// amount, a name with characters XML must escape.
void fillCouple(Program& p) {
  Engine& e = *p;
  files::WorkBook book(e);
  ASSERT_TRUE(book.newTaxFile());
  p.type("ID", "first_name", "Marie");
  p.type("ID", "last_name", "Côté");
  p.type("ID", "DOB_year", "1975");
  p.type("ID", "dec31_province", "ON");
  p.type("ID", "married", "X");
  p.copies("APPENDIX", 1);
  // An address imported as is: characters that must be escaped.
  p.field("APPENDIX", "care_of_line").setFieldValue("A & B <C>");
  p.copies("T4", 3);
  p.type("T4", "box14", "52000", 0);
  p.type("T4", "box22", "9000", 0);
  p.type("T4", "box14", "18500.50", 1);
  p.type("T4", "box14", "1200", 2);
  p.copies("T5", 2);
  p.type("T5", "box13", "800", 0);
  p.type("T5", "percentage", "60", 1);
  p.type("T5", "box13", "1000", 1);
  p.type("T1", "line128", "3000");
  p.type("S1", "line319", "450.25");
  // A base amount that has a starting value, changed by the preparer.
  FieldData& base = p.field("WS", "line235_line16");
  ASSERT_EQ(base.valueType, 2);
  ASSERT_FALSE(base.isComputed());
  p.type("WS", "line235_line16", "75000");
  p.type("APPENDIX", "marriedThisYear", "X");

  e.addSpouseReturn();
  p.type("ID", "first_name", "Luc", 0, 1);
  p.type("ID", "last_name", "Tremblay", 0, 1);
  p.type("ID", "DOB_year", "1973", 0, 1);
  p.type("ID", "dec31_province", "ON", 0, 1);
  p.type("ID", "married", "X", 0, 1);
  p.copies("T4", 1, 1);
  p.type("T4", "box14", "61000", 0, 1);

  Taxpayer& t = e.tp(0);
  t.interviewFlags("Employement")->flag = true;
  t.interviewFlags("Investment")->disabled = true;  // disabled, not ticked
  for (int r = 0; r < 2; ++r) {
    e.tp(r).interviewFlags("spouse_together")->flag = true;
    e.tp(r).interviewFlags("spouse_together")->disabled = true;
  }
  t.attachments.push_back({"receipt.pdf", "17-12-31 23:59:59", "/home/marie/receipt.pdf"});
  e.tp(1).attachments.push_back({"slip.png", "18-01-02 08:00:00", "/home/luc/slip.png"});
  t.EFileXML = kReply;
  t.EFileTimeStamp = "2018-03-01 10:15:00";
  e.tp(1).ENOAXML = "<noa/>";
  e.tp(1).ENOATimeStamp = "2018-05-01 09:00:00";
  e.currTaxpayer = 0;
}

TEST(RoundTrip, CoupleComesBackExactlyInANewRun) {
  ScratchDir dir;
  const std::string path = dir.file("Cote-Tremblay.X17");
  std::map<std::string, std::string> before;
  std::string firstSave;
  {
    Program p;
    fillCouple(p);
    // Figures a preparer checks by hand.
    EXPECT_EQ(p.disp("T1", "line101"), "71,700.50");
    EXPECT_EQ(p.disp("T1", "line150"), "76,100.50");  // 71,700.50 + 3,000 + 800 + 60% of 1,000
    ASSERT_TRUE(files::writeXML(*p, path));
    EXPECT_TRUE(p->saved);
    before = picture(*p);
    firstSave = readAll(path);
  }
  Program q;
  const files::ReadResult r = files::openReturnFile(*q, path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(differences(before, picture(*q)), "");
  EXPECT_EQ(q.disp("WS", "line235_line16"), "75,000.00");
  EXPECT_EQ(q.disp("APPENDIX", "care_of_line"), "A & B <C>");
  EXPECT_EQ(q.disp("T1", "line150"), "76,100.50");

  const Taxpayer& t = q->tp(0);
  EXPECT_TRUE(t.interviewFlagsTree.child("Employement")->flag);
  EXPECT_FALSE(t.interviewFlagsTree.child("Investment")->flag);
  EXPECT_TRUE(t.interviewFlagsTree.child("Investment")->disabled);
  ASSERT_EQ(t.attachments.size(), 1u);
  EXPECT_EQ(t.attachments[0].fileName, "receipt.pdf");
  EXPECT_EQ(t.attachments[0].modified, "17-12-31 23:59:59");
  EXPECT_EQ(t.attachments[0].origFileName, "/home/marie/receipt.pdf");
  EXPECT_EQ(t.EFileXML, kReply);
  EXPECT_EQ(t.EFileTimeStamp, "2018-03-01 10:15:00");
  EXPECT_EQ(q->tp(1).ENOAXML, "<noa/>");
  ASSERT_EQ(q->tp(1).attachments.size(), 1u);
  EXPECT_EQ(q->tp(1).attachments[0].fileName, "slip.png");

  // Married, and married this year: the couple's status record.
  EXPECT_EQ(r.maritalStatus, 10);
  EXPECT_EQ(r.taxpayerTitle, "Marie Côté");
  EXPECT_EQ(r.spouseTitle, "Luc Tremblay");
  EXPECT_EQ(q->currProvince, "ON");
  EXPECT_TRUE(q->saved);

  ASSERT_TRUE(files::writeXML(*q, path));
  EXPECT_EQ(readAll(path), firstSave);
}

TEST(RoundTrip, OpeningOverOtherWorkLeavesNothingOfIt) {
  ScratchDir dir;
  const std::string path = dir.file("single.X17");
  std::map<std::string, std::string> fresh;
  {
    Program p;
    ASSERT_TRUE(files::WorkBook(*p).newTaxFile());
    p.type("ID", "first_name", "Anne");
    p.type("ID", "dec31_province", "AB");
    p.copies("T4", 2);
    p.type("T4", "box14", "40000", 1);
    ASSERT_TRUE(files::writeXML(*p, path));
    Program fresh2;
    ASSERT_TRUE(files::openReturnFile(*fresh2, path).ok);
    fresh = picture(*fresh2);
  }
  Program q;
  fillCouple(q);  // another family's couple in the program
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(differences(fresh, picture(*q)), "");
  // A single file takes the replies and attachments of both returns.
  EXPECT_TRUE(q->tp(0).EFileXML.empty());
  EXPECT_TRUE(q->tp(1).ENOAXML.empty());
  EXPECT_TRUE(q->tp(1).attachments.empty());
  EXPECT_EQ(q->taxpayerNumber, 1);
  EXPECT_EQ(q->currProvince, "AB");
  EXPECT_FALSE(q->tp(0).interviewFlagsTree.child("Investment")->disabled);
}

TEST(RoundTrip, SecondSaveOfAnOpenedFileIsIdenticalInAnotherLocale) {
  // Written where amounts read 12.000,50: read and written again there, the
  // file does not drift; read where they read 12,000.50, the amounts hold.
  ScratchDir dir;
  const std::string path = dir.file("fr.X17");
  Program p({}, ".", ",");
  files::WorkBook book(*p);
  ASSERT_TRUE(book.newTaxFile());
  p.type("ID", "dec31_province", "QC");
  p.copies("T4", 1);
  p.type("T4", "box14", "12000,50");
  ASSERT_EQ(p.disp("T4", "box14"), "12.000,50");
  ASSERT_TRUE(files::writeXML(*p, path));
  const std::string first = readAll(path);
  p->clearForms();
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  EXPECT_EQ(p.disp("T4", "box14"), "12.000,50");
  ASSERT_TRUE(files::writeXML(*p, path));
  EXPECT_EQ(readAll(path), first);

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("T4", "box14"), "12,000.50");
  EXPECT_EQ(q.disp("T1", "line101"), "12,000.50");
}

// A T183 in use comes back with the document control number it was filed
// under; opening draws no new one over it.
TEST(RoundTrip, AT183InUseKeepsItsDocumentControlNumber) {
  ScratchDir dir;
  const std::string path = dir.file("Control.X17");
  std::string saved;
  {
    Program p;
    p.copies("T183", 1);
    p.type("T183", "partG_year", "2018");
    saved = p.disp("T183", "doc_control_num1");
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("T183", "doc_control_num1"), saved);
  EXPECT_EQ(q.disp("T183", "doc_control_num"), saved.size() > 5 ? saved.substr(5) : "");
}

// A new run opening the file within the 100 seconds of the number's step
// draws the file's own number for its T183: the number shown, the one filed,
// comes back all the same.
TEST(RoundTrip, AT183OpenedWithinItsNumbersStepShowsItsNumber) {
  ScratchDir dir;
  const std::string path = dir.file("Control.X17");
  EngineConfig config;
  const auto when = std::chrono::system_clock::from_time_t(1521540000);  // 2018-03-20
  config.clock = [when] { return when; };
  // A run with its e-filer's settings whose clock was just set (the
  // driver's "clock"): the next number it draws is the step's first.
  auto started = [&config] {
    auto p = std::make_unique<Program>(config);
    p->platform.dicts["EfilerInfo"] = {{"efilerNum", "A1B2C"}};
    efile::lastDocumentControlNumber().clear();
    return p;
  };
  std::string number;
  {
    std::unique_ptr<Program> p = started();
    (*p)->startAfresh();
    p->copies("T183", 1);
    p->type("T183", "ENOA", "X");
    number = p->disp("T183", "doc_control_num");
    ASSERT_EQ(p->disp("T183", "doc_control_num1"), "A1B2C" + number);
    ASSERT_EQ(number.size(), 8u);
    ASSERT_TRUE(files::writeXML(**p, path));
  }
  // The open draws the same number as the file's.
  std::unique_ptr<Program> q = started();
  ASSERT_TRUE(files::openReturnFile(**q, path).ok);
  EXPECT_EQ(q->disp("T183", "doc_control_num1"), "A1B2C" + number);
  EXPECT_EQ(q->disp("T183", "doc_control_num"), number);
  EXPECT_EQ(q->disp("T183", "efiler_num"), "A1B2C");
}

}  // namespace
}  // namespace qbl::filestest
