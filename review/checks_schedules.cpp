// Schedules and the spouse's income: the working income tax benefit of S6,
// the late claims of S8, the limit of S9 line 354, and the spouse's net
// income and UCCB on form ID against the marital status and APPENDIX.
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Reads field values through a Reader and reports broken rules and reminders with add_review_list,
// naming the field and form to go to. The checks return true whatever they find, so their findings
// travel only through the review book. Y, the tax year, feeds the deadline, the death test and
// some of the messages. The two spouse checks share the helpers on marital status and single
// returns, while EPSS6 works out its own idea of a spouse. The table at the end lists the checks
// by name, and schedulesChecks is the one function visible outside the unnamed namespace.
constexpr int Y = Engine::currTaxYear;

// Past a deadline from the first second of its day.
bool pastDeadline(const ReviewBook& b, int y, int m, int d) { return b.engine().now() > DateSerial(y, m, d); }

// Married or common-law on ID, or a marital status change on APPENDIX.
bool spouseDesignated(const Reader& r) { return r.married() || r.set("marriageChange", "APPENDIX"); }

// A single return: the spouse's data is entered on ID of return 0.
bool singleReturn(const ReviewBook& b) { return b.engine().taxpayerNumber == 1; }

bool EPSS3(ReviewBook&) { return true; }

bool EPSS8(ReviewBook& b) {
  if (!pastDeadline(b, Y + 2, 4, 30)) return true;
  const Reader r(b);
  for (const char* code : {"372", "374"}) {
    const std::string field = std::string("line") + code;
    if (r.whole(field, "S8") != 0)
      b.add_review_list("You can't claim line " + std::string(code) +
                            " of S8 after 12 months after the filing due date of the return.",
                        true, field, "S8");
  }
  return true;
}

bool EPSS9(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line354", "S9") > r.num("line15", "S9"))
    b.add_review_list("Line 354 of S9 cannot be greater than line 15 of S9.", true, "line354", "S9");
  return true;
}

// The thresholds of the eligibility hint: working income above W and family
// net income below I.
struct WitbRange {
  // EPSS6 compares strictly against both, so an income exactly at a threshold brings no hint.
  double work, net;
};
WitbRange witbRange(const std::string& province, bool dependant) {
  if (province == "QC") return {2400, dependant ? 16717.75 : 20125.09};
  if (province == "AB") return {2760, dependant ? 28283.0 : 19993.0};
  if (province == "BC") return {4750, dependant ? 29597.0 : 20609.0};
  if (province == "NU") return {6000, dependant ? 45124.0 : 38924.0};
  return {3000, dependant ? 28975.0 : 18792.0};
}

// Works in two stages. The first, on eligibility, runs with or without a claim; the second, after
// the early return, checks the details of an actual claim. A finding does not end the check, so
// one return can collect several entries, some of them on the same field.
bool EPSS6(ReviewBook& b) {
  const Reader r(b);
  const char* S6 = "S6";
  const auto set = [&](const char* f) { return r.set(f, S6); };
  const auto num = [&](const char* f) { return r.num(f, S6); };
  const bool claim = set("line391_yes");
  const bool widowed = r.set("widowed", "ID");
  // A widowed person counts as having a spouse only when line5522_1 is 1. This is not the test of
  // spouseDesignated: marriageChange alone does not make a spouse for S6.
  const bool witbSpouse = r.married() || (widowed && r.num("line5522_1", "APPENDIX") == 1);

  if (claim || set("line392_yes")) {
    // Each pair is one yes/no question. The message speaks of all the questions together, so the
    // loop stops at the first unanswered pair and adds a single entry.
    for (auto [yes, no] :
         {std::array{"q1_yes", "q1_no"}, std::array{"q2_yes", "q2_no"}, std::array{"q3_yes", "q3_no"}}) {
      if (!set(yes) && !set(no)) {
        b.add_review_list("Please answer the questions on S6 to determine your eligibility of WITB.", true, yes, S6);
        break;
      }
    }
  }
  if (set("q1_yes") || set("q2_yes") || set("q3_yes")) {
    const char* on = claim ? "line391_yes" : set("line392_yes") ? "line392_yes" : nullptr;
    if (on)
      b.add_review_list("This return is not eligible for the WITB credit. Don't claim line 391 and 392 of S6.", true,
                        on, S6);
  } else {
    const bool newcomer = r.whole("entry_month", "ID") != 0 && r.whole("entry_day", "ID") != 0;
    const long died = r.whole("deceased_year", "ID");
    // A death in year Y bars the hint unless its month is above 6: June bars it, July does not.
    const bool deathBars = died != 0 && !(died == Y && r.whole("deceased_month", "ID") > 6);
    if (!newcomer && !deathBars) {
      const WitbRange w = witbRange(r.text("dec31_province", "ID"), set("line381_yes"));
      if (num("line8") > w.work && num("line15") < w.net && !claim)
        b.add_review_list("This return may be eligible for the WITB. Please complete Schedule 6.", false, "line391_yes",
                          S6);
    }
  }

  if (!claim || (num("line28") == 0 && num("line42") == 0)) return true;

  if (num("line7_col1") < 910)
    b.add_review_list(
        "Your working income (line 7 of Schedule 6) is less than $910. You can't claim WITB.\nNote: your spouse (if "
        "applicable) might be able to claim the WITB if his/her working income is greater than $910.",
        true, "line391_yes", S6);
  const bool spouseYes = set("line382_yes");
  if ((r.married() || widowed) && !spouseYes && !set("line382_no"))
    b.add_review_list(
        "Your marital status is married, living common-law or widowed.\nPlease designate if you have an eligible "
        "spouse for Working Income Tax Benefit in S6.",
        true, "line382_yes", S6);
  if (widowed && r.num("line5522_1", "APPENDIX") == 0 && spouseYes)
    b.add_review_list(
        "You are widowed on Dec. 31. You also try to designate an eligible spouse for Working Income Tax Benefit in "
        "S6.\nIf you are married or living common-law at any time from July 1 to Dec. 31 of the tax year, designate "
        "your marital status change details on form APPENDIX.",
        false, "marriageChange", "APPENDIX");
  const bool nonResident = r.set("spouseNonResident", "APPENDIX");
  // The spouse's column, used by two opposite rules: its lines must be zero without an eligible
  // resident spouse, and filled in when one is claimed. The two conditions exclude each other, so
  // only one of the blocks can report, and it stops at the first offending line.
  constexpr const char* kColumn2[] = {"line3_col2", "line384", "line5_col2", "line386", "line389"};
  if (!witbSpouse || nonResident) {
    for (const char* f : kColumn2) {
      if (num(f) != 0) {
        b.add_review_list(
            "Your marital status is NOT married or living common-law, or, your spouse is non-resident (form "
            "APPENDIX).\nAlso, you are NOT, widowed on Dec. 31 (form ID) and married or living common-law at any "
            "time from July 1 to Dec. 31 of the tax year (form APPENDIX).\nYou can't enter lines on column 2 of S6.",
            true, f, S6);
        break;
      }
    }
  }
  if (witbSpouse && !nonResident && spouseYes) {
    for (const char* f : kColumn2) {
      // Tests the displayed text because a typed 0 counts as an answer here, as the message
      // promises. A test on the amount would reject that 0.
      if (r.disp(f, S6).empty()) {
        b.add_review_list(
            "You claimed eligible spouse on line 382 of S6. Please enter all lines on column 2 of S6. Enter 0 if an "
            "amount is zero.",
            true, f, S6);
        break;
      }
    }
  }
  if (!witbSpouse && spouseYes)
    b.add_review_list(
        "Your marital status is NOT married or living common-law.\nAlso, you are not, widowed on Dec. 31 (form ID) "
        "and married or living common-law at any time from July 1 to Dec. 31 of the tax year (form APPENDIX).\nYou "
        "can't designate an eligible spouse for Working Income Tax Benefit in S6.",
        true, "line382_yes", S6);
  if (nonResident && spouseYes)
    b.add_review_list("You indicate that your spouse or common-law partner was a non-resident in year " +
                          std::to_string(Y) +
                          " on form APPENDIX.\nYou can't designate an eligible spouse for Working Income Tax Benefit "
                          "in S6.",
                      true, "line382_yes", S6);
  if (!spouseYes && (num("line384") != 0 || num("line386") != 0 || num("line389") != 0))
    b.add_review_list(
        "You don't designate that you have an eligible spouse for Working Income Tax Benefit in S6.\nYou can't enter "
        "amounts on column 2 of S6.",
        true, "line382_yes", S6);
  if (set("line394_yes") && !spouseYes)
    b.add_review_list(
        "To designate eligible spouse qualify for disability amount (line 394 of S6), you first need to designate "
        "that you have an eligible spouse for Working Income Tax Benefit (line 382 of S6).",
        true, "line382_yes", S6);
  const double line385 = num("line385"), line388 = num("line388");
  if (line385 != 0 && r.disp("line388", S6).empty())
    b.add_review_list(
        "You have entered line 385 of S6. Please also enter line 388 of S6. Enter 0 if the amount is zero.", true,
        "line388", S6);
  Engine& e = b.engine();
  const double reserve = e.getFieldSumValue("box71", "T4");
  if (reserve != 0 && line385 == 0 && line388 == 0)
    b.add_review_list(
        "You have entered working income earned on a reserve on box 71 of T4. Please also enter the corresponding "
        "amounts on line 385 and 388 of S6.",
        true, "line388", S6);
  if (reserve != 0 && line385 > line388)
    b.add_review_list(
        "You have entered working income earned on a reserve on box 71 of T4. Line 388 of S6 must be greater than "
        "line 385 of S6.",
        true, "line388", S6);
  const double exempt = e.getFieldSumValue("box18", "T4E") + r.num("line232_22", "APPENDIX");
  if (exempt != 0 && line385 == 0 && line388 == 0)
    b.add_review_list(
        "You have entered exempt income under the Canadian Indian Act on box 18 of T4E or line 232 of form APPENDIX. "
        "Please also enter the corresponding amounts on line 385 and 388 of S6.",
        true, "line388", S6);
  if (exempt != 0 && line385 > line388)
    b.add_review_list(
        "You have entered exempt income under the Canadian Indian Act on box 18 of T4E or line 232 of form APPENDIX. "
        "Line 388 of S6 must be greater than line 385 of S6.",
        true, "line388", S6);
  if (reserve > line385)
    b.add_review_list("Line 385 of S6 must be greater than or equal to sum of box 71 of all T4 slips.", true, "line385",
                      S6);
  if (num("line387") != 0 && r.set("spouseNoIncome", "APPENDIX"))
    b.add_review_list(
        "You have designated on line 9918 of form APPENDIX that spouse has no income. Don't enter income on column 2 "
        "for spouse on S6.",
        true, "line387", S6);
  return true;
}

// Ends with a space because the callers append their own sentence straight after it.
constexpr const char* kNotMarried =
    "Your marital status is not married or living common-law, and you don't designate marital status change on form "
    "APPENDIX. ";

// Splits on whether a spouse is designated. With one, it asks for missing or inconsistent income
// figures; without one, it reports spouse data that should not be there.
bool EPSSpouseIncome(ReviewBook& b) {
  const Reader r(b);
  Engine& e = b.engine();
  // The one write here: a spouse with income has no nil-income answer.
  if (r.num("spouse_net_income", "ID") != 0 && r.set("spouseNoIncome", "APPENDIX")) {
    // Happens only with a nonzero net income, so it cannot undo the nil confirmation asked for
    // below, which needs an income of 0.
    e.setFieldValue("", "spouseNoIncome", "APPENDIX");
    if (e.currForm == "APPENDIX") e.platform().restoreValue();
  }
  const bool spouse = spouseDesignated(r);
  if (spouse && singleReturn(b) && e.getDisp("spouse_net_income", "ID", 0, 0).empty())
    b.add_review_list(
        "Your marital status is married or living common-law, or you designate marital status change on form "
        "APPENDIX. But you don't enter spouse or common-law partner's net income on form ID.\nPlease enter it on "
        "form ID. If net income is NIL, enter 0.",
        false, "spouse_net_income", "ID");
  if (!r.disp("spouse_net_income", "ID").empty() && r.whole("entry_month", "ID") != 0 &&
      r.whole("entry_day", "ID") != 0) {
    // With an entry date, both parts of the income must be filled in before their sum is compared,
    // and 5263 is named first if both are blank. A net income of 20000 split as 12000 and 8000
    // passes.
    const bool has5263 = !r.disp("line5263", "APPENDIX").empty();
    const bool has5267 = !r.disp("line5267", "APPENDIX").empty();
    if (!has5263 || !has5267)
      b.add_review_list(
          "You have entered spouse or common-law partner's net income on form ID. Also, you have entered entry date "
          "on form ID\nPlease enter lines 5263 and 5267 on form APPENDIX. If spouse\u2019s corresponding net income "
          "is NIL, enter 0.",
          true, has5263 ? "line5267" : "line5263", "APPENDIX");
    else if (r.num("spouse_net_income", "ID") != r.num("line5263", "APPENDIX") + r.num("line5267", "APPENDIX"))
      b.add_review_list("Sum of lines 5263 and 5267 on form APPENDIX must be eqaul to spouse net income on form ID.",
                        true, "spouse_net_income", "ID");
  }
  if (spouse && r.num("spouse_net_income", "ID") == 0 && !r.set("spouseNoIncome", "APPENDIX"))
    b.add_review_list(
        "Your marital status is married or living common-law, or you designate marital status change on form "
        "APPENDIX. But net income of spouse or common-law partner on form ID is NIL.\nPlease confirm at line 9918 on "
        "form APPENDIX that your spouse or common-law partner's net income is NIL in year " +
            std::to_string(Y) + ".",
        true, "spouseNoIncome", "APPENDIX");
  // From here on there is no designated spouse, so whatever spouse data is found is out of place.
  if (spouse) return true;
  if (r.set("spouseNoIncome", "APPENDIX"))
    b.add_review_list(std::string(kNotMarried) + "Line 9918 on form APPENDIX does not apply.", true, "spouseNoIncome",
                      "APPENDIX");
  for (const char* code : {"5230", "5537", "5538"}) {
    const std::string field = std::string("line") + code;
    if (r.num(field, "APPENDIX") != 0)
      b.add_review_list(std::string(kNotMarried) + "Line " + code + " on form APPENDIX does not apply.", true, field,
                        "APPENDIX");
  }
  struct Filled {
    const char* field;
    // Chooses the test: text fields count when set, the others only when nonzero, so a 0 in a
    // birth date or amount is not taken as spouse data.
    bool text;
  };
  constexpr Filled kSpouseData[] = {
      {"spouse_SIN", true},        {"spouse_first_name", true},      {"spouse_DOB_year", false},
      {"spouse_DOB_month", false}, {"spouse_DOB_day", false},        {"spouse_net_income", false},
      {"spouse_UCCB", false},      {"spouse_UCCB_repayment", false}, {"spouse_self_employed", true}};
  for (const Filled& f : kSpouseData) {
    if (f.text ? r.set(f.field, "ID") : r.num(f.field, "ID") != 0) {
      b.add_review_list(std::string(kNotMarried) + "You should not enter spouse related information on form ID.", true,
                        f.field, "ID");
      // The message covers the whole spouse section of ID, so the first filled field is enough.
      break;
    }
  }
  return true;
}

// Blank is the only thing reported, so a typed 0 settles either field. Unlike a nil net income, it
// needs no further confirmation.
bool EPSSpouseUCCB(ReviewBook& b) {
  const Reader r(b);
  if (!spouseDesignated(r) || !singleReturn(b)) return true;
  const Engine& e = b.engine();
  if (e.getDisp("spouse_UCCB", "ID", 0, 0).empty())
    b.add_review_list(
        "Your marital status is married or living common-law, or you designate marital status change on form "
        "APPENDIX. But you don't enter Universal Child Care Benefit (UCCB) claimed by spouse or common-law partner on "
        "form ID.\nPlease enter it on form ID. If UCCB is NIL, enter 0.",
        false, "spouse_UCCB", "ID");
  if (e.getDisp("spouse_UCCB_repayment", "ID", 0, 0).empty())
    b.add_review_list(
        "Your marital status is married or living common-law, or you designate marital status change on form "
        "APPENDIX. But you don't enter Universal Child Care Benefit (UCCB) repayment claimed by spouse or common-law "
        "partner on form ID.\nPlease enter it on form ID. If UCCB repayment is NIL, enter 0.",
        false, "spouse_UCCB_repayment", "ID");
  return true;
}

constexpr Check kChecks[] = {
    {"EPSSpouseIncome", &EPSSpouseIncome},
    {"EPSSpouseUCCB", &EPSSpouseUCCB},
    {"EPSS3", &EPSS3},
    {"EPSS6", &EPSS6},
    {"EPSS8", &EPSS8},
    {"EPSS9", &EPSS9},
};

}  // namespace

// The span refers to the static table, so it stays valid for the life of the program.
std::span<const Check> schedulesChecks() { return kChecks; }

}  // namespace qbl::review
