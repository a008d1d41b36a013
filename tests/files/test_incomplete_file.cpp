// A file an open could not read whole (an amount left empty, copies left
// out) or at all stays as it is until the preparer names a file: File > Save,
// the quit question's Yes, adding an attachment and a filing reply ask for a
// name, a save nobody named is refused; a name the preparer chooses is
// written, and later saves go there.
#include <functional>
#include <string>

#include "efile/reply.h"
#include "files/returnwriter.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// Hélène's return with a T4 of 52,000.00, whose box 14 the file then spells
// out: the open leaves it empty and says the return is not the whole file.
std::string partialFile(const ScratchDir& dir) {
  Program p;
  p.type("ID", "first_name", "Hélène");
  p.type("ID", "SIN", "046454286");
  p->tp(0).addForm("T4");
  p.type("T4", "box14", "52000");
  p.type("T4", "box22", "9000");
  const std::string path = dir.file("Cote.X17");
  EXPECT_TRUE(files::writeXML(*p, path));
  std::string text = readAll(path);
  const std::string box14 = "name=\"box14\" type=\"0\">52,000.00<";
  const auto at = text.find(box14);
  EXPECT_NE(at, std::string::npos);
  text.replace(at + box14.size() - 10, 9, "fifty-two thousand");
  writeAll(path, text);
  return path;
}

std::string confirmation() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
         "<ef:EfileReturnResponse xmlns:ef=\"urn:ef\"><ef:ResultCode>A</ef:ResultCode>"
         "<ef:FileReturnResponse><ef:Confirmation><English><Text>Accepted.</Text></English>"
         "<French><Text>Acceptée.</Text></French></ef:Confirmation></ef:FileReturnResponse>"
         "</ef:EfileReturnResponse></soapenv:Body></soapenv:Envelope>";
}

struct Opened {
  ScratchDir dir;
  std::string path = partialFile(dir);
  std::string original = readAll(path);
  Program p;
  files::WorkBook book{*p};
  int askedForName = 0;

  Opened() {
    book.saveAsTaxFile = [this] { ++askedForName; };
    EXPECT_TRUE(book.openTaxFile(path));
    EXPECT_EQ(p.disp("T4", "box14"), "");
    EXPECT_EQ(p.disp("T4", "box22"), "9,000.00");
    p.platform.alerts.clear();
  }
};

TEST(IncompleteFile, EverySaveOfTheWindowAsksForANameAndLeavesTheFile) {
  struct Road {
    const char* name;
    std::function<void(Opened&)> run;
  };
  const Road roads[] = {
      {"File > Save", [](Opened& o) { o.book.saveTaxFile(); }},
      {"the quit question's Yes",
       [](Opened& o) {
         o.p.platform.answer(1);
         EXPECT_FALSE(o.book.checkSaved());
       }},
      {"adding an attachment",
       [](Opened& o) {
         const std::string document = o.dir.file("T4 slip.pdf");
         writeAll(document, "%PDF-1.4");
         std::filesystem::create_directory(o.dir.file("attachments"));
         o.p->current().add_attachment(document, o.dir.file("attachments"));
         ASSERT_EQ(o.p->current().attachments.size(), 1u);
         o.book.saveTaxFile();
       }},
      {"a filing confirmation",
       [](Opened& o) {
         const efile::ReadReply r =
             efile::processFilingReply(*o.p, 2, confirmation(), {}, [&o] { return o.book.saveTaxFile(); });
         EXPECT_TRUE(r.confirmed);
         EXPECT_EQ(o.p->current().EFileXML, confirmation());
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Opened o;
    road.run(o);
    EXPECT_EQ(o.askedForName, 1);
    EXPECT_EQ(readAll(o.path), o.original);
    EXPECT_FALSE(o.p->saved);
  }
}

// The driver's saves after a reply, and any other save that names no file,
// meet the writer's own refusal.
TEST(IncompleteFile, ASaveNobodyNamedIsRefused) {
  Opened o;
  EXPECT_FALSE(files::writeXML(*o.p, o.path));
  EXPECT_EQ(o.p.platform.alerts, std::vector<std::string>{files::notSavedOverIncomplete(o.path)});
  EXPECT_EQ(readAll(o.path), o.original);
  // Nor through another name for the same file.
  const std::string link = o.dir.file("link.X17");
  std::filesystem::create_symlink(o.path, link);
  EXPECT_FALSE(files::writeXML(*o.p, link));
  EXPECT_EQ(readAll(o.path), o.original);
}

TEST(IncompleteFile, ANameThePreparerChoosesIsWrittenAndSavesGoThere) {
  Opened o;
  const std::string other = o.dir.file("Cote-2.X17");
  ASSERT_TRUE(o.book.saveTaxFileLocal(other));
  o.book.changeFileName(other);
  o.p.type("ID", "last_name", "Côté");
  ASSERT_TRUE(o.book.saveTaxFile());
  EXPECT_EQ(o.askedForName, 0);
  EXPECT_NE(readAll(other).find("Côté"), std::string::npos);
  EXPECT_EQ(readAll(o.path), o.original);
  // Chosen by name, even the file opened is written over.
  ASSERT_TRUE(o.book.saveTaxFileLocal(o.path));
  EXPECT_NE(readAll(o.path).find("Côté"), std::string::npos);
}

// A file that does not open at all is not written over by the driver's save
// either (the window's return is untitled then).
TEST(IncompleteFile, AFileThatDidNotOpenIsLeftAsItIs) {
  ScratchDir dir;
  const std::string path = dir.file("Broken.X17");
  const std::string broken = "<?xml version=\"1.0\"?><file><return>";
  writeAll(path, broken);
  Program p;
  EXPECT_FALSE(files::openReturnFile(*p, path).ok);
  p.type("ID", "first_name", "Marc");
  EXPECT_FALSE(files::writeXML(*p, path));
  EXPECT_EQ(readAll(path), broken);
  // A file that opened whole is saved as before.
  const std::string whole = dir.file("Whole.X17");
  ASSERT_TRUE(files::writeXML(*p, whole));
  ASSERT_TRUE(files::openReturnFile(*p, whole).ok);
  p.type("ID", "first_name", "Luc");
  EXPECT_TRUE(files::writeXML(*p, whole));
  EXPECT_NE(readAll(whole).find("Luc"), std::string::npos);
}

}  // namespace
}  // namespace qbl::filestest
