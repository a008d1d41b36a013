// What the return file keeps it reads back, replies of any length included:
// a 12 MB tax-data reply (past the XML library's usual 10 MB text limit)
// saved and opened again is whole, also in the return list; a file that
// would pass the most a return file holds is neither written nor let in by a
// reply.
#include <string>
#include <string_view>

#include "files/replyroom.h"
#include "files/returnlist.h"
#include "files/returnwriter.h"
#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

constexpr std::size_t kMB = 1024 * 1024;

// A SOAP reply of about `bytes`: accented names, a carriage return and the
// CDATA end marker among plain slip lines.
std::string replyOf(std::size_t bytes) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Envelope><Body><TaxData>";
  const std::string line = "<Slip type=\"T4\"><Issuer>Épicerie Hélène &amp; fils</Issuer><Box>52000.00</Box></Slip>\n";
  while (text.size() < bytes) text += line;
  return text + "<Note>]]>\r</Note></TaxData></Body></Envelope>";
}

TEST(BigReply, ATwelveMegabyteReplyReadsBackWhole) {
  ScratchDir dir;
  const std::string reply = replyOf(12 * kMB);
  const std::string path = dir.file("Cote.X17");
  {
    Program p;
    p.type("ID", "first_name", "Hélène");
    p->current().AFRXML = reply;
    p->current().AFRTimeStamp = "2018-03-20 10:00:00";
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  EXPECT_TRUE(p.platform.alerts.empty()) << p.platform.alerts.front();
  EXPECT_EQ(p.disp("ID", "first_name"), "Hélène");
  EXPECT_TRUE(p->current().AFRXML == reply);
  EXPECT_EQ(p->current().AFRTimeStamp, "2018-03-20 10:00:00");
  // The return list reads the same file.
  ReturnList list = ReturnList::currentYear(*p);
  list.load(dir.path.string());
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_EQ(list.rows()[0].firstName, "Hélène");
  EXPECT_EQ(list.rows()[0].AFR, "18/03/20");
}

// Four replies of 15 MB leave no room for a fifth; one that takes the place
// of a reply the return holds fits.
TEST(BigReply, AReplyIsKeptOnlyWhenTheFileStillReadsBack) {
  Program p;
  Taxpayer& t = p->current();
  for (std::string Taxpayer::*text : {&Taxpayer::T1013XML, &Taxpayer::EFileXML, &Taxpayer::T1135XML,
                                      &Taxpayer::PADXML})
    t.*text = std::string(15 * kMB, 'x');
  const std::string fifth(15 * kMB, 'y');
  EXPECT_FALSE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, fifth));
  EXPECT_TRUE(files::fileCanKeepReply(*p, 0, &Taxpayer::EFileXML, fifth));
  EXPECT_TRUE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, std::string(kMB, 'y')));
  // The measure leaves the replies as they were.
  EXPECT_TRUE(t.AFRXML.empty());
  EXPECT_EQ(t.EFileXML, std::string(15 * kMB, 'x'));
  EXPECT_EQ(files::replyNotKept(fifth.size()),
            "The CRA's reply (15.0 MB) was not recorded: with it the return file would pass 64 MB, the most a return "
            "file can hold. The return is unchanged.");
}

// A reply's line ends cost no node each: the usual reply stays one CDATA
// section, CRs become character references between escaped or CDATA runs,
// the measure is the markup's own size, and every form reads back whole.
TEST(BigReply, RepliesKeepTheirLineEndsAsTheyCame) {
  const std::string markedRun = std::string(200, 'x') + std::string(100, '<');
  const struct Case {
    const char* what;
    std::string reply;
    std::string markup;
  } cases[] = {
      {"no CR", "<a>1 &amp; 2</a>", "<![CDATA[<a>1 &amp; 2</a>]]>"},
      {"CR LF lines", "<a>\r\n<b>1 &amp; 2</b>\r\n</a>",
       "&lt;a&gt;&#13;\n&lt;b&gt;1 &amp;amp; 2&lt;/b&gt;&#13;\n&lt;/a&gt;"},
      {"CR alone", "\r", "&#13;"},
      {"end marker", "<a>]]></a>", "&lt;a&gt;]]&gt;&lt;/a&gt;"},
      {"long runs with markup", markedRun + "\r" + markedRun + "]]>" + markedRun,
       "<![CDATA[" + markedRun + "]]>&#13;<![CDATA[" + markedRun + "]]]]><![CDATA[>" + markedRun + "]]>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(files::replyMarkup(c.reply), c.markup);
    EXPECT_EQ(files::replyMarkupBytes(c.reply), c.markup.size());
    ScratchDir dir;
    const std::string path = dir.file("Cote.X17");
    {
      Program p;
      p->current().AFRXML = c.reply;
      p->current().AFRTimeStamp = "2018-03-20 10:00:00";
      ASSERT_TRUE(files::writeXML(*p, path));
      EXPECT_NE(readAll(path).find("<AFRXML timeStamp=\"2018-03-20 10:00:00\">" + c.markup + "</AFRXML>"),
                std::string::npos);
    }
    Program p;
    ASSERT_TRUE(files::openReturnFile(*p, path).ok);
    EXPECT_TRUE(p->current().AFRXML == c.reply);
  }
}

// Files written before keep each CR between CDATA sections; they read as ever.
TEST(BigReply, OlderFilesWithACDataSectionPerLineStillRead) {
  ScratchDir dir;
  const std::string path = dir.file("Cote.X17");
  {
    Program p;
    p->current().AFRXML = "<a>\r\n</a>";
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  std::string file = readAll(path);
  const std::string now = "&lt;a&gt;&#13;\n&lt;/a&gt;";
  ASSERT_NE(file.find(now), std::string::npos);
  file.replace(file.find(now), now.size(), "<![CDATA[<a>]]>&#13;<![CDATA[\n</a>]]>");
  writeAll(path, file);
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  EXPECT_EQ(p->current().AFRXML, "<a>\r\n</a>");
}

// A 16 MB reply is kept or refused by its size alone: line ends as CR LF
// (48 MB in the file) are kept and read back whole; CRs alone, or each
// beside a "<", would pass 64 MB and are refused.
TEST(BigReply, SixteenMegabyteRepliesOfLineEndsAreDecidedBySize) {
  const auto repeated = [](std::string_view unit) {
    std::string s;
    s.reserve(16 * kMB);
    while (s.size() < 16 * kMB) s += unit;
    return s;
  };
  Program p;
  EXPECT_FALSE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, repeated("\r")));
  EXPECT_FALSE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, repeated("<\r")));
  EXPECT_TRUE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, repeated("]]>")));
  const std::string lines = repeated("\r\n");
  ASSERT_TRUE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, lines));
  ScratchDir dir;
  const std::string path = dir.file("Cote.X17");
  p->current().AFRXML = lines;
  ASSERT_TRUE(files::writeXML(*p, path));
  Program again;
  ASSERT_TRUE(files::openReturnFile(*again, path).ok);
  EXPECT_TRUE(again->current().AFRXML == lines);
}

// However the replies got there, a file the reader would refuse is not
// written: the file on disk stays as it was, and the words say why.
TEST(BigReply, AFileTooLargeToReadBackIsNotWritten) {
  ScratchDir dir;
  Program p;
  const std::string path = dir.file("Cote.X17");
  ASSERT_TRUE(files::writeXML(*p, path));
  const std::string before = readAll(path);
  for (const ServiceReply& s : kServiceReplies) p->current().*s.text = std::string(10 * kMB, 'x');
  EXPECT_FALSE(files::writeXML(*p, path));
  // The words say how large the file would be and that the replies take it.
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  const std::size_t replies = std::size(kServiceReplies);
  const std::string size = std::to_string(replies * 10) + ".0 MB";
  EXPECT_EQ(p.platform.alerts[0].rfind("Failed to save file. The return file would be " + size +
                                           ", more than 64 MB, the most a return file can hold: the CRA replies it "
                                           "keeps take " +
                                           size + " of it, its forms the rest",
                                       0),
            0u)
      << p.platform.alerts[0];
  EXPECT_TRUE(p.platform.alerts[0].ends_with(". Nothing was written.")) << p.platform.alerts[0];
  EXPECT_EQ(readAll(path), before);
}

}  // namespace
}  // namespace qbl::filestest
