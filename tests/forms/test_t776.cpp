// The rental statement T776 on a real engine: built lazily, its rents and two
// expense columns, the co-owner's share, the allowance of area A with its
// floors and recapture, areas B to E, the partner's line 18, the T1 lines it
// feeds, its filing mark, print count, boxes and vehicle child.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/statements/statementdata.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text
using Amounts = std::vector<std::pair<const char*, double>>;       // field, amount

// Tests switch copies on with rental(), type through typeOn() or typeAll() so that the engine's
// entry checks apply, and read back with num() and text(). The inherited put() stores a value
// without typing it, for amounts that a user would not enter here. Copies count from 0, whereas
// rental() takes how many there should be, so copy 1 needs rental(2).
class T776Test : public T1Test {
 protected:
  FormBase& type() { return *e->tp(0).form("T776"); }
  // Dereferences the copy at once, so the copy must exist before the call.
  FormData& sheet(int copy = 0) { return *type().copy(copy); }
  void rental(int n = 1) { copies("T776", n); }
  // Types into a copy of the statement as the editor does.
  std::string typeOn(int copy, std::string_view field, std::string_view text) {
    FieldData* f = fieldOf("T776", field, 0, copy);
    // A text of its own, because an empty result means the entry was accepted and a misspelt field
    // name would otherwise pass.
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message;
  }
  void typeAll(const Entries& entries, int copy = 0) {
    // Typed in list order; a refused entry is reported with its field name and the remaining ones
    // are still typed.
    for (const auto& [field, text] : entries) EXPECT_EQ(typeOn(copy, field, text), "") << field;
  }
  double num(std::string_view field, int copy = 0) { return e->getNum(field, "T776", copy, 0); }
  // A field that isn't there reads as "", just like a blank one; where that matters, ask fieldOf()
  // for the pointer, as the year-end test does.
  std::string text(std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf("T776", field, 0, copy);
    return f ? f->value : std::string();
  }
  void expectAmounts(const Amounts& amounts, int copy = 0) {
    // The tolerance is half a cent, so amounts must agree to the cent while binary rounding in the
    // sums is let through.
    for (const auto& [field, v] : amounts) EXPECT_NEAR(num(field, copy), v, 0.005) << field;
  }
};

// ---------------------------------------------------------------- building

TEST_F(T776Test, OnlyTheReturnsFieldsUntilFirstUse) {
  EXPECT_TRUE(type().internalField);
  // Fatal on a mismatch, since the lines below index the three fields by position.
  ASSERT_EQ(sheet().fieldDatas.size(), 3u);
  EXPECT_EQ(sheet().fieldDatas.at(0)->fieldName, "netfile");
  EXPECT_EQ(sheet().fieldDatas.at(1)->fieldName, "line8299");
  EXPECT_EQ(sheet().fieldDatas.at(2)->fieldName, "line9946");
  // Amounts a stale file might hold do not print an unused form.
  put("T776", "line9946", "700");
  EXPECT_EQ(sheet().printNum(), -1);
  EXPECT_DOUBLE_EQ(t1("line160"), 0);
  // Every copy carries its filing rows from the start.
  EXPECT_EQ(dynamic_cast<const FormDataSFD&>(sheet()).fieldCount, 31);
}

TEST_F(T776Test, FirstUseBuildsTheFieldsAndTheYearEndIsAnEntry) {
  // The ID entries are made before the first use, so the name and SIN must be picked up while the
  // fields are being built.
  put("ID", "first_name", "Ann");
  put("ID", "last_name", "Lee");
  put("ID", "SIN", "046454286");
  rental();
  EXPECT_FALSE(type().internalField);
  EXPECT_TRUE(sheet().hasChildForm);
  EXPECT_EQ(text("name"), "Ann Lee");
  EXPECT_EQ(text("SIN"), "046454286");
  EXPECT_EQ(text("motor_expense"), "0");
  // Each pair of values is the start value and another one a user might type, here 12 to 6 for the
  // month and 31 to 30 for the day.
  for (const auto& [field, start, other] : {std::tuple{"to_month", "12", "6"}, std::tuple{"to_day", "31", "30"}}) {
    SCOPED_TRACE(field);
    FieldData* f = fieldOf("T776", field);
    ASSERT_NE(f, nullptr);
    // Compares the leading number, so the check doesn't depend on how the rest of the value is
    // written.
    EXPECT_EQ(leadingInt(f->value), leadingInt(start));
    EXPECT_NE(f->valueType, 2);  // not a preset
    EXPECT_FALSE(f->readOnlyOnPage(false));
    EXPECT_EQ(typeOn(0, field, other), "");
    EXPECT_EQ(leadingInt(text(field)), leadingInt(other));
  }
  // A further copy starts with its own year end.
  rental(2);
  // Copy 0 now holds month 6 and day 30, so 12 and 31 here show that the new copy takes the start
  // values and not its neighbour's entries.
  EXPECT_EQ(leadingInt(text("to_month", 1)), 12);
  EXPECT_EQ(leadingInt(text("to_day", 1)), 31);
  EXPECT_EQ(text("name", 1), "Ann Lee");
}

// Only the partner's amounts take a negative entry.
TEST_F(T776Test, NegativeEntries) {
  rental();
  // The second text is the expected refusal; "" means that -250 is accepted.
  const std::pair<const char*, const char*> cases[] = {{"property1_gross_rent", "Amount in this field can't be negative."},
                                                       {"line8521_1", "Amount in this field can't be negative."},
                                                       {"line18", ""},
                                                       {"partner2_share", ""}};
  for (const auto& [field, refusal] : cases) {
    SCOPED_TRACE(field);
    EXPECT_EQ(typeOn(0, field, "-250"), refusal);
  }
}

// ---------------------------------------------------------------- the lines

TEST_F(T776Test, LinesFromTheEntries) {
  // Entries are typed in order and the amounts are checked once, after the last of them. Lines in
  // the middle of the chain are listed beside the final ones, so a failure shows at which step the
  // figures part.
  struct Case {
    const char* what;
    Entries entries;
    Amounts amounts;
  };
  const Case cases[] = {
      {"two properties and other income",
       {{"property1_gross_rent", "12000"}, {"property2_gross_rent", "6000"}, {"line8230", "500"}},
       {{"line8141", 18000}, {"line8299", 18500}, {"line9369", 18500}, {"line9946", 18500}}},
      {"expenses less their personal portion",
       {{"line8521", "4000"}, {"line9270", "6000"}, {"line8521_1", "500"}, {"line9270_1", "2000"}},
       {{"line9949_1", 10000}, {"line9949", 2500}, {"line7", 7500}, {"line9369", -7500}}},
      {"a personal portion above the expenses deducts nothing",
       {{"property1_gross_rent", "1000"}, {"line8710", "10000"}, {"line8710_1", "11000"}},
       {{"line7", 0}, {"line9369", 1000}}},
      {"half a co-ownership",
       {{"property1_gross_rent", "8000"}, {"percentage_of_partnership", "50"}},
       {{"line9369", 8000}, {"line9", 4000}, {"subtotal1", 4000}}},
      {"line 9945 off the share",
       {{"property1_gross_rent", "8000"}, {"line9945", "1000"}},
       {{"line9", 8000}, {"subtotal1", 7000}, {"subtotal2", 7000}, {"line9946", 7000}}},
      {"a row of class 1: start 10,000, additions 4,000, proceeds 1,000 at 4%",
       {{"property1_gross_rent", "20000"}, {"areaA_start_UCC1", "10000"}, {"areaA_cost_of_addition1", "4000"},
        {"areaA_proceed_of_disposition1", "1000"}, {"areaA_rate1", "4"}},
       {{"areaA_after_UCC1", 13000}, {"areaA_adjustment1", 1500}, {"areaA_base_amount1", 11500},
        {"areaA_CCA1", 460}, {"areaA_end_UCC1", 12540}, {"areaA_total_CCA", 460}, {"line9936", 460},
        {"line17", 19540}, {"line9946", 19540}}},
      {"proceeds above the pool: recapture, floors at 0",
       {{"areaA_start_UCC1", "1000"}, {"areaA_proceed_of_disposition1", "3000"}, {"areaA_rate1", "4"}},
       {{"areaA_after_UCC1", -2000}, {"areaA_adjustment1", 0}, {"areaA_base_amount1", 0}, {"areaA_CCA1", 0},
        {"areaA_end_UCC1", 0}, {"line9947", 2000}, {"subtotal2", 2000}, {"line9946", 2000}}},
      {"the recapture takes the share",
       {{"areaA_start_UCC1", "1000"}, {"areaA_proceed_of_disposition1", "3000"},
        {"percentage_of_partnership", "50"}},
       {{"line9947", 1000}}},
      {"the allowance stops at subtotal 3",
       {{"property1_gross_rent", "300"}, {"areaA_start_UCC1", "11500"}, {"areaA_rate1", "4"}},
       {{"areaA_total_CCA", 460}, {"subtotal3", 300}, {"line9936", 300}, {"line17", 0}}},
      {"no allowance on a loss",
       {{"line8690", "500"}, {"areaA_start_UCC1", "11500"}, {"areaA_rate1", "4"}},
       {{"subtotal3", -500}, {"line9936", 0}, {"line17", -500}}},
      {"a terminal loss on line 9948",
       {{"property1_gross_rent", "5000"}, {"line9948", "1500"}},
       {{"subtotal2", 5000}, {"subtotal3", 3500}, {"line17", 3500}}},
      {"the co-owner's share of the allowance replaces the rows",
       {{"property1_gross_rent", "5000"}, {"areaA_start_UCC1", "11500"}, {"areaA_rate1", "4"},
        {"your_share_of_CCA", "200"}},
       {{"areaA_CCA1", 460}, {"areaA_total_CCA", 200}, {"line9936", 200}}},
      {"a share above the rows still stops at subtotal 3",
       {{"property1_gross_rent", "150"}, {"your_share_of_CCA", "900"}},
       {{"areaA_total_CCA", 900}, {"line9936", 150}, {"line17", 0}}},
      {"a partner's amount replaces line 17",
       {{"property1_gross_rent", "5000"}, {"line18", "-1200"}, {"line9974", "100"}, {"line9943", "50"}},
       {{"line17", 5000}, {"line9946", -1150}}},
      {"lines 9974 and 9943 alone do nothing",
       {{"property1_gross_rent", "5000"}, {"line9974", "100"}, {"line9943", "50"}},
       {{"line9946", 5000}}},
      {"a stale vehicle amount without the box",
       {{"property1_gross_rent", "5000"}, {"motor_expense", "400"}},
       {{"line9281", 0}, {"line9949_1", 0}, {"line9946", 5000}}},
      {"additions and dispositions less the personal portion",
       {{"areaB_total_cost1", "1000"}, {"areaB_personal_portion1", "300"}, {"areaB_total_cost3", "500"},
        {"areaC_total_cost1", "2000"}, {"areaD_proceed2", "800"}, {"areaD_personal_portion2", "900"},
        {"areaE_proceed1", "4000"}, {"areaE_personal_portion1", "1000"}},
       {{"areaB_rental_portion1", 700}, {"line9925", 1200}, {"line9927", 2000}, {"areaD_rental_portion2", 0},
        {"line9926", 0}, {"line9928", 3000}, {"line9946", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    rental();
    for (const auto& [field, value] : c.entries) {
      // The vehicle child writes this one; stored as it would.
      if (std::string_view(field) == "motor_expense")
        put("T776", field, value);
      else
        EXPECT_EQ(typeOn(0, field, value), "") << field;
    }
    expectAmounts(c.amounts);
  }
}

// An empty claim takes the maximum, an entered 0 claims nothing, a claim above
// the maximum is ignored.
TEST_F(T776Test, TheClaimOfARow) {
  // Each claim is typed over the one before on the same return. The maximum is 11,500 at 4% = 460,
  // so 900 falls back to 460 and is not cut down or refused.
  const std::pair<const char*, double> cases[] = {{"", 460}, {"0", 0}, {"100", 100}, {"460", 460}, {"900", 460}};
  rental();
  typeAll({{"property1_gross_rent", "20000"}, {"areaA_start_UCC2", "11500"}, {"areaA_rate2", "4"}});
  for (const auto& [claim, allowance] : cases) {
    SCOPED_TRACE(claim);
    EXPECT_EQ(typeOn(0, "areaA_CCA_claim2", claim), "");
    EXPECT_NEAR(num("areaA_CCA2"), allowance, 0.005);
    // What isn't claimed stays in the class: a claim of 100 leaves 11,400 and a claim of 0 leaves
    // all 11,500.
    EXPECT_NEAR(num("areaA_end_UCC2"), 11500 - allowance, 0.005);
    EXPECT_NEAR(num("line9936"), allowance, 0.005);
  }
  EXPECT_EQ(typeOn(0, "areaA_CCA_claim2", "0"), "");
  // An entered 0 must stay visible as 0.00, because a blank claim means the full 460.
  EXPECT_EQ(fieldOf("T776", "areaA_CCA_claim2")->dispValue, "0.00");
}

// ---------------------------------------------------------------- the return

TEST_F(T776Test, EveryCopyReachesTheReturn) {
  rental(2);
  typeAll({{"property1_gross_rent", "3000"}}, 0);
  typeAll({{"property1_gross_rent", "500"}, {"line8690", "1500"}}, 1);
  EXPECT_NEAR(t1("line126"), 2000, 0.005);
  EXPECT_NEAR(t1("line160"), 3500, 0.005);
  // A partner's amount alone on a copy still counts.
  typeAll({{"line18", "-1000"}}, 1);
  EXPECT_NEAR(t1("line126"), 2000, 0.005);
  typeAll({{"line18", "-2500"}}, 1);
  // 3,000 - 2,500: copy 1's own loss of 1,000 no longer counts.
  EXPECT_NEAR(t1("line126"), 500, 0.005);
}

// The filing mark and the print count: a partner's amount alone prints and,
// since it reaches line 126, is filed as well.
TEST_F(T776Test, MarkAndPrintCount) {
  struct Case {
    const char* what;
    Entries entries;
    // "1" when the copy is marked for filing, "" when it isn't.
    const char* netfile;
    int printNum;
  };
  const Case cases[] = {
      {"nothing entered", {}, "", -1},
      {"a rent", {{"property1_gross_rent", "100"}}, "1", 0},
      {"expenses only", {{"line8521", "100"}}, "1", 0},
      {"expenses fully personal", {{"line8521", "100"}, {"line8521_1", "100"}}, "", -1},
      {"a partner's amount alone", {{"line18", "-1000"}}, "1", 0},
      {"a rebate alone prints but files nothing", {{"line9974", "75"}}, "", 0},
      {"class rows without amounts", {{"areaA_class_number1", "1"}, {"areaA_rate1", "4"}}, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    rental();
    typeAll(c.entries);
    // Expenses of 100 with a personal portion of 100 leave nothing to deduct, so that copy counts
    // as empty although two fields are filled.
    EXPECT_EQ(text("netfile"), c.netfile);
    EXPECT_EQ(sheet().printNum(), c.printNum);
  }
}

TEST_F(T776Test, CopiesAreMarkedApart) {
  rental(2);
  // Rent goes on the second copy alone, so a mark written to the first copy by mistake shows up in
  // the next check.
  typeAll({{"property1_gross_rent", "100"}}, 1);
  EXPECT_EQ(text("netfile", 0), "");
  EXPECT_EQ(text("netfile", 1), "1");
  const auto& first = dynamic_cast<const FormDataSFD&>(sheet(0));
  const auto& second = dynamic_cast<const FormDataSFD&>(sheet(1));
  ASSERT_EQ(second.fieldCount, first.fieldCount);
  // Row 24 is found by position, so a filing row inserted ahead of it moves this index. The value
  // names the field without a copy number, on the second copy too.
  EXPECT_EQ(second.getNetfileFieldValueType(24), "$line9946");
}

// ---------------------------------------------------------------- boxes and the child

TEST_F(T776Test, PairsOfBoxesAreExclusive) {
  rental();
  const std::pair<const char*, const char*> pairs[] = {{"accounting_method_cash", "accounting_method_accrual"},
                                                       {"final_year_operation_yes", "final_year_operation_no"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    EXPECT_EQ(typeOn(0, a, "X"), "");
    // Ticking the second box has to clear the first without a separate entry.
    EXPECT_EQ(typeOn(0, b, "X"), "");
    EXPECT_EQ(text(a), "");
    EXPECT_EQ(text(b), "X");
  }
}

// The box couples a vehicle chart to its own copy, whichever copy is shown;
// its expense counts while the box is ticked.
TEST_F(T776Test, TheVehicleChildFollowsItsCopy) {
  rental(2);
  typeAll({{"property1_gross_rent", "5000"}}, 1);
  // The box is ticked on copy 1 while copy 0 is shown, so code that went by the shown form would
  // attach the chart to the wrong copy and fail below.
  e->currFormIndex = 0;  // copy 0 is shown
  EXPECT_EQ(typeOn(1, "motor", "X"), "");
  EXPECT_EQ(sheet(0).getChildForm(2), nullptr);
  FormData* motor = sheet(1).getChildForm(2);
  ASSERT_NE(motor, nullptr);
  // Compares addresses: the chart must point back to this very copy, not to one with equal
  // contents.
  EXPECT_EQ(motor->parentCopy(), &sheet(1));
  put("T776", "motor_expense", "400", 0, 1);
  EXPECT_NEAR(num("line9281", 1), 400, 0.005);
  EXPECT_NEAR(num("line9946", 1), 4600, 0.005);
  EXPECT_EQ(typeOn(1, "motor", ""), "");
  EXPECT_EQ(sheet(1).getChildForm(2), nullptr);
  EXPECT_NEAR(num("line9281", 1), 0, 0.005);
  EXPECT_NEAR(num("line9946", 1), 5000, 0.005);
  // The whole list is compared, so a repeated or extra alert anywhere in this test fails it.
  EXPECT_EQ(platform.alerts,
            (std::vector<std::string>{"Child form MOTOR is added.", "Child form MOTOR is deleted."}));
}

}  // namespace
}  // namespace qbl::t1test
