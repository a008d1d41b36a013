// The fishing statement T2121 on a real engine: built lazily, its income,
// expenses, partnership share and deductions down to the net income, the T1
// lines 143 and 170 summed over every copy, the reconciliation child, the link
// to the T4 slips of the same employer number, its boxes, entry rule, filing
// mark and print count, and the forms that read it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "statement_form_fixture.h"

namespace qbl::t1test {
namespace {

class T2121Test : public StatementFormTest {
 protected:
  T2121Test() : StatementFormTest("T2121") {}
  void fishing(int n = 1) { statementCopies(n); }
  // A T4 slip of an employer number with its EI premiums.
  void slip(const char* employer, const char* premiums) {
    copies("T4", 1);
    put("T4", "employer_id", employer);
    put("T4", "box18", premiums);
  }
};

// ---------------------------------------------------------------- building

TEST_F(T2121Test, OnlyTheReturnsFieldsUntilFirstUse) {
  EXPECT_TRUE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 14u);
  EXPECT_EQ(sheet().fieldDatas.find("income1"), nullptr);
  EXPECT_EQ(sheet().fieldDatas.find("postal_code"), nullptr);
  EXPECT_EQ(text("T1139_lineG"), "0");
  EXPECT_EQ(text("T1139_lineL"), "0");
  EXPECT_EQ(sheet().printNum(), -1);
  for (const char* f : {"line143", "line8299", "only_income", "earnedIncome", "line143fromT4"})
    EXPECT_DOUBLE_EQ(num(f), 0) << f;
  EXPECT_DOUBLE_EQ(t1("line143"), 0);
  EXPECT_DOUBLE_EQ(t1("line170"), 0);
}

TEST_F(T2121Test, FirstUseBuildsTheInnerFieldsAndStartingValues) {
  nameTaxpayer();
  put("T1", "line254", "1500");
  fishing();
  EXPECT_FALSE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 343u);
  EXPECT_TRUE(sheet().hasChildForm);
  EXPECT_TRUE(type().formMultiFormData);
  EXPECT_EQ(text("Dec31"), "True");
  EXPECT_EQ(text("fiscalYearChange"), "False");
  EXPECT_EQ(text("lease_year"), "");
  EXPECT_DOUBLE_EQ(num("chartB_lineB_1"), 10);
  // The empty lease period reads the first period's limits.
  EXPECT_DOUBLE_EQ(num("chartC_line4_1"), 35294);
  EXPECT_DOUBLE_EQ(num("chartC_line6_2"), 800);
  EXPECT_DOUBLE_EQ(num("chartC_line7_1"), 30000);
  EXPECT_EQ(text("name"), "Ann Lee");
  EXPECT_EQ(text("SIN"), e->getText("SIN", "ID", 0, 0));
  EXPECT_DOUBLE_EQ(num("capitalGain_deduction"), 1500);
  for (int r = 1; r <= 6; ++r) EXPECT_TRUE(fieldOf("T2121", "areaA_CCA_claim" + std::to_string(r))->noAutoClear);
  for (const char* f : {"website_number", "website_percentage", "partner8_first_name"})
    EXPECT_TRUE(fieldOf("T2121", f)->noAutoClear) << f;
  // A later copy has every field at once, and the first keeps its entries.
  typeAll({{"boat_name", "Sea Gull"}});
  fishing(2);
  EXPECT_EQ(sheet(1).fieldDatas.size(), 343u);
  EXPECT_EQ(text("name", 1), "Ann Lee");
  EXPECT_EQ(text("Dec31", 1), "True");
  EXPECT_EQ(text("boat_name"), "Sea Gull");
  EXPECT_EQ(text("boat_name", 1), "");
}

// The rows of each page are declared in the statement's order.
TEST_F(T2121Test, FieldsInDeclarationOrderWithTheirPages) {
  fishing();
  const FieldMap& fs = sheet().fieldDatas;
  EXPECT_EQ(position("netfile"), 0);
  EXPECT_EQ(position("line9946"), 13);
  EXPECT_EQ(position("net_income"), 14);
  const PageRow rows[] = {{"T1139_lineL", 0},  {"fiscal_to_day", 1},      {"line8299", 2},      {"postal_code", 1},
                      {"url5", 1},         {"line9600", 2},           {"line9945", 2},      {"home_expense16", 3},
                      {"partner8_address", 3}, {"line9933", 3},       {"areaA_end_UCC6", 4}, {"areaE_business_part3", 4},
                      {"line9924", 4},     {"chartC_line8", 5},       {"gst", 5},           {"fiscalYearChange", 5}};
  expectPages(rows);
  // The home chart sits between the partnership deductions and the partners.
  EXPECT_LT(position("other_partnership_expense_total"), position("home_expense1"));
  EXPECT_EQ(position("home_other_expenses"), position("home_expense7") + 1);
  EXPECT_LT(position("home_expense16"), position("partner1_first_name"));
  EXPECT_LT(position("areaA_end_UCC1"), position("areaA_class_number2"));
  EXPECT_EQ(position("areaA_total_CCA"), position("personal_part") + 1);
  EXPECT_EQ(position("personal_part"), position("areaA_end_UCC6") + 1);
  EXPECT_LT(position("line9928"), position("line9923"));
  // Six class rows, three rows in the other areas, one vehicle.
  EXPECT_EQ(fs.find("areaA_CCA7"), nullptr);
  EXPECT_EQ(fs.find("areaB_total_cost4"), nullptr);
  EXPECT_EQ(fs.find("chartC_line1v1"), nullptr);
  EXPECT_EQ(fs.find("motor"), nullptr);
  EXPECT_EQ(fs.find("percentage_of_partnership")->fieldDec, 4);
  EXPECT_EQ(fs.find("website_percentage")->fieldDec, 0);
  EXPECT_EQ(fs.find("areaA_rate1")->fieldDec, 2);
  for (const char* whole : {"line8299", "line9946", "line9936", "line9925", "line9923"})
    EXPECT_EQ(fs.find(whole)->fieldDec, 0) << whole;
}

// ---------------------------------------------------------------- income down to net income

TEST_F(T2121Test, IncomeExpensesAndNetIncome) {
  struct Row {
    const char* what;
    Entries entries;
    Amounts expected;
  };
  const std::vector<Row> rows = {
      {"income, expenses and repairs less insurance",
       {{"income1", "40000"}, {"income2", "1000"}, {"income7", "500"}, {"line9600", "250.50"}, {"line9138", "2000"},
        {"line9062", "8000"}, {"line9224", "3000"}, {"line9060", "1000"}, {"line9270", "400"}, {"expense1", "1500"},
        {"expense2", "700"}, {"expense3", "300"}, {"expense5", "500"}},
       {{"line8299", 41750.50}, {"line8299_1", 41750.50}, {"expense_subtotal1", 2500}, {"line8963", 2000},
        {"line8963_1", 2000}, {"expense_subtotal2", 16400}, {"line9368", 16400}, {"line_b", 16400},
        {"line9369", 25350.50}, {"line_c", 25350.50}, {"line_d", 25350.50}, {"line_e", 25350.50},
        {"line9946", 25350.50}, {"net_income", 25350.50}}},
      {"a quarter share of a partnership, rebate and other deductions",
       {{"income1", "40000"}, {"line8690", "4000"}, {"percentage_of_partnership", "25"}, {"line9974", "300"},
        {"other_partnership_expense_amount1", "200"}, {"other_partnership_expense_amount5", "100"}},
       {{"line9369", 36000}, {"line_c", 9000}, {"line_d_1", 9300}, {"line_d", 9300},
        {"other_partnership_expense_total", 300}, {"line9943", 300}, {"line_e", 9000}, {"line9946", 9000}}},
      {"a partnership percentage of 0 is the whole business",
       {{"income1", "1000"}, {"percentage_of_partnership", "0"}},
       {{"line_c", 1000}, {"line9946", 1000}}},
      {"a loss: insurance proceeds above the repairs, expenses above income",
       {{"income3", "2000"}, {"line9136", "3000"}, {"expense1", "100"}, {"expense5", "400"}},
       {{"line8963", -300}, {"expense_subtotal2", 2700}, {"line9369", -700}, {"line_e", -700}, {"line9946", -700}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    fishing();
    typeAll(r.entries);
    expectAmounts(r.expected);
  }
}

// ---------------------------------------------------------------- the amounts others read

TEST_F(T2121Test, NetIncomeForTheReturn) {
  struct Row {
    const char* what;
    Entries entries;
    Entries stored;  // as the T1139 child writes them
    Amounts expected;
  };
  const std::vector<Row> rows = {
      {"a profit",
       {{"income1", "12000"}, {"line9137", "2000"}},
       {},
       {{"line143", 10000}, {"earnedIncome", 10000}, {"only_income", 10000}}},
      {"a loss passes in full",
       {{"income1", "1000"}, {"line9137", "61000"}},
       {},
       {{"line143", -60000}, {"earnedIncome", 0}, {"only_income", 0}}},
      {"nothing",
       {{"fiscal_to_month", "6"}},
       {},
       {{"line143", 0}, {"earnedIncome", 0}, {"only_income", 0}}},
      {"a communal organization",
       {{"income1", "5000"}, {"communalOrg", "X"}},
       {},
       {{"line143", 5000}, {"earnedIncome", 5000}, {"only_income", 0}}},
      {"reconciled, period ending December 31",
       {{"income1", "5000"}, {"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}},
       {{"T1139_lineL", "800"}, {"T1139_lineG", "700"}, {"reconciliation", "X"}},
       {{"line143", 800}, {"line9946", 5000}, {"earnedIncome", 800}, {"only_income", 800}}},
      {"reconciled, period ending December 30",
       {{"income1", "5000"}, {"fiscal_to_month", "12"}, {"fiscal_to_day", "30"}},
       {{"T1139_lineL", "800"}, {"T1139_lineG", "-700"}, {"reconciliation", "X"}},
       {{"line143", -700}, {"earnedIncome", 0}, {"only_income", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    fishing();
    typeAll(r.entries);
    for (const auto& [field, value] : r.stored) put("T2121", field, value);
    expectAmounts(r.expected);
    EXPECT_DOUBLE_EQ(t1("line143"), num("line143"));
  }
  // A forced zero is stored as "0".
  EXPECT_EQ(text("only_income"), "0");
  EXPECT_EQ(text("line143fromT4"), "0");
}

// Lines 143 and 170 add up every copy, not only the first.
TEST_F(T2121Test, ReturnAddsEveryCopy) {
  fishing(3);
  typeAll({{"income1", "30000"}, {"line9062", "5000"}}, 0);
  typeAll({{"income1", "5000"}}, 1);
  typeAll({{"income4", "1000"}, {"line9224", "3000"}}, 2);
  EXPECT_DOUBLE_EQ(t1("line143"), 28000);
  EXPECT_DOUBLE_EQ(t1("line170"), 36000);
  typeOn(2, "line9224", "");
  EXPECT_DOUBLE_EQ(t1("line143"), 31000);
  // Schedule 6 and the family summary take each copy's own figures.
  EXPECT_DOUBLE_EQ(e->getNum("line5_col1", "S6", 0, 0), 31000);
  copies("SUM", 1);
  EXPECT_DOUBLE_EQ(e->getNum("family_working_income", "SUM", 0, 0), 31000);
  // A communal organization's income is no working income.
  EXPECT_EQ(typeOn(2, "communalOrg", "X"), "");
  EXPECT_DOUBLE_EQ(e->getNum("line5_col1", "S6", 0, 0), 30000);
}

// Any copy marked as a communal organization's stops the medical expense
// supplement (25 % of a 1,000 disability supports deduction here).
TEST_F(T2121Test, CommunalMarkOfAnyCopyStopsTheMedicalSupplement) {
  enter("ID", "DOB_year", "1980");
  put("T929", "line12", "1000");
  put("T4", "box14_1", "3514");
  put("ID", "rate", "1");
  fishing(2);
  EXPECT_DOUBLE_EQ(t1("line452"), 250);
  EXPECT_EQ(typeOn(1, "communalOrg", "X"), "");
  EXPECT_DOUBLE_EQ(t1("line452"), 0);
  EXPECT_DOUBLE_EQ(t1("line452_QC"), 0);
  EXPECT_EQ(typeOn(1, "communalOrg", ""), "");
  EXPECT_DOUBLE_EQ(t1("line452"), 250);
}

// The child writes lines G and L; deleting it sets them back to 0.
TEST_F(T2121Test, ReconciliationChildFeedsTheLine) {
  fishing();
  typeAll({{"income1", "10000"}, {"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}, {"reconciliation", "X"}});
  FormData* child = sheet().getChildForm(0);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parentCopy(), &sheet());
  EXPECT_EQ(platform.alerts, std::vector<std::string>{"Child form T1139 is added."});
  ASSERT_TRUE(e->enterValue(*child->field("business_lineK"), "1000").accepted);
  EXPECT_DOUBLE_EQ(num("T1139_lineL"), 9000);
  EXPECT_DOUBLE_EQ(t1("line143"), 9000);
  // A period ending September 30 reports line G.
  typeAll({{"fiscal_to_month", "9"}, {"fiscal_to_day", "30"}});
  ASSERT_TRUE(e->enterValue(*child->field("business_lineF"), "1500").accepted);
  EXPECT_DOUBLE_EQ(num("T1139_lineG"), 8500);
  EXPECT_DOUBLE_EQ(t1("line143"), 8500);
  typeAll({{"reconciliation", ""}});
  EXPECT_EQ(sheet().getChildForm(0), nullptr);
  EXPECT_DOUBLE_EQ(num("T1139_lineG"), 0);
  EXPECT_DOUBLE_EQ(num("T1139_lineL"), 0);
  EXPECT_DOUBLE_EQ(t1("line143"), 10000);
}

// The box couples the child to its own copy, whichever copy is shown.
TEST_F(T2121Test, ChildFollowsTheCopyWhoseBoxChanged) {
  fishing(2);
  FieldData* box = fieldOf("T2121", "reconciliation", 0, 1);
  ASSERT_NE(box, nullptr);
  box->setFieldValue("X");
  e->currFormIndex = 0;  // copy 0 is shown
  sheet(1).Form_Change(*box);
  EXPECT_EQ(sheet(0).getChildForm(0), nullptr);
  ASSERT_NE(sheet(1).getChildForm(0), nullptr);
  EXPECT_EQ(e->tp(0).form("T1139")->copyCount(), 1);
  EXPECT_EQ(sheet(1).getChildForm(1), nullptr);
  EXPECT_EQ(sheet(1).getChildForm(2), nullptr);
}

// ---------------------------------------------------------------- the T4 link

TEST_F(T2121Test, EmployerNumberLinksTheSlipsOfTheSamePayer) {
  struct Row {
    const char* what;
    const char* copyId;    // the statement's employer_id
    const char* slipId;    // the slip's employer_id
    const char* premiums;  // box 18
    const char* income;    // income1
    const char* expenses;  // line9062
    double fromT4;
  };
  const Row rows[] = {
      {"same number, EI premiums", "2", "2", "500", "30000", "", 30000},
      {"same number, a loss", "2", "2", "500", "1000", "3000", -2000},
      {"same number, no premiums", "2", "2", "", "30000", "", 0},
      {"premiums on another number", "2", "1", "500", "30000", "", 0},
      {"no number on the statement", "", "2", "500", "30000", "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    slip(r.slipId, r.premiums);
    fishing();
    typeAll({{"employer_id", r.copyId}, {"income1", r.income}, {"line9062", r.expenses}});
    EXPECT_DOUBLE_EQ(num("line143fromT4"), r.fromT4);
  }
}

// The slip may come after the statement, and may go again.
TEST_F(T2121Test, LinkFollowsTheSlips) {
  fishing();
  typeAll({{"employer_id", "3"}, {"income1", "20000"}});
  EXPECT_DOUBLE_EQ(num("line143fromT4"), 0);
  slip("3", "400");
  EXPECT_DOUBLE_EQ(num("line143fromT4"), 20000);
  put("T4", "box18", "");
  EXPECT_DOUBLE_EQ(num("line143fromT4"), 0);
}

// Schedule 13 leaves out the fishing income a linked slip already insured.
TEST_F(T2121Test, ScheduleThirteenLeavesOutWhatTheSlipsInsured) {
  slip("2", "500");
  fishing(2);
  typeAll({{"employer_id", "2"}, {"income1", "30000"}}, 0);
  typeAll({{"income1", "5000"}}, 1);
  enter("S13", "agreement", "X");
  EXPECT_DOUBLE_EQ(t1("line143"), 35000);
  EXPECT_DOUBLE_EQ(e->getNum("line1", "S13", 0, 0), 5000);
}

// Under several jurisdictions, any filed copy's business postal code places a
// province of self-employment; a copy with nothing to file places none.
TEST_F(T2121Test, FiledCopyPlacesItsProvinceOfSelfEmployment) {
  put("ID", "self_employ_province", "MJ");
  put("T2203", "column2_NS", "1000");
  fishing(2);
  typeAll({{"postal_code", "B3H 1A1"}}, 0);
  EXPECT_FALSE(e->if_self_employ_province("NS"));
  typeAll({{"postal_code", "B3H 1A1"}, {"income1", "8000"}}, 1);
  EXPECT_TRUE(e->if_self_employ_province("NS"));
  EXPECT_FALSE(e->if_self_employ_province("ON"));
}

// ---------------------------------------------------------------- boxes, rule, mark, print

TEST_F(T2121Test, BoxPairsStayExclusive) {
  struct Row {
    const char *first, *second;
  };
  const Row pairs[] = {{"final_year_fishing_yes", "final_year_fishing_no"},
                       {"accounting_method_cash", "accounting_method_accrual"}};
  fishing();
  for (const Row& p : pairs) {
    SCOPED_TRACE(p.first);
    typeAll({{p.first, "X"}, {p.second, "X"}});
    EXPECT_EQ(text(p.first), "");
    EXPECT_EQ(text(p.second), "X");
    typeAll({{p.first, "X"}});
    EXPECT_EQ(text(p.second), "");
  }
}

TEST_F(T2121Test, WebsitePercentageAtMostHundred) {
  fishing();
  EXPECT_EQ(typeOn(0, "website_percentage", "100"), "");
  EXPECT_EQ(typeOn(0, "website_percentage", "100.01"),
            "Percentage of gross income from website can't be greater than 100%.");
  EXPECT_DOUBLE_EQ(num("website_percentage"), 1);
  EXPECT_EQ(typeOn(0, "website_number", "0"), "");
  EXPECT_EQ(fieldOf("T2121", "website_number")->dispValue, "0");
}

TEST_F(T2121Test, FilingMarkAndPrintCount) {
  struct Row {
    const char* what;
    Entries entries;
    const char* netfile;
    int printNum;
  };
  const std::vector<Row> rows = {
      {"nothing", {}, "", -1},
      {"gross income", {{"income1", "10"}}, "1", 0},
      {"expenses only", {{"line9138", "25"}}, "1", 0},
      {"repairs cancelled by insurance", {{"expense1", "100"}, {"expense5", "100"}}, "", -1},
      {"insurance proceeds only", {{"expense5", "100"}}, "1", 0},
      {"a partner's deduction only", {{"other_partnership_expense_amount2", "50"}}, "1", -1},
      {"home costs only, no income to claim them against", {{"home_expense1", "50"}}, "", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    fishing();
    typeAll(r.entries);
    EXPECT_EQ(text("netfile"), r.netfile);
    EXPECT_EQ(sheet().printNum(), r.printNum);
  }
}

// Each copy keeps its own mark; the return's fishing lines are filed with it.
TEST_F(T2121Test, MarksOfCopiesAreIndependent) {
  fishing(2);
  typeAll({{"income1", "700"}}, 1);
  EXPECT_EQ(text("netfile", 0), "");
  EXPECT_EQ(text("netfile", 1), "1");
}

}  // namespace
}  // namespace qbl::t1test
