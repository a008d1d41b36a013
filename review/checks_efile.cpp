// Electronic-filing eligibility and the amended return: the foreign property
// statement T1135, the alternative address of T1132, the pre-bankruptcy
// return, the changes a ReFILE may not make (values as filed against values
// now) and the authorization to file, T183, with its notice-delivery choices.
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/formlist.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "review/checks.h"
#include "review/refilesnapshot.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// One rule of a table: when it holds, a finding on the field of the form.
struct Rule {
  // The conditions are lambdas without captures, which convert to plain function pointers; that is
  // what lets the tables be constexpr. All they know about the return must come through the
  // Reader.
  bool (*holds)(const Reader&);
  bool error;
  const char* message;
  const char* field;
  const char* form;
};

// Each rule is tested in table order and none stops the next. Rules that must exclude each other
// therefore have to say so in their own conditions, as the filer kinds of T1135 do.
void apply(ReviewBook& b, const Reader& r, std::span<const Rule> rules) {
  for (const Rule& rule : rules)
    if (rule.holds(r)) b.add_review_list(rule.message, rule.error, rule.field, rule.form);
}

// ---------------------------------------------------------------- T1135

constexpr const char* kT1135 = "T1135";

bool has(const Reader& r, const char* field) { return r.set(field, kT1135); }
// Both marks are required, so the Part A rules stay quiet for a filer who chose Part B or the
// detailed method, and for one who has not yet chosen a part.
bool simplifiedA(const Reader& r) { return has(r, "simplified") && has(r, "partA"); }

// The chart totals of Part B, in the order they are tried.
constexpr const char* kPartBTotals[] = {
    "chart1_year_end_funds_total", "chart1_income_total",           "chart2_year_end_cost_total",
    "chart2_income_total",         "chart2_gain_total",             "chart3_year_end_cost_total",
    "chart3_income_total",         "chart3_gain_total",             "chart4_year_end_cost_total",
    "chart4_income_received_total", "chart4_capital_received_total", "chart4_gain_total",
    "chart5_year_end_cost_total",  "chart5_income_total",           "chart5_gain_total",
    "chart6_year_end_cost_total",  "chart6_income_total",           "chart6_gain_total",
    "chart7_year_end_value_total", "chart7_income_total",           "chart7_gain_total",
};

// Each total is compared with zero by itself and nothing is summed, so a gain of 500 in one chart
// and a loss of 500 in another do not cancel out. The first total that is not zero settles the
// answer.
bool allTotalsZero(const Reader& r) {
  for (const char* t : kPartBTotals)
    if (r.num(t, kT1135) != 0) return false;
  return true;
}

// The statement's own rules, tested when it is in use. The filer kinds
// exclude each other: a corporation marked as a trust is told of the first.
constexpr Rule kT1135Rules[] = {
    {[](const Reader& r) {
       // The dates are compared by month and then day, without a year, and only once all four
       // parts are filled. From 7/1 to 6/30 is reported; from 3/15 to 3/15 passes.
       const long fm = r.whole("from_month", kT1135), fd = r.whole("from_day", kT1135);
       const long tm = r.whole("to_month", kT1135), td = r.whole("to_day", kT1135);
       return fm != 0 && fd != 0 && tm != 0 && td != 0 && (fm > tm || (fm == tm && fd > td));
     },
     true, "Taxation year start date can't be greater than taxation year end date on form T1135.", "from_month",
     kT1135},
    {[](const Reader& r) { return has(r, "currency"); }, true,
     "Functional currency code on form T1135 can't be used for EFile. Please print T1135 and mail it to CRA.",
     "currency", kT1135},
    {[](const Reader& r) { return has(r, "corporation"); }, true,
     "Corporation can't use form T1135 for EFile. Please print T1135 and mail it to CRA.", "corporation", kT1135},
    {[](const Reader& r) { return !has(r, "corporation") && has(r, "trust"); }, true,
     "Trust can't use form T1135 for EFile. Please print T1135 and mail it to CRA.", "trust", kT1135},
    {[](const Reader& r) { return !has(r, "corporation") && !has(r, "trust") && has(r, "partnership"); }, true,
     "Partnership can't use form T1135 for EFile. Please print T1135 and mail it to CRA.", "partnership", kT1135},
    {[](const Reader& r) {
       // The end of the filer-kind chain: it speaks only when none of the four kinds is marked, so
       // it never appears together with the corporation, trust or partnership messages.
       return !has(r, "corporation") && !has(r, "trust") && !has(r, "partnership") && !has(r, "individual");
     },
     true,
     "Only individual taxpayer can use form T1135 for EFile. If you don't use form T1135, use menu Form->Delete to "
     "delete the form.",
     "individual", kT1135},
    {[](const Reader& r) { return !has(r, "simplified") && !has(r, "detailed"); }, true,
     "Please check the appropriate box on form T1135; Total Cost of foreign property exceeds $100,000 but less than "
     "$250,000 OR Total Cost of foreign property is $250,000 or more.",
     "simplified", kT1135},
    {[](const Reader& r) { return has(r, "simplified") && !has(r, "partA") && !has(r, "partB"); }, true,
     "You have selected total Cost of foreign property exceeds $100,000 but less than $250,000 on form T1135. "
     "Please select either Part A or Part B.",
     "partA", kT1135},
    {[](const Reader& r) {
       // One marked property type is enough. Outside Part A of the simplified method the rule does
       // not hold, whatever the marks say.
       if (!simplifiedA(r)) return false;
       for (const char* f :
            {"funds", "shares", "indebtedness", "interests", "real_property", "other_property", "property_account"})
         if (has(r, f)) return false;
       return true;
     },
     true, "Part A of form T1135 - at least one type of property must be selected.", "funds", kT1135},
    {[](const Reader& r) {
       return simplifiedA(r) && !has(r, "simplified_country_code1") && !has(r, "simplified_country_code2") &&
              !has(r, "simplified_country_code3");
     },
     true, "Part A of form T1135 - please select at least one country code.", "simplified_country_code1", kT1135},
    {[](const Reader& r) { return simplifiedA(r) && r.disp("all_income", kT1135).empty(); }, true,
     "Part A of form T1135 - please enter an amount in the Income from all specified foreign property field. If nil "
     "enter 0.",
     "all_income", kT1135},
    {[](const Reader& r) { return simplifiedA(r) && r.disp("all_disposition", kT1135).empty(); }, true,
     "Part A of form T1135 - please enter an amount in the Gain/Loss from the disposition from all specified foreign "
     "property field. If nil enter 0.",
     "all_disposition", kT1135},
    {[](const Reader& r) {
       // Part B is reached in two ways: by choosing it under the simplified method, or by the
       // detailed method, which needs no further mark. The finding sits on the first chart total
       // because no particular chart is at fault.
       return ((has(r, "simplified") && has(r, "partB")) || has(r, "detailed")) && allTotalsZero(r);
     },
     true,
     "Part B of form T1135 - Specified foreign property has been divided into 7 categories. At least one row must be "
     "fully completed in one of the 7 tables provided.",
     "chart1_year_end_funds_total", kT1135},
};

// The rules of the statement run only when it is in use. A listed but unused form leaves one
// question, whether T1 says yes to foreign property, and that gives a reminder and not an error.
bool EPST1135(ReviewBook& b) {
  const Reader r(b);
  const formlist& list = b.engine().current().formList;
  const int item = list.find(kT1135);
  // The test for a negative position must come first, as it keeps getFormUsed from being called
  // with an index that is not in the list.
  if (item >= 0 && !list.getFormUsed(item)) {
    if (r.set("foreign_property_yes", "T1"))
      b.add_review_list(
          "You have select Yes to line 266 for specified foreign property on form T1. Please complete form T1135.",
          false, "foreign_property_yes", "T1");
    return true;
  }
  apply(b, r, kT1135Rules);
  return true;
}

// ---------------------------------------------------------------- T1132

struct AddressRule {
  // There is no field or severity here, unlike in Rule: the field depends on which of the two
  // mailing options was chosen, and each of these findings is an error. EPSAltAddress supplies
  // both.
  bool (*holds)(const Reader&);
  const char* message;
};

constexpr AddressRule kAltAddressRules[] = {
    {[](const Reader& r) { return r.num("partF_line1", "RC71") != 0; },
     "The alternative address option on form T1132 cannot be used since the return has been discounted."},
    {[](const Reader& r) {
       // Only a complete date of death counts; a year entered without month and day does not
       // trigger the rule. The date of bankruptcy further down is tested the other way round, for
       // a part that is missing.
       return r.whole("deceased_year", "ID") != 0 && r.whole("deceased_month", "ID") != 0 &&
              r.whole("deceased_day", "ID") != 0;
     },
     "The alternative address option on form T1132 cannot be used since the return is for a deceased taxpayer (form "
     "ID)."},
    {[](const Reader& r) { return r.set("preBankrupt", "APPENDIX"); },
     "The alternative address option on form T1132 cannot be used since the return is a pre-bankruptcy return filed "
     "by a trustee (form APPENDIX)."},
};

// Nothing is checked unless one of the two mailing options is chosen. After that every reason that
// applies gets its own finding, so a discounted return of a deceased taxpayer gives two.
bool EPSAltAddress(ReviewBook& b) {
  const Reader r(b);
  const bool both = r.set("mail_both", "T1132");
  if (!both && !r.set("mail_only", "T1132")) return true;
  // With both options marked, the findings go to mail_both. The early return above guarantees that
  // mail_only is set when it is named here.
  const char* field = both ? "mail_both" : "mail_only";
  for (const AddressRule& rule : kAltAddressRules)
    if (rule.holds(r)) b.add_review_list(rule.message, true, field, "T1132");
  return true;
}

// ---------------------------------------------------------------- APPENDIX

constexpr const char* kAppendix = "APPENDIX";

// The shown text separates a blank from an entered zero, which a number can't do. The messages
// below depend on it when they ask for 0.00 for an income of zero.
bool shownEmpty(const Reader& r, const char* field) { return r.disp(field, kAppendix).empty(); }

// These rules make sense only for a pre-bankruptcy return and do not test that mark themselves;
// EPSPreBankrupt does so before applying them.
constexpr Rule kPreBankruptRules[] = {
    {[](const Reader& r) {
       // One missing part is enough: a year and month without a day is still reported. The finding
       // goes to the year, whichever part is absent.
       return r.whole("bankrupt_year", kAppendix) == 0 || r.whole("bankrupt_month", kAppendix) == 0 ||
              r.whole("bankrupt_day", kAppendix) == 0;
     },
     true, "Make sure to enter the date of bankruptcyon form APPENDIX.", "bankrupt_year", kAppendix},
    {[](const Reader& r) { return shownEmpty(r, "inBankruptcyNetIncome"); }, true,
     "Please enter in-bankrupt net income on form APPENDIX. Enter 0.00 if the income is zero.",
     "inBankruptcyNetIncome", kAppendix},
    {[](const Reader& r) { return shownEmpty(r, "inBankruptcyNetIncome1"); }, true,
     "Please enter in-bankrupt adjusted net income on form APPENDIX. Enter 0.00 if the income is zero.",
     "inBankruptcyNetIncome1", kAppendix},
    {[](const Reader& r) { return shownEmpty(r, "postBankruptcyNetIncome"); }, true,
     "Please enter post-bankrupt net income on form APPENDIX. Enter 0.00 if the income is zero.",
     "postBankruptcyNetIncome", kAppendix},
    {[](const Reader& r) { return shownEmpty(r, "postBankruptcyNetIncome1"); }, true,
     "Please enter post-bankrupt adjusted net income on form APPENDIX. Enter 0.00 if the income is zero.",
     "postBankruptcyNetIncome1", kAppendix},
};

bool EPSPreBankrupt(ReviewBook& b) {
  const Reader r(b);
  if (r.set("preBankrupt", kAppendix)) apply(b, r, kPreBankruptRules);
  return true;
}

// ---------------------------------------------------------------- ReFILE

// The value as filed read as a number, an empty text reading 0.
double filedNum(ReviewBook& b, const char* field, const char* form) {
  // The snapshot gives text, and the number made from it can be set against what Reader returns
  // now. Blank and 0 become the same here, so a caller that needs to know whether anything was
  // filed must look at the text.
  return leadingNumber(getFieldValue4ReFile(b.engine(), field, form));
}

// Filed and current values are joined in one condition, so there is a single finding however many
// of them are set. Clearing the date now does not silence it if a month or day was filed.
bool EPSReFileNewcomer(ReviewBook& b) {
  const Reader r(b);
  // An entry date, as filed or now, makes the return a newcomer's.
  if (filedNum(b, "entry_month", "ID") != 0 || filedNum(b, "entry_day", "ID") != 0 ||
      r.num("entry_month", "ID") != 0 || r.num("entry_day", "ID") != 0)
    b.add_review_list("You cannot use ReFile to change tax return for a newcomer to Canada.", false, "entry_month",
                      "ID");
  return true;
}

// Compared to the cent: a value read back from its shown text must equal the amount it came from.
bool differs(double filed, double now) { return std::llround(filed * 100) != std::llround(now * 100); }

// Filed 1000.00 against 1000.004 now gives 100000 cents on both sides and passes; 1000.01 gives
// 100001 and is reported. A line that was blank when filed reads 0, so entering an amount for the
// first time counts as a change, and so does removing one.
bool EPSReFileSplitPension(ReviewBook& b) {
  const Reader r(b);
  // Each line on its own: both changed gives the message twice.
  for (const char* line : {"line116", "line210"})
    if (differs(filedNum(b, line, "T1"), r.num(line, "T1")))
      b.add_review_list("You cannot use ReFile to change the elected split-pension amount.", false, line, "T1");
  return true;
}

// The filed mark is tested as text and not through filedNum, because a mark need not be a number.
// Either state is enough: a mark that was filed and then removed is reported, and so is one added
// since.
bool EPSReFilePreBankrupt(ReviewBook& b) {
  const Reader r(b);
  // "ID" mirrors the pre-bankruptcy mark of APPENDIX, where the user sets it.
  if (!getFieldValue4ReFile(b.engine(), "preBankrupt", "ID").empty() || r.set("preBankrupt", "ID"))
    b.add_review_list("You cannot use ReFile to change a bankruptcy tax return", false, "preBankrupt", kAppendix);
  return true;
}

// ---------------------------------------------------------------- T183

constexpr const char* kT183 = "T183";

bool on183(const Reader& r, const char* field) { return r.set(field, kT183); }

// The notice-delivery texts of electronic delivery chosen (rule 6), of an
// online-mail registration kept (rule 7) and made now (rule 8), by whether
// the taxpayer is registered already ("SignedUp") and registers now ("SignUp").
struct Notice {
  // The rule number and the two flags together form the key by which noticeText finds a row; the
  // number matches the notice member of AuthRule.
  int rule;
  bool signedUp;
  bool signUp;
  const char* text;
};

// Rule 6 has a row for each of the four flag pairs. Rule 7 has rows only for a taxpayer already
// registered and rule 8 only for one registering now, because the conditions in kT183Rules let no
// other pair through. Loosening those conditions calls for new rows here.
constexpr Notice kNotices[] = {
    {6, true, true,
     "Taxpayer is already registered for Online Mail and email address on file with the CRA will be updated if an "
     "email address is provided on the T183.\nElectronic delivery of the notices in the software has also been "
     "selected.\nA valid Form T1013 must be on file with the CRA, authorizing you to receive the taxpayer\u2019s "
     "notices electronically in the software and provide them with a copy.\nPaper notices will not be mailed to the "
     "taxpayer from the CRA."},
    {6, true, false,
     "Taxpayer is already registered for Online Mail and will view and access their notices online through "
     "MyAccount.\nElectronic delivery of the notices in the software has also been selected.\nA valid Form T1013 "
     "must be on file with the CRA, authorizing you to receive the taxpayer\u2019s notices electronically in the "
     "software and provide them with a copy.\nPaper notices will not be mailed to the taxpayer from the CRA."},
    {6, false, true,
     "Taxpayer is registering for Online Mail by providing an email address on the T183.\nTaxpayer will view and "
     "access their notices online through MyAccount.\nElectronic delivery of the notices in the software has been "
     "selected.\nA valid Form T1013 must be on file with the CRA, authorizing you to receive the taxpayer\u2019s "
     "notices electronically in the software and provide them with a copy.\nPaper notices will not be mailed to the "
     "taxpayer from the CRA."},
    {6, false, false,
     "Electronic delivery of the notices in the software has been selected.\nA valid Form T1013 must be on file with "
     "the CRA, authorizing you to receive the taxpayer\u2019s notices electronically in the software and provide "
     "them with a copy.\nPaper notices will not be mailed to the taxpayer from the CRA."},
    {7, true, true,
     "Taxpayer is already registered for Online Mail and email address on file with the CRA will be updated if an "
     "email address is provided on the T183.\nTaxpayer will view and access their notices online through "
     "MyAccount.\nPaper notices will not be mailed to the taxpayer from the CRA."},
    {7, true, false,
     "Taxpayer is already registered for Online Mail and will view and access their notices online through "
     "MyAccount.\nPaper notices will not be mailed to the taxpayer from the CRA."},
    {8, false, true,
     "Taxpayer is registering for Online Mail by providing an email address on the T183.\nTaxpayer will view and "
     "access their notices online through MyAccount.\nPaper notices will not be mailed to the taxpayer from the "
     "CRA."},
};

// A rule of the authorization: a fixed message, or (notice set) the
// notice-delivery text of that rule.
struct AuthRule {
  bool (*holds)(const Reader&);
  bool error;
  // Null in the rows that set notice, where the text depends on the two registration flags and is
  // looked up at run time.
  const char* message;
  const char* field;
  const char* form;
  // Optional; when given, it is passed on as the last argument of add_review_list. The default
  // lets most rows leave it out.
  const char* block = nullptr;
  // Zero means that the fixed message is used, so no notice rule may be numbered 0.
  int notice = 0;
};

// The order is that of the findings. The three notice rows exclude each other by their conditions:
// ENOA wins, then SignedUp, then SignUp. At most one notice text is therefore given, while the
// paper choice is tested separately and can add its own.
constexpr AuthRule kT183Rules[] = {
    {[](const Reader& r) { return !on183(r, "efiler_num"); }, true,
     "Mandatory field is missing: Electronic filer number on form T183.\nAlso enter other Efiler info (menu "
     "File->Efiler Info).",
     "efiler_num", kT183},
    {[](const Reader& r) { return !on183(r, "doc_control_num1"); }, true,
     "Invalid field length: Document control number on form T183. Delete form T183 to generate new Document control "
     "number.",
     "doc_control_num1", kT183},
    {[](const Reader& r) { return on183(r, "SignUp") && !r.set("email_address", "ID"); }, true,
     "You have selected to view and access notices of assessment and reassessment online anytime (form "
     "T183).\nPlease enter your email address on form ID.",
     "email_address", "ID"},
    {[](const Reader& r) { return r.text("onlineEmail", "CARRY") == "true" && !on183(r, "SignedUp"); }, true,
     "A valid email address is stored in CRA (form CARRY).\nPlease make the corresponding selection for NOA on form "
     "T183.",
     "SignedUp", kT183},
    {[](const Reader& r) {
       // Any one of the four choices satisfies this rule. When it does hold, no notice row can
       // hold, since each of them needs one of these marks.
       return !on183(r, "SignedUp") && !on183(r, "SignUp") && !on183(r, "ENOA") && !on183(r, "NOA_paper");
     },
     true, "A selection(s) must be made to indicate client preference for NOA delivery on form T183.", "ENOA", kT183,
     "ENOA"},
    {[](const Reader& r) { return on183(r, "ENOA"); }, false, nullptr, "ENOA", kT183, nullptr, 6},
    {[](const Reader& r) { return !on183(r, "ENOA") && on183(r, "SignedUp"); }, false, nullptr, "SignedUp", kT183,
     nullptr, 7},
    {[](const Reader& r) { return !on183(r, "ENOA") && !on183(r, "SignedUp") && on183(r, "SignUp"); }, false, nullptr,
     "SignUp", kT183, nullptr, 8},
    {[](const Reader& r) { return on183(r, "NOA_paper"); }, false,
     "Delivery of the paper notices has been selected.\nPaper notices will not be mailed to the taxpayer from the "
     "CRA.",
     "NOA_paper", kT183},
    {[](const Reader& r) {
       // Either entry on T1013 is enough to silence this, a filing year or an authorization level.
       // Only when both are absent is the form taken as not completed.
       return on183(r, "AUTH") && r.num("filed_year", "T1013") == 0 && !r.set("auth_level", "T1013");
     },
     true,
     "Taxpayer has authorized the electronic filer as a representative for income tax matters (bottom part of form "
     "T183). Form T1013 should be completed.\nIf form T1013 (with online access authorization) has been sent to CRA "
     "in previous years, enter the info at top part of form T1013.",
     "auth_level", "T1013"},
};

// An exact match on all three keys is needed. No match gives null, which EPST183 has to test for;
// otherwise the pointer is to a literal and nobody has to free it.
const char* noticeText(int rule, bool signedUp, bool signUp) {
  for (const Notice& n : kNotices)
    if (n.rule == rule && n.signedUp == signedUp && n.signUp == signUp) return n.text;
  return nullptr;
}

bool EPST183(ReviewBook& b) {
  const Reader r(b);
  const bool signedUp = on183(r, "SignedUp"), signUp = on183(r, "SignUp");
  for (const AuthRule& rule : kT183Rules) {
    if (!rule.holds(r)) continue;
    // With ENOA and SignedUp marked but not SignUp, the row carries notice 6 and the lookup is (6,
    // true, false): the text for a registered taxpayer who also receives notices through the
    // software.
    const char* message = rule.notice ? noticeText(rule.notice, signedUp, signUp) : rule.message;
    // A row whose notice has no matching text is passed over without a finding, so a null pointer
    // never reaches the book.
    if (!message) continue;
    // The block comes after the copy number in the argument list, so the copy must be written out
    // here: 1, the first copy. The other call leaves both to their defaults.
    if (rule.block)
      b.add_review_list(message, rule.error, rule.field, rule.form, 1, rule.block);
    else
      b.add_review_list(message, rule.error, rule.field, rule.form);
  }
  return true;
}

// The names are paired with the functions by hand, and nothing checks that they agree, so renaming
// a check means changing both halves of its row.
constexpr Check kChecks[] = {
    {"EPST1135", &EPST1135},
    {"EPSAltAddress", &EPSAltAddress},
    {"EPSPreBankrupt", &EPSPreBankrupt},
    {"EPSReFileNewcomer", &EPSReFileNewcomer},
    {"EPSReFileSplitPension", &EPSReFileSplitPension},
    {"EPSReFilePreBankrupt", &EPSReFilePreBankrupt},
    {"EPST183", &EPST183},
};

}  // namespace

// The only way out of the unnamed namespace for these checks. The span is a view of the static
// table, so callers may keep it.
std::span<const Check> efileChecks() { return kChecks; }

}  // namespace qbl::review
