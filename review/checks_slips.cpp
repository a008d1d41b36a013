// Slips, statements and RRSP: each copy of the business statement and of the
// T4 and T4A slips by itself, the tuition transfers of the federal and
// provincial S11, Quebec's CPP and QPP, and the RRSP schedule S7 (repayments,
// age limits, a pre-bankruptcy return).
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Checks slips, business statements and RRSP entries against each other and files what it finds. A
// check reads fields through a Reader, takes sums and the form list from the engine, and reports
// through add_review_list; it returns true with or without findings, so the book alone carries the
// outcome. Reader counts copies from 0 while findings name them from 1, hence the i + 1 in the
// per-copy checks. The checks neither call each other nor share state, and slipChecks() hands out
// their table in the order fixed at the end.
constexpr int Y = Engine::currTaxYear;

// A form switched off in the form list ends the check; a form the list does
// not name lets it go on.
bool listGateOpen(const Engine& e, std::string_view form) {
  // A form missing from the list gives a negative index. The i < 0 test has to come first, so that
  // getFormUsed is not called with that index.
  const formlist& list = e.current().formList;
  const int i = list.find(form);
  return i < 0 || list.getFormUsed(i);
}

// The test is for "not zero", so an amount of -50 counts as filled just as 50 does. The copy is
// 0-based and defaults to the first; a caller that loops over copies must pass its own index, or
// it would test copy 0 each time.
bool anyNonZero(const Reader& r, std::initializer_list<const char*> fields, std::string_view form, int copy = 0) {
  for (const char* f : fields)
    if (r.num(f, form, copy) != 0) return true;
  return false;
}

// Four rules, each with its own loop over the copies. Findings therefore come out grouped by rule:
// with two faulty copies, both line_in_T1 findings precede the first part1 finding. Merging the
// loops would change that order.
bool EPST2125(ReviewBook& b) {
  if (!listGateOpen(b.engine(), "T2125")) return true;
  const Reader r(b);
  const char* F = "T2125";
  const int copies = r.copies(F);
  auto number = [](int i) { return std::to_string(i + 1); };
  // Only a copy with both netfile and part1 ticked has to name its T1 line.
  for (int i = 0; i < copies; ++i)
    if (r.set("netfile", F, i) && r.set("part1", F, i) && !r.set("line_in_T1", F, i))
      b.add_review_list(
          "Designate on form T2125 (" + number(i) + ") to which line of form T1 the result of the form is added.", true,
          "line_in_T1", F, i + 1);
  // The amounts of a part imply its tick box. The same pattern follows for part 2, and a copy with
  // amounts in both parts and neither box ticked gets both findings.
  for (int i = 0; i < copies; ++i)
    if (anyNonZero(r, {"line_A", "part1_line_i", "part1_line_ii"}, F, i) && !r.set("part1", F, i))
      b.add_review_list("Tick box in part 1 of form T2125 (" + number(i) + ") if you have business income.", true,
                        "part1", F, i + 1);
  for (int i = 0; i < copies; ++i)
    if (anyNonZero(r, {"line_D", "part2_line_i", "part2_line_ii", "part2_line_iii"}, F, i) && !r.set("part2", F, i))
      b.add_review_list("Tick box in part 2 of form T2125 (" + number(i) + ") if you have professional income.", true,
                        "part2", F, i + 1);
  // line9946 does not tell which part the income belongs to, so either tick satisfies the rule.
  // The one finding names both boxes but can point at only one field, and part1 is used.
  for (int i = 0; i < copies; ++i)
    if (r.num("line9946", F, i) != 0 && !r.set("part1", F, i) && !r.set("part2", F, i))
      b.add_review_list("Tick box in part 1 of form T2125 (" + number(i) +
                            ") if you have business income;\nTick box in part 2 of form T2125 (" + number(i) +
                            ") if you have professional income.",
                        true, "part1", F, i + 1);
  return true;
}

// Reminders only: the flag is false, so these ask for a confirmation and do not look whether T2125
// or MEDICAL is filled in. A copy with all three boxes filled gets three findings.
bool EPST4A(ReviewBook& b) {
  if (!listGateOpen(b.engine(), "T4A")) return true;
  const Reader r(b);
  for (int i = 0; i < r.copies("T4A"); ++i) {
    const int n = i + 1;
    if (r.num("box020", "T4A", i) != 0)
      b.add_review_list(
          "You have entered box 020 of T4A. Please confirm that you have used form T2125 to calculate your net "
          "commission income.",
          false, "box020", "T4A", n);
    if (r.num("box048", "T4A", i) != 0)
      b.add_review_list(
          "You have entered box 048 of T4A. Please confirm that you have used form T2125 to calculate your net "
          "business/commission income.",
          false, "box048", "T4A", n);
    // The finding for box 135 points at add_box1_num and not at a field named after the box,
    // unlike the two above. The box 81 and box 85 findings of the T4 check do the same.
    if (r.num("box135", "T4A", i) != 0)
      b.add_review_list(
          "You have entered box 135 of T4A. Please confirm that you have used form MEDICAL to enter the medical "
          "expenses.",
          false, "add_box1_num", "T4A", n);
  }
  return true;
}

// Whether a copy of the statement carries the slip's employer identification.
bool statementWithId(const Reader& r, std::string_view form, const std::string& id) {
  // The comparison is exact text, so a difference in spacing or punctuation between slip and
  // statement counts as no match. One matching copy is enough.
  for (int j = 0; j < r.copies(form); ++j)
    if (r.text("employer_id", form, j) == id) return true;
  return false;
}

// The T4 boxes of fishing or business income against the statement that
// details them, matched by the employer identification.
void slipStatement(ReviewBook& b, const Reader& r, int i, std::initializer_list<const char*> boxes, const char* form,
                   const char* noId, const char* noStatement) {
  // Without an amount in these boxes the slip needs no statement, and its identification is not
  // looked at.
  if (!anyNonZero(r, boxes, "T4", i)) return;
  // A blank identification is reported by itself and not searched for: it would equal the blank
  // field of any statement not yet identified and pass as a match. At most one of the two findings
  // is filed per call.
  const std::string id = r.text("employer_id", "T4", i);
  if (id.empty())
    b.add_review_list(noId, true, "employer_id", "T4", i + 1);
  else if (!statementWithId(r, form, id))
    b.add_review_list(noStatement, true, "employer_id", "T4", i + 1);
}

// Applies its rules to one T4 copy after another, so findings come out grouped by slip. The rules
// are independent, and one slip can collect several findings.
bool EPST4(ReviewBook& b) {
  const Engine& e = b.engine();
  if (!listGateOpen(e, "T4")) return true;
  const Reader r(b);
  // Worked out once, before the slip loop, because it does not depend on the slip: one T2125 copy
  // with netfile ticked is enough. Matching a statement to a particular slip is left to
  // slipStatement.
  bool businessStatement = false;
  for (int j = 0; j < r.copies("T2125"); ++j)
    if (r.set("netfile", "T2125", j)) businessStatement = true;
  const char* F = "T4";
  for (int i = 0; i < r.copies(F); ++i) {
    const int n = i + 1;
    // The code is compared as text, so only exactly "11" counts.
    const bool agency = r.text("employment_code", F, i) == "11";
    if (r.num("box81", F, i) == 0 && agency)
      b.add_review_list("Enter the self-employed placement agency income in box 81 of form T4.", true, "add_box1_num",
                        F, n);
    // Complements the rule above: that one wants box 81 filled, this one takes over once it is. A
    // slip that also has box 14 is left out.
    if (agency && r.num("box14", F, i) == 0 && r.num("box81", F, i) != 0 && !businessStatement)
      b.add_review_list(
          "You have entered the self-employed placement agency income in box 81 of form T4. You also need to use form "
          "T2125 to provide detail of the business income.",
          true, "add_box1_num", F, n);
    if (anyNonZero(r, {"box14", "box26"}, F, i) && !r.set("province", F, i))
      b.add_review_list("Enter Province of employment on form T4.", true, "province", F, n);
    // Box 56 decides when it is filled, and box 14 stands in only when box 56 is zero. With box 56
    // at 1500 and box 14 at 50000 nothing is reported; with box 56 at 0 and the same box 14, a
    // missing box 55 is. Exactly 2000 stays below the limit in both cases.
    const double box56 = r.num("box56", F, i);
    if (e.currProvince == "QC" && r.text("province", F, i) == "QC" &&
        (box56 > 2000 || (box56 == 0 && r.num("box14", F, i) > 2000)) && r.num("box55", F, i) == 0)
      b.add_review_list("Enter employee's PPIP premiums on box 55 of form T4.", true, "box55", F, n);
    // Contributions without any earnings to explain them. Employment income, agency work or one of
    // the self-employment boxes each silences the rule, so a new kind of earnings box would have
    // to be added to this list.
    if (anyNonZero(r, {"box16", "box17", "box18"}, F, i) && r.num("box14_1", F, i) == 0 && r.num("box71", F, i) == 0 &&
        !agency && !anyNonZero(r, {"box78", "box79", "box80", "box82", "box83", "box87"}, F, i)) {
      // Picks the first filled box in the order 16, 17, 18, so that the finding points at a field
      // with an amount. Falling through to box18 is sound because the condition above guarantees
      // one of the three is not zero.
      const char* lead = r.num("box16", F, i) != 0 ? "box16" : r.num("box17", F, i) != 0 ? "box17" : "box18";
      b.add_review_list(
          "You have entered box 16, 17 or 18 of T4. Make sure to enter your employment income in box 14 and box 71 "
          "(for status Indian employee); or to enter your self-employment income in box 78, 79, 80, 82 and 83.",
          true, lead, F, n);
    }
    if (r.num("line5548_RC381", F, i) > 3500 && r.num("box17", F, i) == 0)
      b.add_review_list("Please enter box 17 of T4.", true, "box17", F, n);
    if (r.num("line5549_RC381", F, i) > 3500 && r.num("box16", F, i) == 0)
      b.add_review_list("Please enter box 16 of T4.", true, "box16", F, n);
    // Fishing boxes are matched to T2121 and business boxes to T2125 in two separate calls. A slip
    // with amounts in both groups and no identification therefore gets two findings on the same
    // field, each with its own wording.
    slipStatement(b, r, i, {"box78", "box79", "box80"}, "T2121",
                  "You have entered box 78, 79 or 80 of T4. Please make sure to use form T2121 to calculate your net "
                  "fishing income. Also, select the same Employer ID on the T4 and corresponding T2121.",
                  "You have entered field Employer ID on T4. You also need to use form T2121 to provide detail of the "
                  "fishing income. Plus, select the same Employer ID on T2121.");
    slipStatement(b, r, i, {"box81", "box82", "box83"}, "T2125",
                  "You have entered box 81, 82 or 83 of T4. Please make sure to use form T2125 to calculate your net "
                  "business income. Also, select the same Employer ID on the T4 and corresponding T2125.",
                  "You have entered field Employer ID on T4. You also need to use form T2125 to provide detail of the "
                  "business income. Plus, select the same Employer ID on T2125.");
    if (r.num("box85", F, i) != 0)
      b.add_review_list(
          "You have entered box 85 of T4. Please conform that you have used form MEDICAL to enter premiums for "
          "private health services plans.",
          false, "add_box1_num", F, n);
  }
  return true;
}

// Compares the federal schedule with the provincial one, whose form name is built from the
// province code: "ON" gives "ON(S11)". The Ontario rules further down stand apart from that
// comparison and run whatever it found.
bool EPSS11(ReviewBook& b) {
  const Engine& e = b.engine();
  const Reader r(b);
  const std::string prov = e.currProvince;
  const std::string schedule = prov + "(S11)";
  const std::string note =
      "Note: you must transfer both the federal and provincial amount to the same supporting person.";
  // The form is looked up first because not each province code need have such a schedule; without
  // one there is nothing to compare. NB is left out even when the form is there.
  if (e.current().form(schedule) && prov != "NB") {
    // Only presence is compared, not the amounts: 5000 federal against 3000 provincial is silent,
    // while 5000 against 0 is reported. The finding points at the empty side, where the amount
    // would go.
    const double federal = r.num("line327", "S11");
    const double provincial = r.num("line5920", schedule);
    if (federal != 0 && provincial == 0)
      b.add_review_list(
          "You entered line 327, eligible transfer amount claimed by designated individual, on federal Schedule "
          "11.\nConfirm that you have no eligible transfer amount on provincial Schedule 11.\n\n" +
              note + "\n\n",
          false, "line5920", schedule);
    if (federal == 0 && provincial != 0)
      b.add_review_list(
          "You entered line 5920, eligible transfer amount claimed by designated individual, on provincial Schedule "
          "11.\nPlease confirm that you have no eligible transfer amount on federal Schedule 11.\n\n" +
              note,
          false, "line327", "S11");
  }
  if (prov == "ON") {
    // The displayed text is tested and not the number, because a typed 0 is a valid answer here.
    // num() != 0 could not tell that 0 from a field left empty, and the finding would never go
    // away.
    if (r.num("line320", "S11") != 0 && r.disp("line5914", "ON(S11)").empty())
      b.add_review_list(
          "Enter on line 5914 of ON(S11) the eligible tuition fees paid for studies before September 5, 2017.\nIf no "
          "such amount, enter 0 on line 5914",
          true, "line5914", "ON(S11)");
    if (r.num("line325", "S11") != 0 && r.disp("line5916_1", "ON(S11)").empty())
      b.add_review_list(
          "Enter on line 3 of ON(S11) the part-time month before September 5, 2017.\nIf no such amount, enter 0 on "
          "line 3",
          true, "line5916_1", "ON(S11)");
    if (r.num("line328", "S11") != 0 && r.disp("line5918_1", "ON(S11)").empty())
      b.add_review_list(
          "Enter on line 4 of ON(S11) the full-time month before September 5, 2017.\nIf no such amount, enter 0 on "
          "line 4",
          true, "line5918_1", "ON(S11)");
  }
  return true;
}

// No rule of its own; kept for the chain's order.
bool EPSS13(ReviewBook&) { return true; }

bool EPSQCCPP(ReviewBook& b) {
  if (Reader(b).num("line310", "S1") != 0 && b.engine().currProvince == "QC")
    b.add_review_list("Check Schedule 8 for CPP and QPP contribution on self-employment and other earnings.", false,
                      "wc445_line3", "S8");
  return true;
}

bool EPSRRSP(ReviewBook& b) {
  const Engine& e = b.engine();
  const Reader r(b);
  if (r.num("line8", "S7") > r.num("line5", "S7"))
    b.add_review_list(
        "The total of lines 246 and 262 is greater than line 5 (form S7). There is not enough RRSP contribution for "
        "HBP/LLP repayment.",
        false, r.num("line246", "S7") != 0 ? "line246" : "line262", "S7");
  const double pension =
      e.getFieldSumValue("box026", "T4A") + e.getFieldSumValue("box22", "T3") + e.getFieldSumValue("box47", "T3");
  if (pension != 0 && r.num("line240", "S7") == 0)
    b.add_review_list(
        "You have eligible pension income (box 026 of T4A, box 22 and box 47 of T3) in this tax year. If you have "
        "transferred some of the amounts to RRSP, please enter the transferred amount on line 240 of S7.",
        false, "line240", "S7");
  if (anyNonZero(r, {"line115_1", "line115_1_1", "line256_0"}, "APPENDIX"))
    for (int i = 0; i < r.copies("T2209"); ++i)
      if (r.num("line431", "T2209", i) != 0 && r.num("included_in_line256", "T2209", i) == 0)
        b.add_review_list(
            "You have claimed US and/or other foreign pension income deductions (under tax treaty) on line 256 of T1. "
            "Please check if you should also enter them on T2209 (" +
                std::to_string(i + 1) + ").",
            false, "included_in_line256", "T2209", i + 1);
  return true;
}

bool EPSF208(ReviewBook& b) {
  const Reader r(b);
  // Only the birth year counts, not month and day. A birth year equal to Y - 71 is still within
  // the limit, because the tests below use a strict less-than; Y - 72 is past it.
  constexpr int ageLimit = Y - 71;
  const bool contributing = anyNonZero(r, {"line2", "line3"}, "S7") &&
                            r.num("line245", "S7") > r.num("line240", "S7") && r.num("DOB_year", "ID") < ageLimit;
  // A spouse year of 0 is taken as no spouse. That splits the outcome in three: no spouse gives
  // the first message, a spouse also past the limit gives the second, and a spouse within it, say
  // born in Y - 60, gives none. The two messages exclude each other.
  const double spouseYear = r.num("spouse_DOB_year", "ID");
  if (contributing && spouseYear == 0)
    b.add_review_list("You can't make RRSP contribution on S7 since you are over 71 years old.", true, "line2", "S7");
  if (contributing && spouseYear != 0 && spouseYear < ageLimit)
    b.add_review_list("You can't make RRSP contribution on S7 since you and your spouse are both over 71 years old.",
                      true, "line2", "S7");
  // Independent of the age rules above. Both repayment lines are tested separately, so a return
  // with both filled gets two findings.
  if (r.set("preBankrupt", "APPENDIX")) {
    if (r.num("line246", "S7") != 0)
      b.add_review_list(
          "You can't make HBP repayment on line 246 of S7 since you've designated this is a pre-bankrupt return (form "
          "APPENDIX).",
          true, "line246", "S7");
    if (r.num("line262", "S7") != 0)
      b.add_review_list(
          "You can't make LLP repayment on line 262 of S7 since you've designated this is a pre-bankrupt return (form "
          "APPENDIX).",
          true, "line262", "S7");
  }
  return true;
}

// The table order differs from the order of the definitions: the RRSP checks come first here. A
// new check has no effect until it is listed.
constexpr Check kChecks[] = {
    {"EPSRRSP", &EPSRRSP}, {"EPSF208", &EPSF208}, {"EPST2125", &EPST2125}, {"EPST4", &EPST4},
    {"EPST4A", &EPST4A},   {"EPSS11", &EPSS11},   {"EPSS13", &EPSS13},     {"EPSQCCPP", &EPSQCCPP},
};

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const Check> slipChecks() { return kChecks; }

}  // namespace qbl::review
