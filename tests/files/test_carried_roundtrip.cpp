// Carried copies kept in the return file: after Save and Open, carrying the
// same prior-year file again lands on the copies the first carry added.
#include <fstream>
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
  EXPECT_NE(readAll(path).find("carriedFrom=\""), std::string::npos);

  // Open forgets the links and takes them back from the file.
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(book.carryForward.carried(0).toText(), text);
  ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
  EXPECT_EQ(copies(p, "T2125"), businesses);
  EXPECT_EQ(copies(p, "S5A"), dependants);
}

// The saved file's carried T2125 copies given other indexes by hand: the
// open places them by the rule it places every copy by, and each link
// follows its copy to its place, so carrying the same file again adds none
// and each business lands on its own copy again. A link that does not read
// as one is named, and the open is not the whole file.
TEST(CarriedCopiesInTheFile, LinksFollowTheCopiesToThePlacesTheOpenGivesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> indexes;  // of the three T2125 copies, in file order
    std::string links;                 // "" as written
    std::string alert;
  } cases[] = {
      {"as written", {"1", "2", "3"}, "", ""},
      {"each stored as 1", {"1", "1", "1"}, "", ""},
      {"stored from 0", {"0", "1", "2"}, "", ""},
      {"leading zeros", {"01", "002", "3"}, "", ""},
      {"a link that reads as none", {"1", "2", "3"}, "T2125 #1", ""},
  };
  cases[4].alert =
      "A link from a copy of last year's return to the copy it was carried into names no copy of the file and was "
      "left out; carrying that copy forward again adds it anew:\n\"T2125 #1\"\nThe return is not the whole "
      "file: save it under another name to keep the file as it is.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p(plugged());
    files::WorkBook book(*p);
    book.Workbook_Open();
    ScratchDir dir;
    ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
    ASSERT_EQ(copies(p, "T2125"), 3);
    std::vector<std::string> businesses;
    for (int j = 0; j < 3; ++j) businesses.push_back(p.disp("T2125", "business_name", j));
    const std::string path = dir.file("Tremblay.X17");
    ASSERT_TRUE(book.saveTaxFileLocal(path));
    std::string text = readAll(path);
    // The indexes of the T2125 copies, in file order.
    std::size_t at = text.find("<form name=\"T2125\"");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& index : c.indexes) {
      at = text.find("<formData index=\"", at);
      ASSERT_NE(at, std::string::npos);
      const std::size_t end = text.find('"', at + 17);
      text.replace(at, end + 1 - at, "<formData index=\"" + index + "\"");
      ++at;
    }
    if (!c.links.empty()) {
      const std::size_t from = text.find("carriedFrom=\"T2125#1\"");
      ASSERT_NE(from, std::string::npos);
      text.replace(from + 13, 7, c.links);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    p.platform.alerts.clear();
    ASSERT_TRUE(book.openTaxFile(path));
    EXPECT_EQ(p.platform.alerts, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
    EXPECT_EQ(p->saved, c.alert.empty());
    ASSERT_EQ(copies(p, "T2125"), 3);
    ASSERT_TRUE(book.carryForward.getTaxpayer(kPrior));
    // Carried again: no copy added where the link held.
    EXPECT_EQ(copies(p, "T2125"), c.links.empty() ? 3 : 4);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(p.disp("T2125", "business_name", j), businesses[static_cast<std::size_t>(j)]);
  }
}

TEST(CarriedCopiesInTheFile, NewAndOpenOfAnotherFileForgetThem) {
  Program p(plugged());
  files::WorkBook book(*p);
  book.Workbook_Open();
  ScratchDir dir;
  const std::string plain = dir.file("Plain.X17");
  p.type("ID", "first_name", "Zoe");
  ASSERT_TRUE(book.saveTaxFileLocal(plain));
  EXPECT_EQ(readAll(plain).find("carriedFrom=\""), std::string::npos);  // written only on carried copies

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
