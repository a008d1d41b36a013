// The Manitoba family tax benefit as the resident form "MB428" and its
// multiple-jurisdiction twin "MB428MJ" both carry it, each under its own
// line names ("line10" on the one, "A_line10" on the other): its fields, the
// amounts for the person, the spouse and dependants, less 9 % of net income;
// and the rows of child details that close both forms.
#pragma once

#include <algorithm>
#include <array>

#include "forms/formrows.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/closing428rows.h"
#include "forms/provincial/form428.h"

namespace qbl::closingMB {

inline constexpr const Rates428& kMB = *rates428("MB");
inline constexpr const ClosingMB& kClose = std::get<ClosingMB>(kMB.closing);

inline void benefit(const Form428& c, bool yes, double amount = kClose.benefitUnit) {
  yes ? c.result(amount) : c.resultText("0");
}

// Where a form holds the benefit's lines, and the credit amounts it tests.
struct Lines {
  const char* basic;  // entered, starting at the basic amount
  const char* spouse;
  const char* dependant;
  const char* age;
  const char* total;
  const char* income;      // net income for the benefit
  const char* incomeBase;  // 9 % of it
  const char* benefit;
  const char* spouseAmount;     // "line5812" or "T2203+MB_line5812"
  const char* dependantAmount;  // "line5816" or "T2203+MB_line5816"
  // Of the spouse schedule: the spouse's age amount, what the spouse needs of
  // it, the spouse's disability amount and the line it is compared with.
  const char* spouseAge;
  const char* spouseNeeds;
  const char* spouseDisability;
  const char* spouseOther;
};

// The section's fields on page 3.
template <const Lines& L>
constexpr std::array<FieldDef, 16> benefitFields(const char* heading) {
  return {{
      headed(heading, innerColumn(money(L.basic, "Basic amount", "1", 3))),
      innerColumn(money(L.spouse, "Spouse or common-law partner amount", "2", 3)),
      innerColumn(money(L.dependant, "Amount for an eligible dependant", "3", 3)),
      innerColumn(money(L.age, "Age amount (if you were 65 or older)", "4", 3)),
      innerColumn(money("line6070", "Age amount transferred from your spouse", "6070", 3, 0)),
      innerColumn(money("line6071", "Disability amount transferred from your spouse", "6071", 3, 0)),
      innerColumn({"line6072", FT_NUMBER, "Number of dependent children", "6072", 3, 0, 0}),
      innerColumn(money("line6072_1", "Multiply the number by $2,752", "", 3)),
      innerColumn({"line6074", FT_NUMBER, "Number of dependants with a disability amount", "6074", 3, 0, 0}),
      innerColumn(money("line6074_1", "Multiply the number by $2,752", "", 3)),
      innerColumn({"line6076", FT_NUMBER, "Number of other dependants with a disability", "6076", 3, 0, 0}),
      innerColumn(money("line6076_1", "Multiply the number by $2,752", "", 3)),
      outerColumn(money(L.total, "Add lines 1 to 6076", "10", 3)),
      outerColumn(money(L.incomeBase, "Multiply your net income by 9%", "11", 3)),
      innerColumn(money(L.income, "Net income (line 236 of your return)", "", 3)),
      outerColumn(money(L.benefit, "Family tax benefit: line 10 minus line 11", "12", 3)),
  }};
}

constexpr FieldDef childText(const char* name, const char* label) { return {name, FT_TEXT, label, "", 3}; }

// A child's rows on page 3.
template <int K>
constexpr std::array<FieldDef, 6> childRows() {
  return {{childText(numberedName<"child#_name", K>, "Child's name"),
           childText(numberedName<"child#_relationship", K>, "Relationship to you"),
           childText(numberedName<"child#_year", K>, "Date of birth: year"),
           childText(numberedName<"child#_month", K>, "Date of birth: month"),
           childText(numberedName<"child#_day", K>, "Date of birth: day"),
           childText(numberedName<"child#_SIN", K>, "Social insurance number")}};
}
inline constexpr auto kChildRows = numberedRows<5>([](auto k) { return childRows<decltype(k)::value>(); }, "Children");

// The amounts added on the section's total.
template <const Lines& L>
constexpr std::array<Term, 9> benefitTerms() {
  return {{{"", L.basic}, {"", L.spouse}, {"", L.dependant}, {"", L.age}, {"", "line6070"}, {"", "line6071"},
           {"", "line6072_1"}, {"", "line6074_1"}, {"", "line6076_1"}}};
}

// Each dependant counted at the same amount, and 9 % of net income.
template <const Lines& L>
constexpr std::array<Rule, 4> benefitRules() {
  return {{{"line6072_1", RuleOp::Sum, {"line6072"}, kClose.countedUnit},
           {"line6074_1", RuleOp::Sum, {"line6074"}, kClose.countedUnit},
           {"line6076_1", RuleOp::Sum, {"line6076"}, kClose.countedUnit},
           {L.incomeBase, RuleOp::Sum, {L.income}, kClose.benefitIncomeRate}}};
}

template <const Lines& L>
constexpr std::array<Line428, 7> benefitRows() {
  return {{
      // A spouse amount of a few cents is no claim.
      {L.spouse, [](const Form428& c) { benefit(c, marriedOnId(c) && c.key(L.spouseAmount) > kClose.spouseClaimFloor); },
       {"ID+married", "ID+common_law", L.spouseAmount}},
      {L.dependant, [](const Form428& c) { benefit(c, c.key(L.dependantAmount) != 0); }, {L.dependantAmount}},
      {L.age, [](const Form428& c) { benefit(c, c.fv("line301_line1", "WS") != 0); }, {"WS+line301_line1"}},
      {"line6070",
       [](const Form428& c) {
         const double age = c.fv(L.spouseAge, c.roles().spouseForm);
         benefit(c, marriedOnId(c) && age != 0 && age > c.fv(L.spouseNeeds, c.roles().spouseForm) &&
                        c.fv("line9", c.roles().spouseForm) != 0);
       },
       {"ID+married", "ID+common_law", Key428(&Roles428::spouseForm, L.spouseAge),
        Key428(&Roles428::spouseForm, L.spouseNeeds), Key428(&Roles428::spouseForm, "line9")}},
      {"line6071",
       [](const Form428& c) {
         const double transfer = c.fv("line9", c.roles().spouseForm);
         benefit(c,
                 marriedOnId(c) && c.fv(L.spouseDisability, c.roles().spouseForm) != 0 &&
                     transfer > c.fv(L.spouseOther, c.roles().spouseForm) && transfer != 0,
                 kClose.countedUnit);
       },
       {"ID+married", "ID+common_law", Key428(&Roles428::spouseForm, L.spouseDisability),
        Key428(&Roles428::spouseForm, L.spouseOther), Key428(&Roles428::spouseForm, "line9")}},
      {L.income,
       [](const Form428& c) {
         double income = c.fv("line236", "T1");
         if (c.filled("preBankrupt", "APPENDIX"))
           income += c.fv("inBankruptcyNetIncome", "APPENDIX") + c.fv("postBankruptcyNetIncome", "APPENDIX");
         c.result(std::max(0.0, income));
       },
       {"T1+line236", "APPENDIX+preBankrupt", "APPENDIX+inBankruptcyNetIncome", "APPENDIX+postBankruptcyNetIncome"}},
      {L.benefit,
       [](const Form428& c) { c.result(std::max(0.0, c.fv(L.total) - c.fv(L.incomeBase)) * c.bankruptRate()); },
       {L.total, L.incomeBase, shared428::kBankrupt}},
  }};
}

// The entered basic amount starts at the benefit's unit. Stored afresh, so
// that the total takes it again when the form is switched back on.
inline void startBasic(Form428& c, const char* basic) {
  FieldData* f = c.field(basic);
  f->setFieldValue("");
  f->setFieldValue(amountText<kClose.benefitUnit>);
}

inline bool validate(Form428& c, const FieldData& f) {
  return refuseAbove(c, f, "line6080", kClose.line6080Max, "Line 6080 can't be more than $1,800.");
}

}  // namespace qbl::closingMB
