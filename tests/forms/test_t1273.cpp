// The harmonized statement A "T1273" on a real engine: built lazily, its
// sections 7 to 12 on their pages, the harmonized lines (the share, line 9935,
// the copied numbers), the program-code rules and the province notice as a
// preparer meets them, the perishable rule, the CAIS flag, the e-file rows,
// the print count and the exclusive pairs.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/statements/programcodes.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// Codes of the compiled-in inventory list A (province bits, perishable flag).
constexpr const char* kManitobaCode = "5101";    // bits 16
constexpr const char* kBritishColumbiaCode = "5195";  // bits 32
constexpr const char* kPerishableCode = "4995";  // bits 63, perishable

// The helpers work on copy 0 of T1273 under tp(0). They look the form up again on each call
// instead of keeping a pointer, because a test may replace the engine, as
// DescriptionsFromTheProgramCodeFiles does.
class T1273Test : public T1Test {
 protected:
  FormBase& form() { return *e->tp(0).form("T1273"); }
  FormData& sheet() { return *form().copy(0); }
  void on() { e->tp(0).addForm("T1273"); }
  FieldData* at(std::string_view field) { return sheet().fieldDatas.find(field); }
  std::string text(std::string_view field) {
    // A missing field reads as "(none)", so a check that expects an empty value fails when the
    // field was not built instead of passing by accident.
    const FieldData* f = at(field);
    return f ? f->value : std::string("(none)");
  }
  double num(std::string_view field) { return e->getNum(field, "T1273", 0, 0); }
  // Types as a preparer does: the refusal, "" when accepted.
  std::string typeIn(std::string_view field, std::string_view value) { return type("T1273", field, value); }
  // The form is switched on before the province is stored, and the alerts are cleared last, so
  // that a test sees just the alerts its own typing raises. An empty province is a valid argument
  // and stands for a farm with none chosen.
  void farmIn(const char* province) {
    on();
    put("T1273", "province_of_main_farmstead", province);
    platform.alerts.clear();
  }
};

// This test must not call on(), because that builds the section fields and turns internalField
// off. A field added to the eager set changes the count of 24.
TEST_F(T1273Test, OnlyTheEagerFieldsUntilFirstUse) {
  EXPECT_TRUE(form().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 24u);  // statement A's 17, CAIS and six contract numbers
  for (const char* f : {"CAIS", "contract_number1", "contract_number6", "participant_id", "line9959"})
    EXPECT_NE(at(f), nullptr) << f;
  EXPECT_EQ(at("section7_code1"), nullptr);
  EXPECT_EQ(sheet().printNum(), -1);
  EXPECT_EQ(form().formAlias, "Harmonized AgriStability and AgriInvest Programs Farming Activity");
}

TEST_F(T1273Test, FirstUseBuildsTheSectionsAndStartingValues) {
  on();
  EXPECT_FALSE(form().internalField);
  // No province or code has been entered at this point, so these values come from building the
  // form alone.
  EXPECT_EQ(text("Dec31"), "True");
  EXPECT_EQ(text("fiscalYearChange"), "False");
  EXPECT_EQ(text("commodity_purchase1"), "Point of Sale Adjustments");
  EXPECT_EQ(text("commodity_purchase_code1"), "575");
  EXPECT_EQ(text("section11_code1"), "4020");
  EXPECT_TRUE(at("participant_id")->noAutoClear);
  EXPECT_TRUE(at("PIN5")->noAutoClear);
  // PIN4 and PIN5 show the same number but differ in this flag, so the two definitions cannot be
  // merged.
  EXPECT_FALSE(at("PIN4")->noAutoClear);
  // Where the rows are: a page for each continuation of sections 7 and 8.
  const std::pair<const char*, int> pages[] = {
      {"section7_code1", 5},   {"section7_code15", 5},  {"section7_code16", 6},  {"section7_endofyear_price50", 6},
      {"section8_code15", 5},  {"section8_code16", 7},  {"section8_endofyear_price50", 7},
      {"section9_line144", 5}, {"section9_number6", 5}, {"section12_endofyear_amount8", 5},
      {"Dec31", 5},            {"line9935", 3},         {"operation_number2", 2}, {"operation_number3", 3},
      {"PIN4", 4},             {"partner8_other", 4},   {"other_PIN4", 1},        {"contract_number1", 5}};
  // ASSERT_NE leaves the whole test at the first missing field, which keeps the line after it from
  // reading through a null pointer. SCOPED_TRACE names the row that failed.
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const FieldData* f = at(name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->def, nullptr);
    EXPECT_EQ(f->def->page, page);
  }
  // Row 50 is the last of section 7 and row 6 the last of section 9, so the next row of each must
  // be absent.
  EXPECT_EQ(at("section7_code51"), nullptr);
  EXPECT_EQ(at("section9_code7"), nullptr);
  // The code rows are charts computed by row; purchase row 1 is plain.
  EXPECT_TRUE(at("commodity_sale29")->inChart);
  EXPECT_TRUE(at("commodity_purchase2")->inChart);
  // Row 1 holds a fixed text, so no chart may compute it. DescriptionsFromTheProgramCodeFiles
  // stores a listed code beside it and still finds that text.
  EXPECT_FALSE(at("commodity_purchase1")->inChart);
  EXPECT_TRUE(at("section10_description8")->inChart);
  // Quantities to the thousandth, amounts in whole dollars.
  EXPECT_EQ(at("section7_ending_inventory3")->fieldDec, 3);
  EXPECT_EQ(at("section10_endofyear_amount3")->fieldDec, 0);
}

// The entries build on one another in a single engine, so moving or changing one alters the
// figures expected after it.
TEST_F(T1273Test, HarmonizedLines) {
  farmIn("MB");
  enter("T1273", "line9540", "10000");
  // Income of 10,000 less expenses of 4,000 gives the 6,000 expected in the next three checks.
  enter("T1273", "line9661", "4000");
  // No share: the whole operation's.
  EXPECT_DOUBLE_EQ(num("line_a"), 6000);
  EXPECT_DOUBLE_EQ(num("line_b"), 6000);
  EXPECT_DOUBLE_EQ(num("line9944"), 6000);
  // The 500 counts as a further expense: 4,000 + 500 = 4,500, which leaves 10,000 - 4,500 = 5,500
  // on line9969.
  enter("T1273", "line9935", "500");
  EXPECT_DOUBLE_EQ(num("non_allowable_expenses_totalE"), 500);
  EXPECT_DOUBLE_EQ(num("total_expenses"), 4500);
  EXPECT_DOUBLE_EQ(num("line9968"), 4500);
  EXPECT_DOUBLE_EQ(num("line9969"), 5500);
  // The share is a percentage, entered as 25 and not 0.25: 5,500 x 25 % = 1,375.
  enter("T1273", "your_share", "25");
  EXPECT_DOUBLE_EQ(num("line_b"), 1375);
  EXPECT_DOUBLE_EQ(num("line9946"), 1375);
  // The further other-income amounts add to nothing.
  enter("T1273", "other_farming_income_amount1prt", "700");
  EXPECT_DOUBLE_EQ(num("line9600"), 0);
  EXPECT_DOUBLE_EQ(num("line9959"), 10000);
  // The return takes the net amount after the share, 1,375, but the gross amount before it, the
  // full 10,000.
  EXPECT_DOUBLE_EQ(t1("line141"), 1375);
  EXPECT_DOUBLE_EQ(t1("line168"), 10000);
}

TEST_F(T1273Test, NumbersEnteredOnceShowOnEveryPage) {
  farmIn("BC");
  enter("T1273", "operation_number2", "2");
  for (const char* f : {"operation_number3", "operation_number4", "operation_number5"}) EXPECT_EQ(text(f), "2") << f;
  // The number is stored in participant_id alone; the three PIN fields on other pages must follow
  // it without an entry of their own.
  put("T1273", "participant_id", "12345678");
  for (const char* f : {"PIN4", "PIN5", "your_PIN"}) EXPECT_EQ(text(f), "12345678") << f;
}

// One code or text typed under one province, with the refusal expected and whether the province
// notice must be the first alert. The refusal is a plain pointer, so the string behind it must
// outlive the table.
struct RuleCase {
  const char* province;
  const char* field;
  const char* text;
  const char* refusal;  // "" when accepted
  bool notice;
};

TEST_F(T1273Test, ProgramCodeRules) {
  // These named strings keep the refusal texts alive while the table below holds their c_str()
  // pointers; a temporary in a row would leave its pointer dangling.
  const std::string inventory(programcodes::kInventoryRefusal);
  const std::string expense(programcodes::kExpenseRefusal);
  const std::string payment(programcodes::kPaymentRefusal);
  const std::string capacity(programcodes::kCapacityRefusal);
  // A code passes when its province bits include the farm's province. 5101 has bits 16 and passes
  // for MB; 5195 has bits 32 and is refused for MB but passes for BC. With no province the mask is
  // 0, so even 5101 is refused, while 4001 is still accepted.
  const RuleCase cases[] = {
      {"", "section7_code1", "4001", "", true},
      {"", "section7_code1", "1234", inventory.c_str(), true},
      {"", "section8_code2", kManitobaCode, inventory.c_str(), true},  // mask 0
      {"", "farm_name", "Prairie Acres", "", true},
      {"", "province_of_main_farmstead", "ON", "", false},
      {"mb", "section8_code1", "4000", "", false},  // the province is stored upper case
      {"MB", "section7_code1", kManitobaCode, "", false},
      {"MB", "section7_code12", kBritishColumbiaCode, inventory.c_str(), false},
      {"BC", "section7_code40", kBritishColumbiaCode, "", false},
      {"MB", "section8_code50", "4000", "", false},
      {"MB", "section11_code2", "4020", "", false},
      {"MB", "section11_code3", "4003", "", false},
      {"MB", "section11_code4", "zz9", payment.c_str(), false},
      {"MB", "section10_code1", "4002", "", false},
      {"MB", "section10_code1", "zz9", expense.c_str(), false},
      {"MB", "section12_code8", "zz9", expense.c_str(), false},
      {"MB", "section9_code1", "4005", "", false},
      {"MB", "section9_code6", "zz9", capacity.c_str(), false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.province) + " " + c.field + " " + c.text);
    // Each case starts over, so that a province, code or alert left by one row cannot decide the
    // result of the next.
    fresh();
    farmIn(c.province);
    EXPECT_EQ(typeIn(c.field, c.text), c.refusal);
    // The empty check comes first because front() may not be called on an empty list. farmIn has
    // cleared the alerts, so the first one left was raised by the typing above.
    const bool noticed = !platform.alerts.empty() &&
                         platform.alerts.front() == std::string(programcodes::kProvinceNotice);
    EXPECT_EQ(noticed, c.notice);
    // A refused code leaves the field as it was.
    if (*c.refusal) {
      // This shows that the refused text was not stored; it does not compare with the earlier
      // value.
      EXPECT_NE(text(c.field), c.text);
    }
  }
}

TEST_F(T1273Test, PerishableCropHasNoEndingInventory) {
  farmIn("MB");
  // The quantities go in before the codes, because the rule acts at two moments: a perishable code
  // clears a quantity already in its row, and afterwards a new quantity in that row is refused.
  enter("T1273", "section8_ending_inventory3", "120");
  enter("T1273", "section8_ending_inventory4", "80");
  enter("T1273", "section8_code3", kPerishableCode);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory3"), 0);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory4"), 80);  // another row stays
  EXPECT_EQ(typeIn("section8_ending_inventory3", "12"), programcodes::kPerishableRefusal);
  // A code that is not perishable keeps its row's inventory.
  enter("T1273", "section8_code4", kManitobaCode);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory4"), 80);
  enter("T1273", "section8_ending_inventory4", "90");
}

// The flag needs two things at once: an amount that makes netfile "1", and an entry in one of the
// program sections that counts. The steps supply and remove each of them in turn.
TEST_F(T1273Test, CaisFlagAsksForTheSecondRecord) {
  farmIn("MB");
  enter("T1273", "line9540", "1000");
  EXPECT_EQ(text("netfile"), "1");
  EXPECT_EQ(text("CAIS"), "");
  enter("T1273", "section8_acres2", "300");  // acres do not count
  EXPECT_EQ(text("CAIS"), "");
  enter("T1273", "section9_line104", "1");
  EXPECT_EQ(text("CAIS"), "3");
  // This was the one counting entry, so removing it must take the flag back. The acres typed
  // earlier are still there and do not hold it.
  enter("T1273", "section9_line104", "");
  EXPECT_EQ(text("CAIS"), "");
  enter("T1273", "section8_endofyear_price40", "6.10");  // a row of page 7 counts
  EXPECT_EQ(text("CAIS"), "3");
  // Not filed: no second record.
  enter("T1273", "line9540", "");
  EXPECT_EQ(text("netfile"), "");
  // The price in row 40 is still entered; the flag goes blank because netfile did.
  EXPECT_EQ(text("CAIS"), "");
}

TEST_F(T1273Test, EfileRows) {
  on();
  // A cast to a reference throws std::bad_cast if the copy is of another class, so the test fails
  // here and not on a null pointer.
  auto& sfd = dynamic_cast<FormDataSFD&>(sheet());
  // The index is zero-based and the checks below read up to 75, so a shorter table must stop the
  // test here.
  ASSERT_EQ(sfd.fieldCount, 76);
  EXPECT_EQ(sfd.getNetfileFieldName(49), "9829");
  EXPECT_EQ(sfd.getNetfileFieldName(50), "9935");
  EXPECT_EQ(sfd.getNetfileFieldType(50), "$");
  EXPECT_EQ(sfd.getNetfileFieldValueType(50), "(line9935)");
  EXPECT_EQ(sfd.getNetfileFieldName(51), "9936");
  EXPECT_EQ(sfd.getNetfileFieldName(55), "9959");
  EXPECT_EQ(sfd.getNetfileFieldValueType(55), "$line9959");
  EXPECT_EQ(sfd.getNetfileFieldName(75), "9933");
  // Index 0 is row 1 of the form, so the 29 sale rows end at index 28 and purchase index 13 is row
  // 14. T1274 puts one more row in front of each table.
  EXPECT_EQ(sfd.commoditySaleCount, 29);
  EXPECT_EQ(sfd.getCommoditySaleFieldName(0), "(commodity_sale_code1)");
  EXPECT_EQ(sfd.commodityPurchaseCount, 14);
  EXPECT_EQ(sfd.getCommodityPurchaseFieldValueType(13), "(commodity_purchase_amount14)");
}

TEST_F(T1273Test, PrintedWithIncomeOrExpenses) {
  EXPECT_EQ(sheet().printNum(), -1);  // never switched on
  farmIn("NS");
  EXPECT_EQ(sheet().printNum(), -1);
  // Income stays 0 here, so a print count that looked at line9959 alone would leave this sheet
  // out.
  enter("T1273", "line9661", "300");  // expenses alone
  EXPECT_DOUBLE_EQ(num("line9959"), 0);
  EXPECT_EQ(sheet().printNum(), 0);
  // The expenses are cleared before the income is entered, so that the next check rests on income
  // alone.
  enter("T1273", "line9661", "");
  enter("T1273", "line9540", "300");
  EXPECT_EQ(sheet().printNum(), 0);
}

TEST_F(T1273Test, ExclusivePairs) {
  farmIn("YT");
  const std::pair<const char*, const char*> pairs[] = {
      {"letter2contact_yes", "letter2contact_no"},   {"last_year_farming_yes", "last_year_farming_no"},
      {"sole_proprietorship", "partnership"},         {"cycle_once_yes", "cycle_once_no"},
      {"disaster_yes", "disaster_no"},               {"public_yes", "public_no"},
      {"combined_operation_yes", "combined_operation_no"}, {"add1", "remove1"},
      {"add2", "remove2"},                           {"add3", "remove3"},
      {"add4", "remove4"},                           {"disaster_decrease_crops_yes", "disaster_decrease_crops_no"},
      {"disaster_decrease_livestock_yes", "disaster_decrease_livestock_no"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    enter("T1273", a, "X");
    enter("T1273", b, "X");
    EXPECT_EQ(text(a), "");
    EXPECT_EQ(text(b), "X");
    // The rule has to work from both sides: b has just cleared a, and now a clears b.
    enter("T1273", a, "X");
    EXPECT_EQ(text(b), "");
    enter("T1273", a, "");  // clearing one leaves the other alone
    EXPECT_EQ(text(b), "");
  }
}

// A data folder holding the form list and small program code files.
struct CodeFolder {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "t1273_code_files";
  // Builds the folder from nothing, since a run that stopped early may have left an old one, and
  // create_symlink fails if its link already exists.
  CodeFolder() {
    namespace fs = std::filesystem;
    fs::remove_all(path);
    fs::create_directories(path / "config/Forms/CAIS");
    // The real form list is linked, not copied, so the engine finds its usual forms while the code
    // files are the small ones below. QBL_SOURCE_DATA_DIR must be an absolute path, because a
    // relative target would be resolved from the link's own folder.
    fs::create_symlink(fs::path(QBL_SOURCE_DATA_DIR) / "config/form.lst", path / "config/form.lst");
    // Code 5101 has a different text in files 7 and 8, which shows that each section reads its own
    // file. 005 and 0051 share a beginning, so a lookup that matched a prefix would give the wrong
    // text.
    const std::pair<int, const char*> files[] = {
        {1, "<option value=''>005 Wheat</option>\n<option value=''>0051 Durum</option>\n"},
        {7, "<option value=''>5101 Feeder calves</option>\n"},
        {8, "<option value=''>5101 Barley</option>\n"},
        {9, "<option value=''>9001 Beef cows\tHead\tmore</option>\n<option value=''>9002 Hives</option>\n"},
        {11, "<option value=''>4020 Accounts receivable</option>\n"},
    };
    // The stream is a temporary, so each file is written out and closed before the next one is
    // opened.
    for (const auto& [n, text] : files) std::ofstream(path / ("config/Forms/CAIS/agri" + std::to_string(n) + ".js")) << text;
    programcodes::clearCodeFileCache();
  }
  ~CodeFolder() {
    // Drops the test's texts from the cache, so that a later test does not get them after the
    // folder is gone. remove_all then deletes the link and not the form list it points to.
    programcodes::clearCodeFileCache();
    std::filesystem::remove_all(path);
  }
};

TEST_F(T1273Test, DescriptionsFromTheProgramCodeFiles) {
  CodeFolder folder;
  e.reset();
  // The data folder is part of the engine's configuration, so the fixture's engine is replaced by
  // one that points at the test folder. The folder object has to exist first.
  e = std::make_unique<Engine>(EngineConfig{.dataDir = folder.path.string(), .platform = &platform});
  e->startUp();
  e->initDone = true;
  farmIn("MB");
  EXPECT_EQ(text("section11_description1"), "Accounts receivable");  // the starting code's
  // Stored as an import stores them: the rows follow their codes.
  const std::pair<const char*, const char*> codes[] = {
      {"section7_code1", "5101"}, {"section8_code16", "5101"}, {"section9_code2", "9001"},
      {"section9_code3", "9002"}, {"commodity_sale_code1", "005"}, {"commodity_purchase_code2", "0051"},
      {"commodity_purchase_code1", "005"}};
  for (const auto& [field, code] : codes) put("T1273", field, code);
  // Tabs split an entry: "Beef cows", "Head", "more" gives the description, then the unit, and the
  // third part is not shown in either. "Hives" has no tab, so its unit is blank.
  const std::pair<const char*, const char*> shown[] = {
      {"section7_description1", "Feeder calves"}, {"section8_crop16", "Barley"},
      {"section9_description2", "Beef cows"},     {"section9_unit2", "Head"},
      {"section9_description3", "Hives"},         {"section9_unit3", ""},
      {"commodity_sale1", "Wheat"},               {"commodity_purchase2", "Durum"},
      {"commodity_purchase1", "Point of Sale Adjustments"}};  // row 1 is never computed
  for (const auto& [field, value] : shown) EXPECT_EQ(text(field), value) << field;
  // Clearing a code must clear the description it brought, or the old text would stay beside an
  // empty code.
  put("T1273", "section7_code1", "");
  EXPECT_EQ(text("section7_description1"), "");
  put("T1273", "section10_code1", "4002");  // a code the file does not list
  EXPECT_EQ(text("section10_description1"), "");
}

}  // namespace
}  // namespace qbl::t1test
