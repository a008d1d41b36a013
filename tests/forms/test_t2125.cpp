// The business statement T2125 on a real engine: built lazily, its income,
// cost of goods sold, expenses, partnership share and home chart down to the
// net income, the T1 lines it feeds with its marks, its link to the T4 slips
// of the same payer, its boxes, entry rule, print count and child copies, and
// the forms that read it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "statement_form_fixture.h"

namespace qbl::t1test {
namespace {

// Runs the business statement on a real engine and follows its amounts from typed entries to the
// net income, then into the T1 lines, the schedules and the family summary. Tests make copies with
// business(), type entries as a user would, and store directly what other forms would write. The
// two boxes part1 and part2 decide which income section counts, and line_in_T1 then picks the
// return line for part1 income. Table-driven tests whose cases must not mix start each one with
// fresh(), which has to be followed by business() before anything is typed.
class T2125Test : public StatementFormTest {
 protected:
  T2125Test() : StatementFormTest("T2125") {}
  void business(int n = 1) { statementCopies(n); }
  // Stores "FORM field" = text pairs as the forms that compute them would.
  void putAll(const Entries& puts) {
    for (const auto& [key, value] : puts) {
      const std::string k = key;
      // The key splits at its first blank: "T4 box18" becomes form "T4" and field "box18". A key
      // therefore needs a blank, and a field name may not come before the form.
      const auto blank = k.find(' ');
      put(k.substr(0, blank), k.substr(blank + 1), value);
    }
  }
};

// ---------------------------------------------------------------- building

TEST_F(T2125Test, OnlyTheReturnsFieldsUntilFirstUse) {
  EXPECT_TRUE(type().internalField);
  // The 28 fields present before first use are those at positions 0 to 27 in the declaration order
  // test; the other 400 come with the first copy.
  EXPECT_EQ(sheet().fieldDatas.size(), 28u);
  EXPECT_EQ(sheet().fieldDatas.find("line_A"), nullptr);
  // Empty here, "135" once the form is built: the choice of return line is a starting value of the
  // build, not of the declaration.
  EXPECT_EQ(text("line_in_T1"), "");
  EXPECT_EQ(text("T1139_lineG"), "0");
  EXPECT_EQ(sheet().printNum(), -1);
  for (const char* line : {"line135", "line137", "line139", "line162", "line164", "line166"})
    EXPECT_DOUBLE_EQ(t1(line), 0) << line;
}

TEST_F(T2125Test, FirstUseBuildsTheInnerFieldsAndStartingValues) {
  nameTaxpayer();
  business();
  // The status message shows that the build ran as part of asking for the first copy.
  EXPECT_NE(std::find(platform.statuses.begin(), platform.statuses.end(), "Init form T2125..."),
            platform.statuses.end());
  EXPECT_FALSE(type().internalField);
  EXPECT_EQ(sheet().fieldDatas.size(), 428u);
  EXPECT_TRUE(sheet().hasChildForm);
  EXPECT_EQ(text("line_in_T1"), "135");
  EXPECT_EQ(text("Dec31"), "True");
  EXPECT_EQ(text("fiscalYearChange"), "False");
  EXPECT_EQ(text("lease_year"), "");
  EXPECT_DOUBLE_EQ(num("chartB_lineB_1"), 10);
  EXPECT_EQ(text("name"), "Ann Lee");
  EXPECT_EQ(text("SIN"), e->getText("SIN", "ID", 0, 0));
  // A later copy has every field at once, and the first keeps its entries.
  typeAll({{"business_name", "Maple Bakery"}});
  // The second copy is made after an entry in the first, to show that starting values are filled
  // in for the new copy while the old one is not reset.
  business(2);
  EXPECT_EQ(sheet(1).fieldDatas.size(), 428u);
  EXPECT_EQ(text("line_in_T1", 1), "135");
  EXPECT_EQ(text("name", 1), "Ann Lee");
  EXPECT_EQ(text("business_name"), "Maple Bakery");
  EXPECT_EQ(text("business_name", 1), "");
}

// The rows of each page are declared in the statement's order.
TEST_F(T2125Test, FieldsInDeclarationOrderWithTheirPages) {
  business();
  const FieldMap& fs = sheet().fieldDatas;
  EXPECT_EQ(position("netfile"), 0);
  // Position 27 is the last of the early fields and 28 the first of the inner ones, so a field
  // added to the early group moves both numbers and the count of 28.
  EXPECT_EQ(position("line9946"), 27);
  EXPECT_EQ(position("net_income"), 28);
  // Pairs of a field and its expected page. The rows mix early and inner fields, because a field's
  // page does not follow from when it is declared.
  const PageRow rows[] = {{"noLine5554", 0}, {"communalOrg", 1}, {"part1", 2},       {"motor_expense", 0},
                      {"postal_code", 1}, {"url5", 1},       {"line8000", 2},    {"line9945", 3},
                      {"partner8_address", 4}, {"end_UCC8", 5}, {"line9924", 5}, {"chartC_line8v1", 6},
                      {"fiscalYearChange", 6}};
  expectPages(rows);
  EXPECT_LT(position("partner1_address"), position("partner2_first_name"));
  EXPECT_LT(position("end_UCC1"), position("areaA_class_number2"));
  EXPECT_LT(position("line9928"), position("line9923"));
  EXPECT_EQ(fs.find("percentage_of_partnership")->fieldDec, 4);
  EXPECT_EQ(fs.find("line8299")->fieldDec, 0);
}

// ---------------------------------------------------------------- income down to net income

TEST_F(T2125Test, IncomeExpensesAndNetIncome) {
  // Expected lists only the fields a case is about; other computed fields are not compared.
  struct Row {
    const char* what;
    Entries entries;
    Amounts expected;
  };
  const std::vector<Row> rows = {
      {"business income with cost of goods sold",
       {{"part1", "X"}, {"line_A", "50000"}, {"part1_line_i", "2000"}, {"part1_line_ii", "300"},
        {"part1_line_iii", "100"}, {"line8230", "500"}, {"line8300", "1000"}, {"line8320", "6000"},
        {"line8500", "2000"}, {"line8810", "1000"}, {"line8521", "500"}},
       {{"line_B", 48000}, {"part1_line_iv", 200}, {"line_C", 48200}, {"line8000", 48200}, {"line8299", 48700},
        {"line_I", 48700}, {"income_subtotal", 7000}, {"line8518", 5000}, {"line8519", 43700}, {"line_K", 43700},
        {"line9368", 1500}, {"line_L", 1500}, {"line9369", 42200}, {"line9946", 42200}, {"net_income", 42200}}},
      {"neither box: only other income and expenses count",
       {{"line_A", "1000"}, {"line_D", "900"}, {"line8230", "300"}, {"line8521", "200"}},
       {{"line_C", 0}, {"line_F", 0}, {"line8000", 0}, {"line8299", 300}, {"line_K", 0}, {"line9369", -200}}},
      {"professional income ignores the cost of goods sold",
       {{"part2", "X"}, {"line_D", "20000"}, {"part2_line_ii", "100"}, {"part2_line_iii", "400"},
        {"part2_line_v", "500"}, {"line8300", "1000"}},
       {{"part2_line_iv", 0}, {"line_F", 20500}, {"line_I", 0}, {"line8519", -1000}, {"line_K", 20500}}},
      {"adjustment never below zero",
       {{"part1", "X"}, {"line_A", "1000"}, {"part1_line_ii", "100"}, {"part1_line_iii", "300"}},
       {{"part1_line_iv", 0}, {"line_C", 1000}}},
      {"a half share of a partnership",
       {{"part2", "X"}, {"line_D", "10001"}, {"percentage_of_partnership", "50"}, {"line9974", "100"},
        {"other_partnership_expense_amount1", "200"}, {"other_partnership_expense_amount5", "100"}},
       {{"line_M", 5000.50}, {"line_O", 5100.50}, {"other_partnership_expense_total", 300}, {"line9943", 300},
        {"line_Q", 4800.50}, {"line9946", 4800.50}}},
      {"a vehicle on MOTOR counts only while ticked",
       {{"part1", "X"}, {"line_A", "1000"}, {"motor_expense", "400"}}, {{"line9281", 0}, {"line9946", 1000}}},
      {"allowance less its personal part and the home's own",
       {{"part2", "X"}, {"line_D", "5000"}, {"start_UCC1", "10000"}, {"rate1", "20"}, {"personal_part", "500"},
        {"home_expense11", "300"}},
       {{"total_CCA", 2000}, {"line9936", 1200}, {"line9946", 3500}}},
      {"personal part above the allowance lowers the expenses",
       {{"part2", "X"}, {"line_D", "5000"}, {"personal_part", "500"}, {"home_expense11", "300"}},
       {{"line9936", -800}, {"line9368", -800}, {"line9369", 5800}, {"home_expense16", 300}, {"line9946", 5500}}},
      {"home claim limited to the income left",
       {{"part2", "X"}, {"line_D", "600"}, {"home_expense1", "1000"}},
       {{"home_expense_subtotal3", 1000}, {"home_expense14", 600}, {"home_expense16", 600}, {"home_expense15", 400},
        {"line9945", 600}, {"line9946", 0}}},
      {"no home claim against a loss",
       {{"part2", "X"}, {"line8521", "200"}, {"home_expense1", "1000"}},
       {{"line_Q", -200}, {"home_expense14", 0}, {"home_expense16", 0}, {"home_expense15", 1000}, {"line9946", -200}}},
      {"whole home claim when the income is larger",
       {{"part2", "X"}, {"line_D", "5000"}, {"home_expense2", "400"}, {"home_expense7", "600"}},
       {{"home_expense16", 1000}, {"home_expense15", 0}, {"line9946", 4000}}},
      {"personal use above the home costs",
       {{"part2", "X"}, {"line_D", "5000"}, {"home_expense1", "100"}, {"home_expense9", "300"}},
       {{"home_expense_subtotal3", -200}, {"home_expense16", -200}, {"home_expense15", 0}, {"line9946", 5200}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    business();
    for (const auto& [field, value] : r.entries) {
      // The MOTOR child writes this one; stored as it would.
      if (std::string_view(field) == "motor_expense")
        put("T2125", field, value);
      else
        EXPECT_EQ(typeOn(0, field, value), "") << field;
    }
    expectAmounts(r.expected);
  }
}

TEST_F(T2125Test, ForcedZerosAreStoredAsZeroText) {
  business();
  // Each box ticked and cleared again: the parts it gated read "0".
  typeAll({{"line_A", "1000"}, {"line_D", "500"}, {"part1", "X"}, {"part2", "X"}, {"part2", ""}});
  // Compared as text because the point is the stored "0" rather than an empty field.
  for (const char* f : {"line_C", "line_F", "line_I", "line_K"}) EXPECT_EQ(text(f), "0") << f;
}

// ---------------------------------------------------------------- the T1 lines

TEST_F(T2125Test, AmountsCarriedToTheReturn) {
  struct Row {
    const char* what;
    Entries entries;
    Entries stored;  // as the T1139 child writes them
    Amounts expected;
    const char *netfile, *mark135, *mark139, *mark137;
  };
  const std::vector<Row> rows = {
      {"commission income",
       {{"part1", "X"}, {"line_in_T1", "139"}, {"line_A", "40000"}, {"line8810", "27654.33"}},
       {},
       {{"line139", 12345.67}, {"line166", 40000}, {"line135", 0}, {"line137", 0}, {"line162", 0}, {"line164", 0},
        {"only_income", 12345.67}, {"earnedIncome", 12345.67}},
       "1", "", "1", ""},
      {"a commission loss",
       {{"part1", "X"}, {"line_in_T1", "139"}, {"line8810", "500"}},
       {},
       {{"line139", -500}, {"only_income", 0}, {"earnedIncome", 0}},
       "1", "", "1", ""},
      {"business income",
       {{"part1", "X"}, {"line_A", "30000"}},
       {},
       {{"line135", 30000}, {"line162", 30000}, {"line139", 0}, {"earnedIncome", 30000}},
       "1", "1", "", ""},
      {"professional income whatever line_in_T1 holds",
       {{"part2", "X"}, {"line_D", "10000"}},
       {},
       {{"line137", 10000}, {"line164", 10000}, {"line135", 0}, {"line162", 0}, {"earnedIncome", 10000}},
       "1", "", "", "1"},
      {"business income with no line chosen",
       {{"part1", "X"}, {"line_in_T1", ""}, {"line_A", "8000"}},
       {},
       {{"line135", 0}, {"line139", 0}, {"line162", 0}, {"only_income", 0}, {"earnedIncome", 0}},
       "1", "", "", ""},
      {"neither box",
       {{"line8230", "500"}, {"line_A", "8000"}},
       {},
       {{"line135", 0}, {"line137", 0}, {"only_income", 0}, {"earnedIncome", 0}},
       "1", "", "", ""},
      {"a communal organization",
       {{"part1", "X"}, {"line_A", "1000"}, {"communalOrg", "X"}},
       {},
       {{"line135", 1000}, {"only_income", 0}, {"earnedIncome", 1000}},
       "1", "1", "", ""},
      {"reconciled, period ending December 31",
       {{"part1", "X"}, {"line_A", "1000"}, {"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}},
       {{"T1139_lineL", "800"}, {"T1139_lineG", "700"}, {"reconciliation", "X"}},
       {{"line135", 800}, {"line162", 1000}},
       "1", "1", "", ""},
      {"reconciled, period ending September 30",
       {{"part2", "X"}, {"line_D", "1000"}, {"fiscal_to_month", "9"}, {"fiscal_to_day", "30"}},
       {{"T1139_lineL", "800"}, {"T1139_lineG", "700"}, {"reconciliation", "X"}},
       {{"line137", 700}, {"line164", 1000}},
       "1", "", "", "1"},
      {"reconciled, no period end",
       {{"part1", "X"}, {"line_A", "1000"}},
       {{"T1139_lineL", "800"}, {"T1139_lineG", "700"}, {"reconciliation", "X"}},
       {{"line135", 700}},
       "1", "1", "", ""},
      {"nothing to file", {{"part1", "X"}}, {}, {{"line135", 0}}, "", "", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    business();
    typeAll(r.entries);
    // The child's amounts are stored after the entries, so that the typed income is already in
    // place when reconciliation switches the net amount over to them.
    for (const auto& [field, value] : r.stored) put("T2125", field, value);
    expectAmounts(r.expected);
    // The general mark and the line marks are separate: with no return line chosen, or neither box
    // ticked, the statement is still marked for filing while the three line marks stay empty. A
    // ticked part1 box without amounts sets no mark at all.
    EXPECT_EQ(text("netfile"), r.netfile);
    EXPECT_EQ(text("netfile135"), r.mark135);
    EXPECT_EQ(text("netfile139"), r.mark139);
    EXPECT_EQ(text("netfile137"), r.mark137);
  }
}

// Each copy feeds its lines; the T1 adds them over the copies.
TEST_F(T2125Test, ReturnAddsEveryCopy) {
  business(3);
  typeAll({{"part1", "X"}, {"line_A", "30000"}, {"line8810", "5000"}}, 0);
  typeAll({{"part1", "X"}, {"line_A", "2000"}}, 1);
  typeAll({{"part2", "X"}, {"line_D", "10000"}}, 2);
  EXPECT_DOUBLE_EQ(t1("line135"), 27000);
  EXPECT_DOUBLE_EQ(t1("line162"), 32000);
  EXPECT_DOUBLE_EQ(t1("line137"), 10000);
  EXPECT_DOUBLE_EQ(t1("line164"), 10000);
  typeOn(1, "line_in_T1", "139");
  EXPECT_DOUBLE_EQ(t1("line135"), 25000);
  EXPECT_DOUBLE_EQ(t1("line139"), 2000);
  EXPECT_DOUBLE_EQ(t1("line166"), 2000);
  // Schedule 6 takes the self-employment income of every copy.
  EXPECT_DOUBLE_EQ(e->getNum("line5_col1", "S6", 0, 0), 37000);
}

// ---------------------------------------------------------------- the T4 link

TEST_F(T2125Test, EmployerNumberLinksTheSlipsOfTheSamePayer) {
  struct Row {
    const char* what;
    const char* part;       // box ticked
    const char* copyId;     // the statement's employer_id
    const char* slipId;     // the slip's employer_id
    const char* box18;      // EI premiums
    const char* box26;      // with box81: pensionable self-employment earnings
    double fromT4;          // line135/137/139fromT4 of the copy's line
    double noLine5554;
  };
  // Two separate links hang on the same number. EI premiums in box 18 put the whole net income in
  // the fromT4 field, and pensionable earnings put it in noLine5554: with 8,000 on the slip the
  // amount is still the copy's 20,000. A blank statement number links nothing, even though the
  // slip has both kinds of amount. The professional case has both too, but only the premium link
  // applies to it.
  const Row rows[] = {
      {"same number, EI premiums", "part1", "2", "2", "500", "", 20000, 0},
      {"premiums on another number", "part1", "2", "1", "500", "", 0, 0},
      {"no number on the statement", "part1", "", "2", "500", "8000", 0, 0},
      {"a number no slip can carry", "part1", "4", "2", "500", "8000", 0, 0},
      {"pensionable earnings", "part1", "2", "2", "", "8000", 0, 20000},
      {"professional income is never on line 5554", "part2", "3", "3", "500", "8000", 20000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T4", 1);
    // Box 81 gets the same text as box 26, so a case has both or neither.
    putAll({{"T4 employer_id", r.slipId}, {"T4 box18", r.box18}, {"T4 box26", r.box26}, {"T4 box81", r.box26}});
    business();
    // This local name hides the business() helper for the rest of the loop body, so the copy has
    // to be made before it.
    const bool business = std::string_view(r.part) == "part1";
    typeAll({{r.part, "X"}, {"employer_id", r.copyId}, {business ? "line_A" : "line_D", "20000"}});
    EXPECT_DOUBLE_EQ(num(business ? "line135fromT4" : "line137fromT4"), r.fromT4);
    // The copy's line_in_T1 still has its starting value of 135, so nothing may appear under 139
    // in these cases.
    EXPECT_DOUBLE_EQ(num("line139fromT4"), 0);
    EXPECT_DOUBLE_EQ(num("noLine5554"), r.noLine5554);
  }
}

// Schedule 13 leaves out the income a linked slip already insured; Schedule 8
// the earnings a linked slip already made pensionable.
TEST_F(T2125Test, SchedulesLeaveOutWhatTheSlipsCounted) {
  province("ON");
  enter("ID", "DOB_year", "1977");
  copies("T4", 1);
  // One slip carries both premiums and pensionable earnings, so the same copy is left out of both
  // schedules.
  putAll({{"T4 employer_id", "1"}, {"T4 box18", "500"}, {"T4 box26", "8000"}, {"T4 box81", "8000"}});
  business(2);
  typeAll({{"part1", "X"}, {"employer_id", "1"}, {"line_A", "20000"}}, 0);
  // No employer number here, so this copy stays unlinked and its 30,000 is what both schedules
  // should keep.
  typeAll({{"part1", "X"}, {"line_A", "30000"}}, 1);
  enter("S13", "agreement", "X");
  EXPECT_DOUBLE_EQ(e->getNum("line1", "S13", 0, 0), 30000);
  // The linked copy's whole 20,000 is left out, not just the 8,000 on the slip; otherwise this
  // would read 42,000.
  EXPECT_DOUBLE_EQ(e->getNum("part5_line1", "S8", 0, 0), 30000);
}

// ---------------------------------------------------------------- other readers

TEST_F(T2125Test, CapitalGainsDeductionAndEarnedIncomeReaders) {
  business();
  typeAll({{"part1", "X"}, {"line_A", "12000"}});
  // Stored after the statement exists, so the check also covers a later change on the return
  // reaching a copy already built.
  put("T1", "line254", "1500");
  EXPECT_DOUBLE_EQ(num("capitalGain_deduction"), 1500);
  copies("SUM", 1);
  EXPECT_DOUBLE_EQ(e->getNum("family_working_income", "SUM", 0, 0), 12000);
}

// ---------------------------------------------------------------- boxes, rule, print

TEST_F(T2125Test, BoxPairsStayExclusive) {
  struct Row {
    const char *first, *second;
  };
  // The pairs are independent of each other, so one copy serves them all.
  const Row pairs[] = {{"part1", "part2"},
                       {"last_year_business_yes", "last_year_business_no"},
                       {"accounting_method_cash", "accounting_method_accrual"}};
  business();
  for (const Row& p : pairs) {
    SCOPED_TRACE(p.first);
    typeAll({{p.first, "X"}, {p.second, "X"}});
    EXPECT_EQ(text(p.first), "");
    EXPECT_EQ(text(p.second), "X");
    // Clearing one box must not tick the other: both may be blank, which means no answer was
    // given.
    typeAll({{p.second, ""}});
    EXPECT_EQ(text(p.first), "");
    typeAll({{p.first, "X"}});
    EXPECT_EQ(text(p.second), "");
  }
}

TEST_F(T2125Test, WebsitePercentageAtMostHundred) {
  business();
  EXPECT_EQ(typeOn(0, "website_percentage", "100"), "");
  EXPECT_EQ(typeOn(0, "website_percentage", "100.01"),
            "Percentage of gross income from website can't be greater than 100%.");
  // A percentage is held as a fraction, so 100 reads as 1. The refused 100.01 leaves the earlier
  // value in place.
  EXPECT_DOUBLE_EQ(num("website_percentage"), 1);
  // The limit belongs to the website field alone; a partnership share of 150 is accepted.
  EXPECT_EQ(typeOn(0, "percentage_of_partnership", "150"), "");
}

TEST_F(T2125Test, ZeroStaysShownWhereItIsAnAnswer) {
  business();
  // The same "0" is typed in four fields, and only the ordinary expense line hides it.
  typeAll({{"website_number", "0"}, {"website_percentage", "0"}, {"CCA_claim1", "0"}, {"line8521", "0"}});
  EXPECT_NE(shown("website_number"), "");
  EXPECT_NE(shown("website_percentage"), "");
  EXPECT_EQ(shown("CCA_claim1"), "0.00");
  EXPECT_EQ(shown("line8521"), "");
}

TEST_F(T2125Test, PrintedOnlyWithIncomeOrExpenses) {
  struct Row {
    const char* what;
    Entries entries;
    int printNum;
  };
  // 0 means the copy is printed and -1 that it is not. The last case has a gross amount below
  // zero: the test for printing is whether there is an amount, not whether it is positive.
  const std::vector<Row> rows = {
      {"nothing", {}, -1},
      {"expenses only", {{"line8521", "25"}}, 0},
      {"gross income only", {{"line8230", "10"}}, 0},
      {"a gross loss", {{"part2", "X"}, {"part2_line_i", "10"}}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    business();
    typeAll(r.entries);
    EXPECT_EQ(sheet().printNum(), r.printNum);
  }
}

// ---------------------------------------------------------------- child copies

// The box couples the child to its own copy, whichever copy is shown.
TEST_F(T2125Test, ChildFollowsTheCopyWhoseBoxChanged) {
  business(2);
  struct Row {
    const char* box;
    const char* child;
    int slot;
  };
  // Slots are counted from 1 and getChildForm from 0, so T1139 is read at index 0 and MOTOR at
  // index 2.
  const Row rows[] = {{"reconciliation", "T1139", 1}, {"motor", "MOTOR", 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.box);
    // Alerts pile up on the platform, and the exact comparison at the end must see this row's
    // alone.
    platform.alerts.clear();
    FieldData* box = fieldOf("T2125", r.box, 0, 1);
    ASSERT_NE(box, nullptr);
    // The value is set directly and Form_Change called by hand, so that the changed copy, 1, can
    // differ from the shown copy, 0. A handler that used currFormIndex would attach the child to
    // copy 0.
    box->setFieldValue("X");
    e->currFormIndex = 0;  // copy 0 is shown
    sheet(1).Form_Change(*box);
    EXPECT_EQ(sheet(0).getChildForm(r.slot - 1), nullptr);
    ASSERT_NE(sheet(1).getChildForm(r.slot - 1), nullptr);
    // The link is checked from both ends: the parent finds the child in its slot, and the child
    // points back to the same copy.
    EXPECT_EQ(sheet(1).getChildForm(r.slot - 1)->parentCopy(), &sheet(1));
    EXPECT_EQ(e->tp(0).form(r.child)->copyCount(), 1);
    // Ticked again: still the one child.
    sheet(1).Form_Change(*box);
    EXPECT_EQ(e->tp(0).form(r.child)->copyCount(), 1);
    // Clearing the box removes the child and empties its form, so the next row starts with no
    // children.
    box->setFieldValue("");
    sheet(1).Form_Change(*box);
    EXPECT_EQ(sheet(1).getChildForm(r.slot - 1), nullptr);
    EXPECT_EQ(e->tp(0).form(r.child)->copyCount(), 0);
    // The added message is expected twice: the repeated change announces the child again although
    // the copy count stays at 1.
    const std::vector<std::string> alerts = {"Child form " + std::string(r.child) + " is added.",
                                             "Child form " + std::string(r.child) + " is added.",
                                             "Child form " + std::string(r.child) + " is deleted."};
    EXPECT_EQ(platform.alerts, alerts);
  }
}

}  // namespace
}  // namespace qbl::t1test
