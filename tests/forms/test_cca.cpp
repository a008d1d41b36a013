// The capital cost allowance schedule a statement declares from its layout:
// each class row from the opening UCC to the allowance and the closing UCC,
// the three states of a claim, the additions and dispositions areas and
// their totals, and the same rules under other layouts (floors and a share,
// fixed rates).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "statement_fixture.h"

namespace qbl::stmttest {
namespace {

struct Entry {
  const char* field;
  const char* text;
};
struct Expect {
  const char* field;
  double value;
};

struct Case {
  const char* name;
  std::vector<Entry> entries;
  std::vector<Expect> expected;
};

using CcaSchedule = StatementTest;

TEST_F(CcaSchedule, ClassRowsFromOpeningUccToClosingUcc) {
  const Case cases[] = {
      {"blank claim takes the maximum",
       {{"start_UCC1", "10000"}, {"cost_of_addition1", "4000"}, {"proceeds_of_disposition1", "1000"}, {"rate1", "20"}},
       {{"after_UCC1", 13000},
        {"adjustment1", 1500},
        {"base_amount1", 11500},
        {"CCA1", 2300},
        {"end_UCC1", 10700},
        {"total_CCA", 2300}}},
      {"a smaller claim is taken",
       {{"start_UCC1", "10000"},
        {"cost_of_addition1", "4000"},
        {"proceeds_of_disposition1", "1000"},
        {"rate1", "20"},
        {"CCA_claim1", "1000"}},
       {{"CCA1", 1000}, {"end_UCC1", 12000}, {"total_CCA", 1000}}},
      {"a claim above the maximum gives the maximum",
       {{"start_UCC1", "10000"},
        {"cost_of_addition1", "4000"},
        {"proceeds_of_disposition1", "1000"},
        {"rate1", "20"},
        {"CCA_claim1", "5000"}},
       {{"CCA1", 2300}, {"end_UCC1", 10700}}},
      {"proceeds above additions: no negative adjustment",
       {{"start_UCC2", "5000"}, {"cost_of_addition2", "1000"}, {"proceeds_of_disposition2", "3000"}, {"rate2", "10"}},
       {{"after_UCC2", 3000}, {"adjustment2", 0}, {"base_amount2", 3000}, {"CCA2", 300}, {"end_UCC2", 2700}}},
      {"dispositions above the pool leave negative amounts",
       {{"start_UCC3", "1000"}, {"proceeds_of_disposition3", "3000"}, {"rate3", "30"}},
       {{"after_UCC3", -2000}, {"base_amount3", -2000}, {"CCA3", -600}, {"end_UCC3", -1400}, {"total_CCA", -600}}},
      {"no rate: nothing whatever the claim",
       {{"start_UCC4", "8000"}, {"CCA_claim4", "500"}},
       {{"base_amount4", 8000}, {"CCA4", 0}, {"end_UCC4", 8000}}},
      {"a rate above 100 is taken as entered",
       {{"start_UCC5", "1000"}, {"rate5", "150"}},
       {{"CCA5", 1500}, {"end_UCC5", -500}}},
      {"the total adds every row, the last one too",
       {{"start_UCC1", "1000"}, {"rate1", "10"}, {"start_UCC8", "2000"}, {"rate8", "50"}},
       {{"CCA1", 100}, {"CCA8", 1000}, {"end_UCC8", 1000}, {"total_CCA", 1100}}},
      {"cents are kept through the columns",
       {{"start_UCC6", "1234.57"}, {"cost_of_addition6", "100.02"}, {"rate6", "30"}},
       {{"after_UCC6", 1334.59}, {"adjustment6", 50.01}, {"base_amount6", 1284.58}, {"CCA6", 385.37}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    for (const Entry& in : c.entries) enter("T2125", in.field, in.text);
    for (const Expect& x : c.expected) EXPECT_NEAR(num("T2125", x.field), x.value, 0.005) << x.field;
  }
}

TEST_F(CcaSchedule, AnEnteredZeroClaimsNothingAndClearingClaimsTheMaximum) {
  enter("T2125", "start_UCC1", "10000");
  enter("T2125", "cost_of_addition1", "4000");
  enter("T2125", "proceeds_of_disposition1", "1000");
  enter("T2125", "rate1", "20");
  ASSERT_DOUBLE_EQ(num("T2125", "CCA1"), 2300);

  enter("T2125", "CCA_claim1", "0");
  EXPECT_EQ(disp("T2125", "CCA_claim1"), "0.00");
  EXPECT_DOUBLE_EQ(num("T2125", "CCA1"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "end_UCC1"), 13000);
  EXPECT_DOUBLE_EQ(num("T2125", "total_CCA"), 0);

  enter("T2125", "CCA_claim1", "");
  EXPECT_EQ(disp("T2125", "CCA_claim1"), "");
  EXPECT_DOUBLE_EQ(num("T2125", "CCA1"), 2300);
  EXPECT_DOUBLE_EQ(num("T2125", "end_UCC1"), 10700);

  // Only the claims keep a zero shown: another amount of the row shows blank.
  enter("T2125", "cost_of_addition1", "0");
  EXPECT_EQ(disp("T2125", "cost_of_addition1"), "");
}

TEST_F(CcaSchedule, AdditionsAndDispositionsLessThePersonalPart) {
  enter("T2125", "areaB_total_cost1", "500");
  enter("T2125", "areaB_personal_part1", "800");
  enter("T2125", "areaB_total_cost2", "1000");
  enter("T2125", "areaB_personal_part2", "200");
  enter("T2125", "areaB_total_cost4", "300");
  EXPECT_DOUBLE_EQ(num("T2125", "areaB_business_part1"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "areaB_business_part2"), 800);
  EXPECT_DOUBLE_EQ(num("T2125", "areaB_business_part4"), 300);
  EXPECT_DOUBLE_EQ(num("T2125", "line9925"), 1100);

  // Area C reaches 9927 and area D 9926; each total shows whole dollars
  // and keeps the cents its readers use.
  enter("T2125", "areaC_total_cost1", "250.40");
  enter("T2125", "areaD_proceed3", "700");
  enter("T2125", "areaD_personal_part3", "100");
  enter("T2125", "areaE_proceed2", "90");
  EXPECT_NEAR(num("T2125", "line9927"), 250.40, 1e-9);
  EXPECT_EQ(disp("T2125", "line9927"), "250");
  EXPECT_DOUBLE_EQ(num("T2125", "line9926"), 600);
  EXPECT_DOUBLE_EQ(num("T2125", "line9928"), 90);
  EXPECT_DOUBLE_EQ(num("T2125", "line9925"), 1100);
}

TEST_F(CcaSchedule, FloorsAndAShareUnderARentalLayout) {
  enter("T2125", "rent_start_UCC1", "1000");
  enter("T2125", "rent_proceed_of_disposition1", "3000");
  enter("T2125", "rent_rate1", "10");
  EXPECT_DOUBLE_EQ(num("T2125", "rent_after_UCC1"), -2000);  // the recapture stays
  EXPECT_DOUBLE_EQ(num("T2125", "rent_base_amount1"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "rent_CCA1"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "rent_end_UCC1"), 0);

  enter("T2125", "rent_start_UCC4", "5000");
  enter("T2125", "rent_rate4", "4");
  EXPECT_DOUBLE_EQ(num("T2125", "rent_total_CCA"), 200);
  enter("T2125", "your_share_of_CCA", "75");
  EXPECT_DOUBLE_EQ(num("T2125", "rent_total_CCA"), 75);
  enter("T2125", "your_share_of_CCA", "");
  EXPECT_DOUBLE_EQ(num("T2125", "rent_total_CCA"), 200);
}

TEST_F(CcaSchedule, FixedRatesWithoutARateColumn) {
  enter("T2125", "partA_start_UCC1", "1000");
  enter("T2125", "partA_start_UCC2", "20000");
  EXPECT_DOUBLE_EQ(num("T2125", "partA_CCA1"), 200);
  EXPECT_DOUBLE_EQ(num("T2125", "partA_CCA2"), 6000);
  EXPECT_DOUBLE_EQ(num("T2125", "partA_end_UCC2"), 14000);
  enter("T2125", "partA_claim2", "2500");
  EXPECT_DOUBLE_EQ(num("T2125", "partA_CCA2"), 2500);
  enter("T2125", "partA_claim2", "0");
  EXPECT_DOUBLE_EQ(num("T2125", "partA_CCA2"), 0);
}

// The fields in the order the page declares them: each class row's eleven
// columns row by row, the total and personal part, then each area's rows
// and its total, then the land lines; every row field a chart row.
TEST(CcaLayout, FieldsInDeclarationOrderAsChartRows) {
  std::vector<FieldDef> t;
  appendCcaSchedule(t, kBusinessCca);
  ASSERT_EQ(t.size(), 8u * 11 + 2 + 4 * (4 * 5 + 1) + 2);
  const char* row1[] = {"areaA_class_number1", "start_UCC1", "cost_of_addition1", "proceeds_of_disposition1",
                        "after_UCC1", "adjustment1", "base_amount1", "rate1", "CCA_claim1", "CCA1", "end_UCC1"};
  for (std::size_t k = 0; k < std::size(row1); ++k) EXPECT_STREQ(t[k].name, row1[k]);
  EXPECT_STREQ(t[11].name, "areaA_class_number2");
  EXPECT_STREQ(t[87].name, "end_UCC8");
  EXPECT_STREQ(t[88].name, "total_CCA");
  EXPECT_STREQ(t[89].name, "personal_part");
  EXPECT_STREQ(t[90].name, "areaB_class_number1");
  EXPECT_STREQ(t[110].name, "line9925");
  EXPECT_STREQ(t[131].name, "line9927");
  EXPECT_STREQ(t[152].name, "line9926");
  EXPECT_STREQ(t[173].name, "line9928");
  EXPECT_STREQ(t[174].name, "line9923");
  EXPECT_STREQ(t[175].name, "line9924");
  const auto chart = [](const FieldDef& d) { return (d.flags & FF_CHART) != 0; };
  EXPECT_EQ(std::count_if(t.begin(), t.end(), chart), 8 * 11 + 4 * 4 * 5);
  for (const FieldDef& d : t) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.page, 5);
    EXPECT_EQ(d.start, nullptr);
  }
  EXPECT_EQ(t[7].type, FT_PERCENT);
  EXPECT_EQ(t[7].dec, 2);
  EXPECT_EQ(t[110].dec, 0);  // the area totals show whole dollars

  // A lazily built statement asks for them as inner fields.
  std::vector<FieldDef> inner;
  appendCcaSchedule(inner, kBusinessCca, FF_INTERNAL);
  EXPECT_TRUE(std::all_of(inner.begin(), inner.end(), [](const FieldDef& d) { return d.flags & FF_INTERNAL; }));
}

}  // namespace
}  // namespace qbl::stmttest
