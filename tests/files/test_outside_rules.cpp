// Dates and texts from outside the editor (a return file, last year's return,
// a dependant's own return) meet the editor's rule of their field: a date part
// it refuses leaves that date empty and named, so no date of birth goes out
// without its year; a text longer than a field takes is cut and named. And no
// road makes more copies of a form than a file keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/validate.h"
#include "files/carryforward.h"
#include "files/family.h"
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
    };
    const Road roads[] = {
        {"file: ID", opened, "in the file could not be read", "ID", "DOB_year", "DOB_month", "DOB_day",
         "ID DOB_year"},
        {"file: S5A", opened, "in the file could not be read", "S5A", "chart2_year", "chart2_month", "chart2_day",
         "S5A (1) chart2_year"},
        {"carry-forward: ID", carried, "in last year's return could not be read", "ID", "DOB_year", "DOB_month",
         "DOB_day", "ID DOB_year"},
        {"carry-forward: S5A", carried, "in last year's return could not be read", "S5A", "chart2_year",
         "chart2_month", "chart2_day", "S5A (1) chart2_year"},
        {"dependant's return", refreshed, "in a dependant's return could not be read", "S5A", "chart2_year",
         "chart2_month", "chart2_day", "S5A (1) chart2_year"},
    };
    for (const Road& r : roads) {
      SCOPED_TRACE(r.name);
      if (taken) {
        EXPECT_EQ(r.p.disp(r.form, r.year), shown);
        EXPECT_FALSE(names(r.p.platform.alerts, r.heading, r.place)) << joined(r.p.platform.alerts);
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
                    "ID first_name"))
      << joined(carried.platform.alerts);

  Program refreshed;
  startDependant(refreshed);
  EXPECT_TRUE(refreshDependants(*refreshed, {samRow("2005", longName)}));
  EXPECT_EQ(refreshed.disp("S5A", "chart2_first_name"), expected);
  ASSERT_EQ(refreshed.platform.alerts.size(), 1u);
  EXPECT_EQ(refreshed.platform.alerts[0],
            "A text in a dependant's return was longer than 65536 bytes and was cut:\nS5A (1) chart2_first_name\n"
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
