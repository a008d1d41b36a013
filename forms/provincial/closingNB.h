// The low-income tax reduction of New Brunswick as the resident form "NB428"
// and its multiple-jurisdiction twin "NB428MJ" both compute it, each under
// its own line numbers: the adjusted family net income with the spouse's
// column, the reductions for the person, a spouse and an eligible dependant,
// at most two of them.
#pragma once

#include <algorithm>
#include <array>

#include "forms/provincial/closing428rows.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"

namespace qbl::closingNB {

inline constexpr const Rates428& kNB = *rates428("NB");
inline constexpr const ClosingNB& kClose = std::get<ClosingNB>(kNB.closing);


// The adjusted family net income chart's rows, lines First to First + 4 of
// both columns, on a page.
template <int First, int Page>
constexpr std::array<FieldDef, 10> familyRows() {
  using Family = FamilyIncomeChart<First>;
  return {{
      headed("Your adjusted net income", money(Family::template at<1, 1>, "Your net income (line 236) minus line 5230",
                                               kChartLine<First>, Page)),
      money(Family::template at<1, 2>, "UCCB and RDSP repayments", kChartLine<First + 1>, Page),
      money(Family::template at<1, 3>, numberedName<"Add lines # and #", First, First + 1>, kChartLine<First + 2>, Page),
      money(Family::template at<1, 4>, "UCCB and RDSP income", kChartLine<First + 3>, Page),
      money(Family::template at<1, 5>, "Your adjusted net income", kChartLine<First + 4>, Page),
      headed("Your spouse's adjusted net income",
             money(Family::template at<2, 1>, "Your spouse's net income minus line 5230", kChartLine<First>, Page)),
      money(Family::template at<2, 2>, "Your spouse's UCCB and RDSP repayments", kChartLine<First + 1>, Page),
      money(Family::template at<2, 3>, numberedName<"Add lines # and #", First, First + 1>, kChartLine<First + 2>, Page),
      money(Family::template at<2, 4>, "Your spouse's UCCB and RDSP income", kChartLine<First + 3>, Page),
      money(Family::template at<2, 5>, "Your spouse's adjusted net income", kChartLine<First + 4>, Page),
  }};
}

// Where a form holds the reduction's lines.
struct Lines {
  const char* family;  // the adjusted family net income
  int familyChart;     // the first line of the family income chart
  const char* total;   // the reductions added, at most two of them
};

template <const Lines& L>
constexpr std::array<Line428, 4> reductionRows() {
  using Family = FamilyIncomeChart<L.familyChart>;
  return {{
      // The spouse's claims count only for a widowed person who married this year.
      Family::total(L.family),
      {"line6158",
       [](const Form428& c) {
         const bool claims = c.ftext("spouse_in_prison").empty() && c.fv("line6157") != 0 && spousePartClaimed(c);
         claims ? c.result(kClose.reduction) : c.resultText("0");
       },
       {"spouse_in_prison", "line6157", "ID+married", "ID+common_law", "ID+widowed", "APPENDIX+marriedThisYear",
        "APPENDIX+commonLawThisYear", "S1+claim303", "S1+spouse_claim303", "APPENDIX+spouseNonResident",
        "ID+spouse_net_income"}},
      {"line6159",
       [](const Form428& c) {
         c.fv("line305", "S1") != 0 && c.fv("line6157") != 0 ? c.result(kClose.reduction) : c.resultText("0");
       },
       {"line6157", "S1+line305"}},
      {L.total,
       [](const Form428& c) {
         c.result(std::min(c.fv("line6157") + c.fv("line6158") + c.fv("line6159"), kClose.reductionMax));
       },
       {"line6157", "line6158", "line6159"}},
  }};
}

// The spouse's left-over part and one's own reduction never both; the
// venture capital credit capped.
inline bool validate(Form428& c, const FieldData& f) {
  if (c.eng().validValue.empty()) return true;
  return refuseBothClaims(c, f, "line6157", "line6156") &&
         refuseAbove(c, f, "line6167", kClose.ventureMax, "Line 6167 can't be greater than $2000.");
}

}  // namespace qbl::closingNB
