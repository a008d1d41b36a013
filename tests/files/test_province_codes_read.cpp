// ID's mailing, current and self-employment provinces read from a file that
// holds them in lower case (as typed before codes were kept upper case) come
// back upper case, and the return computes as it did with "MJ" typed.
#include <gtest/gtest.h>

#include <cctype>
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


// A slip's province of employment held in lower case by a file ("qc") comes
// back upper case: the Quebec slip is read as one, and the tax is the one the
// return was saved with.
TEST(ProvinceCodesRead, ASlipProvinceOfAFileComesBackUpperCase) {
  ScratchDir dir;
  const std::string path = dir.file("slip.X17");
  double line420 = 0;
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    p.type("ID", "dec31_province", "QC");
    p.type("ID", "DOB_year", "1977");
    p.copies("T4", 1);
    p.type("T4", "province", "qc");
    EXPECT_EQ(p.field("T4", "province").value, "QC");
    p.type("T4", "box14", "50000");
    p.type("T4", "box17", "2600");
    EXPECT_DOUBLE_EQ(p.field("S8", "nonQCEmploymentIncome").numValue, 0);
    line420 = p.field("T1", "line420").numValue;
    ASSERT_TRUE(book.saveTaxFileLocal(path));
  }
  EXPECT_DOUBLE_EQ(line420, 5425.62);
  std::string file = readAll(path);
  holdAs(file, "province", "QC", "qc");
  writeAll(path, file);

  Program q;
  files::WorkBook book(*q);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(q.field("T4", "province").value, "QC");
  EXPECT_DOUBLE_EQ(q.field("S8", "nonQCEmploymentIncome").numValue, 0);
  EXPECT_DOUBLE_EQ(q.field("T1", "line420").numValue, line420);
}

// Every field that a reader compares with a province or territory code keeps
// the code upper case, typed in lower case or read so from a file; a place
// typed as free text (T1135's other-country province) stays as typed.
TEST(ProvinceCodesRead, EveryCodeFieldTypedOrReadLowerCaseIsUpperCase) {
  struct Code {
    const char* form;
    const char* field;
    const char* code;  // each its own, so that the file holds it once
  };
  const Code codes[] = {
      {"S3", "prov", "NB"},          {"S3", "prov1", "NS"},           {"S3", "prov4", "PE"},
      {"S3", "prov6", "NL"},         {"T2222", "province1", "NU"},    {"T2222", "province2", "NT"},
      {"T1132", "province", "SK"},   {"T1135", "province_CAN", "MB"}, {"T1163", "contact_province", "AB"},
      {"T1163", "province_of_main_farmstead", "QC"}, {"CARRY", "dec31_province_prior", "BC"},
      {"S5AMJ", "part3_province", "YT"},
  };
  auto lower = [](std::string code) {
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
  };
  ScratchDir dir;
  const std::string path = dir.file("codes.X17");
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    p.type("ID", "dec31_province", "ON");
    p.type("ID", "self_employ_province", "MJ");
    for (const Code& c : codes) {
      SCOPED_TRACE(std::string(c.form) + " " + c.field);
      p.copies(c.form, 1);
      p.type(c.form, c.field, lower(c.code));
      EXPECT_EQ(p.field(c.form, c.field).value, c.code);
      EXPECT_EQ(p.field(c.form, c.field).dispValue, c.code);
    }
    p.type("T1135", "province_OTH", "Île-de-France");
    EXPECT_EQ(p.field("T1135", "province_OTH").value, "Île-de-France");
    ASSERT_TRUE(book.saveTaxFileLocal(path));
  }
  std::string file = readAll(path);
  for (const Code& c : codes) holdAs(file, c.field, c.code, lower(c.code));
  writeAll(path, file);

  Program q;
  files::WorkBook book(*q);
  ASSERT_TRUE(book.openTaxFile(path));
  for (const Code& c : codes) EXPECT_EQ(q.field(c.form, c.field).value, c.code) << c.form << " " << c.field;
  EXPECT_EQ(q.field("T1135", "province_OTH").value, "Île-de-France");
}

}  // namespace
}  // namespace qbl::filestest
