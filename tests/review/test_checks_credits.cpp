// The minimum-tax and federal credit-form checks, one case per row: what the
// return holds, the check sent alone, and the findings it records in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra_forms_review.h"

namespace qbl::reviewtest {
namespace {

// The credit forms, and T691 with the lines its confirmations ask for.
const FormDefs& creditForms() {
  // Built once, by a lambda run on the first call. Later calls get the same map, so the reference
  // returned stays good for the whole run.
  static const FormDefs forms = [] {
    FormDefs m;
    std::vector<FieldDef> t691;
    for (const char* n : {"line2", "line12", "line95", "line102", "line105", "line106", "line6791", "line108",
                          "line111", "line117", "line124", "line129", "line5570", "line6782", "line6783", "line6784",
                          "line6786", "line5571"})
      t691.push_back({n, FT_MONEY});
    // Entered zeros stay on show on the lines a loss needs confirmed.
    for (const char* n : {"line3", "line5", "line6", "line8", "line9", "line10", "line13", "line14A", "line14B"})
      t691.push_back({n, FT_MONEY});
    m["T691"] = t691;
    m["T626"] = {{"line6772", FT_MONEY}};
    m["T89"] = {{"line3", FT_MONEY}};
    m["T1129"] = {{"line6", FT_MONEY}};
    m["T1170"] = {{"line6822", FT_MONEY}, {"line6823", FT_MONEY}, {"line6824", FT_MONEY}, {"line6825", FT_MONEY}};
    // The form is T10141 here, T1014-1 in the finding's text and EPST1014_1 in the name of the
    // check. The spellings aren't interchangeable, and T10142 follows the same pattern.
    m["T10141"] = {{"line4", FT_MONEY}};
    m["T10142"] = {{"line4", FT_MONEY}};
    m["T1212"] = {{"line6521", FT_MONEY}};
    std::vector<FieldDef> t2209;
    // The rows give foreign_country as a number such as 7, not as a name, so it can be defined as
    // a money field like the others.
    for (const char* n : {"line431", "line433", "line434", "line439", "included_in_line256", "foreign_country"})
      t2209.push_back({n, FT_MONEY});
    // Static so that the names built below outlive this lambda: the field definitions are given
    // pointers into these strings, and a local vector would free them on return.
    static std::vector<std::string> slots;
    // Five line names with five numbers each make 25 fields, from line1_country0 to
    // line5_1_country4.
    for (const char* p : {"line1_country", "line2_1_country", "line3_country", "line4_country", "line5_1_country"})
        for (int k = 0; k < 5; ++k) slots.push_back(p + std::to_string(k));
    // Runs only once slots is full. Growing a vector can move its strings, so a c_str() pointer
    // taken during the loop above could be left dangling.
    for (const std::string& n : slots) t2209.push_back({n.c_str(), FT_MONEY});
    m["T2209"] = t2209;
    return m;
  }();
  return forms;
}

// The tag, such as T691#0 line6784, is the form, its copy counted from 0, and the field. The
// leading word is part of the text compared, so a finding that turns from Review to Error fails
// its row.
std::string review(const char* at, const std::string& text) { return std::string("Review ") + at + ": " + text; }
std::string error(const char* at, const std::string& text) { return std::string("Error ") + at + ": " + text; }

const std::string k6784From122 =
    "You entered line 122, limited partnership income.\nConfirm that you have no claim on tax shelters, limited "
    "partnerships, and non-active partners (Field 6784 on form T691).";
const std::string k6782 =
    "You entered line 221, carrying charges and interest expenses, or line 232, other deductions.\nConfirm that you "
    "have no CCA and carrying charges claimed on certified film property acquired before March 1996 (Field 6782 on "
    "form T691).";
const std::string k6784 =
    "You entered line 221, carrying charges and interest expenses, or line 232, other deductions.\nConfirm that you "
    "have no claim on tax shelters, limited partnerships, and non-active partners (Field 6784 on form T691).";
const std::string k6783 =
    "You claimed line 126, rental income. Check if you can claim capital cost allowance (CCA) and carrying charges "
    "(Field 6783 on form T691).";
const std::string k6786 =
    "You entered line 221 (carrying charges and interest expenses) or line 232 (other deductions).\nConfirm that you "
    "have no net resource property/flow-through shares expenditures, depletion allowances and carrying charges (Field "
    "6786 on form T691).";
const std::string k224 =
    "You entered line 224 (exploration and development expenses).\nPlease check the calculation of net resource "
    "property/flow-through shares expenditures, depletion allowances and carrying charges (Field 6786 on form T691).";
const std::string k5571 =
    "You entered line 249 (Security options deductions).\nConfirm that you have no specified deductions included on "
    "line 249 (Line 5571 on form T691).";
// Puts the shared opening, which ends in a line break, ahead of the request for one field. These
// are Errors, while the confirmations above are used as Reviews.
std::string loss(const char* at, const char* text) {
  return error(at, std::string("You have non-capital loss for the year available for other years on line 252 of "
                               "form T1.\n") +
                       text);
}
const std::vector<std::string> kAllLossRows = {
    loss("S4#0 carrying_charge11",
         "For line 6782 of T691: Enter the carry charge fields in part III of S4. (Enter 0 if the amount is zero.)"),
    loss("APPENDIX#0 line232_2",
         "For line 6782 of T691: Enter capital cost allowance (CCA) on certified films property for line 232 of "
         "APPENDIX. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line3", "For line 6782 of T691: Enter line 3 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line5", "For line 6783 of T691: Enter line 5 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line6", "For line 6783 of T691: Enter line 6 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line8", "For line 6784 of T691: Enter line 8 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line9", "For line 6784 of T691: Enter line 9 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line10", "For line 6784 of T691: Enter line 10 T691. (Enter 0 if the amount is zero.)"),
    loss("S4#0 carrying_charge12",
         "For line 6786 of T691: Enter the carry charge fields in part III of S4. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line13", "For line 6786 of T691: Enter line 13 T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line14A", "For line 6786 of T691: Enter line 14A T691. (Enter 0 if the amount is zero.)"),
    loss("T691#0 line14B", "For line 6786 of T691: Enter line 14B T691. (Enter 0 if the amount is zero.)"),
};
std::vector<Put> lossAllZero() {
  std::vector<Put> out = {{"T1", "line252", "5000"}, {"S4", "carrying_charge11", "0"},
                          {"S4", "carrying_charge12", "0"}, {"APPENDIX", "line232_2", "0"}};
  // The same nine names stand in creditForms() and in the test's keep set, so a line added to one
  // of the three lists belongs in the others.
  for (const char* n : {"line3", "line5", "line6", "line8", "line9", "line10", "line13", "line14A", "line14B"})
    out.push_back({"T691", n, "0"});
  return out;
}

const std::string kT626 = error("T626#0 line6772",
                                "Line 6772 of form T626 can't be greater than the total of lines 101 and 104 of form T1.");
const std::string kT89 = error("T89#0 line3",
                               "The return is not eligible to EFile since you are claiming form T89.  Please print out "
                               "the tax return and mail it to CRA.");
const std::string kT1129 = error("T1129#0 line6",
                                 "The return is not eligible to EFile since you are claiming form T1129.  Please print "
                                 "out the tax return and mail it to CRA.");
const std::string k6822 = error("T1170#0 mutual_fund_col6_line1",
                                "You entered line 6822 on form T1170. Please designate eligible amount of gift in column 6.");
const std::string k6824 = error("T1170#0 bond_col6_line1",
                                "You entered line 6824 on form T1170. Please designate eligible amount of gift in column 6.");
const std::string kTraining = error("T10141#0 line4",
                                    "You must have self-employment income at line 135, 137, 139, 141 or 143 on form T1 "
                                    "to claim British Columbia Training Tax Credit (for employer) on form T1014-1.");
const std::string kShipbuilding =
    error("T10142#0 line4",
          "You must have self-employment income at line 135, 137, 139, 141 or 143 on form T1 to claim British Columbia "
          "Shipbuilding and Ship Repair Industry Tax Credit on form T1014-2.");
const std::string kT1212 = error("T1212#0 line6521",
                                 "You cannot make a claim at line 6521 on form T1212 without a value at line 132 on "
                                 "Schedule 3.");
const std::string kNonBusiness4 =
    error("T2209#0 line12",
          "The return is not eligible to EFile since you are claiming non-business foreign income on form T2209 for "
          "more than three country. Please print out the tax return and mail it to CRA.");
const std::string kBusiness4 =
    error("T2209#0 line12",
          "The return is not eligible to EFile since you are claiming business foreign income on form T2209 for more "
          "than three country. Please print out the tax return and mail it to CRA.");
std::string treaty(int n) {
  return "Review T2209#" + std::to_string(n - 1) +
         " included_in_line256: You have claimed US and/or other foreign pension income deductions (under tax treaty) "
         "on line 256 of T1. Please check if you should also enter them on T2209 (" +
         std::to_string(n) + ").";
}
std::string provincialCredit(int count) {
  return "Review T2036#0 foreign_country: You might be able to claim provincial foreign tax credit for " +
         std::to_string(count) + " foreign country(s). Use form T2036 for each foreign country to claim the credit.";
}
std::string no433(int n) {
  return "Error T2209#" + std::to_string(n - 1) +
         " line433: You claimed line 431, non-business income tax paid to a foreign country, on form T2209 (" +
         std::to_string(n) + "). Please enter line 433, net foreign non-business income.";
}
std::string no439(int n) {
  return "Error T2209#" + std::to_string(n - 1) +
         " line439: You claimed line 434, business income tax paid to a foreign country, on form T2209 (" +
         std::to_string(n) + "). Please enter line 439, net foreign business income.";
}
// Each copy in the clash gets its own finding: countries 7, 3 and 7 give duplicate(1) and
// duplicate(3), and nothing for the second copy. Two copies with no country chosen also clash, so
// a row with several copies has to give each a different country to keep this finding out.
std::string duplicate(int n) {
  return "Error T2209#" + std::to_string(n - 1) + " foreign_country: Duplicated foreign country found on form T2209.";
}

// Copies of T2209, each of its own country (1, 2, ...).
std::vector<Put> countries(int count) {
  std::vector<Put> out;
  // There are five numbers, so count can be 5 at most; a larger one would read past the end of the
  // array.
  static const char* const kNumbers[] = {"1", "2", "3", "4", "5"};
  for (int i = 0; i < count; ++i) {
    // The copy has to be added before the next line sets the country on it by its index.
    out.push_back({"T2209"});
    out.push_back({"T2209", "foreign_country", kNumbers[i], i});
  }
  return out;
}
// Taking a braced list lets a row write its extra fields without naming their type. They go in
// behind the first list, so after countries(2) both copies are there before a field on copy 1 is
// set.
std::vector<Put> with(std::vector<Put> a, std::initializer_list<Put> more) {
  a.insert(a.end(), more);
  return a;
}

std::vector<CheckCase> cases() {
  // Holds the loss and no other field, so every request in kAllLossRows is expected.
  std::vector<Put> loss12 = {{"T1", "line252", "5000"}};
  std::vector<Put> lossOneLeft = lossAllZero();
  lossOneLeft.erase(lossOneLeft.begin() + 4);  // T691 line 3 left empty
  return {
      {"limited partnership income, T691 line 6784 empty", "EPST691", {{"T1", "line122", "800"}},
       {review("T691#0 line6784", k6784From122)}},
      {"limited partnership income, line 6784 entered", "EPST691",
       {{"T1", "line122", "800"}, {"T691", "line6784", "800"}}, {}},
      {"carrying charges raise three confirmations", "EPST691", {{"T1", "line221", "300"}},
       {review("T691#0 line6782", k6782), review("T691#0 line6784", k6784), review("T691#0 line6786", k6786)}},
      {"other deductions with lines 6782 and 6786 entered", "EPST691",
       {{"T1", "line232", "300"}, {"T691", "line6782", "1"}, {"T691", "line6786", "1"}},
       {review("T691#0 line6784", k6784)}},
      {"line 122 and line 221 both lead to line 6784", "EPST691",
       {{"T1", "line122", "800"}, {"T1", "line221", "300"}, {"T691", "line6782", "1"}, {"T691", "line6786", "1"}},
       {review("T691#0 line6784", k6784From122), review("T691#0 line6784", k6784)}},
      {"gross rents only", "EPST691", {{"T1", "line160", "1200"}}, {review("T691#0 line6783", k6783)}},
      {"rents with line 6783 entered", "EPST691", {{"T1", "line126", "1200"}, {"T691", "line6783", "100"}}, {}},
      {"exploration expenses, T691 lines 13 to 14B filled", "EPST691",
       {{"T1", "line224", "900"}, {"T691", "line13", "1"}, {"T691", "line14A", "1"}, {"T691", "line14B", "1"}}, {}},
      {"exploration expenses, line 14A 0", "EPST691",
       {{"T1", "line224", "900"}, {"T691", "line13", "1"}, {"T691", "line14B", "1"}},
       {review("T691#0 line13", k224)}},
      {"security options deduction", "EPST691", {{"T1", "line249", "400"}}, {review("T691#0 line5571", k5571)}},
      {"security options deduction, line 5571 entered", "EPST691",
       {{"T1", "line249", "400"}, {"T691", "line5571", "400"}}, {}},
      {"non-capital loss, nothing entered", "EPST691", loss12, kAllLossRows},
      {"non-capital loss, every field an entered 0", "EPST691", lossAllZero(), {}},
      {"non-capital loss, T691 line 3 left empty", "EPST691", lossOneLeft, {kAllLossRows[2]}},
      {"no minimum-tax lines", "EPST691", {}, {}},

      {"T626 line 6772 equal to lines 101 and 104", "EPST626",
       {{"T1", "line101", "30000"}, {"T1", "line104", "500"}, {"T626", "line6772", "30500"}}, {}},
      {"T626 line 6772 a cent over", "EPST626",
       {{"T1", "line101", "30000"}, {"T1", "line104", "500"}, {"T626", "line6772", "30500.01"}}, {kT626}},
      {"T89 in Alberta", "EPST89", {{"ID", "dec31_province", "AB"}, {"T89", "line3", "50"}}, {kT89}},
      {"T89 in Ontario", "EPST89", {{"ID", "dec31_province", "ON"}, {"T89", "line3", "50"}}, {}},
      {"T1129 in Newfoundland and Labrador", "EPST1129",
       {{"ID", "dec31_province", "NL"}, {"T1129", "line6", "50"}}, {kT1129}},
      {"T1129 in Alberta", "EPST1129", {{"ID", "dec31_province", "AB"}, {"T1129", "line6", "50"}}, {}},
      {"T1170 both gifts without column 6", "EPST1170",
       {{"T1170", "line6822", "100"}, {"T1170", "line6824", "200"}}, {k6822, k6824}},
      {"T1170 gifts designated", "EPST1170",
       {{"T1170", "line6822", "100"}, {"T1170", "line6823", "100"}, {"T1170", "line6824", "200"},
        {"T1170", "line6825", "200"}}, {}},
      {"training credit without self-employment", "EPST1014_1", {{"T10141", "line4", "500"}}, {kTraining}},
      {"training credit on gross business income alone", "EPST1014_1",
       {{"T10141", "line4", "500"}, {"T1", "line162", "10000"}}, {}},
      {"training credit with net fishing income", "EPST1014_1",
       {{"T10141", "line4", "500"}, {"T1", "line143", "2000"}}, {}},
      {"shipbuilding credit without self-employment", "EPST1014_2", {{"T10142", "line4", "500"}}, {kShipbuilding}},
      {"T1212 claim without S3 lines 131 and 132", "EPST1212", {{"T1212", "line6521", "70"}}, {kT1212}},
      {"T1212 claim with S3 line 131 only", "EPST1212", {{"T1212", "line6521", "70"}, {"S3", "line131", "70"}}, {}},
      {"T778 has no rule", "EPST778", {}, {}},

      {"three non-business and three business countries", "EPST2209",
       {{"T2209"}, {"T2209", "foreign_country", "1"}, {"T2209", "line1_country0", "10"},
        {"T2209", "line1_country1", "10"}, {"T2209", "line2_1_country2", "10"}, {"T2209", "line3_country0", "10"},
        {"T2209", "line3_country1", "10"}, {"T2209", "line4_country0", "10"}, {"T2209", "line5_1_country3", "10"},
        {"T2209", "line4_country4", "10"}},
       {}},
      {"four non-business countries on two copies", "EPST2209",
       with(countries(2), {{"T2209", "line1_country0", "10", 0}, {"T2209", "line1_country1", "10", 0},
                           {"T2209", "line2_1_country2", "10", 1}, {"T2209", "line2_1_country3", "10", 1},
                           {"T2209", "line3_country0", "10", 0}, {"T2209", "line3_country1", "10", 0}}),
       {kNonBusiness4}},
      {"four business countries", "EPST2209",
       with(countries(1), {{"T2209", "line4_country0", "10"}, {"T2209", "line4_country1", "10"},
                           {"T2209", "line5_1_country2", "10"}, {"T2209", "line4_country4", "10"}}),
       {kBusiness4}},
      {"treaty deduction, tax paid on the second copy only", "EPST2209",
       with(countries(2), {{"APPENDIX", "line256_0", "100"}, {"T2209", "line431", "50", 1},
                           {"T2209", "line433", "500", 1}}),
       {treaty(2)}},
      {"treaty deduction already included", "EPST2209",
       with(countries(1), {{"APPENDIX", "line115_1", "100"}, {"T2209", "line431", "50"},
                           {"T2209", "line433", "500"}, {"T2209", "included_in_line256", "100"}}),
       {}},
      {"tax paid without a treaty deduction", "EPST2209",
       with(countries(1), {{"T2209", "line431", "50"}, {"T2209", "line433", "500"}}), {}},
      {"income over the tax in two countries", "EPST2209",
       with(countries(2), {{"T2209", "line1_country0", "100", 0}, {"T2209", "line3_country0", "99.99", 0},
                           {"T2209", "line1_country2", "50", 1}, {"T2209", "line1_country1", "40", 1},
                           {"T2209", "line3_country1", "40", 1}}),
       {provincialCredit(2)}},
      {"taxes paid without the net income on the second copy", "EPST2209",
       with(countries(2), {{"T2209", "line431", "50", 1}, {"T2209", "line434", "60", 1}}), {no433(2), no439(2)}},
      {"two copies of the same country", "EPST2209",
       {{"T2209"}, {"T2209"}, {"T2209"}, {"T2209", "foreign_country", "7", 0}, {"T2209", "foreign_country", "3", 1},
        {"T2209", "foreign_country", "7", 2}},
       {duplicate(1), duplicate(3)}},
      {"two copies with no country chosen", "EPST2209", {{"T2209"}, {"T2209"}}, {duplicate(1), duplicate(2)}},
  };
}

TEST(CreditChecks, EachCaseRecordsItsFindingsInOrder) {
  // Each key is the form, a space and the field. The set names the T691 lines where an entered 0
  // must not look like an empty field, the difference that the rows built on lossAllZero() turn
  // on.
  std::set<std::string, std::less<>> keep;
  for (const char* n : {"line3", "line5", "line6", "line8", "line9", "line10", "line13", "line14A", "line14B"})
    keep.insert(std::string("T691 ") + n);
  runCases(creditForms(), keep, cases());
}

}  // namespace
}  // namespace qbl::reviewtest
