// Form "T1139", coupled to a statement copy whose fiscal period is not the
// calendar year: the days of the period counted on the calendar, the
// additional income of the current or the next period, and the lines G and
// L written back into that statement copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement_fixture.h"

namespace qbl::stmttest {
namespace {

struct Entry {
  const char* form;
  const char* field;
  const char* text;
};
struct Expect {
  const char* form;
  const char* field;
  double value;
};

class Reconciliation : public StatementTest {
 protected:
  // A fiscal period on the statement, "" leaving a part empty.
  void period(const char* fy, const char* fm, const char* fd, const char* ty, const char* tm, const char* td,
              int copy = 0) {
    const std::pair<const char*, const char*> parts[] = {
        {"fiscal_from_year", fy}, {"fiscal_from_month", fm}, {"fiscal_from_day", fd},
        {"fiscal_to_year", ty},   {"fiscal_to_month", tm},   {"fiscal_to_day", td}};
    for (const auto& [field, text] : parts) enter("T2125", field, text, copy);
  }
};

TEST_F(Reconciliation, FromTheStatementsPeriodToTheLinesItReports) {
  const struct {
    const char* name;
    std::array<const char*, 6> dates;
    std::vector<Entry> entries;
    std::vector<Expect> expected;
  } cases[] = {
      {"a period ending in September: 92 days more of income",
       {"2016", "10", "1", "2017", "9", "30"},
       {{"T2125", "net_income", "36500"}},
       {{"T1139", "business_lineA", 36500},
        {"T1139", "curr_lineA", 36500},
        {"T1139", "curr_lineC", 92},
        {"T1139", "curr_lineD", 365},
        {"T1139", "curr_result", 9200},
        {"T1139", "business_lineB", 9200},
        {"T1139", "business_lineD", 9200},
        {"T1139", "business_lineE", 45700},
        {"T1139", "business_lineG", 45700},
        {"T1139", "business_lineI", 0},
        {"T1139", "business_lineL", 0},
        {"T2125", "T1139_lineG", 45700},
        {"T2125", "T1139_lineL", 0}}},
      {"the lesser of amount (i) and the capital gains deduction comes off",
       {"2016", "10", "1", "2017", "9", "30"},
       {{"T2125", "net_income", "36500"}, {"T2125", "capitalGain_deduction", "800"}, {"T1139", "curr_line_i", "500"}},
       {{"T1139", "curr_line_ii", 800}, {"T1139", "curr_lineB", 500}, {"T1139", "curr_result", 9073.97}}},
      {"a reserve comes off line E",
       {"2016", "10", "1", "2017", "9", "30"},
       {{"T2125", "net_income", "36500"}, {"T1139", "business_lineF", "700"}},
       {{"T1139", "business_lineG", 45000}, {"T2125", "T1139_lineG", 45000}}},
      {"a period starting in the year and ending in the next",
       {"2017", "3", "1", "2018", "2", "28"},
       {{"T2125", "net_income", "36500"}, {"T1139", "next_lineA", "36500"}},
       {{"T1139", "next_lineC", 306},
        {"T1139", "next_lineD", 365},
        {"T1139", "curr_lineC", 0},
        {"T1139", "curr_lineD", 0},
        {"T1139", "next_result", 30600},
        {"T1139", "business_lineC", 30600},
        {"T1139", "business_lineD", 30600},
        {"T1139", "business_lineG", 67100}}},
      {"a period ending on December 31 reports line L",
       {"2017", "1", "1", "2017", "12", "31"},
       {{"T2125", "net_income", "20000"}, {"T1139", "business_lineH", "-1000"}, {"T1139", "business_lineK", "500"}},
       {{"T1139", "business_lineA", 0},
        {"T1139", "business_lineI", 20000},
        {"T1139", "curr_lineC", 0},
        {"T1139", "business_lineJ", 19000},
        {"T1139", "business_lineL", 18500},
        {"T2125", "T1139_lineL", 18500},
        {"T2125", "T1139_lineG", 0}}},
      // Whole calendar days: the spring change of clocks inside the period
      // takes no day away.
      {"days across the change of clocks",
       {"2017", "1", "1", "2017", "6", "30"},
       {{"T2125", "net_income", "18100"}},
       {{"T1139", "curr_lineD", 181}, {"T1139", "curr_lineC", 184}, {"T1139", "curr_result", 18400}}},
      {"a day the month does not have counts no days",
       {"2016", "10", "1", "2017", "2", "30"},
       {{"T2125", "net_income", "36500"}},
       {{"T1139", "curr_lineC", 0}, {"T1139", "curr_lineD", 0}, {"T1139", "curr_result", 0},
        {"T1139", "business_lineG", 36500}}},
      {"a start after the end counts no days",
       {"2017", "10", "1", "2017", "9", "30"},
       {{"T2125", "net_income", "36500"}},
       {{"T1139", "curr_lineC", 92}, {"T1139", "curr_lineD", 0}, {"T1139", "curr_result", 0}}},
      {"a start after December 31 counts no days of the next period",
       {"2018", "1", "15", "2018", "6", "30"},
       {{"T1139", "next_lineA", "1000"}},
       {{"T1139", "next_lineC", 0}, {"T1139", "next_result", 0}}},
      {"missing date parts count no days",
       {"2016", "10", "", "2017", "9", "30"},
       {{"T2125", "net_income", "36500"}},
       {{"T1139", "curr_lineC", 92}, {"T1139", "curr_lineD", 0}, {"T1139", "curr_result", 0}}},
      {"a period ending in neither year gives nothing more",
       {"2018", "7", "1", "2019", "6", "30"},
       {{"T2125", "net_income", "36500"}, {"T1139", "next_lineA", "1000"}},
       {{"T1139", "curr_lineD", 0}, {"T1139", "next_lineD", 0}, {"T1139", "business_lineD", 0},
        {"T1139", "business_lineG", 36500}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    enter("T2125", "reconciliation", "X");
    const auto& d = c.dates;
    period(d[0], d[1], d[2], d[3], d[4], d[5]);
    for (const Entry& in : c.entries) enter(in.form, in.field, in.text);
    for (const Expect& x : c.expected) EXPECT_NEAR(num(x.form, x.field), x.value, 0.005) << x.form << " " << x.field;
  }
}

TEST_F(Reconciliation, CouplingNamesTheFormAndCopiesTheIdentification) {
  enter("ID", "first_name", "Ann");
  enter("ID", "last_name", "Lee");
  enter("T2125", "SIN", "046454286");
  enter("T2125", "reconciliation", "X");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Child form T1139 is added.");
  FormData* child = statement()->childForms[0];
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(e->tp(0).form("T1139")->copy(0), child);
  EXPECT_EQ(disp("T1139", "name"), "Ann Lee");
  EXPECT_EQ(disp("T1139", "name1"), "Ann Lee");
  EXPECT_EQ(child->field("SIN")->value, statement()->field("SIN")->value);
  EXPECT_EQ(child->field("SIN1")->value, statement()->field("SIN")->value);
  enter("T1139", "business_name", "Lee Bakery");
  EXPECT_EQ(disp("T1139", "business_name1"), "Lee Bakery");
  // Nothing to report yet: not printed.
  EXPECT_EQ(child->printNum(), -1);
  enter("T1139", "business_lineH", "10");
  EXPECT_EQ(child->printNum(), 0);
}

TEST_F(Reconciliation, TheTwoElectionsExcludeEachOther) {
  enter("T2125", "reconciliation", "X");
  enter("T1139", "election1", "X");
  enter("T1139", "election2", "X");
  EXPECT_EQ(disp("T1139", "election1"), "");
  EXPECT_EQ(disp("T1139", "election2"), "X");
}

TEST_F(Reconciliation, ClearingTheBoxZeroesTheLinesAndTickingAgainStartsAfresh) {
  enter("T2125", "reconciliation", "X");
  period("2016", "10", "1", "2017", "9", "30");
  enter("T2125", "net_income", "36500");
  enter("T1139", "business_lineF", "100");
  ASSERT_DOUBLE_EQ(num("T2125", "T1139_lineG"), 45600);
  FormData* old = statement()->childForms[0];

  enter("T2125", "reconciliation", "");
  EXPECT_EQ(platform.alerts.back(), "Child form T1139 is deleted.");
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineL"), 0);
  EXPECT_EQ(e->tp(0).form("T1139")->copyCount(), 0);
  EXPECT_EQ(statement()->childForms[0], nullptr);
  // The copy taken out no longer follows its statement.
  enter("T2125", "net_income", "50000");
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG"), 0);

  enter("T2125", "reconciliation", "X");
  FormData* fresh = statement()->childForms[0];
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->field("business_lineF")->dispValue, "");
  EXPECT_NEAR(num("T2125", "T1139_lineG"), 50000 + 50000 * 92.0 / 365, 0.005);
}

TEST_F(Reconciliation, EachStatementHasItsOwnReconciliation) {
  e->tp(0).addForm("T2125");
  for (int copy = 0; copy < 2; ++copy) {
    enter("T2125", "reconciliation", "X", copy);
    period("2016", "10", "1", "2017", "9", "30", copy);
  }
  enter("T2125", "net_income", "36500", 0);
  enter("T2125", "net_income", "7300", 1);
  FormData* first = statement(0)->childForms[0];
  FormData* second = statement(1)->childForms[0];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_DOUBLE_EQ(first->field("business_lineG")->numValue, 45700);
  EXPECT_DOUBLE_EQ(second->field("business_lineG")->numValue, 9140);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 0), 45700);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 1), 9140);

  // A change of the second statement's period recomputes its own copy only.
  enter("T2125", "fiscal_to_month", "12", 1);
  enter("T2125", "fiscal_to_day", "31", 1);
  EXPECT_DOUBLE_EQ(second->field("business_lineI")->numValue, 7300);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineL", 1), 7300);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 1), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 0), 45700);
  EXPECT_DOUBLE_EQ(first->field("curr_lineC")->numValue, 92);
}

// The interview ticks the second statement's box while the first is shown.
TEST_F(Reconciliation, TheCopyWhoseBoxChangedIsReconciledNotTheCopyShown) {
  e->tp(0).addForm("T2125");
  period("2016", "10", "1", "2017", "9", "30", 1);
  enter("T2125", "net_income", "36500", 1);
  e->currForm = "T2125";
  e->currFormIndex = 0;
  FieldData* box = statement(1)->field("reconciliation");
  box->setFieldValue("X");
  statement(1)->Form_Change(*box);
  EXPECT_EQ(statement(0)->childForms[0], nullptr);
  ASSERT_NE(statement(1)->childForms[0], nullptr);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 1), 45700);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG", 0), 0);
}

}  // namespace
}  // namespace qbl::stmttest
