// The XML helpers: safe text, reading files by path, and a form copy as the
// XML text of the ReFILE deletion notes.
#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// Two treatments are told apart: bytes that are not valid UTF-8 are replaced, while well-formed
// characters that XML forbids are dropped.
TEST(XmlSafeText, KeepsWhatXmlAllowsOnly) {
  struct Case {
    std::string in, out;
  };
  // The bytes EF BF BD are U+FFFD, the replacement character, and one stands for each bad byte:
  // the three bytes of the lone surrogate give three, the two bytes of the cut sequence give two.
  // The text with a zero byte passes its length, 3, because a plain literal would end at the zero.
  const Case cases[] = {
      {"Côté & <Fils>", "Côté & <Fils>"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {std::string("a\0b", 3), "ab"},
      {"\x01\x08\x0B\x0C\x1F" "x", "x"},
      {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},              // Latin-1 bytes
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
      {"\xEF\xBF\xBE\xEF\xBF\xBF", ""},                          // U+FFFE and U+FFFF are no characters
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // outside the BMP
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(files::xmlSafeText(c.in), c.out) << c.in;
}

// A start tag of more than 256 attributes (namespace declarations
// included) is refused before the library parses it, whose checks cost the
// square of their number; markup that only looks like attributes (in
// comments, CDATA, instructions, values, text and the document type) counts
// for nothing.
TEST(ParseSafely, RefusesATagOfMoreAttributesThanItsBound) {
  // Writes the form count times with its '#' replaced by the number, so a count of 2 with a#='1'
  // gives a0='1' and a1='1'. The names must differ because XML refuses a repeated attribute in one
  // tag. The form needs a '#', or replace throws.
  auto attributes = [](int count, const std::string& form) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      std::string a = form;
      a.replace(a.find('#'), 1, std::to_string(i));
      // The leading space lets the result follow an element's name directly.
      out += " " + a;
    }
    return out;
  };
  // Well over the bound of 256, so it is refused as a real tag and shows up any scan that counts
  // it inside a comment or CDATA.
  const std::string many = attributes(300, "a#=\"1\"");
  // The bound is held from both sides, 256 and 257. In "both", 200 declarations and 57 prefixed
  // attributes pass only if they are counted apart, as together they make 257. The count belongs
  // to one tag: a tag at the bound does not excuse or burden the one inside it. In the document
  // type cases a bracket and a '>' inside a comment must not end the document type early, or the
  // tags after it would be misjudged.
  const struct Case {
    const char* what;
    std::string xml;
    files::ParseFailure why;
  } cases[] = {
      {"256 attributes", "<r" + attributes(256, "a#='1'") + "/>", files::ParseFailure::None},
      {"257", "<r" + attributes(257, "a#='1'") + "/>", files::ParseFailure::TooManyAttributes},
      {"namespace declarations", "<r" + attributes(257, "xmlns:p#=\"urn:x\"") + "/>",
       files::ParseFailure::TooManyAttributes},
      {"both", "<r><s" + attributes(200, "xmlns:p#=\"urn:x\"") + attributes(57, "p#:a=\"x\"") + "/></r>",
       files::ParseFailure::TooManyAttributes},
      {"one under the bound beside one over it", "<r" + attributes(256, "a#=\"=\"") + "><s" + many + "/></r>",
       files::ParseFailure::TooManyAttributes},
      {"in a comment, CDATA, an instruction and text",
       "<r><!--<s" + many + ">--><![CDATA[<s" + many + ">]]><?p <s" + many + "> ?>x = = =</r>",
       files::ParseFailure::None},
      {"in values", "<r a=\"" + std::string(300, '=') + "\" b='\"" + std::string(300, '=') + "'/>",
       files::ParseFailure::None},
      {"in the document type's literals and comments",
       "<!DOCTYPE r [<!ATTLIST r a CDATA \"" + std::string(300, '=') + "&gt;\"><!-- ] > <s" + many + "> -->]><r/>",
       files::ParseFailure::None},
      {"after a document type with a bracket in a comment",
       "<!DOCTYPE r [<!-- ] > -->]><r" + many + "/>", files::ParseFailure::TooManyAttributes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as a value that no case expects, so a parse that forgets to set the reason fails even
    // where None is due.
    files::ParseFailure why = files::ParseFailure::Unreadable;
    const bool read = files::parseSafely(c.xml, &why) != nullptr;
    EXPECT_EQ(why, c.why);
    // A document comes back exactly when the reason is None.
    EXPECT_EQ(read, c.why == files::ParseFailure::None);
    // The check alone must reach the same verdict as the parse.
    EXPECT_EQ(files::checkSafely(c.xml), c.why);
  }
}

TEST(XPathFile, ReadsValuesByPath) {
  ScratchDir dir;
  const std::string path = dir.file("a.X17");
  Program p;
  // Copies count from 0 here but their index in the file counts from 1, so copy 1 with 2000 is
  // read below as formData 2.
  p.copies("T4", 2);
  p.type("T4", "box14", "1000", 0);
  p.type("T4", "box14", "2000", 1);
  ASSERT_TRUE(files::writeXML(*p, path));

  files::XPathFile x(p.platform);
  ASSERT_TRUE(x.open(path));
  EXPECT_EQ(x.count("//file/return"), 1);
  // The file holds one return. Asking for a second is no error: the count is 0, the node is null
  // and no alert is raised.
  EXPECT_EQ(x.count("//file/return[2]"), 0);
  EXPECT_EQ(x.selectSingleNode("//file/return[2]"), nullptr);
  // A path that matches nothing gives a result that is there but empty, unlike the malformed path
  // further down, which gives none.
  const auto none = x.selectNodes("//file/return[1]/attachments/attachment");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // Two evaluations in a row: the first result is let go.
  const xmlNode* first = x.selectSingleNode("//file/return[1]/form[@name='T4']/formData[@index='1']/field[@name='box14']");
  // The file holds amounts as they are displayed, so the typed 1000 reads back with its separator
  // and cents.
  EXPECT_EQ(files::nodeText(first), "1,000.00");
  EXPECT_EQ(x.text("//file/return[1]/form[@name='T4']/formData[@index='2']/field[@name='box14']"), "2,000.00");
  EXPECT_EQ(x.count("//file/return[1]/form[@name='T4']/formData"), 2);
  EXPECT_TRUE(p.platform.alerts.empty());

  // The predicate is never closed, so the path can't be evaluated, and the alert quotes it whole.
  EXPECT_FALSE(x.evaluate("//file/return[["));
  EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Error: unable to evaluate xpath expression \"//file/return[[\"."});
  EXPECT_FALSE(x.selectNodes("//["));

  p.platform.alerts.clear();
  // These two names are refused without an alert, although any other missing file is reported, as
  // the next check shows.
  EXPECT_FALSE(x.open(dir.file(".filelist")));
  EXPECT_FALSE(x.open(dir.file("filelist")));
  EXPECT_TRUE(p.platform.alerts.empty());
  // The percent sign must reach the alert unchanged, which it would not if the name were used as a
  // format string.
  const std::string missing = dir.file("50% off.X17");
  EXPECT_FALSE(x.open(missing));
  EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Error: unable to parse file \"" + missing + "\"."});
}

class FormCopyXml : public ::testing::Test {
 protected:
  Program p;
  FormData& t4() { return *p->tp(0).form("T4")->copy(0); }
  // The document's fields as "name=type:value".
  std::vector<std::string> fields(const std::string& text) {
    files::XmlDocPtr doc = files::parseSafely(text);
    // ASSERT_TRUE can't be used in a function that returns a value, so the failure is recorded
    // here and the empty list is returned below.
    EXPECT_TRUE(doc) << text;
    std::vector<std::string> out;
    if (!doc) return out;
    // The fields are taken in document order, so the expected lists fix their order as well as
    // their values.
    for (const xmlNode* f : files::elementChildren(xmlDocGetRootElement(doc.get())))
      out.push_back(files::attributeOr(f, "name") + "=" + files::attributeOr(f, "type") + ":" + files::nodeText(f));
    return out;
  }
};

TEST_F(FormCopyXml, HoldsTheValuesAsFiled) {
  p.copies("T4", 1);
  p.type("T4", "box14", "55000");
  p.type("T4", "box16", "300");
  // Filed with 52,000.00 in box 14, box 16 empty and 100.00 in box 18.
  t4().fields4ReFile = "box14=52,000.00|box16=|box18=100.00";
  // The filed list wins over the boxes of today: box 14 gives 52,000.00 and not 55,000.00, box 16
  // is left out although 300 is typed in it, and box 18 appears although it was never typed.
  const std::string text = files::xmlByFormData(t4());
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formData>", 0), 0u) << text;
  // The slip's worked-out amounts come from today's boxes: 55,000.00 of
  // employment income with 300.00 of CPP contributions.
  EXPECT_EQ(fields(text),
            (std::vector<std::string>{"line5034=1:300.00", "line5549=1:55,000.00", "line5554=1:55,000.00",
                                      "line5478=1:55,000.00", "CPPQPPContribution=1:300.00",
                                      "box14noQC=1:55,000.00", "box14noQC_1=1:55,000.00",
                                      "PPIP_insurable_earning=1:55,000.00", "box14_1=1:55,000.00",
                                      "box14=0:52,000.00", "box18=0:100.00"}));
}

TEST_F(FormCopyXml, EmptyAndSplitCopies) {
  p.copies("T4", 1);
  // A copy without any value still gives a whole document, with an empty root element.
  EXPECT_EQ(files::xmlByFormData(t4()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formData/>\n");
  p->addSpouseReturn();
  FormData& mine = *p->tp(0).form("T5")->copy(0);
  FormData& theirs = *p->tp(1).form("T5")->copy(0);
  // Each half of a split slip points to the other. The text carries only a mark that the copy is
  // split, not the other half's values.
  mine.spouseForm = &theirs;
  theirs.spouseForm = &mine;
  EXPECT_NE(files::xmlByFormData(mine).find("<formData spouseForm=\"Y\">"), std::string::npos);
}

TEST_F(FormCopyXml, DeletionNotesOfAFiledReturnSurviveTheFile) {
  ScratchDir dir;
  p.copies("T4", 2);
  p.type("T4", "box14", "1000", 0);
  p.type("T4", "box14", "2500", 1);
  p->tp(0).EFileXML = "<accepted/>";  // the return was filed
  p->tp(0).EFileTimeStamp = "2018-03-01 10:00:00";
  // By now the return counts as filed, so deleting the slip leaves a note of what it held. Copy 1
  // is the second slip, and its note starts with "2=".
  p->deleForm("T4", 1);
  const std::string notes = p->tp(0).form("T4")->delFormData4ReFile;
  ASSERT_EQ(notes.rfind("2=<?xml", 0), 0u) << notes;
  // Skips the "2=" so that the rest parses as a document. No box 16 was typed, so the contribution
  // lines of the earlier test are absent.
  EXPECT_EQ(fields(notes.substr(2)),
            (std::vector<std::string>{"line5554=1:2,500.00", "line5478=1:2,500.00", "box14noQC=1:2,500.00",
                                      "box14noQC_1=1:2,500.00", "PPIP_insurable_earning=1:2,500.00",
                                      "box14_1=1:2,500.00", "box14=0:2,500.00"}));

  const std::string path = dir.file("filed.X17");
  // The notes are themselves XML stored inside the XML of the file, so they must be escaped on
  // writing and come back exactly as they were.
  ASSERT_TRUE(files::writeXML(*p, path));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q->tp(0).form("T4")->delFormData4ReFile, notes);
  EXPECT_EQ(q->tp(0).EFileXML, "<accepted/>");
}

}  // namespace
}  // namespace qbl::filestest
