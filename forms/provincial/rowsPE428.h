// Prince Edward Island's own lines that its 428 and its multiple-jurisdiction
// twin compute alike: the low-income tax reduction's claims and the refusals
// of its entered claims. Constants are those of the island's row.
#pragma once

#include "engine/numtext.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"

namespace qbl::pe428 {

inline constexpr const Rates428& kPE = *rates428("PE");
inline constexpr const ClosingPE& kClose = std::get<ClosingPE>(kPE.closing);

// A young child's rows on page 3: the months claimed for the child last.
template <int K>
constexpr std::array<FieldDef, 6> childRows() {
  return childRows428<K>(3, {numberedName<"child#_months", K>, FT_MONTH, "Number of months the child was under 6", "", 3});
}
inline constexpr Term kChildMonths[] = {
    {"", "child1_months"}, {"", "child2_months"}, {"", "child3_months"}, {"", "child4_months"}, {"", "child5_months"},
};
// The claims the reduction adds up.
inline constexpr Term kClaimLines[] = {
    {"", "line6336"}, {"", "line6337"}, {"", "line6339"}, {"", "line6340"}, {"", "line6341"}, {"", "line6099_1"},
};

// The reduction's claims as both forms print them, on page 3.
inline constexpr FieldDef kClaimRows[] = {
    {"spouse_in_prison", FT_TEXT, "Spouse confined to a prison", "", 3},
    innerColumn(money("line6339", "Basic reduction", "6339", 3, 0)),
    innerColumn(money("line6336", "Age amount for self", "6336", 3, 0)),
    innerColumn(money("line6337", "Age amount for spouse", "6337", 3, 0)),
    innerColumn(money("line6340", "Spouse or common-law partner amount", "6340", 3, 0)),
    innerColumn(money("line6341", "Amount for an eligible dependant", "6341", 3, 0)),
    innerColumn({"line6099", FT_NUMBER, "Number of dependent children 18 or younger", "6099", 3}),
    innerColumn(money("line6099_1", "Multiply the number of children by $300", "", 3)),
};
// The young children's chart and its total, last on both forms.
inline constexpr FieldDef kChildTotal[] = {
    {"total_children_months", FT_NUMBER, "Total number of months", "", 3},
};

inline bool claiming(const Form428& c) { return c.fv("line6339") != 0; }

// The claims of the reduction, named alike on both forms: each but the basic
// one needs the basic one.
inline constexpr Line428 kReductionRows[] = {
    {"line6336",
     [](const Form428& c) {
       claiming(c) && c.fv("line301_line1", "WS") != 0 ? c.result(kClose.ageClaim) : c.resultText("0");
     },
     {"line6339", "WS+line301_line1"}},
    {"line6340",
     [](const Form428& c) {
       const bool yes = c.ftext("spouse_in_prison").empty() && claiming(c) && marriedOnId(c) &&
                        !c.filled("spouseNonResident", "APPENDIX") && spouseIncomeKnown(c);
       yes ? c.result(kClose.spouseClaim) : c.resultText("0");
     },
     {"spouse_in_prison", "line6339", "ID+married", "ID+common_law", "APPENDIX+spouseNonResident",
      "ID+spouse_net_income"}},
    {"line6337",
     [](const Form428& c) {
       const double year = c.fv("spouse_DOB_year", "ID");
       c.fv("line6340") != 0 && year != 0 && year <= Engine::currTaxYear - 65 ? c.result(kClose.spouseAgeClaim)
                                                                              : c.resultText("0");
     },
     {"line6340", "ID+spouse_DOB_year"}},
    {"line6341",
     [](const Form428& c) {
       claiming(c) && c.fv("line6340") == 0 && c.fv("line305", "S1") != 0 ? c.result(kClose.dependantClaim)
                                                                          : c.resultText("0");
     },
     {"line6339", "line6340", "S1+line305"}},
    {"line6099_1",
     [](const Form428& c) { claiming(c) ? c.result(c.fv("line6099") * kClose.childClaim) : c.resultText("0"); },
     {"line6339", "line6099"}},
};

// The refusals of the entered claims: the basic reduction and the spouse's
// left-over one exclude each other, and only a person with a spouse takes
// the spouse's. Gives the message, or nothing when the entry stands.
inline const char* refusal(const FormData& c, const FieldData& f) {
  if (f.fieldName == "line6342") {
    if (c.field("line6339")->numValue != 0) return "You can't claim both line 6339 and 6342.";
    // Read straight from ID: a check outside a calculation has no declared sources.
    const Engine& e = c.eng();
    const int ret = c.taxpayer().index;
    if (e.getText("married", "ID", 0, ret).empty() && e.getText("common_law", "ID", 0, ret).empty())
      return "You must be married or living common law to claim the credit. (form ID)";
  }
  if (f.fieldName == "line6339" && c.field("line6342")->numValue != 0) return "You can't claim both line 6339 and 6342.";
  return nullptr;
}

}  // namespace qbl::pe428
