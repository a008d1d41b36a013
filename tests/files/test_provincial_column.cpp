// The return list's provincial column: the credit amounts up to the pension
// amount of the 428 form of the saved return's province (Ontario's, built on
// the shared 428 engine), read from the saved file.
#include <unistd.h>

#include "files/returnlist.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

namespace fs = std::filesystem;

TEST(ProvincialColumn, AnOntarioReturnShowsItsDependantCreditAmounts) {
  const fs::path dir = fs::temp_directory_path() / ("qbl_provcol_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    p.type("ID", "first_name", "Avery");
    p.type("ID", "dec31_province", "ON");
    p.copies("T4", 1);
    // The pension amount is capped at 1,406: 10,171 + 1,406 = 11,577.
    p.type("T4", "box14", "30000");
    p.field("S1", "line314").setFieldValue("2000");
    ASSERT_EQ(p.disp("ON428", "line5848_dependent"), "11,577.00");
    ASSERT_TRUE(book.saveTaxFileLocal((dir / "Avery.X17").string()));
  }
  Program lister;
  ReturnList list = ReturnList::currentYear(*lister);
  list.load(dir.string());
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_EQ(list.rows()[0].line5848_dependent, "11,577.00");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qbl::filestest
