// The shape every jurisdiction's worksheet shares: the age-amount block, the
// block of the supplement for a disabled person under 18, the dividend tax
// credit block and the band charts, computed from the jurisdiction's row of
// ratesWS.h. A worksheet with lines of its own has its own file: its copy
// class adds its rows around the charts, lists its methods ahead of the shared
// ones in worksheetCalcTable (the first entry of a name wins) and declares its
// links in declareOwn.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/ratesWS.h"

namespace qbl {

// "line3_col2_line5", or "line51_line5" for a chart of one column; "" for a
// chart or column the row does not have.
std::string wsChartField(const RatesWS& r, int chart, int col, int line);

class Worksheet : public FormData {
 public:
  Worksheet(FormBase& t, const RatesWS& r) : FormData(t), r_(r) {}
  const RatesWS& rates() const { return r_; }

  // The result lines first, then the working lines, all at once.
  void add_fields() override {
    FormData::add_fields();
    add_internal_fields();
  }
  // A move to another province empties the computed lines: those that start
  // from a full-year amount take it back, as a new return has it.
  void init_value() override;
  std::span<const FieldDef> fieldTable() const override;
  const CalcTable& calcTable() const override;

  // A key of a link: "field" of this copy or "FORM+field" of another form.
  double key(std::string_view k) const {
    const auto plus = k.find('+');
    return plus == std::string_view::npos ? fv(k) : fv(k.substr(plus + 1), k.substr(0, plus));
  }
  double idRate() const { return fv("rate", "ID"); }

  // ---- age amount
  void line5808_line1_cal();
  void line5808_line2_cal();
  void line5808_line3_cal() { result(r_.ageThreshold * idRate()); }
  void line5808_line4_cal() { result(std::max(0.0, fv("line5808_line2") - fv("line5808_line3"))); }
  void line5808_line6_1_cal() { result(fv("line5808_line4") * fv("line5808_line5")); }
  void line5808_line6_cal() { result(fv("line5808_line6_1")); }
  void line5808_line7_cal() {
    result(std::max(0.0, fv("line5808_line1") - fv("line5808_line6")) * fv("bankruptRate", "APPENDIX"));
  }

  // ---- supplement for a disabled person under 18
  void line5844_line1_cal();
  void line5844_line2_cal() { result(fv("line316_line2", "WS")); }
  void line5844_line3_cal() { result(r_.suppThreshold * idRate()); }
  void line5844_line4_1_cal() { result(std::max(0.0, fv("line5844_line2") - fv("line5844_line3"))); }
  void line5844_line4_cal() { result(fv("line5844_line4_1")); }
  void line5844_line5_cal() { result(std::max(0.0, fv("line5844_line1") - fv("line5844_line4"))); }

  // ---- dividend tax credit, step 0 to 7 of the row's eight lines
  void dividend(int step);

  // ---- band charts: lines 1, 3, 5 and 7 of a column
  void chartLine(int chart, int col, int line);

 private:
  const RatesWS& r_;
};

// The field table of a worksheet: the shared blocks of its row, its own rows
// just before the charts and just after them, then its lines without formula.
std::vector<FieldDef> worksheetFields(const RatesWS& r, std::span<const FieldDef> beforeCharts = {},
                                      std::span<const FieldDef> afterCharts = {});

// The links of the shared blocks, for the copy being declared.
void declareWorksheet(FormBase& type, const RatesWS& r);

template <class Copy, auto Method>
void wsCalc(FormData& f) {
  (static_cast<Copy&>(f).*Method)();
}
template <int Step>
void wsDividend(FormData& f) {
  static_cast<Worksheet&>(f).dividend(Step);
}
template <int Chart, int Col, int Line>
void wsChart(FormData& f) {
  static_cast<Worksheet&>(f).chartLine(Chart, Col, Line);
}

// WSCALC(FormON_WS_, line58_line1) finds FormON_WS_::line58_line1_cal under "line58_line1_cal".
#define WSCALC(Cls, field) \
  ::qbl::CalcEntry { #field "_cal", &::qbl::wsCalc<Cls, &Cls::field##_cal>, nullptr }

// The calculation methods of a worksheet: its own first, then the shared ones.
template <class... Own>
CalcTable worksheetCalcTable(const RatesWS& r, Own... own) {
  const auto div = [&r](int step) { return calcMethodName(r.divNames[static_cast<std::size_t>(step)]); };
  const auto chart = [&r](int k, int col, int line) { return calcMethodName(wsChartField(r, k, col, line)); };
#define QBL_WS_LINE(k, c, l) \
  CalcEntry { chart(k, c, l), &wsChart<k, c, l>, nullptr }
#define QBL_WS_COL(k, c) QBL_WS_LINE(k, c, 1), QBL_WS_LINE(k, c, 3), QBL_WS_LINE(k, c, 5), QBL_WS_LINE(k, c, 7)
#define QBL_WS_DIV(s) \
  CalcEntry { div(s), &wsDividend<s>, nullptr }
  return CalcTable{
      own...,
      WSCALC(Worksheet, line5808_line1), WSCALC(Worksheet, line5808_line2), WSCALC(Worksheet, line5808_line3),
      WSCALC(Worksheet, line5808_line4), WSCALC(Worksheet, line5808_line6_1), WSCALC(Worksheet, line5808_line6),
      WSCALC(Worksheet, line5808_line7), WSCALC(Worksheet, line5844_line1), WSCALC(Worksheet, line5844_line2),
      WSCALC(Worksheet, line5844_line3), WSCALC(Worksheet, line5844_line4_1), WSCALC(Worksheet, line5844_line4),
      WSCALC(Worksheet, line5844_line5),
      QBL_WS_DIV(0), QBL_WS_DIV(1), QBL_WS_DIV(2), QBL_WS_DIV(3), QBL_WS_DIV(4), QBL_WS_DIV(5), QBL_WS_DIV(6),
      QBL_WS_DIV(7),
      QBL_WS_COL(0, 1), QBL_WS_COL(0, 2), QBL_WS_COL(0, 3), QBL_WS_COL(1, 1), QBL_WS_COL(1, 2), QBL_WS_COL(1, 3),
  };
#undef QBL_WS_LINE
#undef QBL_WS_COL
#undef QBL_WS_DIV
}

// The form type of a worksheet: one copy, built whole with the return. Its
// constants are starting values; built on first use, a worksheet once used
// would keep them after a move to another province while a reopened return
// would not have them.
class WorksheetType : public FormBase {
 public:
  using Maker = std::unique_ptr<FormData> (*)(FormBase&, const RatesWS&);
  using OwnLinks = void (*)(FormBase&);
  WorksheetType(Taxpayer& t, std::string_view name, std::string_view number, const RatesWS& r, Maker make,
                OwnLinks own = nullptr)
      : FormBase(t, std::string(name), std::string(number)), r_(r), make_(make), own_(own) {}
  std::unique_ptr<FormData> newCopy() override { return make_(*this, r_); }
  void add_cal_srcs() override {
    declareWorksheet(*this, r_);
    if (own_) own_(*this);
  }

 private:
  const RatesWS& r_;
  Maker make_;
  OwnLinks own_;
};

// The factory of a worksheet with a file of its own: Copy has kRates, a
// constructor from its form type and declareOwn.
template <class Copy>
std::unique_ptr<FormBase> makeOwnWorksheetType(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<WorksheetType>(
      t, name, number, Copy::kRates,
      [](FormBase& type, const RatesWS&) -> std::unique_ptr<FormData> { return std::make_unique<Copy>(type); },
      &Copy::declareOwn);
}

}  // namespace qbl
