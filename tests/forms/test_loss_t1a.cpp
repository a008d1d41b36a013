// Form "LOSS" (losses of earlier years and this year's claims) and form "T1A"
// (this year's losses carried back to the three preceding years), on figures
// a preparer can check by hand.
#include <string>
#include <vector>

#include "test_carryover_fixture.h"

namespace qbl::carrytest {
namespace {

struct Entry {
  const char* form;
  const char* field;
  const char* text;
};
struct Check {
  const char* form;
  const char* field;
  double value;
};

// ---------------------------------------------------------------- LOSS

class LossTest : public CarryOverTest {
 protected:
  void SetUp() override { start({}); }
  void enterAll(const std::vector<Entry>& entries) {
    for (const Entry& x : entries) enter(x.form, x.field, x.text);
  }
  void checkAll(const std::vector<Check>& checks) {
    // The form and field are added to the message because a failure inside this loop would
    // otherwise not say which check it was. EXPECT_DOUBLE_EQ allows only rounding noise (4 units
    // in the last place), not a cent of tolerance.
    for (const Check& k : checks) EXPECT_DOUBLE_EQ(num(k.form, k.field), k.value) << k.form << " " << k.field;
  }
};

// Each kind's total is its losses less what was deducted from them.
TEST_F(LossTest, TotalsOfEachKind) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* total;
    double value;
  };
  // In these rows the unsuffixed fields hold losses and those ending in _1 or _2 hold deductions,
  // so the first row is 1,000 + 500 - 200 - 100 = 1,200. Limited partnership and farming stop at 0
  // when 300 is deducted from 100, whereas non-capital keeps its sign: 100 - 300 + 50 = -150.
  const std::vector<Case> cases = {
      {"limited partnership",
       {{"LOSS", "limit_amount8687", "1000"}, {"LOSS", "limit_amount1", "500"}, {"LOSS", "limit_amount8687_1", "200"},
        {"LOSS", "limit_amount1_2", "100"}},
       "limit_total", 1200},
      {"limited partnership deducted beyond the losses",
       {{"LOSS", "limit_amount1", "100"}, {"LOSS", "limit_amount1_1", "300"}},
       "limit_total", 0},
      {"restricted farm, two years",
       {{"LOSS", "restrictFarm_amount1", "1000"}, {"LOSS", "restrictFarm_amount1_1", "200"},
        {"LOSS", "restrictFarm_amount10", "500"}, {"LOSS", "restrictFarm_amount10_2", "100"}},
       "restrictFarm_total", 1200},
      {"farming deducted beyond the losses",
       {{"LOSS", "farm_amount1", "100"}, {"LOSS", "farm_amount1_2", "300"}},
       "farm_total", 0},
      {"listed personal property, the newest year",
       {{"LOSS", "personal_amount7", "700"}, {"LOSS", "personal_amount7_1", "50"}},
       "personal_total", 650},
      {"non-capital losses may total below zero",
       {{"LOSS", "nonCapital_amount1", "100"}, {"LOSS", "nonCapital_amount1_1", "300"},
        {"LOSS", "nonCapital_amount2", "50"}},
       "nonCapital_total", -150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({});
    enterAll(c.entries);
    EXPECT_DOUBLE_EQ(num("LOSS", c.total), c.value);
  }
}

// What was applied uses the periods up from the oldest: 5,000 applied takes
// all of period 1 (3,000) and 2,000 of period 2, whose 2,000 left count 3/4.
TEST_F(LossTest, NetCapitalLossesAppliedFromTheOldestPeriod) {
  // The applied amounts are pooled, not held to the period they are keyed against: 4,500 sits on
  // period 1, which lost only 3,000, and 500 on period 2, making 5,000. Were each period kept to
  // itself, period 2 would still have 3,500 left instead of 2,000.
  enterAll({{"LOSS", "capital_amount1_1", "3000"},
            {"LOSS", "capital_amount2_1", "4000"},
            {"LOSS", "capital_amount1_2", "4500"},
            {"LOSS", "capital_amount2_3", "500"}});
  checkAll({{"LOSS", "capital_applied_total", 5000},
            {"LOSS", "capital_amount1_4", 0},
            {"LOSS", "capital_amount2_4", 2000},
            {"LOSS", "capital_amount2", 1500},
            {"LOSS", "capital_total", 1500}});
}

// Each period at this year's inclusion rate: 3/4, 2/3, and for period 4 the
// rate of form CARRY (75 % gives 2/3, 50 % gives 1, none gives 0).
TEST_F(LossTest, PeriodsRestatedAtThisYearsRate) {
  struct Case {
    const char* rate;
    double period4;
    double total;
  };
  // Apart from period 4 the periods always give 100 + 75 + 200 + 50 = 425, so the total is 425
  // plus period 4. At 75 that is 300 x 50/75 = 200, hence 625; at 50 the whole 300 counts, hence
  // 725. The blank and zero rates must give 0, not a division by zero.
  const Case cases[] = {{"75", 200, 625}, {"50", 300, 725}, {"", 0, 425}, {"0", 0, 425}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("IR ") + c.rate);
    start({});
    enterAll({{"LOSS", "capital_amount1_1", "100"},
              {"LOSS", "capital_amount2_1", "100"},
              {"LOSS", "capital_amount3_1", "300"},
              {"LOSS", "capital_amount4_1", "300"},
              {"LOSS", "capital_amount5_1", "50"},
              {"CARRY", "IR", c.rate}});
    checkAll({{"LOSS", "capital_amount1", 100},
              {"LOSS", "capital_amount2", 75},
              {"LOSS", "capital_amount3", 200},
              {"LOSS", "capital_amount4", c.period4},
              {"LOSS", "capital_amount5", 50},
              {"LOSS", "capital_total", c.total}});
  }
}

// A keyed unused total replaces the periods, a keyed zero included.
TEST_F(LossTest, AKeyedUnusedTotalReplacesThePeriods) {
  enter("LOSS", "capital_amount1_1", "800");
  enter("LOSS", "unused_capital_total", "0");
  // The keyed zero has to show as 0.00, because a blank field means that nothing was keyed and the
  // periods count again.
  EXPECT_EQ(shown("LOSS", "unused_capital_total"), "0.00");
  EXPECT_DOUBLE_EQ(num("LOSS", "capital_total"), 0);
  EXPECT_EQ(type("LOSS", "capital_thisyear", "1"),
            "You can't claim more than the total net capital losses from other years.");
  // Clearing the override brings back the 800, so the period's own entry must survive while the
  // override is in force.
  enter("LOSS", "unused_capital_total", "");
  EXPECT_DOUBLE_EQ(num("LOSS", "capital_total"), 800);
  enter("LOSS", "capital_thisyear", "800");
  EXPECT_DOUBLE_EQ(num("T1", "line253"), 800);
}

// A claim up to its kind's total is taken; a cent more is refused.
TEST_F(LossTest, ClaimsStayWithinTheirTotals) {
  struct Case {
    const char* loss;
    const char* claim;
    const char* message;
  };
  // The capital row keys its loss in period 5, which counts in full, so the limit is exactly
  // 1,000. In period 2 the same loss would count at 3/4 and the claim of 1,000 would be refused.
  const Case cases[] = {
      {"limit_amount1", "limit_thisyear",
       "You can't claim more than the total limited partnership losses from other years."},
      {"restrictFarm_amount3", "restrictFarm_thisyear",
       "You can't claim more than the total restricted farm losses from other years."},
      {"farm_amount3", "farm_thisyear", "You can't claim more than the total farm or fishing losses from other years."},
      {"nonCapital_amount3", "nonCapital_thisyear",
       "You can't claim more than the total non-capital losses from other years."},
      {"capital_amount5_1", "capital_thisyear",
       "You can't claim more than the total net capital losses from other years."},
      {"personal_amount3", "personal_thisyear",
       "You can't claim more than the total listed-personal-property losses from other years."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claim);
    start({});
    // The comma is deliberate: a typed "1,000" has to be read as one thousand for the limits below
    // to hold.
    enter("LOSS", c.loss, "1,000");
    EXPECT_EQ(type("LOSS", c.claim, "1000.01"), c.message);
    // A refused claim leaves the field blank; the excess is not cut down to the limit.
    EXPECT_EQ(shown("LOSS", c.claim), "");
    EXPECT_EQ(type("LOSS", c.claim, "1000"), "");
  }
  // Deductions beyond the non-capital losses leave nothing to claim but nothing.
  start({});
  // The total here is 100 - 300 = -200. A claim of 0 is above that, so a plain comparison with the
  // total would refuse it; the limit has to act as 0.
  enter("LOSS", "nonCapital_amount1", "100");
  enter("LOSS", "nonCapital_amount1_1", "300");
  EXPECT_NE(type("LOSS", "nonCapital_thisyear", "1"), "");
  EXPECT_EQ(type("LOSS", "nonCapital_thisyear", "0"), "");
}

TEST_F(LossTest, ClaimsGoToTheReturn) {
  // Each loss is entered before its claim, since a claim is checked against the total at the
  // moment it is typed.
  enterAll({{"LOSS", "limit_amount1", "1000"},
            {"LOSS", "limit_thisyear", "400"},
            {"LOSS", "nonCapital_amount1", "1000"},
            {"LOSS", "nonCapital_thisyear", "200"},
            {"LOSS", "farm_amount1", "1000"},
            {"LOSS", "farm_thisyear", "100"},
            {"LOSS", "capital_amount1_1", "1000"},
            {"LOSS", "capital_thisyear", "300"}});
  checkAll({{"T1", "line251", 400}, {"T1", "line252", 300}, {"T1", "line253", 300}});
  // Even with losses and claims filled in, the form gives -1, the same value T1A gives before
  // anything is carried back.
  EXPECT_EQ(printNum("LOSS"), -1);
}

// ---------------------------------------------------------------- T1A

// T1A's neighbours as plain figures: the return's lines, Schedule 3 and the
// farming statements.
std::vector<StandIn> t1aNeighbours() {
  // Field names within one string are separated by spaces. The figures the T1A cases store are all
  // on fields named here.
  return {{"T1",
           "line101 line104 line207 line212 line229 line231 line120 line121 line221 line122 line126 line135 line137 "
           "line139 line141 line143 line127 line147 line113 line114 line115 line116 line117 line119 line125 line128 "
           "line129 line130 line253 line254 line217 line244 line248 line249 line250 line208 line210 line213 line214 "
           "line215 line219 line220 line222 line223 line232 line235"},
          {"S3", "line199 eighth_gain"},
          {"T2042", "line141_1"},
          {"T1163", "line141_1"},
          {"T1164", "line141_1"},
          {"T1273", "line141_1"},
          {"T1274", "line141_1"}};
}

struct Typed {
  const char* field;
  const char* text;
  const char* refusal;  // "" when taken
};
struct T1ACase {
  const char* what;
  std::vector<Entry> figures;  // stored as the forms that compute them would
  // The form is left blank in these checks, and in those of after, because run reads them all from
  // T1A.
  std::vector<Check> before;   // checked before anything is carried back
  std::vector<Typed> typed;    // carry-back amounts, in order
  std::vector<Check> after;
};

class T1ATest : public CarryOverTest {
 protected:
  // The steps depend on their order: the figures must be in place before the opening balances are
  // read, and an accepted amount lowers what the next one in its section may take.
  void run(const std::vector<T1ACase>& cases) {
    for (const T1ACase& c : cases) {
      SCOPED_TRACE(c.what);
      start(t1aNeighbours());
      for (const Entry& x : c.figures) put(x.form, x.field, x.text);
      for (const Check& k : c.before) EXPECT_DOUBLE_EQ(num("T1A", k.field), k.value) << k.field;
      for (const Typed& t : c.typed) EXPECT_EQ(type("T1A", t.field, t.text), t.refusal) << t.field << " " << t.text;
      for (const Check& k : c.after) EXPECT_DOUBLE_EQ(num("T1A", k.field), k.value) << k.field;
    }
  }
};

constexpr const char* kExceeds = "Exceed the total amount available to carry back.";

TEST_F(T1ATest, NonCapitalAndFarmingLosses) {
  // Row two splits 20,000 into 8,000 of farming loss and 12,000 of the rest, so 12,001 is refused
  // in section I, and 5,000 + 3,000 uses up section II. In row four, deductions of 15,000 against
  // 10,000 leave line C at 0, and the extra 5,000 does not enlarge the loss of 4,000. Row five
  // adds 1,000 + 200 + 700 = 1,900.
  run({
      {"a business loss of 30,000 and nothing else",
       {{"T1", "line135", "-30000"}},
       {{"", "loss5", 30000}, {"", "lineB", 30000}, {"", "lineD", 30000}, {"", "lineE", 0}, {"", "lineF", 0},
        {"", "lineG", 30000}, {"", "sectionI_result", 30000}},
       {{"line6625", "10000", ""}, {"line6626", "20000", ""}, {"line6627", "1", kExceeds}},
       {{"", "lineH", 30000}, {"", "sectionI_result", 0}}},
      {"a farming loss of 8,000 within a non-capital loss of 20,000",
       {{"T1", "line135", "-12000"}, {"T1", "line141", "-8000"}},
       {{"", "lineD", 20000}, {"", "lineE", 8000}, {"", "lineF", 8000}, {"", "lineG", 12000}, {"", "lineI", 8000}},
       {{"line6625", "12001", kExceeds},
        {"line6625", "12000", ""},
        {"line6630", "5000", ""},
        {"line6631", "3000", ""},
        {"line6632", "1", kExceeds}},
       {{"", "sectionI_result", 0}, {"", "lineJ", 8000}, {"", "sectionII_result", 0}}},
      {"farming income and a fishing loss offset each other",
       {{"T1", "line141", "5000"}, {"T1", "line143", "-7000"}},
       {{"", "income8", 5000}, {"", "loss9", 7000}, {"", "sectionII_line1", 2000}, {"", "sectionII_line2", 0},
        {"", "lineE", 2000}, {"", "lineD", 2000}, {"", "lineF", 2000}, {"", "lineG", 0}},
       {},
       {}},
      {"deductions larger than the income",
       {{"T1", "line101", "10000"}, {"T1", "line208", "15000"}, {"T1", "line135", "-4000"}},
       {{"", "income1", 10000}, {"", "lineA", 10000}, {"", "income22", 15000}, {"", "lineC", 0},
        {"", "lineB", 4000}, {"", "lineD", 4000}},
       {},
       {}},
      {"employment net of its deductions, investment net of carrying charges",
       {{"T1", "line101", "5000"}, {"T1", "line212", "6000"}, {"T1", "line121", "300"}, {"T1", "line221", "500"},
        {"T1", "line253", "700"}},
       {{"", "income1", 0}, {"", "loss1", 1000}, {"", "income2", 0}, {"", "loss2", 200}, {"", "loss12", 700},
        {"", "lineB", 1900}, {"", "lineD", 1900}},
       {},
       {}},
  });
}

TEST_F(T1ATest, CapitalPersonalPropertyAndRestrictedFarmLosses) {
  // Losses arrive negative and appear on T1A as positive amounts. After 1,000 of the 3,000 is
  // carried back, 2,001 is one too many and 2,000 stays. Restricted farm losses are summed over
  // two statements, 700 + 300 = 1,000. Positive figures give 0, not a negative balance.
  run({
      {"each section carries back within its own loss",
       {{"S3", "line199", "-3000"},
        {"S3", "eighth_gain", "-500"},
        {"T2042", "line141_1", "-700"},
        {"T1163", "line141_1", "-300"}},
       {{"", "lineM", 3000}, {"", "lineO", 500}, {"", "lineK", 1000}},
       {{"line6636", "1000", ""},
        {"line6638", "2001", kExceeds},
        {"line6648", "1000", ""},
        {"line6642", "600", kExceeds},
        {"line6643", "500", ""}},
       {{"", "lineN", 1000}, {"", "sectionIII_result", 2000}, {"", "sectionV_result", 0}, {"", "lineP", 500},
        {"", "sectionIV_result", 0}}},
      {"gains leave nothing to carry back",
       {{"S3", "line199", "3000"}, {"S3", "eighth_gain", "500"}, {"T2042", "line141_1", "700"}},
       {{"", "lineM", 0}, {"", "lineO", 0}, {"", "lineK", 0}},
       {{"line6636", "1", kExceeds}},
       {}},
  });
}

TEST_F(T1ATest, PrintedOnceSomethingIsCarriedBack) {
  start(t1aNeighbours());
  put("T1", "line135", "-1000");
  // A loss that could be carried back is not enough to print the form; an amount on a carry-back
  // line is.
  EXPECT_EQ(printNum("T1A"), -1);
  enter("T1A", "line6627", "400");
  EXPECT_EQ(printNum("T1A"), 0);
}

TEST_F(T1ATest, NameAndSinFromTheIdentification) {
  start(t1aNeighbours());
  // With no names entered the result must be empty, without the space that joins first and last
  // name.
  EXPECT_EQ(shown("T1A", "name"), "");
  enter("ID", "first_name", "Avery");
  enter("ID", "last_name", "Tremblay");
  enter("ID", "SIN", "123456782");
  EXPECT_EQ(shown("T1A", "name"), "Avery Tremblay");
  EXPECT_EQ(shown("T1A", "SIN"), shown("ID", "SIN"));
  // The comparison above would also pass if both fields were blank, so this makes sure a number
  // really came across.
  EXPECT_NE(shown("T1A", "SIN"), "");
}

}  // namespace
}  // namespace qbl::carrytest
