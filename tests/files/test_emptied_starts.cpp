// A value a new copy starts with, emptied by the preparer: the file keeps it
// empty, so the next Open does not give the copy its starting value again.
#include "efile/reader.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

struct Emptied {
  const char* province;
  const char* form;
  const char* field;
};

// Most of these starting values are given by the form's code, not declared
// with the field.
constexpr Emptied kEmptied[] = {
    {"ON", "T2125", "line_in_T1"},        {"ON", "T776", "to_month"},      {"ON", "T776", "to_day"},
    {"ON", "T2042", "chartB_lineB_1"},    {"ON", "T2121", "chartB_lineB_1"}, {"ON", "T777", "chartB_lineB_1"},
    {"ON", "T1163", "Dec31"},             {"ON", "T1163", "fiscalYearChange"}, {"NS", "T1273", "Dec31"},
    {"NS", "T1273", "fiscalYearChange"},  {"ON", "T1135", "from_year"},    {"ON", "T1135", "to_year"},
    {"ON", "T1172", "line4"},             {"MB", "MB428", "line1"},        {"ON", "S5A", "chart2_claim367"},
};

TEST(EmptiedStartingValues, StayEmptyAfterSaveAndOpen) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  for (const Emptied& c : kEmptied) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field);
    Program p;
    p.type("ID", "dec31_province", c.province);
    if (!p->formVisible(0, c.form)) p.copies(c.form, 1);  // a province's own form is on already
    ASSERT_NE(p.disp(c.form, c.field), "") << "no starting value";
    p.type(c.form, c.field, "");
    ASSERT_EQ(p.disp(c.form, c.field), "");
    const auto before = picture(*p, true);
    ASSERT_TRUE(files::writeXML(*p, path));
    Program q;
    ASSERT_TRUE(files::openReturnFile(*q, path).ok);
    EXPECT_EQ(q.disp(c.form, c.field), "");
    EXPECT_EQ(differences(before, picture(*q, true)), "");
  }
}

// A second copy made at the open gets its starting values too: the file's
// emptied field still wins.
TEST(EmptiedStartingValues, SecondCopyOfAStatementKeepsItEmpty) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  Program p;
  p.type("ID", "dec31_province", "ON");
  p.copies("T2125", 2);
  for (int c = 0; c < 2; ++c) {
    p.type("T2125", "part1", "X", c);
    p.type("T2125", "line_A", "1000", c);
  }
  p.type("T2125", "line_in_T1", "", 1);
  ASSERT_EQ(p.disp("T1", "line135"), "1,000.00");
  const auto before = picture(*p, true);
  ASSERT_TRUE(files::writeXML(*p, path));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("T2125", "line_in_T1", 0), "135");
  EXPECT_EQ(q.disp("T2125", "line_in_T1", 1), "");
  EXPECT_EQ(q.disp("T1", "line135"), "1,000.00");
  EXPECT_EQ(differences(before, picture(*q, true)), "");
}

// A file with no such entry reads as before: the copy takes its starting value.
TEST(EmptiedStartingValues, AFileWithoutTheFieldGivesTheStartingValue) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  Program p;
  p.type("ID", "dec31_province", "ON");
  p.copies("T2125", 1);
  p.type("T2125", "part1", "X");
  p.type("T2125", "line_A", "1000");
  ASSERT_TRUE(files::writeXML(*p, path));
  std::string text = readAll(path);
  const std::string entry = "<field name=\"line_in_T1\" type=\"0\">135</field>";
  const std::size_t at = text.find(entry);
  ASSERT_NE(at, std::string::npos);
  writeAll(path, text.erase(at, entry.size()));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("T2125", "line_in_T1"), "135");
  EXPECT_EQ(q.disp("T1", "line135"), "1,000.00");
}

std::string recordText(Engine& e) {
  std::string out;
  for (const efile::RecordLine& l : efile::efileRecord(e)) out += l.code + "\t" + l.value + "\n";
  return out;
}

// Last year's T2125 copies of Tremblay.X16 hold no line on the T1: this
// year's keep their starting line 135, and Maple Bakery's loss of 1,500 (last
// year's closing inventory opens this year's costs) is on line 135 at once
// and after an open alike.
TEST(EmptiedStartingValues, CarryForwardKeepsTheStartingValueLastYearsFileDoesNotHold) {
  ScratchDir dir;
  Program p;
  files::WorkBook book(*p);
  book.Workbook_Open();
  ASSERT_TRUE(book.carryForward.getTaxpayer(std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16"));
  ASSERT_EQ(p.disp("T2125", "business_name", 1), "Maple Bakery");
  EXPECT_EQ(p.disp("T2125", "line_in_T1", 1), "135");
  EXPECT_EQ(p.disp("T2125", "line_in_T1", 2), "135");
  EXPECT_EQ(p.disp("T1", "line135"), "-1,500.00");
  const std::string record = recordText(*p);
  EXPECT_NE(record.find("135\t-1500\n"), std::string::npos) << record;
  const auto before = picture(*p, true);
  const std::string path = dir.file("Tremblay.X17");
  ASSERT_TRUE(book.saveTaxFileLocal(path));
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("T1", "line135"), "-1,500.00");
  EXPECT_EQ(recordText(*q), record);
  EXPECT_EQ(differences(before, picture(*q, true)), "");
}

}  // namespace
}  // namespace qbl::filestest
