// What Print for CRA and Print All print, in which order and from which
// pages; when the return's symbol texts are built; the run over a list; and
// the lookups of the page filling. Every form of the return is a stand-in
// whose copies print when their field "printed" is ticked, so a table row
// says exactly which copies have something to print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formregistry.h"
#include "platform/headless.h"
#include "print/printcommands.h"
#include "print/printlists.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;
using print::PrintCopy;
using print::PrintRequest;
using print::PrintState;

constexpr FieldDef kFields[] = {
    {"printed", FT_TEXT, "Print this copy", "", 1},
    {"line6774", FT_MONEY, "Overseas employment tax credit", "6774", 1},
    {"preBankrupt", FT_TEXT, "Pre-bankruptcy return", "", 1},
    {"entry_month", FT_MONTH, "Date of entry into Canada: month", "", 1},
    {"entry_day", FT_DAY, "Date of entry into Canada: day", "", 1},
    {"ReFile", FT_TEXT, "Saved for ReFILE", "", 1},
};

// Gives 0 for a copy whose "printed" field shows some text and -1 for one where it is empty or
// absent. The lists take -1 as nothing to print, except where a form is taken regardless, as the
// T1 is. Any text counts as a tick, and clearing the field takes the tick away.
int printedOrNot(const FormData& c) {
  const FieldData* f = c.fieldDatas.find("printed");
  return f && !f->dispValue.empty() ? 0 : -1;
}

class PrintableCopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  int printNum() override { return printedOrNot(*this); }
};

class PrintableType : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PrintableCopy>(*this); }
};

class PrintableChildCopy : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  int printNum() override { return printedOrNot(*this); }
};

// The child counterpart of PrintableType. It is needed because childCopies() casts the form to
// FormBaseChild, which a PrintableType is not.
class PrintableChildType : public FormBaseChild {
 public:
  using FormBaseChild::FormBaseChild;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PrintableChildCopy>(*this); }
};

// A return of stand-ins over the shipped form list.
struct ListReturn {
  // Declared before the engine, which keeps a pointer to it through the config. Members are
  // destroyed in reverse order, so the engine goes first and its platform outlives it.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  ListReturn() {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      // The e-file maps stay real: they are working forms, never printed.
      if (name == "Field" || name == "Sfield" || name == "Condense" || name == "X12" || name == "BLANK")
        return nullptr;
      std::string number;
      for (const FormRegistration& reg : formRegistry())
        if (reg.name == name) number = std::string(reg.number);
      // A form must be named here before childCopies() may be used on it, as that helper casts
      // without a check.
      if (name == "T1139" || name == "T1175" || name == "MOTOR")
        return std::make_unique<PrintableChildType>(t, std::string(name), number);
      return std::make_unique<PrintableType>(t, std::string(name), number);
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
  }

  // Gives the form n copies; the copies named are ticked to print.
  void copies(const std::string& form, int n, std::initializer_list<int> printed = {}) {
    // Tops the form up to n copies and removes none, so a form that already has more keeps them.
    // The indexes in the list count from 0 and must lie below the copy count. A failed assertion
    // here leaves this helper alone, not the test that called it.
    FormBase* type = e->current().form(form);
    ASSERT_NE(type, nullptr) << form;
    while (type->copyCount() < n) type->add_formData();
    for (int i : printed) e->setFieldValue("X", "printed", form, i);
  }
  void print(const std::string& form) { copies(form, 1, {0}); }
  // Child copies made for a parent copy, shown among the form's copies.
  void childCopies(const std::string& form, int n, std::initializer_list<int> printed) {
    // An unchecked cast, valid just for the names the factory builds as PrintableChildType; on
    // another form it is undefined behaviour.
    auto* type = static_cast<FormBaseChild*>(e->current().form(form));
    // Adds n copies on top of those already there, unlike copies(), which stops at a total of n.
    for (int i = 0; i < n; ++i) type->add_formData(type->add_hideFormData());
    for (int i : printed) e->setFieldValue("X", "printed", form, i);
  }
};

// Tests using this fixture reach the return's members directly. The two list tables build a fresh
// ListReturn for each row instead, so the forms and ticks of one row can't show up in the next.
struct PrintLists : ::testing::Test, ListReturn {};

// Turns each entry into form, copy index and page, such as "T1135A#2 T1135A", and keeps the order,
// so one comparison checks the choice of copies, their sequence and their pages together.
std::vector<std::string> shown(const std::vector<PrintCopy>& list) {
  std::vector<std::string> out;
  for (const PrintCopy& c : list) out.push_back(c.form + "#" + std::to_string(c.copyIndex) + " " + c.layoutName);
  return out;
}

using Lines = std::vector<std::string>;

// ---- Print for CRA

struct ListCase {
  const char* name;
  const char* province;
  // Runs after the province has been set and before the list is made.
  std::function<void(ListReturn&)> setUp;
  Lines list;
  // The messages expected while the list is built, in the order they are shown; a form with a
  // message adds one for each copy listed, so two GST370 copies give two.
  Lines alerts;
};

TEST_F(PrintLists, CraListTakesTheMailedFormsInReturnOrder) {
  const ListCase cases[] = {
      {"Ontario employee, two T4 slips; the T1 prints though it says nothing; ON428 and S1 stay out",
       "ON",
       [](ListReturn& t) {
         t.copies("T4", 2, {0, 1});
         t.print("ON428");
         // ON479 is ticked and still missing from the expected list, like ON428, so a tick alone
         // does not bring a provincial form into this list.
         t.print("ON479");
         t.print("S1");
       },
       {"T1#0 T1-ON", "T4#0 T4", "T4#1 T4"},
       {}},
      {"Manitoba: S1 beside the overseas credit; a slip copy with nothing to print stays out",
       "MB",
       [](ListReturn& t) {
         t.print("S1");
         // This amount is what lets S1 in: the Ontario row ticks S1 without it and S1 stays out.
         t.e->setFieldValue("500", "line6774", "T626");
         t.print("T626");
         t.copies("T4", 3, {0, 2});
       },
       {"T1#0 T1", "S1#0 S1", "T4#0 T4", "T4#2 T4", "T626#0 T626"},
       {}},
      {"Quebec: Quebec pages, S5A's CRA page, YT432 and a multiple-jurisdiction form; schedules left out",
       "QC",
       [](ListReturn& t) {
         t.print("S1");
         // T626 gets the credit but no tick, so S1 goes into the list while T626 itself stays out.
         t.e->setFieldValue("250", "line6774", "T626");
         for (const char* f : {"S2", "S3", "S6", "S8", "S9", "S11", "S13", "S5A", "YT432", "YT428", "AB428MJ"})
           t.print(f);
       },
       {"T1#0 T1-QC", "S1#0 S1-QC", "S5A#0 S5A-1", "YT432#0 YT432", "AB428MJ#0 AB428MJ"},
       {}},
      {"Forms with a message, pages by copy and by command",
       "ON",
       [](ListReturn& t) {
         // The ticks are set in another order than the list expects, T1032 before GST370 and SUM,
         // which shows that the sequence comes from the return and not from the order of filling.
         // T1170 and both MOTOR copies are ticked as well and stay out without a message.
         t.print("T1032");
         t.copies("GST370", 2, {0, 1});
         t.print("T1170");
         t.copies("T1135A", 3, {0, 2});
         t.print("SUM");
         t.print("T183");
         t.e->current().EFileXML = "<reply/>";
         // Together with the reply above, this makes File > Print choose the page T183-R, as the
         // page name test shows. The list must still give plain T183.
         t.e->setFieldValue("2018-05-01", "ReFile", "ID");
         t.childCopies("MOTOR", 2, {0, 1});
         t.childCopies("T1139", 2, {1});
       },
       {"T1#0 T1-ON", "GST370#0 GST370-1", "GST370#1 GST370-1", "SUM#0 SUM", "T1032#0 T1032", "T1135A#0 T1135A-1",
        "T1135A#2 T1135A", "T1139#1 T1139", "T183#0 T183"},
       {print::kPrintGST370, print::kPrintGST370, print::kPrintT1032}},
      {"Pension plans outside Canada stay out; the RRSP and RESP forms go in",
       "ON",
       [](ListReturn& t) {
         for (const char* f : {"RC267", "RC268", "RC269", "T746", "T1043", "T2205", "T1172"}) t.print(f);
       },
       {"T1#0 T1-ON", "T1043#0 T1043", "T1172#0 T1172", "T2205#0 T2205", "T746#0 T746"},
       {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListReturn t;
    // Set before the forms and the list, because the page names depend on it: the same T1 becomes
    // T1-ON, T1-QC or plain T1.
    t.e->currProvince = c.province;
    c.setUp(t);
    EXPECT_EQ(shown(print::printListForCRA(*t.e, 0)), c.list);
    EXPECT_EQ(t.platform.alerts, c.alerts);
  }
}

TEST_F(PrintLists, CraListTakesTheT1PageByTheCondensedPageCount) {
  struct Case {
    const char* province;
    int pageCount;
    const char* page;
  };
  // The count adds a suffix after the province's part of the name: Ontario with 2 gives T1-ON-C5,
  // Manitoba with 1 gives T1-C4. Nothing is ticked in this test, so each row also shows the T1
  // leading the list without a tick.
  const Case cases[] = {
      {"ON", 0, "T1-ON"},    {"ON", 1, "T1-ON-C4"}, {"ON", 2, "T1-ON-C5"}, {"MB", 0, "T1"},
      {"MB", 1, "T1-C4"},    {"MB", 2, "T1-C5"},    {"", 2, "T1-C5"},      {"PE", 1, "T1-PE-C4"},
      // A third condensed page has no T1 page to go with: the full return prints.
      {"ON", 3, "T1-ON"},    {"MB", 4, "T1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + " " + std::to_string(c.pageCount));
    e->currProvince = c.province;
    const auto list = print::printListForCRA(*e, c.pageCount);
    // Stops the test before front() is called, which is undefined on an empty vector.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().form, "T1");
    EXPECT_EQ(list.front().layoutName, c.page);
  }
}

// ---- Print All

TEST_F(PrintLists, AllListTakesEveryCopyToPrintWithTheResidencesProvincialForms) {
  const ListCase cases[] = {
      {"Ontario: T1 and S1 always; Ontario's forms and the multiple-jurisdiction ones, no other province's",
       "ON",
       [](ListReturn& t) {
         // S1 is not ticked here and is still expected, unlike in the list for the CRA. YT432 is
         // ticked and left out because the province is Ontario, while AB428MJ goes in whatever the
         // province. S5A takes its Ontario page here, not S5A-1.
         for (const char* f : {"ON428", "ON-BEN", "AB428", "YT432", "AB428MJ", "S2", "S5A", "S6"}) t.print(f);
         t.copies("T4", 2, {1});
       },
       {"T1#0 T1-ON", "S1#0 S1", "S2#0 S2", "S5A#0 S5A-ON", "S6#0 S6", "ON428#0 ON428", "ON-BEN#0 ON-BEN",
        "T4#1 T4", "AB428MJ#0 AB428MJ"},
       {}},
      {"No province of residence: no provincial form but the multiple-jurisdiction ones",
       "",
       [](ListReturn& t) {
         for (const char* f : {"ON428", "YT432", "BC479", "ON428MJ"}) t.print(f);
       },
       {"T1#0 T1", "S1#0 S1", "ON428MJ#0 ON428MJ"},
       {}},
      {"Yukon: YT428 and YT432, the Yukon pages",
       "YT",
       [](ListReturn& t) {
         for (const char* f : {"YT428", "YT432", "S5A", "SUM"}) t.print(f);
       },
       {"T1#0 T1-YT", "S1#0 S1", "S5A#0 S5A-YT", "YT428#0 YT428", "YT432#0 YT432", "SUM#0 SUM"},
       {}},
      {"Quebec: T1170 only by File > Print; GST370 with its message; child copies and schedules printed",
       "QC",
       [](ListReturn& t) {
         // T1170 is ticked but yields a message instead of an entry; the list for the CRA drops it
         // silently. Its message comes after that of GST370 although it is ticked first, so the
         // messages too follow the return's order.
         t.print("T1170");
         t.copies("GST370", 1, {0});
         t.print("S8");
         // Child copy 1 of MOTOR is expected in this list, whereas the list for the CRA leaves out
         // MOTOR copies that are ticked.
         t.childCopies("MOTOR", 2, {1});
         t.print("T183");
         t.copies("T1135A", 2, {0, 1});
       },
       {"T1#0 T1-QC", "S1#0 S1-QC", "S8#0 S8-QC", "GST370#0 GST370-1", "T1135A#0 T1135A-1", "T1135A#1 T1135A",
        "T183#0 T183", "MOTOR#1 MOTOR"},
       {print::kPrintGST370, print::kPrintT1170}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListReturn t;
    t.e->currProvince = c.province;
    c.setUp(t);
    EXPECT_EQ(shown(print::printListForAll(*t.e)), c.list);
    EXPECT_EQ(t.platform.alerts, c.alerts);
  }
}

TEST_F(PrintLists, PageNamesDifferByCommand) {
  struct Case {
    const char* form;
    const char* province;
    int copy;
    const char* shown;  // File > Print
    const char* cra;
    const char* all;
  };
  // The three names are asked for directly, with no copy ticked, so they don't depend on whether
  // the copy would print. T1135A is asked for copy 1, which has the plain page; the lists above
  // show that copy 0 takes T1135A-1.
  const Case cases[] = {
      {"SUM", "ON", 0, "SUM-ON", "SUM", "SUM"},
      {"GST370", "ON", 0, "GST370-2", "GST370-1", "GST370-1"},
      {"S5A", "ON", 0, "S5A-ON", "S5A-1", "S5A-ON"},
      {"S5A", "AB", 0, "S5A", "S5A-1", "S5A"},
      {"S6", "NU", 0, "S6-NU", "S6-NU", "S6-NU"},
      {"S1", "QC", 0, "S1-QC", "S1-QC", "S1-QC"},
      {"T1135A", "ON", 1, "T1135A", "T1135A", "T1135A"},
      {"T4", "ON", 2, "T4", "T4", "T4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.province);
    e->currProvince = c.province;
    EXPECT_EQ(print::printLayoutName(*e, c.form, c.copy), c.shown);
    EXPECT_EQ(print::pageNameForCRA(*e, c.form, c.copy, 0), c.cra);
    EXPECT_EQ(print::pageNameForAll(*e, c.form, c.copy), c.all);
  }
  // A T183 filed and saved for ReFILE prints its ReFILE page only by itself.
  e->current().EFileXML = "<reply/>";
  e->setFieldValue("2018-05-01", "ReFile", "ID");
  EXPECT_EQ(print::printLayoutName(*e, "T183", 0), "T183-R");
  EXPECT_EQ(print::pageNameForCRA(*e, "T183", 0, 0), "T183");
  EXPECT_EQ(print::pageNameForAll(*e, "T183", 0), "T183");
}

// ---- the barcode rule

struct Built {
  // Counts how often each builder ran, so a test can tell a text that was built again from one
  // that was left in place.
  int returns = 0, statements = 0, t1013 = 0;
};

// The builders keep a reference to the counters, so the Built passed in must outlive them. Each
// writes a recognisable text: the return and the T1013 both use slot 0, the statement slot 2.
// Slots 1 and 3 are written by none of them, so old text there goes away just when the code under
// test clears it.
print::BarcodeBuilders builders(Built& built) {
  print::BarcodeBuilders b;
  b.returnText = [&built](Engine&, print::BarcodeTexts& codes) {
    ++built.returns;
    codes.barcodes[0] = "0008-EOD";
  };
  b.statementTexts = [&built](Engine&, print::BarcodeTexts& codes) {
    ++built.statements;
    codes.barcodes[2] = "statement";
  };
  b.t1013Text = [&built](Engine&, print::BarcodeTexts& codes) {
    ++built.t1013;
    codes.barcodes[0] = "T1013 text";
  };
  return b;
}

// Texts and flags left by an earlier print.
void stale(print::BarcodeTexts& b) {
  // Four slots are filled, more than the builders write, so a rule that merely overwrites its own
  // slots would leave "old 1" and "old 3" behind and fail.
  b.barcodes = {"old 0", "old 1", "old 2", "old 3", "", ""};
  b.barcodeSplit = {true, true, true, true, false, false};
}

TEST_F(PrintLists, BarcodeRuleBuildsOrClearsTheTexts) {
  struct Case {
    const char* name;
    bool reviewed, done;
    const char* month;
    const char* day;
    const char* preBankrupt;
    // Decides whether a pre-bankruptcy return still gets its statement text; it has no say over
    // the return's own text in slot 0.
    print::StatementTexts statements;
    bool built;
    const char* text0;
    const char* text2;
  };
  using enum print::StatementTexts;
  // The return's text needs both review flags and no complete entry date. Month 7 with day 3 stops
  // it even under Always, while month 7 alone does not. The X for a pre-bankruptcy return removes
  // just the statement: under UnlessPreBankrupt the rule still answers true, with slot 2 empty.
  const Case cases[] = {
      {"reviewed and closed with Done", true, true, "", "", "", UnlessPreBankrupt, true, "0008-EOD", "statement"},
      {"not reviewed since the last change", false, true, "", "", "", UnlessPreBankrupt, false, "", ""},
      {"review left open", true, false, "", "", "", Always, false, "", ""},
      {"date of entry into Canada", true, true, "7", "3", "", Always, false, "", ""},
      {"entry month alone", true, true, "7", "", "", UnlessPreBankrupt, true, "0008-EOD", "statement"},
      {"pre-bankruptcy return, list command", true, true, "", "", "X", UnlessPreBankrupt, true, "0008-EOD", ""},
      {"pre-bankruptcy return, File > Print of the T1", true, true, "", "", "X", Always, true, "0008-EOD",
       "statement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three fields are written for each row, empty values included, because the rows share one
    // engine. Otherwise the day 3 of the entry date row would still stand in the row with the
    // month alone and stop its text.
    e->setFieldValue(c.month, "entry_month", "ID");
    e->setFieldValue(c.day, "entry_day", "ID");
    e->setFieldValue(c.preBankrupt, "preBankrupt", "APPENDIX");
    e->current().returnReviewed = c.reviewed;
    e->current().barcodeReviewDone = c.done;
    print::BarcodeTexts codes;
    stale(codes);
    Built built;
    EXPECT_EQ(print::applyBarcodeRule(*e, codes, builders(built), c.statements), c.built);
    EXPECT_EQ(codes.barcodes[0], c.text0);
    EXPECT_EQ(codes.barcodes[1], "");
    EXPECT_EQ(codes.barcodes[2], c.text2);
    EXPECT_EQ(codes.barcodes[3], "");
    // Nothing left from before is drawn as half of a split text.
    for (bool s : codes.barcodeSplit) EXPECT_FALSE(s);
    EXPECT_EQ(built.t1013, 0);
  }
}

// ---- the commands through the print state

struct Commands : PrintLists {
  // Kept across the commands of a test, so what one command leaves in it is what the next one
  // starts from.
  PrintState state;
  Built built;
  // The page count that the condense hook reports. The hook reads it when called, so a test may
  // change it between commands.
  int condensed = 0;
  print::PrintHooks hooks() {
    print::PrintHooks h;
    // Agrees each time, so a print refused in these tests was refused by something else, such as
    // T1013Reviewed being false.
    h.checkReviewed = [] { return true; };
    h.barcodes = builders(built);
    h.condense = [this](Engine&) { return condensed; };
    return h;
  }
  // The barcode rule needs both flags; with either one false it clears the texts instead of
  // building them.
  void reviewedAndDone() {
    e->current().returnReviewed = true;
    e->current().barcodeReviewDone = true;
  }
};

TEST_F(Commands, PrintForCraCondensesThenListsOnTheCondensedT1) {
  e->currProvince = "ON";
  copies("T4", 2, {0, 1});
  reviewedAndDone();
  // Condensing comes before listing: the count of 2 reported here must already be known when the
  // T1's page is chosen, giving T1-ON-C5.
  condensed = 2;
  const auto r = print::preparePrint(*e, PrintRequest::ForCRA, state, hooks());
  ASSERT_TRUE(r);
  EXPECT_EQ(shown(r->copies), (Lines{"T1#0 T1-ON-C5", "T4#0 T4", "T4#1 T4"}));
  EXPECT_EQ(state.pageCount, 2);
  EXPECT_TRUE(state.inPrint && state.printForCRA);
  EXPECT_EQ(r->currPrintForm, "T1");
  EXPECT_EQ(e->currPrintForm, "T1");
  EXPECT_EQ(state.barcodes.barcodes[0], "0008-EOD");
  EXPECT_EQ(built.statements, 1);

  // File > Print of the T1 counts no condensed page and prints the full return.
  e->currForm = "ID";
  // With ID as the current form the T1's page is printed. A single print names its page in
  // layoutName and leaves copies empty, and it sets the count of 2 from the run before back to 0.
  const auto one = print::preparePrint(*e, PrintRequest::Shown, state, hooks());
  ASSERT_TRUE(one);
  EXPECT_EQ(state.pageCount, 0);
  EXPECT_EQ(one->layoutName, "T1-ON");
  EXPECT_FALSE(state.inPrint || state.printForCRA);
  EXPECT_TRUE(one->copies.empty());

  // Print All keeps the count; it writes no condensed page.
  state.pageCount = 2;
  // Differs from the count of 2 on purpose: had Print All called the condense hook, the count
  // would become 1. The T1 page is the full one even though the count is not zero.
  condensed = 1;
  const auto all = print::preparePrint(*e, PrintRequest::All, state, hooks());
  ASSERT_TRUE(all);
  EXPECT_EQ(state.pageCount, 2);
  EXPECT_EQ(all->copies.front().layoutName, "T1-ON");
  EXPECT_TRUE(state.inPrint);
  EXPECT_FALSE(state.printForCRA);
}

TEST_F(Commands, PrintOfT1013ReplacesEveryTextByItsOwn) {
  // Without this flag preparePrint() refuses the T1013.
  e->current().T1013Reviewed = true;
  stale(state.barcodes);
  e->currForm = "T1013";
  const auto r = print::preparePrint(*e, PrintRequest::Shown, state, hooks());
  ASSERT_TRUE(r);
  EXPECT_TRUE(state.inPrintT1013);
  EXPECT_EQ(built.t1013, 1);
  EXPECT_EQ(state.barcodes.barcodes, (std::array<std::string, 6>{"T1013 text", "", "", "", "", ""}));
  for (bool s : state.barcodes.barcodeSplit) EXPECT_FALSE(s);

  // Any other form leaves the texts as they are.
  e->currForm = "T4";
  ASSERT_TRUE(print::preparePrint(*e, PrintRequest::Shown, state, hooks()));
  EXPECT_EQ(state.barcodes.barcodes[0], "T1013 text");
  EXPECT_EQ(built.returns, 0);
}

// ---- the run

PrintRequest listOf(Lines pages) {
  // Builds a request by hand. Forms are given by position, and the fourth entry is copy 1, so five
  // pages make T1, S1, T4 copy 0, T4 copy 1 and T5.
  PrintRequest r;
  r.kind = PrintRequest::All;
  r.inPrint = true;
  const char* forms[] = {"T1", "S1", "T4", "T4", "T5"};
  int i = 0;
  for (const std::string& p : pages) {
    r.copies.push_back({forms[i % 5], i == 3 ? 1 : 0, p});
    ++i;
  }
  return r;
}

TEST_F(Commands, ListRunPrintsEveryEntryInOrderThenEnds) {
  const PrintRequest r = listOf({"T1-ON", "S1", "T4", "T4", "T5"});
  // Set by the test because the hand-made request does not pass through preparePrint(), which
  // otherwise sets it.
  state.inPrint = true;
  ASSERT_TRUE(print::startRun(*e, state, r, [](std::string_view) { return true; }));
  std::vector<std::string> printed;
  // After startRun() the first entry is already current, so the body runs before the first
  // nextEntry(). That call moves on and answers false after the last entry, when the stage becomes
  // Closed. In a list run pageLoaded() answers true, unlike in a single print.
  do {
    ASSERT_EQ(state.stage, PrintState::Stage::Loading);
    EXPECT_EQ(e->currPrintForm, state.current()->form);
    EXPECT_TRUE(print::pageLoaded(state));
    printed.push_back(state.current()->form + "#" + std::to_string(state.current()->copyIndex));
  } while (print::nextEntry(*e, state));
  EXPECT_EQ(printed, (Lines{"T1#0", "S1#0", "T4#0", "T4#1", "T5#0"}));
  EXPECT_EQ(state.stage, PrintState::Stage::Closed);
  // The list and where it ended stay for the next command.
  EXPECT_EQ(state.currPrintIndex, 4);
  EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(Commands, MissingPrintPageIsNamedAndNothingPrints) {
  const PrintRequest r = listOf({"T1-ON", "S1", "T4"});
  state.inPrint = true;
  std::vector<std::string> asked;
  EXPECT_FALSE(print::startRun(*e, state, r, [&](std::string_view page) {
    asked.emplace_back(page);
    return page != "S1";
  }));
  // The pages are checked in order before anything prints, and the check stops at the first one
  // missing, so T4 is never asked for.
  EXPECT_EQ(asked, (Lines{"T1-ON", "S1"}));
  EXPECT_EQ(state.stage, PrintState::Stage::Closed);
  EXPECT_EQ(platform.alerts, (Lines{"The print page S1.htm is missing. Nothing was printed."}));

  // A page gone while the run is under way ends it the same way.
  platform.alerts.clear();
  // With an empty function in place of the check, the same list starts, S1 included; a missing
  // page is then reported through pageMissing().
  ASSERT_TRUE(print::startRun(*e, state, r, {}));
  print::pageMissing(*e, state, "T1-ON");
  EXPECT_EQ(state.stage, PrintState::Stage::Closed);
  EXPECT_EQ(platform.alerts, (Lines{"The print page T1-ON.htm is missing. Nothing was printed."}));
}

TEST_F(Commands, PagesAreLookedForInThePrintFolders) {
  // The process id keeps test runs going on at the same time out of each other's folders; a folder
  // left under the same id is removed first.
  const fs::path dir = fs::temp_directory_path() / ("qbl-printlists-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "user");
  fs::create_directories(dir / "shipped");
  // The unnamed stream is destroyed at the end of the statement, so the file is closed and on disk
  // before it is looked for.
  std::ofstream(dir / "shipped" / "T1-ON.htm") << "<html></html>";
  std::ofstream(dir / "user" / "T2091(IND).htm") << "<html></html>";
  fs::create_directories(dir / "shipped" / "S1.htm");  // a folder is no page
  const auto exists = print::pageExistsIn({(dir / "user").string(), (dir / "shipped").string()});
  EXPECT_TRUE(exists("T1-ON"));
  EXPECT_TRUE(exists("T2091(IND)"));
  EXPECT_FALSE(exists("S1"));
  // Page names are passed without their extension, so a name that already has it is not found.
  EXPECT_FALSE(exists("T1-ON.htm"));
  fs::remove_all(dir);
}

TEST_F(Commands, SinglePrintWaitsForItsPrintAndEndsTheT1013Columns) {
  e->current().T1013Reviewed = true;
  e->currForm = "T1013";
  const auto r = print::preparePrint(*e, PrintRequest::Shown, state, hooks());
  ASSERT_TRUE(r);
  ASSERT_TRUE(print::startRun(*e, state, *r, [](std::string_view) { return true; }));
  // The request's copies are empty for a single print, so startRun() makes one entry out of the
  // request's own page.
  ASSERT_EQ(state.entries.size(), 1u);
  EXPECT_EQ(state.current()->layoutName, "T1013");
  // Its symbols are drawn before the load ends, with the narrow columns.
  const auto plan = print::symbolFor("canvas00", state);
  // Must be asked before pageLoaded(): that call ends the T1013 state, after which the same canvas
  // gets 14 columns instead of 9.
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->columns, 9);
  EXPECT_FALSE(print::pageLoaded(state));
  EXPECT_EQ(state.stage, PrintState::Stage::SingleShown);
  EXPECT_FALSE(state.inPrintT1013);
  EXPECT_EQ(print::symbolFor("canvas00", state)->columns, 14);
  print::endRun(state);
  EXPECT_EQ(state.stage, PrintState::Stage::Closed);
}

// A T1013 print that ends before its page loaded leaves nothing of it behind:
// the next run's symbols get their usual columns.
TEST_F(Commands, AT1013PrintEndingUnprintedLeavesTheNextRunItsColumns) {
  const auto anyPage = [](std::string_view) { return true; };
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so that a row can reach its state, engine and hooks.
    std::function<void(Commands&, const PrintRequest&)> end;
  };
  const Case cases[] = {
      {"cancelled", [](Commands& t, const PrintRequest&) { print::endRun(t.state); }},
      {"its page gone while loading",
       [](Commands& t, const PrintRequest&) { print::pageMissing(*t.e, t.state, "T1013"); }},
      {"its page missing at the start",
       [](Commands& t, const PrintRequest& r) {
         // Starts the same request a second time, over the run already begun, with a check that
         // finds no page.
         EXPECT_FALSE(print::startRun(*t.e, t.state, r, [](std::string_view) { return false; }));
       }},
      {"printed again and refused by its review",
       [](Commands& t, const PrintRequest&) {
         t.e->current().T1013Reviewed = false;
         EXPECT_FALSE(print::preparePrint(*t.e, PrintRequest::Shown, t.state, t.hooks()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so the state is replaced and the review flag set again; the last
    // row leaves that flag false.
    state = PrintState();
    platform.alerts.clear();
    e->current().T1013Reviewed = true;
    e->currForm = "T1013";
    const auto r = print::preparePrint(*e, PrintRequest::Shown, state, hooks());
    ASSERT_TRUE(r);
    ASSERT_TRUE(print::startRun(*e, state, *r, anyPage));
    // Makes sure the flag was on before the row ends the print; without this the check after it
    // could pass with nothing to clear.
    ASSERT_TRUE(state.inPrintT1013);
    c.end(*this, *r);
    EXPECT_FALSE(state.inPrintT1013);

    // The return printed for the CRA next: the T1's symbol as wide as ever.
    reviewedAndDone();
    const auto cra = print::preparePrint(*e, PrintRequest::ForCRA, state, hooks());
    ASSERT_TRUE(cra);
    ASSERT_TRUE(print::startRun(*e, state, *cra, anyPage));
    const auto plan = print::symbolFor("canvas00", state);
    ASSERT_TRUE(plan);
    // Also shows that the T1013's text, which used the same slot 0, has been replaced by the
    // return's.
    EXPECT_EQ(plan->text, "0008-EOD");
    EXPECT_EQ(plan->columns, 14);
  }
}

// ---- the page work's figures

TEST(PrintFigures, CanvasIdsChooseTheTextAndItsMacroSettings) {
  PrintState state;
  state.barcodes.barcodes = {"first half", "second half", "statement", "", "", ""};
  state.barcodes.barcodeSplit = {true, true, false, false, false, false};
  struct Case {
    const char* id;
    bool drawn;
    int entry;
    int segmentIndex, segmentCount;
    bool last;
    bool fileId;
  };
  // The last two characters choose the slot: 00, 01, 10 and 11 give 0, 1, 2 and 3, and "xx" counts
  // as 00. Split texts are numbered 0 and 1 with the second marked last, and carry the file id; an
  // unsplit text has index -1, count 0 and no file id. Slot 3 is empty, so barcode11 draws
  // nothing, and neither do 02, 31 or an id of one character.
  const Case cases[] = {
      {"barcode00", true, 0, 0, -1, false, true}, {"barcode01", true, 1, 1, -1, true, true},
      {"barcode10", true, 2, -1, 0, false, false}, {"barcode11", false, 3, 0, 0, false, false},
      {"barcode02", false, 0, 0, 0, false, false}, {"x0", true, 0, 0, -1, false, true},
      {"xx", true, 0, 0, -1, false, true},         {"0", false, 0, 0, 0, false, false},
      {"barcode31", false, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto plan = print::symbolFor(c.id, state);
    ASSERT_EQ(plan.has_value(), c.drawn);
    // A row that draws nothing ends here, so its remaining expected values are placeholders that
    // are not compared.
    if (!plan) continue;
    EXPECT_EQ(plan->entry, c.entry);
    EXPECT_EQ(plan->text, state.barcodes.barcodes[static_cast<std::size_t>(c.entry)]);
    EXPECT_EQ(plan->segmentIndex, c.segmentIndex);
    EXPECT_EQ(plan->segmentCount, c.segmentCount);
    EXPECT_EQ(plan->lastSegment, c.last);
    EXPECT_EQ(plan->fileId, c.fileId ? std::vector<int>{104} : std::vector<int>{});
    EXPECT_EQ(plan->columns, 14);
  }
}

TEST(PrintFigures, InputWidthsAndPageSetup) {
  // Nine more characters add 45 to the width, from 32 to 77; with the flag set they add 40, from
  // 14 to 54.
  EXPECT_EQ(print::inputWidth(10, false), 77);
  EXPECT_EQ(print::inputWidth(1, false), 32);
  EXPECT_EQ(print::inputWidth(1, true), 14);
  EXPECT_EQ(print::inputWidth(10, true), 54);
  // The flag tells a page printed by itself from one in a list. It enlarges this voucher to 1.05
  // and keeps its first page alone, while for T2125 below it changes nothing.
  const auto voucher = print::pageSetupFor("T7DR(A)", true);
  EXPECT_DOUBLE_EQ(voucher.scale, 1.05);
  EXPECT_TRUE(voucher.firstPageOnly);
  const auto listed = print::pageSetupFor("T7DR(A)", false);
  EXPECT_DOUBLE_EQ(listed.scale, 1.0);
  EXPECT_FALSE(listed.firstPageOnly);
  EXPECT_EQ(listed.top, 18);
  EXPECT_EQ(listed.left, 1);
  EXPECT_FALSE(listed.fitToSheet);  // the items stay where they were placed
  // Every other page is scaled into a quarter inch of border all round.
  for (const bool single : {false, true}) {
    const auto page = print::pageSetupFor("T2125", single);
    EXPECT_TRUE(page.fitToSheet);
    EXPECT_EQ(page.top, 18);
    EXPECT_EQ(page.bottom, 18);
    EXPECT_EQ(page.left, 18);
    EXPECT_EQ(page.right, 18);
    EXPECT_DOUBLE_EQ(page.scale, 1.0);
    EXPECT_FALSE(page.firstPageOnly);
  }
}

// ---- footer lookups

TEST_F(PrintLists, FormNumberOfAPageFollowsProvinceAndPage) {
  struct Case {
    const char* form;
    const char* province;
    int n;
    const char* number;
  };
  // The number can change within one form: T2203 gives 9400-S1 at 6 and 9400-S4 at 13, then its
  // own number again at 14 and 16. A province without a number of its own falls back to the 5000
  // series, as PE does for the T1 although it has its own T1 page.
  const Case cases[] = {
      {"T1", "ON", 2, "5006-R"},           {"T1", "BC", 2, "5010-R"},          {"T1", "AB", 2, "5000-R"},
      {"T1", "PE", 2, "5000-R"},           {"S1", "QC", 4, "5005-S1"},         {"S1", "ON", 4, "5000-S1"},
      {"S6", "NU", 2, "5014-S6"},          {"S6", "MB", 2, "5000-S6"},         {"WS", "QC", 2, "5005-D1"},
      {"MB428", "MB", 6, "5007-A"},        {"MB428", "MB", 8, "5007-C"},
      {"T2091(IND)", "ON", 8, "T2091(IND)WS (17)"},
      {"T2091(IND)", "ON", 11, "T2091(IND)WS (17)"}, {"T2091(IND)", "ON", 2, "T2091(IND) (17)"},
      {"T2203", "ON", 6, "9400-S1"},       {"T2203", "ON", 13, "9400-S4"},     {"T2203", "ON", 14, "T2203 (17)"},
      {"T2203", "ON", 16, "T2203 (17)"},   {"T183", "ON", 2, "T183 E (17)"},   {"T1013", "ON", 2, "T1013 E(17)"},
      {"T10141", "ON", 2, "T1014-1 (17)"}, {"T4", "ON", 2, "T4 (17)"},         {"GST370", "ON", 2, "GST370 (17)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.province + " " + std::to_string(c.n));
    e->currProvince = c.province;
    const FormBase* type = e->current().form(c.form);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(print::formNumberOnPage(*e, *type, c.n), c.number);
  }
}

TEST(PrintFigures, ProvinceNames) {
  // A text that is not a known code comes back unchanged, which covers NR, a name already written
  // out and the empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"ON", "Ontario"},         {"NL", "Newfoundland and Labrador"}, {"YT", "Yukon Territory"},
      {"NT", "Northwest Territories"}, {"MJ", "Multiple Jurisdiction"},   {"NR", "NR"},
      {"Ontario", "Ontario"},    {"", ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(print::provinceName(code), name) << code;
  EXPECT_EQ(print::kRCCode, std::string(10, ' '));
}

}  // namespace
}  // namespace qbl
