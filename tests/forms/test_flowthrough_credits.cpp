// The flow-through share credits of British Columbia (T1231) and Manitoba
// (T1241): the slips' box summed over every copy, the credit of the year that
// T1229 takes, the credit limited by the province's tax (its 428MJ line on a
// multiple-jurisdiction return) and by the preparer's own limit, the unused
// credit, and T1231's carry-back amounts, checked when entered.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Checks how T1231 and T1241 turn slip amounts and earlier credit into the credit claimed and the
// part left over. Tests set the province, fill slips or an earlier-credit line, put a tax amount
// straight on the provincial 428, then compare the calculated lines. The credit used is the
// smallest of the credit available, the tax and an optional limit; what remains bounds the
// carry-back. Entries whose acceptance matters go through typeIn(), which reports refusals.
const char* kCarryBack = "Total can't be more than line 12.";

// Adds to the shared T1 fixture a way to type entries and see refusals, and a standard British
// Columbia case that several tests start from.
class FlowThroughCreditTest : public T1Test {
 protected:
  // Returns an empty string only for an accepted entry. A missing field and a refusal without a
  // message get texts of their own in parentheses, so neither can pass for success.
  std::string typeIn(std::string_view form, std::string_view field, std::string_view text, int copy = 0) {
    FieldData* f = e->findField(field, form, copy, 0);
    if (!f) return "(no field " + std::string(form) + " " + std::string(field) + ")";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // Copies are numbered from 0, so a step on copy 1 needs two copies of the form to exist
      // before it is typed.
      if (s.copy > 0) copies(s.form, s.copy + 1);
      EXPECT_EQ(typeIn(s.form, s.field, s.text, s.copy), "") << s.form << " " << s.field;
    }
  }
  // The tolerance of 0.0005 absorbs binary rounding but is far below a cent, so an error of one
  // cent still fails.
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << "#" << c.copy << " " << c.field;
  }
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form); }
  // The province's tax as its 428 computes it.
  void tax(std::string_view form, std::string_view line, const char* amount) { put(form, line, amount); }
  // A British Columbia resident with 15,000 on two partnership slips and 1,000
  // of earlier credit: 3,000 of credit of the year, 4,000 available, and
  // British Columbia tax of 2,500.
  void twoSlips() {
    province("BC");
    copies("T5013", 2);
    run({{"T5013", "box197", "10,000"}, {"T5013", "box197", "5,000", 1}});
    run({{"T1231", "line5", "1,000"}});
    tax("BC428", "line76", "2500");
  }
};

TEST_F(FlowThroughCreditTest, BritishColumbiaCreditFromTwoSlips) {
  T1_NEEDS("T1231", "T5013", "BC428", "T1229");
  twoSlips();
  // T1229 gets the 3,000 earned in the year, neither the 4,000 available nor the 2,500 claimed.
  checkAll({{"T1231", "line1", 15000}, {"T1231", "line6880", 3000}, {"T1231", "line4", 3000}, {"T1231", "line6", 4000},
            {"T1231", "line7", 2500}, {"T1231", "line8", 2500}, {"T1231", "line9", 2500}, {"T1231", "line10", 4000},
            {"T1231", "line11", 2500}, {"T1231", "line12", 1500}, {"T1231", "line17", 1500},
            {"BC428", "line6881", 2500}, {"T1229", "CCEE_line8", 3000}});
}

// Different amounts in each box show which one is missing if a sum is wrong. T1231 adds 100 + 200
// + 300 = 600, at 20 % 120; T1241 adds 1,000 + 2,000 + 3,000 + 4,000 = 10,000, at 30 % 3,000. Both
// forms calculate whatever the province; with Manitoba set, T1229 takes the 3,000.
TEST_F(FlowThroughCreditTest, EverySlipFormAddsItsBox) {
  T1_NEEDS("T1231", "T1241", "T5013", "T5013A_", "T101");
  province("MB");
  copies("T5013", 1);
  copies("T5013A_", 1);
  copies("T101", 2);
  put("T5013", "box197", "100");
  put("T5013A_", "box141", "200");
  // Goes on the second T101 while the first has no box 141, so the sum must look past an empty
  // copy.
  put("T101", "box141", "300", 0, 1);
  put("T5013", "box199", "1000");
  put("T5013A_", "box144", "2000");
  put("T101", "box144", "3000");
  put("T101", "box144", "4000", 0, 1);
  checkAll({{"T1231", "line1", 600}, {"T1231", "line6880", 120}, {"T1241", "line2", 10000},
            {"T1241", "line6885", 3000}, {"T1241", "line6885_1", 3000}, {"T1229", "CCEE_line8", 3000}});
}

TEST_F(FlowThroughCreditTest, CarryBackAmountsAreCheckedWhenEntered) {
  T1_NEEDS("T1231", "T5013", "BC428");
  struct Case {
    const char* name;
    std::vector<Step> accepted;
    const char* field;
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {"one amount above line 12", {}, "line6882", "1,500.01", true},
      {"one amount equal to line 12", {}, "line6884", "1,500", false},
      {"three amounts totalling line 12", {{"T1231", "line6882", "1,000"}, {"T1231", "line6883", "499.99"}},
       "line6884", "0.01", false},
      {"one cent more than line 12 in all", {{"T1231", "line6882", "1,000"}, {"T1231", "line6883", "500"}},
       "line6884", "0.01", true},
      {"a smaller amount typed over the first", {{"T1231", "line6882", "1,000"}, {"T1231", "line6883", "500"}},
       "line6882", "900", false},
      // No maximum of its own: any amount within line 12 is taken.
      {"cents that add up exactly", {{"T1231", "line6882", "0.10"}, {"T1231", "line6883", "0.20"}}, "line6884",
       "1,499.70", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again for each case, as carry-back amounts left from the case before would count
    // towards the total.
    fresh();
    twoSlips();
    run(c.accepted);
    // Taken after the accepted steps, so a refused entry is compared with what the field held just
    // before it.
    const std::string before = e->getText(c.field, "T1231");
    EXPECT_EQ(typeIn("T1231", c.field, c.text), c.refused ? kCarryBack : "");
    if (c.refused) {
      EXPECT_EQ(e->getText(c.field, "T1231"), before);  // not stored
    }
  }
  // Carried back up to line 12: nothing is left to carry forward.
  fresh();
  twoSlips();
  run({{"T1231", "line6882", "500"}, {"T1231", "line6883", "500"}, {"T1231", "line6884", "500"}});
  checkAll({{"T1231", "line16_1", 1500}, {"T1231", "line16", 1500}, {"T1231", "line17", 0}});
  // Other lines take any amount.
  EXPECT_EQ(typeIn("T1231", "line5", "100,000"), "");
}

TEST_F(FlowThroughCreditTest, ALaterLowerLine12HoldsTheCarryBackUnderIt) {
  T1_NEEDS("T1231", "T5013", "BC428");
  twoSlips();
  run({{"T1231", "line6882", "1,500"}});
  tax("BC428", "line76", "3000");  // more tax: more credit used, less left
  // Line 6882 is used as line 12, the 1,500 entered kept.
  checkAll({{"T1231", "line9", 3000}, {"T1231", "line12", 1000}, {"T1231", "line6882", 1000}, {"T1231", "line16", 1000},
            {"T1231", "line17", 0}});
  EXPECT_EQ(typeIn("T1231", "line6883", "0.01"), kCarryBack);
}

// An empty limit and a limit of 0 are different: empty leaves the credit bounded by tax alone, 0
// claims nothing. With 4,000 available and 2,500 of tax, a limit of 1,200 gives 1,200 and one of
// 9,000 still gives 2,500.
TEST_F(FlowThroughCreditTest, OptionalLimitOfTheCredit) {
  T1_NEEDS("T1231", "T1241", "T5013", "BC428", "MB428");
  struct Case {
    const char* name;
    const char* province;
    const char* form;
    const char* limitField;
    const char* limit;  // nullptr: left empty
    const char* resultField;
    double result;
  };
  const Case cases[] = {
      {"T1231 without a limit: the tax-limited credit", "BC", "T1231", "line9_1", nullptr, "line9", 2500},
      {"T1231 limited to 0", "BC", "T1231", "line9_1", "0", "line9", 0},
      {"T1231 limited below the tax", "BC", "T1231", "line9_1", "1,200", "line9", 1200},
      {"T1231 limit above the tax changes nothing", "BC", "T1231", "line9_1", "9,000", "line9", 2500},
      {"T1241 without a limit", "MB", "T1241", "line8_1", nullptr, "line8", 3000},
      {"T1241 limited to 0", "MB", "T1241", "line8_1", "0", "line8", 0},
      {"T1241 limited below the tax", "MB", "T1241", "line8_1", "750", "line8", 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province(c.province);
    if (std::string(c.form) == "T1231") {
      run({{"T1231", "line5", "4,000"}});
      tax("BC428", "line76", "2500");
    } else {
      run({{"T1241", "line1", "4,000"}});
      tax("MB428", "line66", "3000");
    }
    // A null limit means the field is never touched, which is not the same as typing an empty
    // text.
    if (c.limit) {
      EXPECT_EQ(typeIn(c.form, c.limitField, c.limit), "");
    }
    EXPECT_DOUBLE_EQ(num(c.form, c.resultField), c.result);
    if (c.limit && std::string(c.limit) == "0") {
      EXPECT_EQ(fieldOf(c.form, c.limitField)->dispValue, "0.00");  // an entered 0 shows
    }
  }
  // Emptying the limit again lifts it.
  EXPECT_EQ(typeIn("T1241", "line8_1", ""), "");
  // The last case of the loop left T1241 limited to 750 with 3,000 of tax, so the result goes back
  // to the tax.
  EXPECT_DOUBLE_EQ(num("T1241", "line8"), 3000);
}

// Credit from earlier years can be claimed without slips: 4,000 available, 3,000 used against the
// tax, 1,000 left. It is not credit of the year, so T1229 gets 0.
TEST_F(FlowThroughCreditTest, ManitobaCreditWithoutSlips) {
  T1_NEEDS("T1241", "MB428", "T1229");
  province("MB");
  run({{"T1241", "line1", "4,000"}});
  tax("MB428", "line66", "3000");
  checkAll({{"T1241", "line6885", 0}, {"T1241", "line5", 4000}, {"T1241", "line6", 3000}, {"T1241", "line7", 3000},
            {"T1241", "line8", 3000}, {"T1241", "line9", 4000}, {"T1241", "line10", 3000}, {"T1241", "line11", 1000},
            {"MB428", "line6083", 3000}, {"T1229", "CCEE_line8", 0}});
}

TEST_F(FlowThroughCreditTest, MultipleJurisdictionsReadThe428MJ) {
  T1_NEEDS("T1231", "T1241", "BC428", "BC428MJ", "MB428", "MB428MJ");
  province("BC");
  twinsOn("BC");
  twinsOn("MB");
  run({{"T1231", "line5", "4,000"}, {"T1241", "line1", "4,000"}});
  // The 428 and the 428MJ of each province get different amounts, so the result tells which of
  // them was read.
  tax("BC428", "line76", "2500");
  tax("BC428MJ", "line48", "1000");
  tax("MB428", "line66", "3000");
  tax("MB428MJ", "line40", "700");
  EXPECT_DOUBLE_EQ(num("T1231", "line9"), 2500);
  EXPECT_DOUBLE_EQ(num("T1241", "line8"), 3000);
  // Nothing but this field changes, and the limits move from 2,500 to 1,000 and from 3,000 to 700.
  // Emptying it below must bring the 428 back.
  put("ID", "self_employ_province", "MJ");
  EXPECT_DOUBLE_EQ(num("T1231", "line7"), 1000);
  EXPECT_DOUBLE_EQ(num("T1231", "line9"), 1000);
  EXPECT_DOUBLE_EQ(num("T1241", "line6"), 700);
  EXPECT_DOUBLE_EQ(num("T1241", "line8"), 700);
  put("ID", "self_employ_province", "");
  EXPECT_DOUBLE_EQ(num("T1231", "line9"), 2500);
}

// Both slip boxes stay filled while the province changes, so T1229 has to choose: 10,000 x 20 % =
// 2,000 for British Columbia, 1,000 x 30 % = 300 for Manitoba, and 0 for Alberta, which has
// neither form.
TEST_F(FlowThroughCreditTest, T1229TakesTheCreditOfTheProvinceOfResidence) {
  T1_NEEDS("T1231", "T1241", "T5013", "T1229");
  copies("T5013", 1);
  put("T5013", "box197", "10000");  // 2,000 of British Columbia credit
  put("T5013", "box199", "1000");   // 300 of Manitoba credit
  struct Case {
    const char* province;
    double ccee8;
  };
  for (const Case& c : {Case{"BC", 2000}, Case{"MB", 300}, Case{"AB", 0}}) {
    SCOPED_TRACE(c.province);
    province(c.province);
    EXPECT_DOUBLE_EQ(num("T1229", "CCEE_line8"), c.ccee8);
  }
}

TEST_F(FlowThroughCreditTest, PrintedInTheirProvinceWithACreditAvailable) {
  T1_NEEDS("T1231", "T1241");
  // A print number of -1 means the form is left out of printing, and 0 means it is printed.
  auto printNum = [&](const char* form) { return e->tp(0).form(form)->copy(0)->printNum(); };
  province("BC");
  EXPECT_EQ(printNum("T1231"), -1);
  // Both forms now have credit available, so from here on the province alone decides which one
  // prints.
  run({{"T1231", "line5", "100"}, {"T1241", "line1", "100"}});
  EXPECT_EQ(printNum("T1231"), 0);  // no tax: nothing claimed, but a credit available
  EXPECT_EQ(printNum("T1241"), -1);
  province("MB");
  EXPECT_EQ(printNum("T1231"), -1);
  EXPECT_EQ(printNum("T1241"), 0);
}

TEST_F(FlowThroughCreditTest, RatesArePresetAndReadOnly) {
  T1_NEEDS("T1231", "T1241");
  const FieldData* bc = fieldOf("T1231", "line2");
  const FieldData* mb = fieldOf("T1241", "line3");
  // Stops before the pointers are read below if either field was not found.
  ASSERT_TRUE(bc && mb);
  EXPECT_DOUBLE_EQ(bc->numValue, 0.20);
  EXPECT_DOUBLE_EQ(mb->numValue, 0.30);
  EXPECT_TRUE(bc->readOnlyOnPage(false));
  EXPECT_TRUE(mb->readOnlyOnPage(false));
}

}  // namespace
}  // namespace qbl::t1test
