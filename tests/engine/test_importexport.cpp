// Form data export into "IO7" files and import back into a copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/fixture.h"
#include "editor/importexport.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// Exercises the export of a form copy to text and its import back through a headless engine. The
// fixture adds two statements, the first with a child form, and makes the first the current form,
// which the import and the export command work on. Tests type values, run an export or import,
// then read displays, alerts and the saved flag. The change handlers of both forms share the
// counter below, so a test that checks it has to reset it after its own typing.
int formChanges = 0;

// A business statement with a child reconciliation form in slot 1.
class ImpT2125 : public FormData {
 public:
  using FormData::FormData;
  // The import and export tests lean on the differences between these rows: "line9369" is
  // calculated, "inner" has no page, and "line162" lacks ST_NEGATIVE, so a typed -250 is refused
  // there.
  static constexpr FieldDef kFields[] = {
      {"T1139_yes", FT_TEXT, "Reconciliation of business income", "", 1, ST_MARK},
      {"business_name", FT_TEXT, "Name of business", "", 1},
      {"line162", FT_MONEY, "Gross business income", "162", 1},
      {"line8299", FT_MONEY, "Gross income", "8299", 1},
      {"line9369", FT_MONEY, "Net income", "9369", 1, ST_NEGATIVE},
      {"inner", FT_MONEY},
      {"share", FT_NUMBER, "Your share", "", 2},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(ImpT2125, line9369)};
    return t;
  }
  void line9369_cal() { result(fv("line162") + fv("line8299")); }
  // Reads the candidate from the engine's validValue, since the field still holds its old value.
  // The text set here becomes the second part of the import alert: 120 is refused with it, and a
  // share of 50 stays.
  bool form_validate(FieldData& f) override {
    if (f.fieldName == "share" && leadingNumber(eng().validValue) > 100) {
      eng().setMsgBox("Share can't be over 100.");
      return false;
    }
    return true;
  }
  // Counts each change, and lets the mark attach or detach the T1139 child in slot 1: "X" couples
  // it, an empty value lets it go.
  void Form_Change(FieldData& f) override {
    ++formChanges;
    if (f.fieldName == "T1139_yes") coupleForms(f.fieldName, f.value, "T2125", "T1139", 1);
  }
};

class ImpT2125s : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<ImpT2125>(*this); }
  // Names the inputs of the net line, so storing either one recalculates it. With "line162"
  // cleared and "line8299" at 1,000.00 it shows 1,000.00.
  void add_cal_srcs() override { links("line9369", {"line162", "line8299"}); }
};

// The child has its own field table, calculation and limit, so a test can tell whether an imported
// line was handled by the child or by its parent.
class ImpT1139 : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  static constexpr FieldDef kFields[] = {
      {"lineA", FT_MONEY, "Net income for the fiscal period", "A", 1},
      {"lineB", FT_MONEY, "Adjustment", "B", 1},
      {"lineL", FT_MONEY, "Net income", "L", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(ImpT1139, lineL)};
    return t;
  }
  void lineL_cal() { result(fv("lineA") + fv("lineB")); }
  // The limit is 1000 inclusive. An imported 5000 must be refused by this rule even though the
  // import starts from the parent form.
  bool form_validate(FieldData& f) override {
    if (f.fieldName == "lineB" && leadingNumber(eng().validValue) > 1000) {
      eng().setMsgBox("Adjustment too large.");
      return false;
    }
    return true;
  }
  void Form_Change(FieldData&) override { ++formChanges; }
};

class ImpT1139s : public FormBaseChild {
 public:
  using FormBaseChild::FormBaseChild;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<ImpT1139>(*this); }
  void add_cal_srcs() override { links("lineL", {"lineA", "lineB"}); }
};

// Text as UTF-16 bytes behind a byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian) {
  // Neither mark contains a zero byte, so building the string from a C literal keeps both bytes.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Walks code units, not characters: U+1F600 arrives as the pair D83D DE00 and is written as two
  // units.
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    // The high byte goes first only in big-endian order. For U+00E9 that gives 00 E9, otherwise E9
    // 00; appending single chars keeps the zero byte.
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

struct TempDir {
  fs::path path;
  TempDir() {
    static int serial = 0;
    // The process id separates test programs running at once, and the serial separates fixtures
    // within one process.
    path = fs::temp_directory_path() / ("qbl-io7-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // A folder left by an earlier run with the same process id would otherwise bring its files
    // into this test.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string file(const std::string& name, std::string_view contents) const {
    const fs::path p = path / name;
    // Binary mode keeps the line ends and encoded bytes exactly as given. The temporary stream
    // closes at the end of this statement, so the file is complete before its path is returned. An
    // existing file of that name is overwritten.
    std::ofstream(p, std::ios::binary) << contents;
    return p.string();
  }
};

// A file that can't be opened reads as an empty string, so a missing export shows up as a failed
// comparison.
std::string readAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine keeps a pointer to the platform, so the platform is declared first and destroyed
// after the engine.
struct Transfer : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  TempDir dir;
  Transfer() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    // Only these two names get the test forms; any other form comes from the common fixture.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T2125") return std::make_unique<ImpT2125s>(t, std::string(name));
      if (name == "T1139") return std::make_unique<ImpT1139s>(t, std::string(name));
      return testing::makeFixtureForm(t, name);
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    // Two business statements; the first has its reconciliation.
    e->tp(0).addForm("T2125");
    e->tp(0).addForm("T2125");
    enter("T1139_yes", "X", 0);
    show("T2125", 0);
    // Setup goes through the same entry path as the tests, so its alerts, unsaved state and change
    // count are wiped here.
    platform.alerts.clear();
    e->saved = true;
    formChanges = 0;
  }
  // The loader takes no form argument; these three values select the copy it writes to. Call this
  // again after working on another copy or on the child.
  void show(const std::string& form, int copy) {
    e->currTaxpayer = 0;
    e->currForm = form;
    e->currFormIndex = copy;
  }
  // For values that must be accepted. A failed assertion leaves only this helper, not the calling
  // test, and a refused value has to go through enterValue directly.
  void enter(const char* field, const char* text, int copy = 0, const char* form = "T2125") {
    const EntryResult r = e->enterValue(*e->findField(field, form, copy), text);
    ASSERT_TRUE(r.accepted) << field << ": " << r.message;
  }
  std::string disp(const char* field, int copy = 0, const char* form = "T2125") {
    return e->getDisp(field, form, copy);
  }
  FormData& copy(int i) { return *e->tp(0).form("T2125")->copy(i); }
  int importFile(std::string_view text) { return loadImportFile(*e, dir.file("in.IO7", text)); }
};

// "missing_field" exists on no form: export must leave its line as it is, and import reports it
// but still returns 0.
constexpr std::string_view kTemplate =
    "# Business statement\r\n"
    "[T2125]\r\n"
    "business_name= \r\n"
    "line162= \r\n"
    "missing_field= \r\n"
    "\r\n"
    "[T1139]\r\n"
    "lineA= \r\n"
    "lineL= \r\n";

TEST_F(Transfer, ExportWritesDisplayTextsOfCopyAndChild) {
  enter("business_name", "Roy Plumbing");
  enter("line162", "45230.5");
  enter("lineA", "12000", 0, "T1139");
  const std::string expected =
      "# Business statement\r\n"
      "[T2125]\r\n"
      "business_name= Roy Plumbing\r\n"
      "line162= 45,230.50\r\n"
      "missing_field= \r\n"
      "\r\n"
      "[T1139]\r\n"
      "lineA= 12,000.00\r\n"
      "lineL= 12,000.00\r\n";
  // "lineL" was never typed: it is the child's sum of 12,000 and an empty "lineB".
  EXPECT_EQ(exportText(kTemplate, copy(0)), expected);

  // The second statement has no child: the child lines stay as they are.
  const std::string second = exportText(kTemplate, copy(1));
  EXPECT_TRUE(second.ends_with("[T1139]\r\nlineA= \r\nlineL= \r\n")) << second;
}

TEST_F(Transfer, ExportedAmountsImportBackTheSame) {
  struct Case {
    const char* group;
    const char* decimal;
    const char* entered;
    double amount;
  };
  const Case cases[] = {{",", ".", "1234567.89", 1234567.89},
                        {" ", ",", "1234567,89", 1234567.89},
                        {",", ".", "-250", 0}};  // a refused negative leaves the field empty
  for (const Case& c : cases) {
    e->setSeparators(c.group, c.decimal);
    show("T2125", 0);
    // Called directly because the last case expects a refusal, which the enter helper would report
    // as a failure.
    e->enterValue(*e->findField("line162", "T2125", 0), c.entered);
    enter("lineA", "900", 0, "T1139");
    const std::string text = exportText(kTemplate, copy(0));
    // Into the second statement.
    show("T2125", 1);
    // The second statement has no child, so the T1139 section finds no place, yet the import still
    // succeeds.
    ASSERT_EQ(importFile(text), 0) << c.entered;
    EXPECT_DOUBLE_EQ(e->getNum("line162", "T2125", 1), c.amount) << c.entered;
    EXPECT_EQ(disp("line162", 1), disp("line162", 0)) << c.entered;
    // Empties the source for the next case; otherwise the refused -250 would leave the earlier
    // amount there. The target isn't cleared, so the last case also shows that an empty exported
    // line erases 1234567.89.
    e->setFieldValue("", "line162", "T2125", 0);
  }
}

TEST_F(Transfer, ImportAppliesEntryFieldsAndRunsTheChangeHandler) {
  enter("line162", "500");
  enter("lineB", "7", 0, "T1139");
  show("T2125", 0);
  // The entries above went through the same handlers, so the count restarts just before the
  // import.
  formChanges = 0;
  e->saved = true;
  const int result = importFile(
      "[T2125]\r\n"
      "business_name= Roy Plumbing\r\n"
      "line8299= 1,000.00\r\n"
      "line162= \r\n"        // empty: cleared
      "line9369= 99.00\r\n"  // calculated: the form's own
      "inner= 5.00\r\n"      // on no page: not the user's
      "[T1139]\r\n"
      "lineA= 250.00\r\n"
      "lineB=\r\n");  // nothing after "=": skipped
  EXPECT_EQ(result, 0);
  EXPECT_EQ(disp("business_name"), "Roy Plumbing");
  EXPECT_EQ(disp("line8299"), "1,000.00");
  EXPECT_EQ(disp("line162"), "");
  // The sum of an empty "line162" and 1,000.00, not the 99.00 in the file.
  EXPECT_EQ(disp("line9369"), "1,000.00");
  EXPECT_EQ(disp("inner"), "");
  EXPECT_EQ(disp("lineA", 0, "T1139"), "250.00");
  EXPECT_EQ(disp("lineB", 0, "T1139"), "7.00");
  EXPECT_EQ(disp("lineL", 0, "T1139"), "257.00");
  // The four are "business_name", "line8299", the cleared "line162" and the child's "lineA";
  // recalculated lines don't count.
  EXPECT_EQ(formChanges, 4);  // one per field stored
  EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
  EXPECT_FALSE(e->saved);
  // One chart update serves the whole import, not one per field.
  EXPECT_EQ(platform.chartChangedCalls, 1);
}

TEST_F(Transfer, ChildSectionsWriteOnlyTheChildCopyTheyName) {
  // The second statement has no child; a third T1139 copy exists elsewhere.
  show("T2125", 1);
  enter("T1139_yes", "X", 1);
  show("T2125", 1);
  e->enterValue(*e->findField("T1139_yes", "T2125", 1), "");  // detached again
  show("T2125", 1);
  ASSERT_EQ(importFile("[T2125]\r\n[T1139]\r\nlineA= 300\r\n"), 0);
  // Neither the first statement's child nor the detached one is written.
  auto* children = dynamic_cast<FormBaseChild*>(e->tp(0).form("T1139"));
  // Two copies, one per statement that was ever marked: the import added none for the section
  // without a child.
  ASSERT_EQ(children->hideFormDatas.size(), 2u);
  for (const FormData* k : children->hideFormDatas) EXPECT_EQ(k->field("lineA")->dispValue, "");

  // A section naming another form than the slot holds writes nothing, not
  // even into the child copy when the field names agree.
  show("T2125", 0);
  platform.alerts.clear();
  ASSERT_EQ(importFile("[T2125]\r\n[T4]\r\nlineA= 300\r\nbox14= 300\r\n[T1139]\r\nlineA= 5\r\n"), 0);
  EXPECT_EQ(e->getDisp("box14", "T4"), "");
  EXPECT_EQ(disp("lineA", 0, "T1139"), "");  // the third section is slot 2, which is empty
  // A section that doesn't fit its slot is skipped silently, unlike an unknown field in a matching
  // section, which alerts.
  EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(Transfer, RefusalsAndMissingFieldsAlertAndTheRestGoesOn) {
  enter("share", "50");
  importFile(
      "[T2125]\r\n"
      "line162= abc\r\n"
      "share= 120\r\n"
      "nosuch= 1\r\n"
      "line8299= 10\r\n"
      "[T1139]\r\n"
      "lineB= 5000\r\n"
      "nothere= 1\r\n"
      "lineA= 20\r\n");
  // Alerts follow the order of the lines in the file, and those for the child carry its form name
  // before the field.
  const std::vector<std::string> expected = {
      "Field validation error: line162\n\nAmount must be a number.",
      "Field validation error: share\n\nShare can't be over 100.",
      "Can't find field nosuch.",
      "Field validation error: T1139 : lineB\n\nAdjustment too large.",  // the child's own rule
      "Can't find field T1139 : nothere.",
  };
  EXPECT_EQ(platform.alerts, expected);
  EXPECT_EQ(disp("share"), "50");
  EXPECT_EQ(disp("line8299"), "10.00");
  EXPECT_EQ(disp("lineA", 0, "T1139"), "20.00");
  // Refusals must not leave the engine in import mode or on the child; the statement is current
  // again afterwards.
  EXPECT_FALSE(e->importing);
  EXPECT_EQ(e->currForm, "T2125");
  EXPECT_EQ(e->currFormIndex, 0);
}

TEST_F(Transfer, MismatchChangesNothing) {
  enter("line162", "500");
  e->saved = true;
  // "line162" exists on the current form too, so only the section name can stop the 9. The line
  // ahead of the section must not be applied either.
  EXPECT_EQ(importFile("business_name= Before\r\n[T776]\r\nline162= 9\r\n"), -1);
  EXPECT_EQ(platform.alerts, std::vector<std::string>{
                                 "Form mismatch.\n\nFirst go to the form to be imported. Add a new T776 if needed."});
  EXPECT_EQ(disp("line162"), "500.00");
  EXPECT_EQ(disp("business_name"), "");
  EXPECT_TRUE(e->saved);
  EXPECT_EQ(platform.chartChangedCalls, 0);
  EXPECT_FALSE(e->importing);
}

TEST_F(Transfer, UnreadableOrEmptyFileMarksNothing) {
  // With the return marked as filed, a failed import that still counted as a change would stamp
  // the amended date checked below.
  e->setFieldValue("X", "returnNetfiled", "ID");
  EXPECT_EQ(loadImportFile(*e, (dir.path / "nowhere.IO7").string()), -1);
  EXPECT_EQ(importFile("# nothing but a comment\r\n"), -1);
  EXPECT_EQ(platform.alerts.size(), 2u);
  EXPECT_TRUE(e->saved);
  EXPECT_EQ(platform.chartChangedCalls, 0);
  EXPECT_EQ(e->getText("returnAmended", "ID"), "");
}

TEST_F(Transfer, ImportIntoFiledReturnStampsTheAmendedDateAndNotesTheOldTextForReFile) {
  enter("line162", "500");
  // Filed electronically: the reply is kept and "ID" holds the filing date.
  e->tp(0).EFileXML = "<reply/>";
  e->setFieldValue("X", "returnNetfiled", "ID");
  ASSERT_EQ(importFile("[T2125]\r\nline162= 10\r\n"), 0);
  EXPECT_EQ(e->getText("returnAmended", "ID"), e->todayText());
  // The amended return names what the import changed, as a typed edit does.
  EXPECT_EQ(copy(0).fields4ReFile, "line162=500.00");
}

TEST_F(Transfer, FileEncodingsAndLineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
  };
  // The expected names are UTF-8 whatever the file used. The lone E9 byte is not valid UTF-8,
  // which is what marks that file as Latin-1.
  const Case cases[] = {
      {"LF only", "[T2125]\nbusiness_name= Café Roy\n", "Café Roy"},
      {"UTF-8 mark", "\xEF\xBB\xBF[T2125]\r\nbusiness_name= Été\r\n", "Été"},
      {"Latin-1", "[T2125]\r\nbusiness_name= Caf\xE9\r\n", "Café"},
      {"UTF-16 LE", utf16(u"[T2125]\r\nbusiness_name= \u00C9t\u00E9 \U0001F600\r\n", false), "Été 😀"},
      {"UTF-16 BE", utf16(u"[T2125]\nbusiness_name= Ro\u00FF\n", true), "Roÿ"},
  };
  for (const Case& c : cases) {
    // Without this, a name left by the previous case could hide an import that stored nothing.
    e->setFieldValue("", "business_name", "T2125", 0);
    ASSERT_EQ(importFile(c.bytes), 0) << c.what;
    EXPECT_EQ(disp("business_name"), c.name) << c.what;
  }
}

TEST_F(Transfer, ExportCommandChecksTheFormAndAddsTheFileType) {
  show("T1", 0);
  EXPECT_FALSE(exportForm(*e, dir.path.string(), dir.path.string()));
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0],
            "Please first go to the form to be exported.\n\nOnly following forms can be exported:\n\nS3A, T776, T1163, "
            "T1163, T1273, T1274, T2042, T2121, and T2125.");
  EXPECT_TRUE(platform.panelRequests.empty());

  show("T2125", 0);
  enter("line162", "45230.5");
  // No template shipped: the copy's entry fields and its child's.
  platform.answerPanel((dir.path / "roy").string());
  ASSERT_TRUE(exportForm(*e, dir.path.string(), "/home/preparer"));
  ASSERT_EQ(platform.panelRequests.size(), 1u);
  EXPECT_EQ(platform.panelRequests[0].directory, "/home/preparer");
  EXPECT_EQ(platform.panelRequests[0].extensions, std::vector<std::string>{"IO7"});
  // The built-in layout lists fields in table order and leaves out the calculated "line9369" and
  // "lineL" and the pageless "inner".
  EXPECT_EQ(readAll((dir.path / "roy.IO7").string()),
            "# T2125 form data\r\n[T2125]\r\nT1139_yes= X\r\nbusiness_name= \r\nline162= 45,230.50\r\n"
            "line8299= \r\nshare= \r\n[T1139]\r\nlineA= \r\nlineB= \r\n");

  // A shipped template decides the layout; a chosen ".io7" name is kept.
  dir.file("T2125.kvs", kTemplate);
  platform.answerPanel((dir.path / "roy.io7").string());
  ASSERT_TRUE(exportForm(*e, dir.path.string(), "/home/preparer"));
  // The template's first line differs from the built-in "# T2125 form data", so this prefix shows
  // which layout was used.
  EXPECT_TRUE(readAll((dir.path / "roy.io7").string()).starts_with("# Business statement\r\n"));

  // Cancelled: nothing written.
  EXPECT_FALSE(exportForm(*e, dir.path.string(), "/home/preparer"));
}

TEST_F(Transfer, ImportCommandRemembersTheFolder) {
  const std::string path = dir.file("roy.IO7", "[T2125]\r\nline162= 12\r\n");
  platform.answerPanel(path);
  EXPECT_EQ(importForm(*e, "/home/preparer"), 0);
  EXPECT_EQ(platform.panelRequests.back().directory, "/home/preparer");
  // The folder of the chosen file is stored, and the next panel opens there although the caller
  // passes "/home/preparer" again.
  EXPECT_EQ(platform.texts["StartingDirectory"], dir.path.string());
  EXPECT_EQ(disp("line162"), "12.00");

  EXPECT_EQ(importForm(*e, "/home/preparer"), -1);  // cancelled
  EXPECT_EQ(platform.panelRequests.back().directory, dir.path.string());
}

}  // namespace
}  // namespace qbl
