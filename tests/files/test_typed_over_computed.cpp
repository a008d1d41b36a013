// A computed line the preparer may type over (T691 lines 2 and 12) keeps the
// typed amount through a save and an open: the file marks it entered only
// when it is not what the line's rule gives, so an older reader, which skips
// entered amounts of computed fields, still computes it.
#include <gtest/gtest.h>

#include <regex>

#include "engine/formdata.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// The stored type of a field of T691 in the file ("0" entered, "1" computed), "" when absent.
std::string storedTypeOf(const std::string& file, const std::string& field) {
  const auto form = file.find("<form name=\"T691\"");
  if (form == std::string::npos) return {};
  const std::string t691 = file.substr(form, file.find("</form>", form) - form);
  const std::regex el("<field name=\"" + field + "\" type=\"([0-9])\">");
  std::smatch m;
  return std::regex_search(t691, m, el) ? m[1].str() : std::string();
}

TEST(TypedOverComputed, ATypedAmountComesBackAndTheRuleTakesOverAtTheNextSourceChange) {
  ScratchDir dir;
  const std::string path = dir.file("film.X17");
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    for (const char* form : {"S4", "APPENDIX", "T691"}) p->tp(0).addForm(form);
    p.type("S4", "carrying_charge11", "300");  // line 2's rule, and T1 line 221
    p.type("S4", "carrying_charge12", "200");  // line 12's rule
    p.type("APPENDIX", "line232_21", "500");    // the T1 limit: 1,000
    ASSERT_EQ(p.field("T691", "line2").numValue, 300);
    ASSERT_EQ(p.field("T691", "line12").numValue, 200);
    p.type("T691", "line2", "650");
    ASSERT_EQ(p.field("T691", "line6782").numValue, 650);
    ASSERT_TRUE(book.saveTaxFileLocal(path));
    EXPECT_EQ(p.field("T691", "line2").numValue, 650) << "saving leaves the typed amount";
    EXPECT_EQ(p.field("T691", "line12").numValue, 200);
  }
  const std::string file = readAll(path);
  EXPECT_EQ(storedTypeOf(file, "line2"), "0") << "typed over its rule";
  EXPECT_EQ(storedTypeOf(file, "line12"), "1") << "as its rule gives it";

  Program q;
  files::WorkBook book(*q);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(q.field("T691", "line2").numValue, 650);
  EXPECT_EQ(q.field("T691", "line12").numValue, 200);
  EXPECT_EQ(q.field("T1", "line221").numValue, 500);
  EXPECT_EQ(q.field("T691", "line6782").numValue, 650);

  // Once open, a change of one of its own sources computes it again.
  q.type("S4", "carrying_charge11", "350");
  EXPECT_EQ(q.field("T691", "line2").numValue, 350);
}

// A file whose typed amount is above what the return deducts opens with it
// lowered to the limit, as a later fall of the limit lowers it.
TEST(TypedOverComputed, ATypedAmountAboveTheLimitInAFileOpensAtTheLimit) {
  ScratchDir dir;
  const std::string path = dir.file("film.X17");
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    for (const char* form : {"S4", "APPENDIX", "T691"}) p->tp(0).addForm(form);
    p.type("S4", "carrying_charge11", "300");
    p.type("APPENDIX", "line232_21", "500");
    {
      BatchGuard batch(p->inBatch, true);  // as a file edited by hand may hold it
      FieldData& line2 = p.field("T691", "line2");
      line2.setFieldValue("5000");
      line2.typedOver = true;
    }
    ASSERT_TRUE(book.saveTaxFileLocal(path));
  }
  Program q;
  files::WorkBook book(*q);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(q.field("T691", "line2").numValue, 800);
}

}  // namespace
}  // namespace qbl::filestest
