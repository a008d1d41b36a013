// The T1 line checks, one case per row: what the return holds, the check sent
// alone, and the findings it records in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin_review.h"

namespace qbl::reviewtest {
namespace {

// Expected findings are written as one string: the severity, the form with its copy counted from
// 0, the field, then the message. The two RC383 rows set the limit: 100 + 50 passes against 150,
// and the same 150 is reported against 149.99.
const std::string kRC383 =
    "Error RC383#0 line5883: Sum of lines 5883 and 5897 can't be greater than line 5882 on form RC383.";
// The finding names copy 0 although the claims are spread over eleven copies, because the limit is
// on their number and not on one dependant. Ten copies pass and the eleventh brings it.
const std::string k318 =
    "Error S5A#0 chart2_amount318: You cannot make a claim on line 318 for more than 10 dependants.";
const std::string k220 = "Error T1#0 line220: Line 220 of form T1 can't be greater than line 230.";
const std::string k244 = "Error T1#0 line244: Line 244 of form T1 can't be greater than line 101.";
const std::string k253 =
    "Review T1#0 line253: Net capital losses of other years (line 253 of form T1) can't be greater than current year "
    "taxable capital gains (line 127 of form T1) unless you have a pre-1986 capital loss balance.";
// The finding points at the yes box, but an X in either box answers the question and clears it. An
// empty return therefore always brings it, which the full review test below relies on.
const std::string k266 =
    "Error T1#0 foreign_property_yes: Did you own or hold foreign property at any time in this tax year with a total "
    "cost of more than CAN$100,000?";
// The amount is entered on T1, while the finding leads to the APPENDIX field where its details
// belong.
const std::string k232 =
    "Review APPENDIX#0 line232_11: You entered line 232, other deductions. Check all the fields on form APPENDIX "
    "related to field 232.";
const std::string k141 =
    "Error LOSS#0 restrictFarm_thisyear: Restricted farm loss of previous years on form LOSS, cannot exceed line 141 "
    "on form T1, net farming income.";
std::string pension(const char* at) {
  return std::string("Review ") + at +
         ": You entered line 207 (form T1), registered pension plan deduction.\nConfirm you have no pension "
         "adjustment on line 206.\n(From box 52 of T4 slips and box 034 of T4A slips)";
}
std::string t936(const char* field) {
  return std::string("Review T936#0 ") + field +
         ": You entered line 130, other income. If the income includes a recovery of exploration and development "
         "expenses (Field 6811 of Form T936) or other property income (Field 6810 of form T936), form T936 should be "
         "completed.";
}
const std::string kNoLossConfirmed =
    "Error APPENDIX#0 limitPartnerLoss: You entered line 122, net partnership income, or line 126, net rental "
    "income.\nConfirm that you have no Limited Partnership Loss Available for Carryforward (Box 108 of form T5013).";
// The reverse case, a loss with neither income line. One finding is expected even when two forms
// hold a loss: T5013_ and T5013 are both named ahead of T5013A_. A loss on the second T5013_ copy
// is still reported at copy 0, and one on a T5013 slip at add_box1_num rather than at box 108.
std::string lossWithoutIncome(const char* at) {
  return std::string("Error ") + at +
         ": You entered Limited Partnership Loss Available for Carryforward (Box 108 of form T5013).\nEnter line "
         "122, net partnership income, or line 126, net rental income.";
}
// An entered 0 counts as an answer and an empty field does not, so the check has to tell the two
// apart instead of reading both as the number 0.
const std::string kHBP =
    "Error CARRY#0 HBPRepay: You entered line 129, RRSP income. Please enter your Home Buyer's Plan (HBP) repayment "
    "amount (income inclusion) on form CARRY.\nIf you don't have HBP repayment amount, enter 0.";
// Asked separately from the HBP amount and expected after it: answering one repayment leaves the
// other finding in place.
const std::string kLLP =
    "Error CARRY#0 LLPRepay: You entered line 129, RRSP income. Please enter your Lifelong Learning Plan (LLP) "
    "repayment amount (income inclusion) on form CARRY.\nIf you don't have LLP repayment amount, enter 0.";
// The number counts dependants from 1, as the message shows it, while the finding's copy counts
// from 0: dependant(3) expects S5A#2 in front and (3) in the text.
std::string dependant(int n) {
  return "Error S5A#" + std::to_string(n - 1) +
         " chart2_net_income: You claimed line 305, amount for an eligible dependant, on form S5A (" +
         std::to_string(n) + "). Please enter net income of the dependant. If the dependant has no income, enter 0.";
}

// Line 318 claimed on that many S5A copies.
std::vector<Put> disabilityTransfers(int count) {
  std::vector<Put> out;
  for (int i = 0; i < count; ++i) {
    // An entry with a form alone adds a copy. It must come before the amount, which is addressed
    // to copy i and needs that copy to be there.
    out.push_back({"S5A"});
    out.push_back({"S5A", "chart2_amount318", "1000", i});
  }
  return out;
}

// A row gives its name, the check to send, the entries in the order they are made, and the
// findings expected. An empty last list means that the check must stay silent. Limits come in
// pairs, one row exactly at the limit and one just over it, so that a change from "greater" to
// "greater or equal" shows up. Copies are added before entries that address them by index; the
// "switched off" row leaves the copy out on purpose.
std::vector<CheckCase> cases() {
  return {
      {"RC383 sum equal to line 5882",
       "EPSRC383",
       {{"RC383", "line5882", "150"}, {"RC383", "line5883", "100"}, {"RC383", "line5897", "50"}},
       {}},
      {"RC383 sum a cent over line 5882",
       "EPSRC383",
       {{"RC383", "line5882", "149.99"}, {"RC383", "line5883", "100"}, {"RC383", "line5897", "50"}},
       {kRC383}},

      {"line 318 on ten dependants", "EPSF318", disabilityTransfers(10), {}},
      {"line 318 on eleven dependants", "EPSF318", disabilityTransfers(11), {k318}},

      {"line 220 equal to line 230", "EPSF220", {{"T1", "line230", "500"}, {"T1", "line220", "500"}}, {}},
      {"line 220 over line 230", "EPSF220", {{"T1", "line230", "500"}, {"T1", "line220", "500.01"}}, {k220}},
      {"line 244 equal to line 101", "EPSF244", {{"T1", "line101", "900"}, {"T1", "line244", "900"}}, {}},
      {"line 244 over line 101", "EPSF244", {{"T1", "line101", "900"}, {"T1", "line244", "901"}}, {k244}},
      {"line 253 equal to line 127", "EPSF253", {{"T1", "line127", "300"}, {"T1", "line253", "300"}}, {}},
      {"line 253 over line 127", "EPSF253", {{"T1", "line127", "300"}, {"T1", "line253", "300.01"}}, {k253}},

      {"neither foreign-property box", "EPSF266", {}, {k266}},
      {"foreign property: no", "EPSF266", {{"T1", "foreign_property_no", "X"}}, {}},
      {"foreign property: yes", "EPSF266", {{"T1", "foreign_property_yes", "X"}}, {}},

      {"other deductions", "EPSF232", {{"T1", "line232", "100"}}, {k232}},
      {"no other deductions", "EPSF232", {}, {}},

      {"restricted farm loss equal to line 141",
       "EPSF141",
       {{"T1", "line141", "500"}, {"LOSS", "restrictFarm_amount1", "500"}, {"LOSS", "restrictFarm_thisyear", "500"}},
       {}},
      {"restricted farm loss over line 141",
       "EPSF141",
       {{"T1", "line141", "500"}, {"LOSS", "restrictFarm_amount1", "500.01"}, {"LOSS", "restrictFarm_thisyear", "500.01"}},
       {k141}},
      {"no restricted farm loss against a farming loss", "EPSF141", {{"T1", "line141", "-500"}}, {}},
      {"restricted farm loss against a farming loss",
       "EPSF141",
       {{"T1", "line141", "-500"}, {"LOSS", "restrictFarm_amount1", "100"}, {"LOSS", "restrictFarm_thisyear", "100"}},
       {k141}},

      {"RPP deduction without a pension adjustment or T4",
       "EPSF9922",
       {{"T1", "line207", "1000"}},
       {pension("T1#0 line206")}},
      {"RPP deduction with box 20 on the second T4",
       "EPSF9922",
       {{"T4"}, {"T4"}, {"T4", "box20", "1000", 1}, {"T1", "line207", "1000"}},
       {pension("T4#0 box52")}},
      {"RPP deduction with a pension adjustment",
       "EPSF9922",
       {{"T1", "line207", "1000"}, {"T1", "line206", "5000"}},
       {}},

      {"other income, T936 empty", "EPST936", {{"T1", "line130", "100"}}, {t936("line6811")}},
      {"other income, line 6811 only",
       "EPST936",
       {{"T1", "line130", "100"}, {"T936", "line6811", "50"}},
       {t936("line6810")}},
      {"other income, line 6810 only",
       "EPST936",
       {{"T1", "line130", "100"}, {"T936", "line6810", "50"}},
       {t936("line6811")}},
      {"other income, T936 complete",
       "EPST936",
       {{"T1", "line130", "100"}, {"T936", "line6811", "50"}, {"T936", "line6810", "50"}},
       {}},
      {"T936 without other income", "EPST936", {{"T936", "line6811", "50"}}, {}},

      {"rental income, no loss, not confirmed", "EPSF5354", {{"T1", "line126", "1200"}}, {kNoLossConfirmed}},
      {"partnership income, no loss, confirmed",
       "EPSF5354",
       {{"T1", "line122", "800"}, {"APPENDIX", "limitPartnerLoss", "X"}},
       {}},
      {"income and a loss", "EPSF5354", {{"T1", "line122", "800"}, {"T5013_"}, {"T5013_", "box24", "300"}}, {}},
      {"loss on the second T5013 statement, no income",
       "EPSF5354",
       {{"T5013_"}, {"T5013_"}, {"T5013_", "box24", "300", 1}, {"T5013A_"}, {"T5013A_", "box24", "100"}},
       {lossWithoutIncome("T5013_#0 box24")}},
      {"loss on a T5013 slip leads to its codes",
       "EPSF5354",
       {{"T5013"}, {"T5013", "box108", "300"}, {"T5013A_"}, {"T5013A_", "box24", "100"}},
       {lossWithoutIncome("T5013#0 add_box1_num")}},
      {"loss on a tax-shelter statement only",
       "EPSF5354",
       {{"T5013A_"}, {"T5013A_", "box24", "100"}},
       {lossWithoutIncome("T5013A_#0 box24")}},

      {"RRSP income, no repayments entered", "EPSF129", {{"T1", "line129", "2000"}}, {kHBP, kLLP}},
      {"RRSP income, HBP repayment 0 entered",
       "EPSF129",
       {{"T1", "line129", "2000"}, {"CARRY", "HBPRepay", "0"}},
       {kLLP}},
      {"RRSP income, both repayments 0 entered",
       "EPSF129",
       {{"T1", "line129", "2000"}, {"CARRY", "HBPRepay", "0"}, {"CARRY", "LLPRepay", "0"}},
       {}},
      {"repayments empty without RRSP income", "EPSF129", {}, {}},

      {"eligible dependant with a net income of 0",
       "EPSF305",
       {{"S5A"}, {"S5A", "chart2_net_income", "0"}, {"S5A", "chart2_claim305", "X"}},
       {}},
      {"third dependant claimed without a net income",
       "EPSF305",
       {{"S5A"},
        {"S5A"},
        {"S5A"},
        {"S5A", "chart2_net_income", "0", 0},
        {"S5A", "chart2_claim305", "X", 0},
        {"S5A", "chart2_claim305", "X", 2}},
       {dependant(3)}},
      {"S5A switched off", "EPSF305", {{"S5A", "chart2_claim305", "X"}}, {}},
      {"line 306 has no rule", "EPSF306", {{"S5A"}, {"S5A", "chart2_claim305", "X"}}, {}},
  };
}

// A new case needs no test of its own, just a row in cases(). Where a row expects several
// findings, their order matters, as with the HBP and LLP pair.
TEST(T1LineChecks, EachCaseRecordsItsFindingsInOrder) { runCases(cases()); }

// The menu's review sends these checks through its chains: the main chain and,
// for the restricted farm loss, the e-file chain after it.
TEST(T1LineChecks, TheFullReviewFindsThemInBothChains) {
  StandInReview r;
  r.put("ID", "married", "X");
  r.put("ID", "DOB_year", "1980");
  r.put("ID", "DOB_month", "1");
  r.put("ID", "DOB_day", "1");
  r.put("ID", "dec31_province", "ON");
  // Together with the farm loss below, this sets up two of the findings; the third comes from
  // leaving both foreign property boxes empty.
  r.put("T1", "line232", "100");
  r.put("LOSS", "restrictFarm_amount1", "100");  // the loss of another year the claim is held within
  r.put("LOSS", "restrictFarm_thisyear", "100");
  r.book.review_return();
  std::vector<std::string> got;
  // Rows are turned into the same one-line form as the constants above, so both tests can share
  // the expected texts.
  for (const auto& row : r.book.rows()) got.push_back(ReviewEngine::line(r.book.itemOf(row)));
  // The full review may record other findings for so sparse a return, so the test asks that these
  // three be present and leaves their order and the total open.
  EXPECT_THAT(got, ::testing::Contains(k266));
  EXPECT_THAT(got, ::testing::Contains(k232));
  EXPECT_THAT(got, ::testing::Contains(k141));
}

}  // namespace
}  // namespace qbl::reviewtest
