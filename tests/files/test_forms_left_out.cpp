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

// The open of `path` whole when `alert` is empty; otherwise that alert, not
// whole, and File > Save asking for another name while the file stays as it was.
void expectOpenedAs(Program& p, files::WorkBook& book, const ScratchDir& dir, const std::string& path,
                    const std::string& original, const std::string& alert) {
  if (alert.empty()) {
    EXPECT_TRUE(p.platform.alerts.empty()) << (p.platform.alerts.empty() ? "" : p.platform.alerts[0]);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(book.proposedFileName(dir.path.string()), "Cote.X17");
    return;
  }
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  EXPECT_EQ(p.platform.alerts[0], alert + kNotWhole);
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
    expectOpenedAs(p, book, dir, path, original, c.alert);
  }
}

// Hélène's return with a T4 (box 14 52,000.00, box 22 8,100.00) and a
// business whose further vehicle's fuel is 1,200.00 (MOTOR inside T2125),
// saved.
std::string savedBusiness(const ScratchDir& dir) {
  Program p;
  p.type("ID", "first_name", "Hélène");
  p.copies("T4", 1);
  p.type("T4", "box14", "52000");
  p.type("T4", "box22", "8100");
  p.copies("T2125", 1);
  p.type("T2125", "business_name", "Taxi Côté");
  p.type("T2125", "motor", "X");
  FormData* motor = p->tp(0).form("T2125")->copy(0)->childForms[2];
  EXPECT_NE(motor, nullptr);
  if (motor) EXPECT_TRUE(p->enterValue(*motor->field("chartA_line3"), "1200").accepted);
  const std::string path = dir.file("Cote.X17");
  EXPECT_TRUE(files::writeXML(*p, path));
  return path;
}

// The text with `from` (found once) replaced by `to`; with no `from`, `to`
// put at the end of T4's copy.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) {
    const std::size_t at = text.find("</formData>", text.find("<form name=\"T4\">"));
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.insert(at, to);
    return text;
  }
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A file edited by hand in a copy: what the open does not take of it is
// named, the rest is read, and the return is not the whole file, so Save
// proposes another name. The first of a field's values given twice is read,
// as every reader by path takes it.
TEST(FormsLeftOut, PartsOfCopiesTheOpenDoesNotTakeAreNamed) {
  const std::string box14 = "<field name=\"box14\" type=\"0\">52,000.00</field>";
  const std::string box22 = "<field name=\"box22\" type=\"0\">8,100.00</field>";
  const std::string motorSlot = "<formData index=\"3\">";
  struct Case {
    const char* what;
    std::string from, to;
    std::string alert;  // "" when the file opens whole
    std::string box14, box22;
    int motors;  // MOTOR copies coupled
    int reconciliations;  // T1139 copies
  } const cases[] = {
      {"as written", box14, box14, "", "52,000.00", "8,100.00", 1, 0},
      {"a field given twice", box14, box14 + "<field name=\"box14\" type=\"0\">60,000.00</field>",
       "A field given more than once in its copy in the file was read as first given; the value given again was "
       "left out:\nEmployment income (T4 (1)): \"60,000.00\"",
       "52,000.00", "8,100.00", 1, 0},
      {"a field given twice alike", box22, box22 + box22, "", "52,000.00", "8,100.00", 1, 0},
      {"a field the form does not have", box14, box14 + "<field name=\"box99\" type=\"0\">1,000.00</field>",
       "A field in the file is not one of its form's fields and was left out:\n\"box99\" (T4 (1)): \"1,000.00\"",
       "52,000.00", "8,100.00", 1, 0},
      {"an entry stored as computed", box22, "<field name=\"box22\" type=\"1\">8,100.00</field>",
       "A value in the file is not marked as entered, though its field takes only what is entered, and was left "
       "out:\nIncome tax deducted (T4 (1)): \"8,100.00\"",
       "52,000.00", "", 1, 0},
      {"an entry stored as the form's starting value", box22, "<field name=\"box22\" type=\"2\">8,100.00</field>",
       "A value in the file is not marked as entered, though its field takes only what is entered, and was left "
       "out:\nIncome tax deducted (T4 (1)): \"8,100.00\"",
       "52,000.00", "", 1, 0},
      {"a child copy in slot 0", motorSlot, "<formData index=\"0\">",
       "A copy in the file could not be coupled to the copy it stands in and was left out:\nCopy \"0\" inside "
       "T2125 (1), a place no form inside a copy has",
       "52,000.00", "8,100.00", 0, 0},
      {"a child copy in slot 4", motorSlot, "<formData index=\"4\">",
       "A copy in the file could not be coupled to the copy it stands in and was left out:\nCopy \"4\" inside "
       "T2125 (1), a place no form inside a copy has",
       "52,000.00", "8,100.00", 0, 0},
      {"a child copy given twice", "</formData></form></formData>",
       "</formData><formData index=\"3\"><field name=\"chartA_line3\" type=\"0\">50.00</field></formData></form>"
       "</formData>",
       "A copy in the file could not be coupled to the copy it stands in and was left out:\nMOTOR inside T2125 "
       "(1), given a second time",
       "52,000.00", "8,100.00", 1, 0},
      {"a child copy in another child form's slot", motorSlot, "<formData index=\"1\">",
       "A copy in the file could not be coupled to the copy it stands in and was left out:\nT1139 inside T2125 "
       "(1), holding none of T1139's fields",
       "52,000.00", "8,100.00", 0, 0},
      {"a child form inside a form that takes none", "",
       "<form name=\"child\"><formData index=\"3\"><field name=\"chartA_line3\" type=\"0\">1,200.00</field>"
               "</formData></form>",
       "A copy in the file could not be coupled to the copy it stands in and was left out:\nMOTOR inside T4 (1), a "
       "copy that takes no form inside it",
       "52,000.00", "8,100.00", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = savedBusiness(dir);
    writeAll(path, edited(readAll(path), c.from, c.to));
    const std::string original = readAll(path);
    Program p;
    files::WorkBook book{*p};
    ASSERT_TRUE(book.openTaxFile(path));
    // The rest of the file is read.
    EXPECT_EQ(p.disp("ID", "first_name"), "Hélène");
    EXPECT_EQ(p.disp("T4", "box14"), c.box14);
    EXPECT_EQ(p.disp("T4", "box22"), c.box22);
    EXPECT_EQ(p.disp("T2125", "business_name"), "Taxi Côté");
    EXPECT_EQ(p->tp(0).form("MOTOR")->copyCount(), c.motors);
    EXPECT_EQ(p->tp(0).form("T1139")->copyCount(), c.reconciliations);
    if (c.motors) EXPECT_EQ(p->tp(0).form("MOTOR")->copy(0)->field("chartA_line3")->dispValue, "1,200.00");
    expectOpenedAs(p, book, dir, path, original, c.alert);
  }
}

}  // namespace
}  // namespace qbl::filestest
