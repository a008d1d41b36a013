// The low-income tax reduction of Newfoundland and Labrador as the resident
// form "NL428" and its multiple-jurisdiction twin "NL428MJ" both compute it,
// each under its own line numbers: the adjusted family net income with the
// spouse's column, the reductions for a spouse and an eligible dependant and
// the threshold they raise.
#pragma once

#include <array>

#include "forms/provincial/closing428rows.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"

namespace qbl::closingNL {

inline constexpr const Rates428& kNL = *rates428("NL");
inline constexpr const ClosingNL& kClose = std::get<ClosingNL>(kNL.closing);

// The person is married or in a union (or widowed after one begun this
// year) and one of the spouse amount boxes is ticked.
inline bool spouseAmountClaimed(const Form428& c) { return (marriedOnId(c) || newSpouse(c)) && spouseClaimed(c); }
// Whether the spouse's net income shows an amount on this return's "ID".
inline bool spouseIncomeShown(const Form428& c) {
  c.fv("spouse_net_income", "ID");  // the declared read
  const FormBase* id = c.taxpayer().form("ID");
  const FormData* copy = id && id->copyCount() > 0 ? id->copy(0) : nullptr;
  const FieldData* f = copy ? copy->field("spouse_net_income") : nullptr;
  return f && !f->dispValue.empty();
}
// What spouseAmountClaimed and spouseIncomeShown read.
inline void declareSpouseClaim(FormBase& t, std::string_view field, const Rates428&, const Roles428&) {
  t.links(field, {"ID+married", "ID+common_law", "ID+widowed", "APPENDIX+marriedThisYear", "APPENDIX+commonLawThisYear",
                  "S1+claim303", "S1+spouse_claim303", "ID+spouse_net_income"});
}

// The adjusted family net income chart's rows, lines First to First + 4 of
// both columns, on a page; the spouse's column in a section of its own so
// each line prints once a section.
template <int First, int Page>
constexpr std::array<FieldDef, 10> familyRows() {
  using Family = FamilyIncomeChart<First>;
  return {{
      innerColumn(money(Family::template at<1, 1>, "Net income minus the universal child care benefit repayment",
                        kChartLine<First>, Page)),
      innerColumn(money(Family::template at<1, 2>, "UCCB and RDSP repayments", kChartLine<First + 1>, Page)),
      innerColumn(money(Family::template at<1, 3>, numberedName<"Add lines # and #", First, First + 1>,
                        kChartLine<First + 2>, Page)),
      innerColumn(money(Family::template at<1, 4>, "UCCB and RDSP income", kChartLine<First + 3>, Page)),
      innerColumn(money(Family::template at<1, 5>, "Your adjusted net income", kChartLine<First + 4>, Page)),
      headed("Your spouse's or common-law partner's adjusted net income",
             innerColumn(money(Family::template at<2, 1>, "Spouse's net income minus the UCCB repayment",
                               kChartLine<First>, Page))),
      innerColumn(money(Family::template at<2, 2>, "Spouse's UCCB and RDSP repayments", kChartLine<First + 1>, Page)),
      innerColumn(money(Family::template at<2, 3>, numberedName<"Add lines # and #", First, First + 1>,
                        kChartLine<First + 2>, Page)),
      innerColumn(money(Family::template at<2, 4>, "Spouse's UCCB and RDSP income", kChartLine<First + 3>, Page)),
      innerColumn(money(Family::template at<2, 5>, "Spouse's adjusted net income", kChartLine<First + 4>, Page)),
  }};
}

// Where a form holds the reduction's lines.
struct Lines {
  const char* family;     // the adjusted family net income
  int familyChart;        // the first line of the family income chart
  const char* dependant;  // the eligible dependant amount the reduction tests
  const char* threshold;  // the income the reduction shrinks over
};

template <const Lines& L>
constexpr std::array<Line428, 4> reductionRows() {
  using Family = FamilyIncomeChart<L.familyChart>;
  return {{
      {L.family,
       [](const Form428& c) {
         const bool spouse =
             !c.filled("spouseNonResident", "APPENDIX") && spouseAmountClaimed(c) && spouseIncomeShown(c);
         c.result(c.fv(Family::template at<1, 5>) + (spouse ? c.fv(Family::template at<2, 5>) : 0.0));
       },
       {Family::template at<1, 5>, Family::template at<2, 5>, "APPENDIX+spouseNonResident"},
       declareSpouseClaim},
      // On a joint return the spouse's income is known even when not shown.
      {"line6188",
       [](const Form428& c) {
         const bool spouse = spouseAmountClaimed(c) && (spouseIncomeShown(c) || c.eng().taxpayerNumber == 2);
         if (!spouse || c.fv("line6187") == 0) return c.resultText("0");
         c.result(kClose.reductionExtra);
       },
       {"line6187"},
       declareSpouseClaim},
      {"line6189",
       [](const Form428& c) {
         if (c.fv("line6187") == 0 || c.key(L.dependant) == 0) return c.resultText("0");
         c.result(kClose.reductionExtra);
       },
       {"line6187", L.dependant}},
      {L.threshold,
       [](const Form428& c) {
         c.result(c.fv("line6188") == 0 && c.fv("line6189") == 0 ? kClose.thresholdSingle : kClose.thresholdFamily);
       },
       {"line6188", "line6189"}},
  }};
}

// One basic reduction per couple; the spouse's left-over part and one's own
// never both; the venture capital credit capped.
inline bool validate(Form428& c, const FieldData& f) {
  return refuseBothClaims(c, f, "line6187", "line6186") &&
         refuseAbove(c, f, "line6190", kClose.politicalMax, "Line 6190 can't be greater than $75,000.");
}

}  // namespace qbl::closingNL
