// Provincial tax and credit forms: limits and prerequisites of the credit
// lines of the 428 and 479 forms, ON-BEN and PE(S2), claims a deceased person
// or a trustee's pre-bankruptcy return may not make, late claims, children's
// ages, and the Quebec slips RL-1. Each check but the Quebec one looks only at
// a resident of its province.
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "review/checks.h"
#include "review/provincialrules.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

using namespace provincial;

constexpr int Y = Engine::currTaxYear;

// What one credit line holds: a tick box counts as its amount.
struct Line {
  const char* field;
  bool tick = false;
};

bool resident(const ReviewBook& b, std::string_view province) { return b.engine().currProvince == province; }
// Depends on the engine's current date and not on the return alone, so the same return can pass
// today and be reported once the deadline is over.
bool pastDeadline(const ReviewBook& b, int y, int m, int d) { return b.engine().now() > DateSerial(y, m, d); }
// A tick box has no amount to compare with 0, so it is tested with set() and the other lines with
// num(). A Line written with the field name alone is an amount.
bool claimed(const Reader& r, const char* form, Line l) {
  return l.tick ? r.set(l.field, form) : r.num(l.field, form) != 0;
}

// --- the rules several forms share; each records an Error on the line.

void trusteeRule(ReviewBook& b, const char* form, Line l) {
  const Reader r(b);
  if (claimed(r, form, l) && r.set("preBankrupt", "APPENDIX"))
    b.add_review_list("Line " + lineNumber(l.field) + " of form " + form +
                          " cannot be claimed since the return is a pre-bankruptcy return filed by a trustee (form "
                          "APPENDIX).",
                      true, l.field, form);
}

// Year, month and day of death all have to be there; a year alone does not trigger the rule. A
// credit line at zero is no claim and is not reported.
void deceasedRule(ReviewBook& b, const char* form, Line l) {
  const Reader r(b);
  if (claimed(r, form, l) && r.whole("deceased_year", "ID") != 0 && r.whole("deceased_month", "ID") != 0 &&
      r.whole("deceased_day", "ID") != 0)
    b.add_review_list("Line " + lineNumber(l.field) + " of form " + form +
                          " cannot be claimed since the return is for a deceased taxpayer (form ID).",
                      true, l.field, form);
}

// Three years after the end of the year.
void lateRule3Years(ReviewBook& b, const char* form, const char* field) {
  // For a 2017 return the deadline is 31 December 2020.
  if (pastDeadline(b, Y + 3, 12, 31) && Reader(b).num(field, form) != 0)
    b.add_review_list("You can't claim line " + lineNumber(field) + " of " + form +
                          " after 3 years after the end of the year of the return.",
                      true, field, form);
}

// Twelve months after the filing due date.
void lateRule12Months(ReviewBook& b, const char* form, const char* field) {
  // Counted from the due date of 30 April in the year after the return: for 2017 that is 30 April
  // 2018, and twelve months on gives 30 April 2019, hence Y + 2.
  if (pastDeadline(b, Y + 2, 4, 30) && Reader(b).num(field, form) != 0)
    b.add_review_list("You can't claim line " + lineNumber(field) + " of " + form +
                          " after 12 months after the filing due date of the return.",
                      true, field, form);
}

// --- the checks

bool EPSBC428(ReviewBook& b) {
  if (!resident(b, "BC")) return true;
  line340Rule(b, "BC428", "line5898");
  farmingRule(b, "BC428", "line5898", SpouseTest::AppendixLine);
  lateRule3Years(b, "BC428", "line6045");
  lateRule3Years(b, "BC428", "line6047");
  if (pastDeadline(b, Y + 2, 4, 30) && Reader(b).num("line9", "T1231") != 0) lateRule12Months(b, "T1231", "line6880");
  return true;
}

bool EPSBC479(ReviewBook& b) {
  if (!resident(b, "BC")) return true;
  const Reader r(b);
  const Engine& e = b.engine();
  const bool salesTax = r.num("line6033", "BC479") != 0;
  // For a 2017 return birth years from 2004 on are reported and 2003 passes. A birth year of 0
  // also passes, so a missing date of birth gives no finding here.
  if (salesTax && r.num("DOB_year", "ID") > Y - 14)
    b.add_review_list("You must be 14 or older to claim BC sales tax credit.", true, "line6033", "BC479");
  // Compares the two returns, numbered 0 and 1 in these calls. It runs only for taxpayerNumber 2,
  // so a couple over the limit gets the finding once and not on both returns.
  if (e.taxpayerNumber == 2) {
    const auto separated = [&](int ret) {
      return !e.getText("line6089", "BC479", 0, ret).empty() &&
             e.getText("spouseNonResident", "APPENDIX", 0, ret).empty();
    };
    if (!(separated(0) && separated(1)) &&
        e.getNum("line6048", "BC479", 0, 0) + e.getNum("line6048", "BC479", 0, 1) > 10000)
      b.add_review_list(
          "The total of line 6048 of BC479 on both returns can't be greater than $10,000 unless line 6089 applies to "
          "both returns.",
          true, "line6048", "BC479");
  }
  if (salesTax) {
    deceasedRule(b, "BC479", {"line6033"});
    trusteeRule(b, "BC479", {"line6033"});
  }
  lateRule3Years(b, "BC479", "line26");
  return true;
}

// Has no province test, so RL-1 slips are checked whatever the province of residence. Totals are
// compared and not single slips, so tax on one slip can be covered by income on another.
bool EPSQC(ReviewBook& b) {
  const Engine& e = b.engine();
  const double tax = e.getFieldSumValue("boxE", "RL-1");
  const double income = e.getFieldSumValue("boxA", "RL-1") + e.getFieldSumValue("boxO", "RL-1");
  if (tax > income)
    b.add_review_list("Quebec tax deducted cannot exceed the income on which Quebec tax was withheld.", true, "boxE",
                      "RL-1");
  // True when exactly one of the two is zero. Tax of 300 with no income fails both tests and gives
  // two findings; income of 5,000 with no tax fails this one alone.
  if ((tax == 0) != (income == 0))
    b.add_review_list(
        "Quebec tax deducted and income on which Quebec tax was withheld must be both entered, or neither of them.",
        true, "boxA", "RL-1");
  return true;
}

bool EPSON428(ReviewBook& b) {
  if (!resident(b, "ON")) return true;
  line340Rule(b, "ON428", "line6098");
  farmingRule(b, "ON428", "line6098", SpouseTest::AppendixLine);
  trusteeRule(b, "ON428", {"line6269"});
  trusteeRule(b, "ON428", {"line6097"});
  return true;
}

// The dependency goes both ways: an application line (6113, 6118 or 6119) needs a claim, and a
// claim needs at least one application line. The deceased and trustee rules then go over the same
// claims, so one line can draw several findings.
bool EPSON_BEN(ReviewBook& b) {
  if (!resident(b, "ON")) return true;
  const Reader r(b);
  const char* F = "ON-BEN";
  constexpr Line kClaims[] = {{"line6110"}, {"line6112"}, {"line6114", true}, {"line6121"}, {"line6123"}};
  const bool any = [&] {
    for (Line l : kClaims)
      if (claimed(r, F, l)) return true;
    return false;
  }();
  const bool anyAmount =
      r.num("line6110", F) != 0 || r.num("line6112", F) != 0 || r.num("line6121", F) != 0 || r.num("line6123", F) != 0;
  if (r.set("line6113", F) && r.num("line6112", F) == 0)
    b.add_review_list("To claim line 6113 on ON-BEN, line 6112 on ON-BEN is needed.", true, "line6113", F);
  if (r.set("line6118", F) && !any)
    b.add_review_list(
        "To claim line 6118 on ON-BEN, at least one of the lines 6110, 6112, 6114, 6121, and 6132 on ON-BEN is "
        "needed.",
        true, "line6118", F);
  if (r.set("line6119", F) && !anyAmount)
    b.add_review_list(
        "To claim line 6119 on ON-BEN, at least one of the lines 6110, 6112, 6121, and 6132 on ON-BEN "
        "is needed.",
        true, "line6119", F);
  if (r.set("line6119", F) && !r.set("northern_residence", F))
    b.add_review_list(
        "To claim line 6119 on ON-BEN, please confirm you live in a principal residence in Northern Ontario on "
        "December 31, " +
            std::to_string(Y) + ".",
        true, "northern_residence", F);
  const bool applied = r.set("line6113", F) || r.set("line6118", F) || r.set("line6119", F);
  for (Line l : kClaims)
    if (claimed(r, F, l) && !applied)
      b.add_review_list("To claim line " + lineNumber(l.field) +
                            " on ON-BEN, at least one of the lines 6113, 6118 and 6119 on ON-BEN is needed.",
                        true, l.field, F);
  for (Line l : kClaims) {
    deceasedRule(b, F, l);
    trusteeRule(b, F, l);
  }
  return true;
}

// Form T1221 has ten rows: a flow-through slip past the tenth with an amount
// takes none, so its amount never reaches ON479 line 6266.
void flowThroughPastTen(ReviewBook& b, const Reader& r) {
  struct Slip {
    const char* form;
    const char* amount;
  };
  // The order matters: slips take up the ten places in the order of this table, and the count runs
  // on from one form to the next.
  constexpr Slip kSlips[] = {{"T101", "box145"}, {"T5013", "box200"}, {"T5013A_", "box145"}};
  constexpr int kRows = 10;
  int counted = 0;
  // The increment stands behind the test for an amount, so a slip without one uses no row. With 8
  // T101 slips and 3 T5013 slips that have amounts, the count reaches 11 on the third T5013, and
  // that one is reported. The finding passes false, unlike the Errors of the shared rules above.
  for (const Slip& s : kSlips)
    for (int i = 0; i < r.copies(s.form); ++i)
      if (r.num(s.amount, s.form, i) != 0 && ++counted > kRows)
        b.add_review_list("Form T1221 has room for 10 slips: the Ontario resource expenses of this slip are not "
                          "included on form T1221.",
                          false, s.amount, s.form, i + 1);
}

bool EPSON479(ReviewBook& b) {
  if (!resident(b, "ON")) return true;
  const Reader r(b);
  flowThroughPastTen(b, r);
  const char* F = "ON479";
  const bool yes = r.set("line6326_yes", F), no = r.set("line6326_no", F), has6327 = r.set("line6327", F);
  const bool has6320 = r.num("line6320", F) != 0, has6322 = r.num("line6322", F) != 0;
  if (yes && !has6327)
    b.add_review_list("You claim line 6326 to Yes without line 6327 on form ON479.", true, "line6326_yes", F);
  if ((yes || no || has6327) && !has6320 && !has6322)
    b.add_review_list("You claim line 6326 or line 6327 without lines 6320 and 6322 on form ON479.", true,
                      "line6326_yes", F);
  if (!yes && !no && (has6320 || has6322))
    b.add_review_list("You claim lines 6320 or 6322 without line 6326 on form ON479.", true, "line6320", F);
  // An entry on one of these lines is enough to ask for self-employment. The province on ID comes
  // first: while it is missing, that is the finding and the income lines are not read.
  if (r.num("line6324", F) != 0 || r.num("line6325", F) != 0 || has6322 || has6320 || yes || no || has6327) {
    const std::string message = "You must be self-employed in year " + std::to_string(Y) +
                                " to claim Ontario tax credits for self-employed individuals on form ON479.\nYou also "
                                "need to indicate your province of self-employment in sheet ID.";
    if (!r.set("self_employ_province", "ID")) {
      b.add_review_list(message, true, "self_employ_province", "ID");
    } else {
      // Looks at the same ten T1 lines as kSelfEmployLines in the pension checks, in a list of its
      // own. One nonzero amount, a loss included, settles it.
      bool income = false;
      for (const char* f : {"line162", "line164", "line166", "line168", "line170", "line135", "line137", "line139",
                            "line141", "line143"})
        income = income || r.num(f, "T1") != 0;
      if (!income) b.add_review_list(message, true, "line6324", F);
    }
  }
  return true;
}

// Reads MB479, T5007, T1 and APPENDIX but not MB428 itself. Besides recording findings it can
// change the return, by clearing noMBAssistance.
bool EPSMB428(ReviewBook& b) {
  if (!resident(b, "MB")) return true;
  const Reader r(b);
  const std::string y = std::to_string(Y);
  if ((r.set("line6089", "MB479") || r.set("line6089_1", "MB479") || r.set("line6089_2", "MB479")) &&
      r.set("spouseNonResident", "APPENDIX"))
    b.add_review_list(
        "You claim involuntary separation on form MB479.\nYou also indicate that your spouse or "
        "common-law partner was a non-resident in year " +
            y + " on form APPENDIX.\nYou can only claim one of them.",
        true, "line6089", "MB479");
  if (r.num("line6112", "MB479") != 0 && r.num("line6114", "MB479") == 0 && !r.set("noMBAssistance", "APPENDIX"))
    b.add_review_list(
        "Confirm no Manitoba Education/Property tax credit advance was received on line 6114 on form MB479 in year " +
            y,
        true, "noMBAssistance", "APPENDIX");
  // A write: an advance received answers the no-advance question.
  if (r.num("line6114", "MB479") != 0 && r.set("noMBAssistance", "APPENDIX"))
    b.engine().setFieldValue("", "noMBAssistance", "APPENDIX");
  if (r.num("line145", "T1") != 0 && b.engine().getFieldSumValue("box14", "T5007") == 0 && !r.set("MBBenefit", "MB479"))
    b.add_review_list(
        "You have entered line 145 of T1, social assistance payments.\n. If you received the payments from other "
        "provinces or territories, nothing need to be done.\n. If you received the payments from Manitoba for part "
        "of this tax year, enter the percentage in box 14 of form T5007.\n. If you received the payments from "
        "Manitoba for entire year, designate it in corresponding box on form MB479.",
        false, "MBBenefit", "MB479");
  if (r.num("line6120", "MB479") != 0 && r.num("line6122", "MB479") == 0)
    b.add_review_list("Confirm you have no school tax paid in Manitoba in year " + y + " at line 6122 on form MB479.",
                      false, "line6122", "MB479");
  return true;
}

bool anyNonZero(const Reader& r, std::initializer_list<const char*> fields, const char* form) {
  for (const char* f : fields)
    if (r.num(f, form) != 0) return true;
  return false;
}

bool EPSMB479(ReviewBook& b) {
  if (!resident(b, "MB")) return true;
  const Reader r(b);
  const char* F = "MB479";
  if (r.num("line6131", F) != 0 && !anyNonZero(r,
                                               {"line122", "line162", "line164", "line166", "line168", "line170",
                                                "line135", "line137", "line139", "line141", "line143"},
                                               "T1"))
    b.add_review_list(
        "You must have self-employment income at line 122, 135, 137, 139, 141 or 143 on form T1 to claim Manitoba "
        "Cooperative Education Tax Credit at line 6131 on form MB479.",
        true, "line6131", F);
  if (r.num("line6136", F) != 0 && !anyNonZero(r, {"line122", "line168", "line141"}, "T1"))
    b.add_review_list(
        "You must have self-employment farming income at line 122 or 141 on form T1 to claim Manitoba Nutrient "
        "Management Tax Credit at line 6136 on form MB479.",
        true, "line6136", F);
  const bool publishing = anyNonZero(r, {"line122", "line162", "line164", "line135", "line137"}, "T1");
  if (r.num("line6143", F) != 0 && !publishing)
    b.add_review_list(
        "You must have self-employment income at line 122, 135 or 137 on form T1 to claim Manitoba Book Publishing "
        "Tax Credit at line 6143 on form MB479.",
        true, "line6143", F);
  if (r.num("line6148", F) != 0 && !publishing)
    b.add_review_list(
        "You must have self-employment income at line 122, 135, or 137 on form T1 to claim Manitoba Cultural "
        "Industries Printing Tax Credit at line 6148 on form MB479.",
        true, "line6148", F);
  const Engine& e = b.engine();
  if (e.taxpayerNumber == 2 && r.num("line7", F) != 0) {
    const int other = e.getSavedTaxpayer();
    const bool separated = r.set("line6089", F) || r.set("line6089_1", F) || r.set("line6089_2", F);
    const bool excused = separated && e.getNum("line9", F, 0, other) == 0;
    if (e.getNum("line7", F, 0, other) != 0 && !excused)
      b.add_review_list("You can't claim line 7 of MB479 since your spouse has claimed.", true, "line7", F);
  }
  for (const char* f : {"line19", "line32", "line41", "line6124"}) lateRule3Years(b, F, f);
  lateRule12Months(b, F, "line6143");
  return true;
}

bool EPSNS428(ReviewBook& b) {
  if (!resident(b, "NS")) return true;
  line340Rule(b, "NS428", "line6098");
  farmingRule(b, "NS428", "line6098", SpouseTest::StatusChange);
  for (const char* f : {"line6195", "line6197", "line6228"}) trusteeRule(b, "NS428", {f});
  childAgeRule(b, "NS428", "_month1", 6, true);
  return true;
}

bool EPSNT479(ReviewBook& b) {
  if (!resident(b, "NT")) return true;
  const Reader r(b);
  Engine& e = b.engine();
  // A write: a spouse's credit claimed is no nil credit.
  if (r.num("line6248", "NT479") != 0 && r.set("spouseCreditZero", "APPENDIX")) {
    e.setFieldValue("", "spouseCreditZero", "APPENDIX");
    if (e.currForm == "APPENDIX") e.platform().restoreValue();
  }
  if (r.married() && r.num("line7", "NT479") != 0 && r.num("line6248", "NT479") == 0 &&
      !r.set("spouseCreditZero", "APPENDIX"))
    b.add_review_list(
        "Confirm line 6248, spouse or common-law partner's basic cost of living tax credit, on form NT479 is 0.", true,
        "spouseCreditZero", "APPENDIX");
  trusteeRule(b, "NT479", {"line7"});
  trusteeRule(b, "NT479", {"line6248"});
  return true;
}

bool EPSNU428(ReviewBook& b) {
  if (resident(b, "NU")) trusteeRule(b, "NU428", {"line6229"});
  return true;
}

bool EPSNU479(ReviewBook& b) {
  if (resident(b, "NU")) trusteeRule(b, "NU479", {"line6054"});
  return true;
}

bool EPSPE_S2(ReviewBook& b) {
  if (!resident(b, "PE")) return true;
  const Reader r(b);
  const char* F = "PE(S2)";
  if (!r.set("spouse_not_PE", F)) return true;
  if (r.num("line5902", F) != r.num("line353", "S2"))
    b.add_review_list(
        "You indicate that your spouse is not PEI resident on form PE(S2). In this case, line 5902 of PE(S2) must be "
        "equal to line 353 of S2.",
        true, "line5902", F);
  if (r.num("line5907", F) != r.num("line357", "S2"))
    b.add_review_list(
        "You indicate that your spouse is not PEI resident on form PE(S2). In this case, line 5907 of PE(S2) must be "
        "equal to line 357 of S2.",
        true, "line5907", F);
  return true;
}

bool EPSPE428(ReviewBook& b) {
  if (!resident(b, "PE")) return true;
  trusteeRule(b, "PE428", {"line6342"});
  trusteeRule(b, "PE428", {"line6339"});
  childAgeRule(b, "PE428", "_months", 6, false);
  return true;
}

// The functions sit in an unnamed namespace and cannot be named from other files, so a new check
// takes effect only through an entry here.
constexpr Check kChecks[] = {
    {"EPSBC428", &EPSBC428},   {"EPSBC479", &EPSBC479}, {"EPSQC", &EPSQC},       {"EPSON428", &EPSON428},
    {"EPSON_BEN", &EPSON_BEN}, {"EPSON479", &EPSON479}, {"EPSMB428", &EPSMB428}, {"EPSMB479", &EPSMB479},
    {"EPSNS428", &EPSNS428},   {"EPSNT479", &EPSNT479}, {"EPSNU428", &EPSNU428}, {"EPSNU479", &EPSNU479},
    {"EPSPE_S2", &EPSPE_S2},   {"EPSPE428", &EPSPE428},
};

}  // namespace

// Returns a view of the table above and copies nothing; the table lasts as long as the program,
// and so does the view.
std::span<const Check> provincialChecks() { return kChecks; }

}  // namespace qbl::review
