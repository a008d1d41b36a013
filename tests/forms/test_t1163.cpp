// The AgriStability statements T1163 (statement A) and T1164 (statement B) on
// a real engine: built lazily, the income and expenses down to the net farming
// income, the share, the home-expense limit, the restricted farm loss and what
// reaches the return, the province reminder, the exclusive boxes, the e-file
// tables and mark, the print count, and statement B reading statement A.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// Drives the two statements by typing into fields and reading back what the engine recalculates,
// on the statement itself and on the return. A test first calls use() or ontario(), because most
// fields do not exist before a copy is used. Entries go through typeOn(), which turns acceptance
// or refusal into a string that can be compared. Most tests set Ontario first so that the province
// reminder stays out of the way; the reminder tests leave the province blank on purpose. Expected
// amounts build on earlier entries in the same test, so the order of the entries matters.
constexpr const char* kReminder =
    "Designate your province/territory of main farmstead.\n"
    "If your province/territory of main farmstead is BC, MB, NB, NS, NL or YT, use form T1273 instead of T1163.";

// Shorthand over the shared fixture. The defaults point at the first copy of T1163, so a call
// without a form name concerns statement A; statement B has to be named, with its copy where there
// are several.
class AgriTest : public T1Test {
 protected:
  FormBase& type(std::string_view form = "T1163") { return *e->tp(0).form(form); }
  FormData& sheet(std::string_view form = "T1163", int copy = 0) { return *type(form).copy(copy); }
  void use(std::string_view form = "T1163", int n = 1) { copies(form, n); }
  // Returns an empty string when the entry is accepted and otherwise a text that is never empty:
  // the engine's message, "(refused)" when it gives none, or "(no field)". Comparing with ""
  // therefore tests acceptance, and a failure shows the reason.
  std::string typeOn(std::string_view form, int copy, std::string_view field, std::string_view text) {
    FieldData* f = fieldOf(form, field, 0, copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void a(std::string_view field, std::string_view text) { EXPECT_EQ(typeOn("T1163", 0, field, text), "") << field; }
  void b(int copy, std::string_view field, std::string_view text) {
    EXPECT_EQ(typeOn("T1164", copy, field, text), "") << field;
  }
  double num(std::string_view field, std::string_view form = "T1163", int copy = 0) {
    return e->getNum(field, form, copy, 0);
  }
  // A missing field reads as empty too, so tests for absence look in fieldDatas instead of
  // comparing this with "".
  std::string text(std::string_view field, std::string_view form = "T1163", int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->value : std::string();
  }
  // Statement A of the main farmstead in Ontario, used.
  void ontario() {
    use();
    a("province_of_main_farmstead", "ON");
  }
};

// ---------------------------------------------------------------- building

TEST_F(AgriTest, OnlyTheEagerFieldsUntilFirstUse) {
  // internalField is true until the first use and false afterwards; the next test checks the other
  // side.
  EXPECT_TRUE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 17u);
  EXPECT_EQ(sheet().fieldDatas.find("line9950"), nullptr);
  EXPECT_EQ(text("T1139_lineG"), "0");
  EXPECT_EQ(sheet().printNum(), -1);
  EXPECT_EQ(static_cast<FormDataSFD&>(sheet()).fieldCount, 75);  // the e-file tables exist at once
  EXPECT_EQ(static_cast<FormDataSFD&>(sheet()).commoditySaleCount, 29);
  EXPECT_EQ(sheet("T1164").fieldDatas.size(), 17u);
  EXPECT_EQ(sheet("T1164").fieldDatas.find("participant_id"), nullptr);
  EXPECT_NE(sheet("T1164").fieldDatas.find("netfile1"), nullptr);
}

TEST_F(AgriTest, FirstUseBuildsEveryFieldWithItsStartingValues) {
  // Entered before the statement is built, so the values have to be fetched when its fields are
  // created; no later change on ID or T1 would bring them over.
  put("ID", "first_name", "Ann");
  put("ID", "last_name", "Lee");
  put("T1", "line254", "1500");
  use();
  EXPECT_FALSE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 395u);
  EXPECT_TRUE(sheet().hasChildForm);
  EXPECT_EQ(text("fiscal_to_year"), "2017");
  EXPECT_EQ(text("commodity_purchase1"), "Point of Sale Adjustment");
  EXPECT_EQ(text("commodity_purchase_code1"), "575");
  EXPECT_EQ(text("Dec31"), "True");
  EXPECT_EQ(text("fiscalYearChange"), "False");
  for (const char* f : {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8", "motor_expense", "motor_interest",
                        "home_expense"})
    EXPECT_EQ(text(f), "0") << f;
  EXPECT_TRUE(sheet().fieldDatas.find("partner8_first_name")->noAutoClear);
  // Copied from the return once the links exist.
  EXPECT_EQ(text("first_name"), "Ann");
  EXPECT_EQ(text("your_last_name"), "Lee");
  EXPECT_DOUBLE_EQ(num("capitalGain_deduction"), 1500);
  // Further non-allowable rows run 2 to 15.
  EXPECT_EQ(sheet().fieldDatas.find("other_non_allowable_expenses_amount1"), nullptr);
  EXPECT_NE(sheet().fieldDatas.find("other_non_allowable_expenses_amount15"), nullptr);
}

TEST_F(AgriTest, StatementBHasItsOwnFieldsAndPages) {
  use("T1164");
  // The lazy fields make 20 + 137 + 133 + 64 = 354, and the 17 eager ones bring the copy to 371. A
  // field added to either group changes this total and one of the page counts below.
  EXPECT_EQ(sheet("T1164").fieldDatas.size(), 371u);
  std::map<int, int> perPage;
  for (const FieldData* f : sheet("T1164").fieldDatas) ++perPage[f->pageNum];
  // Lazy: page 0 20, page 1 137, page 2 133, page 3 64; the eager ones add to 0, 1 and 3.
  EXPECT_EQ(perPage[0], 20 + 10);
  EXPECT_EQ(perPage[1], 137 + 5);
  EXPECT_EQ(perPage[2], 133);
  EXPECT_EQ(perPage[3], 64 + 2);
  EXPECT_EQ(text("commodity_purchase1", "T1164"), "");
  EXPECT_EQ(text("commodity_purchase_code1", "T1164"), "");
  for (const char* gone : {"participant_id", "contact_address", "first_name", "disaster_yes"})
    EXPECT_EQ(sheet("T1164").fieldDatas.find(gone), nullptr) << gone;
}

TEST_F(AgriTest, EfileTablesOfBothStatements) {
  use();
  use("T1164");
  for (const char* form : {"T1163", "T1164"}) {
    SCOPED_TRACE(form);
    // The cast is unchecked and relies on both forms creating their copies as FormDataSFD.
    auto& c = static_cast<FormDataSFD&>(sheet(form));
    EXPECT_EQ(c.fieldCount, 75);
    EXPECT_EQ(c.commoditySaleCount, 29);
    EXPECT_EQ(c.commodityPurchaseCount, 14);
    // Table positions count from 0 while the field names count from 1: position 74 is the last of
    // 75, sale position 28 is row 29 and purchase position 13 is row 14. Checking fixed positions
    // catches a row inserted or dropped in the middle.
    EXPECT_EQ(c.getNetfileFieldName(0), "9540");
    EXPECT_EQ(c.getNetfileFieldValueType(0), "(line9540)");
    EXPECT_EQ(c.getNetfileFieldValueType(53), "(line9896)");
    EXPECT_EQ(c.getNetfileFieldValueType(54), "$line9959");
    EXPECT_EQ(c.getNetfileFieldValueType(55), "(line9968)");
    EXPECT_EQ(c.getNetfileFieldValueType(56), "$line9969");
    EXPECT_EQ(c.getNetfileFieldValueType(60), "$line9944");
    EXPECT_EQ(c.getNetfileFieldValueType(63), "$line9946");
    EXPECT_EQ(c.getNetfileFieldName(74), "9933");
    EXPECT_EQ(c.getNetfileFieldType(74), "$");
    EXPECT_EQ(c.getCommoditySaleFieldName(28), "(commodity_sale_code29)");
    EXPECT_EQ(c.getCommoditySaleFieldValueType(28), "(commodity_sale_amount29)");
    EXPECT_EQ(c.getCommodityPurchaseFieldName(0), "(commodity_purchase_code1)");
    EXPECT_EQ(c.getCommodityPurchaseFieldValueType(13), "(commodity_purchase_amount14)");
  }
}

// ---------------------------------------------------------------- calculations

TEST_F(AgriTest, PartnerShareOfAFarmReachesTheReturn) {
  ontario();
  a("commodity_sale_code1", "5");
  a("commodity_sale_amount1", "20000");
  a("line9540", "5000");
  a("line9661", "9000");
  a("your_share", "50");
  EXPECT_DOUBLE_EQ(num("line9950"), 20000);
  EXPECT_DOUBLE_EQ(num("line9959"), 25000);
  EXPECT_DOUBLE_EQ(num("line9968"), 9000);
  EXPECT_DOUBLE_EQ(num("line9969"), 16000);
  EXPECT_DOUBLE_EQ(num("line_b"), 8000);
  EXPECT_DOUBLE_EQ(num("line9944"), 8000);
  EXPECT_DOUBLE_EQ(num("line9946"), 8000);
  EXPECT_DOUBLE_EQ(t1("line141"), 8000);
  EXPECT_DOUBLE_EQ(t1("line168"), 25000);
  EXPECT_DOUBLE_EQ(num("only_income"), 8000);
  EXPECT_DOUBLE_EQ(num("earnedIncome"), 8000);
  EXPECT_EQ(text("netfile"), "1");
  EXPECT_EQ(sheet().printNum(), 0);
  // No share: the whole farm, and line b stays 0.
  a("your_share", "");
  EXPECT_DOUBLE_EQ(num("line_b"), 0);
  EXPECT_DOUBLE_EQ(num("line9944"), 16000);
  // A communal organization's income is no self-employment income.
  a("communalOrg", "X");
  EXPECT_DOUBLE_EQ(num("only_income"), 0);
  EXPECT_DOUBLE_EQ(num("earnedIncome"), 16000);
}

TEST_F(AgriTest, ExpenseTotalsAndAdjustments) {
  ontario();
  // The first and last rows of each list are filled, so a sum that stops one row short would show.
  a("commodity_purchase_amount1", "100");
  a("commodity_purchase_amount14", "50");
  a("line9760", "200");
  a("line9938", "300");
  a("other_non_allowable_expenses_amount2", "40");
  a("other_non_allowable_expenses_amount15", "60");
  a("line9953", "25");
  a("other_farming_income_amount5", "1000");
  a("line9614", "500");
  EXPECT_DOUBLE_EQ(num("line9960"), 150);
  EXPECT_DOUBLE_EQ(num("line9896"), 100);
  // 200 + 300 + the 100 from the further rows = 600. With purchases of 150 and allowable expenses
  // of 25 the total is 775, and income of 1,000 + 500 less 775 leaves 725.
  EXPECT_DOUBLE_EQ(num("non_allowable_expenses_totalE"), 600);
  EXPECT_DOUBLE_EQ(num("allowable_expenses_totalD"), 25);
  EXPECT_DOUBLE_EQ(num("total_expenses"), 775);
  EXPECT_DOUBLE_EQ(num("line9600"), 1000);
  EXPECT_DOUBLE_EQ(num("farming_income_totalB"), 1500);
  EXPECT_DOUBLE_EQ(num("line9969"), 725);
  a("line9940", "125");
  a("line9941", "1000");
  a("line9942", "400");
  a("line9974", "10");
  EXPECT_DOUBLE_EQ(num("subtotal2"), 600);
  EXPECT_DOUBLE_EQ(num("inventory_adjustment_total_1"), 1400);
  EXPECT_DOUBLE_EQ(num("line_a"), 2000);
  EXPECT_DOUBLE_EQ(num("line9946"), 2010);
  EXPECT_DOUBLE_EQ(num("net_income"), 2010);
}

// The loss as the return takes it, and the part held back for T1A.
TEST_F(AgriTest, RestrictedFarmLoss) {
  struct Case {
    const char* expenses;
    const char* kind;
    double line141, held;
    const char* line5495;
  };
  // For kind "P" the first 2,500 of a loss counts in full and the next 30,000 by half. A loss of
  // 10,000 gives 2,500 + 3,750 = 6,250 and holds back 3,750. At 32,500 the limit of 17,500 is just
  // reached, so at 40,000 only the held part grows. Kind "N" allows nothing and holds nothing; a
  // blank kind takes the whole loss.
  const Case cases[] = {
      {"2000", "P", -2000, 0, "2000"},        {"10000", "P", -6250, -3750, "10000"},
      {"40000", "P", -17500, -22500, "40000"}, {"32500", "P", -17500, -15000, "32500"},
      {"10000", "N", 0, 0, "0"},              {"10000", "", -10000, 0, "0"},
  };
  ontario();
  // All cases run on one statement, each overwriting the expenses and the kind, so a figure left
  // over from the case before would fail the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expenses) + " " + c.kind);
    a("line9661", c.expenses);
    a("farm_loss_type", c.kind);
    EXPECT_DOUBLE_EQ(num("line141"), c.line141);
    EXPECT_DOUBLE_EQ(num("line141_1"), c.held);
    EXPECT_DOUBLE_EQ(t1("line141"), c.line141);
    EXPECT_EQ(text("line5495"), c.line5495);
    EXPECT_DOUBLE_EQ(num("earnedIncome"), 0);
    EXPECT_DOUBLE_EQ(num("only_income"), 0);
  }
  EXPECT_EQ(text("netfile"), "1");  // a loss with no income is still filed
  EXPECT_EQ(sheet().printNum(), 0);
}

TEST_F(AgriTest, ReconciledIncomeTakesTheT1139Line) {
  ontario();
  a("line9540", "9000");
  put("T1163", "reconciliation", "X");
  put("T1163", "T1139_lineG", "4000");
  put("T1163", "T1139_lineL", "7000");
  EXPECT_DOUBLE_EQ(num("line141"), 4000);  // no end date: line G
  // The year already stands at 2017 from the first use, so month and day complete the date. An end
  // on December 31 switches from line G to line L; March 31 switches back.
  a("fiscal_to_month", "12");
  a("fiscal_to_day", "31");
  EXPECT_DOUBLE_EQ(num("line141"), 7000);
  a("fiscal_to_month", "3");
  EXPECT_DOUBLE_EQ(num("line141"), 4000);
  // Without the box the statement's own 9,000 counts again, although both T1139 amounts are still
  // stored.
  put("T1163", "reconciliation", "");
  EXPECT_DOUBLE_EQ(num("line141"), 9000);
}

TEST_F(AgriTest, HomeExpensesNeverMakeALoss) {
  struct Case {
    const char* cca;
    const char* home;
    double line9934, subtotal3;
  };
  const Case cases[] = {{"X", "1500", 1000, 0}, {"X", "400", 400, -600}, {"", "1500", 0, -1000}};
  ontario();
  a("line9661", "1000");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cca) + " " + c.home);
    // As the T1175 child writes them; the home expense counts among the
    // non-allowable ones, so income of the same amount keeps line 9944 at -1,000.
    put("T1163", "cca", c.cca);
    put("T1163", "home_expense", c.home);
    // Income is blank when the cca box is, since the home expense is then not counted and there is
    // nothing to offset.
    a("line9540", *c.cca ? c.home : "");
    EXPECT_DOUBLE_EQ(num("line9944"), -1000);
    EXPECT_DOUBLE_EQ(num("line9934"), c.line9934);
    EXPECT_DOUBLE_EQ(num("subtotal3"), c.subtotal3);
    EXPECT_DOUBLE_EQ(num("line9946"), c.subtotal3);
  }
}

TEST_F(AgriTest, CapitalCostAndVehicleLinesFollowTheirBoxes) {
  ontario();
  // The amounts go in while both boxes are blank, to show that stored child figures alone change
  // neither line.
  put("T1163", "T1175_line_i", "3000");
  put("T1163", "T1175_line_ii", "500");
  put("T1163", "T1175_areaB_line8", "4000");
  put("T1163", "motor_expense", "800");
  put("T1163", "motor_interest", "1000");
  EXPECT_DOUBLE_EQ(num("line9936"), 0);
  EXPECT_DOUBLE_EQ(num("line9819"), 0);
  put("T1163", "cca", "X");
  put("T1163", "motor", "X");
  // 3,000 + 500 - 4,000 would be -500, which is held at 0. With 1,000 in place of the 4,000 the
  // result is 2,500.
  EXPECT_DOUBLE_EQ(num("line9936"), 0);  // never below 0
  put("T1163", "T1175_areaB_line8", "1000");
  EXPECT_DOUBLE_EQ(num("line9936"), 2500);
  EXPECT_DOUBLE_EQ(num("line9819"), -200);  // interest above the costs
  EXPECT_DOUBLE_EQ(num("line9829"), 1000);
  EXPECT_DOUBLE_EQ(num("non_allowable_expenses_totalE"), 3300);
}

TEST_F(AgriTest, ContactAddressSplitsAfterThirtyCharacters) {
  ontario();
  const std::string first30 = "123 Concession Road Nineteen E";
  ASSERT_EQ(first30.size(), 30u);
  // The cut goes by position and not by word, so "East" is split after its first letter.
  a("contact_address", first30 + "ast, Unit 400B");
  EXPECT_EQ(text("contact_address1"), first30);
  EXPECT_EQ(text("contact_address2"), "ast, Unit 400B");
  // Exactly 30 characters fit in the first part, and the second must be emptied, not left with the
  // old remainder.
  a("contact_address", first30);
  EXPECT_EQ(text("contact_address1"), first30);
  EXPECT_EQ(text("contact_address2"), "");
}

// ---------------------------------------------------------------- entry rules and boxes

TEST_F(AgriTest, ProvinceReminderStoresEveryEntry) {
  use();
  // a() also expects the entry to be accepted, so the reminder is a notice and does not block the
  // entry.
  a("line9540", "100");  // fresh copy: no province yet
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], kReminder);
  EXPECT_DOUBLE_EQ(num("line9540"), 100);
  a("province_of_main_farmstead", "BC");  // the field itself is never tested
  EXPECT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(text("province_of_main_farmstead"), "BC");
  struct Case {
    const char* province;
    bool reminds;
  };
  for (const Case& c : {Case{"ON", false}, Case{"on", false}, Case{"SK", false}, Case{"BC", true}}) {
    SCOPED_TRACE(c.province);
    a("province_of_main_farmstead", c.province);
    const std::size_t before = platform.alerts.size();
    a("line9544", "10");
    EXPECT_EQ(platform.alerts.size(), before + (c.reminds ? 1 : 0));
  }
}

TEST_F(AgriTest, ShareAboveAHundredIsRefused) {
  ontario();
  EXPECT_NE(typeOn("T1163", 0, "your_share", "120"), "");
  EXPECT_NE(typeOn("T1163", 0, "partner3_share", "100.5"), "");
  a("your_share", "33.3333");
  // A share is typed as a percentage and read back as a fraction: 33.3333 becomes 0.333333.
  EXPECT_NEAR(num("your_share"), 0.333333, 1e-9);
}

TEST_F(AgriTest, YesNoBoxesAreExclusive) {
  ontario();
  a("disaster_no", "X");
  // The box entered last wins and clears its partner; the check is made in both directions, so
  // neither box has priority.
  a("disaster_yes", "X");
  EXPECT_EQ(text("disaster_no"), "");
  a("disaster_no", "X");
  EXPECT_EQ(text("disaster_yes"), "");
  a("disaster_no", "");
  a("public_yes", "X");
  EXPECT_EQ(text("public_no"), "");
  a("sole_proprietorship", "X");
  a("partnership", "X");
  EXPECT_EQ(text("sole_proprietorship"), "");
}

TEST_F(AgriTest, PrintedOnlyWithIncomeOrANetAmount) {
  ontario();
  // A province alone is no reason to print. Expenses of 500 make a net amount of -500, which is
  // enough, and blanking them takes the statement out of printing and filing again.
  EXPECT_EQ(sheet().printNum(), -1);
  a("line9661", "500");  // only expenses
  EXPECT_EQ(sheet().printNum(), 0);
  a("line9661", "");
  EXPECT_EQ(sheet().printNum(), -1);
  EXPECT_EQ(text("netfile"), "");
}

// ---------------------------------------------------------------- statement B

TEST_F(AgriTest, StatementBReadsStatementA) {
  use();
  use("T1164", 2);
  a("province_of_main_farmstead", "SK");
  a("participant_id", "12345674");
  EXPECT_EQ(text("province_of_main_farmstead", "T1164", 0), "SK");
  EXPECT_EQ(text("province_of_main_farmstead", "T1164", 1), "SK");
  EXPECT_EQ(text("your_PIN", "T1164", 1), "12345674");
  // A later change on statement A must reach the B copies too, not just the first value entered.
  a("province_of_main_farmstead", "AB");
  EXPECT_EQ(text("province_of_main_farmstead", "T1164", 1), "AB");
  // The number runs on to the following pages of the same copy; the other copy keeps its own,
  // still blank.
  b(0, "operation_number2", "2");
  EXPECT_EQ(text("operation_number3", "T1164"), "2");
  EXPECT_EQ(text("operation_number4", "T1164"), "2");
  EXPECT_EQ(text("operation_number4", "T1164", 1), "");
}

TEST_F(AgriTest, ReturnAddsEveryStatementAndBFilesOnlyWithA) {
  use();
  use("T1164", 2);
  a("province_of_main_farmstead", "SK");
  a("line9540", "5000");
  b(0, "line9540", "3000");
  b(1, "line9661", "1000");
  EXPECT_DOUBLE_EQ(num("line141", "T1164", 0), 3000);
  EXPECT_DOUBLE_EQ(num("line141", "T1164", 1), -1000);
  // Net is 5,000 + 3,000 - 1,000 = 7,000. Gross is 5,000 + 3,000 = 8,000, since the second B copy
  // has expenses only.
  EXPECT_DOUBLE_EQ(t1("line141"), 7000);
  EXPECT_DOUBLE_EQ(t1("line168"), 8000);
  EXPECT_EQ(text("netfile", "T1164", 0), "1");
  EXPECT_EQ(text("netfile", "T1164", 1), "1");
  // Emptying A clears netfile on both B copies, while netfile1 on the first stays "1". The B
  // amounts still count on the return: 3,000 - 1,000 = 2,000.
  a("line9540", "");
  EXPECT_EQ(text("netfile"), "");
  EXPECT_EQ(text("netfile", "T1164", 0), "");
  EXPECT_EQ(text("netfile1", "T1164", 0), "1");
  EXPECT_EQ(text("netfile", "T1164", 1), "");
  EXPECT_DOUBLE_EQ(t1("line141"), 2000);
  // An income of 1 on A is enough to bring B's mark back, with no new entry on B.
  a("line9540", "1");
  EXPECT_EQ(text("netfile", "T1164", 0), "1");
}

TEST_F(AgriTest, StatementBRemindsWhileStatementAHasNoProvince) {
  use();
  use("T1164");
  // The entry is made on B, but the province looked at is the one on A; filling it there ends the
  // reminders on B.
  b(0, "line9540", "100");
  EXPECT_EQ(platform.alerts.size(), 1u);
  a("province_of_main_farmstead", "PE");
  const std::size_t before = platform.alerts.size();
  b(0, "line9540", "200");
  EXPECT_EQ(platform.alerts.size(), before);
}

}  // namespace
}  // namespace qbl::t1test
