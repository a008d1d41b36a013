// The shape every province's tax form 428 shares: the credit lines, the
// bracket chart, the split-income, dividend and foreign tax credit lines,
// computed from the province's row of rates428.h. A province's file gives its
// field table, its own lines (as methods of its copy class, listed ahead of
// the shared ones in calcTable428 so that they win) and its own links after
// declare428.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "forms/formkit.h"
#include "forms/provincial/mintax.h"
#include "forms/provincial/rates428.h"

namespace qbl {

// An amount row of a 428's field table.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, page, 0, dec, start};
}

// The credit rows every 428 prints right after its basic personal amount: the
// age, spouse and eligible-dependant amounts with their working lines.
inline constexpr FieldDef kSharedCreditRows[] = {
    innerColumn(money("line5808", "Age amount (if born in 1952 or earlier)", "5808", 1, 0)),
    innerColumn(money("line5812", "Spouse or common-law partner amount", "5812", 1, 0)),
    noRow(money("line5812_1", "Base amount", "", 1, 2, "0")),
    noRow(money("line5812_2", "Spouse's or common-law partner's net income", "", 1, 2)),
    noRow(money("line5812_3", "Base amount minus the spouse's net income", "", 1, 2)),
    innerColumn(money("line5816", "Amount for an eligible dependant", "5816", 1, 0)),
    noRow(money("line5816_1", "Base amount", "", 1, 2, "0")),
    noRow(money("line5816_2", "Dependant's net income", "", 1, 2)),
    noRow(money("line5816_3", "Base amount minus the dependant's net income", "", 1, 2)),
};

class Form428 : public FormData {
 public:
  Form428(FormBase& t, const Rates428& r) : FormData(t), r_(r) {}
  const Rates428& rates() const { return r_; }

  void init_value() override;
  int printNum() override { return r_.printCount; }

  // A box is filled when it holds a text (or, for a number, not 0).
  bool filled(std::string_view field, std::string_view form = {}) const {
    const Value v = fieldValue(field, form);
    return v.isText() ? !v.text.empty() : v.num != 0;
  }
  double idRate() const { return fv("rate", "ID"); }
  double bankruptRate() const { return fv("bankruptRate", "APPENDIX"); }
  bool resident() const { return province() == r_.code; }
  // A key of a link: "field" of this copy or "FORM+field" of another form.
  double key(std::string_view k) const {
    const auto plus = k.find('+');
    return plus == std::string_view::npos ? fv(k) : fv(k.substr(plus + 1), k.substr(0, plus));
  }
  // Whether the spouse's net income is known: in a single return only when it
  // was entered (an entered 0 counts).
  bool spouseIncomeKnown() const;

  // ---- credits (page 1)
  void line5804_cal() { result(r_.basic * idRate() * bankruptRate()); }
  void line5808_cal() { result(fv("line5808_line7", r_.worksheet)); }
  void line5812_1_cal() { result(r_.spouseBase * idRate()); }
  void line5812_2_cal() {
    result(idRate() == 1 ? fv("spouse_net_income", "ID") : fv("line5263", "APPENDIX"));
  }
  void line5812_3_cal() {
    result(std::min(std::max(0.0, fv("line5812_1") - fv("line5812_2")), r_.spouseMax * idRate()));
  }
  void line5812_cal();
  void line5816_1_cal();
  void line5816_2_cal() { result(fv("line305_1", "S1")); }
  void line5816_3_cal() { result(std::max(0.0, fv("line5816_1") - fv("line5816_2"))); }
  void line5816_cal();
  void line5824_cal() { result(fv("line308", "S1")); }
  void line5828_cal() { result(fv("line310", "S1")); }
  void line5832_cal() { result(fv("line312", "S1")); }
  void line5829_cal() { result(fv("line317", "S1")); }
  void line5836_cal() { result(std::min(fv("line314", "S1"), r_.pensionCap)); }
  void line5844_cal();
  void line5848_cal();
  void line5852_cal() { result(fv("line319", "S1")); }
  void line5856_cal() { result(fv(r_.tuitionLine, r_.tuitionForm)); }
  void line5864_cal();
  void line5868_cal() { result(fieldSumValue("line330", "S1")); }
  void line5868_1_cal() { result(std::min(0.03 * fv("line236", "T1"), r_.medicalCap)); }
  void line5868_2_cal() { result(std::max(0.0, fv("line5868") - fv("line5868_1"))); }
  void line5872_cal();
  void line5876_cal() { result(fv("line5868_2") + fv("line5872")); }
  void line5876_1_cal() { result(fv("line5876")); }
  void line5880_cal() { result(fv("line5880_noSpouse") + fv("line5864")); }
  void line5884_cal() { result(fv(r_.creditBase) * fv(r_.rateField)); }
  void donationLow_cal() { result(key(r_.donationLowFrom) * r_.creditRate / 100); }
  void donationHigh_cal() { result(key(r_.donationHighFrom) * r_.topDonationRate / 100); }
  void line5896_cal() { result(fv(r_.donationLow) + fv(r_.donationHigh)); }
  void line5896_1_cal() { result(fv("line5896")); }
  void line6150_cal() { result(fv("line5884") + fv("line5896_1")); }

  // ---- tax (page 2)
  void taxable_cal() { result(fv("line260", "T1")); }
  void colLine1(int col);
  void colLine3(int col);
  void colLine5(int col);
  void colLine7(int col);
  void taxLine_cal();
  void line6150_1_cal() { result(fv("line6150")); }
  void line6151_cal();
  void line6152_cal();
  void line6154_cal() { result(fv("line6154_1") * r_.minTaxFactor / 100); }
  void line6154_1_cal() { result(fv("line427", "S1")); }
  void foreign_cal();
  // The year's minimum tax from "T691", taken as the jurisdiction's row says.
  void minTax_cal();

 private:
  const Rates428& r_;
};

// "col3_line5" and the like.
std::string chartField(int col, int line);

// The links of the shared lines, for the copy being declared.
void declare428(FormBase& type, const Rates428& r);
// The 428's line that takes minimum tax from "T691", and its links.
std::string_view minTaxLine(const Rates428& r);
void declareMinTax428(FormBase& type, const Rates428& r);
// The same for any form's line: computed in its calculation, and declared.
void takeMinTax(const FormData& c, MinTaxFrom from);
void declareMinTax(FormBase& type, std::string_view field, MinTaxFrom from);

// The calculation methods of a 428, by name.
template <class Copy, auto Method>
void calc428(FormData& f) {
  Copy& c = static_cast<Copy&>(f);
  (c.*Method)();
}
template <class Copy, int Col, void (Form428::*Method)(int)>
void chart428(FormData& f) {
  Copy& c = static_cast<Copy&>(f);
  (c.*Method)(Col);
}
template <class Copy, const auto& Rows, std::size_t I>
void row428(FormData& f) {
  Copy& c = static_cast<Copy&>(f);
  computeRow(static_cast<const Copy&>(c), Rows[I]);
}

// CALC428(FormON428, line5819) finds FormON428::line5819_cal under "line5819_cal".
#define CALC428(Cls, field) \
  ::qbl::CalcEntry { #field "_cal", &::qbl::calc428<Cls, &Cls::field##_cal>, nullptr }

// The copy class of a province: its own lines first, then the shared ones;
// the first entry of a name wins.
template <class Copy, class... Own>
CalcTable calcTable428(const Rates428& r, Own... own) {
#define QBL_COL428(k)                                                             \
  CalcEntry{"col" #k "_line1_cal", &chart428<Copy, k, &Form428::colLine1>, nullptr},    \
      CalcEntry{"col" #k "_line3_cal", &chart428<Copy, k, &Form428::colLine3>, nullptr}, \
      CalcEntry{"col" #k "_line5_cal", &chart428<Copy, k, &Form428::colLine5>, nullptr}, \
      CalcEntry{"col" #k "_line7_cal", &chart428<Copy, k, &Form428::colLine7>, nullptr}
#define QBL_NAMED428(name, method) \
  CalcEntry { calcMethodName(name), &calc428<Copy, &Copy::method>, nullptr }
  return CalcTable{
      own...,
      CALC428(Copy, line5804), CALC428(Copy, line5808), CALC428(Copy, line5812_1), CALC428(Copy, line5812_2),
      CALC428(Copy, line5812_3), CALC428(Copy, line5812), CALC428(Copy, line5816_1), CALC428(Copy, line5816_2),
      CALC428(Copy, line5816_3), CALC428(Copy, line5816), CALC428(Copy, line5824), CALC428(Copy, line5828),
      CALC428(Copy, line5832), CALC428(Copy, line5829), CALC428(Copy, line5836), CALC428(Copy, line5844),
      CALC428(Copy, line5848), CALC428(Copy, line5852), CALC428(Copy, line5856), CALC428(Copy, line5864),
      CALC428(Copy, line5868), CALC428(Copy, line5868_1), CALC428(Copy, line5868_2), CALC428(Copy, line5872),
      CALC428(Copy, line5876), CALC428(Copy, line5876_1), CALC428(Copy, line5880), CALC428(Copy, line5884),
      CALC428(Copy, line5896), CALC428(Copy, line5896_1), CALC428(Copy, line6150), CALC428(Copy, line6150_1),
      CALC428(Copy, line6151), CALC428(Copy, line6152), CALC428(Copy, line6154), CALC428(Copy, line6154_1),
      QBL_NAMED428(r.donationLow, donationLow_cal), QBL_NAMED428(r.donationHigh, donationHigh_cal),
      QBL_NAMED428(r.taxableLine, taxable_cal), QBL_NAMED428(r.taxLine, taxLine_cal),
      QBL_NAMED428(r.foreignLine, foreign_cal), QBL_NAMED428(minTaxLine(r), minTax_cal),
      QBL_COL428(1), QBL_COL428(2), QBL_COL428(3), QBL_COL428(4), QBL_COL428(5),
  };
#undef QBL_COL428
#undef QBL_NAMED428
}

// The same with a table of rows (Rule, SumLine) of the province's own lines.
template <class Copy, const auto& Rows, class... Own>
CalcTable calcTable428WithRows(const Rates428& r, Own... own) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return calcTable428<Copy>(r, own...,
                              CalcEntry{calcMethodName(Rows[I].field), &row428<Copy, Rows, I>, nullptr}...);
  }(std::make_index_sequence<std::size(Rows)>{});
}

// The form type of a province's copy class Copy (constructed from the type).
template <class Copy>
class Form428Type : public FormTypeOf<Copy> {
 public:
  using FormTypeOf<Copy>::FormTypeOf;
  void add_cal_srcs() override {
    declare428(*this, Copy::kRates);
    Copy::declareOwn(*this);
  }
};

}  // namespace qbl
