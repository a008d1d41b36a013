// Minimum tax and the federal credit forms: T691 against the T1 lines that
// call for it, and the credit forms whose claims need backing elsewhere or
// keep the return off EFILE.
#include <string>

#include "engine/engine.h"
#include "forms/federal/shelterclaims.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Tests claims on the federal credit forms against the lines that must support them, and reports
// some claims as ruling out EFILE. Each check reads the forms through its own reader, and some ask
// the engine for the province, for sums over copies or for shelter claims. Findings go to the
// book, with false where the user is asked to confirm or consider something and true where an
// entry is missing or refused. Every check answers true, so the chain is never stopped here. The
// test for any nonzero amount is shared by several checks; blank and 0 look alike to it.
bool anyOf(const Reader& r, std::initializer_list<const char*> fields, std::string_view form) {
  for (const char* f : fields)
    if (r.num(f, form) != 0) return true;
  return false;
}

// The field and form say both what must be filled and where the finding points. The text is the
// second half of the message, put after a common first sentence.
struct LossRow {
  const char* field;
  const char* form;
  const char* text;
};

// The fields a non-capital loss needs confirmed, in the order asked.
constexpr LossRow kLossRows[] = {
    {"carrying_charge11", "S4",
     "For line 6782 of T691: Enter the carry charge fields in part III of S4. (Enter 0 if the amount is zero.)"},
    {"line232_2", "APPENDIX",
     "For line 6782 of T691: Enter capital cost allowance (CCA) on certified films property for line 232 of "
     "APPENDIX. (Enter 0 if the amount is zero.)"},
    {"line3", "T691", "For line 6782 of T691: Enter line 3 T691. (Enter 0 if the amount is zero.)"},
    {"line5", "T691", "For line 6783 of T691: Enter line 5 T691. (Enter 0 if the amount is zero.)"},
    {"line6", "T691", "For line 6783 of T691: Enter line 6 T691. (Enter 0 if the amount is zero.)"},
    {"line8", "T691", "For line 6784 of T691: Enter line 8 T691. (Enter 0 if the amount is zero.)"},
    {"line9", "T691", "For line 6784 of T691: Enter line 9 T691. (Enter 0 if the amount is zero.)"},
    {"line10", "T691", "For line 6784 of T691: Enter line 10 T691. (Enter 0 if the amount is zero.)"},
    {"carrying_charge12", "S4",
     "For line 6786 of T691: Enter the carry charge fields in part III of S4. (Enter 0 if the amount is zero.)"},
    {"line13", "T691", "For line 6786 of T691: Enter line 13 T691. (Enter 0 if the amount is zero.)"},
    {"line14A", "T691", "For line 6786 of T691: Enter line 14A T691. (Enter 0 if the amount is zero.)"},
    {"line14B", "T691", "For line 6786 of T691: Enter line 14B T691. (Enter 0 if the amount is zero.)"},
};

bool EPST691(ReviewBook& b) {
  const Reader r(b);
  const bool l122 = r.num("line122", "T1") != 0;
  const bool l221or232 = anyOf(r, {"line221", "line232"}, "T1");
  if (l122 && r.num("line6784", "T691") == 0)
    b.add_review_list(
        "You entered line 122, limited partnership income.\nConfirm that you have no claim on tax shelters, limited "
        "partnerships, and non-active partners (Field 6784 on form T691).",
        false, "line6784", "T691");
  if (l221or232 && r.num("line6782", "T691") == 0)
    b.add_review_list(
        "You entered line 221, carrying charges and interest expenses, or line 232, other deductions.\nConfirm that "
        "you have no CCA and carrying charges claimed on certified film property acquired before March 1996 (Field "
        "6782 on form T691).",
        false, "line6782", "T691");
  if (l221or232 && r.num("line6784", "T691") == 0)
    b.add_review_list(
        "You entered line 221, carrying charges and interest expenses, or line 232, other deductions.\nConfirm that "
        "you have no claim on tax shelters, limited partnerships, and non-active partners (Field 6784 on form T691).",
        false, "line6784", "T691");
  if (anyOf(r, {"line160", "line126"}, "T1") && r.num("line6783", "T691") == 0)
    b.add_review_list(
        "You claimed line 126, rental income. Check if you can claim capital cost allowance (CCA) and carrying "
        "charges (Field 6783 on form T691).",
        false, "line6783", "T691");
  if (l221or232 && r.num("line6786", "T691") == 0)
    b.add_review_list(
        "You entered line 221 (carrying charges and interest expenses) or line 232 (other deductions).\nConfirm that "
        "you have no net resource property/flow-through shares expenditures, depletion allowances and carrying "
        "charges (Field 6786 on form T691).",
        false, "line6786", "T691");
  // One zero among the three fields is enough, and the finding points at line13 whichever it is.
  // An entered 0 counts as missing here, unlike in the loss rows below.
  if (r.num("line224", "T1") != 0 &&
      (r.num("line13", "T691") == 0 || r.num("line14A", "T691") == 0 || r.num("line14B", "T691") == 0))
    b.add_review_list(
        "You entered line 224 (exploration and development expenses).\nPlease check the calculation of net resource "
        "property/flow-through shares expenditures, depletion allowances and carrying charges (Field 6786 on form "
        "T691).",
        false, "line13", "T691");
  if (r.num("line249", "T1") != 0 && r.num("line5571", "T691") == 0)
    b.add_review_list(
        "You entered line 249 (Security options deductions).\nConfirm that you have no specified deductions included "
        "on line 249 (Line 5571 on form T691).",
        false, "line5571", "T691");
  if (r.num("line252", "T1") != 0) {
    // An entered 0 stays on show, so blank means never entered.
    for (const LossRow& row : kLossRows)
      if (r.disp(row.field, row.form).empty())
        b.add_review_list(
            std::string("You have non-capital loss for the year available for other years on line 252 of form T1.\n") +
                row.text,
            true, row.field, row.form);
  }
  return true;
}

bool EPST626(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line6772", "T626") > r.num("line101", "T1") + r.num("line104", "T1"))
    b.add_review_list("Line 6772 of form T626 can't be greater than the total of lines 101 and 104 of form T1.", true,
                      "line6772", "T626");
  return true;
}

bool EPST89(ReviewBook& b) {
  const Reader r(b);
  // Applies only when the current province is AB; the same amount under another province raises
  // nothing here.
  if (b.engine().currProvince == "AB" && r.num("line3", "T89") != 0)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming form T89.  Please print out the tax return and "
        "mail it to CRA.",
        true, "line3", "T89");
  return true;
}

bool EPST1129(ReviewBook& b) {
  const Reader r(b);
  // The same pattern as for T89, with NL as the province and line6 as the claim.
  if (b.engine().currProvince == "NL" && r.num("line6", "T1129") != 0)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming form T1129.  Please print out the tax return and "
        "mail it to CRA.",
        true, "line6", "T1129");
  return true;
}

bool EPST1170(ReviewBook& b) {
  const Reader r(b);
  // The test compares the two totals, but the finding points at the first row of column 6, where
  // the user has to type.
  if (r.num("line6822", "T1170") != 0 && r.num("line6823", "T1170") == 0)
    b.add_review_list("You entered line 6822 on form T1170. Please designate eligible amount of gift in column 6.",
                      true, "mutual_fund_col6_line1", "T1170");
  // Independent of the pair above, so a return with both kinds of gift can get two findings.
  if (r.num("line6824", "T1170") != 0 && r.num("line6825", "T1170") == 0)
    b.add_review_list("You entered line 6824 on form T1170. Please designate eligible amount of gift in column 6.",
                      true, "bond_col6_line1", "T1170");
  return true;
}

// Net self-employment income on any of the T1 lines that carry it.
bool selfEmployed(const Reader& r) {
  return anyOf(r, {"line162", "line164", "line166", "line168", "line170", "line135", "line137", "line139", "line141",
                   "line143"},
               "T1");
}

bool EPST1014_1(ReviewBook& b) {
  const Reader r(b);
  // The claim is refused only when no business line has an amount. The form is stored as T10141,
  // while the message shows it as T1014-1.
  if (r.num("line4", "T10141") != 0 && !selfEmployed(r))
    b.add_review_list(
        "You must have self-employment income at line 135, 137, 139, 141 or 143 on form T1 to claim British Columbia "
        "Training Tax Credit (for employer) on form T1014-1.",
        true, "line4", "T10141");
  return true;
}

bool EPST1014_2(ReviewBook& b) {
  const Reader r(b);
  // Same rule as for T10141, and independent of it: a return claiming both credits without a
  // business gets both findings.
  if (r.num("line4", "T10142") != 0 && !selfEmployed(r))
    b.add_review_list(
        "You must have self-employment income at line 135, 137, 139, 141 or 143 on form T1 to claim British Columbia "
        "Shipbuilding and Ship Repair Industry Tax Credit on form T1014-2.",
        true, "line4", "T10142");
  return true;
}

bool EPST1212(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line6521", "T1212") != 0 && r.num("line131", "S3") == 0 && r.num("line132", "S3") == 0)
    b.add_review_list("You cannot make a claim at line 6521 on form T1212 without a value at line 132 on Schedule 3.",
                      true, "line6521", "T1212");
  return true;
}

// T5004 has nine rows: an amount past the ninth is on no row and not in
// line 6765, so the preparer claims it some other way.
bool EPST5004(ReviewBook& b) {
  // The count requested is one past the rows so that the size can tell a full form from an
  // overfull one: nine claims pass, a tenth raises the finding.
  if (shelterClaims(b.engine().current(), kShelterRows + 1).size() > kShelterRows)
    b.add_review_list(
        "Your partnership and tax shelter slips give more than nine losses or deductions. Form T5004 claims the "
        "first nine only: the others are not included on line 6765.",
        false, "line6765", "T5004");
  return true;
}

// Nothing to find: the form list is only walked to T778.
bool EPST778(ReviewBook&) { return true; }

// The country slots (0 to 4) holding an amount in either field, summed over
// the copies.
int countriesWith(const Engine& e, const char* a, const char* b) {
  // A slot counts once even when both of its fields hold amounts, so the result runs from 0 to 5.
  int n = 0;
  for (int k = 0; k < 5; ++k) {
    const std::string s = std::to_string(k);
    // The slot number is added to the end of each name: a of line1_country with slot 2 reads
    // line1_country2.
    if (e.getFieldSumValue(a + s, "T2209") != 0 || e.getFieldSumValue(b + s, "T2209") != 0) ++n;
  }
  return n;
}

bool EPST2209(ReviewBook& b) {
  const Reader r(b);
  const Engine& e = b.engine();
  // Three countries are still accepted and the fourth rules out EFILE. Non-business and business
  // income are counted apart, so three of each pass.
  if (countriesWith(e, "line1_country", "line2_1_country") > 3)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming non-business foreign income on form T2209 for "
        "more than three country. Please print out the tax return and mail it to CRA.",
        true, "line12", "T2209");
  if (countriesWith(e, "line4_country", "line5_1_country") > 3)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming business foreign income on form T2209 for more "
        "than three country. Please print out the tax return and mail it to CRA.",
        true, "line12", "T2209");
  const int copies = r.copies("T2209");
  // One of these APPENDIX amounts opens the question; each T2209 copy is then tested on its own
  // and named by its number in the message.
  if (anyOf(r, {"line115_1", "line115_1_1", "line256_0"}, "APPENDIX")) {
    for (int i = 0; i < copies; ++i)
      if (r.num("line431", "T2209", i) != 0 && r.num("included_in_line256", "T2209", i) == 0)
        b.add_review_list(
            "You have claimed US and/or other foreign pension income deductions (under tax treaty) on line 256 of T1. "
            "Please check if you should also enter them on T2209 (" +
                std::to_string(i + 1) + ").",
            false, "included_in_line256", "T2209", i + 1);
  }
  // Counts the countries first so that one finding can give the total, instead of one finding for
  // each country.
  int provincial = 0;
  for (int k = 0; k < 5; ++k) {
    const std::string s = std::to_string(k);
    if (e.getFieldSumValue("line1_country" + s, "T2209") > e.getFieldSumValue("line3_country" + s, "T2209"))
      ++provincial;
  }
  if (provincial > 0)
    b.add_review_list("You might be able to claim provincial foreign tax credit for " + std::to_string(provincial) +
                          " foreign country(s). Use form T2036 for each foreign country to claim the credit.",
                      false, "foreign_country", "T2036");
  for (int i = 0; i < copies; ++i) {
    const std::string label = "T2209 (" + std::to_string(i + 1) + ")";
    // Tax paid without the matching net income on the same copy is reported. Amounts on another
    // copy do not help, since these reads take the copy number.
    if (r.num("line431", "T2209", i) != 0 && r.num("line433", "T2209", i) == 0)
      b.add_review_list("You claimed line 431, non-business income tax paid to a foreign country, on form " + label +
                            ". Please enter line 433, net foreign non-business income.",
                        true, "line433", "T2209", i + 1);
    // The business side of the same rule, tested apart, so one copy can receive both findings.
    if (r.num("line434", "T2209", i) != 0 && r.num("line439", "T2209", i) == 0)
      b.add_review_list("You claimed line 434, business income tax paid to a foreign country, on form " + label +
                            ". Please enter line 439, net foreign business income.",
                        true, "line439", "T2209", i + 1);
    const long country = r.whole("foreign_country", "T2209", i);
    // Each copy is compared with all the others, not just the later ones, so both copies of a
    // matching pair are reported. Two copies for one country give two findings, one on each.
    for (int j = 0; j < copies; ++j)
      if (j != i && r.whole("foreign_country", "T2209", j) == country)
        b.add_review_list("Duplicated foreign country found on form T2209.", true, "foreign_country", "T2209", i + 1);
  }
  return true;
}

// The rows are looked up by name, so their order here does not set the order in which the checks
// run.
constexpr Check kChecks[] = {
    {"EPST691", &EPST691},   {"EPST1014_1", &EPST1014_1}, {"EPST1014_2", &EPST1014_2}, {"EPST1212", &EPST1212},
    {"EPST1170", &EPST1170}, {"EPST626", &EPST626},       {"EPST778", &EPST778},       {"EPST89", &EPST89},
    {"EPST1129", &EPST1129}, {"EPST2209", &EPST2209},     {"EPST5004", &EPST5004},
};

}  // namespace

std::span<const Check> creditChecks() { return kChecks; }

}  // namespace qbl::review
