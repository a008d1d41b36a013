// The multiple-jurisdiction variant of the 428 family ("ON428MJ" ...): the
// same engine on the same province's row (rates428.h) as the resident form,
// with the twin's roles. A twin taxes the whole taxable income on the row's
// chart, runs the common run of lines to the share it keeps (kRun428MJ, named
// by the row's LinesMJ428), then closes with lines of its own. How a member
// is written: MJ/Form428MJ.cpp, at the top.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "forms/provincial/facts428mj.h"
#include "forms/provincial/form428.h"

namespace qbl {

// The copy class every twin derives from.
class Form428MJ : public Form428 {
 public:
  Form428MJ(FormBase& t, const Rates428& r) : Form428(t, r, Variant::MJ) {}
  // The chart's constants are the field table's starting values. Cleared
  // for other work (New, Open), nothing computed for an earlier client stays:
  // a share of 0 % computed when a spouse's return joined included.
  void init_value() override {
    if (eng().clearing) emptyComputed();
  }
  // Printed only while "T2203" allocates income to the jurisdiction.
  int printNum() override;
  // The lines that take a credit form's result (creditforms.h), some only for a resident.
  void credit_cal();
};

namespace run428mj {
// Declares "dec31_province_internal" of "ID": the line tests the residence.
void declareResidence(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareSplit(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareDividend(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareCarry(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareResidenceCredits(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareForeign(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void splitIncome(const Form428& c);
void dividend(const Form428& c);
void carryBase(const Form428& c);
void residenceCredits(const Form428& c);
void residenceBack(const Form428& c);
void foreign(const Form428& c);
// The row's minimum tax carryover factor, as a fraction.
inline double carryFactor(const Form428& c) { return c.rates().minTaxFactor / 100; }
}  // namespace run428mj

// The common run, step by step, each line named by its role: from taxable
// income and the chart to the tax the jurisdiction keeps after the residence
// is given back its own credits, and the foreign tax credit. A role with no
// name is a step the member does not take.
inline constexpr Line428 kRun428MJ[] = {
    {.compute = [](const Form428& c) { c.result(c.fv("line260", "T1")); },
     .src = {"T1+line260"},
     .more = shared428::declareChart,
     .role = &Roles428::taxable},
    {.compute = run428mj::splitIncome,
     .src = {"ID+DOB_year", "T1206+line21"},
     .more = run428mj::declareSplit,
     .role = &Roles428::splitIncome},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().taxBeforeSplit) + c.fv(c.roles().splitIncome)); },
     .src = {&Roles428::taxBeforeSplit, &Roles428::splitIncome},
     .role = &Roles428::taxPlusSplit},
    {.compute = [](const Form428& c) { c.result(c.key(c.roles().creditsFrom)); },
     .src = {&Roles428::creditsFrom},
     .role = &Roles428::credits},
    {.compute = run428mj::dividend,
     .src = {"S4+line180", Key428(&Roles428::worksheet, &Roles428::dividendWith),
             Key428(&Roles428::worksheet, &Roles428::dividendWithout)},
     .more = run428mj::declareDividend,
     .role = &Roles428::dividend},
    {.compute = run428mj::carryBase,
     .src = {"S1+line427"},
     .more = run428mj::declareCarry,
     .role = &Roles428::minTaxCarryBase},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().minTaxCarryBase) * run428mj::carryFactor(c)); },
     .src = {&Roles428::minTaxCarryBase},
     .role = &Roles428::minTaxCarry},
    {.compute =
         [](const Form428& c) {
           const Roles428& k = c.roles();
           c.result(c.fv(k.credits) + c.fv(k.dividend) + c.fv(k.minTaxCarry));
         },
     .src = {&Roles428::credits, &Roles428::dividend, &Roles428::minTaxCarry},
     .role = &Roles428::creditsSum1},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().creditsSum1)); },
     .src = {&Roles428::creditsSum1},
     .role = &Roles428::creditsSum},
    {.compute =
         [](const Form428& c) {
           c.result(std::max(0.0, c.fv(c.roles().taxPlusSplit) - c.fv(c.roles().creditsSum)));
         },
     .src = {&Roles428::taxPlusSplit, &Roles428::creditsSum},
     .role = &Roles428::afterCredits},
    {.compute = shared428::minTax, .more = shared428::declareMinTax, .role = &Roles428::minTax},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().minTax) * run428mj::carryFactor(c)); },
     .src = {&Roles428::minTax},
     .role = &Roles428::minTaxPart},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().afterCredits) + c.fv(c.roles().minTaxPart)); },
     .src = {&Roles428::afterCredits, &Roles428::minTaxPart},
     .role = &Roles428::beforeShare},
    // A percent field holds its fraction: the share in percent is the
    // column-5 fraction times 100.
    {.compute = [](const Form428& c) { c.result(c.key(c.roles().shareFrom) * 100); },
     .src = {&Roles428::shareFrom},
     .role = &Roles428::share},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().shareOf) * c.fv(c.roles().share)); },
     .src = {&Roles428::shareOf, &Roles428::share},
     .role = &Roles428::shared},
    {.compute = run428mj::residenceCredits,
     .more = run428mj::declareResidenceCredits,
     .role = &Roles428::residenceCredits1},
    {.compute =
         [](const Form428& c) { c.result(c.fv(c.roles().residenceCredits1) * c.rates().rate[0] / 100); },
     .src = {&Roles428::residenceCredits1},
     .role = &Roles428::residenceCredits},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().dividend)); },
     .src = {&Roles428::dividend},
     .role = &Roles428::dividendAgain},
    {.compute =
         [](const Form428& c) { c.result(c.fv(c.roles().residenceCredits) + c.fv(c.roles().dividendAgain)); },
     .src = {&Roles428::residenceCredits, &Roles428::dividendAgain},
     .role = &Roles428::residenceTotal},
    {.compute = [](const Form428& c) { c.result(100 - c.fv(c.roles().share) * 100); },
     .src = {&Roles428::share},
     .role = &Roles428::complement},
    {.compute = run428mj::residenceBack,
     .src = {&Roles428::complementOf, &Roles428::complement},
     .more = run428mj::declareResidence,
     .role = &Roles428::residenceBack1},
    {.compute = [](const Form428& c) { c.result(c.fv(c.roles().residenceBack1)); },
     .src = {&Roles428::residenceBack1},
     .role = &Roles428::residenceBack},
    {.compute =
         [](const Form428& c) { c.result(std::max(0.0, c.fv(c.roles().shared) - c.fv(c.roles().residenceBack))); },
     .src = {&Roles428::shared, &Roles428::residenceBack},
     .role = &Roles428::afterShare},
    {.compute = run428mj::foreign, .more = run428mj::declareForeign, .role = &Roles428::foreign},
};

// Declares the links of a twin: its own lines' (declared by the member), the
// common run's but for the lines the member computes itself (own), the
// chart's, and the lines that take a credit form.
void declareTwin428(FormBase& t, const Rates428& r, std::span<const std::string_view> own = {});

// The calculations of a twin: the member's own first (they win), then the
// common run's, the chart's and the credit lines'.
CalcTable calcTable428MJ(const Roles428& k, std::span<const CalcEntry> own = {});

// ---------------------------------------------------------------- fields

// The bracket chart as the twin declares it: column by column, on page 1,
// the thresholds, rates and base taxes of the row as starting values.
template <std::size_t Row>
constexpr auto chartColumnsMJ428() {
  constexpr int n = kRates428[Row].brackets;
  return []<std::size_t... C>(std::index_sequence<C...>) {
    auto out = joinFields(chartColumn428<Row, static_cast<int>(C) + 1>()...);
    for (FieldDef& d : out) {
      d.page = 1;
      if (d.type == FT_MONEY) d.dec = -1;
    }
    // Each column is a section of its own: its lines 1 to 7 print once in it.
    ((out[C * 7].heading = numberedName<"Column #", static_cast<int>(C) + 1>), ...);
    return out;
  }(std::make_index_sequence<static_cast<std::size_t>(n)>{});
}

// The common run's fields in the standard order, from the tax on split
// income to the tax left after the share (the member places "line9" and its
// own lines around it). For members whose every step has a name.
constexpr std::array<FieldDef, 22> runFieldsMJ428(const LinesMJ428& n, int page = 1) {
  auto m = [page](const char* name, const char* label) { return FieldDef{name, FT_MONEY, label, "", page}; };
  auto pct = [page](const char* name, const char* label) { return FieldDef{name, FT_PERCENT, label, "", page, 0, 4}; };
  return {{
      m(n.splitIncome, "Tax on split income (Form T1206)"),
      m(n.taxPlusSplit, "Add the tax on taxable income and the tax on split income"),
      m("lineD_1", "Non-refundable tax credits (Form T2203)"),
      m(n.dividend, "Dividend tax credit"),
      m(n.minTaxCarry, "Minimum tax carryover"),
      m(n.minTaxCarryBase, "Federal minimum tax carryover (line 427 of Schedule 1)"),
      m(n.creditsSum, "Add the credits, the dividend tax credit and the carryover"),
      m(n.creditsSum1, "Total credits"),
      m(n.afterCredits, "Tax after the credits"),
      m(n.minTaxPart, "Additional tax for minimum tax purposes"),
      m("", ""),  // the minimum tax line: where the row takes one (below)
      m(n.beforeShare, "Tax before the share"),
      pct(n.share, "Percentage of income allocated to the jurisdiction (T2203)"),
      m(n.shared, "Tax on the share of income"),
      m(n.residenceCredits1, "Credit amounts of the province of residence"),
      m(n.residenceCredits, "Multiply by the first bracket's rate"),
      m(n.dividendAgain, "Dividend tax credit"),
      m(n.residenceTotal, "Add the credits and the dividend tax credit"),
      pct(n.complement, "100% minus the share"),
      m(n.residenceBack1, "Credits of the residence on the income not allocated"),
      m(n.residenceBack, "Credits of the residence on the income not allocated"),
      m(n.afterShare, "Tax after the share"),
  }};
}

// The run's fields of a member's row, its minimum tax line among them (or
// left out where it takes none).
template <std::size_t Row>
constexpr auto runRowsMJ428(int page = 1) {
  constexpr std::string_view minTax = minTaxLineMJ(kRates428[Row].code);
  static_assert(!minTax.empty(), "a member without a minimum tax line places its run's fields itself");
  auto rows = runFieldsMJ428(*kRates428[Row].mj.lines, page);
  rows[10] = FieldDef{minTax.data(), FT_MONEY, "Additional tax for minimum tax purposes (Form T691)", "", page};
  return rows;
}

// ---------------------------------------------------------------- members

// A member's own form type: the twin's links and its own (Copy::declareOwn).
template <class Copy>
class Form428MJType : public FormTypeOf<Copy> {
 public:
  using FormTypeOf<Copy>::FormTypeOf;
  void add_cal_srcs() override {
    Copy::declareOwn(*this);
    if constexpr (requires { Copy::kOwnRun; })
      declareTwin428(*this, Copy::kRates, Copy::kOwnRun);
    else
      declareTwin428(*this, Copy::kRates);
  }
};

// Declares one table of a member's own rows: Line428 rows with the twin's
// roles, any other row kind (Rule, SumLine, ...) by its declareRow.
template <const auto& Table>
void declareOwnRows428MJ(FormBase& t, const Rates428& r) {
  using Row = std::remove_cvref_t<decltype(Table[0])>;
  if constexpr (std::is_same_v<Row, Line428>)
    declareLines428(t, Table, r, roles428(r, Variant::MJ));
  else
    declareRows(t, std::span<const Row>(Table));
}

// The copy class of a member whose own lines are rows: tables of Rules,
// SumLines, Line428s and the like (formrows.h), computed and declared by the
// same rows, on the row `Row` of rates428.h with the field table Fields. The
// tables are declared in the order given. Self is the member's class.
template <class Self, std::size_t Row, const auto& Fields, const auto&... Tables>
class Member428MJ : public Form428MJ {
 public:
  static constexpr const Rates428& kRates = kRates428[Row];
  explicit Member428MJ(FormBase& t) : Form428MJ(t, kRates) {}
  std::span<const FieldDef> fieldTable() const override { return Fields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t =
        calcTable428MJ(roles428(kRates, Variant::MJ), joinCalcs428(rowCalcs428<Self, Tables>()...));
    return t;
  }
  static void declareOwn(FormBase& t) { (declareOwnRows428MJ<Tables>(t, kRates), ...); }
};

// A member's file registers its form type for its code; a twin without one
// is built on the generic road. A second member for one code stops the
// program at start-up.
bool registerMember428MJ(std::string_view code, FormFactory make);
FormFactory member428MJ(std::string_view code);

}  // namespace qbl

// QBL_MEMBER_428MJ("ON", FormON428MJ); at namespace scope of a member's file.
#define QBL_MEMBER_428MJ(CODE, COPY)                                                                      \
  [[maybe_unused]] static const bool qbl_member_##COPY = ::qbl::registerMember428MJ(                    \
      CODE, [](::qbl::Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<::qbl::FormBase> { \
        return std::make_unique<::qbl::Form428MJType<COPY>>(t, n, num);                                   \
      })
