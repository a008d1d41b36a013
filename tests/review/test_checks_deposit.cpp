// The direct-deposit, pension-splitting and foreign-plan checks, one case per
// row: what the return holds, the check sent alone, and the findings it
// records in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra_forms_review.h"

namespace qbl::reviewtest {
namespace {

// Gives all the names one type, FT_MONEY, in the order listed, so a form with a field of another
// type, such as T1005, has to spell out its definitions itself.
std::vector<FieldDef> money(std::initializer_list<const char*> names) {
  std::vector<FieldDef> out;
  for (const char* n : names) out.push_back({n, FT_MONEY});
  return out;
}

// The lambda runs once, on the first call, and later calls return the same object, so the
// reference stays valid for the tests that use it.
const FormDefs& depositForms() {
  static const FormDefs forms = [] {
    FormDefs m;
    m["T1032"] = money({"lineF", "lineG", "lineK", "lineN", "line5344", "line6802", "line6803", "line6804",
                        "line6805", "line6806"});
    // line6084 is a two-digit year, which is why the rows put "07" or "17" and not a full year.
    m["T1005"] = {{"line6084", FT_YEAR2}, {"line6087", FT_MONEY}, {"line6088", FT_MONEY}};
    m["T4164"] = money({"line6132"});
    m["RC267"] = money({"line5122", "line5123", "line5124"});
    // The four part2 fields listed here are also named in the test below as keeping an entered 0;
    // renaming one means renaming it there and in the rows too.
    m["RC268"] = money({"part1_line7", "line5123", "line5125", "part2_line2", "part2_line3_1", "part2_line4",
                        "part2_line5_1"});
    m["RC269"] = money({"partA_line7", "partB_line8", "line5118", "line5119", "line5120", "line5121", "line5122",
                        "line5123"});
    return m;
  }();
  return forms;
}

// The place is the form, "#", the copy index counted from 0, a space and the field, for instance
// "T1-DD#0 line460". The text has to match the recorded message to the letter, line breaks
// included.
std::string error(const std::string& at, const std::string& text) { return "Error " + at + ": " + text; }

const std::string k463Must = "You entered line 463 on form T1-DD. You must also enter lines 460, 461 and 462.";
const std::string k463Not = "You entered line 463 on form T1-DD. You can't enter lines 471, 472 and 473.";
const std::string k491Must = "You entered line 491 on form T1-DD. You must also enter lines 460, 461 and 462.";
// With 491 and 492 both ticked, each rules out the other: this text lands on
// line492_same_CCTB_account and k492Not on line491_same_GST_account.
const std::string k491Not = "You entered line 491 on form T1-DD. You can't enter lines 492, 493, 494 and 495.";
const std::string k492Must = "You entered line 492 on form T1-DD. You must also enter lines 471, 472 and 473.";
const std::string k492Not = "You entered line 492 on form T1-DD. You can't enter lines 491, 493, 494 and 495.";

// Wording for a return reviewed alone; kSplitJoint takes its place for a couple. Both are Review
// items, so error() cannot build them.
const std::string kSplitSingle = "Review T1032#0 lineG: You have pension income in this tax year. Please check if "
                                 "you can split pension amount to your spouse.";
// The row that expects it puts the pension income on the spouse's side alone, so the spouse's
// income is enough to raise it.
const std::string kSplitJoint =
    "Review T1032#0 lineG: You and/or your spouse have pension income in this tax year. Please check if either of "
    "you can split pension amount to the other person.";
const std::string kGOverF = "Error T1032#0 lineG: Line G of T1032 can't exceed line F.";
// Points at APPENDIX, where the change of status is declared, and not at T1032, where the split is
// claimed. Ticking marriageChange and marriedThisYear does not clear it; the row that clears it
// has commonLawThisYear and No90DaySeparation ticked as well as marriageChange.
const std::string kNotMarried = error(
    "APPENDIX#0 marriageChange",
    "Your marital status is NOT married or living common law on form ID. To claim joint election to split pension "
    "income on form T1032, you need to make following selections on form APPENDIX (if applicable). Otherwise, you "
    "can't make the claim.\n1. Marital status change in this tax year.\n2. Marital status in this tax year (if "
    "different than Dec. 31) to be married or living common law.\n3. You are not separated (because of a breakdown "
    "in the relationship) or widowed for a period of 90 days or more that included December 31 of this tax year.");
const std::string k6804 = error(
    "T1032#0 line6804",
    "Line 6804 of T1032 can't be equal to or greater than the sum of lines 6802 and 6806.\nPlease check slips T4A, "
    "T4RIF and T4RSP to make sure income tax is not equal to or greater than pension income on the slips.");
const std::string k116and210 = "Error T1#0 line116: You can't claim both line 116 and line 210 on form T1.";
const std::string k6803Change = error("APPENDIX#0 marriageChange",
                                      "You have claimed line 6803 on form T1032. Please designate your marital status "
                                      "change details on form APPENDIX.\nIf your marital status does not change in "
                                      "2017, remove line 6803.");
const std::string k6803Missing = error("T1032#0 line6803",
                                       "You have designated marital status change on form APPENIX. Please enter line "
                                       "6803 on form T1032.");
const std::string k6806 = error(
    "T1032#0 line6806", "Line 6802 on form T1032 is 0. Line 6806 on form T1032 can't be greater than line 130 of form T1.");
// The rows of cases() do not expect it, because it depends on the clock; the second test sets one.
const std::string kLate =
    "Error T1032#0 lineG: You can't claim T1032 after 3 calendar years after the filing due date of the return.";

const std::string k6088 = error("T1005#0 line6088",
                                "To claim line 6088 of form T1005, you must also enter line 6084 and 6087 of form T1005.");
// Placed on line6084 even where the empty line is 6087, as in the row that enters a year without
// the amount.
const std::string kPair = error("T1005#0 line6084",
                                "To claim line 6084 of form T1005, you must also enter line 6087 of form T1005 and "
                                "vice versa.");
// The rows are for tax year 2017, so the window runs from 2007 to 2017: "07" and "17" pass, "06"
// and "18" fail. They also fill in line6087, which keeps kPair out of the list.
const std::string kYear = error("T1005#0 line6084",
                                "The entry at field 6084 cannot be:\ni. Prior to 2007\nii. Greater than the current "
                                "tax year\niii. More than 10 years before the current tax year\niv. Prior to the "
                                "current tax year if an entry at field 6084 was made in any previous tax years.");
const std::string kT4164 = error("T4164#0 line6132",
                                 "To claim line 6132 of form T4164, you must have farming income on line 141 of form T1.");
// The Error sits on copy 0 although, in the row that expects it, slips 0 and 2 are designated and
// copy 1 is the one left out.
const std::string kRC62 = error("RC62#0 designation", "Please make designation on all RC62 slips, or none of them");
const std::string k267Pair = error("RC267#0 line5122",
                                   "You claim line 5122 but do not claim line 5124 on form RC267, or vice versa.");
const std::string k267From5123 = error("RC267#0 line5124",
                                       "You claim line 5123 but do not claim line 5124 on form RC267.");
const std::string k268From5123 = error("RC268#0 line5125",
                                       "You claim line 5123 but do not claim line 5125 on form RC268.");
// An entered 0 counts as an answer: 10 on line5125 is reported by itself, but not with "0" in
// part2_line4.
const std::string k268Part2 = error("RC268#0 line5123",
                                    "You have entered line 5125 on form RC268. Please also enter applicable line(s) "
                                    "related to calculation of line 5123 on form RC268. Enter 0 if an amount is zero.");
const std::string k269Pair = error("RC269#0 line5118",
                                   "You claim line 5118 but do not claim line 5119 on form RC269, or vice versa. "
                                   "Please claim both lines.");
const std::string k269Over = error("RC269#0 line5119", "Line 5119 cannot be greater than line 5118 on form RC269.");
const std::string k269Over5120 = error("RC269#0 line5122",
                                       "Line 5119 is greater than line 5120 on form RC269. You must enter line 5122 "
                                       "on form RC269.");
const std::string k269From5121 = error("RC269#0 line5122",
                                       "You have entered line 5121 on form RC269. You must also enter line 5122 on "
                                       "form RC269.");
const std::string k269From5122 = error("RC269#0 line5122",
                                       "You have entered line 5122 on form RC269. You must also enter line 5119 or "
                                       "line 5121 on form RC269.");
const std::string k269From5123 = error("RC269#0 line5123",
                                       "You have entered line 5123 on form RC269. You must also enter line 5119 or "
                                       "line 5121 on form RC269.");
// The form passed in is the one expected to carry the Error. With RC267 and RC269 both in use the
// row expects a single Error, on RC269.
std::string oneOfThree(const char* form) {
  return error(std::string(form) + "#0 line5123", "You can only use one of the three forms: RC267, RC268, RC269.");
}

// Takes the slips into use first and marks some of them afterwards, so a slip can exist without a
// designation. rc62(3, {0, 2}) gives five puts: three bare slips, then "X" on copies 0 and 2. The
// indexes must lie below copies, or they name a slip that the first loop did not add.
std::vector<Put> rc62(int copies, std::initializer_list<int> designated) {
  std::vector<Put> out;
  for (int i = 0; i < copies; ++i) out.push_back({"RC62"});
  for (int i : designated) out.push_back({"RC62", "designation", "X", i});
  return out;
}

// A row ends with a flag that is true for a couple and left out for a single return. A Put reads
// form, field, text, copy index and person, so the final 1 in {"WS", "line314_lineA", "2000", 0,
// 1} means the spouse.
std::vector<CheckCase> cases() {
  // A Put holding a form name alone takes the form into use without a value. The first row leaves
  // it out and expects the check to stay silent.
  const Put dd = {"T1-DD"};
  // An empty list of findings is an expectation too: the check must record nothing. Several rows
  // stand a cent apart around a limit, such as 1000.01 on line G against 1000 on line F. A new row
  // must also satisfy the other conditions of its check, as the married tick does for many
  // splitting rows, or their findings join the list.
  return {
      {"T1-DD switched off", "EPST1_DD", {}, {}},
      {"line 463 with line 461 only", "EPST1_DD",
       {dd, {"T1-DD", "line463_same_account", "X"}, {"T1-DD", "line461", "00123"}},
       {error("T1-DD#0 line460", k463Must)}},
      {"line 463 with line 462 empty and a line 472", "EPST1_DD",
       {dd, {"T1-DD", "line463_same_account", "X"}, {"T1-DD", "line460", "1"}, {"T1-DD", "line461", "2"},
        {"T1-DD", "line472", "3"}},
       {error("T1-DD#0 line462", k463Must), error("T1-DD#0 line472", k463Not)}},
      {"line 463 complete", "EPST1_DD",
       {dd, {"T1-DD", "line463_same_account", "X"}, {"T1-DD", "line460", "1"}, {"T1-DD", "line461", "2"},
        {"T1-DD", "line462", "3"}},
       {}},
      {"lines 491 and 492 both ticked", "EPST1_DD",
       {dd, {"T1-DD", "line491_same_GST_account", "X"}, {"T1-DD", "line492_same_CCTB_account", "X"},
        {"T1-DD", "line460", "1"}, {"T1-DD", "line461", "2"}, {"T1-DD", "line462", "3"}},
       {error("T1-DD#0 line492_same_CCTB_account", k491Not), error("T1-DD#0 line471", k492Must),
        error("T1-DD#0 line491_same_GST_account", k492Not)}},
      {"line 492 with its accounts and line 494", "EPST1_DD",
       {dd, {"T1-DD", "line492_same_CCTB_account", "X"}, {"T1-DD", "line471", "1"}, {"T1-DD", "line472", "2"},
        {"T1-DD", "line473", "3"}, {"T1-DD", "line494", "4"}},
       {error("T1-DD#0 line494", k492Not)}},
      {"line 491 without accounts", "EPST1_DD", {dd, {"T1-DD", "line491_same_GST_account", "X"}},
       {error("T1-DD#0 line460", k491Must)}},

      {"single, married, pension income, no split", "EPST1032",
       {{"ID", "married", "X"}, {"WS", "line314_lineA", "2000"}}, {kSplitSingle}},
      {"single, unmarried, pension income", "EPST1032", {{"WS", "line314_lineA", "2000"}}, {}},
      {"couple, the spouse's pension income", "EPST1032",
       {{"ID", "married", "X"}, {"WS", "line314_lineA", "2000", 0, 1}}, {kSplitJoint}, true},
      {"couple, the spouse already splits", "EPST1032",
       {{"ID", "married", "X"}, {"WS", "line314_lineA", "2000"}, {"T1032", "lineG", "500", 0, 1},
        {"T1032", "lineF", "1000", 0, 1}},
       {}, true},
      {"line G over line F", "EPST1032",
       {{"ID", "married", "X"}, {"T1032", "lineF", "1000"}, {"T1032", "lineG", "1000.01"}}, {kGOverF}},
      {"split while single, the change not fully shown", "EPST1032",
       {{"T1032", "lineF", "1000"}, {"T1032", "lineG", "500"}, {"T1032", "line6803", "1"},
        {"APPENDIX", "marriageChange", "X"}, {"APPENDIX", "marriedThisYear", "X"}, {"APPENDIX", "line5773", "1"}},
       {kNotMarried}},
      {"split while single, the change shown", "EPST1032",
       {{"T1032", "lineF", "1000"}, {"T1032", "lineG", "500"}, {"T1032", "line6803", "1"},
        {"APPENDIX", "marriageChange", "X"}, {"APPENDIX", "commonLawThisYear", "X"},
        {"APPENDIX", "No90DaySeparation", "X"}, {"APPENDIX", "line5773", "1"}},
       {}},
      {"tax withheld equal to the pension", "EPST1032",
       {{"T1032", "line6802", "600"}, {"T1032", "line6806", "400"}, {"T1032", "line6804", "1000"}}, {k6804}},
      {"tax withheld a cent under the pension", "EPST1032",
       {{"T1032", "line6802", "600"}, {"T1032", "line6806", "400"}, {"T1032", "line6804", "999.99"}}, {}},
      {"lines 116 and 210", "EPST1032", {{"T1", "line116", "100"}, {"T1", "line210", "100"}}, {k116and210}},
      {"line 6803 while unmarried without the change details", "EPST1032", {{"T1032", "line6803", "1"}},
       {k6803Change}},
      {"line 6803 while married with a spouse amount", "EPST1032",
       {{"ID", "married", "X"}, {"S1", "line303", "11000"}, {"T1032", "line6803", "1"}}, {}},
      {"line 6803 while married with no spouse amount", "EPST1032",
       {{"ID", "married", "X"}, {"T1032", "line6803", "1"}, {"APPENDIX", "line5773", "0"}}, {k6803Change}},
      {"a change shown without line 6803", "EPST1032",
       {{"ID", "married", "X"}, {"T1032", "lineF", "900"}, {"T1032", "lineG", "500"},
        {"APPENDIX", "marriageChange", "X"}},
       {k6803Missing}},
      {"line 6806 over line 130 with no line 6802", "EPST1032",
       {{"ID", "married", "X"}, {"T1032", "lineF", "900"}, {"T1032", "lineG", "500"}, {"T1032", "line6806", "300"},
        {"T1", "line130", "299.99"}},
       {k6806}},
      {"line 6806 equal to line 130", "EPST1032",
       {{"ID", "married", "X"}, {"T1032", "lineF", "900"}, {"T1032", "lineG", "500"}, {"T1032", "line6806", "300"},
        {"T1", "line130", "300"}},
       {}},

      {"T1005 line 6088 alone", "EPST1005", {{"T1005", "line6088", "100"}}, {k6088}},
      {"T1005 year without the amount", "EPST1005", {{"T1005", "line6084", "12"}}, {kPair}},
      {"T1005 year 07", "EPST1005", {{"T1005", "line6084", "07"}, {"T1005", "line6087", "500"}}, {}},
      {"T1005 year 17", "EPST1005", {{"T1005", "line6084", "17"}, {"T1005", "line6087", "500"}}, {}},
      {"T1005 year 06", "EPST1005", {{"T1005", "line6084", "06"}, {"T1005", "line6087", "500"}}, {kYear}},
      {"T1005 year 18", "EPST1005", {{"T1005", "line6084", "18"}, {"T1005", "line6087", "500"}}, {kYear}},
      {"T1005 empty", "EPST1005", {}, {}},

      {"T4164 without farming income", "EPST4164", {{"T4164", "line6132", "100"}}, {kT4164}},
      {"T4164 with a farming loss", "EPST4164", {{"T4164", "line6132", "100"}, {"T1", "line141", "-50"}}, {}},

      {"two RC62 slips of three designated", "EPSRC62", rc62(3, {0, 2}), {kRC62}},
      {"all three designated", "EPSRC62", rc62(3, {0, 1, 2}), {}},
      {"none designated", "EPSRC62", rc62(3, {}), {}},

      {"RC267 lines 5122 and 5124 both", "EPSRC267", {{"RC267", "line5122", "10"}, {"RC267", "line5124", "10"}}, {}},
      {"RC267 line 5122 alone", "EPSRC267", {{"RC267", "line5122", "10"}}, {k267Pair}},
      {"RC267 line 5123 alone", "EPSRC267", {{"RC267", "line5123", "10"}}, {k267From5123}},
      {"RC268 line 5123 without 5125", "EPSRC268", {{"RC268", "line5123", "10"}}, {k268From5123}},
      {"RC268 line 5125 without part 2", "EPSRC268", {{"RC268", "line5125", "10"}}, {k268Part2}},
      {"RC268 line 5125 with an entered 0 in part 2", "EPSRC268",
       {{"RC268", "line5125", "10"}, {"RC268", "part2_line4", "0"}}, {}},

      {"RC269 line 5118 alone", "EPSRC269", {{"RC269", "line5118", "100"}}, {k269Pair}},
      {"RC269 line 5119 over 5118 and 5120", "EPSRC269",
       {{"RC269", "line5118", "100"}, {"RC269", "line5119", "150"}, {"RC269", "line5120", "120"}},
       {k269Over, k269Over5120}},
      {"RC269 line 5121 without 5122", "EPSRC269",
       {{"RC269", "line5118", "100"}, {"RC269", "line5119", "100"}, {"RC269", "line5120", "100"},
        {"RC269", "line5121", "10"}},
       {k269From5121}},
      {"RC269 negative line 5121", "EPSRC269",
       {{"RC269", "line5118", "100"}, {"RC269", "line5119", "100"}, {"RC269", "line5120", "100"},
        {"RC269", "line5121", "-10"}},
       {}},
      {"RC269 lines 5122 and 5123 alone", "EPSRC269", {{"RC269", "line5122", "10"}, {"RC269", "line5123", "10"}},
       {k269From5122, k269From5123}},

      {"RC268 alone in use", "EPSRCForms", {{"RC268"}}, {}},
      {"RC267 and RC269 in use", "EPSRCForms", {{"RC269"}, {"RC267"}}, {oneOfThree("RC269")}},
  };
}

TEST(DepositChecks, EachCaseRecordsItsFindingsInOrder) {
  // These RC268 fields keep an entered 0 distinct from an empty field, which the row with "0" in
  // part2_line4 depends on.
  runCases(depositForms(), {"RC268 part2_line2", "RC268 part2_line3_1", "RC268 part2_line4", "RC268 part2_line5_1"},
           cases());
}

// The late claim hangs on the review's date: the start of 30 April of the
// fourth year after the tax year.
TEST(DepositChecks, SplittingClaimedTooLateByTheClock) {
  struct Case {
    const char* name;
    std::chrono::system_clock::time_point now;
    const char* lineG;
    bool late;
  };
  // The last row is past the deadline as well, yet 0.99 on line G brings no Error, so the date
  // alone does not decide.
  const Case cases[] = {
      {"29 April 2021, 23:59", localTime(2021, 4, 29, 23, 59), "500", false},
      {"30 April 2021, 00:01", localTime(2021, 4, 30, 0, 1), "500", true},
      {"30 April 2021, line G under a dollar", localTime(2021, 4, 30, 9, 0), "0.99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new review for each row, so neither values nor the clock carry over from the row before.
    ExtraFormsReview r(depositForms());
    // Has to be set before run, since the check measures lateness against this moment and not the
    // machine's own clock.
    r.now = c.now;
    // On an unmarried return the split itself would add kNotMarried to the findings.
    r.put({"ID", "married", "X"});
    // Stays above the largest line G used here, 500, so that kGOverF cannot appear beside kLate.
    r.put({"T1032", "lineF", "1000"});
    r.put({"T1032", "lineG", c.lineG});
    const std::vector<std::string> late = {kLate};
    // Compares the whole list, so an additional finding fails the row just as a missing one does.
    EXPECT_EQ(r.run("EPST1032"), c.late ? late : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qbl::reviewtest
