// The benefit, pension-plan and small slips and receipts: T4E, T4RIF, T4RSP,
// T2202A, RC62, T4PS, T5007, RL-1, RRSP(R), PRPP(R), RC210, RENTASST, T1204.
// Each copy works out its own amounts from its own boxes, and the return's
// lines and schedules add them up over all copies.
#include <sstream>
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;
// One scenario for run(). The steps are typed into a fresh return and the checks are read after
// the last step, so a state in between goes untested unless it gets a case of its own. Copies
// count from 0, so a trailing 1 in a step or a check addresses the second slip.
struct Case {
  const char* what;
  std::vector<Step> steps;  // typed in this order, as a user does
  std::vector<Check> checks;
};

// Fixture for slips that come in several copies: it reaches a box by form, copy and return, and
// runs tables of cases. Return 0 is the person's own and return 1 the spouse's.
class SlipsTest : public T1Test {
 protected:
  // Takes the form before the field and swaps them for findField, which wants the field first.
  // Both are string views, so a call with the two names exchanged still compiles. The result is
  // null when nothing matches, and the SIN test relies on that to prove a box is absent.
  FieldData* at(std::string_view form, std::string_view field, int copy, int ret = 0) {
    return e->findField(field, form, copy, ret);
  }
  // Types one entry and gives back "" when it is accepted, otherwise the reason, so that a single
  // comparison with "" both tests the entry and prints why it failed.
  std::string typeAt(std::string_view form, std::string_view field, std::string_view text, int copy, int ret = 0) {
    FieldData* f = at(form, field, copy, ret);
    // A misspelled name in a table ends up in the failure text instead of being dereferenced as
    // null.
    if (!f) return "(no field " + std::string(form) + " " + std::string(field) + ")";
    const EntryResult r = e->enterValue(*f, text);
    // An entry refused without a message must not look like an accepted one, hence the fixed text
    // "(refused)" in place of an empty message.
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  // Reads the stored number of a box. A missing field is reported as a failure and then read as 0;
  // without the report, the many checks that expect 0 would pass on a wrong name.
  double numAt(std::string_view form, std::string_view field, int copy = 0, int ret = 0) {
    const FieldData* f = at(form, field, copy, ret);
    if (!f) ADD_FAILURE() << form << " copy " << copy << " has no field " << field;
    return f ? f->numValue : 0;
  }

  void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      fresh();
      enter("ID", "dec31_province", "ON");
      for (const Step& s : c.steps) {
        // Copy index 1 needs two copies, hence the + 1. This runs before each step on a later
        // copy, so asking again for the same count has to keep what was typed: the two-slip case
        // types box 7 and then box 15 on copy 1 and needs both.
        if (s.copy > 0) copies(s.form, s.copy + 1);
        // A refused step returns from run() at once, so the remaining cases of the table are not
        // run. The checks below would mean little after a half-typed case.
        ASSERT_EQ(typeAt(s.form, s.field, s.text, s.copy), "") << s.form << " " << s.field << " \"" << s.text << "\"";
      }
      // The checks don't stop at the first mismatch, so one run shows which of a case's amounts
      // are wrong. The comparison allows only rounding noise, not a cent.
      for (const Check& k : c.checks)
        EXPECT_DOUBLE_EQ(numAt(k.form, k.field, k.copy), k.value) << k.form << "#" << k.copy << " " << k.field;
    }
  }
};

// ---------------------------------------------------------------- T4E

// The repayment chart of one slip: box 14 of 71,000 with 1,000 repaid in box 30
// (a pair) leaves 70,000 on line 234; 30 % of the smaller of 9,000 (box 15 less
// box 30) and 5,875 (70,000 less 64,125) is 1,762.50.
TEST_F(SlipsTest, EmploymentInsuranceRepaymentChart) {
  // Box 30 is not typed here: it is filled from the pair, which needs both its code and its
  // amount. The first case checks the 1,000 it receives before the chart lines that depend on it.
  const std::vector<Step> slip = {{"T4E", "box14", "71,000"},
                                  {"T4E", "box15", "10,000"},
                                  {"T4E", "add_box1_num", "30"},
                                  {"T4E", "add_box1_amount", "1,000"}};
  auto with = [&](std::vector<Step> more) {
    std::vector<Step> all = slip;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  run({
      {"rate of 30 %",
       with({{"T4E", "box7", "30"}}),
       {{"T4E", "box30", 1000},
        {"T1", "line234", 70000},
        {"T4E", "repay_eng_line0", 9000},
        {"T4E", "repay_eng_line1", 70000},
        {"T4E", "repay_eng_line2", 5875},
        {"T4E", "repay_eng_line3", 5875},
        {"T4E", "repay_eng_line4", 1762.50},
        {"T4E", "repay_fre_line0", 9000},
        {"T4E", "repay_fre_line1", 70000},
        {"T4E", "repay_fre_line2", 5875},
        {"T4E", "repay_fre_line3", 5875},
        {"T4E", "repay_fre_line4", 1762.50},
        {"WS", "line235_line7", 1762.50}}},
      {"the rate typed with its sign", with({{"T4E", "box7", "30%"}}), {{"T4E", "repay_eng_line4", 1762.50}}},
      {"rate of 25 %: nothing to repay whatever the income",
       with({{"T4E", "box7", "25"}}),
       {{"T4E", "repay_eng_line0", 0}, {"T4E", "repay_eng_line2", 5875}, {"T4E", "repay_eng_line4", 0}}},
      {"no rate", slip, {{"T4E", "repay_eng_line0", 0}, {"T4E", "repay_eng_line4", 0}}},
      {"box 30 larger than box 15",
       with({{"T4E", "box7", "30"}, {"T4E", "add_box1_amount", "12,000"}}),
       {{"T4E", "repay_eng_line0", 0}, {"T4E", "repay_eng_line3", 0}, {"T4E", "repay_eng_line4", 0}}},
      {"income at the threshold",
       with({{"T4E", "box7", "30"}, {"T4E", "box14", "65,125"}}),
       {{"T1", "line234", 64125}, {"T4E", "repay_eng_line2", 0}, {"T4E", "repay_eng_line4", 0}}},
      {"two slips at 30 %: each its own line 0, the worksheet their sum",
       with({{"T4E", "box7", "30"}, {"T4E", "box7", "30", 1}, {"T4E", "box15", "2,000", 1}}),
       {{"T4E", "repay_eng_line1", 70000, 1},
        {"T4E", "repay_eng_line3", 2000, 1},
        {"T4E", "repay_eng_line4", 600, 1},
        {"T4E", "repay_eng_line4", 1762.50},
        {"WS", "line235_line7", 2362.50}}},
  });
}

// Boxes such as 18, 26 and 36 are sums over the pairs: 500 + 250 under code 18 make 750, which
// leaves 250 of the 1,000 in box 14. Exempt benefits of 750 against a box 14 of 500 give 0, not
// -250.
TEST_F(SlipsTest, EmploymentInsurancePairsAndLines) {
  run({
      {"two pairs with code 18 add up",
       {{"T4E", "box14", "1,000"},
        {"T4E", "add_box1_num", "18"},
        {"T4E", "add_box1_amount", "500"},
        {"T4E", "add_box2_num", "18"},
        {"T4E", "add_box2_amount", "250"}},
       {{"T4E", "box18", 750}, {"T4E", "line119", 250}, {"T1", "line119", 250}}},
      {"exempt benefits above box 14",
       {{"T4E", "box14", "500"}, {"T4E", "add_box1_num", "18"}, {"T4E", "add_box1_amount", "750"}},
       {{"T4E", "line119", 0}}},
      {"code 36 fills box 36; code 14 leaves box 14 as entered",
       {{"T4E", "box14", "2,000"},
        {"T4E", "add_box1_num", "36"},
        {"T4E", "add_box1_amount", "40"},
        {"T4E", "add_box2_num", "14"},
        {"T4E", "add_box2_amount", "900"}},
       {{"T4E", "box36", 40}, {"T4E", "box14", 2000}, {"T4E", "line119", 2000}}},
      {"a pair's code changed moves its amount",
       {{"T4E", "add_box1_num", "26"}, {"T4E", "add_box1_amount", "80"}, {"T4E", "add_box1_num", "27"}},
       {{"T4E", "box26", 0}, {"T4E", "box27", 80}}},
      {"two slips on line 119, the tax deducted on line 437 outside Quebec",
       {{"T4E", "box14", "3,000"},
        {"T4E", "box14", "1,200", 1},
        {"T4E", "box22", "300"},
        {"T4E", "box23", "50", 1},
        {"T4E", "add_box1_num", "24", 1},
        {"T4E", "add_box1_amount", "20", 1}},
       {{"T1", "line119", 4200}, {"T1", "line437_before_pension_split", 370}}},
      {"box 30 is deducted on line 232, box 21 reaches line 256",
       {{"T4E", "add_box1_num", "30"}, {"T4E", "add_box1_amount", "450"}, {"T4E", "box21", "125"}},
       {{"T1", "line232", 450}, {"T1", "line256", 125}}},
  });
}

// ---------------------------------------------------------------- T4RIF and T4RSP

TEST_F(SlipsTest, RetirementIncomeFundSorting) {
  // Boxes 16 and 20 add up to 5,700 on line1302, unless box 26 is ticked; they then move to the
  // fields ending in _1. For a deceased annuitant box 22 joins them, 300 + 1,000 = 1,300, but goes
  // to line1301 when a spouse's death is ticked. line5345 keeps the minus sign and needs an amount
  // in box 28. The pension tax is the whole 3,000 even when 2,000 of the 20,000 is transferred,
  // and drops to 0 once nothing is left.
  run({
      {"negative box 22 is a deduction",
       {{"T4RIF", "box22", "-300"}},
       {{"T4RIF", "line232", 300}, {"T4RIF", "line130", 0}, {"T4RIF", "line1302", 0}, {"T1", "line232", 300}}},
      {"positive box 22 of a living annuitant", {{"T4RIF", "box22", "300"}}, {{"T4RIF", "line130", 300}}},
      {"spousal fund",
       {{"T4RIF", "box16", "5,000"}, {"T4RIF", "box20", "700"}, {"T4RIF", "box24", "60"}, {"T4RIF", "box26", "X"}},
       {{"T4RIF", "box16_1", 5000},
        {"T4RIF", "box20_1", 700},
        {"T4RIF", "box24_1", 60},
        {"T4RIF", "line1302", 0}}},
      {"not a spousal fund",
       {{"T4RIF", "box16", "5,000"}, {"T4RIF", "box20", "700"}},
       {{"T4RIF", "box16_1", 0}, {"T4RIF", "line1302", 5700}}},
      {"deceased annuitant's fund",
       {{"T4RIF", "deceased_RRIF", "X"}, {"T4RIF", "box16", "300"}, {"T4RIF", "box22", "1,000"}},
       {{"T4RIF", "line1302", 1300}, {"T4RIF", "line130", 0}, {"T4RIF", "line1301", 0}}},
      {"deceased annuitant's fund received on the death of a spouse",
       {{"T4RIF", "deceased_RRIF", "X"},
        {"T4RIF", "death_of_spouse", "X"},
        {"T4RIF", "box16", "300"},
        {"T4RIF", "box22", "1,000"}},
       {{"T4RIF", "line1301", 1000}, {"T4RIF", "line1302", 300}}},
      {"box 22 with tax withheld, negative included",
       {{"T4RIF", "income_tax_withheld", "X"}, {"T4RIF", "box28", "100"}, {"T4RIF", "box22", "-300"}},
       {{"T4RIF", "line5345", -300}}},
      {"box 22 without box 28", {{"T4RIF", "income_tax_withheld", "X"}, {"T4RIF", "box22", "800"}},
       {{"T4RIF", "line5345", 0}}},
      {"pension tax under 65", {{"ID", "DOB_year", "1960"}, {"T4RIF", "box16", "20,000"}, {"T4RIF", "box28", "3,000"}},
       {{"T4RIF", "pension_tax", 0}, {"T1", "line130", 20000}}},
      {"pension tax at 65 or more",
       {{"ID", "DOB_year", "1950"},
        {"WS", "line314_line4", "2,000"},
        {"T4RIF", "box16", "20,000"},
        {"T4RIF", "box28", "3,000"}},
       {{"T4RIF", "pension_tax", 3000}, {"T1", "line115", 20000}}},
      {"pension tax when the transfers take it all",
       {{"ID", "DOB_year", "1950"},
        {"WS", "line314_line4", "20,000"},
        {"T4RIF", "box16", "20,000"},
        {"T4RIF", "box28", "3,000"}},
       {{"T4RIF", "pension_tax", 0}}},
  });
}

TEST_F(SlipsTest, RetirementSavingsPlanSorting) {
  // Boxes 20, 22 and 26 make 100 + 200 + 300 = 600, which sits in line129 or line129_1 but not in
  // both. A "no" typed after a "yes" has to bring the sum back. The birth years 1951 and 1957
  // stand for ages 66 and 60 in 2017. At 60 the annuity is not pension income, except on the death
  // of a spouse, when it goes to pensionAmount1 with its tax of 400.
  run({
      {"box 28 of 0", {{"T4RSP", "box28", "0"}}, {{"T4RSP", "line232", 0}, {"T4RSP", "line129", 0}}},
      {"negative box 28", {{"T4RSP", "box28", "-50"}}, {{"T4RSP", "line232", 50}, {"T4RSP", "line129", 0}}},
      {"spousal plan",
       {{"T4RSP", "box20", "100"}, {"T4RSP", "box22", "200"}, {"T4RSP", "box26", "300"}, {"T4RSP", "box24_yes", "X"}},
       {{"T4RSP", "line129", 0}, {"T4RSP", "line129_1", 600}}},
      {"spousal plan answered no afterwards",
       {{"T4RSP", "box20", "100"},
        {"T4RSP", "box22", "200"},
        {"T4RSP", "box26", "300"},
        {"T4RSP", "box24_yes", "X"},
        {"T4RSP", "box24_no", "X"}},
       {{"T4RSP", "line129", 600}, {"T4RSP", "line129_1", 0}, {"T1", "line129", 600}}},
      {"annuity at 66",
       {{"ID", "DOB_year", "1951"}, {"T4RSP", "box16", "4,000"}, {"T4RSP", "box30", "400"}},
       {{"T4RSP", "pensionAmount", 4000},
        {"T4RSP", "nonPensionAmount", 0},
        {"T4RSP", "pension_tax", 400},
        {"WS", "line314_line7", 4000}}},
      {"annuity at 60",
       {{"ID", "DOB_year", "1957"}, {"T4RSP", "box16", "4,000"}, {"T4RSP", "box30", "400"}},
       {{"T4RSP", "pensionAmount", 0}, {"T4RSP", "nonPensionAmount", 4000}, {"T4RSP", "pension_tax", 0}}},
      {"annuity on the death of a spouse",
       {{"ID", "DOB_year", "1957"}, {"T4RSP", "death_of_spouse", "X"}, {"T4RSP", "box16", "4,000"},
        {"T4RSP", "box30", "400"}},
       {{"T4RSP", "pensionAmount1", 4000},
        {"T4RSP", "nonPensionAmount", 0},
        {"T4RSP", "pension_tax", 400},
        {"WS", "line314_line7_1", 4000}}},
      {"no spouse's return: the spouse's test reads 0", {{"T4RSP", "box16", "4,000"}},
       {{"T4RSP", "spouse_nonPensionAmount", 4000}}},
  });
}

TEST_F(SlipsTest, SpousalPlanAndDeceasedAnnuitantWarn) {
  // One entry and the alert it must raise. An empty alert is a check too: the entry must raise
  // none.
  struct Row {
    const char* form;
    const char* field;
    const char* text;
    const char* alert;  // "" when none
  };
  // The alerts are compared whole, line break included, so a change of wording in a form has to be
  // made here as well.
  const char* const rif =
      "Your spouse or common-law partner may have to include in income part or all of the amounts in boxes 20 or "
      "24.\nUse form T2205 to calculate the income.";
  const char* const rsp =
      "Your spouse or common-law partner may have to include in income part or all of the amounts in boxes 20, 22, "
      "or 26.\nUse form T2205 to calculate the income.";
  const char* const death =
      "The amount reported on the deceased annuitant's final return may be reduced.\nFor more information, refer to "
      "CRA Guide T4040, RRSPs and Other Registered Plans for Retirement.";
  const Row rows[] = {
      {"T4RIF", "box26", "X", rif},  {"T4RIF", "box26", "", ""},   {"T4RSP", "box24_yes", "X", rsp},
      {"T4RSP", "box24_no", "X", ""}, {"T4RSP", "box34", "1,200", death}, {"T4RSP", "box34", "0", ""},
  };
  // Each row gets its own return, so a box ticked by one row can't cause or hide the alert of the
  // next.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.form) + " " + r.field + " \"" + r.text + "\"");
    fresh();
    // Emptying a box that is already empty would change nothing, so the X goes in first and the
    // row then tests a real clearing.
    if (std::string(r.text).empty()) enter(r.form, r.field, "X");  // cleared after being typed
    // Must come after the X above, which raises an alert of its own, and before the entry under
    // test.
    platform.alerts.clear();
    enter(r.form, r.field, r.text);
    if (*r.alert) {
      // Exactly one alert is wanted, so a message shown twice fails. The assertion also stops the
      // test before alerts[0] is read from an empty list.
      ASSERT_EQ(platform.alerts.size(), 1u);
      EXPECT_EQ(platform.alerts[0], r.alert);
    } else {
      // The streamed alerts[0] is evaluated only when the expectation fails, and the list then has
      // an entry to print.
      EXPECT_TRUE(platform.alerts.empty()) << platform.alerts[0];
    }
  }
}

// The spouse's SIN on a T4RSP is the text on "ID", leading 0 and all.
TEST_F(SlipsTest, SpouseSinOnAPlanSlipIsText) {
  // The second return has to exist before a SIN can be typed on it. The number then travels from
  // the spouse's "ID" to spouse_SIN on the person's "ID" and on to box 36 of the plan slip. Held
  // as a number anywhere on the way, it would come out one digit short.
  joint();
  enter("ID", "SIN", "046454286", 1);
  const FieldData* id = fieldOf("ID", "spouse_SIN");
  const FieldData* box36 = fieldOf("T4RSP", "box36");
  ASSERT_TRUE(id && box36);
  EXPECT_EQ(id->value, "046454286");
  EXPECT_EQ(box36->value, id->value);
}

// ---------------------------------------------------------------- T2202A, RC62, T4PS, T5007, RL-1

TEST_F(SlipsTest, CertificatesStatementsAndProfitSharing) {
  run({
      {"T2202A totals its study periods",
       {{"T2202A", "fullTime1", "4.5"},
        {"T2202A", "fullTime2", "4"},
        {"T2202A", "partTime3", "2"},
        {"T2202A", "tuition1", "3,000"},
        {"T2202A", "tuition4", "2,500.25"}},
       {{"T2202A", "fullTimeTotal", 8.5}, {"T2202A", "partTimeTotal", 2}, {"T2202A", "tuitionTotal", 5500.25}}},
      {"RC62 benefit of a single person",
       {{"RC62", "box10", "1,200"}, {"RC62", "box12", "300"}},
       {{"RC62", "line117", 1200}, {"RC62", "line185", 0}, {"T1", "line185", 0}, {"T1", "line213", 300}}},
      {"RC62 designated",
       {{"RC62", "box10", "1,200"}, {"RC62", "designation", "X"}},
       {{"RC62", "line117", 0}, {"RC62", "line185", 1200}, {"T1", "line185", 1200}, {"T1", "line117", 0}}},
      {"RC62 designated by a married person",
       {{"RC62", "box10", "1,200"}, {"RC62", "designation", "X"}, {"ID", "married", "X"}},
       {{"RC62", "line117", 1200}, {"RC62", "line185", 0}}},
      {"T4PS box 41 of a specified employee",
       {{"T4PS", "box41", "500"}, {"T4PS", "box40_yes", "X"}},
       {{"T4PS", "box41_1", 500}}},
      {"T4PS box 41 otherwise",
       {{"T4PS", "box41", "500"}, {"T4PS", "box40_yes", "X"}, {"T4PS", "box40_no", "X"}},
       {{"T4PS", "box41_1", 0}}},
      {"T4PS dividends on Schedule 4: box 25 eligible, box 31 other",
       {{"T4PS", "box25", "690"}, {"T4PS", "box31", "230"}, {"T4PS", "box31", "100", 1}},
       {{"S4", "dividend5", 690}, {"S4", "dividend1", 330}, {"S4", "line180", 330}, {"S4", "line120", 1020}}},
      {"T4PS employment income and forfeited amounts",
       {{"T4PS", "box35", "1,500"}, {"T4PS", "box36", "75"}, {"T4PS", "box35", "500", 1}},
       {{"T1", "line104", 2000}, {"T1", "line229", 75}}},
      {"T5007 benefits exempt under the Indian Act",
       {{"T5007", "box10", "3,000"}, {"T5007", "indian", "X"}, {"T5007", "box11", "800"}},
       {{"T5007", "box10_1", 0}, {"T1", "line144", 0}, {"T1", "line145_2", 800}}},
      {"T5007 two slips", {{"T5007", "box10", "3,000"}, {"T5007", "box10", "1,000", 1}}, {{"T1", "line144", 4000}}},
      {"RL-1 boxes A and E",
       {{"RL-1", "boxA", "40,000"}, {"RL-1", "boxE", "6,000"}},
       {{"RL-1", "line5349", 6000}, {"RL-1", "line5350", 40000}, {"T1", "line437_before_pension_split", 6000}}},
      {"RL-1 without box E", {{"RL-1", "boxA", "40,000"}}, {{"RL-1", "line5349", 0}, {"RL-1", "line5350", 0}}},
      {"RL-1 box E above box A",
       {{"RL-1", "boxA", "1,000"}, {"RL-1", "boxE", "6,000"}},
       {{"RL-1", "line5349", 1000}, {"RL-1", "line5350", 1000}}},
  });
}

TEST_F(SlipsTest, StatementOfBenefitsPercentageRule) {
  // An empty refusal means the entry is accepted, since type() then gives "".
  struct Row {
    const char* text;
    const char* refusal;
  };
  // The limit itself, 1, is accepted, and 0.5 is refused with or without the percent sign, so the
  // sign must be read off before the comparison.
  const Row rows[] = {{"0.5", "Box 14 can't be less than 1%."}, {"0.5%", "Box 14 can't be less than 1%."},
                      {"1", ""},
                      {"100", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    fresh();
    EXPECT_EQ(type("T5007", "box14", r.text), r.refusal);
  }
}

// ---------------------------------------------------------------- receipts

TEST_F(SlipsTest, ReceiptsReachTheirSchedules) {
  run({
      {"PRPP employer contributions on Schedule 7",
       {{"PRPP(R)", "employer_amount", "300"}, {"PRPP(R)", "employer_amount", "450", 1}},
       {{"S7", "line12", 750}, {"T1", "line205", 750}}},
      {"PRPP exempt contributions change no line",
       {{"PRPP(R)", "curr_year_exempt_amount", "900"}},
       {{"S7", "line12", 0}}},
      {"RC210 advance payments on Schedule 1",
       {{"RC210", "box10", "600"}, {"RC210", "box10", "150", 1}},
       {{"S1", "line415", 750}}},
      {"RC210 on a pre-bankruptcy return", {{"RC210", "box10", "600"}, {"APPENDIX", "preBankrupt", "X"}},
       {{"S1", "line415", 0}}},
  });
  // run() leaves its last case open, so these entries go onto that return. The four-digit rule
  // belongs to the RC210: the same "17" is accepted as the year on the RRSP receipt.
  EXPECT_EQ(type("RC210", "year", "17"), "Not a valid year.");
  EXPECT_EQ(type("RC210", "year", "2017"), "");
  EXPECT_EQ(type("RRSP(R)", "year", "17"), "");
}

// A new copy shows the person's SIN at once; the forms without a SIN box have none.
TEST_F(SlipsTest, NewCopiesShowThePersonsSin) {
  struct Row {
    const char* form;
    const char* box;  // nullptr: no SIN box
  };
  // The box goes by two names, "box12" on some slips and "SIN" on others, so a new slip needs the
  // right one here, or nullptr.
  const Row rows[] = {{"T4E", "box12"},   {"T4RIF", "box12"}, {"T4RSP", "box12"}, {"T4PS", "box12"},
                      {"T5007", "box12"}, {"T1204", "box12"}, {"RC62", "SIN"},    {"RL-1", "SIN"},
                      {"RRSP(R)", "SIN"}, {"RC210", "SIN"},   {"T2202A", nullptr}, {"PRPP(R)", nullptr},
                      {"RENTASST", nullptr}};
  // Typed before the copies are made, so that the second copy has to pick the number up when it is
  // created and not through a later change of the SIN.
  enter("ID", "SIN", "046454286");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    copies(r.form, 2);
    // Both possible names are looked up, so a SIN box added to one of these forms under either
    // name fails here. The row must then be skipped, because a null name can't be turned into a
    // string view.
    if (!r.box) {
      EXPECT_EQ(at(r.form, "SIN", 1), nullptr);
      EXPECT_EQ(at(r.form, "box12", 1), nullptr);
      continue;
    }
    // Copy 1 is the one just added; copy 0 would not show whether a new copy is filled.
    const FieldData* f = at(r.form, r.box, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->value, "046454286");
  }
  // A new SIN reaches every copy of this return and no slip of the spouse's.
  joint();
  // The second return exists by now but has no SIN of its own, so its slips must still be empty
  // after this entry. A number found there could have come only from the person's return.
  enter("ID", "SIN", "130692544");
  EXPECT_EQ(at("T4E", "box12", 0)->value, "130692544");
  // Copy 1 is read here and copy 0 above, so an update that reaches just the first slip fails.
  EXPECT_EQ(at("RC210", "SIN", 1)->value, "130692544");
  EXPECT_EQ(at("T4E", "box12", 0, 1)->value, "");
  EXPECT_EQ(at("RC210", "SIN", 0, 1)->value, "");
}

// Every field of each slip, by the names the return file, the tax-data import
// and the e-file maps use, in the slip's order.
TEST_F(SlipsTest, EverySlipHoldsItsFieldsInOrder) {
  struct Row {
    const char* form;
    // Names separated by single spaces. The compiler joins the pieces of a long string as they
    // stand, so a piece that goes on to the next line has to end with a space, or two names run
    // together.
    const char* fields;
  };
  // Adding, renaming or moving a field on one of these slips means changing its row here too, and
  // checking the users of the names listed above.
  const Row rows[] = {
      {"T4E",
       "CRATDDHTML trigger box18 box24 box26 box27 box30 box33 box35 box36 line119 year box7 box14 box15 box17 box20 "
       "box21 box22 box23 box12 payer_name1 payer_name2 add_box1_num add_box1_amount add_box2_num add_box2_amount "
       "add_box3_num add_box3_amount add_box4_num add_box4_amount add_box5_num add_box5_amount add_box6_num "
       "add_box6_amount repay_eng_line0 repay_eng_line1 repay_eng_line2 repay_eng_line3 repay_eng_line4 "
       "repay_fre_line0 repay_fre_line1 repay_fre_line2 repay_fre_line3 repay_fre_line4"},
      {"T4RIF",
       "CRATDDHTML box16_1 box20_1 box24_1 line130 line1301 line1302 line232 line5345 pension_tax AFRMsg year "
       "income_tax_withheld box16 box18 box20 box22 box24 box26 box28 box30_year box30_month box30_day box35 box32 "
       "box12 box14 box60 box61 box36 recipient_first_name recipient_last_name recipient_initials death_of_spouse "
       "deceased_RRIF"},
      {"T4RSP",
       "CRATDDHTML line129 line129_1 line232 pensionAmount pensionAmount1 nonPensionAmount pension_tax "
       "spouse_line301_line1 spouse_nonPensionAmount AFRMsg year box16 box18 box20 box22 box25 box26 box28 box30 "
       "box34 box27 box35 box24_yes box24_no box36 recipient_last_name recipient_first_name recipient_initials "
       "box12 box14 box60 box61 box40 death_of_spouse"},
      {"T2202A",
       "name studentNumber toYear1 toMonth1 fromYear1 fromMonth1 tuition1 partTime1 fullTime1 toYear2 toMonth2 "
       "fromYear2 fromMonth2 tuition2 partTime2 fullTime2 toYear3 toMonth3 fromYear3 fromMonth3 tuition3 partTime3 "
       "fullTime3 toYear4 toMonth4 fromYear4 fromMonth4 tuition4 partTime4 fullTime4 tuitionTotal partTimeTotal "
       "fullTimeTotal institution1 institution2"},
      {"RC62",
       "CRATDDHTML line117 line185 qualify designation year SIN box10 box12 year11 amount11 year12 amount12 year21 "
       "amount21 year22 amount22 year31 amount31 year32 amount32 year41 amount41 year42 amount42 year51 amount51 "
       "year52 amount52 year61 amount61 year62 amount62 year71 amount71 year72 amount72 year81 amount81 year82 "
       "amount82 year91 amount91 year92 amount92 year101 amount101 year102 amount102 recipient1 recipient2 "
       "recipient3 recipient4 recipient5 recipient6 recipient7 recipient8 recipient9"},
      {"T4PS",
       "box41_1 year employer_name1 employer_name2 employer_name3 employer_name4 box54 box30 box31 box32 box34 box35 "
       "box36 box24 box25 box26 box37 box38 box39 box40_yes box40_no box41 box12 employee_first_name "
       "employee_last_name employee_initials plan_name"},
      {"T5007",
       "CRATDDHTML box10_1 year indian box10 box11 box12 box13 box14 recipient_last_name recipient_first_name "
       "recipient_initials payer_name1 payer_name2 payer_name3 payer_name4 payer_name5 payer_name6"},
      {"RL-1",
       "line5349 line5350 boxA boxB boxC boxD boxE boxF boxG boxH boxI boxJ boxK boxL boxM boxN boxO boxP boxQ boxR "
       "boxS boxT boxU boxV boxW code SIN ref_num"},
      {"RRSP(R)",
       "CRATDDHTML year curr_year_amount prior_year_amount SIN spouse_RRSP contract_number issuer_name plan_number"},
      {"PRPP(R)",
       "CRATDDHTML issuer_name year prior_year_amount curr_year_amount curr_year_exempt_amount "
       "prior_year_exempt_amount employer_amount plan_number"},
      {"RC210", "CRATDDHTML year SIN box10"},
      {"RENTASST", "CRATDDHTML year shelter_benefit payer_name"},
      {"T1204", "CRATDDHTML year box23 box82 box84 box12 box61 box86 payerName payerAcctNum"},
  };
  // The names held by the first copy are joined in order and compared as one string, so a missing,
  // extra, renamed or moved field shows up as a difference.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    const FormBase* type = e->tp(0).form(r.form);
    ASSERT_NE(type, nullptr);
    std::string held;
    // The space goes before each name but the first, so the result has none at either end and can
    // equal the row.
    for (const FieldData* f : type->copy(0)->fieldDatas) held += (held.empty() ? "" : " ") + f->fieldName;
    EXPECT_EQ(held, r.fields);
  }
}

}  // namespace
}  // namespace qbl::t1test
