// Amounts in a return file that the editor would refuse: the reader takes
// what the editor takes and nothing else, so a value the editor took always
// reopens, while 1e400 or 5,000 digits can't become the largest double or
// infinity. Such a value is left empty and named in the open's alert; the
// rest of the file is read, and what the values feed equals a recompute.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "efile/reader.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

std::string templateHead() {
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  return t.substr(0, t.find("<file "));
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// A return of T4 slips: each a box 14 as given, the first also a box 22.
std::string returnOfSlips(const std::vector<std::string>& box14) {
  std::string text = "<return><efileResults/><attachments/><interviewFlag/><interviewPage/><form name=\"T4\">";
  for (std::size_t i = 0; i < box14.size(); ++i) {
    text += "<formData index=\"" + std::to_string(i + 1) + "\"><field name=\"box14\" type=\"0\">" +
            escaped(box14[i]) + "</field>";
    if (i == 0) text += "<field name=\"box22\" type=\"0\">9,000.00</field>";
    text += "</formData>";
  }
  return text + "</form></return>";
}

std::string fileOf(const std::vector<std::vector<std::string>>& returns) {
  std::string text = templateHead() + "<file decimalSep=\".\" groupSep=\",\">";
  for (const auto& r : returns) text += returnOfSlips(r);
  return text + "</file>";
}

// 309 digits that read back as the largest double.
std::string dblMax() {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", std::numeric_limits<double>::max());
  return text;
}

constexpr const char* kWholeNote =
    "\nThe return is not the whole file: save it under another name to keep the file as it is.";

TEST(UnreadAmounts, TheReaderTakesWhatTheEditorTakes) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"beyond a double", "1e400"},
      {"5,000 digits", std::string(5000, '9')},
      {"17 significant digits", "12345678901234567"},
      {"an exponent", "1e3"},
      {"infinity", "inf"},
      {"not a number", "nan"},
      {"not a number, capitals", "NaN"},
      {"letters", "abc"},
      {"minus zero", "-0"},
      {"a point alone", "."},
      {"grouped", "52,000.00"},
      {"cents", "99999999.99"},
      {"no cents", "1200"},
      {"negative", "-52,000.00"},
      {"400 nines", std::string(400, '9')},
      {"a word", "fifty"},
      {"20 digits", "12345678901234567890"},
      {"21 digits, a double exactly", "100000000000000000000"},
      {"the largest double written out", dblMax()},
      {"13 digits", "9,999,999,999,999.99"},
      {"14 digits", "10,000,000,000,000.00"},
  };
  // The editor's verdict on each text, typed into box 14.
  Program editor;
  FieldData& typed = editor.field("T4", "box14");
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntryResult entry = editor->enterValue(typed, c.text);
    const std::string editorShows = typed.dispValue;
    editor->enterValue(typed, "");

    const std::string path = dir.file("slips.X17");
    writeAll(path, fileOf({{c.text, "1,200.00"}}));
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.openTaxFile(path));
    // Everything else of the file is read either way.
    EXPECT_EQ(p.disp("T4", "box22", 0), "9,000.00");
    EXPECT_EQ(p.disp("T4", "box14", 1), "1,200.00");
    if (entry.accepted) {
      EXPECT_EQ(p.disp("T4", "box14", 0), editorShows);
      EXPECT_TRUE(p.platform.alerts.empty());
      EXPECT_TRUE(p->saved);
    } else {
      EXPECT_EQ(p.disp("T4", "box14", 0), "");
      EXPECT_EQ(p.disp("T1", "line101"), "1,200.00");
      EXPECT_EQ(p.platform.alerts,
                std::vector<std::string>{"An amount in the file could not be read and was left empty:\nT4 (1) box14" +
                                         std::string(kWholeNote)});
      // Not the file: nothing saves the shorter return over it unasked.
      EXPECT_FALSE(p->saved);
    }
    // Nothing filed is out of range.
    for (const efile::RecordLine& l : efile::efileRecord(*p)) {
      EXPECT_EQ(l.value.find("inf"), std::string::npos) << l.code << " " << l.value;
      EXPECT_EQ(l.value.find("nan"), std::string::npos) << l.code << " " << l.value;
      EXPECT_LT(l.value.size(), 20u) << l.code;
    }
    EXPECT_EQ(p->recalculateAll(), 0);
  }
}

TEST(UnreadAmounts, TheAlertNamesTheFirstTenWithTheirReturn) {
  ScratchDir dir;
  const std::string path = dir.file("couple.X17");
  std::vector<std::string> mine(11, "1e400");
  mine[3] = "150.00";
  writeAll(path, fileOf({mine, {"300.00", "inf"}}));
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  EXPECT_EQ(p.platform.alerts[0],
            "Amounts in the file could not be read and were left empty:\n"
            "T4 (1) box14\nT4 (2) box14\nT4 (3) box14\nT4 (5) box14\nT4 (6) box14\nT4 (7) box14\nT4 (8) box14\n"
            "T4 (9) box14\nT4 (10) box14\nT4 (11) box14\nand 1 more." +
                std::string(kWholeNote));
  EXPECT_EQ(p.disp("T1", "line101", 0, 0), "150.00");
  EXPECT_EQ(p.disp("T1", "line101", 0, 1), "300.00");

  // The spouse's own, named as such.
  writeAll(path, fileOf({{"150.00"}, {"300.00", "1e400"}}));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.platform.alerts, std::vector<std::string>{"An amount in the file could not be read and was left "
                                                        "empty:\nT4 (2) box14 of the spouse's return" +
                                                        std::string(kWholeNote)});
}

// tests/files/data/bad_amounts.X17 holds, in entered boxes of four T4 slips and
// of CARRY, a negative amount where the editor takes none, 1e400, 400 nines,
// nan, a word, 20 digits and 21 digits: each is left empty and named in the
// open's one alert, and every figure is the one the file without them gives
// (line 101 is 18,500 alone, the tax withheld 10,000, the tuition 3,500).
TEST(UnreadAmounts, ABadAmountsFileOpensWithoutThem) {
  const std::string bad = readAll(std::string(QBL_TEST_DATA_DIR) + "/../files/data/bad_amounts.X17");
  ASSERT_FALSE(bad.empty());
  // The same file without the refused values.
  std::string good = bad;
  for (const std::string value : {std::string("-52,000.00"), std::string("1e400"), std::string(400, '9'),
                                  std::string("nan"), std::string("fifty"), std::string("12345678901234567890"),
                                  std::string("100,000,000,000,000,000,000.00"), std::string("-4,500.00")}) {
    const std::string text = "\">" + value + "</field>";
    const std::size_t at = good.find(text);
    ASSERT_NE(at, std::string::npos) << value;
    const std::size_t start = good.rfind("<field ", at);
    good.erase(start, at + text.size() - start);
  }
  ScratchDir dir;
  writeAll(dir.file("good.X17"), good);
  Program expected;
  ASSERT_TRUE(files::openReturnFile(*expected, dir.file("good.X17")).ok);
  ASSERT_TRUE(expected.platform.alerts.empty()) << expected.platform.alerts[0];

  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, std::string(QBL_TEST_DATA_DIR) + "/../files/data/bad_amounts.X17").ok);
  EXPECT_EQ(p.platform.alerts,
            std::vector<std::string>{"Amounts in the file could not be read and were left empty:\nT4 (1) box14\n"
                                     "T4 (2) box16\nT4 (2) box18\nT4 (3) box14\nT4 (3) box22\nT4 (4) box14\n"
                                     "T4 (4) box22\nCARRY RRSP1" +
                                     std::string(kWholeNote)});
  EXPECT_EQ(differences(picture(*expected), picture(*p)), "");
  EXPECT_EQ(p.disp("T1", "line101"), "18,500.00");
  EXPECT_EQ(p.disp("T1", "line437"), "10,000.00");
  EXPECT_EQ(p.disp("CARRY", "federalTuition1"), "3,500.00");
  EXPECT_EQ(p->recalculateAll(), 0);
  EXPECT_FALSE(p->saved);
}

// What a value of a file feeds is computed when the file opens: text in an
// allocation to Alberta that reads as no amount leaves the Alberta forms as
// a recompute has them, whether the reader takes the text (".") or leaves
// it out ("abc").
TEST(UnreadAmounts, WhatAnAllocationFeedsIsComputedOnOpen) {
  ScratchDir dir;
  const std::string path = dir.file("mj.X17");
  {
    Program p;
    p.type("ID", "single", "X");
    p.type("ID", "DOB_year", "1977");
    p.type("ID", "dec31_province", "ON");
    p.type("ID", "self_employ_province", "MJ");
    p->tp(0).addForm("T2125");
    p.type("T2125", "part1", "X");
    p.type("T2125", "line_A", "60000");
    p->tp(0).addForm("T2203");
    p.type("T2203", "column2_ON", "20000");
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  const std::string saved = readAll(path);
  const std::string ontario = "<field name=\"column2_ON\" type=\"0\">20,000.00</field>";
  ASSERT_NE(saved.find(ontario), std::string::npos);
  struct Case {
    const char* text;
    bool read;
  };
  // A minus zero is a number, as the editor takes it.
  const Case cases[] = {{".", true}, {"0", true}, {"abc", false}, {"NaN", false}, {"-0", true}, {"-0.00", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = saved;
    text.insert(text.find(ontario) + ontario.size(),
                std::string("<field name=\"column2_AB\" type=\"0\">") + c.text + "</field>");
    writeAll(path, text);
    Program q;
    ASSERT_TRUE(files::openReturnFile(*q, path).ok);
    EXPECT_EQ(q.platform.alerts.empty(), c.read);
    EXPECT_EQ(q->formVisible(0, "AB428MJ"), c.read);
    if (c.read) EXPECT_EQ(q.disp("AB428MJ", "line28"), "100.0000%");
    EXPECT_EQ(q.disp("T1", "line428"), "1,560.62");
    EXPECT_EQ(q->recalculateAll(), 0);
  }
}

}  // namespace
}  // namespace qbl::filestest
