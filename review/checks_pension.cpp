// Pensions and the Canada Pension Plan: Old Age Security and the federal
// supplements against the age, the CPP/QPP benefit slips, and the answers on
// the election to stop CPP contributions and on its revocation. Every finding
// is an Error; none stops the review.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Ages in these checks are this year minus the birth year, so the month of birth plays no part:
// for a 2017 return, someone born in December 1952 already counts as 65.
constexpr int Y = Engine::currTaxYear;

// With no copies the loop does not run and the sum is 0, so a test for != 0 treats a form without
// slips like one whose amounts add up to nothing.
double sumOf(const Reader& r, std::string_view field, std::string_view form) {
  double sum = 0;
  for (int i = 0; i < r.copies(form); ++i) sum += r.num(field, form, i);
  return sum;
}

// The answers of the election questions on APPENDIX, the months on S8 and
// what the person's income and age allow.
struct Election {
  explicit Election(const Reader& rd) : r(rd) {
    const double age = Y - r.num("DOB_year", "ID");
    eligible = age >= 65 && age <= 70 && r.num("line114", "T1") != 0 && sumOf(r, "box14", "T4A(P)") != 0 &&
               sumOf(r, "box23_CPP", "T4A(P)") != 0;
    employment = r.num("nonQCEmploymentIncome", "S8") != 0;
    selfEmployed = std::any_of(std::begin(kSelfEmployLines), std::end(kSelfEmployLines),
                               [&](const char* line) { return r.num(line, "T1") != 0; });
    // Kept apart from employment, which comes from the S8 figure: this one comes from the T4 slips
    // and gates the two findings that ask for CPT30 to be used before S8.
    slipEmployment = sumOf(r, "box14noQC_1", "T4") != 0;
    line372 = r.num("line372", "S8");
    line374 = r.num("line374", "S8");
  }
  // An answer is stored as two separate fields, the question's name plus _yes or _no. Hence no()
  // is not the opposite of yes(): while a question is open both are false, and the rules below
  // rely on that to tell a refusal from a missing answer.
  bool yes(const char* question) const { return r.set(std::string(question) + "_yes", "APPENDIX"); }
  bool no(const char* question) const { return r.set(std::string(question) + "_no", "APPENDIX"); }
  bool unanswered(const char* question) const { return !yes(question) && !no(question); }
  double s8(const char* field) const { return r.num(field, "S8"); }

  static constexpr const char* kSelfEmployLines[] = {"line162", "line164", "line166", "line168", "line170",
                                                     "line135", "line137", "line139", "line141", "line143"};
  const Reader& r;
  bool eligible = false, employment = false, selfEmployed = false, slipEmployment = false;
  double line372 = 0, line374 = 0;
};

bool EPSOAS(ReviewBook& b) {
  const Reader r(b);
  const long born = r.whole("DOB_year", "ID");
  if (born != 0 && born <= Y - 65 && r.num("line113", "T1") == 0 && !r.set("noOAS", "APPENDIX"))
    b.add_review_list("Confirm you did not receive Old Age Security in this year.", true, "noOAS", "APPENDIX");
  // A birth year of 0 cannot pass this comparison, so it needs no test of its own. For a 2017
  // return 1958 is reported and 1957, the year of turning 60, is not.
  if (born > Y - 60 && r.num("line146", "T1") != 0)
    b.add_review_list("You can only claim net federal supplements when you are 60 or older.", true, "box21",
                      "T4A(OAS)");
  return true;
}

// Tests each slip by itself first, then the months over the form as a whole. The benefit boxes and
// their month boxes are checked in both directions, 16 with 21 and 14 with 23, so filling one half
// of a pair is reported on the half that is empty.
bool EPSCPP(ReviewBook& b) {
  const Reader r(b);
  const char* form = "T4A(P)";
  if (!r.used(form)) return true;
  for (int i = 0; i < r.copies(form); ++i) {
    // The Reader counts copies from 0, while the review entries and the message text number the
    // slips from 1.
    const int n = i + 1;
    const std::string slip = "T4A(P) (" + std::to_string(n) + ")";
    auto box = [&](const char* field) { return r.num(field, form, i); };
    if (box("box16") != 0 && box("box21") == 0)
      b.add_review_list(
          "Enter the number of months CPP or QPP disbility benefit were received on box 21 of slip " + slip, true,
          "box21", form, n);
    if (box("box14") != 0 && box("box23") == 0)
      b.add_review_list(
          "Enter the number of months CPP or QPP retirement benefit were received on box 23 of slip " + slip, true,
          "box23", form, n);
    if (box("box20") == 0 && (box("box21") != 0 || box("box23") != 0))
      b.add_review_list("Enter the taxable CPP benefits on box 20 of slips " + slip, true, "box20", form, n);
    const double parts =
        box("box14") + box("box15") + box("box16") + box("box17") + box("box18") + box("box19");
    // The margin of 0.001 absorbs binary rounding in the sum, where 0.1 + 0.2 comes out slightly
    // above 0.3, yet it is below one cent, so a real excess of 0.01 is still reported. Parts that
    // add up to less than box 20 pass.
    if (parts > box("box20") + 0.001)
      b.add_review_list("Sum of boxes 14, 15, 16, 17, 18 and 19 can't be greater than box 20 of slip " + slip, true,
                        "box20", form, n);
    if (box("box21") != 0 && box("box16") == 0)
      b.add_review_list("Enter the disability benefit included in CPP or QPP benefits on box 16 of slip " + slip,
                        true, "box16", form, n);
    if (box("box23") != 0 && box("box14") == 0)
      b.add_review_list("Enter the retirement benefit included in CPP or QPP benefits on box 14 of slip " + slip,
                        true, "box14", form, n);
  }
  // Twelve itself passes: 7 and 5 are accepted, 7 and 6 give 13 and are reported. The finding
  // concerns the form and not one slip, so no slip number is passed.
  if (r.maxOf("box21", form) + r.maxOf("box23", form) > 12)
    b.add_review_list("Total number of months from boxes 21 and 23 of all T4A(P) slips can't be greater than 12",
                      true, "box21", form);
  return true;
}

void error(ReviewBook& b, const std::string& message, const char* field, const char* form) {
  b.add_review_list(message, true, field, form);
}

// Works in two stages. The first depends on eligibility and kind of income and decides which
// questions have to be answered; the second, from cpt30Date on, compares the answers with S8
// whoever the person is. Findings do not end the check, so one return can collect several.
bool EPSCPPElection(ReviewBook& b) {
  const Reader r(b);
  const Election x(r);
  const char* A = "APPENDIX";
  if (x.eligible) {
    if (x.unanswered("priorElection"))
      error(b,
            "Designate if you have used form CPT30 and/or S8 for stop CPP contribution election in a previous tax "
            "year.",
            "priorElection_yes", A);
    if (!x.employment) {
      if (x.selfEmployed) {
        if (x.unanswered("S8"))
          error(b,
                "You have no employment income. Designate if you want to use S8 for stop CPP contribution election "
                "on your self-employment income.",
                "S8_yes", A);
        else if (x.no("S8") && x.line372 != 0)
          error(b,
                "You have no employment income. Also you have designated that you don't want to use S8 for stop "
                "CPP contribution election on your self-employment income (form APPENDIX).\nYou can't enter line "
                "372 on S8.",
                "line372", "S8");
      }
      if (x.unanswered("S8") && x.line372 != 0)
        error(b,
              "You have entered the starting month on line 372 of S8. Designate S8 election on form APPENDIX.",
              "S8_yes", A);
    } else {
      // While CPT30 is unanswered, this finding stands in for the S8_1 and revocation tests in the
      // else part, which build on that answer. They follow once there is a yes or a no.
      if (x.unanswered("CPT30")) {
        error(b, "Designate if you have used form CPT30 for stop CPP contribution election.", "CPT30_yes", A);
      } else {
        if (x.yes("CPT30") && x.selfEmployed) {
          if (x.unanswered("S8_1"))
            error(b,
                  "Designate if you want to use S8 for stop CPP contribution election on your self-employment "
                  "income (on an earlier date than CPT30).",
                  "S8_1_yes", A);
          else if (x.no("S8_1") && x.line372 != 0)
            error(b,
                  "You have both employment and self-employment income. Also you have designated that you don't "
                  "want to use S8 for stop CPP contribution election on your self-employment income (form "
                  "APPENDIX).\nYou can't enter line 372 on S8.",
                  "line372", "S8");
          else if (x.yes("S8_1") && x.yes("S8") &&
                   (x.s8("CPT30_year") < Y || (x.s8("CPT30_year") == Y && x.line372 > x.s8("CPT30_month"))))
            error(b, "Line 372 on S8 should be earlier than the month of CPT30 election on S8.", "CPT30_month",
                  "S8");
        }
        if (!x.yes("CPT30") && (x.yes("S8_1") || x.no("S8_1")) && x.slipEmployment)
          error(b,
                "First use CPT30 for election on employment income before using S8 for election on "
                "self-employment income.",
                "CPT30_yes", A);
        // EPSCPPRevocation tests the same revocation answers and months, there without waiting for
        // an answer on CPT30. A return that fails here is reported by both checks in different
        // words, so a change to the condition needs its counterpart there.
        if (x.yes("CPT30_revoke") && x.selfEmployed) {
          if (x.unanswered("S8_revoke_1"))
            error(b,
                  "Designate if you want to use S8 for revoking stop CPP contribution election on your "
                  "self-employment income (on an earlier date than CPT30).",
                  "S8_revoke_1_yes", A);
          else if (x.no("S8_revoke_1") && x.line374 != 0)
            error(b,
                  "You have both employment and self-employment income. Also you have designated that you don't "
                  "want to use S8 for revoking stop CPP contribution election on your self-employment income "
                  "(form APPENDIX).\nYou can't enter line 374 on S8.",
                  "line374", "S8");
          else if (x.yes("S8_revoke_1") && x.line374 > x.s8("CPT30_revoke_month") &&
                   x.s8("CPT30_revoke_month") != 0 && x.s8("CPT30_revoke_year") == Y)
            error(b, "Line 374 on S8 should be earlier than the month of CPT30 revoking election on S8.",
                  "CPT30_revoke_month", "S8");
        }
        if (!x.yes("CPT30_revoke") && x.yes("S8_revoke_1") && x.slipEmployment)
          error(b,
                "First use CPT30 for revoking election on employment income before using S8 for revoking "
                "election on self-employment income.",
                "CPT30_revoke_yes", A);
      }
      if (x.unanswered("S8_1") && x.line372 != 0)
        error(b,
              "You have entered the starting month on line 372 of S8. Designate S8 election on form APPENDIX.",
              "S8_1_yes", A);
    }
  } else {
    if (x.yes("priorElection"))
      error(b, "You are not eligible to use form CPT30 and/or S8 for the stop CPP contribution election.",
            "priorElection_yes", A);
    if (x.yes("CPT30"))
      error(b, "You are not eligible to use form CPT30 for the stop CPP contribution election.", "CPT30_yes", A);
    if (x.yes("S8") || x.yes("S8_1"))
      error(b, "You are not eligible to use form S8 for the stop CPP contribution election.",
            x.yes("S8") ? "S8_yes" : "S8_1_yes", A);
  }
  const bool cpt30Date = x.s8("CPT30_year") != 0 && x.s8("CPT30_month") != 0;
  // An election from an earlier year may have been made on either form, so a full CPT30 date or a
  // full S8 date is enough. A CPT30 year without its month, next to S8 year 2015 and month 6,
  // passes.
  if (x.yes("priorElection") && !cpt30Date && (x.s8("S8_year") == 0 || x.s8("S8_month") == 0))
    error(b,
          "You have designated CPT30/S8 election on form APPENDIX. Enter the year and month of election on S8.",
          "CPT30_year", "S8");
  if (x.yes("CPT30") && !cpt30Date)
    error(b, "You have designated CPT30 election on form APPENDIX. Enter the month of election on S8.", "CPT30_year",
          "S8");
  if ((x.yes("S8") || x.yes("S8_1")) && x.line372 == 0)
    error(b, "You have designated S8 election on form APPENDIX. Enter the starting month on line 372 of S8.",
          "line372", "S8");
  if (x.unanswered("CPT30") && cpt30Date)
    error(b, "You have entered the month of election on S8. Designate CPT30 election on form APPENDIX.",
          "CPT30_yes", A);
  if (x.no("CPT30") && x.line372 != 0)
    error(b,
          "You have designated that you don't want to use CPT30 for stop CPP contribution election (form "
          "APPENDIX).\nYou can't enter line 372 on S8.",
          "line372", "S8");
  // Limited to the current year because a CPT30 date of an earlier year can stand beside a no to
  // this year's election: it is one of the dates a prior election asks for.
  if (x.no("CPT30") && x.s8("CPT30_year") == Y && x.s8("CPT30_month") != 0)
    error(b,
          "You have designated that you don't want to use CPT30 for stop CPP contribution election (form "
          "APPENDIX).\nYou can't enter the month of election on S8.",
          "CPT30_year", "S8");
  const std::string prior =
      "You have designated previous year CPT30/S8 stop CPP contribution election (form APPENDIX).\n";
  // A yes on priorElection rules out a current-year election on each of the three questions, and
  // each conflict gets its own finding. EPSCPPRevocation holds the counterpart: there a no on
  // priorElection rules out revoking.
  if (x.yes("priorElection") && x.yes("CPT30"))
    error(b, prior + "You can't make current year CPT30 election.", "CPT30_yes", A);
  if (x.yes("priorElection") && x.yes("S8")) error(b, prior + "You can't make current year S8 election.", "S8_yes", A);
  if (x.yes("priorElection") && x.yes("S8_1"))
    error(b, prior + "You can't make current year S8 election.", "S8_1_yes", A);
  return true;
}

bool EPSCPPRevocation(ReviewBook& b) {
  const Reader r(b);
  const Election x(r);
  const char* A = "APPENDIX";
  const std::string enter374 =
      "You have entered the starting month of revocation of a previous year election on line 374 of S8. Designate "
      "S8 revocation of a previous year election on form APPENDIX.";
  if (x.eligible) {
    // As with the election, the kind of income selects the question: S8_revoke without employment
    // income, S8_revoke_1 with it.
    if (!x.employment) {
      if (x.selfEmployed) {
        if (x.unanswered("S8_revoke"))
          error(b,
                "You have no employment income. Designate if you want to use S8 to revoke a previous year stop CPP "
                "contribution election on your self-employment income.",
                "S8_revoke_yes", A);
        else if (x.no("S8_revoke") && x.line374 != 0)
          error(b,
                "You have no employment income. Also you have designated that you don't want to use S8 to revoke "
                "a previous year stop CPP contribution election on your self-employment income (form "
                "APPENDIX).\nYou can't enter line 374 on S8.",
                "line374", "S8");
      }
      if (x.unanswered("S8_revoke") && x.line374 != 0) error(b, enter374, "S8_revoke_yes", A);
    } else {
      if (x.unanswered("CPT30_revoke"))
        error(b, "Designate if you have used form CPT30 to revoke a previous year stop CPP contribution election.",
              "CPT30_revoke_yes", A);
      if (x.yes("CPT30_revoke") && x.selfEmployed) {
        if (x.unanswered("S8_revoke_1"))
          error(b,
                "Designate if you want to use S8 to revoke a previous year stop CPP contribution election on your "
                "self-employment income (on an earlier date than CPT30).",
                "S8_revoke_1_yes", A);
        else if (x.no("S8_revoke_1") && x.line374 != 0)
          error(b,
                "You have both employment and self-employment income. Also you have designated that you don't "
                "want to use S8 to revoke a previous year stop CPP contribution election on your self-employment "
                "income (form APPENDIX).\nYou can't enter line 374 on S8.",
                "line374", "S8");
        else if (x.yes("S8_revoke_1") && x.line374 > x.s8("CPT30_revoke_month") &&
                 x.s8("CPT30_revoke_month") != 0 && x.s8("CPT30_revoke_year") == Y)
          error(b,
                "Line 374 on S8 should be earlier than the month of CPT30 revocation of a previous year election "
                "on S8.",
                "CPT30_revoke_month", "S8");
      }
      if (x.unanswered("S8_revoke_1") && x.line374 != 0) error(b, enter374, "S8_revoke_1_yes", A);
    }
  } else {
    if (x.yes("CPT30_revoke"))
      error(b, "You are not eligible to use form CPT30 to revoke a previous year stop CPP contribution election.",
            "CPT30_revoke_yes", A);
    if (x.yes("S8_revoke") || x.yes("S8_revoke_1"))
      error(b, "You are not eligible to use form S8 to revoke a previous year stop CPP contribution election.",
            x.yes("S8_revoke") ? "S8_revoke_yes" : "S8_revoke_1_yes", A);
  }
  const double month = x.s8("CPT30_revoke_month"), year = x.s8("CPT30_revoke_year");
  if (x.yes("CPT30_revoke") && (month == 0 || year == 0))
    error(b,
          "You have designate CPT30 revocation of a previous year election on form APPENDIX. Enter the month of "
          "revocation of a previous year election on S8.",
          "CPT30_revoke_month", "S8");
  if ((x.yes("S8_revoke") || x.yes("S8_revoke_1")) && x.line374 == 0)
    error(b,
          "You have designate S8 revoation of a previous year election on form APPENDIX. Enter the starting month "
          "of revocation of a previous year election on line 374 of S8.",
          "line374", "S8");
  if (x.unanswered("CPT30_revoke") && month != 0 && year == Y)
    error(b,
          "You have entered the month of revocation of a previous year election on S8. Designate CPT30 revocation "
          "of a previous year election on form APPENDIX.",
          "CPT30_revoke_yes", A);
  // Runs outside the eligibility branches, so it also catches an entry by someone who is not
  // eligible. For an eligible person it can add to the narrower finding made above on the same
  // line.
  if ((x.no("S8_revoke") || x.no("S8_revoke_1")) && x.line374 != 0)
    error(b,
          "You have designated that you don't want to use S8 to revoke a previous year stop CPP contribution "
          "election (form APPENDIX).\nYou can't enter line 374 on S8.",
          "line374", "S8");
  if (x.no("CPT30_revoke") && month != 0 && year == Y)
    error(b,
          "You have designated that you don't want to use CPT30 to revoke a previous year stop CPP contribution "
          "election (form APPENDIX).\nYou can't enter the month of revocation of a previous year election on S8.",
          "CPT30_revoke_month", "S8");
  if (x.line372 != 0 && x.line374 != 0)
    error(b, "You can't claim both lines 372 and 374 on S8 in the same year.", "line372", "S8");
  const std::string none =
      "You have designated there is NO previous year CPT30/S8 stop CPP contribution election (form APPENDIX).\n";
  // Uses no() and not !yes(), so an unanswered priorElection leaves these three rules silent;
  // EPSCPPElection asks an eligible person for that answer.
  if (x.no("priorElection") && x.yes("CPT30_revoke"))
    error(b, none + "You can't make current year CPT30 revocation.", "CPT30_revoke_yes", A);
  if (x.no("priorElection") && x.yes("S8_revoke"))
    error(b, none + "You can't make current year S8 revocation.", "S8_revoke_yes", A);
  if (x.no("priorElection") && x.yes("S8_revoke_1"))
    error(b, none + "You can't make current year S8 revocation.", "S8_revoke_1_yes", A);
  return true;
}

constexpr Check kChecks[] = {
    {"EPSOAS", &EPSOAS},
    {"EPSCPP", &EPSCPP},
    {"EPSCPPElection", &EPSCPPElection},
    {"EPSCPPRevocation", &EPSCPPRevocation},
};

}  // namespace

// Hands out a view, not a copy. It stays valid because the table is a constant of static storage
// duration.
std::span<const Check> pensionChecks() { return kChecks; }

}  // namespace qbl::review
