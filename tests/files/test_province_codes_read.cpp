// ID's mailing, current and self-employment provinces read from a file that
// holds them in lower case (as typed before codes were kept upper case) come
// back upper case, and the return computes as it did with "MJ" typed.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// The file's entry for an ID field, its value replaced.
void holdAs(std::string& file, const std::string& field, const std::string& from, const std::string& to) {
  const std::string was = "<field name=\"" + field + "\" type=\"0\">" + from + "</field>";
  const auto at = file.find(was);
  ASSERT_NE(at, std::string::npos) << field;
  file.replace(at, was.size(), "<field name=\"" + field + "\" type=\"0\">" + to + "</field>");
}

TEST(ProvinceCodesRead, LowerCaseCodesOfAFileComeBackUpperCase) {
  ScratchDir dir;
  const std::string path = dir.file("codes.X17");
  double line428 = 0;
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    const std::pair<const char*, const char*> codes[] = {
        {"dec31_province", "ON"}, {"prov", "QC"}, {"curr_province", "ON"}, {"self_employ_province", "MJ"}};
    for (const auto& [field, text] : codes) p.type("ID", field, text);
    // Business income of 60,000 allocated a third each to ON, AB and BC.
    p->tp(0).addForm("T2125");
    p.type("T2125", "part1", "X");
    p.type("T2125", "line_A", "60000");
    p->tp(0).addForm("T2203");
    for (const char* column : {"column2_ON", "column2_AB", "column2_BC"}) p.type("T2203", column, "20000");
    line428 = p.field("T1", "line428").numValue;
    ASSERT_TRUE(book.saveTaxFileLocal(path));
  }
  EXPECT_DOUBLE_EQ(line428, 4084.43);
  std::string file = readAll(path);
  holdAs(file, "prov", "QC", "qc");
  holdAs(file, "curr_province", "ON", "on");
  holdAs(file, "self_employ_province", "MJ", "mj");
  writeAll(path, file);

  Program q;
  files::WorkBook book(*q);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(q.field("ID", "prov").value, "QC");
  EXPECT_EQ(q.field("ID", "curr_province").value, "ON");
  EXPECT_EQ(q.field("ID", "self_employ_province").value, "MJ");
  EXPECT_DOUBLE_EQ(q.field("T1", "line428").numValue, line428);
}

}  // namespace
}  // namespace qbl::filestest
