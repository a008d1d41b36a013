// Dates, amounts and texts from outside the editor (a return file, last
// year's return, a dependant's own return) meet the editor's rule of their
// field: a date part it refuses leaves that date empty (an open) or as the
// return held it (last year's return, a dependant's own), whole, and named,
// so no date of birth goes out with a year that does not belong to it; an
// amount's separators are judged by those its source declares; a text longer
// than a field takes is cut and named. And no road
// makes more copies of a form than a file keeps.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/validate.h"
#include "files/carryforward.h"
#include "files/family.h"
#include "files/folders.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

const std::string kTremblay = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16";

// The file with the first occurrence of `from` replaced.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool names(const std::vector<std::string>& alerts, const std::string& heading, const std::string& place) {
  for (const std::string& a : alerts)
    if (a.find(heading) != std::string::npos && a.find("\n" + place + "\n") != std::string::npos) return true;
  return false;
}

// A road into a return the preparer works on names the field in the form's
// words, with the text refused.
bool namesInWords(const std::vector<std::string>& alerts, const std::string& heading, const std::string& words,
                  const std::string& text) {
  for (const std::string& a : alerts)
    if (a.find(heading) != std::string::npos && a.find("\n" + words + ": \"" + text + "\"") != std::string::npos)
      return true;
  return false;
}

// A dependant's own return as the return list has it.
ReturnAttr samRow(const std::string& year, const std::string& firstName = "Sam") {
  ReturnAttr row = dependantRow();
  row.firstName = firstName;
  row.DOB_year = year;
  return row;
}

// A year of birth each road reads: the taxpayer's in ID and the first
// dependant's in S5A of last year's file, and the dependant's own return.
TEST(OutsideRules, AYearOfBirthTheEditorRefusesLeavesItsDateEmptyOnEveryRoad) {
  const std::string fixture = readAll(kTremblay);
  ASSERT_FALSE(fixture.empty());
  const char* cases[] = {"nan", "inf", "fifty", "1e400", "-5", "99999", "1980.5", "1980", "0999", "2017"};
  ScratchDir dir;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Program editor;
    FieldData& typed = editor.field("ID", "DOB_year");
    const bool taken = editor->enterValue(typed, text).accepted;
    const std::string shown = typed.dispValue;

    std::string file = replacedOnce(fixture, fieldXml("DOB_year", "1970"), fieldXml("DOB_year", text));
    file = replacedOnce(file, fieldXml("chart2_year", "2005"), fieldXml("chart2_year", text));
    const std::string path = dir.file("Tremblay.X16");
    writeAll(path, file);

    // The return file.
    Program opened;
    files::WorkBook book(*opened);
    ASSERT_TRUE(book.openTaxFile(path, false));
    // Last year's return carried forward.
    Program carried;
    CarryForward cf(*carried);
    cf.choosePerson = [](const std::string&, const std::string&, const std::string&) { return 1; };
    ASSERT_TRUE(cf.getTaxpayer(path));
    // The dependant's own return refreshing the copy that names it.
    Program refreshed;
    startDependant(refreshed);
    refreshDependants(*refreshed, {samRow(text)});

    struct Road {
      const char* name;
      Program& p;
      const char* heading;
      const char* form;  // where the year went
      const char* year;
      const char* month;
      const char* day;
      const char* place;
      // A refused value leaves what the copy held (named in words), here
      // this date.
      const char* words = nullptr;
      std::array<const char*, 3> held = {"", "", ""};
    };
    const Road roads[] = {
        {"file: ID", opened, "in the file could not be read", "ID", "DOB_year", "DOB_month", "DOB_day",
         "ID DOB_year"},
        {"file: S5A", opened, "in the file could not be read", "S5A", "chart2_year", "chart2_month", "chart2_day",
         "S5A (1) chart2_year"},
        {"carry-forward: ID", carried, "in last year's return could not be read", "ID", "DOB_year", "DOB_month",
         "DOB_day", "ID DOB_year", "Date of birth: year (ID)"},
        {"carry-forward: S5A", carried, "in last year's return could not be read", "S5A", "chart2_year",
         "chart2_month", "chart2_day", "S5A (1) chart2_year", "Date of birth: year (S5A (1))"},
        {"dependant's return", refreshed, "in a dependant's return could not be read", "S5A", "chart2_year",
         "chart2_month", "chart2_day", "S5A (1) chart2_year", "Date of birth: year (S5A (1))", {"2005", "09", "01"}},
    };
    for (const Road& r : roads) {
      SCOPED_TRACE(r.name);
      if (taken) {
        EXPECT_EQ(r.p.disp(r.form, r.year), shown);
        EXPECT_FALSE(names(r.p.platform.alerts, r.heading, r.place)) << joined(r.p.platform.alerts);
        continue;
      }
      if (r.words) {
        // The date as the copy held it (Sam's, or none on a return just
        // started), not a month and day without a year; the year named.
        EXPECT_EQ(r.p.disp(r.form, r.year), r.held[0]);
        EXPECT_EQ(r.p.disp(r.form, r.month), r.held[1]);
        EXPECT_EQ(r.p.disp(r.form, r.day), r.held[2]);
        EXPECT_TRUE(namesInWords(r.p.platform.alerts, r.heading, r.words, text)) << joined(r.p.platform.alerts);
        continue;
      }
      // The whole date is left empty and named, not a month and day without a year.
      EXPECT_EQ(r.p.disp(r.form, r.year), "");
      EXPECT_EQ(r.p.disp(r.form, r.month), "");
      EXPECT_EQ(r.p.disp(r.form, r.day), "");
      EXPECT_TRUE(names(r.p.platform.alerts, "Values " + std::string(r.heading), r.place))
          << joined(r.p.platform.alerts);
    }
    if (!taken) {
      // The date of birth is asked for again before any review or filing.
      TaxpayerGuard shownReturn(opened->currTaxpayer, 0);
      EXPECT_FALSE(checkID(*opened));
      EXPECT_EQ(opened->lastRefusal, "Please enter your date of birth.");
      EXPECT_FALSE(opened->saved) << "the return is not the whole file";
    }
    // The spouse's date in the same file is read as it was.
    EXPECT_EQ(opened.disp("ID", "DOB_year", 0, 1), "1972");
  }
}

// A text longer than the editor takes (65,536 bytes) is cut between two
// characters and named on every road; the file is read, not refused.
TEST(OutsideRules, ALongTextIsCutAndNamedOnEveryRoad) {
  std::string longName;
  while (longName.size() < kMaxFieldText + 100) longName += "\xC3\xA9";  // é
  std::string expected = longName.substr(0, kMaxFieldText);  // 65,536 bytes: whole characters
  ASSERT_EQ(expected.size() % 2, 0u);

  Program editor;
  EXPECT_FALSE(editor->enterValue(editor.field("ID", "first_name"), longName).accepted);

  ScratchDir dir;
  std::string file = replacedOnce(readAll(kTremblay), fieldXml("first_name", "Avery"), fieldXml("first_name", longName));
  file = replacedOnce(file, fieldXml("chart2_first_name", "Sam"), fieldXml("chart2_first_name", longName));
  const std::string path = dir.file("Tremblay.X16");
  writeAll(path, file);

  Program opened;
  files::WorkBook book(*opened);
  ASSERT_TRUE(book.openTaxFile(path, false));
  EXPECT_EQ(opened.disp("ID", "first_name"), expected);
  EXPECT_EQ(opened.disp("S5A", "chart2_first_name"), expected);
  EXPECT_EQ(opened.disp("ID", "last_name"), "Tremblay") << "the rest of the file is read";
  ASSERT_EQ(opened.platform.alerts.size(), 1u);
  EXPECT_NE(opened.platform.alerts[0].find("Texts in the file were longer than 65536 bytes and were cut:\n"
                                           "ID first_name\nS5A (1) chart2_first_name\n"),
            std::string::npos)
      << opened.platform.alerts[0];
  EXPECT_FALSE(opened->saved);
  // What was cut is what the next save keeps.
  const std::string saved = dir.file("Saved.X17");
  ASSERT_TRUE(book.saveTaxFileLocal(saved));
  Program reopened;
  ASSERT_TRUE(files::openReturnFile(*reopened, saved).ok);
  EXPECT_TRUE(reopened.platform.alerts.empty());
  EXPECT_EQ(differences(picture(*opened), picture(*reopened)), "");

  Program carried;
  CarryForward cf(*carried);
  cf.choosePerson = [](const std::string&, const std::string&, const std::string&) { return 1; };
  ASSERT_TRUE(cf.getTaxpayer(path));
  EXPECT_EQ(carried.disp("ID", "first_name"), expected);
  EXPECT_EQ(carried.disp("S5A", "chart2_first_name"), expected);
  EXPECT_TRUE(names(carried.platform.alerts, "Texts in last year's return were longer than 65536 bytes and were cut:",
                    "First name and initial (ID)"))
      << joined(carried.platform.alerts);

  Program refreshed;
  startDependant(refreshed);
  EXPECT_TRUE(refreshDependants(*refreshed, {samRow("2005", longName)}));
  EXPECT_EQ(refreshed.disp("S5A", "chart2_first_name"), expected);
  ASSERT_EQ(refreshed.platform.alerts.size(), 1u);
  EXPECT_EQ(refreshed.platform.alerts[0],
            "A text in a dependant's return was longer than 65536 bytes and was cut:\nFirst name (S5A (1))\n"
            "Please enter the value yourself where it applies.");
}

// Amounts written against the separators their file declares: "," decimal,
// "." grouping. One that does not fit them ("52,000.00") would read as 52.00:
// it is left empty and named; those that fit read as written.
TEST(OutsideRules, AnAmountThatDoesNotFitItsFilesSeparatorsIsNamed) {
  const std::string file = returnFileHead() +
                           "<file decimalSep=\",\" groupSep=\".\"><return><efileResults/><attachments/>"
                           "<interviewFlag/><interviewPage/><form name=\"T4\"><formData index=\"1\">" +
                           fieldXml("box14", "52,000.00") + fieldXml("box22", "8.100,00") +
                           "</formData></form><form name=\"CARRY\" inUse=\"Y\"><formData index=\"1\">" +
                           fieldXml("RRSP1", "1,500.00") + fieldXml("HBPRepay", "1.500,50") +
                           "</formData></form></return></file>";
  ScratchDir dir;
  const std::string path = dir.file("Comma.X17");
  writeAll(path, file);
  Program p;
  files::WorkBook book(*p);
  ASSERT_TRUE(book.openTaxFile(path, false));
  EXPECT_EQ(p.disp("T4", "box14"), "");
  EXPECT_EQ(p.disp("T4", "box22"), "8,100.00");
  EXPECT_EQ(p.disp("CARRY", "RRSP1"), "");
  EXPECT_EQ(p.disp("CARRY", "HBPRepay"), "1,500.50");
  EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Amounts in the file could not be read and were left "
                                                        "empty:\nT4 (1) box14\nCARRY RRSP1\nThe return is not the "
                                                        "whole file: save it under another name to keep the file "
                                                        "as it is."});
  EXPECT_FALSE(p->saved);
}

// Whether an alert under `heading` names `place` on a line of its own.
bool namesLine(const std::vector<std::string>& alerts, const std::string& heading, const std::string& place) {
  for (const std::string& a : alerts)
    if (a.find(heading) != std::string::npos &&
        (a.find("\n" + place + "\n") != std::string::npos || a.ends_with("\n" + place)))
      return true;
  return false;
}

// Whether an alert under `heading` has a line that starts with `start`.
bool namesLineStarting(const std::vector<std::string>& alerts, const std::string& heading, const std::string& start) {
  for (const std::string& a : alerts)
    if (a.find(heading) != std::string::npos && a.find("\n" + start) != std::string::npos) return true;
  return false;
}

// Sam's own return, "." decimals and the group separator it declares, holding
// one amount as his net income and as last year's RRSP deduction to carry.
std::string samsFile(const std::string& groupSep, const std::string& amount) {
  return returnFileHead() + "<file decimalSep=\".\" groupSep=\"" + groupSep +
         "\"><return><efileResults/><attachments/><interviewFlag/><interviewPage/>"
         "<form name=\"ID\"><formData index=\"1\">" +
         fieldXml("SIN", "345678908") + fieldXml("first_name", "Sam") + fieldXml("last_name", "Tremblay") +
         fieldXml("DOB_year", "2005") + fieldXml("DOB_month", "09") + fieldXml("DOB_day", "01") +
         "</formData></form><form name=\"T1\"><formData index=\"1\">" + fieldXml("line236", amount) +
         "</formData></form><form name=\"CARRY\" inUse=\"Y\"><formData index=\"1\">" +
         fieldXml("RRSP1", amount) + fieldXml("RRSP3", amount) + "</formData></form></return></file>";
}

// A comma that is no group separator ("62500,50" as a decimal comma) would
// be dropped and make another figure. Typed, opened, carried forward or
// refreshed from a dependant's return, an amount gets one verdict for the
// same declared separators: the editor judges with the program's, the other
// roads with their file's, whatever the program's are.
TEST(OutsideRules, AnAmountsSeparatorsGiveOneVerdictOnEveryRoad) {
  struct Case {
    const char* text;
    const char* groupSep;  // the editor's, or the file's
    double taken;          // -1: refused
  };
  const Case cases[] = {
      {"62500,50", ",", -1},        {"1.234,56", ",", -1},     {"1,5", ",", -1},
      {"52,000", ",", 52000},       {"1,234.56", ",", 1234.56}, {"52,000.50", ",", 52000.50},
      {"62500,50", "", -1},         {"1.234,56", "", -1},      {"1,5", "", -1},
      {"52,000", "", -1},           {"1,234.56", "", -1},      {"52,000.50", "", -1},
      {"52000.50", "", 52000.50},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " grouped by \"" + c.groupSep + "\"");
    const bool taken = c.taken >= 0;

    Program editor({}, c.groupSep, ".");
    editor->tp(0).addForm("CARRY");
    const EntryResult typed = editor->enterValue(editor.field("CARRY", "RRSP1"), c.text);
    EXPECT_EQ(typed.accepted, taken) << typed.message;
    // The refusal says which mark the decimals take.
    if (!taken) EXPECT_NE(typed.message.find("decimal separator is \".\""), std::string::npos) << typed.message;

    const std::string path = dir.file("Sam.X17");
    writeAll(path, samsFile(c.groupSep, c.text));
    // The program groups by "," on the roads from outside.
    Program opened;
    files::WorkBook book(*opened);
    ASSERT_TRUE(book.openTaxFile(path, false));
    Program carried;
    CarryForward cf(*carried);
    ASSERT_TRUE(cf.getTaxpayer(path));
    Program refreshed;
    startDependant(refreshed);
    refreshDependants(*refreshed, readReturnRows(*refreshed, path, "Sam.X17", "", ""));

    struct Road {
      const char* name;
      Program& p;
      const char* form;
      const char* field;
      const char* heading;
      const char* place;
      bool inWords = false;  // the field left as it was, named in the form's words
    };
    const Road roads[] = {
        {"editor", editor, "CARRY", "RRSP1", nullptr, nullptr},
        {"file", opened, "CARRY", "RRSP1", "in the file could not be read", "CARRY RRSP1"},
        {"carry-forward", carried, "CARRY", "RRSP1", "in last year's return could not be read",
         "Unused RRSP/PRPP contributions from earlier years (CARRY): \"", true},
        {"dependant's return", refreshed, "S5A", "chart2_net_income", "in a dependant's return could not be read",
         "Dependant's net income (S5A (1)): \"", true},
    };
    const auto names = [](const Road& r) {
      return r.inWords ? namesLineStarting(r.p.platform.alerts, r.heading, r.place)
                       : namesLine(r.p.platform.alerts, r.heading, r.place);
    };
    for (const Road& r : roads) {
      SCOPED_TRACE(r.name);
      if (taken) {
        EXPECT_EQ(r.p->getNum(r.field, r.form, 0, 0), c.taken);
        if (r.heading) EXPECT_FALSE(names(r)) << joined(r.p.platform.alerts);
        continue;
      }
      // Nothing held there before: empty, as a road that leaves the field.
      EXPECT_EQ(r.p.disp(r.form, r.field), "");
      if (r.heading) EXPECT_TRUE(names(r)) << joined(r.p.platform.alerts);
    }
  }
}

// Avery's return names Sam as a dependant born 2010-01-01 with a net income
// of 100.00; Sam's own return, which refreshes that copy on the open, holds
// a 30 February and "52000,00", and a first name that did change. What his
// return gets wrong leaves Avery's copy as it was, in the window and in the
// file written back; what it gets right is written.
TEST(OutsideRules, ADependantsRefusedValuesLeaveTheParentsFileAsItWas) {
  ScratchDir dir;
  const std::string parentPath = dir.file("Avery.X17");
  {
    Program avery;
    files::WorkBook book(*avery);
    avery.type("ID", "first_name", "Avery");
    avery.type("ID", "last_name", "Tremblay");
    avery.type("ID", "SIN", "123-456-782");
    avery->tp(0).addForm("S5A");
    for (const auto& [name, text] : {std::pair{"fileName", "Sam.X17"}, {"chart2_SIN", "345-678-908"},
                                      {"chart2_first_name", "Sam"}, {"chart2_last_name", "Tremblay"},
                                      {"chart2_year", "2010"}, {"chart2_month", "01"}, {"chart2_day", "01"},
                                      {"chart2_net_income", "100.00"}})
      avery->setFieldValue(text, name, "S5A", 0, 0);
    ASSERT_TRUE(book.saveTaxFileLocal(parentPath));
  }
  const auto samsReturn = [&](const std::string& firstName) {
    writeAll(dir.file("Sam.X17"),
             returnFileHead() +
                 "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
                 "<interviewPage/><form name=\"ID\"><formData index=\"1\">" +
                 fieldXml("SIN", "345678908") + fieldXml("first_name", firstName) +
                 fieldXml("last_name", "Tremblay") + fieldXml("DOB_year", "2010") + fieldXml("DOB_month", "02") +
                 fieldXml("DOB_day", "30") + fieldXml("parent1_SIN", "123456782") +
                 "</formData></form><form name=\"T1\"><formData index=\"1\">" + fieldXml("line236", "52000,00") +
                 "</formData></form></return></file>");
  };
  const auto openThroughTheList = [&](Program& p) {
    files::WorkBook book(*p);
    book.Workbook_Open();
    p.platform.texts[ReturnFolders::kReturnFolderKey] = dir.path.string();
    book.loadReturnList();
    ASSERT_TRUE(book.openListedReturn("Avery.X17", true).value_or(false));
  };
  const auto heldAsItWas = [](Program& p) {
    EXPECT_EQ(p.disp("S5A", "chart2_year"), "2010");
    EXPECT_EQ(p.disp("S5A", "chart2_month"), "01");
    EXPECT_EQ(p.disp("S5A", "chart2_day"), "01");
    EXPECT_EQ(p.disp("S5A", "chart2_net_income"), "100.00");
  };
  const std::string heading = "in a dependant's return could not be read:";
  const std::string day = "Date of birth: day (S5A (1)): \"30\" could not be read; the date was left as it was";
  const std::string income =
      "Dependant's net income (S5A (1)): \"52000,00\" could not be read; the field was left as it was";

  {
    SCOPED_TRACE("nothing right to take");
    samsReturn("Sam");
    const std::string before = readAll(parentPath);
    Program p;
    openThroughTheList(p);
    heldAsItWas(p);
    EXPECT_TRUE(namesLine(p.platform.alerts, heading, day)) << joined(p.platform.alerts);
    EXPECT_TRUE(namesLine(p.platform.alerts, heading, income)) << joined(p.platform.alerts);
    EXPECT_EQ(readAll(parentPath), before) << "nothing is written back";
  }
  {
    SCOPED_TRACE("a new first name");
    samsReturn("Samuel");
    Program p;
    openThroughTheList(p);
    heldAsItWas(p);
    EXPECT_EQ(p.disp("S5A", "chart2_first_name"), "Samuel");
    EXPECT_TRUE(namesLine(p.platform.alerts, heading, income)) << joined(p.platform.alerts);
    // The file as written back.
    Program reopened;
    ASSERT_TRUE(files::openReturnFile(*reopened, parentPath).ok);
    heldAsItWas(reopened);
    EXPECT_EQ(reopened.disp("S5A", "chart2_first_name"), "Samuel");
  }
}

// A valid SIN made from a number: eight digits and their check digit.
std::string sinOf(int n) {
  std::string digits = std::to_string(100000000 + n * 10).substr(0, 8) + "0";
  digits.back() = static_cast<char>('0' + mod10(digits));
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 3);
}

// Last year's 1,005 dependants: 1,000 copies are made, the 5 left over are
// named when they arrive, and what was made saves and opens as it is.
TEST(OutsideRules, CarryForwardMakesNoCopyPastTheLimit) {
  const std::string fixture = readAll(kTremblay);
  const std::size_t named = fixture.find("name=\"S5A\"><formData");
  ASSERT_NE(named, std::string::npos);
  const std::size_t first = fixture.rfind("<form", named);
  const std::size_t end = fixture.find("</form>", first);
  std::string copies;
  for (int i = 1; i <= 1005; ++i)
    copies += "<formData index=\"" + std::to_string(i) + "\">" + fieldXml("chart2_SIN", sinOf(i)) +
              fieldXml("chart2_first_name", "Child") + fieldXml("chart2_last_name", "N" + std::to_string(i)) +
              fieldXml("chart2_year", "2005") + fieldXml("chart2_month", "09") + fieldXml("chart2_day", "01") + "</formData>";
  const std::string file = fixture.substr(0, first) + "<form name=\"S5A\">" + copies + fixture.substr(end);
  ScratchDir dir;
  const std::string path = dir.file("Many.X16");
  writeAll(path, file);

  Program p;
  files::WorkBook book(*p);
  CarryForward cf(*p);
  cf.choosePerson = [](const std::string&, const std::string&, const std::string&) { return 1; };
  ASSERT_TRUE(cf.getTaxpayer(path));
  ASSERT_EQ(p->tp(0).form("S5A")->copyCount(), kMaxMultiCopies);
  EXPECT_EQ(p.disp("S5A", "chart2_last_name", 999), "N1000");
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  EXPECT_EQ(p.platform.alerts[0],
            "Only the first 1000 copies of S5A were made: 5 more in last year's return were left out.");

  const std::string saved = dir.file("Many.X17");
  ASSERT_TRUE(book.saveTaxFileLocal(saved));
  Program reopened;
  ASSERT_TRUE(files::openReturnFile(*reopened, saved).ok);
  EXPECT_TRUE(reopened.platform.alerts.empty()) << joined(reopened.platform.alerts);
  EXPECT_EQ(reopened->tp(0).form("S5A")->copyCount(), kMaxMultiCopies);
  // The dependants as carried. (Figures of the provincial form computed from
  // them are left out here: they are computed again on open, also with two
  // dependants.)
  const auto dependants = [](const Engine& e) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : picture(e))
      if (key.find("/S5A#") != std::string::npos) out.emplace(key, value);
    return out;
  };
  EXPECT_EQ(differences(dependants(*p), dependants(*reopened)), "");
}

}  // namespace
}  // namespace qbl::filestest
