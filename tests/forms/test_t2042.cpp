// The farming statement T2042 on a real engine: built lazily, its income and
// expenses down to the net income, the restricted farm loss and what it
// carries to the return (T1 141/168, T1A, S6, S13, the family summary), its
// boxes, entry rule, e-file mark, print count and child copies.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "statement_form_fixture.h"

namespace qbl::t1test {
namespace {

class T2042Test : public StatementFormTest {
 protected:
  T2042Test() : StatementFormTest("T2042") {}
  void farm(int n = 1) { statementCopies(n); }
};

// ---------------------------------------------------------------- building

TEST_F(T2042Test, OnlyTheReturnsFieldsUntilFirstUse) {
  EXPECT_TRUE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 15u);
  EXPECT_EQ(sheet().fieldDatas.find("line_a"), nullptr);
  EXPECT_EQ(sheet().fieldDatas.find("postal_code"), nullptr);
  EXPECT_EQ(text("T1139_lineG"), "0");
  EXPECT_EQ(text("T1139_lineL"), "0");
  EXPECT_EQ(sheet().printNum(), -1);
  for (const char* f : {"line141", "line141_1", "line9659", "line9946", "only_income", "earnedIncome", "line5495"})
    EXPECT_DOUBLE_EQ(num(f), 0) << f;
  EXPECT_EQ(text("netfile"), "");
  EXPECT_DOUBLE_EQ(t1("line141"), 0);
  EXPECT_DOUBLE_EQ(t1("line168"), 0);
}

TEST_F(T2042Test, FirstUseBuildsTheInnerFieldsAndStartingValues) {
  nameTaxpayer();
  put("T1", "line254", "1500");
  farm();
  EXPECT_FALSE(type().internalField);
  const std::size_t all = sheet().fieldDatas.size();
  EXPECT_EQ(all, 444u);
  EXPECT_TRUE(sheet().hasChildForm);
  EXPECT_EQ(text("Dec31"), "True");
  EXPECT_EQ(text("fiscalYearChange"), "False");
  EXPECT_EQ(text("lease_year"), "");
  EXPECT_DOUBLE_EQ(num("chartC_line4_1"), 35294);  // the limits of the first period are there at once
  EXPECT_DOUBLE_EQ(num("chartB_lineB_1"), 10);
  EXPECT_EQ(text("motor_expense"), "0");
  EXPECT_EQ(text("name"), "Ann Lee");
  EXPECT_EQ(text("SIN"), e->getText("SIN", "ID", 0, 0));
  EXPECT_DOUBLE_EQ(num("capitalGain_deduction"), 1500);
  // A later copy has every field at once, and the first keeps its entries.
  typeAll({{"farm_name", "Maple Acres"}});
  farm(2);
  EXPECT_EQ(sheet(1).fieldDatas.size(), all);
  EXPECT_EQ(text("name", 1), "Ann Lee");
  EXPECT_EQ(text("Dec31", 1), "True");
  EXPECT_EQ(text("farm_name"), "Maple Acres");
  EXPECT_EQ(text("farm_name", 1), "");
}

// The fields the return reads come first, in their order; the rest follow page by page.
TEST_F(T2042Test, FieldsInDeclarationOrderWithTheirPages) {
  farm();
  const FieldMap& fs = sheet().fieldDatas;
  const char* outer[] = {"netfile",        "only_income",     "earnedIncome",  "line141",  "line141_1",
                         "T1139_lineG",    "T1139_lineL",     "line5495",      "communalOrg", "reconciliation",
                         "farm_loss_type", "fiscal_to_month", "fiscal_to_day", "line9659", "line9946"};
  for (std::size_t i = 0; i < std::size(outer); ++i) EXPECT_EQ(fs.at(i)->fieldName, outer[i]) << i;
  EXPECT_EQ(fs.at(std::size(outer))->fieldName, "net_income");
  const PageRow rows[] = {
      {"line5495", 0, 0},          {"motor_interest", 0, 2},
      {"farm_loss_type", 1, 0},    {"percentage_of_partnership", 1, 4},
      {"website_percentage", 1, 0}, {"line9371", 2, 2},
      {"line9370", 2, 0},          {"line9659", 2, 0},
      {"line9790_1", 3, 2},        {"line9945", 3, 0},
      {"line9946", 3, 0},          {"home_expense16", 4, 2},
      {"partner8_address", 4, 0},  {"areaA_partXI_end_UCC6", 5, 2},
      {"areaA_partXVII_rate4", 5, 2}, {"line9928", 5, 0},
      {"line9930", 6, 0},          {"chartC_line8v1", 6, 2},
      {"fiscalYearChange", 6, 0},
  };
  expectPages(rows);
  EXPECT_EQ(fs.find("areaA_partXI_CCA_claim7"), nullptr);  // six class rows
  EXPECT_EQ(fs.find("areaA_partXVII_CCA5"), nullptr);      // four part XVII rows
  EXPECT_EQ(fs.find("areaE_business_part5"), nullptr);     // four rows in each of B to E
  EXPECT_LT(position("other_income3"), position("line9600"));
  EXPECT_LT(position("home_expense6"), position("other_home_expenses"));
  EXPECT_LT(position("other_home_expenses"), position("home_expense7"));
  EXPECT_LT(position("partner1_address"), position("partner2_first_name"));
  EXPECT_LT(position("areaA_partXI_end_UCC1"), position("areaA_partXI_class_number2"));
  EXPECT_LT(position("areaA_partXI_total_CCA"), position("CCA_on_home_expenses"));
  EXPECT_LT(position("CCA_on_home_expenses"), position("areaA_partXVII_year1"));
  EXPECT_LT(position("areaA_partXVII_total_CCA4"), position("areaA_partXVII_total_CCA"));
  EXPECT_LT(position("line9930"), position("chartA_line1"));
  EXPECT_LT(position("gst"), position("Dec31"));
}

// ---------------------------------------------------------------- income down to net income

TEST_F(T2042Test, IncomeExpensesAndNetIncome) {
  struct Row {
    const char* what;
    Entries entries;
    Amounts expected;
  };
  const std::vector<Row> rows = {
      {"income lines in cents and in dollars, expenses, inventory adjustments",
       {{"line9371", "1000.50"}, {"line9378", "499.50"}, {"line9470", "2000"}, {"line9605", "500"},
        {"line9600", "1000"}, {"line9661", "300"}, {"line9938", "200"}, {"other_expense_amount1", "150"},
        {"other_expense_amount2", "50"}, {"line9941", "400"}, {"line9942", "100"}},
       {{"line9659", 5000}, {"line_a", 5000}, {"line9790", 200}, {"line9790_1", 200}, {"expenses_subtotal", 700},
        {"line9898", 700}, {"line_b", 700}, {"line9899", 4300}, {"line_c", 4800}, {"line_d", 4800},
        {"line_f", 4800}, {"line9946", 4800}, {"net_income", 4800}}},
      {"a quarter share of a partnership, the partner's rebate and deductions",
       {{"line9476", "20000"}, {"line9814", "4000"}, {"percentage_of_partnership", "25"}, {"line9974", "100"},
        {"other_partnership_expense_amount1", "300"}, {"other_partnership_expense_amount5", "200"}},
       {{"line9899", 16000}, {"line_d", 4000}, {"line_e", 4100}, {"line_e_1", 4100},
        {"other_partnership_expense_total", 500}, {"line9943", 500}, {"line_f", 3600}, {"line9946", 3600}}},
      {"the allowance joins the expenses",
       {{"line9542", "9000"}, {"areaA_partXI_start_UCC1", "10000"}, {"areaA_partXI_rate1", "30"}},
       {{"line9936", 3000}, {"line9898", 3000}, {"line9946", 6000}}},
      {"home expenses limited to line f",
       {{"line9570", "3000"}, {"home_expense1", "5000"}},
       {{"line_f", 3000}, {"line9945", 3000}, {"home_expense15", 2000}, {"line9946", 0}}},
      {"a vehicle on MOTOR counts only while ticked",
       {{"line9520", "1000"}, {"motor_expense", "400"}},
       {{"line9819", 0}, {"line9946", 1000}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    farm();
    for (const auto& [field, value] : r.entries) {
      // The MOTOR child writes this one; stored as it would.
      if (std::string_view(field) == "motor_expense")
        put("T2042", field, value);
      else
        EXPECT_EQ(typeOn(0, field, value), "") << field;
    }
    expectAmounts(r.expected);
  }
}

// ---------------------------------------------------------------- the restricted farm loss

TEST_F(T2042Test, LossKindDecidesWhatLine141Takes) {
  struct Row {
    const char* what;
    const char* expenses;  // line9661 with no income: the loss
    const char* kind;
    double line141, held, line5495, earned;
  };
  const Row rows[] = {
      {"restricted: 2,500 in full and half of the rest", "10000", "P", -6250, -3750, 10000, 0},
      {"restricted: a small loss counts in full", "2000", "P", -2000, 0, 2000, 0},
      {"restricted: exactly 2,500", "2500", "P", -2500, 0, 2500, 0},
      {"restricted: the cap is reached at 32,500", "32500", "P", -17500, -15000, 32500, 0},
      {"restricted: never more than 17,500", "40000", "P", -17500, -22500, 40000, 0},
      {"only the first letter counts", "10000", "Part-time", -6250, -3750, 10000, 0},
      {"not allowed", "10000", "N", 0, 0, 0, 0},
      {"full loss", "10000", "F", -10000, 0, 0, 0},
      {"no kind: the full loss", "10000", "", -10000, 0, 0, 0},
      {"a lower-case letter is another kind", "10000", "p", -10000, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    farm();
    typeAll({{"line9661", r.expenses}, {"farm_loss_type", r.kind}});
    EXPECT_DOUBLE_EQ(num("line141"), r.line141);
    EXPECT_DOUBLE_EQ(num("line141_1"), r.held);
    EXPECT_DOUBLE_EQ(num("line5495"), r.line5495);
    EXPECT_DOUBLE_EQ(num("earnedIncome"), r.earned);
    EXPECT_DOUBLE_EQ(num("only_income"), 0);
    EXPECT_DOUBLE_EQ(t1("line141"), r.line141);
    EXPECT_DOUBLE_EQ(e->getNum("lineK", "T1A", 0, 0), -r.held);
  }
}

TEST_F(T2042Test, ForcedZerosAndWholeDollarsAreStoredAsSuch) {
  farm();
  typeAll({{"line9661", "10000.40"}, {"farm_loss_type", "P"}});
  EXPECT_EQ(text("line5495"), "10000");
  EXPECT_EQ(text("earnedIncome"), "0");
  EXPECT_EQ(text("only_income"), "0");
  typeAll({{"farm_loss_type", "N"}});
  EXPECT_EQ(text("line141"), "0");
  EXPECT_EQ(text("line141_1"), "0");
  EXPECT_EQ(text("line5495"), "0");
}

// A change of kind or of the loss moves the held-back part with it, up to T1A.
TEST_F(T2042Test, HeldBackPartFollowsEveryChange) {
  farm();
  typeAll({{"line9661", "10000"}, {"farm_loss_type", "P"}});
  EXPECT_DOUBLE_EQ(e->getNum("lineK", "T1A", 0, 0), 3750);
  typeAll({{"line9661", "40000"}});
  EXPECT_DOUBLE_EQ(num("line141_1"), -22500);
  EXPECT_DOUBLE_EQ(e->getNum("lineK", "T1A", 0, 0), 22500);
  typeAll({{"line9371", "45000"}});
  EXPECT_DOUBLE_EQ(num("line141"), 5000);
  EXPECT_DOUBLE_EQ(num("line141_1"), 0);
  EXPECT_DOUBLE_EQ(e->getNum("lineK", "T1A", 0, 0), 0);
  EXPECT_DOUBLE_EQ(num("line5495"), 0);
}

TEST_F(T2042Test, IncomeAndTheCommunalMark) {
  struct Row {
    const char* what;
    const char* communal;
    double earned, selfEmployed;
  };
  const Row rows[] = {{"income", "", 12000, 12000}, {"a communal organization", "X", 12000, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    farm();
    typeAll({{"line9476", "12000"}, {"farm_loss_type", "P"}, {"communalOrg", r.communal}});
    EXPECT_DOUBLE_EQ(num("line141"), 12000);
    EXPECT_EQ(text("line141_1"), "0");
    EXPECT_DOUBLE_EQ(num("earnedIncome"), r.earned);
    EXPECT_DOUBLE_EQ(num("only_income"), r.selfEmployed);
    EXPECT_DOUBLE_EQ(t1("line168"), 12000);
  }
}

// With a reconciliation, line 141 takes the child's line L (period ending
// December 31) or line G; line 5495 stays the statement's own loss.
TEST_F(T2042Test, ReconciledIncome) {
  struct Row {
    const char* what;
    const char *month, *day;
    double line141, held;
  };
  const Row rows[] = {
      {"period ending December 31", "12", "31", -6250, -3750},
      {"period ending September 30", "9", "30", -2000, 0},
      {"no period end", "", "", -2000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    farm();
    typeAll({{"line9661", "5000"}, {"farm_loss_type", "P"}, {"fiscal_to_month", r.month}, {"fiscal_to_day", r.day}});
    put("T2042", "T1139_lineL", "-10000");
    put("T2042", "T1139_lineG", "-2000");
    put("T2042", "reconciliation", "X");
    EXPECT_DOUBLE_EQ(num("line141"), r.line141);
    EXPECT_DOUBLE_EQ(num("line141_1"), r.held);
    EXPECT_DOUBLE_EQ(num("line5495"), 5000);
    put("T2042", "reconciliation", "");
    EXPECT_DOUBLE_EQ(num("line141"), -3750);
  }
}

// ---------------------------------------------------------------- the readers

TEST_F(T2042Test, ReturnAddsEveryCopy) {
  province("ON");
  enter("ID", "DOB_year", "1970");
  farm(3);
  typeAll({{"line9476", "30000"}, {"line9814", "5000"}}, 0);
  typeAll({{"line9661", "10000"}, {"farm_loss_type", "P"}}, 1);
  typeAll({{"line9371", "2000"}, {"communalOrg", "X"}}, 2);
  EXPECT_DOUBLE_EQ(t1("line141"), 25000 - 6250 + 2000);
  EXPECT_DOUBLE_EQ(t1("line168"), 32000);
  EXPECT_DOUBLE_EQ(e->getNum("lineK", "T1A", 0, 0), 3750);
  // Self-employment income leaves out the loss and the communal copy; earned income only the loss.
  EXPECT_DOUBLE_EQ(e->getNum("line5_col1", "S6", 0, 0), 25000);
  copies("SUM", 1);
  EXPECT_DOUBLE_EQ(e->getNum("family_working_income", "SUM", 0, 0), 27000);
  enter("S13", "agreement", "X");
  EXPECT_DOUBLE_EQ(e->getNum("line1", "S13", 0, 0), 20750);
}

// Under several jurisdictions a farm places its income by its postal code,
// once the copy is filed.
TEST_F(T2042Test, FiledFarmPlacesTheSelfEmploymentProvince) {
  if (!postalCodeProvinceFound) GTEST_SKIP() << "no postal-code tables";
  put("ID", "self_employ_province", "MJ");
  put("T2203", "column2_AB", "1000");
  farm();
  typeAll({{"postal_code", "T2P 1J9"}});
  EXPECT_FALSE(e->if_self_employ_province("AB"));  // nothing to file
  typeAll({{"line9476", "5000"}});
  EXPECT_TRUE(e->if_self_employ_province("AB"));
  EXPECT_FALSE(e->if_self_employ_province("ON"));
  EXPECT_FALSE(e->if_self_employ_province("NR"));
}

// ---------------------------------------------------------------- boxes, rule, marks, print

TEST_F(T2042Test, BoxPairsStayExclusive) {
  struct Row {
    const char *first, *second;
  };
  const Row pairs[] = {{"last_year_farming_yes", "last_year_farming_no"},
                       {"accounting_method_cash", "accounting_method_accrual"}};
  farm();
  for (const Row& p : pairs) {
    SCOPED_TRACE(p.first);
    typeAll({{p.first, "X"}, {p.second, "X"}});
    EXPECT_EQ(text(p.first), "");
    EXPECT_EQ(text(p.second), "X");
    typeAll({{p.first, "X"}});
    EXPECT_EQ(text(p.second), "");
  }
}

TEST_F(T2042Test, WebsitePercentageAtMostHundred) {
  farm();
  EXPECT_EQ(typeOn(0, "website_percentage", "100"), "");
  EXPECT_EQ(typeOn(0, "website_percentage", "100.01"),
            "Percentage of gross income from website can't be greater than 100%.");
  EXPECT_DOUBLE_EQ(num("website_percentage"), 1);
  EXPECT_EQ(typeOn(0, "percentage_of_partnership", "150"), "");
}

TEST_F(T2042Test, ZeroStaysShownWhereItIsAnAnswer) {
  farm();
  typeAll({{"website_number", "0"}, {"website_percentage", "0"}, {"areaA_partXI_CCA_claim6", "0"}, {"line9661", "0"}});
  EXPECT_NE(shown("website_number"), "");
  EXPECT_NE(shown("website_percentage"), "");
  EXPECT_EQ(shown("areaA_partXI_CCA_claim6"), "0.00");
  EXPECT_EQ(shown("line9661"), "");
}

TEST_F(T2042Test, FiledAndPrintedOnlyWithAmounts) {
  struct Row {
    const char* what;
    Entries entries;
    const char* netfile;
    int printNum;
  };
  const std::vector<Row> rows = {
      {"nothing", {}, "", -1},
      {"expenses only", {{"line9661", "25"}}, "1", 0},
      {"income only", {{"line9600", "10"}}, "1", 0},
      {"expenses an inventory adjustment cancels", {{"line9661", "25"}, {"line9941", "25"}}, "", 0},
      {"an entry that is no amount", {{"farm_name", "Maple Acres"}, {"line9941", "0"}}, "", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    farm();
    typeAll(r.entries);
    EXPECT_EQ(text("netfile"), r.netfile);
    EXPECT_EQ(sheet().printNum(), r.printNum);
  }
}

// ---------------------------------------------------------------- child copies

// The box couples the child to its own copy, whichever copy is shown.
TEST_F(T2042Test, ChildFollowsTheCopyWhoseBoxChanged) {
  farm(2);
  struct Row {
    const char* box;
    const char* child;
    int slot;
  };
  const Row rows[] = {{"reconciliation", "T1139", 1}, {"motor", "MOTOR", 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.box);
    platform.alerts.clear();
    FieldData* box = fieldOf("T2042", r.box, 0, 1);
    ASSERT_NE(box, nullptr);
    box->setFieldValue("X");
    e->currFormIndex = 0;  // copy 0 is shown
    sheet(1).Form_Change(*box);
    EXPECT_EQ(sheet(0).getChildForm(r.slot - 1), nullptr);
    ASSERT_NE(sheet(1).getChildForm(r.slot - 1), nullptr);
    EXPECT_EQ(sheet(1).getChildForm(r.slot - 1)->parentCopy(), &sheet(1));
    box->setFieldValue("");
    sheet(1).Form_Change(*box);
    EXPECT_EQ(sheet(1).getChildForm(r.slot - 1), nullptr);
    const std::vector<std::string> alerts = {"Child form " + std::string(r.child) + " is added.",
                                             "Child form " + std::string(r.child) + " is deleted."};
    EXPECT_EQ(platform.alerts, alerts);
  }
}

// The real children: the vehicle's chart reaches line 9819 while ticked, and
// the reconciliation's lines reach line 141.
TEST_F(T2042Test, ChildrenFeedTheirCopy) {
  farm();
  typeAll({{"line9476", "20000"}, {"chartA_line13", "100"}, {"motor", "X"}});
  FormData* motor = sheet().getChildForm(2);
  ASSERT_NE(motor, nullptr);
  FieldData* parking = motor->fieldDatas.find("chartA_line13");
  ASSERT_NE(parking, nullptr);
  EXPECT_TRUE(e->enterValue(*parking, "400").accepted);
  FieldData* interest = motor->fieldDatas.find("chartB_lineA");
  ASSERT_NE(interest, nullptr);
  EXPECT_TRUE(e->enterValue(*interest, "300").accepted);
  FieldData* days = motor->fieldDatas.find("chartB_lineB_2");
  ASSERT_NE(days, nullptr);
  EXPECT_TRUE(e->enterValue(*days, "100").accepted);  // a limit of 1,000 at 10 a day
  EXPECT_DOUBLE_EQ(num("motor_expense"), 400);
  EXPECT_DOUBLE_EQ(num("motor_interest"), 300);
  EXPECT_DOUBLE_EQ(num("line9819"), 500);
  EXPECT_DOUBLE_EQ(num("line9946"), 19500);
  // Detached, the vehicle leaves neither amount behind.
  typeAll({{"motor", ""}});
  EXPECT_EQ(sheet().getChildForm(2), nullptr);
  EXPECT_DOUBLE_EQ(num("motor_expense"), 0);
  EXPECT_DOUBLE_EQ(num("motor_interest"), 0);
  EXPECT_DOUBLE_EQ(num("line9819"), 100);

  typeAll({{"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}, {"reconciliation", "X"}});
  ASSERT_NE(sheet().getChildForm(0), nullptr);
  EXPECT_DOUBLE_EQ(num("net_income"), 19900);
  EXPECT_DOUBLE_EQ(num("line141"), num("T1139_lineL"));
  typeAll({{"reconciliation", ""}});
  EXPECT_EQ(text("T1139_lineL"), "0");
  EXPECT_DOUBLE_EQ(num("line141"), 19900);
}

}  // namespace
}  // namespace qbl::t1test
