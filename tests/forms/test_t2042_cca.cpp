// The farming statement's capital cost allowance (part XI rows, part XVII
// entries, areas B to E), business use of home and vehicle charts, on the
// real form: each figure checked by hand.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text
using Amounts = std::vector<std::pair<const char*, double>>;       // field, amount

// One scenario: the entries go in from first to last, and the expected amounts are read only after
// the last one. The label names the scenario in a failure message.
struct Case {
  const char* what;
  Entries entries;
  Amounts expected;
};

class T2042CcaTest : public T1Test {
 protected:
  // Each case calls fresh() and makes its own T2042 copy, so expected amounts count only that
  // case's entries.
  void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      fresh();
      copies("T2042", 1);
      for (const auto& [field, text] : c.entries) {
        FieldData* f = fieldOf("T2042", field);
        if (!f) continue;
        // The MOTOR child writes this one; stored as it would.
        if (std::string_view(field) == "motor_expense") {
          f->setFieldValue(text);
          continue;
        }
        // The text goes through the same entry call that can refuse it. A refusal is reported with
        // the field and the message, and the case carries on.
        const EntryResult r = e->enterValue(*f, text);
        EXPECT_TRUE(r.accepted) << field << ": " << r.message;
      }
      // The tolerance is half a cent, so an expected amount written to two decimals matches an
      // unrounded result.
      for (const auto& [field, v] : c.expected) EXPECT_NEAR(e->getNum(field, "T2042", 0, 0), v, 0.005) << field;
    }
  }
};

// Row 1 by hand: 10,000 + 4,000 - 1,000 = 13,000. The adjustment is half of the net addition,
// (4,000 - 1,000) / 2 = 1,500, which leaves a base of 11,500. At 30% that gives 3,450, and 13,000
// - 3,450 = 9,550 closes the row.
TEST_F(T2042CcaTest, PartXiRows) {
  const Entries row1 = {{"areaA_partXI_start_UCC1", "10000"},
                        {"areaA_partXI_cost_of_addition1", "4000"},
                        {"areaA_partXI_proceeds_of_disposition1", "1000"},
                        {"areaA_partXI_rate1", "30"}};
  // Works on a copy of row1, so cases don't affect each other, and the extra entries are typed
  // after the four basic ones.
  auto with = [&](Entries more) {
    Entries all = row1;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // A blank claim means the maximum while a typed 0 means none, so the two must stay distinct. In
  // row 6 the additions net to 1,000 - 3,000, below zero, so the adjustment stops at 0 and the
  // rate applies to the full 8,000.
  run({
      {"the maximum",
       row1,
       {{"areaA_partXI_after_UCC1", 13000}, {"areaA_partXI_adjustment1", 1500}, {"areaA_partXI_base_amount1", 11500},
        {"areaA_partXI_CCA1", 3450}, {"areaA_partXI_end_UCC1", 9550}, {"areaA_partXI_total_CCA", 3450},
        {"line9936", 3450}}},
      {"a smaller claim", with({{"areaA_partXI_CCA_claim1", "2000"}}),
       {{"areaA_partXI_CCA1", 2000}, {"areaA_partXI_end_UCC1", 11000}, {"line9936", 2000}}},
      {"a claim above the maximum is ignored", with({{"areaA_partXI_CCA_claim1", "5000"}}),
       {{"areaA_partXI_CCA1", 3450}, {"areaA_partXI_end_UCC1", 9550}}},
      {"an entered 0 claims nothing", with({{"areaA_partXI_CCA_claim1", "0"}}),
       {{"areaA_partXI_CCA1", 0}, {"areaA_partXI_end_UCC1", 13000}, {"line9936", 0}}},
      {"proceeds above the additions: no adjustment",
       {{"areaA_partXI_start_UCC6", "10000"}, {"areaA_partXI_cost_of_addition6", "1000"},
        {"areaA_partXI_proceeds_of_disposition6", "3000"}, {"areaA_partXI_rate6", "10"}},
       {{"areaA_partXI_after_UCC6", 8000}, {"areaA_partXI_adjustment6", 0}, {"areaA_partXI_CCA6", 800},
        {"areaA_partXI_total_CCA", 800}}},
      {"the home's allowance leaves the total", with({{"CCA_on_home_expenses", "500"}}),
       {{"areaA_partXI_total_CCA", 3450}, {"line9936", 2950}}},
  });
}

// Part XVII rows are entries; only their allowance column adds up, into line 9936.
TEST_F(T2042CcaTest, PartXviiAllowancesAreEntered) {
  run({
      {"two rows",
       {{"areaA_partXVII_cost1", "9000"}, {"areaA_partXVII_rate1", "10"}, {"areaA_partXVII_CCA1", "100"},
        {"areaA_partXVII_CCA4", "200"}, {"areaA_partXVII_total_CCA2", "999"}},
       {{"areaA_partXVII_total_CCA", 300}, {"line9936", 300}}},
      {"with part XI and the home's allowance",
       {{"areaA_partXI_start_UCC2", "1000"}, {"areaA_partXI_rate2", "20"}, {"areaA_partXVII_CCA2", "150"},
        {"CCA_on_home_expenses", "400"}},
       {{"areaA_partXI_total_CCA", 200}, {"line9936", -50}}},
  });
}

// Area C goes to line 9927 and area D to line 9926.
TEST_F(T2042CcaTest, AreasBToEAddTheirBusinessParts) {
  run({{"one row in each area",
        {{"areaB_total_cost1", "5000"}, {"areaB_personal_part1", "1000"}, {"areaB_total_cost4", "300"},
         {"areaC_total_cost2", "1000"}, {"areaC_personal_part2", "1200"}, {"areaC_total_cost3", "700"},
         {"areaD_proceed1", "3000"}, {"areaD_personal_part1", "500"}, {"areaE_proceed4", "8000"}},
        {{"areaB_business_part1", 4000}, {"line9925", 4300}, {"areaC_business_part2", 0}, {"line9927", 700},
         {"areaD_business_part1", 2500}, {"line9926", 2500}, {"line9928", 8000}, {"line9946", 0}}}});
}

TEST_F(T2042CcaTest, HomeExpensesUpToLineF) {
  // home_expense9 is subtracted: 5,000 + 2,000 - 1,000 = 6,000. Income of 4,000 limits the claim
  // and 2,000 is carried. With line f at -2,000 the claim is 0, the whole 650 is carried and the
  // loss does not grow.
  run({
      {"the claim up to line f, the rest carried",
       {{"line9476", "4000"}, {"home_expense1", "5000"}, {"other_home_expenses", "Snow removal"},
        {"home_expense7", "2000"}, {"home_expense9", "1000"}},
       {{"home_expense_subtotal2", 6000}, {"home_expense14", 4000}, {"home_expense16", 4000},
        {"home_expense15", 2000}, {"line9945", 4000}, {"line9946", 0}}},
      {"no claim against a loss",
       {{"line9661", "2000"}, {"home_expense2", "500"}, {"home_expense11", "100"}, {"home_expense12", "50"}},
       {{"line_f", -2000}, {"home_expense_subtotal3", 650}, {"home_expense14", 0}, {"line9945", 0},
        {"home_expense15", 650}, {"line9946", -2000}}},
  });
}

TEST_F(T2042CcaTest, VehicleCharts) {
  run({
      {"chart A: the business share",
       {{"chartA_line1", "12000"}, {"chartA_line2", "20000"}, {"chartA_line3", "4000"}, {"chartA_line7", "1000"},
        {"chartA_line13", "50"}},
       {{"chartA_line11", 5000}, {"chartA_line12", 3000}, {"chartA_line15", 3050}, {"line9819", 3050},
        {"line9946", -3050}}},
      {"chart A: no total kilometres",
       {{"chartA_line1", "12000"}, {"chartA_line3", "4000"}}, {{"chartA_line12", 0}, {"line9819", 0}}},
      {"chart B: interest capped at 10 a day",
       {{"chartB_lineA", "2000"}, {"chartB_lineB_2", "100"}},
       {{"chartB_lineB", 1000}, {"chartB_line3", 1000}, {"chartA_line4", 1000}}},
      {"chart C: both columns into chart A line 8",
       {{"gst", "13"}, {"chartC_line4", "40000"}, {"chartC_line3", "365"}, {"chartC_line1", "12000"},
        {"chartC_line8v1", "500"}},
       {{"chartC_line5_1", 40000}, {"chartC_line5", 34000}, {"chartC_line6", 10998.67}, {"chartC_line7", 11964.71},
        {"chartC_line8", 10998.67}, {"chartA_line8", 11498.67}}},
      {"chart C: an older lease period",
       {{"lease_year", "1997"}}, {{"chartC_line4_1", 29412}, {"chartC_line6_2", 550}, {"chartC_line7_1", 25000}}},
      {"a stale vehicle amount while MOTOR is not ticked",
       {{"chartA_line14", "75"}, {"motor_expense", "400"}}, {{"line9819", 75}}},
  });
}

}  // namespace
}  // namespace qbl::t1test
