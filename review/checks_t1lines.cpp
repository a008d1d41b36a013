// T1 lines: each looks at one line of the T1 return, or a deduction or
// carry-over that depends on one, against the forms that must back it.
#include <string>

#include "engine/engine.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// A form switched off in the form list ends the check; a form the list does
// not name lets it go on.
bool listGateOpen(const Engine& e, std::string_view form) {
  // find answers with a negative index for an unlisted form. The order of the two tests in the
  // return keeps that index away from getFormUsed.
  const formlist& list = e.current().formList;
  const int i = list.find(form);
  return i < 0 || list.getFormUsed(i);
}

// Looks at the displayed text, so a typed 0 is not blank. Rules that accept "enter 0" as an answer
// depend on this; with num() an answered field and an untouched one would look alike.
bool blank(const Reader& r, std::string_view field, std::string_view form) { return r.disp(field, form).empty(); }

bool EPSRC383(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line5883", "RC383") + r.num("line5897", "RC383") > r.num("line5882", "RC383"))
    b.add_review_list("Sum of lines 5883 and 5897 can't be greater than line 5882 on form RC383.", true, "line5883",
                      "RC383");
  return true;
}

bool EPSF9922(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line207", "T1") == 0 || r.num("line206", "T1") != 0) return true;
  const bool fromT4 = b.engine().getFieldSumValue("box20", "T4") != 0;
  b.add_review_list(
      "You entered line 207 (form T1), registered pension plan deduction.\nConfirm you have no pension adjustment on "
      "line 206.\n(From box 52 of T4 slips and box 034 of T4A slips)",
      false, fromT4 ? "box52" : "line206", fromT4 ? "T4" : "T1");
  return true;
}

bool EPST936(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line130", "T1") == 0) return true;
  const double l6811 = r.num("line6811", "T936");
  if (l6811 != 0 && r.num("line6810", "T936") != 0) return true;
  b.add_review_list(
      "You entered line 130, other income. If the income includes a recovery of exploration and development "
      "expenses (Field 6811 of Form T936) or other property income (Field 6810 of form T936), form T936 should be "
      "completed.",
      false, l6811 == 0 ? "line6811" : "line6810", "T936");
  return true;
}

// Works in both directions: partnership or rental income without a loss, and a loss without such
// income. The two branches exclude each other, and a return with both or neither is silent.
bool EPSF5354(ReviewBook& b) {
  const Reader r(b);
  const Engine& e = b.engine();
  // The three sources are kept apart and not only summed, because the second branch needs to know
  // which of them held the loss.
  const double slips = e.getFieldSumValue("box108", "T5013");
  const double statements = e.getFieldSumValue("box24", "T5013_");
  const double shelters = e.getFieldSumValue("box24", "T5013A_");
  const double losses = slips + statements + shelters;
  const bool income = r.num("line122", "T1") != 0 || r.num("line126", "T1") != 0;
  // A 0 typed into limitPartnerLoss confirms that there is no loss and ends the message; leaving
  // the field empty does not.
  if (income && losses == 0 && blank(r, "limitPartnerLoss", "APPENDIX")) {
    b.add_review_list(
        "You entered line 122, net partnership income, or line 126, net rental income.\nConfirm that you have no "
        "Limited Partnership Loss Available for Carryforward (Box 108 of form T5013).",
        true, "limitPartnerLoss", "APPENDIX");
  } else if (!income && losses != 0) {
    // Takes the first source with an amount, in the order T5013, T5013_, T5013A_. If slips and
    // statements are both zero, the shelters must hold it, since the sum is not zero here.
    const char* field = slips != 0 ? "add_box1_num" : "box24";
    const char* form = slips != 0 ? "T5013" : statements != 0 ? "T5013_" : "T5013A_";
    b.add_review_list(
        "You entered Limited Partnership Loss Available for Carryforward (Box 108 of form T5013).\nEnter line 122, "
        "net partnership income, or line 126, net rental income.",
        true, field, form);
  }
  return true;
}

bool EPSF129(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line129", "T1") == 0) return true;
  if (blank(r, "HBPRepay", "CARRY"))
    b.add_review_list(
        "You entered line 129, RRSP income. Please enter your Home Buyer's Plan (HBP) repayment amount (income "
        "inclusion) on form CARRY.\nIf you don't have HBP repayment amount, enter 0.",
        true, "HBPRepay", "CARRY");
  if (blank(r, "LLPRepay", "CARRY"))
    b.add_review_list(
        "You entered line 129, RRSP income. Please enter your Lifelong Learning Plan (LLP) repayment amount (income "
        "inclusion) on form CARRY.\nIf you don't have LLP repayment amount, enter 0.",
        true, "LLPRepay", "CARRY");
  return true;
}

bool EPSF305(ReviewBook& b) {
  if (!listGateOpen(b.engine(), "S5A")) return true;
  const Reader r(b);
  // Each dependant has a copy of S5A, and the copy number goes into the message as well as the
  // finding, so that the user can tell them apart.
  for (int i = 0; i < r.copies("S5A"); ++i) {
    const int n = i + 1;
    // The claim is a tick box: ticked is what counts, not a number.
    if (r.set("chart2_claim305", "S5A", i) && r.disp("chart2_net_income", "S5A", i).empty())
      b.add_review_list("You claimed line 305, amount for an eligible dependant, on form S5A (" + std::to_string(n) +
                            "). Please enter net income of the dependant. If the dependant has no income, enter 0.",
                        true, "chart2_net_income", "S5A", n);
  }
  return true;
}

// Kept for the chain's order: it has no rule of its own.
bool EPSF306(ReviewBook&) { return true; }

bool EPSF318(ReviewBook& b) {
  // Counts entries over the copies of S5A instead of adding amounts: 10 pass and 11 are reported.
  // The finding names no copy, as the limit concerns them together.
  if (b.engine().getFieldCountValue("chart2_amount318", "S5A") > 10)
    b.add_review_list("You cannot make a claim on line 318 for more than 10 dependants.", true, "chart2_amount318",
                      "S5A");
  return true;
}

bool EPSF220(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line220", "T1") > r.num("line230", "T1"))
    b.add_review_list("Line 220 of form T1 can't be greater than line 230.", true, "line220", "T1");
  return true;
}

bool EPSF244(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line244", "T1") > r.num("line101", "T1"))
    b.add_review_list("Line 244 of form T1 can't be greater than line 101.", true, "line244", "T1");
  return true;
}

bool EPSF253(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line253", "T1") > r.num("line127", "T1"))
    b.add_review_list(
        "Net capital losses of other years (line 253 of form T1) can't be greater than current year taxable capital "
        "gains (line 127 of form T1) unless you have a pre-1986 capital loss balance.",
        false, "line253", "T1");
  return true;
}

bool EPSF266(ReviewBook& b) {
  const Reader r(b);
  // One of the two boxes is enough to answer the question. The finding can point at only one field
  // and uses the "yes" box.
  if (blank(r, "foreign_property_yes", "T1") && blank(r, "foreign_property_no", "T1"))
    b.add_review_list(
        "Did you own or hold foreign property at any time in this tax year with a total cost of more than "
        "CAN$100,000?",
        true, "foreign_property_yes", "T1");
  return true;
}

bool EPSF232(ReviewBook& b) {
  if (Reader(b).num("line232", "T1") != 0)
    b.add_review_list(
        "You entered line 232, other deductions. Check all the fields on form APPENDIX related to field 232.", false,
        "line232_11", "APPENDIX");
  return true;
}

bool EPSF141(ReviewBook& b) {
  const Reader r(b);
  const double restricted = r.num("restrictFarm_thisyear", "LOSS");
  if (restricted > r.num("line141", "T1") && restricted != 0)
    b.add_review_list(
        "Restricted farm loss of previous years on form LOSS, cannot exceed line 141 on form T1, net farming income.",
        true, "restrictFarm_thisyear", "LOSS");
  return true;
}

// The names and functions are paired by hand, so a renamed check has to be changed in both places.
// EPSF306 keeps its slot although it finds nothing.
constexpr Check kChecks[] = {
    {"EPSRC383", &EPSRC383}, {"EPSF9922", &EPSF9922}, {"EPST936", &EPST936}, {"EPSF5354", &EPSF5354},
    {"EPSF129", &EPSF129},   {"EPSF305", &EPSF305},   {"EPSF306", &EPSF306}, {"EPSF318", &EPSF318},
    {"EPSF220", &EPSF220},   {"EPSF244", &EPSF244},   {"EPSF253", &EPSF253}, {"EPSF266", &EPSF266},
    {"EPSF232", &EPSF232},   {"EPSF141", &EPSF141},
};

}  // namespace

// Hands out a view of the constant table, not a copy; it can be kept for the whole run.
std::span<const Check> t1LineChecks() { return kChecks; }

}  // namespace qbl::review
