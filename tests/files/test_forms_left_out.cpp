// A form the file holds that no copy of this edition takes (a name this
// edition does not have, a child form standing apart from its parent copy)
// is left out of the returns: when it held something, the open names it and
// says the return is not the whole file, and File > Save proposes another
// name, so the next save does not lose it without a word.
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

constexpr const char* kNotWhole =
    "\nThe return is not the whole file: save it under another name to keep the file as it is.";

// Hélène's return, a couple's when `couple`: a T4 of 52,000.00, saved.
std::string savedReturn(const ScratchDir& dir, bool couple) {
  Program p;
  if (couple) {
    p.type("ID", "married", "X");
    p->addSpouseReturn();
  }
  p.type("ID", "first_name", "Hélène");
  p.copies("T4", 1);
  p.type("T4", "box14", "52000");
  const std::string path = dir.file("Cote.X17");
  EXPECT_TRUE(files::writeXML(*p, path));
  return path;
}

// The file with `forms` put at the end of the return `ret` (0 or 1).
void withForms(const std::string& path, const std::string& forms, int ret) {
  std::string text = readAll(path);
  std::size_t at = text.find("</return>");
  if (ret == 1) at = text.find("</return>", at + 1);
  ASSERT_NE(at, std::string::npos);
  text.insert(at, forms);
  writeAll(path, text);
}

TEST(FormsLeftOut, TheOpenNamesThemAndSaveProposesAnotherName) {
  struct Case {
    const char* what;
    bool couple;
    int ret;
    std::string forms;
    std::string alert;  // "" when the file opens whole
  } const cases[] = {
      {"a form this edition does not know", false, 0,
       "<form name=\"ZZ999\"><formData index=\"1\"><field name=\"line1\" type=\"0\">1,234.00</field></formData></form>",
       "A form in the file is not one of this edition's forms and was left out:\n\"ZZ999\""},
      {"a child form apart from its parent copy", false, 0,
       "<form name=\"MOTOR\"><formData index=\"1\"><field name=\"line1\" type=\"0\">800.00</field></formData></form>",
       "A form in the file stood apart from the copy it belongs to and was left out:\nMOTOR"},
      {"one holding computed values and deletion notes alone", false, 0,
       "<form name=\"ZZ998\"><formData index=\"1\"><field name=\"total\" type=\"1\">5.00</field></formData></form>"
       "<form name=\"ZZ997\" delFormData4ReFile=\"1=x\"/>",
       "Forms in the file are not among this edition's forms and were left out:\n\"ZZ998\"\n\"ZZ997\""},
      {"in the spouse's return", true, 1,
       "<form name=\"ZZ999\"><formData index=\"1\"><field name=\"line1\" type=\"0\">1.00</field></formData></form>"
       "<form name=\"T1175\"><formData index=\"1\"><field name=\"line1\" type=\"0\">1.00</field></formData></form>",
       "A form in the file is not one of this edition's forms and was left out:\n\"ZZ999\" of the spouse's return\n"
       "A form in the file stood apart from the copy it belongs to and was left out:\nT1175 of the spouse's return"},
      {"forms that hold nothing", false, 0, "<form name=\"ZZ999\"/><form name=\"MOTOR\"><formData index=\"1\"/></form>",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = savedReturn(dir, c.couple);
    withForms(path, c.forms, c.ret);
    const std::string original = readAll(path);
    Program p;
    files::WorkBook book{*p};
    ASSERT_TRUE(book.openTaxFile(path));
    // The rest of the file is read.
    EXPECT_EQ(p.disp("T4", "box14"), "52,000.00");
    if (c.alert.empty()) {
      EXPECT_TRUE(p.platform.alerts.empty());
      EXPECT_TRUE(p->saved);
      EXPECT_EQ(book.proposedFileName(dir.path.string()), "Cote.X17");
      continue;
    }
    ASSERT_EQ(p.platform.alerts.size(), 1u);
    EXPECT_EQ(p.platform.alerts[0], c.alert + kNotWhole);
    EXPECT_FALSE(p->saved);
    // File > Save asks for a name, proposing one beside the file.
    EXPECT_EQ(book.proposedFileName(dir.path.string()), "Cote (partial).X17");
    const std::size_t asked = p.platform.panelRequests.size();
    p.platform.answerPanel(std::nullopt);
    book.saveTaxFile();
    ASSERT_EQ(p.platform.panelRequests.size(), asked + 1);
    EXPECT_EQ(p.platform.panelRequests.back().fileName, "Cote (partial).X17");
    EXPECT_EQ(readAll(path), original);
  }
}

}  // namespace
}  // namespace qbl::filestest
