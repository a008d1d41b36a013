// What the file holds for each kind of field, copy and form, and how a file
// (written by us or by hand) is read back.
#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// A file made by hand: the template's document type and the given root.
std::string handMade(const std::string& root) {
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  return t.substr(0, t.find("<file ")) + root + "\n";
}

std::string aReturn(const std::string& forms, const std::string& head = {}) {
  return "<return>" + (head.empty() ? "<efileResults/><attachments/><interviewFlag/><interviewPage/>" : head) +
         forms + "</return>";
}

std::string aFile(const std::string& returns, const std::string& dec = ".", const std::string& group = ",") {
  return handMade("<file decimalSep=\"" + dec + "\" groupSep=\"" + group + "\">" + returns + "</file>");
}

class FormatTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string path = dir.file("r.X17");

  // Saves and answers the XPath reader over the file.
  std::unique_ptr<files::XPathFile> saved(Program& p) {
    EXPECT_TRUE(files::writeXML(*p, path));
    auto x = std::make_unique<files::XPathFile>(p.platform);
    EXPECT_TRUE(x->open(path));
    return x;
  }
  files::ReadResult openText(Program& p, const std::string& bytes) {
    writeAll(path, bytes);
    return files::openReturnFile(*p, path);
  }
};

TEST_F(FormatTest, FieldTypesAndCopyIndexes) {
  Program p;
  p.copies("T4", 3);
  p.type("T4", "box14", "1000", 0);
  p.type("T4", "box14", "3000", 2);
  p.type("ID", "spouse_DOB_year", "1970");  // a spouse field typed in a single return
  auto x = saved(p);
  const std::string t4 = "//file/return[1]/form[@name='T4']/formData";
  EXPECT_EQ(x->count(t4), 2);
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(t4 + "[2]"), "index"), "3");
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(t4 + "[@index='1']/field[@name='box14']"), "type"), "0");
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(t4 + "[@index='1']/field[@name='box14_1']"), "type"), "1");
  const std::string ws = "//file/return[1]/form[@name='WS']/formData/field[@name='line235_line16']";
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(ws), "type"), "2");
  const std::string spouseYear = "//file/return[1]/form[@name='ID']/formData/field[@name='spouse_DOB_year']";
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(spouseYear), "type"), "0");
  EXPECT_EQ(x->text(spouseYear), "1970");
  EXPECT_EQ(x->rootAttribute("decimalSep"), ".");
  EXPECT_EQ(x->rootAttribute("groupSep"), ",");

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  // The empty copy the file left out comes back in its place.
  ASSERT_EQ(q->tp(0).form("T4")->copyCount(), 3);
  EXPECT_EQ(q.disp("T4", "box14", 1), "");
  EXPECT_EQ(q.disp("T4", "box14", 2), "3,000.00");
  EXPECT_EQ(q.disp("T1", "line101"), "4,000.00");
  EXPECT_EQ(q.disp("ID", "spouse_DOB_year"), "1970");
}

TEST_F(FormatTest, AChangedStartingValueIsKeptAnUnchangedOneFollowsTheForm) {
  Program p;
  p.type("WS", "line235_line16", "75000");
  p.type("WS", "line410_col2_line2", "400");  // typed, but the form's own figure
  p.type("WS", "line410_col3_line2", "");     // emptied: stored empty
  auto x = saved(p);
  const std::string ws = "//file/return[1]/form[@name='WS']/formData/field[@name='";
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(ws + "line235_line16']"), "type"), "0");
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(ws + "line410_col2_line2']"), "type"), "2");
  EXPECT_EQ(files::attributeOr(x->selectSingleNode(ws + "line410_col3_line2']"), "type"), "0");
  EXPECT_EQ(x->text(ws + "line410_col3_line2']"), "");
  Program q;
  q.type("WS", "line410_col3_line2", "1");  // work on another return first
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("WS", "line235_line16"), "75,000.00");
  EXPECT_EQ(q.disp("WS", "line410_col3_line2"), "");  // as the return had it, not the new copy's 750.00

  // A file whose starting value differs from this edition's form: the form's holds.
  const std::string body = "<form name=\"WS\"><formData index=\"1\"><field name=\"line410_col2_line2\" "
                           "type=\"2\">999.00</field></formData></form>";
  ASSERT_TRUE(openText(q, aFile(aReturn(body))).ok);
  EXPECT_EQ(q.disp("WS", "line410_col2_line2"), "400.00");
  EXPECT_EQ(q.disp("WS", "line235_line16"), "74,788.00");
}

TEST_F(FormatTest, SpouseLinksReFileNotesAndFormsOutOfUse) {
  Program p;
  p->addSpouseReturn();
  // Marie's third T5 is split with Luc; her first is empty and not stored,
  // and her other copies keep their places when read.
  p.copies("T5", 3, 0);
  p.type("T5", "box13", "100", 1, 0);
  p.type("T5", "box13", "300", 2, 0);
  p.copies("T5", 1, 1);
  p.type("T5", "box13", "300", 0, 1);
  FormData* mine = p->tp(0).form("T5")->copy(2);
  FormData* theirs = p->tp(1).form("T5")->copy(0);
  mine->spouseForm = theirs;
  theirs->spouseForm = mine;
  theirs->add4ReFile = true;
  theirs->fields4ReFile = "box13=50.00|percentage=";
  // CARRY holds a carried amount while switched off; T1135 is off with a
  // deletion note only.
  ASSERT_FALSE(p->formVisible(0, "CARRY"));
  p.field("CARRY", "GST1").setFieldValue("2500");
  p->tp(0).form("T1135")->delFormData4ReFile = "1=<formData/>";
  auto x = saved(p);
  EXPECT_EQ(x->count("//file/return"), 2);
  EXPECT_EQ(files::attributeOr(x->selectSingleNode("//file/return[2]/form[@name='T5']/formData"), "spouseForm"), "3");
  EXPECT_FALSE(files::attribute(x->selectSingleNode("//file/return[1]/form[@name='T5']/formData[2]"), "spouseForm"));
  EXPECT_EQ(x->count("//file/return[1]/form[@name='T1135']/formData"), 0);
  EXPECT_EQ(x->text("//file/return[1]/form[@name='CARRY']/formData/field[@name='GST1']"), "2,500.00");

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  ASSERT_EQ(q->tp(0).form("T5")->copyCount(), 3);
  FormData* a = q->tp(0).form("T5")->copy(2);
  FormData* b = q->tp(1).form("T5")->copy(0);
  EXPECT_EQ(q.disp("T5", "box13", 0, 0), "");
  EXPECT_EQ(q.disp("T5", "box13", 1, 0), "100.00");
  EXPECT_EQ(q.disp("T5", "box13", 2, 0), "300.00");
  EXPECT_EQ(a->spouseForm, b);
  EXPECT_EQ(b->spouseForm, a);
  EXPECT_EQ(q->tp(0).form("T5")->copy(0)->spouseForm, nullptr);
  EXPECT_TRUE(b->add4ReFile);
  EXPECT_FALSE(b->spouse_add4ReFile);
  EXPECT_EQ(b->fields4ReFile, "box13=50.00|percentage=");
  EXPECT_EQ(q->tp(0).form("T1135")->delFormData4ReFile, "1=<formData/>");
  // Written with its values, and opened switched off as it was saved.
  EXPECT_EQ(files::attributeOr(x->selectSingleNode("//file/return[1]/form[@name='CARRY']"), "inUse"), "N");
  EXPECT_FALSE(q->formUsed("CARRY"));
  EXPECT_EQ(q.disp("CARRY", "GST1"), "2,500.00");
}

TEST_F(FormatTest, InterviewFlagsAndPages) {
  Program p;
  Taxpayer& t = p->tp(0);
  t.interviewFlags("Employement")->flag = true;
  t.interviewFlags("Rental")->disabled = true;
  t.interviewPages.children[0]->showed = true;
  auto x = saved(p);
  EXPECT_EQ(x->count("//file/return[1]/interviewFlag/flag"), 2);
  const xmlNode* rental = x->selectSingleNode("//file/return[1]/interviewFlag/flag[@name='Rental']");
  EXPECT_EQ(files::attributeOr(rental, "set"), "0");
  EXPECT_EQ(files::attributeOr(rental, "disabled"), "-1");
  EXPECT_EQ(x->count("//file/return[1]/interviewPage/page[@name='I1mn1'][@showed='-1']"), 1);

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  const Taxpayer& u = q->tp(0);
  EXPECT_TRUE(u.interviewFlagsTree.child("Employement")->flag);
  EXPECT_FALSE(u.interviewFlagsTree.child("Employement")->disabled);
  EXPECT_FALSE(u.interviewFlagsTree.child("Rental")->flag);
  EXPECT_TRUE(u.interviewFlagsTree.child("Rental")->disabled);
  EXPECT_TRUE(u.interviewPages.children[0]->showed);
}

TEST_F(FormatTest, ControlCharactersAndBrokenTextKeepTheFileReadable) {
  Program p;
  // An import may bring anything: controls, a Latin-1 byte, a form feed.
  p.field("ID", "first_name").setFieldValue(std::string("Ann\x01" "e\x0C ") + "\xE9t\xC3\xA9");
  p->tp(0).EFileXML = std::string("<r>\x02ok\x1F</r>");
  // A text far longer than any field holds is cut between characters.
  std::string longText;
  while (longText.size() < files::kMaxFieldText + 10) longText += "\xC3\xA9";
  p.field("ID", "last_name").setFieldValue("x" + longText);
  p->tp(0).EFileTimeStamp = "2018-03-01 10:15:00";
  ASSERT_TRUE(files::writeXML(*p, path));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("ID", "first_name"), "Anne \xEF\xBF\xBDt\xC3\xA9");
  EXPECT_EQ(q->tp(0).EFileXML, "<r>ok</r>");
  EXPECT_EQ(q.disp("ID", "last_name"), "x" + longText.substr(0, files::kMaxFieldText - 2));
}

TEST_F(FormatTest, CopiesWithGapsAndOnlyComputedValues) {
  Program p;
  const std::string t4 =
      "<form name=\"T4\">"
      "<formData index=\"1\"><field name=\"box14\" type=\"0\">1,000.00</field></formData>"
      "<formData index=\"2\"><field name=\"box14_1\" type=\"1\">9,999.00</field></formData>"
      "<formData index=\"3\"><field name=\"box14\" type=\"0\">3,000.00</field></formData>"
      "<formData index=\"4\"><field name=\"box14\" type=\"0\">4,000.00</field></formData></form>"
      "<form name=\"T1A\"><formData index=\"1\"><field name=\"x\" type=\"1\">1</field></formData></form>"
      // Schedule 3's first copy, the one other forms read, held nothing typed;
      // a last copy of computed values alone is not read.
      "<form name=\"S3\"><formData index=\"1\"><field name=\"line107\" type=\"1\">30,000</field></formData>"
      "<formData index=\"2\"><field name=\"first_proceeds\" type=\"0\">40,000.00</field></formData>"
      "<formData index=\"3\"><field name=\"line107\" type=\"1\">0</field></formData></form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(t4))).ok);
  // Each copy keeps its place: the empty one comes back empty between them.
  const FormBase* f = p->tp(0).form("T4");
  ASSERT_EQ(f->copyCount(), 4);
  EXPECT_EQ(p.disp("T4", "box14", 1), "");
  EXPECT_EQ(p.disp("T4", "box14", 2), "3,000.00");
  EXPECT_EQ(p.disp("T4", "box14", 3), "4,000.00");
  EXPECT_EQ(p.disp("T1", "line101"), "8,000.00");
  ASSERT_EQ(p->tp(0).form("S3")->copyCount(), 2);
  EXPECT_EQ(p.disp("S3", "first_proceeds", 0), "");
  EXPECT_EQ(p.disp("S3", "first_proceeds", 1), "40,000.00");
  // Kept although it holds computed values only, without being switched on.
  EXPECT_FALSE(p->formUsed("T1A"));
}

// The copies of a form taken in file order: each goes to its index's place
// while that place is free; one whose index is no whole number, is 0 or
// past the limit, or whose place is taken goes to the first free place after
// the highest taken so far. Nothing is left out: the file opens whole.
TEST_F(FormatTest, ACopyGoesToItsIndexsPlaceWhileThatPlaceIsFree) {
  struct Case {
    std::vector<std::string> indexes;  // the copies in file order, the n-th holding box 14 n × 100.00
    std::vector<std::string> places;   // box 14 of copy 1, 2, ... after the open
  } const cases[] = {
      {{"3", "2", "1"}, {"300.00", "200.00", "100.00"}},
      {{"3", "1"}, {"200.00", "", "100.00"}},
      {{"02", "1"}, {"200.00", "100.00"}},
      {{"1", "1", "1"}, {"100.00", "200.00", "300.00"}},
      {{"0", "1", "2"}, {"100.00", "200.00", "300.00"}},
      {{"2", "", "1"}, {"300.00", "100.00", "200.00"}},
      {{"-1", "x", "1"}, {"100.00", "200.00", "300.00"}},
      {{"1001", "1"}, {"100.00", "200.00"}},
      {{"3", "-2", "1"}, {"300.00", "", "100.00", "200.00"}},
  };
  for (const Case& c : cases) {
    std::string trace;
    std::string t4 = "<form name=\"T4\">";
    for (std::size_t i = 0; i < c.indexes.size(); ++i) {
      trace += "\"" + c.indexes[i] + "\" ";
      t4 += "<formData index=\"" + c.indexes[i] + "\"><field name=\"box14\" type=\"0\">" + std::to_string(i + 1) +
            "00.00</field></formData>";
    }
    t4 += "</form>";
    SCOPED_TRACE(trace);
    Program p;
    const files::ReadResult r = openText(p, aFile(aReturn(t4)));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.whole()) << files::leftOutText(r, *p);
    EXPECT_TRUE(p.platform.alerts.empty());
    ASSERT_EQ(p->tp(0).form("T4")->copyCount(), static_cast<int>(c.places.size()));
    for (std::size_t k = 0; k < c.places.size(); ++k)
      EXPECT_EQ(p.disp("T4", "box14", static_cast<int>(k)), c.places[k]) << "copy " << k + 1;
  }
}

TEST_F(FormatTest, ThousandsWrittenWithOtherSeparators) {
  Program p;
  const std::string body =
      "<form name=\"T4\"><formData index=\"1\"><field name=\"box14\" type=\"0\">12.000,50</field></formData></form>"
      "<form name=\"ID\"><formData index=\"1\"><field name=\"city\" type=\"0\">St. John's</field>"
      "<field name=\"dec31_province\" type=\"0\">NL</field></formData></form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(body), ",", ".")).ok);
  EXPECT_EQ(p.disp("T4", "box14"), "12,000.50");
  EXPECT_EQ(p.disp("ID", "city"), "St. John's");
}

TEST_F(FormatTest, OlderAndOddNamesAndCopies) {
  Program p;
  std::string many;
  for (int i = 1; i <= 1200; ++i)
    many += "<formData index=\"" + std::to_string(i) + "\"><field name=\"box14\" type=\"0\">1.00</field></formData>";
  const std::string body =
      "<form name=\"Relev\xC3\xA9 1\"><formData index=\"1\"><field name=\"nosuchfield\" type=\"0\">5</field>"
      "</formData></form>"
      "<form name=\"NOSUCHFORM\"><formData index=\"1\"><field name=\"a\" type=\"0\">1</field></formData></form>"
      "<form name=\"MOTOR\"><formData index=\"1\"><field name=\"a\" type=\"0\">1</field></formData></form>"
      "<form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">100.00</field></formData>"
      "<formData index=\"2\"><field name=\"line128\" type=\"0\">900.00</field></formData></form>"
      "<form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">777.00</field></formData></form>"
      "<form name=\"T4\"><formData index=\"0\"><field name=\"box14\" type=\"0\">1.00</field><form name=\"child\">"
      "<formData index=\"3\"/></form></formData>" + many + "</form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(body))).ok);
  EXPECT_TRUE(p->formUsed("RL-1"));
  EXPECT_EQ(p->tp(0).form("T1")->copyCount(), 1);  // a one-copy form stays one copy
  EXPECT_EQ(p.disp("T1", "line128"), "100.00");    // the second entry of a form is not read
  EXPECT_EQ(p->tp(0).form("MOTOR")->copyCount(), 0);  // neither alone nor under a slip
  EXPECT_EQ(p->tp(0).form("T4")->copyCount(), 1000);
}

TEST_F(FormatTest, StartingValuesFromSettingsGiveWayToTheFile) {
  EngineConfig config;
  Program p(config);
  p.platform.dicts["EfilerInfo"] = {{"firstName", "Pat"}, {"lastName", "Lee"}, {"efilerNum", "X1234"}};
  p->clearForms();
  ASSERT_EQ(p.disp("T1", "pro_name"), "Pat Lee");
  const std::string withName =
      "<form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">100.00</field>"
      "<field name=\"pro_name\" type=\"0\">Jo Smith</field></formData></form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(withName))).ok);
  EXPECT_EQ(p.disp("T1", "pro_name"), "Jo Smith");
  EXPECT_EQ(p.disp("T1", "efile_number"), "");
  const std::string without =
      "<form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">100.00</field></formData></form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(without))).ok);
  EXPECT_EQ(p.disp("T1", "pro_name"), "");
}

TEST_F(FormatTest, AttachmentNamesStayInTheAttachmentsFolder) {
  Program p;
  std::string list;
  for (const char* name : {"ok.pdf", "../escape.pdf", "sub/x.pdf", "a\\b.pdf", ".", "..", "", "fine name.png"})
    list += std::string("<attachment fileName=\"") + name + "\" modified=\"17-01-01 00:00:00\" origFileName=\"/x\"/>";
  const std::string head =
      "<efileResults/><attachments>" + list + "</attachments><interviewFlag/><interviewPage/>";
  ASSERT_TRUE(openText(p, aFile(aReturn("", head))).ok);
  std::vector<std::string> names;
  for (const AttachmentAttr& a : p->tp(0).attachments) names.push_back(a.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"ok.pdf", "fine name.png"}));
}

TEST_F(FormatTest, CoupleStatusNamesAndProvince) {
  Program p;
  const std::string married = "<form name=\"ID\"><formData index=\"1\"><field name=\"married\" type=\"0\">X</field>"
                              "</formData></form>";
  const std::string second = married +
                             "<form name=\"APPENDIX\"><formData index=\"1\"><field name=\"marriedThisYear\" "
                             "type=\"0\">X</field></formData></form>";
  const std::string first = "<form name=\"ID\"><formData index=\"1\"><field name=\"first_name\" type=\"0\">Sam"
                            "</field><field name=\"dec31_province\" type=\"0\">ZZ</field></formData></form>";
  const files::ReadResult r = openText(p, aFile(aReturn(first) + aReturn(second)));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.maritalStatus, 11);
  EXPECT_EQ(r.taxpayerTitle, "Sam ");
  EXPECT_EQ(r.spouseTitle, "Taxpayer 2");
  // Not a jurisdiction: no province, none visited.
  EXPECT_EQ(p->currProvince, "");
  EXPECT_EQ(p->visitedProvince.count(), 0);
  for (int ret = 0; ret < 2; ++ret) {
    EXPECT_TRUE(p->tp(ret).interviewFlagsTree.child("spouse_together")->flag);
    EXPECT_TRUE(p->tp(ret).interviewFlagsTree.child("spouse_together")->disabled);
  }
  const files::ReadResult single = openText(p, aFile(aReturn("")));
  EXPECT_EQ(single.taxpayerTitle, "Taxpayer 1");
  EXPECT_EQ(single.spouseTitle, "Add spouse return");
}

TEST_F(FormatTest, ProvinceOfResidenceSwitchesItsForms) {
  Program p;
  const std::string id = "<form name=\"ID\"><formData index=\"1\"><field name=\"dec31_province\" type=\"0\">ON"
                         "</field></formData></form>"
                         "<form name=\"T4\"><formData index=\"1\"><field name=\"box14\" type=\"0\">50,000.00</field>"
                         "</formData></form>";
  ASSERT_TRUE(openText(p, aFile(aReturn(id))).ok);
  EXPECT_EQ(p->currProvince, "ON");
  ASSERT_EQ(p->visitedProvince.count(), 1);
  EXPECT_EQ(p->visitedProvince.at(0), "ON");
  EXPECT_TRUE(p->formUsed("ON428"));
  EXPECT_TRUE(p->formUsed("ON479"));
  EXPECT_FALSE(p->formUsed("ON-WSA"));
  EXPECT_FALSE(p->formUsed("AB428"));
  EXPECT_EQ(p->currForm, "ID");
}

}  // namespace
}  // namespace qbl::filestest
