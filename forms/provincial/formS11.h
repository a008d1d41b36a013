// The shape every jurisdiction's tuition and education schedule (S11)
// shares: this year's fees and months of study and the amounts brought
// forward, the tax room the 428 leaves, the claim (brought-forward amounts
// first), the most that may be transferred and the carry-forward, computed
// from the jurisdiction's row of ratesS11.h. A jurisdiction whose schedule
// departs from it gives its own lines as methods of its copy class, listed
// ahead of the shared ones in calcTableS11 so that they win.
//
// The lines other forms read are built with the return; the rest, and every
// link, when the schedule is first used.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "forms/formkit.h"
#include "forms/provincial/ratesS11.h"

namespace qbl {

// A row built when the schedule is first used.
constexpr FieldDef lazy(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

// The page of the common layout: the lines other forms read are built at
// once, the line of the total available too where the row says so.
constexpr std::array<FieldDef, 26> s11Fields(bool availableAlwaysBuilt, const char* tuitionLabel,
                                             const char* limitLabel) {
  FieldDef available = outerColumn({"line6", FT_MONEY, "Total available amounts: add lines 1 and 5", "6", 1});
  if (!availableAlwaysBuilt) available = lazy(available);
  return {
      headed("Amounts available",
             lazy(innerColumn({"line1", FT_MONEY,
                               "Unused provincial tuition and education amounts from your 2016 notice of assessment",
                               "1", 1}))),
      lazy(innerColumn({"line5914", FT_MONEY, tuitionLabel, "5914", 1, 0, 0})),
      lazy(innerColumn({"line5916", FT_MONEY, "Education amount for the months of part-time study", "5916", 1, 0, 0})),
      lazy(innerColumn({"line5916_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line5918", FT_MONEY, "Education amount for the months of full-time study", "5918", 1, 0, 0})),
      lazy(innerColumn({"line5918_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
      lazy(outerColumn({"line5", FT_MONEY, "This year's amounts: add lines 5914, 5916 and 5918", "5", 1})),
      lazy(noRow({"line5_1", FT_MONEY, "This year's amounts", "", 1})),
      available,
      headed("Amount claimed this year",
             lazy(innerColumn({"line7", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket",
                               "7", 1}))),
      lazy(innerColumn({"line8", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "8", 1})),
      lazy(innerColumn({"line9", FT_MONEY, "Line 7 minus line 8 (if negative, enter \"0\")", "9", 1})),
      lazy(noRow({"line10_1", FT_MONEY, "Line 1 or line 9, whichever is less", "", 1})),
      outerColumn({"line10", FT_MONEY, "Unused amounts from earlier years claimed this year", "10", 1}),
      lazy(innerColumn({"line11", FT_MONEY, "Line 9 minus line 10", "11", 1})),
      lazy(outerColumn({"line12", FT_MONEY, "This year's amounts claimed: line 5 or line 11, whichever is less",
                        "12", 1})),
      outerColumn({"line13", FT_MONEY, "Total amount claimed this year: add lines 10 and 12 (enter on line 5856)",
                   "13", 1}),
      headed("Transfer and carry forward",
             lazy(innerColumn({"line14", FT_MONEY, "Total available amounts from line 6", "14", 1}))),
      lazy(innerColumn({"line15", FT_MONEY, "Total amount claimed this year from line 13", "15", 1})),
      lazy(outerColumn({"line16", FT_MONEY, "Total unused amount: line 14 minus line 15", "16", 1})),
      lazy(innerColumn({"line17", FT_MONEY, limitLabel, "17", 1})),
      lazy(innerColumn({"line18", FT_MONEY, "This year's amounts claimed from line 12", "18", 1})),
      outerColumn({"line19", FT_MONEY, "Maximum transferable: line 17 minus line 18 (if negative, enter \"0\")",
                   "19", 1}),
      innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
      {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
       "", 1},
      outerColumn({"line21", FT_MONEY, "Unused amount to carry forward: line 16 minus line 5920", "21", 1}),
  };
}

class FormS11 : public FormData {
 public:
  FormS11(FormBase& t, const RatesS11& r) : FormData(t), r_(r) {}
  const RatesS11& rates() const { return r_; }
  const LinesS11& lines() const { return r_.lines; }

  // The lines other forms read first; a copy made once the form is in use
  // gets every line.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  std::span<const FieldDef> fieldTable() const override;
  const CalcTable& calcTable() const override;
  void init_value() override;
  bool form_validate(FieldData& f) override;
  int printNum() override;

  // Whether the federal schedule counts the part-time months as full-time.
  bool partTimeAsFullTime() const { return !ftext("line345", "S11").empty(); }

  // ---- amounts available
  void carry_cal() { result(fv("provincialTuition1", "CARRY")); }
  void tuition_cal() { result(fv("line320", "S11")); }
  void partMonths_cal() {
    if (partTimeAsFullTime()) return resultText("0");
    result(fv("line325", "S11"));
  }
  void fullMonths_cal() {
    const double months = fv("line328", "S11");
    result(partTimeAsFullTime() ? months + fv("line325", "S11") : months);
  }
  void partAmount_cal() { result(fv(lines().partMonths) * r_.partTime); }
  void fullAmount_cal() { result(fv(lines().fullMonths) * r_.fullTime); }
  void currentWork_cal() { result(fv("line5914") + fv("line5916") + fv("line5918")); }
  void current_cal() { result(fv(lines().currentWork)); }
  void available_cal() { result(fv(lines().carry) + fv(lines().current)); }

  // ---- the claim
  void room_cal();
  void others_cal();
  void roomLeft_cal() { result(std::max(0.0, fv(lines().room) - fv(lines().others))); }
  void carryUsedWork_cal() { result(std::min(fv(lines().carry), fv(lines().roomLeft))); }
  void carryUsed_cal() { result(fv(lines().carryUsedWork)); }
  void afterCarry_cal() { result(fv(lines().roomLeft) - fv(lines().carryUsedWork)); }
  void currentUsed_cal() { result(std::min(fv(lines().current), fv(lines().afterCarry))); }
  void claim_cal() { result(fv(lines().carryUsed) + fv(lines().currentUsed)); }

  // ---- transfer and carry forward
  void availableCopy_cal() { result(fv(lines().available)); }
  void claimCopy_cal() { result(fv(lines().claim)); }
  void remainder_cal() { result(fv(lines().availableCopy) - fv(lines().claimCopy)); }
  void limit_cal() { result(std::min(fv(lines().current), r_.transferLimit)); }
  void currentUsedCopy_cal() { result(fv(lines().currentUsed)); }
  void maxTransfer_cal();
  void carriedForward_cal() { result(fv(lines().remainder) - fv(lines().transfer)); }

  // The links of the shared lines, for the copy being declared; a line whose
  // row names no line, or names none of its sources, is left to the
  // jurisdiction's own file.
  static void declareShared(FormBase& t, const RatesS11& r);

 protected:
  // A line of the copy read directly (outside any calculation); 0 when the
  // line is not built yet.
  double stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->numValue : 0.0;
  }

 private:
  const RatesS11& r_;
};

// The calculation methods of a schedule, by name.
template <class Copy, auto Method>
void calcS11(FormData& f) {
  (static_cast<Copy&>(f).*Method)();
}

// CALCS11(FormNU_S11_, line4) finds FormNU_S11_::line4_cal under "line4_cal".
#define CALCS11(Cls, field) \
  ::qbl::CalcEntry { #field "_cal", &::qbl::calcS11<Cls, &Cls::field##_cal>, nullptr }

// The copy class of a jurisdiction: its own lines first, then the shared
// ones under the row's names; the first entry of a name wins.
template <class Copy, class... Own>
CalcTable calcTableS11(const RatesS11& r, Own... own) {
  const LinesS11& l = r.lines;
#define QBL_ROLE(role) \
  CalcEntry { calcMethodName(l.role), &calcS11<Copy, &Copy::role##_cal>, nullptr }
  return CalcTable{
      own...,
      QBL_ROLE(carry),           QBL_ROLE(tuition),       QBL_ROLE(partMonths),    QBL_ROLE(fullMonths),
      QBL_ROLE(partAmount),      QBL_ROLE(fullAmount),    QBL_ROLE(currentWork),   QBL_ROLE(current),
      QBL_ROLE(available),       QBL_ROLE(room),          QBL_ROLE(others),        QBL_ROLE(roomLeft),
      QBL_ROLE(carryUsedWork),   QBL_ROLE(carryUsed),     QBL_ROLE(afterCarry),    QBL_ROLE(currentUsed),
      QBL_ROLE(claim),           QBL_ROLE(availableCopy), QBL_ROLE(claimCopy),     QBL_ROLE(remainder),
      QBL_ROLE(limit),           QBL_ROLE(currentUsedCopy), QBL_ROLE(maxTransfer), QBL_ROLE(carriedForward),
  };
#undef QBL_ROLE
}

// The form type of a schedule whose copies are of class Copy (constructed
// from the type and the row): built lazily, its links declared with the
// inner lines.
template <class Copy>
class FormS11Type : public FormBase {
 public:
  FormS11Type(Taxpayer& t, std::string_view name, std::string_view number)
      : FormBase(t, std::string(name), std::string(number)), r_(*ratesS11(name.substr(0, 2))) {}
  bool hasInternalFields() const override { return true; }
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this, r_); }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override { Copy::declare(*this, r_); }

 private:
  const RatesS11& r_;
};

}  // namespace qbl
