// The schedule and spouse-income checks, one case per row: what the return
// holds, the check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// A type of its own, apart from the Put of the multiple-jurisdiction tests; both live in unnamed
// namespaces, so the equal names do not clash.
struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on, or add a copy
  // The default lets {"T4", nullptr} stand as a complete entry. An empty text on a real field is
  // different: it clears the field, as family() does with line391_yes.
  const char* text = "";
};

// The members follow the argument order of localTime, with months counted from 1, so {2019, 4, 30,
// 9, 0} is April 30, 2019 at 9:00.
struct Clock {
  int y, m, d, hh, mm;
};

// The clock comes last and has a default, so only the S8 rows, which depend on the date, need to
// give one.
struct Case {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  std::vector<std::string> findings;
  Clock clock = {2018, 3, 1, 10, 0};
};

// Keeps the order of the parts and of the entries in each, which matters because the test enters
// them one by one and a later entry can override or recompute an earlier one. concat({kSingle,
// kAnswered, claimed("910")}) gives 1 + 3 + 3 = 7 entries, with the claimed amounts last.
std::vector<Put> concat(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The code serves both as field name and in the message. The rows pin the cut-off: nothing on
// April 29, 2019 at 23:59, a finding on April 30. With both lines entered, each gets its own
// finding, 372 before 374.
std::string late(const char* code) {
  return std::string("Error S8#0 line") + code + ": You can't claim line " + code +
         " of S8 after 12 months after the filing due date of the return.";
}
const std::string k354 = "Error S9#0 line354: Line 354 of S9 cannot be greater than line 15 of S9.";
// The field is the first question left open. With q1 answered and both q2 and q3 open, one finding
// on q2_yes is expected, not two.
std::string questions(const char* field) {
  return std::string("Error S6#0 ") + field +
         ": Please answer the questions on S6 to determine your eligibility of WITB.";
}
std::string notEligible(const char* field) {
  return std::string("Error S6#0 ") + field +
         ": This return is not eligible for the WITB credit. Don't claim line 391 and 392 of S6.";
}
// The first word is the severity. A hint is a Review, because the return is still valid without
// the claim, while a wrong claim is an Error.
const std::string kHint =
    "Review S6#0 line391_yes: This return may be eligible for the WITB. Please complete Schedule 6.";
// The limit itself passes: 910 records nothing and 909.99 records this.
const std::string kWorking =
    "Error S6#0 line391_yes: Your working income (line 7 of Schedule 6) is less than $910. You can't claim WITB.\n"
    "Note: your spouse (if applicable) might be able to claim the WITB if his/her working income is greater than "
    "$910.";
// Expected for a married return that claims the benefit and leaves line382_yes empty.
const std::string kDesignate =
    "Error S6#0 line382_yes: Your marital status is married, living common-law or widowed.\nPlease designate if you "
    "have an eligible spouse for Working Income Tax Benefit in S6.";
// Sits on form APPENDIX, although ID and S6 hold the entries that lead to it. In the widowed row
// it comes first, ahead of the two S6 errors.
const std::string kWidowed =
    "Review APPENDIX#0 marriageChange: You are widowed on Dec. 31. You also try to designate an eligible spouse for "
    "Working Income Tax Benefit in S6.\nIf you are married or living common-law at any time from July 1 to Dec. 31 "
    "of the tax year, designate your marital status change details on form APPENDIX.";
// The field is the column 2 line that was filled in: line3_col2 in the widowed row, line389 in the
// single one. Marital status decides this, whether or not a spouse is designated.
std::string column2(const char* field) {
  return std::string("Error S6#0 ") + field +
         ": Your marital status is NOT married or living common-law, or, your spouse is non-resident (form "
         "APPENDIX).\nAlso, you are NOT, widowed on Dec. 31 (form ID) and married or living common-law at any time "
         "from July 1 to Dec. 31 of the tax year (form APPENDIX).\nYou can't enter lines on column 2 of S6.";
}
std::string enterColumn2(const char* field) {
  return std::string("Error S6#0 ") + field +
         ": You claimed eligible spouse on line 382 of S6. Please enter all lines on column 2 of S6. Enter 0 if an "
         "amount is zero.";
}
// For a designation made without a spouse in the period. In the widowed row line5522_1 is 0 and
// this follows the column 2 finding.
const std::string kCannotDesignate =
    "Error S6#0 line382_yes: Your marital status is NOT married or living common-law.\nAlso, you are not, widowed on "
    "Dec. 31 (form ID) and married or living common-law at any time from July 1 to Dec. 31 of the tax year (form "
    "APPENDIX).\nYou can't designate an eligible spouse for Working Income Tax Benefit in S6.";
// For a married return whose spouse is marked non-resident. Only this message is expected then,
// not the one about marital status. The year in the text is the engine's tax year, so the string
// changes with it.
const std::string kNonResident =
    "Error S6#0 line382_yes: You indicate that your spouse or common-law partner was a non-resident in year 2017 on "
    "form APPENDIX.\nYou can't designate an eligible spouse for Working Income Tax Benefit in S6.";
// The reverse of the two designation errors above: an amount stands in column 2 but line382_yes is
// empty. It is still recorded on line382_yes, the field to be filled in.
const std::string kNoDesignation =
    "Error S6#0 line382_yes: You don't designate that you have an eligible spouse for Working Income Tax Benefit in "
    "S6.\nYou can't enter amounts on column 2 of S6.";
// Follows from the spouse's disability tick, line394_yes, without line382_yes. It is independent
// of the column 2 amounts, so the single row expects it in addition to the missing designation.
const std::string kDisability =
    "Error S6#0 line382_yes: To designate eligible spouse qualify for disability amount (line 394 of S6), you first "
    "need to designate that you have an eligible spouse for Working Income Tax Benefit (line 382 of S6).";
const std::string k388 =
    "Error S6#0 line388: You have entered line 385 of S6. Please also enter line 388 of S6. Enter 0 if the amount "
    "is zero.";
const std::string kReserveOrder =
    "Error S6#0 line388: You have entered working income earned on a reserve on box 71 of T4. Line 388 of S6 must be "
    "greater than line 385 of S6.";
const std::string kReserveAmounts =
    "Error S6#0 line388: You have entered working income earned on a reserve on box 71 of T4. Please also enter the "
    "corresponding amounts on line 385 and 388 of S6.";
// The same demand as for reserve income but with another source. The row uses 300 on APPENDIX
// line232_22, and as no T4 box 71 is filled, the comparison with the slips adds nothing.
const std::string kExemptAmounts =
    "Error S6#0 line388: You have entered exempt income under the Canadian Indian Act on box 18 of T4E or line 232 of "
    "form APPENDIX. Please also enter the corresponding amounts on line 385 and 388 of S6.";
const std::string kBox71 =
    "Error S6#0 line385: Line 385 of S6 must be greater than or equal to sum of box 71 of all T4 slips.";
// Its row enters line387 after claimed(), so the amount is written once the other S6 entries are
// in place.
const std::string kNoIncome387 =
    "Error S6#0 line387: You have designated on line 9918 of form APPENDIX that spouse has no income. Don't enter "
    "income on column 2 for spouse on S6.";

// Depends on the field being empty, not on its value: an entered 0 satisfies it.
const std::string kMissingIncome =
    "Review ID#0 spouse_net_income: Your marital status is married or living common-law, or you designate marital "
    "status change on form APPENDIX. But you don't enter spouse or common-law partner's net income on form ID.\n"
    "Please enter it on form ID. If net income is NIL, enter 0.";
std::string split(const char* field) {
  return std::string("Error APPENDIX#0 ") + field +
         ": You have entered spouse or common-law partner's net income on form ID. Also, you have entered entry date "
         "on form ID\nPlease enter lines 5263 and 5267 on form APPENDIX. If spouse\u2019s corresponding net income is "
         "NIL, enter 0.";
}
// Only checked once both lines are filled. 2000 + 3000 matches the 5000 on ID; 2000 + 2500 = 4500
// does not and is recorded.
const std::string kSplitSum =
    "Error ID#0 spouse_net_income: Sum of lines 5263 and 5267 on form APPENDIX must be eqaul to spouse net income on "
    "form ID.";
// Expected for an empty income as well as for an entered 0, as long as the nil answer is not
// ticked. A married return with nothing entered therefore gets this after the missing-income
// review.
const std::string kNil =
    "Error APPENDIX#0 spouseNoIncome: Your marital status is married or living common-law, or you designate marital "
    "status change on form APPENDIX. But net income of spouse or common-law partner on form ID is NIL.\nPlease "
    "confirm at line 9918 on form APPENDIX that your spouse or common-law partner's net income is NIL in year 2017.";
// Ends in a space because the two helpers below append their own sentence directly to it.
const std::string kNotMarried =
    "Your marital status is not married or living common-law, and you don't designate marital status change on form "
    "APPENDIX. ";
std::string notApplying(const char* field, const char* code) {
  return std::string("Error APPENDIX#0 ") + field + ": " + kNotMarried + "Line " + code +
         " on form APPENDIX does not apply.";
}
// Unlike the APPENDIX lines, the spouse fields on ID give one finding for the whole group, on the
// first filled one: a first name together with a UCCB of 100 is reported on spouse_first_name
// alone.
std::string spouseData(const char* field) {
  return std::string("Error ID#0 ") + field + ": " + kNotMarried +
         "You should not enter spouse related information on form ID.";
}
// Tests for an empty field, so a 0 settles it. The repayment below is tested separately, and a
// married return with neither entered gets both reviews.
const std::string kUccb =
    "Review ID#0 spouse_UCCB: Your marital status is married or living common-law, or you designate marital status "
    "change on form APPENDIX. But you don't enter Universal Child Care Benefit (UCCB) claimed by spouse or common-law "
    "partner on form ID.\nPlease enter it on form ID. If UCCB is NIL, enter 0.";
const std::string kUccbRepayment =
    "Review ID#0 spouse_UCCB_repayment: Your marital status is married or living common-law, or you designate "
    "marital status change on form APPENDIX. But you don't enter Universal Child Care Benefit (UCCB) repayment "
    "claimed by spouse or common-law partner on form ID.\nPlease enter it on form ID. If UCCB repayment is NIL, "
    "enter 0.";

// A tick box is entered as the text "X" and cleared with an empty text.
const std::vector<Put> kMarried = {{"ID", "married", "X"}};
const std::vector<Put> kSingle = {{"ID", "single", "X"}};
// The three eligibility questions answered no.
const std::vector<Put> kAnswered = {{"S6", "q1_no", "X"}, {"S6", "q2_no", "X"}, {"S6", "q3_no", "X"}};
// A claimed benefit past the gate: working income and the computed benefit,
// written last so no later entry recomputes them.
std::vector<Put> claimed(const char* working = "5000") {
  return {{"S6", "line391_yes", "X"}, {"S6", "line7_col1", working}, {"S6", "line28", "500"}};
}
// Not claimed (S6 starts claimed), with the family's working income and net
// income as S6 computes them.
std::vector<Put> family(const char* province, const char* work, const char* net) {
  return {{"S6", "line391_yes", ""}, {"ID", "dec31_province", province}, {"S6", "line8", work}, {"S6", "line15", net}};
}

// Built on each call from the constants above. Rows are grouped by check, and neighbouring rows
// usually differ in one entry, so the pair shows which entry decides the outcome.
std::vector<Case> cases() {
  // The hint needs both limits met strictly: for BC, 4750.01 and 20608.99 give it, but 4750 or
  // 20609 does not. For QC the same 3000 and 17000 give it without a dependant and not with one. A
  // newcomer loses it only when both entry month and day are filled, so a month alone changes
  // nothing. A death in July still gets it, a death in June does not.
  return {
      // S8 late claims.
      {"line 372 from the first second of April 30, 2019",
       "EPSS8",
       {{"S8", "line372", "5"}},
       {late("372")},
       {2019, 4, 30, 9, 0}},
      {"line 372 on April 29, 2019", "EPSS8", {{"S8", "line372", "5"}}, {}, {2019, 4, 29, 23, 59}},
      {"both lines late",
       "EPSS8",
       {{"S8", "line372", "5"}, {"S8", "line374", "7"}},
       {late("372"), late("374")},
       {2020, 1, 2, 0, 0}},

      // S9 line 354.
      {"line 354 over line 15", "EPSS9", {{"S9", "line15", "1000"}, {"S9", "line354", "1000.01"}}, {k354}},
      {"line 354 equal to line 15", "EPSS9", {{"S9", "line15", "1000"}, {"S9", "line354", "1000"}}, {}},

      // S6: the questions and the ineligible claim.
      {"q1 answered no, q2 and q3 open",
       "EPSS6",
       {{"S6", "line391_yes", "X"}, {"S6", "q1_no", "X"}},
       {questions("q2_yes")}},
      {"ineligible, claiming both lines",
       "EPSS6",
       {{"S6", "q1_no", "X"},
        {"S6", "q2_yes", "X"},
        {"S6", "q3_no", "X"},
        {"S6", "line391_yes", "X"},
        {"S6", "line392_yes", "X"}},
       {notEligible("line391_yes")}},
      {"ineligible, claiming line 392 only",
       "EPSS6",
       {{"S6", "line391_yes", ""},
        {"S6", "q1_yes", "X"},
        {"S6", "q2_no", "X"},
        {"S6", "q3_no", "X"},
        {"S6", "line392_yes", "X"}},
       {notEligible("line392_yes")}},

      // S6: the eligibility hint by province.
      {"BC inside both limits", "EPSS6", family("BC", "4750.01", "20608.99"), {kHint}},
      {"BC working income at the limit", "EPSS6", family("BC", "4750", "20608.99"), {}},
      {"BC net income at the limit", "EPSS6", family("BC", "4750.01", "20609"), {}},
      {"QC with a dependant: the lower net limit",
       "EPSS6",
       concat({{{"S6", "line381_yes", "X"}}, family("QC", "3000", "17000")}),
       {}},
      {"QC without a dependant", "EPSS6", family("QC", "3000", "17000"), {kHint}},
      {"ON falls to the other provinces' limits", "EPSS6", family("ON", "3000.01", "18791"), {kHint}},
      {"NU with a dependant", "EPSS6", concat({{{"S6", "line381_yes", "X"}}, family("NU", "6001", "45000")}), {kHint}},
      {"no working income", "EPSS6", family("BC", "0", "0"), {}},
      {"a newcomer gets no hint",
       "EPSS6",
       concat({{{"ID", "entry_month", "5"}, {"ID", "entry_day", "12"}}, family("BC", "5000", "10000")}),
       {}},
      {"an entry month alone still gets the hint",
       "EPSS6",
       concat({{{"ID", "entry_month", "5"}}, family("BC", "5000", "10000")}),
       {kHint}},
      {"died in July of the year",
       "EPSS6",
       concat({{{"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "7"}}, family("BC", "5000", "10000")}),
       {kHint}},
      {"died in June of the year",
       "EPSS6",
       concat({{{"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "6"}}, family("BC", "5000", "10000")}),
       {}},

      // S6: past the gate.
      {"claimed but no benefit computed: the gate stays shut",
       "EPSS6",
       concat({kSingle, kAnswered, {{"S6", "line391_yes", "X"}, {"S6", "line3_col2", "500"}}}),
       {}},
      {"working income 910 passes", "EPSS6", concat({kSingle, kAnswered, claimed("910")}), {}},
      {"working income 909.99", "EPSS6", concat({kSingle, kAnswered, claimed("909.99")}), {kWorking}},
      {"married without a spouse designation", "EPSS6", concat({kMarried, kAnswered, claimed()}), {kDesignate}},
      {"widowed, not married in the second half, designating a spouse with column 2",
       "EPSS6",
       concat({{{"ID", "widowed", "X"}, {"S6", "line382_yes", "X"}, {"S6", "line3_col2", "100"}},
               kAnswered,
               {{"APPENDIX", "line5522_1", "0"}},
               claimed()}),
       {kWidowed, column2("line3_col2"), kCannotDesignate}},
      {"married, spouse non-resident, designated",
       "EPSS6",
       concat({kMarried, {{"APPENDIX", "spouseNonResident", "X"}, {"S6", "line382_yes", "X"}}, kAnswered, claimed()}),
       {kNonResident}},
      {"married, resident spouse, line 384 left empty",
       "EPSS6",
       concat({kMarried,
               {{"S6", "line382_yes", "X"},
                {"S6", "line3_col2", "100"},
                {"S6", "line5_col2", "0"},
                {"S6", "line386", "0"},
                {"S6", "line389", "0"}},
               kAnswered,
               claimed()}),
       {enterColumn2("line384")}},
      {"single with spouse amounts and the spouse's disability",
       "EPSS6",
       concat({kSingle, {{"S6", "line389", "50"}, {"S6", "line394_yes", "X"}}, kAnswered, claimed()}),
       {column2("line389"), kNoDesignation, kDisability}},
      {"line 385 without line 388",
       "EPSS6",
       concat({kSingle, {{"S6", "line385", "100"}}, kAnswered, claimed()}),
       {k388}},
      {"reserve income 500, line 385 400",
       "EPSS6",
       concat({kSingle,
               {{"T4", nullptr}, {"T4", "box71", "500"}, {"S6", "line385", "400"}, {"S6", "line388", "450"}},
               kAnswered,
               claimed()}),
       {kBox71}},
      {"reserve income 500, line 385 500 over line 388",
       "EPSS6",
       concat({kSingle,
               {{"T4", nullptr}, {"T4", "box71", "500"}, {"S6", "line385", "500"}, {"S6", "line388", "450"}},
               kAnswered,
               claimed()}),
       {kReserveOrder}},
      {"reserve income without lines 385 and 388",
       "EPSS6",
       concat({kSingle, {{"T4", nullptr}, {"T4", "box71", "500"}}, kAnswered, claimed()}),
       {kReserveAmounts, kBox71}},
      {"exempt income on APPENDIX without lines 385 and 388",
       "EPSS6",
       concat({kSingle, {{"APPENDIX", "line232_22", "300"}}, kAnswered, claimed()}),
       {kExemptAmounts}},
      {"spouse income on column 2 with the nil-income answer",
       "EPSS6",
       concat({kSingle, {{"APPENDIX", "spouseNoIncome", "X"}}, kAnswered, claimed(), {{"S6", "line387", "200"}}}),
       {kNoIncome387}},

      // Spouse's income.
      {"married, single return, no spouse income", "EPSSpouseIncome", kMarried, {kMissingIncome, kNil}},
      {"married, spouse income 0 and the nil answer",
       "EPSSpouseIncome",
       concat({kMarried, {{"ID", "spouse_net_income", "0"}, {"APPENDIX", "spouseNoIncome", "X"}}}),
       {}},
      {"newcomer, line 5267 empty",
       "EPSSpouseIncome",
       concat({kMarried,
               {{"ID", "entry_month", "5"},
                {"ID", "entry_day", "1"},
                {"ID", "spouse_net_income", "5000"},
                {"APPENDIX", "line5263", "2000"}}}),
       {split("line5267")}},
      {"newcomer, line 5263 empty",
       "EPSSpouseIncome",
       concat({kMarried, {{"ID", "entry_month", "5"}, {"ID", "entry_day", "1"}, {"ID", "spouse_net_income", "5000"}}}),
       {split("line5263")}},
      {"newcomer, split adds up",
       "EPSSpouseIncome",
       concat({kMarried,
               {{"ID", "entry_month", "5"},
                {"ID", "entry_day", "1"},
                {"ID", "spouse_net_income", "5000"},
                {"APPENDIX", "line5263", "2000"},
                {"APPENDIX", "line5267", "3000"}}}),
       {}},
      {"newcomer, split short by 500",
       "EPSSpouseIncome",
       concat({kMarried,
               {{"ID", "entry_month", "5"},
                {"ID", "entry_day", "1"},
                {"ID", "spouse_net_income", "5000"},
                {"APPENDIX", "line5263", "2000"},
                {"APPENDIX", "line5267", "2500"}}}),
       {kSplitSum}},
      {"single with the nil answer and spouse lines on APPENDIX",
       "EPSSpouseIncome",
       concat({kSingle, {{"APPENDIX", "spouseNoIncome", "X"}, {"APPENDIX", "line5537", "50"}}}),
       {notApplying("spouseNoIncome", "9918"), notApplying("line5537", "5537")}},
      {"single with a spouse name and UCCB: one finding, on the name",
       "EPSSpouseIncome",
       concat({kSingle, {{"ID", "spouse_first_name", "Bo"}, {"ID", "spouse_UCCB", "100"}}}),
       {spouseData("spouse_first_name")}},
      {"a status change designates a spouse",
       "EPSSpouseIncome",
       concat({kSingle, {{"APPENDIX", "marriageChange", "X"}, {"ID", "spouse_net_income", "0"}}}),
       {kNil}},

      // Spouse's UCCB.
      {"married, single return, UCCB lines empty", "EPSSpouseUCCB", kMarried, {kUccb, kUccbRepayment}},
      {"married, UCCB lines entered as 0",
       "EPSSpouseUCCB",
       concat({kMarried, {{"ID", "spouse_UCCB", "0"}, {"ID", "spouse_UCCB_repayment", "0"}}}),
       {}},
      {"single", "EPSSpouseUCCB", kSingle, {}},
  };
}

TEST(ScheduleChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A new return for each row; ticks such as married and single would otherwise pile up from row
    // to row.
    ReviewEngine r;
    // Set before the first entry, so the entries and the check both run at the row's time.
    r.now = localTime(c.clock.y, c.clock.m, c.clock.d, c.clock.hh, c.clock.mm);
    // Entered strictly in the listed order, on which claimed() and family() rely to keep their
    // amounts from being recomputed.
    for (const Put& p : c.puts) {
      // The null field has to be tested before put() is called. It also means that a row lists
      // {"T4", nullptr} ahead of the T4 boxes, so the slip exists when box 71 is entered.
      if (!p.field)
        r.add(p.form);
      else
        r.put(p.form, p.field, p.text);
    }
    // Reports a mismatch and goes on, so one run shows all failing rows.
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

// A contradiction that the check settles itself: with a spouse income of 1200 it removes the nil
// tick and records nothing.
TEST(ScheduleChecks, ASpouseWithIncomeLosesTheNilIncomeAnswer) {
  ReviewEngine r;
  r.put("ID", "married", "X");
  r.put("ID", "spouse_net_income", "1200");
  r.put("APPENDIX", "spouseNoIncome", "X");
  // The form holding the tick is made the current one, so that clearing the tick concerns what is
  // on display.
  r.e.currForm = "APPENDIX";
  // Read after the entries, as they may cause redraws of their own; only those made during the
  // check should count.
  const int redraws = r.platform.restoreValueCalls;
  EXPECT_EQ(r.run("EPSSpouseIncome"), std::vector<std::string>{});
  // The empty text is the cleared tick box. It proves that the answer was removed, and not merely
  // left out of the findings.
  EXPECT_EQ(r.e.getText("spouseNoIncome", "APPENDIX"), "");
  // Asks for at least one more redraw and not for an exact number, so the test does not depend on
  // how many calls a refresh takes.
  EXPECT_GT(r.platform.restoreValueCalls, redraws);
}

// The counterpart of the married rows on a single return: once the spouse has a return of their
// own, neither the income nor the UCCB lines on ID are asked for.
TEST(ScheduleChecks, JointReturnsAskNothingOfTheSpouseLinesOnId) {
  ReviewEngine r;
  r.put("ID", "married", "X");
  r.e.addSpouseReturn();
  const auto findings = r.run("EPSSpouseIncome");
  // Counts this one message instead of asking for an empty list, so that other spouse-income
  // findings do not matter to the test.
  EXPECT_EQ(std::count(findings.begin(), findings.end(), kMissingIncome), 0);
  EXPECT_EQ(r.run("EPSSpouseUCCB"), std::vector<std::string>{});
}

}  // namespace
}  // namespace qbl::reviewtest
