// The harmonized statement B "T1274" on a real engine: its fields, what it
// takes from statement A "T1273" (province, PIN, e-filing mark), its CAIS
// flag, the program-code rules under statement A's province, the perishable
// rule on the changed field, its e-file tables, print count, exclusive pairs
// and what the return adds over its copies.
#include <string>
#include <utility>

#include "engine/formsfd.h"
#include "forms/statements/programcodes.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kManitobaCode = "5101";         // inventory list A, bits 16
constexpr const char* kBritishColumbiaCode = "5195";  // bits 32
constexpr const char* kPerishableCode = "4995";       // bits 63, perishable

// Unlike the helpers for T1273, these take a copy number, because a return can hold several copies
// of T1274.
class T1274Test : public T1Test {
 protected:
  FormBase& form() { return *e->tp(0).form("T1274"); }
  FormData& sheet(int copy = 0) { return *form().copy(copy); }
  FieldData* at(std::string_view field, int copy = 0) { return sheet(copy).fieldDatas.find(field); }
  std::string text(std::string_view field, int copy = 0) {
    const FieldData* f = at(field, copy);
    return f ? f->value : std::string("(none)");
  }
  double num(std::string_view field, int copy = 0) { return e->getNum(field, "T1274", copy, 0); }
  std::string typeIn(std::string_view field, std::string_view value, int copy = 0) {
    FieldData* f = at(field, copy);
    // A missing field gives a text of its own, so it cannot be mistaken for an accepted entry,
    // which returns "".
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, value);
    return r.accepted ? std::string() : r.message;
  }
  // Expects the entry to be accepted, so a setup value that is refused shows up at once and not as
  // a wrong figure later.
  void enterIn(std::string_view field, std::string_view value, int copy = 0) {
    EXPECT_EQ(typeIn(field, value, copy), "") << field << " " << value;
  }
  // Statement A in a province, switched on, and n copies of statement B.
  void farms(const char* province, int n = 1) {
    // The province is stored on T1273, since the copies of T1274 take theirs from there. Alerts
    // raised by this setup are cleared last, so that tests can count their own.
    e->tp(0).addForm("T1273");
    put("T1273", "province_of_main_farmstead", province);
    copies("T1274", n);
    platform.alerts.clear();
  }
};

TEST_F(T1274Test, FieldsOfTheCopy) {
  EXPECT_TRUE(form().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 24u);
  for (const char* f : {"netfile", "netfile1", "CAIS", "province_of_main_farmstead", "contract_number6"})
    EXPECT_NE(at(f), nullptr) << f;
  farms("MB");
  // An exact count for the built form: a field added or dropped anywhere in T1274 has to be
  // reflected here.
  EXPECT_EQ(sheet().fieldDatas.size(), 691u);
  const std::pair<const char*, int> pages[] = {
      {"operation_num2", 1},  {"operation_number2", 1}, {"operation_num3", 2}, {"line9935", 2},
      {"PIN4", 3},            {"partner8_other", 3},    {"operation_num5", 4}, {"PIN5", 4},
      {"section7_code15", 4}, {"section8_endofyear_price15", 4}, {"section12_code8", 4}, {"Dec31", 4},
      {"contract_number1", 4}, {"province_of_main_farmstead", 0}};
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const FieldData* f = at(name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->def, nullptr);
    EXPECT_EQ(f->def->page, page);
  }
  // Sections 7 and 8 stop at row 15 because this form has no continuation pages, and the
  // participant's own details stay on T1273.
  for (const char* f : {"section7_code16", "section8_code16", "participant_id", "telephone_day", "district_name"})
    EXPECT_EQ(at(f), nullptr) << f;
  EXPECT_EQ(text("commodity_purchase1"), "Point of Sale Adjustments");
  EXPECT_EQ(text("commodity_purchase_code1"), "575");
  EXPECT_EQ(text("section11_code1"), "4020");
  // On T1273 the same field has this flag set.
  EXPECT_FALSE(at("PIN5")->noAutoClear);
  // Statement A's decimals, row for row.
  const FormData& a = *e->tp(0).form("T1273")->copy(0);
  for (const char* f : {"section7_ending_inventory1", "section7_endofyear_price1", "section8_endofyear_price1",
                        "section10_endofyear_amount1", "section11_ending_receivable1", "section12_endofyear_amount1"}) {
    SCOPED_TRACE(f);
    ASSERT_NE(a.fieldDatas.find(f), nullptr);
    EXPECT_EQ(at(f)->fieldDec, a.fieldDatas.find(f)->fieldDec);
  }
  // Fixed figures are checked as well, because the comparison above would still pass if both forms
  // changed together.
  EXPECT_EQ(at("section7_ending_inventory1")->fieldDec, 3);
  EXPECT_EQ(at("section10_endofyear_amount1")->fieldDec, 0);
}

TEST_F(T1274Test, TakesTheParticipantFromStatementA) {
  farms("MB", 2);
  put("T1273", "participant_id", "12345678");
  for (int c : {0, 1}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(text("province_of_main_farmstead", c), "MB");
    for (const char* f : {"PIN4", "PIN5", "your_PIN"}) EXPECT_EQ(text(f, c), "12345678") << f;
  }
  // The province is changed after both copies exist, so the new value has to reach copy 1 and not
  // just be read when a copy is made.
  enter("T1273", "province_of_main_farmstead", "BC");
  EXPECT_EQ(text("province_of_main_farmstead", 1), "BC");
  // The province mask follows: a British Columbia code now passes on copy 1.
  EXPECT_EQ(typeIn("section7_code2", kBritishColumbiaCode, 1), "");
  // operation_num and operation_number are two separate series; different values show that neither
  // is copied into the other.
  enterIn("operation_num2", "4");
  enterIn("operation_number2", "B-7");
  for (const char* f : {"operation_num3", "operation_num4", "operation_num5"}) EXPECT_EQ(text(f), "4") << f;
  for (const char* f : {"operation_number3", "operation_number4", "operation_number5"})
    EXPECT_EQ(text(f), "B-7") << f;
}

TEST_F(T1274Test, FiledOnlyWithStatementAAndCaisFromItsOwnRows) {
  farms("NB");
  enterIn("line9540", "2000");
  enterIn("section9_number3", "40");
  // netfile1 depends on this copy's own amounts, while netfile also needs T1273 to be filed.
  EXPECT_EQ(text("netfile1"), "1");
  EXPECT_EQ(text("netfile"), "");  // statement A is not filed
  EXPECT_EQ(text("CAIS"), "");
  // Nothing is typed on T1274 here: an amount on T1273 is enough to set netfile, and the 40
  // already in section 9 then sets the flag.
  enter("T1273", "line9540", "500");
  EXPECT_EQ(text("netfile"), "1");
  EXPECT_EQ(text("CAIS"), "3");
  enterIn("section9_number3", "");
  EXPECT_EQ(text("CAIS"), "");
  // Inventories, acres and quantities do not count; unseedable acres do.
  for (const char* f : {"section7_ending_inventory1", "section8_acres2", "section8_quantity_produced3",
                        "section8_ending_inventory4", "section8_pasture_acres"})
    enterIn(f, "10");
  EXPECT_EQ(text("CAIS"), "");
  enterIn("section8_unseedable_acres15", "10");
  EXPECT_EQ(text("CAIS"), "3");
  // Statement A's amounts gone: neither record.
  enter("T1273", "line9540", "");
  // The copy still has its 2,000 and its unseedable acres, so netfile1 stays "1" while the two
  // marks that depend on T1273 go blank.
  EXPECT_EQ(text("netfile"), "");
  EXPECT_EQ(text("CAIS"), "");
  EXPECT_EQ(text("netfile1"), "1");
}

TEST_F(T1274Test, CodesUnderStatementAsProvince) {
  const std::string inventory(programcodes::kInventoryRefusal);
  const std::string notice(programcodes::kProvinceNotice);
  farms("");
  EXPECT_EQ(typeIn("section7_code1", "4001"), "");
  // The size is asserted first, because the next line reads element 0.
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], notice);
  EXPECT_EQ(typeIn("section7_code1", "1234"), inventory);
  EXPECT_EQ(typeIn("section8_code1", kManitobaCode), inventory);  // no province, no code
  // The province goes in on T1273, yet the codes typed on T1274 below are judged by it. The alerts
  // are cleared so that the loop at the end sees none from the time without a province.
  enter("T1273", "province_of_main_farmstead", "MB");
  platform.alerts.clear();
  EXPECT_EQ(typeIn("section8_code1", kManitobaCode), "");
  EXPECT_EQ(typeIn("section7_code3", kBritishColumbiaCode), inventory);
  EXPECT_EQ(typeIn("section10_code8", "zz9"), programcodes::kExpenseRefusal);
  EXPECT_EQ(typeIn("section11_code2", "4003"), "");
  // Other alerts are allowed; just the province notice is ruled out once a province is set.
  for (const std::string& a : platform.alerts) EXPECT_NE(a, notice);
}

TEST_F(T1274Test, PerishableRuleReadsTheChangedField) {
  farms("MB");
  enterIn("section8_ending_inventory7", "55");
  enterIn("section8_ending_inventory8", "65");
  enterIn("section8_code7", kPerishableCode);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory7"), 0);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory8"), 65);
  EXPECT_EQ(typeIn("section8_ending_inventory7", "5"), programcodes::kPerishableRefusal);
  // A change that was not typed (an import, a restore) applies the rule too.
  FieldData* code = at("section8_code8");
  // Storing the value and calling Form_Change directly goes around enterValue, and validValue is
  // blank, so the rule has to take both the code and its row from the field it is handed. Row 8
  // loses its 65.
  e->validValue = "";
  code->setFieldValue(kPerishableCode);
  sheet().Form_Change(*code);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory8"), 0);
  // A section-7 code changes nothing.
  enterIn("section8_ending_inventory9", "70");
  // Row 9 is used in both sections, so a rule that looked at the row number and not the section
  // would wrongly clear the 70.
  enterIn("section7_code9", kPerishableCode);
  EXPECT_DOUBLE_EQ(num("section8_ending_inventory9"), 70);
}

TEST_F(T1274Test, EfileTables) {
  farms("MB");
  auto& sfd = dynamic_cast<FormDataSFD&>(sheet());
  EXPECT_EQ(sfd.fieldCount, 76);
  EXPECT_EQ(sfd.getNetfileFieldName(50), "9935");
  ASSERT_EQ(sfd.commoditySaleCount, 30);
  EXPECT_EQ(sfd.getCommoditySaleFieldName(0), "9950");
  EXPECT_EQ(sfd.getCommoditySaleFieldValueType(0), "(line9950)");
  EXPECT_EQ(sfd.getCommoditySaleFieldName(29), "(commodity_sale_code29)");
  ASSERT_EQ(sfd.commodityPurchaseCount, 15);
  EXPECT_EQ(sfd.getCommodityPurchaseFieldName(0), "9960");
  EXPECT_EQ(sfd.getCommodityPurchaseFieldValueType(0), "(line9960)");
  EXPECT_EQ(sfd.getCommodityPurchaseFieldValueType(14), "(commodity_purchase_amount14)");
}

TEST_F(T1274Test, PrintCountAndPairs) {
  EXPECT_EQ(sheet().printNum(), -1);
  farms("NL");
  EXPECT_EQ(sheet().printNum(), -1);
  enterIn("line9661", "250");
  // Expenses without income make the subtotal negative, and the sheet must still print, so the
  // count cannot test for an amount above 0.
  EXPECT_LT(num("subtotal1"), 0);
  EXPECT_EQ(sheet().printNum(), 0);
  const std::pair<const char*, const char*> pairs[] = {
      {"sole_proprietorship", "partnership"},
      {"disaster_decrease_crops_yes", "disaster_decrease_crops_no"},
      {"disaster_decrease_livestock_yes", "disaster_decrease_livestock_no"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    enterIn(a, "X");
    // The box typed last wins, so a is blank after this.
    enterIn(b, "X");
    EXPECT_EQ(text(a), "");
    enterIn(b, "");
    enterIn(a, "X");
    EXPECT_EQ(text(b), "");
  }
}

TEST_F(T1274Test, TheReturnAddsEveryCopy) {
  farms("SK", 2);  // not a harmonized province: the entries are stored all the same
  enter("T1273", "line9540", "5000");
  enterIn("line9540", "3000", 0);
  enterIn("line9661", "1000", 1);
  EXPECT_DOUBLE_EQ(num("line141", 1), -1000);
  // Net over T1273 and both copies: 5,000 + 3,000 - 1,000 = 7,000, so a loss on one copy reduces
  // the total. Gross is 5,000 + 3,000 = 8,000, which the expenses do not touch.
  EXPECT_DOUBLE_EQ(t1("line141"), 7000);
  EXPECT_DOUBLE_EQ(t1("line168"), 8000);
}

}  // namespace
}  // namespace qbl::t1test
