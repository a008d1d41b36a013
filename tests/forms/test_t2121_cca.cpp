// The fishing statement's capital cost allowance (six class rows, areas B to
// E of three rows), its business-use-of-home chart and its one vehicle's
// charts A, B and C, down to lines 9936, 9945 and 9281 and the net income.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<std::string, const char*>>;  // field, text
using Amounts = std::vector<std::pair<std::string, double>>;       // field, amount

// Types entries into a single fishing statement on a real engine and checks the amounts it
// recalculates, from one class row, home cost or vehicle chart up to the net income. Set-up makes
// the copy, typeAll enters the inputs and expectAmounts reads the results back. Entries stay on
// the copy from one typeAll to the next, so a second call builds on the first; a test that needs
// unrelated cases takes a new class row for each, or calls fresh() and makes the copy again.
class T2121CcaTest : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    copies("T2121", 1);
  }
  void typeAll(const Entries& entries) {
    for (const auto& [field, text] : entries) {
      FieldData* f = fieldOf("T2121", field);
      // A fatal assertion in a void helper returns from the helper alone: the remaining entries
      // are skipped, but the calling test goes on.
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, text);
      EXPECT_TRUE(r.accepted) << field << ": " << r.message;
    }
  }
  double num(std::string_view field) { return e->getNum(field, "T2121", 0, 0); }
  void expectAmounts(const Amounts& amounts) {
    // Half a cent of tolerance lets expected values be written in cents where the engine keeps
    // more decimals, such as 10,998.666... against 10998.67.
    for (const auto& [field, v] : amounts) EXPECT_NEAR(num(field), v, 0.005) << field;
  }
  // The area A cells of row r.
  static std::string a(const char* column, int r) { return std::string("areaA_") + column + std::to_string(r); }
};

TEST_F(T2121CcaTest, ClassRows) {
  struct Row {
    const char* what;
    int row;
    const char *start, *additions, *proceeds, *rate, *claim;  // claim nullptr: left blank
    double after, adjustment, base, cca, end;
  };
  // Each case has its own class row, so all six stand on one copy without disturbing each other.
  // Case 1: 10,000 + 4,000 - 1,000 = 13,000; half the net additions, 1,500, leaves a base of
  // 11,500; 30 % of it is 3,450, and 13,000 - 3,450 = 9,550. With proceeds above additions the
  // adjustment stays 0, not negative. A pool of -2,000 gives a negative allowance, -400, and ends
  // at -1,600.
  const Row rows[] = {
      {"the maximum", 1, "10000", "4000", "1000", "30", nullptr, 13000, 1500, 11500, 3450, 9550},
      {"a smaller claim", 2, "10000", "4000", "1000", "30", "2000", 13000, 1500, 11500, 2000, 11000},
      {"a claim above the maximum", 3, "10000", "4000", "1000", "30", "5000", 13000, 1500, 11500, 3450, 9550},
      {"an entered claim of 0", 4, "10000", "4000", "1000", "30", "0", 13000, 1500, 11500, 0, 13000},
      {"proceeds above additions", 5, "5000", "1000", "3000", "10", nullptr, 3000, 0, 3000, 300, 2700},
      {"proceeds above the pool", 6, "1000", "", "3000", "20", nullptr, -2000, 0, -2000, -400, -1600},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    typeAll({{a("start_UCC", r.row), r.start},
             {a("cost_of_addition", r.row), r.additions},
             {a("proceeds_of_disposition", r.row), r.proceeds},
             {a("rate", r.row), r.rate}});
    // A blank claim takes the maximum while a typed "0" claims nothing, so the null case must skip
    // the entry altogether.
    if (r.claim) typeAll({{a("CCA_claim", r.row), r.claim}});
    expectAmounts({{a("after_UCC", r.row), r.after},
                   {a("adjustment", r.row), r.adjustment},
                   {a("base_amount", r.row), r.base},
                   {a("CCA", r.row), r.cca},
                   {a("end_UCC", r.row), r.end}});
  }
  // Every row counts in the total.
  EXPECT_NEAR(num("areaA_total_CCA"), 3450 + 2000 + 3450 + 0 + 300 - 400, 0.005);
  // The zero claim stays visible because it is an answer that differs from a blank cell.
  EXPECT_EQ(fieldOf("T2121", "areaA_CCA_claim4")->dispValue, "0.00");
}

// The personal part and the allowance on the home leave line 9936; the home
// allowance is claimed with the home expenses instead.
TEST_F(T2121CcaTest, AllowanceLessPersonalPartAndHome) {
  typeAll({{"income1", "30000"},
           {"areaA_start_UCC1", "10000"},
           {"areaA_cost_of_addition1", "4000"},
           {"areaA_proceeds_of_disposition1", "1000"},
           {"areaA_rate1", "30"},
           {"personal_part", "450"},
           {"home_expense11", "500"}});
  expectAmounts({{"areaA_total_CCA", 3450},
                 {"line9936", 2500},
                 {"line9368", 2500},
                 {"line_e", 27500},
                 {"home_expense_subtotal3", 500},
                 {"line9945", 500},
                 {"line9946", 27000}});
  EXPECT_DOUBLE_EQ(t1("line143"), 27000);
}

TEST_F(T2121CcaTest, AdditionsAndDispositionsLessTheirPersonalPart) {
  typeAll({{"areaB_total_cost1", "5000"},    {"areaB_personal_part1", "1000"}, {"areaB_total_cost3", "250"},
           {"areaC_total_cost2", "1000"},    {"areaC_personal_part2", "1200"}, {"areaD_proceed3", "2000"},
           {"areaD_personal_part3", "500"}, {"areaE_proceed1", "900"},        {"line9923", "700"}});
  // Row 2 of area C has a personal part above its cost, 1,200 against 1,000, and its business part
  // stops at 0 instead of -200.
  expectAmounts({{"areaB_business_part1", 4000},
                 {"areaB_business_part3", 250},
                 {"line9925", 4250},
                 {"areaC_business_part2", 0},
                 {"line9927", 0},
                 {"areaD_business_part3", 1500},
                 {"line9926", 1500},
                 {"areaE_business_part1", 900},
                 {"line9928", 900},
                 {"line9923", 700}});
  // They are reported, not deducted.
  EXPECT_DOUBLE_EQ(num("line9368"), 0);
  EXPECT_DOUBLE_EQ(num("line9946"), 0);
}

TEST_F(T2121CcaTest, HomeExpensesUpToTheIncomeBeforeThem) {
  struct Row {
    const char* what;
    Entries entries;
    Amounts expected;
  };
  // The claim is the smaller of the home costs and the income before them, and home_expense15
  // keeps the rest. First case: 5,000 + 1,500 - 500 = 6,000 of costs against 4,000 of income, so
  // 4,000 is claimed and 2,000 remains. After a loss nothing is claimed and the whole 1,000
  // remains.
  const std::vector<Row> rows = {
      {"more home costs than income",
       {{"income1", "4000"}, {"home_expense1", "5000"}, {"home_expense7", "1500"}, {"home_expense9", "500"}},
       {{"home_expense_subtotal1", 6500}, {"home_expense_subtotal2", 6000}, {"home_expense_subtotal3", 6000},
        {"home_expense14", 4000}, {"home_expense16", 4000}, {"home_expense15", 2000}, {"line9945", 4000},
        {"line9946", 0}}},
      {"a loss before the claim",
       {{"income1", "1000"}, {"line9062", "3000"}, {"home_expense2", "800"}, {"home_expense12", "200"}},
       {{"line_e", -2000}, {"home_expense14", 0}, {"home_expense16", 0}, {"home_expense15", 1000},
        {"line9945", 0}, {"line9946", -2000}}},
      {"less home costs than income",
       {{"income1", "9000"}, {"home_expense3", "1200"}},
       {{"home_expense16", 1200}, {"home_expense15", 0}, {"line9945", 1200}, {"line9946", 7800}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T2121", 1);
    typeAll(r.entries);
    expectAmounts(r.expected);
  }
}

TEST_F(T2121CcaTest, VehicleChartsReachTheExpenses) {
  typeAll({{"income1", "50000"},
           {"chartA_line1", "12000"},
           {"chartA_line2", "20000"},
           {"chartA_line3", "2000"},
           {"chartA_line13", "100"},
           {"chartB_lineA", "2000"},
           {"chartB_lineB_2", "100"},
           {"gst", "13"},
           {"chartC_line4", "40000"},
           {"chartC_line3", "365"},
           {"chartC_line1", "12000"}});
  expectAmounts({{"chartB_lineB", 1000},
                 {"chartB_line3", 1000},
                 {"chartA_line4", 1000},
                 {"chartC_line5_1", 40000},
                 {"chartC_line5", 34000},
                 {"chartC_line6", 10998.67},
                 {"chartC_line7", 11964.71},
                 {"chartC_line8", 10998.67},
                 {"chartA_line8", 10998.67},
                 {"chartA_line11", 13998.67},
                 {"chartA_line12", 8399.20},
                 {"chartA_line15", 8499.20},
                 {"line9281", 8499.20},
                 {"expense_subtotal2", 8499.20},
                 {"line9946", 41500.80}});
  // No total use: no business share, and nothing divided.
  typeAll({{"chartA_line2", ""}});
  EXPECT_EQ(fieldOf("T2121", "chartA_line12")->value, "0");
  EXPECT_DOUBLE_EQ(num("line9281"), 100);
}

TEST_F(T2121CcaTest, LeasePeriodChoosesTheLimits) {
  // The tax rate is left blank, so the limits are used without a tax factor.
  typeAll({{"lease_year", "1997"}, {"chartC_line4", "20000"}, {"chartC_line3", "30"}, {"chartC_line1", "600"}});
  // 29,412 above the list price of 20,000; 550 for 30 days; 25,000 / (0.85 x 29,412) x 600.
  expectAmounts({{"chartC_line4_2", 29412},
                 {"chartC_line5", 25000.20},
                 {"chartC_line6", 550},
                 {"chartC_line7_2", 25000},
                 {"chartC_line7", 599.995},
                 {"chartC_line8", 550}});
}

}  // namespace
}  // namespace qbl::t1test
