// Carried copies kept in the return file: after Save and Open, carrying the
// same prior-year file again lands on the copies the first carry added.
#include <span>

#include "engine/formdata.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// The carried forms with just the fields that identify a copy, each a plain entry.
const std::vector<FieldDef> kS5A = {{"chart2_first_name", FT_TEXT, "", "", 1},
                                    {"chart2_last_name", FT_TEXT, "", "", 1},
                                    {"chart2_SIN", FT_TEXT, "", "", 1}};
const std::vector<FieldDef> kStatement = {{"business_name", FT_TEXT, "", "", 1}};

class PlugCopy : public FormData {
 public:
  PlugCopy(FormBase& p, const std::vector<FieldDef>& defs) : FormData(p), defs_(defs) {}
  std::span<const FieldDef> fieldTable() const override { return defs_; }

 private:
  const std::vector<FieldDef>& defs_;
};

class PlugForm : public FormBase {
 public:
  PlugForm(Taxpayer& t, std::string_view name, const std::vector<FieldDef>& defs)
      : FormBase(t, std::string(name)), defs_(defs) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PlugCopy>(*this, defs_); }

 private:
  const std::vector<FieldDef>& defs_;
};

EngineConfig plugged() {
  EngineConfig c;
  c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
    if (name == "S5A") return std::make_unique<PlugForm>(t, name, kS5A);
    if (name == "T2125" || name == "T776") return std::make_unique<PlugForm>(t, name, kStatement);
    return nullptr;
  };
  return c;
}

const std::string kPrior = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16";

int copies(Program& p, const std::string& form) {
  const FormBase* f = p->tp(0).form(form);
  return f ? f->copyCount() : 0;
}

TEST(CarriedCopiesInTheFile, CarryingAgainAfterSaveAndOpenAddsNoCopies) {
  Program p(plugged());
  files::WorkBook book(*p);
  book.Workbook_Open();
  ScratchDir dir;
  ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior))  // the queue is empty: the first person
      << (p.platform.alerts.empty() ? "" : p.platform.alerts.back());
  const std::string text = book.carryForward.carried(0).toText();
  ASSERT_FALSE(text.empty());
  const int businesses = copies(p, "T2125"), dependants = copies(p, "S5A");
  ASSERT_GT(businesses, 0);

  const std::string path = dir.file("Tremblay.X17");
  ASSERT_TRUE(book.saveTaxFileLocal(path));
  EXPECT_NE(readAll(path).find("carriedCopies=\""), std::string::npos);

  // Open forgets the links and takes them back from the file.
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(book.carryForward.carried(0).toText(), text);
  ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
  EXPECT_EQ(copies(p, "T2125"), businesses);
  EXPECT_EQ(copies(p, "S5A"), dependants);
}

TEST(CarriedCopiesInTheFile, NewAndOpenOfAnotherFileForgetThem) {
  Program p(plugged());
  files::WorkBook book(*p);
  book.Workbook_Open();
  ScratchDir dir;
  const std::string plain = dir.file("Plain.X17");
  p.type("ID", "first_name", "Zoe");
  ASSERT_TRUE(book.saveTaxFileLocal(plain));
  EXPECT_EQ(readAll(plain).find("carriedCopies=\""), std::string::npos);  // written only when there are some

  ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
  ASSERT_FALSE(book.carryForward.carried(0).empty());
  p->saved = true;
  ASSERT_TRUE(book.openTaxFile(plain));
  EXPECT_TRUE(book.carryForward.carried(0).empty());

  ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
  p->saved = true;
  ASSERT_TRUE(book.newTaxFile());
  EXPECT_TRUE(book.carryForward.carried(0).empty());
}

}  // namespace
}  // namespace qbl::filestest
