// Form T1170 (capital gains on gifts of certain capital property): each row's
// gain split between the eligible amount of the gift and the rest, the two sets
// of totals, the rows built on first use and the alert that keeps the form out
// of Print All.
#include <algorithm>
#include <string>

#include "print/printlists.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1170Test : public T1Test {
 protected:
  void SetUp() override {
    T1_NEEDS("T1170");
    T1Test::SetUp();
    e->tp(0).addForm("T1170");
  }
  double t1170(std::string_view field) { return e->getNum(field, "T1170", 0, 0); }
  std::string cell(const char* kind, int column, int row) {
    return std::string(kind) + "_col" + std::to_string(column) + "_line" + std::to_string(row);
  }
};

TEST_F(T1170Test, EachRowSplitsItsGain) {
  struct Row {
    const char* what;
    const char* proceeds;
    const char* cost;
    const char* expenses;
    const char* eligible;
    double gain, onEligible, rest;
  };
  const Row rows[] = {
      {"the whole proceeds given", "10000", "4000", "0", "10000", 6000, 6000, 0},
      {"half the proceeds given", "10000", "4000", "1000", "5000", 5000, 2500, 2500},
      {"a loss is not carried", "3000", "4000", "0", "1000", 0, 0, 0},
      {"an eligible amount above the proceeds", "10000", "4000", "0", "12000", 6000, 7200, 0},
  };
  // The same rule on a fund row, a bond row and the land row.
  const std::pair<const char*, int> kinds[] = {{"mutual_fund", 1}, {"bond", 2}, {"land", 4}};
  for (const Row& r : rows) {
    for (const auto& [kind, n] : kinds) {
      SCOPED_TRACE(std::string(r.what) + ", " + kind);
      fresh();
      e->tp(0).addForm("T1170");
      enter("T1170", cell(kind, 2, n), r.proceeds);
      enter("T1170", cell(kind, 3, n), r.cost);
      enter("T1170", cell(kind, 4, n), r.expenses);
      enter("T1170", cell(kind, 6, n), r.eligible);
      EXPECT_NEAR(t1170(cell(kind, 5, n)), r.gain, 0.005);
      EXPECT_NEAR(t1170(cell(kind, 7, n)), r.onEligible, 0.005);
      EXPECT_NEAR(t1170(cell(kind, 8, n)), r.rest, 0.005);
    }
  }
}

TEST_F(T1170Test, NoProceedsNoDivision) {
  enter("T1170", "bond_col3_line1", "100");
  enter("T1170", "bond_col6_line1", "500");
  EXPECT_EQ(fieldOf("T1170", "bond_col7_line1")->value, "0");
  EXPECT_NEAR(t1170("bond_col8_line1"), 0, 0.005);
}

TEST_F(T1170Test, FundTotalsAndBondAndLandTotals) {
  // Two fund rows, a bond row and the land row.
  const std::pair<const char*, const char*> entries[] = {
      {"mutual_fund_col2_line1", "10000"}, {"mutual_fund_col3_line1", "4000"}, {"mutual_fund_col6_line1", "5000"},
      {"mutual_fund_col2_line3", "2000"},  {"mutual_fund_col3_line3", "1000"}, {"bond_col2_line2", "8000"},
      {"bond_col3_line2", "6000"},         {"bond_col6_line2", "8000"},        {"land_col2_line4", "50000"},
      {"land_col3_line4", "30000"},        {"land_col6_line4", "25000"}};
  for (const auto& [field, text] : entries) enter("T1170", field, text);
  // Funds: gains 6,000 (3,000 on the gift) and 1,000 (none given).
  EXPECT_NEAR(t1170("line6822"), 12000, 0.005);
  EXPECT_NEAR(t1170("line6823"), 3000, 0.005);
  EXPECT_NEAR(t1170("line1"), 4000, 0.005);
  // Bond gain 2,000 all on the gift; land gain 20,000, half on the gift.
  EXPECT_NEAR(t1170("line6824"), 58000, 0.005);
  EXPECT_NEAR(t1170("line6825"), 12000, 0.005);
  EXPECT_NEAR(t1170("line2"), 10000, 0.005);
}

// What others read is there from the start; the rows come with the first use.
TEST_F(T1170Test, RowsAreBuiltOnFirstUse) {
  fresh();
  for (const char* f : {"mutual_fund_col6_line1", "bond_col6_line3", "land_col6_line4", "line6822", "line6825", "line1",
                        "line2"})
    EXPECT_NE(e->findField(f, "T1170", 0, 0), nullptr) << f;
  EXPECT_EQ(e->findField("mutual_fund_col2_line1", "T1170", 0, 0), nullptr);
  e->tp(0).addForm("T1170");
  EXPECT_NE(e->findField("mutual_fund_col2_line1", "T1170", 0, 0), nullptr);
  EXPECT_NE(e->findField("land_address", "T1170", 0, 0), nullptr);
}

// Printed with the return only when a gain is left over; Print All leaves it
// to File > Print and says so.
TEST_F(T1170Test, PrintedOnlyWithARestOfGainAndNeverByPrintAll) {
  enter("T1170", "mutual_fund_col2_line1", "3000");
  enter("T1170", "mutual_fund_col3_line1", "4000");
  Taxpayer& t = e->tp(0);
  EXPECT_EQ(t.form("T1170")->copy(0)->printNum(), -1);  // proceeds, but no gain
  enter("T1170", "mutual_fund_col2_line1", "10000");
  EXPECT_EQ(t.form("T1170")->copy(0)->printNum(), 0);
  platform.alerts.clear();
  const std::vector<print::PrintCopy> list = print::printListForAll(*e);
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const print::PrintCopy& c) { return c.form == "T1170"; }));
  EXPECT_NE(std::find(platform.alerts.begin(), platform.alerts.end(), print::kPrintT1170), platform.alerts.end());
}

}  // namespace
}  // namespace qbl::t1test
