// Amounts that pass between people: the tuition transferred from a child
// (federal against provincial), the limit of S9 line 343 over a couple's two
// returns, and the amounts transferred from the spouse on S2 against the
// spouse's taxable income, the T2201 answer and the provincial S2 of the
// province of residence, or the per-jurisdiction S2 of each jurisdiction
// the income is allocated to.
#include <string>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/jurisdictionorder.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Matches whole codes only. An empty province code matches none of the lists used here.
bool any(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (c == code) return true;
  return false;
}

// The amount of a field of the first copy of a form of the other return of a
// couple; 0 when that return, form or field is missing or not built.
double spouseNum(const Engine& e, std::string_view field, std::string_view form) {
  const FormBase* f = e.tp(e.getSpouse()).form(form);
  if (!f || f->internalField) return 0;
  const FormData* c = f->copy(0);
  const FieldData* d = c ? c->field(field) : nullptr;
  return d ? d->fieldValue().asNumber() : 0;
}

bool joint(const ReviewBook& b) { return b.engine().taxpayerNumber == 2; }

// False when exactly one of the two amounts is non-zero.
bool pairs(const Reader& r, std::string_view form1, std::string_view field1, std::string_view form2,
           std::string_view field2) {
  // Only the presence of the amounts is compared, not their size: 500 against 300 is a pair, as is
  // 0 against 0, while 500 against 0 is not.
  return (r.num(field1, form1) != 0) == (r.num(field2, form2) != 0);
}

// A pair that does not match names the side that is missing.
void pairFinding(ReviewBook& b, const Reader& r, const std::string& message, bool isError, const std::string& field1,
                 const std::string& form1, const std::string& field2, const std::string& form2) {
  if (pairs(r, form1, field1, form2, field2)) return;
  // Exactly one side is zero once the test above has failed, so a non-zero field1 means that
  // field2 is the empty one. The finding goes on the empty field because that is where a jump from
  // the list should land.
  if (r.num(field1, form1) == 0)
    b.add_review_list(message, isError, field1, form1);
  else
    b.add_review_list(message, isError, field2, form2);
}

// Compares presence only, on the current return. The province codes left out of the list, such as
// QC, NB and YT, get no finding, and a mismatch is a Review item that the user may tick.
bool EPS324(ReviewBook& b) {
  const Reader r(b);
  const std::string& p = b.engine().currProvince;
  if (any(p, {"AB", "BC", "MB", "NL", "NS", "NT", "NU", "ON", "PE", "SK"}) &&
      !pairs(r, "S1", "line324", p + "428", "line5860"))
    b.add_review_list(
        "You entered line 324, tuition & education amounts transferred from a child, on form S1,\nbut you did not "
        "enter line 5860 on form provincial 428, or vice versa.",
        false, "line324", "S1");
  return true;
}

bool EPS343(ReviewBook& b) {
  if (!joint(b)) return true;
  const Reader r(b);
  // The limit covers the two returns together: 600 and 400 pass at exactly 1,000, while 600 and
  // 500 give an Error. A spouse's form that is missing counts as 0, so the current return's own
  // amount is then tested alone.
  if (r.num("line343", "S9") + spouseNum(b.engine(), "line343", "S9") > 1000)
    b.add_review_list("Total of line 343 (form S9) on both tax returns can't be greater than 1,000.", true, "line343",
                      "S9");
  return true;
}

// Handles a return with one jurisdiction; EPSS2MJ takes the others through the same test reversed,
// so a return goes through just one of the two. The T2201 answer comes first, then the federal S2,
// then the provincial S2.
bool EPSS2(ReviewBook& b) {
  const Reader r(b);
  if (r.filesInSeveralJurisdictions()) return true;
  const Engine& e = b.engine();
  const std::string& p = e.currProvince;
  const std::string ps2 = p + "(S2)";
  // True when neither box of the APPENDIX question is set, which is different from an explicit no.
  // The missing answer and the no lead to separate findings below.
  const bool noAnswer = !r.set("spouseT2201", "APPENDIX") && !r.set("noSpouseT2201", "APPENDIX");
  if (joint(b) && spouseNum(e, "line316", "S1") != 0 && noAnswer)
    b.add_review_list(
        "You might be able to claim line 357 on S2. Please designate on form APPENDIX if CRA has already on your "
        "account an approved Form T2201 for your spouse or common-law partner.",
        false, "spouseT2201", "APPENDIX");
  const double line357 = r.num("line357", "S2");
  if (line357 != 0 && noAnswer)
    b.add_review_list(
        "You claimed line 357 on S2.\nPlease designate if CRA have already on your account an approved Form T2201 "
        "for your spouse or common-law partner on form APPENDIX.",
        true, "spouseT2201", "APPENDIX");
  // Cannot fire together with the Error above: that one needs both boxes clear, this one needs the
  // no box set.
  if (line357 != 0 && r.set("noSpouseT2201", "APPENDIX"))
    b.add_review_list(
        "You can't claim line 357 on S2 since CRA has not already on your account an approved Form T2201 for your "
        "spouse or common-law partner (form APPENDIX).",
        true, "spouseT2201", "APPENDIX");

  // The provincial S2's transfer line, and its lines of the spouse's taxable income.
  const char* transferLine = nullptr;
  const char* incomeLine = nullptr;  // must show an entry
  const char* amountLine = nullptr;  // must be non-zero
  // Each province numbers these lines its own way. A pointer left null means there is no such line
  // to test, so AB skips the income line, and a province in none of the branches skips all three.
  if (p == "AB") {
    transferLine = "line5", amountLine = "line7";
  } else if (any(p, {"BC", "MB", "NL", "NS", "NT", "ON", "PE"})) {
    transferLine = "line5", incomeLine = "line6", amountLine = "line7";
  } else if (p == "NB") {
    transferLine = "line4", incomeLine = "line5", amountLine = "line6";
  } else if (p == "SK") {
    transferLine = "line7", incomeLine = "line8", amountLine = "line9";
  } else if (any(p, {"NU", "YT"})) {
    transferLine = "line6", incomeLine = "line7", amountLine = "line8";
  }
  const bool transfers = r.num("line6", "S2") != 0 || (transferLine && r.num(transferLine, ps2) != 0);
  // Tests the displayed text, not the number, because an income of zero is a valid answer: an
  // entered 0 passes and only a blank line is reported.
  if (transfers && r.disp("line7", "S2").empty())
    b.add_review_list(
        "You have claimed amount(s) transferred from spouse on S2 or provincial S2.\nPlease enter spouse's taxable "
        "income on line 7 of S2. If spouse's taxable income is zero, enter 0.",
        true, "line7", "S2");
  if (transfers && r.num("line8", "S2") == 0)
    b.add_review_list(
        "You have claimed amount(s) transferred from spouse on S2 or provincial S2.\nPlease enter line 8 of S2.", true,
        "line8", "S2");
  // The provincial comparisons below are for a return prepared alone, with a known province other
  // than QC. The federal findings above have already been recorded by then.
  if (joint(b) || p.empty() || p == "QC") return true;

  pairFinding(b, r,
              "A claim at line 353 (Schedule S2) should require a corresponding claim at field 5902 (provincial "
              "Schedule S2) and vice versa.",
              false, "line353", "S2", "line5902", ps2);
  pairFinding(b, r,
              "A claim at line 355 (Schedule S2) requires a corresponding claim at field 5905 (provincial Schedule "
              "S2) and vice versa.",
              true, "line355", "S2", "line5905", ps2);
  pairFinding(b, r,
              "A claim at line 357 (Schedule S2) requires a corresponding claim at field 5907 (provincial Schedule "
              "S2) and vice versa.",
              true, "line357", "S2", "line5907", ps2);
  if (!transfers) return true;
  auto enter = [&](const char* line) {
    const std::string n(line + 4);
    b.add_review_list("You have claimed amount(s) transferred from spouse on S2 or " + p +
                          "(S2).\nPlease enter line " + n + " of " + p + "(S2).",
                      true, line, ps2);
  };
  // Same split as on the federal form: the income line may hold 0 but not be blank, the amount
  // line must not be 0.
  if (incomeLine && r.disp(incomeLine, ps2).empty()) enter(incomeLine);
  if (amountLine && r.num(amountLine, ps2) == 0) enter(amountLine);
  return true;
}

// Compares the four federal S2 claims with one jurisdiction's own S2. The table holds the matching
// line numbers, as these differ by jurisdiction.
void EPSS2MJProv(ReviewBook& b, const Reader& r, const std::string& j) {
  struct Row {
    const char* s2;
    int nu, sk, yt, other;
  };
  static constexpr Row kRows[] = {
      {"353", 2, 2, 1, 1},
      {"355", 3, 4, 3, 2},
      {"357", 4, 5, 4, 3},
      {"360", 5, 6, 5, 4},
  };
  const std::string form = j + "(S2)MJ";
  for (const Row& row : kRows) {
    const int n = j == "NU" ? row.nu : j == "SK" ? row.sk : j == "YT" ? row.yt : row.other;
    pairFinding(b, r,
                std::string("A claim at line ") + row.s2 + " (Schedule S2) requires a corresponding claim at line " +
                    std::to_string(n) + " (Schedule " + j + "(S2)MJ) and vice versa.",
                true, std::string("line") + row.s2, "S2", "line" + std::to_string(n), form);
  }
}

bool EPSS2MJ(ReviewBook& b) {
  const Reader r(b);
  if (!r.filesInSeveralJurisdictions()) return true;
  for (std::string_view j : kTax428CodesInOrder) {
    const std::string line = Engine::lineFromProv(j);
    // A jurisdiction is checked only when its T2203 line is non-zero. A code that has no such line
    // gives an empty name and is skipped before the lookup.
    if (!line.empty() && r.num(line, "T2203") != 0) EPSS2MJProv(b, r, std::string(j));
  }
  return true;
}

// The checks here all return true, so a finding does not stop the chain that runs them.
constexpr Check kChecks[] = {
    {"EPS324", &EPS324},
    {"EPS343", &EPS343},
    {"EPSS2", &EPSS2},
    {"EPSS2MJ", &EPSS2MJ},
};

}  // namespace

// The span points into a constant array with static lifetime, so callers may keep it.
std::span<const Check> transferChecks() { return kChecks; }

}  // namespace qbl::review
