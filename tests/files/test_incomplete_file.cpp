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

// The file with the first occurrence of `from` replaced by `to`.
std::string spoiled(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = readAll(path);
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  writeAll(path, text);
  return text;
}

std::string storedField(const std::string& name, const std::string& text) {
  return "<field name=\"" + name + "\" type=\"0\">" + text + "</field>";
}

// Replacing a file an open could not read whole asks with what the open's
// alert named (a date of birth, a code, a text cut, an amount), and No is
// its default: an Enter typed ahead keeps the file.
TEST(IncompleteFile, TheReplaceQuestionNamesWhatTheOpenNamedAndDefaultsToNo) {
  std::string longName;
  while (longName.size() < kMaxFieldText + 10) longName += "\xC3\xA9";  // é
  struct Case {
    const char* what;
    const char* form;
    const char* field;
    const char* typed;     // what the preparer typed before saving
    const char* stored;    // how the file holds it
    std::string spoiled;   // what the file holds instead
    const char* place;     // where the open's alert says it was meant to go
  } const cases[] = {
      {"a date of birth", "ID", "DOB_year", "1980", "1980", "19x0", "ID DOB_year"},
      {"a code", "ID", "SIN", "046454286", "046-454-286", "046-454-28x", "ID SIN"},
      {"a text cut", "ID", "first_name", "Hélène", "Hélène", "x" + longName, "ID first_name"},
      {"an amount", "T4", "box14", "52000", "52,000.00", "fifty-two thousand", "T4 (1) box14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.file("Cote.X17");
    {
      Program p;
      p.type("ID", "last_name", "Côté");
      if (std::string(c.form) == "T4") p->tp(0).addForm("T4");
      p.type(c.form, c.field, c.typed);
      ASSERT_TRUE(files::writeXML(*p, path));
    }
    const std::string original =
        spoiled(path, storedField(c.field, c.stored), storedField(c.field, c.spoiled));

    Program p;
    files::WorkBook book{*p};
    ASSERT_TRUE(book.openTaxFile(path));
    ASSERT_EQ(p.platform.alerts.size(), 1u);
    const std::string opened = p.platform.alerts[0];
    // The open's alert: what it left out, then what to do.
    const std::string closing = "\nThe return is not the whole file: save it under another name to keep the file as it is.";
    ASSERT_TRUE(opened.ends_with(closing)) << opened;
    const std::string named = opened.substr(0, opened.size() - closing.size());
    EXPECT_NE(named.find("\n" + std::string(c.place)), std::string::npos) << named;

    // The preparer picks the file itself in the save panel.
    p.platform.answerPanel(path);
    p.platform.answer(0);
    book.saveTaxFile();
    ASSERT_EQ(p.platform.alerts.size(), 2u);
    EXPECT_EQ(p.platform.alerts[1], "\"Cote.X17\" aleady existes. Do you want to replace it?\n\n"
                                    "This file was not read whole when it was opened.\n" +
                                        named + "\n\nReplacing it loses what was left out.");
    EXPECT_EQ(p.platform.alertButtons[1], AlertButtons::YesNoNoDefault);
    EXPECT_EQ(readAll(path), original);
  }
}

// Any other file a save replaces is asked about as before, Yes the default.
TEST(IncompleteFile, ReplacingAnotherFileAsksWithYesTheDefault) {
  Opened o;
  const std::string other = o.dir.file("Other.X17");
  writeAll(other, "another return");
  o.p.platform.answer(1);
  EXPECT_TRUE(o.book.replaceConfirmed(other, "Other.X17"));
  ASSERT_EQ(o.p.platform.alerts.size(), 1u);
  EXPECT_EQ(o.p.platform.alerts[0], "\"Other.X17\" aleady existes. Do you want to replace it?");
  EXPECT_EQ(o.p.platform.alertButtons.back(), AlertButtons::YesNo);
}

}  // namespace
}  // namespace qbl::filestest
