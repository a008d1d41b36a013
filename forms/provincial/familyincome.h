// The adjusted family net income chart that several provincial forms carry:
// for you and for your spouse, net income less the UCCB, plus the UCCB (and
// RDSP) repayments, total, less the UCCB (and RDSP) income, net. A form names
// the chart by its first line number and says which terms it lacks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "forms/formrows.h"
#include "forms/provincial/form428.h"

namespace qbl {

// The terms a form's chart has.
struct FamilyTerms {
  bool rdsp = true;              // the RDSP repayments and income
  bool spouseLess5230 = true;    // the spouse's net income less "APPENDIX" line 5230
  bool ownNetIncome = false;     // your net income (line 1) computed by the form itself
};

// The spouse's UCCB income: the UCCB, up to their net income with the
// repayment, plus the RDSP income where the chart has it.
struct SpouseUccbLine {
  const char* field;
  bool rdsp = true;
};

inline void computeRow(const FormData& c, const SpouseUccbLine& r) {
  const double uccb =
      std::min(c.fv("spouse_UCCB", "ID"), c.fv("spouse_net_income", "ID") + c.fv("spouse_UCCB_repayment", "ID"));
  c.result(r.rdsp ? uccb + c.fv("line5537", "APPENDIX") : uccb);
}

inline void declareRow(FormBase& type, const SpouseUccbLine& r) {
  type.links(r.field, {"ID+spouse_UCCB", "ID+spouse_net_income", "ID+spouse_UCCB_repayment"});
  if (r.rdsp) type.links(r.field, {"APPENDIX+line5537"});
}

// The chart on lines First to First + 4 of columns 1 (you) and 2 (spouse).
template <int First, FamilyTerms T = {}>
struct FamilyIncomeChart {
  template <int Col, int Line>
  static constexpr const char* at = kChartName<Col, First + Line - 1>;

  // Every line but the spouse's UCCB income (and your net income when the
  // form computes it).
  static constexpr auto kRules = [] {
    // A term the chart lacks is null: read as 0 and not declared.
    const std::array<Rule, 9> all = {{
        {at<1, 1>, RuleOp::Net, {"T1+line236", "S3+line5230"}},
        {at<1, 2>, RuleOp::Sum, {"T1+line213", T.rdsp ? "APPENDIX+line232_23" : nullptr}},
        {at<1, 3>, RuleOp::Sum, {at<1, 1>, at<1, 2>}},
        {at<1, 4>, RuleOp::Sum, {"T1+adjusted_line117", T.rdsp ? "T1+line125" : nullptr}},
        {at<1, 5>, RuleOp::Net, {at<1, 3>, at<1, 4>}},
        {at<2, 1>, RuleOp::Net, {"ID+spouse_net_income", T.spouseLess5230 ? "APPENDIX+line5230" : nullptr}},
        {at<2, 2>, RuleOp::Sum, {"ID+spouse_UCCB_repayment", T.rdsp ? "APPENDIX+line5538" : nullptr}},
        {at<2, 3>, RuleOp::Sum, {at<2, 1>, at<2, 2>}},
        {at<2, 5>, RuleOp::Net, {at<2, 3>, at<2, 4>}},
    }};
    constexpr std::size_t skip = T.ownNetIncome ? 1 : 0;
    std::array<Rule, 9 - skip> out{};
    std::copy(all.begin() + skip, all.end(), out.begin());
    return out;
  }();

  static constexpr SpouseUccbLine kSpouseUccb[] = {{at<2, 4>, T.rdsp}};

  // The adjusted family net income: the chart's last line of both columns.
  static constexpr Line428 total(const char* field);

  // Declares the sources of every line of the chart.
  static void declare(FormBase& type) {
    declareRows<SpouseUccbLine>(type, kSpouseUccb);
    declareRows<Rule>(type, kRules);
  }

  // The chart's calculations for the copy class Copy.
  template <class Copy>
  static auto calcs() {
    return joinCalcs428(rowCalcs428<Copy, kRules>(), rowCalcs428<Copy, kSpouseUccb>());
  }
};

// Who the family is: the marks of "ID", "APPENDIX" and "S1" the forms test.
inline bool marriedOnId(const Form428& c) { return c.filled("married", "ID") || c.filled("common_law", "ID"); }
inline bool spouseClaimed(const Form428& c) { return c.filled("claim303", "S1") || c.filled("spouse_claim303", "S1"); }
// Widowed and married or living common law again in the year.
inline bool newSpouse(const Form428& c) {
  return c.filled("widowed", "ID") && (c.filled("marriedThisYear", "APPENDIX") || c.filled("commonLawThisYear", "APPENDIX"));
}

// The spouse's part of a low-income reduction is claimed: a spouse (or a
// new one) whose amount is claimed, living in Canada, whose net income is known.
inline bool spousePartClaimed(const Form428& c) {
  return (marriedOnId(c) || newSpouse(c)) && spouseClaimed(c) && !c.filled("spouseNonResident", "APPENDIX") &&
         spouseIncomeKnown(c);
}

// The family income counts the spouse's column (line Last of columns 1 and 2)
// for a spouse living in Canada with whom the person lives, or a new spouse
// whose amount is claimed.
template <int Last>
void familyIncome(const Form428& c) {
  const bool withSpouse =
      !c.filled("spouseNonResident", "APPENDIX") && (marriedOnId(c) || (newSpouse(c) && spouseClaimed(c)));
  c.result(c.fv(kChartName<1, Last>) + (withSpouse ? c.fv(kChartName<2, Last>) : 0));
}
template <int Last>
constexpr Line428 familyIncomeRow(const char* field) {
  return {field,
          &familyIncome<Last>,
          {kChartName<1, Last>, kChartName<2, Last>, "APPENDIX+spouseNonResident", "ID+married", "ID+common_law",
           "ID+widowed", "APPENDIX+marriedThisYear", "APPENDIX+commonLawThisYear", "S1+claim303",
           "S1+spouse_claim303"}};
}

template <int First, FamilyTerms T>
constexpr Line428 FamilyIncomeChart<First, T>::total(const char* field) {
  return familyIncomeRow<First + 4>(field);
}

// The calculation table of a copy class with rows Rows and the chart Chart,
// its own methods first.
template <class Copy, const auto& Rows, class Chart, class... Methods>
CalcTable calcTableWithChart(Methods... methods) {
  const auto chart = Chart::template calcs<Copy>();
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return calcTableWithRows<Copy, Rows>(methods..., chart[I]...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(chart)>>{});
}

}  // namespace qbl
