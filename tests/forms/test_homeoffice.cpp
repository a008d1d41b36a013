// The business-use-of-home chart from its layout: the costs less the personal
// use plus the allowance on the home and last year's carried amount, claimed
// up to the income before the claim with the rest carried forward; on the
// business statement (line Q) and on a farming-shaped copy (line f), and the
// fields each layout declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/statements/homeoffice.h"
#include "platform/headless.h"
#include "test_t1_fixture.h"

namespace qbl {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text
using Amounts = std::vector<std::pair<const char*, double>>;       // field, amount

struct Case {
  const char* what;
  Entries entries;
  Amounts expected;
};

// ---------------------------------------------------------------- the business statement

class BusinessHome : public t1test::T1Test {
 protected:
  void typeAll(const Entries& entries) {
    for (const auto& [field, text] : entries) enter("T2125", field, text);
  }
  void expectAmounts(const Amounts& amounts) {
    for (const auto& [field, v] : amounts) EXPECT_NEAR(e->getNum(field, "T2125", 0, 0), v, 0.005) << field;
  }
};

TEST_F(BusinessHome, ClaimUpToLineQWithTheRestCarriedForward) {
  const Case cases[] = {
      {"every cost counts; personal use out, allowance and carried amount in",
       // 2,800 of costs - 800 personal + 300 allowance + 200 carried = 2,500. The
       // allowance on the home leaves line 9936 (-300), so line Q is 10,300.
       {{"part2", "X"}, {"line_D", "10000"}, {"home_expense1", "100"}, {"home_expense2", "200"},
        {"home_expense3", "300"}, {"home_expense4", "400"}, {"home_expense5", "500"}, {"home_expense6", "600"},
        {"other_expenses1", "Cleaning"}, {"home_expense7", "700"}, {"home_expense9", "800"},
        {"home_expense11", "300"}, {"home_expense12", "200"}},
       {{"home_expense_subtotal1", 2800}, {"home_expense_subtotal2", 2000}, {"home_expense_subtotal3", 2500},
        {"line_Q", 10300}, {"home_expense14", 10300}, {"home_expense16", 2500}, {"home_expense15", 0},
        {"line9945", 2500}, {"line9946", 7800}}},
      {"expenses above line Q: the income is claimed, the rest carried",
       {{"part2", "X"}, {"line_D", "1500"}, {"home_expense1", "2000"}, {"home_expense12", "500"}},
       {{"home_expense_subtotal3", 2500}, {"home_expense14", 1500}, {"home_expense16", 1500},
        {"home_expense15", 1000}, {"line9945", 1500}, {"line9946", 0}}},
      {"expenses equal to line Q",
       {{"part2", "X"}, {"line_D", "1000"}, {"home_expense3", "1000"}},
       {{"home_expense16", 1000}, {"home_expense15", 0}, {"line9946", 0}}},
      {"negative line Q: no claim, all carried",
       {{"part2", "X"}, {"line_D", "1000"}, {"line8521", "1500"}, {"home_expense1", "800"}},
       {{"line_Q", -500}, {"home_expense14", 0}, {"home_expense16", 0}, {"home_expense15", 800},
        {"line9945", 0}, {"line9946", -500}}},
      {"personal use above the costs: a negative claim raises the income",
       {{"part2", "X"}, {"line_D", "3000"}, {"home_expense1", "500"}, {"home_expense9", "700"}},
       {{"home_expense_subtotal2", -200}, {"home_expense_subtotal3", -200}, {"home_expense16", -200},
        {"home_expense15", 0}, {"line9945", -200}, {"line9946", 3200}}},
      {"allowance on the home moves from line 9936 into the chart",
       // Class row: 10,000 at 4 % = 400, all of it on the home.
       {{"part2", "X"}, {"line_D", "4000"}, {"start_UCC1", "10000"}, {"rate1", "4"}, {"home_expense11", "400"},
        {"home_expense1", "1000"}},
       {{"total_CCA", 400}, {"line9936", 0}, {"line_Q", 4000}, {"home_expense_subtotal3", 1400},
        {"home_expense16", 1400}, {"line9946", 2600}}},
      {"last year's carried amount alone",
       {{"part2", "X"}, {"line_D", "2000"}, {"home_expense12", "750"}},
       {{"home_expense_subtotal3", 750}, {"home_expense16", 750}, {"home_expense15", 0}, {"line9946", 1250}}},
      {"a partner's share is the limit, not the whole business's income",
       {{"part2", "X"}, {"line_D", "3000"}, {"percentage_of_partnership", "50"}, {"home_expense1", "2000"}},
       {{"line9369", 3000}, {"line_Q", 1500}, {"home_expense16", 1500}, {"home_expense15", 500},
        {"line9946", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    copies("T2125", 1);
    typeAll(c.entries);
    expectAmounts(c.expected);
  }
}

TEST_F(BusinessHome, ClaimFollowsTheIncomeEnteredAfterIt) {
  copies("T2125", 1);
  typeAll({{"home_expense1", "1200"}});
  expectAmounts({{"home_expense16", 0}, {"home_expense15", 1200}, {"line9946", 0}});
  typeAll({{"part2", "X"}, {"line_D", "5000"}});
  expectAmounts({{"home_expense16", 1200}, {"home_expense15", 0}, {"line9946", 3800}});
  // A later expense leaves less room.
  typeAll({{"line8810", "4500"}});
  expectAmounts({{"line_Q", 500}, {"home_expense16", 500}, {"home_expense15", 700}, {"line9946", 0}});
}

TEST_F(BusinessHome, ChartKeepsItsPlaceOnThePage) {
  const std::vector<std::string> expected = {
      "home_expense1",          "home_expense2",  "home_expense3",          "home_expense4",
      "home_expense5",          "home_expense6",  "other_expenses1",        "home_expense7",
      "home_expense_subtotal1", "home_expense9",  "home_expense_subtotal2", "home_expense11",
      "home_expense12",         "home_expense_subtotal3", "home_expense14", "home_expense15",
      "home_expense16"};
  copies("T2125", 1);
  const auto table = e->tp(0).form("T2125")->copy(0)->fieldTable();
  const auto first = std::find_if(table.begin(), table.end(),
                                  [](const FieldDef& d) { return std::string_view(d.name) == "home_expense1"; });
  ASSERT_NE(first, table.end());
  // Right after the partners' other deductions, on page 4.
  ASSERT_NE(first, table.begin());
  EXPECT_STREQ((first - 1)->name, "other_partnership_expense_total");
  ASSERT_GE(table.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(first[k].name, expected[k]) << k;
    EXPECT_EQ(first[k].page, 4) << expected[k];
  }
  EXPECT_STREQ(first[expected.size()].name, "partner1_first_name");
  // The claim line stays among the lines of page 3, whole dollars shown.
  const auto claim = std::find_if(table.begin(), table.end(),
                                  [](const FieldDef& d) { return std::string_view(d.name) == "line9945"; });
  ASSERT_NE(claim, table.end());
  EXPECT_EQ(claim->page, 3);
  EXPECT_EQ(claim->dec, 0);
  EXPECT_STREQ((claim - 1)->name, "line_Q");
}

// ---------------------------------------------------------------- the layouts

TEST(HomeOfficeLayout, DescriptionWhereTheFormHasIt) {
  constexpr HomeOffice kNoDescription{.income = "line_x"};
  struct Shape {
    const char* what;
    const HomeOffice& layout;
    int descriptionAt;  // index in the chart, -1: none
    int page;
  };
  const Shape shapes[] = {
      {"business: before the other costs", kBusinessHome, 6, 4},
      {"farming: before the other costs", kFarmingHome, 6, 4},
      {"fishing: after the other costs", kFishingHome, 7, 3},
      {"none", kNoDescription, -1, 4},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    std::vector<FieldDef> out;
    appendHomeOffice(out, s.layout, FF_INTERNAL);
    ASSERT_EQ(out.size(), s.descriptionAt < 0 ? 16u : 17u);
    int texts = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
      EXPECT_EQ(out[k].page, s.page) << out[k].name;
      EXPECT_TRUE(out[k].flags & FF_INTERNAL) << out[k].name;
      if (out[k].type == FT_TEXT) {
        ++texts;
        EXPECT_EQ(static_cast<int>(k), s.descriptionAt);
        EXPECT_STREQ(out[k].name, s.layout.otherDescription);
      }
    }
    EXPECT_EQ(texts, s.descriptionAt < 0 ? 0 : 1);
    EXPECT_STREQ(out.front().name, "home_expense1");
    EXPECT_STREQ(out.back().name, "home_expense16");
  }
}

// ---------------------------------------------------------------- a farming-shaped copy

// A farming statement cut down to what the chart needs: line f computed from
// two entries (so it can go negative), the chart under the farming layout,
// its claim line and the net income after it.
const std::vector<FieldDef>& farmFields() {
  static const std::vector<FieldDef> fields = [] {
    std::vector<FieldDef> t = {
        {"farm_income", FT_MONEY, "Gross income", "", 3},
        {"farm_costs", FT_MONEY, "Expenses", "", 3},
        {"line_f", FT_MONEY, "Net income before business-use-of-home expenses", "f", 3, ST_NEGATIVE},
        homeClaimLine(kFarmingHome, 3),
        {"line9946", FT_MONEY, "Net income (loss)", "9946", 3, ST_NEGATIVE},
    };
    appendHomeOffice(t, kFarmingHome);
    return t;
  }();
  return fields;
}

class TestFarm : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return farmFields(); }
  const CalcTable& calcTable() const override {
    static const CalcTable table{
        QBL_HOME_CALCS(kFarmingHome),
        CALC(TestFarm, line_f),
        CALC(TestFarm, line9946),
    };
    return table;
  }
  void line_f_cal() { result(fv("farm_income") - fv("farm_costs")); }
  void line9946_cal() { result(fv("line_f") - fv("line9945")); }
};

class TestFarms : public FormTypeOf<TestFarm> {
 public:
  using FormTypeOf<TestFarm>::FormTypeOf;
  void add_cal_srcs() override {
    links("line_f", {"farm_income", "farm_costs"});
    declareHomeOfficeLinks(*this, kFarmingHome);
    links("line9946", {"line_f", "line9945"});
  }
};

class FarmHome : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { start(); }
  void start() {
    e.reset();
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T2042") return std::make_unique<TestFarms>(t, name, "");
      return nullptr;
    };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
    e->tp(0).addForm("T2042");
  }
  void enter(std::string_view name, std::string_view text) {
    FieldData* f = e->findField(name, "T2042", 0, 0);
    ASSERT_NE(f, nullptr) << name;
    const EntryResult r = e->enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << name << " \"" << text << "\": " << r.message;
  }
  double num(std::string_view name) { return e->getNum(name, "T2042", 0, 0); }
};

TEST_F(FarmHome, ClaimUpToLineF) {
  const Case cases[] = {
      {"6,000 after adjustments against 4,000 of income",
       {{"farm_income", "9000"}, {"farm_costs", "5000"}, {"home_expense1", "5000"}, {"home_expense7", "2000"},
        {"home_expense9", "1000"}},
       {{"line_f", 4000}, {"home_expense_subtotal2", 6000}, {"home_expense_subtotal3", 6000},
        {"home_expense14", 4000}, {"home_expense16", 4000}, {"home_expense15", 2000}, {"line9945", 4000},
        {"line9946", 0}}},
      {"a farm loss allows no claim",
       {{"farm_income", "1000"}, {"farm_costs", "3000"}, {"home_expense2", "500"}},
       {{"line_f", -2000}, {"home_expense14", 0}, {"home_expense16", 0}, {"home_expense15", 500},
        {"line9945", 0}, {"line9946", -2000}}},
      {"allowance on the home and the carried amount enter the chart",
       {{"farm_income", "10000"}, {"home_expense6", "1200"}, {"home_expense11", "250"},
        {"home_expense12", "300"}},
       {{"home_expense_subtotal3", 1750}, {"home_expense16", 1750}, {"home_expense15", 0}, {"line9946", 8250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    for (const auto& [field, text] : c.entries) enter(field, text);
    for (const auto& [field, v] : c.expected) EXPECT_NEAR(num(field), v, 0.005) << field;
  }
}

TEST_F(FarmHome, IncomeFallingAfterwardsMovesTheClaimToTheCarryForward) {
  enter("farm_income", "8000");
  enter("home_expense1", "3000");
  enter("other_home_expenses", "Snow removal");
  enter("home_expense7", "500");
  EXPECT_NEAR(num("line9945"), 3500, 0.005);
  enter("farm_costs", "6000");
  EXPECT_NEAR(num("home_expense16"), 2000, 0.005);
  EXPECT_NEAR(num("home_expense15"), 1500, 0.005);
  EXPECT_NEAR(num("line9946"), 0, 0.005);
  EXPECT_EQ(e->getText("other_home_expenses", "T2042", 0, 0), "Snow removal");
}

}  // namespace
}  // namespace qbl
