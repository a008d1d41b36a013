// The deduction and credit line checks, one case per row: what the return
// holds, the check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include "standin_review.h"

namespace qbl::reviewtest {
namespace {

// For 2017 a birth year of 1952 gives 65 and passes, and 1953 gives 64 and is reported. With no
// birth year entered the check stays silent and doesn't take the person to be too young.
const std::string kOAS =
    "Error T4A(OAS)#0 box18: You entered line 113, Old Age Security pension (box 18 on the T4A(OAS) slip), but you "
    "are younger than 65 years old.";
const std::string kAnnuity =
    "Review APPENDIX#0 line9907: You have pension income on line 115 of T1. Please also enter any annuity income "
    "reported on line 115 on line 9907 of APPENDIX.";
const std::string k116 =
    "Error ID#0 spouse_SIN: You entered line 116, elected split-pension amount, on form T1. Please also enter SIN for "
    "your spouse on form ID.";
const std::string k210 =
    "Error ID#0 spouse_SIN: You entered line 210, deduction for elected split-pension amount, on form T1. Please also "
    "enter SIN for your spouse on form ID.";
// Equal amounts pass: 40,000 against 40,000 gives nothing, and 40,000.01 is reported.
const std::string k102 = "Error T1#0 line102: Line 102 on form T1 cannot be greater than line 101.";
const std::string k457 =
    "Review T1#0 line457: You do not qualify for GST/HST rebate on line 457 of form T1 if your employer is a listed "
    "financial institution.\nFix it if you are employed by a financial institution.";
const std::string k465 = "Error T1#0 line465: Line 465 can't be greater than line 484 (form T1).";
const std::string k326 =
    "Error APPENDIX#0 marriageChange: You entered spouse or common-law partner amount on schedule 2, but your marital "
    "status is not married or living common-law.\nYou must be married or living common-law at any time during 2017. "
    "Please complete the section Marital Status Change on form APPENDIX.";
// 22 children pass and 23 are reported. The two spaces before Please are part of the text
// compared.
const std::string k352 =
    "Error S1#0 line352: The return is not eligible to EFile since you are claiming more than 22 children on line 352 "
    "of form S1.  Please print out the tax return and mail it to CRA.";
const std::string k367 =
    "Review S1#0 line367: You and your spouse both claimed line 367 of S1. Please check if a child is claimed for the "
    "same tax credit on both your tax returns.";
const std::string k5112 =
    "Error S1#0 line307: The return is not eligible to EFile since you are claiming Canada Caregiver Amount (CCA) for "
    "more than 22 children on line 307 of form S1.  Please print out the tax return and mail it to CRA.";
// A birth year of 1999 gives 18 for 2017, which is not under 18 and is reported; 2000 gives 17 and
// passes. The rows that test the line limits use 2005, which keeps this finding out of them.
const std::string kAdult =
    "Error ID#0 DOB_year: You entered line 6834, 6835, 6836 or 6837 on form T1206, but you are not under 18 years on "
    "Dec. 31, 2017";
const std::string k6834Over6835 = "Error T1206#0 line6834: Line 6834 on form T1206 can't be greater than line 6835.";
const std::string k6834OverS4 =
    "Error T1206#0 line6834: Line 6834 on form T1206 can't be greater than line 180 on form S4.";
const std::string k6835OverS4 =
    "Error T1206#0 line6835: Line 6835 on form T1206 can't be greater than line 120 on form S4.";
// The logging tax is held under the logging income (a loss leaves none).
const std::string kBCLogging =
    "Review APPENDIX#0 BCLoggingTax: British Columbia logging tax (APPENDIX): 1,000.01 entered, 1,000.00 used. BC "
    "logging tax can't exceed BC logging income.";
// An income of -100 gives a limit of 0.00, not a negative one, so none of the 10 entered is used.
// The same loss with no tax entered records nothing. The amounts are compared as printed, with two
// decimals and, for BC, a comma in the thousands.
const std::string kQCLogging =
    "Review APPENDIX#0 QCLoggingTax: Quebec logging tax (APPENDIX): 10.00 entered, 0.00 used. QC logging tax can't "
    "exceed QC logging income.";

// The field is where the finding is tagged, and questions is the list just as the text prints it.
// With c answered no, c and d drop out and the list reads a, b, e and f. Question a is still open
// there, so the tag stays at part3a_yes.
std::string reserveYear(const char* field, const char* questions) {
  return std::string("Review T657#0 ") + field +
         ": The capital gains deduction on the reserves of form T2017 depends on the year the property was "
         "disposed of (questions " +
         questions +
         " of Part 3 of form T657). Answer each question of Part 3: yes for the year of each disposition, no for "
         "the others. Until then the deduction is the least those years give.";
}

// In the T657 rows the line filled on T2017 decides: 6701 or 6708 brings the questions up, 6702 by
// itself doesn't, and 6685 beside 6708 doesn't take them away. The 360,000 of earlier deductions
// in chart2_line_a leaves the finding as it is.
std::vector<CheckCase> cases() {
  return {
      {"OAS at 65", "EPSF113", {{"ID", "DOB_year", "1952"}, {"T1", "line113", "6900"}}, {}},
      {"OAS at 64", "EPSF113", {{"ID", "DOB_year", "1953"}, {"T1", "line113", "6900"}}, {kOAS}},
      {"OAS without a birth year", "EPSF113", {{"T1", "line113", "6900"}}, {}},

      {"pension without the annuity line", "EPSF115", {{"T1", "line115", "12000"}}, {kAnnuity}},
      {"pension with the annuity line", "EPSF115", {{"T1", "line115", "12000"}, {"APPENDIX", "line9907", "2000"}}, {}},

      {"split pension received without the spouse's SIN", "EPSF116", {{"T1", "line116", "5000"}}, {k116}},
      {"split pension received with the spouse's SIN",
       "EPSF116",
       {{"ID", "spouse_SIN", "046454286"}, {"T1", "line116", "5000"}},
       {}},
      {"split pension deducted without the spouse's SIN", "EPSF210", {{"T1", "line210", "5000"}}, {k210}},
      {"split pension deducted with the spouse's SIN",
       "EPSF210",
       {{"ID", "spouse_SIN", "046454286"}, {"T1", "line210", "5000"}},
       {}},

      {"commissions equal to line 101", "EPSF102", {{"T1", "line101", "40000"}, {"T1", "line102", "40000"}}, {}},
      {"commissions a cent over line 101",
       "EPSF102",
       {{"T1", "line101", "40000"}, {"T1", "line102", "40000.01"}},
       {k102}},

      {"GST/HST rebate", "EPSF457", {{"T1", "line457", "120"}}, {k457}},

      {"Ontario fund over the refund",
       "EPSF465",
       {{"ID", "dec31_province", "ON"}, {"T1", "ON_fund1", "50"}, {"T1", "line465", "60"}},
       {k465}},
      {"Ontario fund equal to the refund",
       "EPSF465",
       {{"ID", "dec31_province", "ON"}, {"T1", "ON_fund1", "60"}, {"T1", "line465", "60"}},
       {}},
      {"the fund line read outside Ontario",
       "EPSF465",
       {{"ID", "dec31_province", "BC"}, {"T1", "ON_fund1", "50"}, {"T1", "line465", "60"}},
       {}},

      {"spouse amount on S2 without line 326", "EPSF326", {{"S2", "line10", "1000"}, {"S1", "line326", ""}}, {k326}},
      {"spouse amount on S2 with line 326", "EPSF326", {{"S2", "line10", "1000"}, {"S1", "line326", "1000"}}, {}},
      {"spouse amount on S2, separated 90 days",
       "EPSF326",
       {{"APPENDIX", "90DaySeparation", "X"}, {"S2", "line10", "1000"}, {"S1", "line326", ""}},
       {}},

      {"22 infirm children", "EPSF352", {{"S1", "line352", "22"}}, {}},
      {"23 infirm children", "EPSF352", {{"S1", "line352", "23"}}, {k352}},
      {"22 caregiver dependants", "EPSF5112", {{"S5", "line5112", "22"}}, {}},
      {"23 caregiver dependants", "EPSF5112", {{"S5", "line5112", "23"}}, {k5112}},

      {"line 367 on a single return", "EPSF367", {{"S1", "line367", "2150"}}, {}},
      {"line 367 claimed by one spouse", "EPSF367", {{"S1", "line367", "2150"}}, {}, true},
      {"line 367 claimed by both spouses",
       "EPSF367",
       {{"S1", "line367", "2150"}, {"S1", "line367", "2150", 0, 1}},
       {k367},
       true},

      {"split income of a person born in 1999",
       "EPST1206",
       {{"ID", "DOB_year", "1999"}, {"T1206", "line6836", "100"}},
       {kAdult}},
      {"split income of a person born in 2000",
       "EPST1206",
       {{"ID", "DOB_year", "2000"}, {"T1206", "line6837", "100"}},
       {}},
      {"line 6834 over line 6835 and S4 line 180",
       "EPST1206",
       {{"ID", "DOB_year", "2005"},
        {"T1206", "line6834", "300"},
        {"T1206", "line6835", "200"},
        {"S4", "line120", "500"}},
       {k6834Over6835, k6834OverS4}},
      {"line 6835 over S4 line 120",
       "EPST1206",
       {{"ID", "DOB_year", "2005"},
        {"S4", "line180", "300"},
        {"S4", "line120", "300"},
        {"T1206", "line6834", "300"},
        {"T1206", "line6835", "300.01"}},
       {k6835OverS4}},

      {"BC logging tax over its income",
       "EPSHeld",
       {{"APPENDIX", "BCLoggingIncome", "1000"}, {"APPENDIX", "BCLoggingTax", "1000.01"}},
       {kBCLogging}},
      {"QC logging tax over a logging loss",
       "EPSHeld",
       {{"APPENDIX", "QCLoggingIncome", "-100"}, {"APPENDIX", "QCLoggingTax", "10"}},
       {kQCLogging}},
      {"no logging tax against a logging loss", "EPSHeld", {{"APPENDIX", "BCLoggingIncome", "-100"}}, {}},

      // T657 as a new return has it (questions a to f unanswered): while
      // T2017 holds a reserve of an earlier period, the review asks them all.
      {"a farm reserve, no question answered", "EPST657", {{"T2017"}, {"T2017", "line6701", "900000"}},
       {reserveYear("part3a_yes", "a, b, c, d, e and f")}},
      // Row A: farm or fishing property disposed of to a child.
      {"a reserve on row A, no question answered", "EPST657", {{"T2017"}, {"T2017", "line6708", "100000"}},
       {reserveYear("part3a_yes", "a, b, c, d, e and f")}},
      {"a reserve on row A with earlier deductions, no question answered",
       "EPST657",
       {{"T2017"}, {"T2017", "line6708", "100000"}, {"T657", "chart2_line_a", "360000"}},
       {reserveYear("part3a_yes", "a, b, c, d, e and f")}},
      // Only the questions left unanswered are asked, and not d once c is
      // answered no: part d can't be completed without part c.
      {"a farm reserve, question c answered no",
       "EPST657",
       {{"T2017"}, {"T2017", "line6701", "900000"}, {"T657", "part3c_yes", ""}, {"T657", "part3c_no", "X"}},
       {reserveYear("part3a_yes", "a, b, e and f")}},
      // Row A can only hold a reserve of an earlier period: its year is asked
      // beside a reserve claimed on a disposition of 2017 (row D below 0).
      {"a reserve of row A beside one claimed on a disposition of 2017",
       "EPST657",
       {{"T2017"}, {"T2017", "line6708", "100000"}, {"T2017", "line6685", "100000"}},
       {reserveYear("part3a_yes", "a, b, c, d, e and f")}},
      // A reserve claimed on a disposition of 2017 alone is no earlier period's.
      {"a reserve claimed on a disposition of 2017", "EPST657", {{"T2017"}, {"T2017", "line6702", "300000"}}, {}},
  };
}

// Each row names its own check and its whole return, so rows can be added or moved without
// touching the others; only the order of findings within a row matters.
TEST(DeductionChecks, EachCaseRecordsItsFindingsInOrder) { runCases(cases()); }

}  // namespace
}  // namespace qbl::reviewtest
