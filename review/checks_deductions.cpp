// Deduction and credit lines of the T1 and S1 against what backs them: the age
// for OAS, the annuity part of pension income, the spouse's SIN for pension
// splitting, the GST/HST rebate, the Ontario fund, the spouse amount, the
// number of children, amounts both spouses claim, split income, the logging
// taxes, the period of a capital gains reserve and the amounts a limit holds
// under what was entered.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "forms/federal/t657steps.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

constexpr int Y = Engine::currTaxYear;

bool EPSF113(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line113", "T1") != 0 && r.num("DOB_year", "ID") > Y - 65)
    b.add_review_list(
        "You entered line 113, Old Age Security pension (box 18 on the T4A(OAS) slip), but you are younger than 65 "
        "years old.",
        true, "box18", "T4A(OAS)");
  return true;
}

bool EPSF115(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line115", "T1") != 0 && r.num("line9907", "APPENDIX") == 0)
    b.add_review_list(
        "You have pension income on line 115 of T1. Please also enter any annuity income reported on line 115 on line "
        "9907 of APPENDIX.",
        false, "line9907", "APPENDIX");
  return true;
}

bool EPSF116(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line116", "T1") != 0 && !r.set("spouse_SIN", "ID"))
    b.add_review_list(
        "You entered line 116, elected split-pension amount, on form T1. Please also enter SIN for your spouse on "
        "form ID.",
        true, "spouse_SIN", "ID");
  return true;
}

bool EPSF210(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line210", "T1") != 0 && !r.set("spouse_SIN", "ID"))
    b.add_review_list(
        "You entered line 210, deduction for elected split-pension amount, on form T1. Please also enter SIN for your "
        "spouse on form ID.",
        true, "spouse_SIN", "ID");
  return true;
}

bool EPSF102(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line102", "T1") > r.num("line101", "T1"))
    b.add_review_list("Line 102 on form T1 cannot be greater than line 101.", true, "line102", "T1");
  return true;
}

bool EPSF457(ReviewBook& b) {
  if (Reader(b).num("line457", "T1") != 0)
    b.add_review_list(
        "You do not qualify for GST/HST rebate on line 457 of form T1 if your employer is a listed financial "
        "institution.\nFix it if you are employed by a financial institution.",
        false, "line457", "T1");
  return true;
}

bool EPSF465(ReviewBook& b) {
  const Reader r(b);
  const double line465 = r.num("line465", "T1");
  if (line465 != 0 && line465 > r.num("ON_fund1", "T1") && b.engine().currProvince == "ON")
    b.add_review_list("Line 465 can't be greater than line 484 (form T1).", true, "line465", "T1");
  return true;
}

bool EPSF326(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line10", "S2") != 0 && r.num("line326", "S1") == 0 && !r.set("90DaySeparation", "APPENDIX"))
    b.add_review_list(
        "You entered spouse or common-law partner amount on schedule 2, but your marital status is not married or "
        "living common-law.\nYou must be married or living common-law at any time during " +
            std::to_string(Y) + ". Please complete the section Marital Status Change on form APPENDIX.",
        true, "marriageChange", "APPENDIX");
  return true;
}

bool EPSF352(ReviewBook& b) {
  if (Reader(b).num("line352", "S1") > 22)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming more than 22 children on line 352 of form S1.  "
        "Please print out the tax return and mail it to CRA.",
        true, "line352", "S1");
  return true;
}

bool EPSF367(ReviewBook& b) {
  const Engine& e = b.engine();
  if (e.taxpayerNumber == 2 && Reader(b).num("line367", "S1") != 0 && e.getNum("line367", "S1", 0, e.getSpouse()) != 0)
    b.add_review_list(
        "You and your spouse both claimed line 367 of S1. Please check if a child is claimed for the same tax credit "
        "on both your tax returns.",
        false, "line367", "S1");
  return true;
}

bool EPSF5112(ReviewBook& b) {
  if (Reader(b).num("line5112", "S5") > 22)
    b.add_review_list(
        "The return is not eligible to EFile since you are claiming Canada Caregiver Amount (CCA) for more than 22 "
        "children on line 307 of form S1.  Please print out the tax return and mail it to CRA.",
        true, "line307", "S1");
  return true;
}

bool EPST1206(ReviewBook& b) {
  const Reader r(b);
  const double l6834 = r.num("line6834", "T1206"), l6835 = r.num("line6835", "T1206");
  const bool splitIncome =
      l6834 != 0 || l6835 != 0 || r.num("line6836", "T1206") != 0 || r.num("line6837", "T1206") != 0;
  if (r.num("DOB_year", "ID") <= Y - 18 && splitIncome)
    b.add_review_list(
        "You entered line 6834, 6835, 6836 or 6837 on form T1206, but you are not under 18 years on Dec. 31, " +
            std::to_string(Y),
        true, "DOB_year", "ID");
  if (l6834 > l6835)
    b.add_review_list("Line 6834 on form T1206 can't be greater than line 6835.", true, "line6834", "T1206");
  if (l6834 > r.num("line180", "S4"))
    b.add_review_list("Line 6834 on form T1206 can't be greater than line 180 on form S4.", true, "line6834", "T1206");
  if (l6835 > r.num("line120", "S4"))
    b.add_review_list("Line 6835 on form T1206 can't be greater than line 120 on form S4.", true, "line6835", "T1206");
  return true;
}

// While T2017 holds a row that can be an earlier period's reserve, the
// questions of the periods before 2017 that the preparer left unanswered
// (T657 names them): until answered, the form counts each row in one period
// it can be from, the placement giving the least deduction.
bool EPST657(ReviewBook& b) {
  const Reader r(b);
  const char* F = "T657";
  const std::string letters = r.text("part3_asked", F);
  if (letters.empty()) return true;
  std::string questions;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    questions += letters[i];
    const std::size_t left = letters.size() - i - 1;
    questions += left > 1 ? ", " : left == 1 ? " and " : "";
  }
  const char* field = nullptr;
  for (const t657::Step& s : t657::kSteps)
    if (s.question == letters.front()) field = s.yes;
  b.add_review_list("The capital gains deduction on the reserves of form T2017 depends on the year the property was "
                    "disposed of (questions " +
                        questions +
                        " of Part 3 of form T657). Answer each question of Part 3: yes for the year of each "
                        "disposition, no for the others. Until then the deduction is the least those years give.",
                    false, field, F);
  return true;
}

// Each amount a limit holds under what was entered: the return files the
// amount used, and says so until the preparer changes the entry.
bool EPSHeld(ReviewBook& b) {
  const Engine& e = b.engine();
  for (const FormBase* form : e.current().limitedForms)
    for (const FormData* c : form->formDatas)
      for (const EnteredLimit& l : form->enteredLimits)
        if (const FieldData* f = c->field(l.amount); f && f->held())
          b.add_review_list(heldInWords(*f), false, l.amount, c->formName(), std::max(c->copyIndex(), 0) + 1);
  return true;
}

constexpr Check kChecks[] = {
    {"EPSHeld", &EPSHeld},
    {"EPSF113", &EPSF113},       {"EPSF115", &EPSF115}, {"EPSF116", &EPSF116},   {"EPSF210", &EPSF210},
    {"EPSF102", &EPSF102},       {"EPSF457", &EPSF457}, {"EPSF465", &EPSF465},   {"EPSF326", &EPSF326},
    {"EPSF352", &EPSF352},       {"EPSF367", &EPSF367}, {"EPSF5112", &EPSF5112}, {"EPST1206", &EPST1206},
    {"EPST657", &EPST657},
};

}  // namespace

std::span<const Check> deductionChecks() { return kChecks; }

}  // namespace qbl::review
