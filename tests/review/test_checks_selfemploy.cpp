// The self-employment, province and prior-year checks, one case per row:
// what the return holds, the check sent alone, and the findings it records in
// order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra_forms_review.h"

namespace qbl::reviewtest {
namespace {

// Both ends are included: ("partner", 1, 8, "_share") gives partner1_share to partner8_share. If
// from is greater than to, the list is empty.
std::vector<std::string> numberedNames(const std::string& prefix, int from, int to, const std::string& suffix = "") {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

// Builds the field list of one self-employment form. The forms share the short list, and farm adds
// the partnership, contract and section fields. T2121 is given the long one too, so that its row
// can fill shares and contract numbers and show that they are not tested.
std::vector<FieldDef> statement(bool farm) {
  // Owns the characters that the FieldDef entries point to. It is static so that the pointers stay
  // good after the return, and all calls add to the same vector.
  static std::vector<std::string> names;
  // The vector must never grow past this: a reallocation moves the strings, and the pointers of
  // short ones, stored inside the string object, would dangle. A short list takes 14 names and a
  // long one 95, so two short and five long forms use 28 + 475 = 503. Recount when adding fields
  // or forms.
  names.reserve(4096);
  std::vector<FieldDef> out;
  const auto add = [&](const std::string& n, int type) {
    // The name is stored first and the pointer taken from the stored copy. The argument n may be a
    // temporary that is gone after the call.
    names.push_back(n);
    out.push_back({names.back().c_str(), type});
  };
  // Both accounting fields are defined on each form because the check reports on different ones:
  // accounting_method_cash for T2042, method_of_accounting for T1164 and T1273.
  for (const char* n : {"netfile", "postal_code", "accounting_method_cash", "method_of_accounting",
                        "province_of_main_farmstead", "cycle_once_yes", "disaster_yes", "disaster_no", "your_PIN",
                        "combined_operation_no"})
    add(n, FT_TEXT);
  // Amounts in these four fields are what makes the cash method compulsory, so the short forms
  // need them too.
  for (const char* n : {"line9937", "line9938", "line9941", "line9942"}) add(n, FT_MONEY);
  // T2125 and T2042 end here with 14 fields.
  if (!farm) return out;
  add("your_share", FT_PERCENT);
  for (const auto& n : numberedNames("partner", 1, 8, "_share")) add(n, FT_PERCENT);
  for (const auto& n : numberedNames("partner", 1, 8, "_PIN")) add(n, FT_TEXT);
  for (const auto& n : numberedNames("add", 1, 4)) add(n, FT_TEXT);
  for (const auto& n : numberedNames("contract_number", 1, 6)) add(n, FT_TEXT);
  // Fifteen prices in each of two sections. The section 8 row fills number 15, so a check that
  // stops one short would miss it.
  for (const auto& n : numberedNames("section7_endofyear_price", 1, 15)) add(n, FT_MONEY);
  for (const auto& n : numberedNames("section8_endofyear_price", 1, 15)) add(n, FT_MONEY);
  // Three sections of eight codes, 24 fields in all.
  for (const char* p : {"section10_code", "section11_code", "section12_code"})
    for (const auto& n : numberedNames(p, 1, 8)) add(n, FT_TEXT);
  return out;
}

// Built once, on first use, and shared by both tests. Building it once also keeps the name store
// in statement() at the size its reserve allows for.
const FormDefs& selfEmployForms() {
  static const FormDefs forms = [] {
    FormDefs m;
    m["T936"] = {{"line6808", FT_MONEY}, {"line6810", FT_MONEY}, {"line6811", FT_MONEY}};
    m["T2125"] = statement(false);
    m["T2042"] = statement(false);
    m["T2121"] = statement(true);
    for (const char* f : {"T1163", "T1164", "T1273", "T1274"}) m[f] = statement(true);
    return m;
  }();
  return forms;
}

// The first argument is form, copy and field, such as "T1273#1 contract_number2", so these helpers
// can also describe findings on later copies.
std::string error(const std::string& at, const std::string& text) { return "Error " + at + ": " + text; }
std::string review(const std::string& at, const std::string& text) { return "Review " + at + ": " + text; }

// Applies to common-law partners as well as married ones; a first name is enough to settle it.
const std::string kSpouseName =
    review("ID#0 spouse_first_name", "Spouse or common-law partner's name is missing on form ID.");
// Equal amounts pass: 1200 against 1200 records nothing, 1200.01 is recorded.
const std::string k5378 = error("APPENDIX#0 line232_22",
                                "The tax-exempt portion of CPP or QPP benefits from T4A(P) slip (claimed on form "
                                "APPENDIX) can't be greater than line 114 of T1.");
const std::string k6808 = error("T936#0 line6808",
                                "You entered field 6808, other investment expenses, on form T936.\nYou didn't enter "
                                "line 141, 143 and 232 on form T1.");
// Needs a single province that differs from the residence, such as AB for an ON resident. MJ and
// an empty field are both left alone.
const std::string kProvince1 = error(
    "ID#0 self_employ_province",
    "You claimed different province or territory of self-employment than the province or territory where you reside "
    "on December 31 2017.\nThe return is not eligible to EFile. Please print out the tax return and mail it to CRA.");
// Recorded on priorYear, yet a tick in the separate NoPriorYear field answers the question too.
const std::string kPriorYear = review(
    "APPENDIX#0 priorYear",
    "EFile now accepts the current year and up to three prior-year returns. If you intend to file more than one of "
    "these returns today or within the next two days indicate \"YES\" here. In order to accurately assess your "
    "returns, please file your returns in order, oldest return first.");

// The five reminders of one net line, every field empty.
std::vector<std::string> reminders(const std::string& line) {
  // Shared opening of the four reviews; it ends in "you " so that each can go on with "should
  // enter field ...".
  const std::string entered = "You entered field " + line + " as self-employment income.\nPlease check if you ";
  // The order is that in which the check records them: the missing province, an Error, comes
  // first, and then the reviews on APPENDIX and T936.
  return {error("ID#0 self_employ_province", "You claimed self-employment income on line " + line +
                                                 " but did not enter the province or territory of self-employment on "
                                                 "form ID.)"),
          review("APPENDIX#0 line5507", entered +
                                             "should enter field 5507, Self-employment income that is not "
                                             "earned-income for calculating RRSP deduction limit, on form APPENDIX."),
          review("APPENDIX#0 line5345", entered + "should enter field 5345, Income with tax withheld, on form APPENDIX."),
          review("T936#0 line6808", entered + "should enter field 6808, other investment expenses, on form T936."),
          review("T936#0 line6810", entered + "should enter field 6810, other property income, on form T936.")};
}
std::vector<std::string> both(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Every reminder answered but the province of self-employment.
std::vector<Put> answered(std::initializer_list<Put> more) {
  // Both provinces are ON, so the missing-province reminder and the rules on differing provinces
  // stay out of the way. The reminders only need something entered, and 1 will do.
  std::vector<Put> out = {{"APPENDIX", "line5507", "1"},
                          {"APPENDIX", "line5345", "1"},
                          {"T936", "line6808", "1"},
                          {"T936", "line6810", "1"},
                          {"ID", "self_employ_province", "ON"},
                          {"ID", "dec31_province", "ON"}};
  // The row's own entries go last and so win: adding self_employ_province MJ replaces the ON
  // above.
  out.insert(out.end(), more);
  return out;
}

// Used for forms that report on different fields, so the caller names the field and only the form
// goes into the text.
std::string cash(const char* form) {
  return "Accounting method must = 2 (cash method) if there are entries at fields 9937, 9938, 9941 or 9942 (form " +
         std::string(form) + ").";
}
// 60 + 40 records nothing; 60 + 30 = 90 is recorded, on your_share and not on a partner's field.
const std::string kShares =
    "The sum of the percentage share fields for all fields under the Partnership Information area must be 100% (form "
    "T1163).";
// Manitoba against the ON residence set by answered() brings this up.
const std::string kFarmstead =
    "The province of main farmstead on form T1273 differs from the province of residence.\nSelect Multiple "
    "Jurisdiction for Province of self-employment on form ID.";
// Either answer to the disaster question conflicts with a completed cycle. The row ticks
// disaster_no, but the finding is placed on disaster_yes.
const std::string kCycle =
    "You have completed a production cycle on at least one of the commodities you produced (form T1163).\nThe "
    "question \"were you unable to complete a production cycle due to disaster circumstances\" does not apply.";
// Each equal pair is recorded on its earlier field. The same PIN for partners 1, 2 and 3 makes the
// pairs 1-2, 1-3 and 2-3, hence two findings on partner1_PIN and one on partner2_PIN. Your own PIN
// takes part and comes before the partners.
const std::string kPin = "Duplicate partner PIN is found (form T1163).";
// Placed on the add field that was filled, add3 in its row, and not on the tick that forbids it.
const std::string kCombined =
    "You selected that this operation should not be combined with another operation for this Program year on form "
    "T1273.\nYou can't add a PIN.";
// Duplicates are sought within one copy of the form. Numbers 2 and 5 of the second T1273 match, so
// the finding is on contract_number2 of copy 1.
const std::string kContract = "Duplicate coontract or identification number is found (form T1273).";
// One message covers three triggers, so a single section 8 price of 3 brings up the whole text.
// The first code of section 11 is the exception: filled alone, it does not count as an entry.
const std::string kHarmonized =
    "Accounting method must = 2 (cash method) if:\n. there are entries at column End of Year Price in Section 7 "
    "and/or Section 8, or\n. there are entries in Section 10 (Purchase Inputs), Section 11 (Deferred Income and "
    "Receivables) and/or Section 12 (Accounts Payable), or\n. there are entries at fields 9937, 9938, 9941 or 9942 "
    "(form T1273).";

// An entry with a form name alone adds a copy, so {"T1273"} twice makes copies 0 and 1, and the
// last number in an entry picks the copy.
std::vector<CheckCase> cases() {
  return {
      {"married without the spouse's name", "EPSSpouseName", {{"ID", "married", "X"}}, {kSpouseName}},
      {"married with the spouse's name", "EPSSpouseName",
       {{"ID", "common_law", "X"}, {"ID", "spouse_first_name", "Ann"}}, {}},
      {"single", "EPSSpouseName", {}, {}},

      {"tax-exempt CPP equal to line 114", "EPSF5378",
       {{"T1", "line114", "1200"}, {"APPENDIX", "line232_22", "1200"}}, {}},
      {"tax-exempt CPP a cent over line 114", "EPSF5378",
       {{"T1", "line114", "1200"}, {"APPENDIX", "line232_22", "1200.01"}}, {k5378}},
      {"other investment expenses alone", "EPS6808", {{"T936", "line6808", "50"}}, {k6808}},
      {"other investment expenses with line 232", "EPS6808",
       {{"T936", "line6808", "50"}, {"T1", "line232", "10"}}, {}},

      {"self-employed in another province", "EPSProvince1",
       {{"ID", "dec31_province", "ON"}, {"ID", "self_employ_province", "AB"}}, {kProvince1}},
      {"self-employed in several", "EPSProvince1",
       {{"ID", "dec31_province", "ON"}, {"ID", "self_employ_province", "MJ"}}, {}},
      {"no province of self-employment", "EPSProvince1", {{"ID", "dec31_province", "ON"}}, {}},
      {"prior-year question unanswered", "EPSPriorYear", {}, {kPriorYear}},
      {"prior-year question answered", "EPSPriorYear", {{"APPENDIX", "NoPriorYear", "X"}}, {}},

      {"business and farming income, nothing answered", "EPSSelfEmploy",
       {{"T1", "line135", "5000"}, {"T1", "line141", "-200"}}, both(reminders("135"), reminders("141"))},
      {"gross business income with a net of 0", "EPSSelfEmploy", {{"T1", "line162", "5000"}}, reminders("135")},
      {"fishing income, everything answered", "EPSSelfEmploy", answered({{"T1", "line143", "700"}}), {}},

      {"T2042 cash entries without the cash method", "EPSSelfEmploy",
       answered({{"T2042"}, {"T2042", "line9941", "10"}}), {error("T2042#0 accounting_method_cash", cash("T2042"))}},
      {"T1164 cash entries with method 2", "EPSSelfEmploy",
       answered({{"T1164"}, {"T1164", "line9937", "10"}, {"T1164", "method_of_accounting", "2"}}), {}},
      {"T1164 cash entries with method 1", "EPSSelfEmploy",
       answered({{"T1164"}, {"T1164", "line9937", "10"}, {"T1164", "method_of_accounting", "1"}}),
       {error("T1164#0 method_of_accounting", cash("T1164"))}},
      {"shares of 60% and 40%", "EPSSelfEmploy",
       answered({{"T1163"}, {"T1163", "your_share", "60"}, {"T1163", "partner1_share", "40"}}), {}},
      {"shares of 60% and 30%", "EPSSelfEmploy",
       answered({{"T1163"}, {"T1163", "your_share", "60"}, {"T1163", "partner1_share", "30"}}),
       {error("T1163#0 your_share", kShares)}},
      {"main farmstead in another province", "EPSSelfEmploy",
       answered({{"T1273"}, {"T1273", "province_of_main_farmstead", "MB"}}),
       {error("T1273#0 province_of_main_farmstead", kFarmstead)}},
      {"production cycle completed with a disaster answer", "EPSSelfEmploy",
       answered({{"T1163"}, {"T1163", "cycle_once_yes", "X"}, {"T1163", "disaster_no", "X"}}),
       {error("T1163#0 disaster_yes", kCycle)}},
      {"one PIN for partners 1, 2 and 3", "EPSSelfEmploy",
       answered({{"T1163"},
                 {"T1163", "partner1_PIN", "12345678"},
                 {"T1163", "partner2_PIN", "12345678"},
                 {"T1163", "partner3_PIN", "12345678"}}),
       {error("T1163#0 partner1_PIN", kPin), error("T1163#0 partner1_PIN", kPin), error("T1163#0 partner2_PIN", kPin)}},
      {"your PIN again as partner 4", "EPSSelfEmploy",
       answered({{"T1163"}, {"T1163", "your_PIN", "777"}, {"T1163", "partner4_PIN", "777"}}),
       {error("T1163#0 your_PIN", kPin)}},
      {"an operation not combined adds a PIN", "EPSSelfEmploy",
       answered({{"T1273"}, {"T1273", "method_of_accounting", "2"}, {"T1273", "combined_operation_no", "X"},
                 {"T1273", "add3", "55"}}),
       {error("T1273#0 add3", kCombined)}},
      {"duplicate contract number on the second T1273", "EPSSelfEmploy",
       answered({{"T1273"}, {"T1273"}, {"T1273", "contract_number2", "A1", 1}, {"T1273", "contract_number5", "A1", 1}}),
       {error("T1273#1 contract_number2", kContract)}},
      {"T1273 with only the preset first code of section 11", "EPSSelfEmploy",
       answered({{"T1273"}, {"T1273", "section11_code1", "9"}}), {}},
      {"T1273 with a section 8 price", "EPSSelfEmploy",
       answered({{"T1273"}, {"T1273", "section8_endofyear_price15", "3"}}),
       {error("T1273#0 method_of_accounting", kHarmonized)}},
      {"a fishing statement is not tested", "EPSSelfEmploy",
       answered({{"T2121"}, {"T2121", "your_share", "60"}, {"T2121", "contract_number1", "A"},
                 {"T2121", "contract_number2", "A"}}),
       {}},
  };
}

// The form definitions go in with the rows, because the rows fill fields such as partner1_PIN that
// must exist on the forms under test.
TEST(SelfEmployChecks, EachCaseRecordsItsFindingsInOrder) { runCases(selfEmployForms(), {}, cases()); }

// The business postal code against the province of residence, through the
// statements' postal-code table.
TEST(SelfEmployChecks, BusinessPostalCodeOutsideTheProvince) {
  // The ON in the text is the residence that answered() enters, so the two must change together.
  const std::string wrong = error(
      "T2125#0 postal_code",
      "The first 3 characters of the postal code entered on form T2125 for the location of the self-employed business "
      "must agree with the province or territory of residence ON on form ID.\nOtherwise, select Multiple "
      "Jurisdiction for Province of self-employment on form ID.");
  // Each row after the second changes one condition of the failing case. The Quebec code is
  // reported only when netfile is 1 and the province of self-employment is not MJ; without
  // netfile, or with several provinces, the same code passes.
  const std::vector<CheckCase> cases = {
      {"Ontario code", "EPSSelfEmploy",
       answered({{"T2125"}, {"T2125", "netfile", "1"}, {"T2125", "postal_code", "K1A0B1"}}), {}},
      {"Quebec code", "EPSSelfEmploy",
       answered({{"T2125"}, {"T2125", "netfile", "1"}, {"T2125", "postal_code", "H2X1Y4"}}), {wrong}},
      {"Quebec code, not in the business group", "EPSSelfEmploy",
       answered({{"T2125"}, {"T2125", "postal_code", "H2X1Y4"}}), {}},
      {"Quebec code, several provinces", "EPSSelfEmploy",
       answered({{"T2125"}, {"T2125", "netfile", "1"}, {"T2125", "postal_code", "H2X1Y4"},
                 {"ID", "self_employ_province", "MJ"}}),
       {}},
  };
  runCases(selfEmployForms(), {}, cases);
}

}  // namespace
}  // namespace qbl::reviewtest
