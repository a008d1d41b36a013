// The shared partner and deduction families as two statements lay them out.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class StatementFamilies : public T1Test {
 protected:
  // The rows of a copy's family (prefix, then a row number or "_"), in order.
  std::vector<const FieldDef*> rows(std::string_view form, std::string_view prefix) {
    copies(form, 1);
    std::vector<const FieldDef*> out;
    for (const FieldDef& d : e->tp(0).form(form)->copy(0)->fieldTable())
      if (const std::string_view n = d.name; n.starts_with(prefix) && n.size() > prefix.size() &&
                                             (n[prefix.size()] == '_' || std::isdigit(n[prefix.size()])))
        out.push_back(&d);
    return out;
  }
};

TEST_F(StatementFamilies, BusinessPartnersAreATableOfFiveColumns) {
  const auto partners = rows("T2125", "partner");
  ASSERT_EQ(partners.size(), 40u);  // 8 partners x 5 cells
  EXPECT_STREQ(partners[0]->name, "partner1_first_name");
  EXPECT_STREQ(partners[0]->heading, "Details of other partners");
  EXPECT_STREQ(partners[39]->name, "partner8_address");
  EXPECT_STREQ(partners[35]->label, "Partner 8: first name");
  for (const FieldDef* d : partners) {
    SCOPED_TRACE(d->name);
    EXPECT_EQ(d->page, 4);
    EXPECT_STREQ(d->grid, "partner");
  }
  const auto other = rows("T2125", "other_partnership_expense");
  ASSERT_EQ(other.size(), 11u);  // 5 descriptions, 5 amounts, the total
  EXPECT_STREQ(other[9]->name, "other_partnership_expense_amount5");
  EXPECT_STREQ(other[9]->grid, "other_partnership_expense");
  EXPECT_STREQ(other[10]->name, "other_partnership_expense_total");
  EXPECT_EQ(other[10]->grid, nullptr);
}

TEST_F(StatementFamilies, RentalCoOwnersHaveNoAddress) {
  const auto partners = rows("T776", "partner");
  ASSERT_EQ(partners.size(), 32u);  // 8 co-owners x 4 cells
  EXPECT_STREQ(partners[0]->heading, "Details of co-owners and partners");
  EXPECT_STREQ(partners[4]->label, "Co-owner or partner 2: first name");
  EXPECT_STREQ(partners[31]->name, "partner8_percentage");
  EXPECT_STREQ(partners[31]->label, "Percentage of ownership");
  EXPECT_EQ(partners[2]->subType, ST_NEGATIVE);
  EXPECT_TRUE(rows("T776", "url").empty());
  EXPECT_EQ(rows("T2121", "url").size(), 5u);
}

// Every statement shows its partners as one table on their page: each cell of
// partner1..8 in the "partner" grid, the first carrying the heading.
TEST_F(StatementFamilies, EveryStatementShowsItsPartnersAsATable) {
  const struct {
    const char* form;
    int page;
    std::size_t cells;  // 8 partners, 5 columns (4 without the address)
  } cases[] = {{"T2125", 4, 40}, {"T2042", 4, 40}, {"T2121", 3, 40}, {"T776", 1, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const auto partners = rows(c.form, "partner");
    ASSERT_EQ(partners.size(), c.cells);
    EXPECT_STREQ(partners[0]->name, "partner1_first_name");
    EXPECT_NE(partners[0]->heading, nullptr);
    for (const FieldDef* d : partners) {
      SCOPED_TRACE(d->name);
      EXPECT_EQ(d->page, c.page);
      EXPECT_STREQ(d->grid, "partner");
    }
  }
}

}  // namespace
}  // namespace qbl::t1test
