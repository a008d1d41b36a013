// The reader of the maps and the value methods of "Field" and "Condense".
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "efile/map_engine.h"

namespace qbl::efile {
namespace {

using test::MapEngine;

// The two differ on halves: efileWhole goes to the even neighbour (12.5 gives 12, 13.5 gives 14),
// twoDWhole away from zero (12.5 gives 13, 2.5 gives 3). twoDWhole writes a negative amount with a
// leading "&", so -2.4 is "&2".
TEST(EfileReader, TheTwoRoundings) {
  const struct {
    double v;
    const char* efile;
    const char* twoD;
  } cases[] = {{12.5, "12", "13"}, {13.5, "14", "14"}, {2.5, "2", "3"}, {-0.5, "-0", "&1"}, {-2.4, "-2", "&2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    // The three positive values go through both functions, the two negative ones through twoDWhole
    // alone.
    if (c.v > -0.5) EXPECT_EQ(efileWhole(c.v), c.efile);
    EXPECT_EQ(twoDWhole(c.v), c.twoD);
  }
  // The second argument is a least width, filled with zeros on the left.
  EXPECT_EQ(twoDWhole(3, 2), "03");
}

// Under this facet a stream writes 1234.5 with two decimals as 1.234,50. The grouping text is a
// single byte of value 3, meaning groups of three digits.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(EfileReader, AmountTextKeepsThePointInAnyLocale) {
  // Copied into a string at once, because a later setlocale call may overwrite the text the
  // pointer refers to.
  const std::string was = std::setlocale(LC_ALL, nullptr);
  // A comma-decimal C locale where one is installed, and always a C++ one.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  EXPECT_EQ(amountText(1234.5), "1234.50");
  EXPECT_EQ(efileWhole(1234.5), "1234");
  EXPECT_EQ(twoDWhole(1234.5), "1235");
  // The C++ locale goes back first: setting a named one also sets the C locale, so the saved C
  // locale has to be put back last. Otherwise later tests in this process would run with comma
  // decimals.
  std::locale::global(before);
  std::setlocale(LC_ALL, was.c_str());
}

TEST(EfileReader, ForcedPartnerLineOfSchedule3) {
  MapEngine m;
  m.put("S3", "line107", "5000");
  // Nothing was entered for 106; the amount on line107 alone makes it file as 1.
  EXPECT_EQ(m.efile("106"), "1");
  EXPECT_EQ(m.efile("107"), "5000");
  const CondensedValue v = m.condensed("106");
  EXPECT_TRUE(v.field);  // printed with an empty box
  EXPECT_FALSE(m.condensed("107").field);
}

TEST(EfileReader, QuebecCppLines) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "QC");
  m.put("T4", "box55", "500.00");
  m.put("S10", "line380", "600.00");
  m.put("T1", "line101", "20000");
  EXPECT_EQ(m.efile("375"), "39730");
  EXPECT_EQ(m.efile("380"), "600");
  // With line380 at 0, code 375 goes blank and 380 files as 1 instead of 0. The condensed return
  // marks that 380 as having no field.
  m.put("S10", "line380", "0");
  EXPECT_EQ(m.efile("375"), "");
  EXPECT_EQ(m.efile("380"), "1");
  EXPECT_TRUE(m.condensed("380").noField);
  // The amounts stay as they were; the change of province alone blanks 380.
  m.put("ID", "dec31_province_internal", "ON");
  EXPECT_EQ(m.efile("380"), "");
}

TEST(EfileReader, FieldRowsAndTypes) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("T1", "line101", "45000");
  m.put("T1", "line160", "5000");
  m.put("T1", "foreign_property_yes", "X");
  m.put("T1", "efile_number", "AB-12 34");
  EXPECT_EQ(m.efile("101"), "45000");
  EXPECT_EQ(m.efile("126"), "1");
  EXPECT_EQ(m.efile("160"), "5000");
  EXPECT_EQ(m.efile("266"), "1");
  EXPECT_EQ(m.efile("490"), "1");
  // The efile number is blank in the efile reading but present in the 2D one, which drops the
  // hyphen and the space: "AB-12 34" gives AB1234.
  EXPECT_EQ(m.efile("489"), "");
  EXPECT_EQ(m.twoD("489"), "AB1234");
  EXPECT_EQ(m.twoD("101"), "45000");
  // The yes box is cleared before no is marked, so that just one of the two holds an X when 266 is
  // read.
  m.put("T1", "foreign_property_yes", "");
  m.put("T1", "foreign_property_no", "X");
  EXPECT_EQ(m.efile("266"), "2");
}

TEST(EfileReader, ProvinceExpressionWithAndWithoutSeveralJurisdictions) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("ON428", "line5819", "500");
  m.put("T2203", "ON_line5819", "300");
  EXPECT_EQ(m.efile("5819"), "500");
  // "MJ" moves the reading from ON428's 500 to the ON line of T2203, which holds 300.
  m.put("ID", "self_employ_province", "MJ");
  EXPECT_EQ(m.efile("5819"), "300");
  // The last name that applies wins, also with nothing on it.
  m.put("T2203", "ON_line5819", "0");
  // Zero reads as blank, and the 500 still standing on ON428 does not come back.
  EXPECT_EQ(m.efile("5819"), "");
  // The condensed return reads only the province's own forms.
  m.put("ID", "self_employ_province", "");
  EXPECT_EQ(m.condensed("5819").value, "500.00");
}

TEST(EfileReader, RunTimeFormNamesOfOddProvincesReadZero) {
  for (const char* province : {"", "QC", "XX"}) {
    SCOPED_TRACE(province);
    MapEngine m;
    m.put("ID", "dec31_province_internal", province);
    m.put("ID", "married", "X");
    // Runs the whole record, so a row that threw for one of these provinces would be caught here
    // and not just in the two codes read below.
    EXPECT_NO_THROW(efileRecord(m.e));
    EXPECT_EQ(m.efile("351"), "");
    EXPECT_EQ(m.efile("5605"), "");
  }
}

TEST(EfileReader, CondensedProvinceBoxAndVariants) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("S8", "line399", "1000");
  m.put("RC381", "line399", "2000");
  CondensedValue box = m.condensed("5605");
  EXPECT_EQ(box.value, "1");
  EXPECT_TRUE(box.field);
  EXPECT_EQ(m.condensed("5606").value, "0");
  EXPECT_EQ(m.condensed("399_S8").value, "1000.00");
  EXPECT_EQ(m.condensed("399_RC381").value, "0");
  m.put("S8", "RC381", "1");
  EXPECT_EQ(m.condensed("399_S8").value, "0");
  EXPECT_EQ(m.condensed("399_RC381").value, "2000.00");
  m.put("ID", "self_employ_province", "MJ");
  EXPECT_EQ(m.condensed("5605").value, "0");
  // A code whose value is 0 is still found; an unknown one such as 99999 is not.
  EXPECT_FALSE(m.condensed("5605").found == false);
  EXPECT_FALSE(m.condensed("99999").found);
}

TEST(EfileReader, CondensedRecordMarksBoxesAndOmissions) {
  MapEngine m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("T1", "line101", "45000");
  const std::vector<RecordLine> lines = condenseRecord(m.e);
  std::map<std::string, RecordLine> byCode;
  for (const RecordLine& l : lines) byCode[l.code] = l;
  EXPECT_EQ(byCode["5605"].flag, "box");
  // The record groups thousands with a comma, unlike condensed(), which gives 1000.00 for a like
  // amount.
  EXPECT_EQ(byCode["101"].value, "45,000.00");
  // A box at 0 is left out of the record. contains() is used because looking the code up with []
  // would add it to the map.
  EXPECT_FALSE(byCode.contains("5606"));
  // The Condense rows come first.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().code, "5605");
}

}  // namespace
}  // namespace qbl::efile
