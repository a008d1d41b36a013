// The flow-through share credits ("T1231" of British Columbia, "T1241" of
// Manitoba): one box added over every partnership and resource slip, times
// the form's rate, is the credit of the year (form T1229 takes it); plus an
// entered amount it is the credit available, limited by the jurisdiction's
// tax (the switch of the credit table) and by an optional limit; the rest is
// unused, and "T1231" takes up to three carry-back amounts out of it. Both
// forms are this one shape; each names its lines in a FlowThroughShape.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/numtext.h"
#include "forms/provincial/creditforms.h"

namespace qbl::flowthrough {

struct FlowThroughShape {
  const char* form;
  std::span<const Term> slips;  // the slip boxes, each summed over every copy
  const char* slipTotal;
  const char* rate;
  const char* yearCredit;  // the credit of the year
  const char* yearCopy;
  const char* added;      // an entered amount added to the credit of the year
  const char* available;  // the credit available
  const char* limited;    // the credit available, at most the tax
  const char* result;     // the credit against tax
  const char* limit;      // optional limit on the result ("" text: none)
  const char* availableCopy;
  const char* resultCopy;
  const char* unused;
  // Carry-back amounts taken out of the unused credit; none on some forms.
  std::array<const char*, 3> carry{};
  const char* carryTotal = nullptr;
  const char* carryCopy = nullptr;
  const char* afterCarry = nullptr;
  const char* carryMessage = nullptr;  // the limit of the carry-back total: the unused credit

  constexpr bool carries() const { return carry[0] != nullptr; }
};

template <const FlowThroughShape& S>
class FlowThroughCopy : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  const CalcTable& calcTable() const override;

  void init_value() override { keepEnteredZero(S.limit); }

  void slipTotal_cal() { result(termsTotal(*this, S.slips)); }
  void yearCredit_cal() { result(fv(S.slipTotal) * fv(S.rate)); }
  void yearCopy_cal() { result(fv(S.yearCredit)); }
  void available_cal() { result(fv(S.yearCopy) + fv(S.added)); }
  void limited_cal() { result(std::min(fv(S.available), fv(credit().tax.line))); }
  void result_cal() { result(withinLimit(fv(S.limited), S.limit)); }
  void availableCopy_cal() { result(fv(S.available)); }
  void resultCopy_cal() { result(fv(S.result)); }
  void unused_cal() { result(std::max(0.0, fv(S.availableCopy) - fv(S.resultCopy))); }
  void carryTotal_cal() {
    double v = 0;
    if constexpr (S.carries())
      for (const char* c : S.carry) v += fv(c);
    result(v);
  }
  void carryCopy_cal() {
    if constexpr (S.carries()) result(fv(S.carryTotal));
  }
  void afterCarry_cal() {
    if constexpr (S.carries()) result(std::max(0.0, fv(S.unused) - fv(S.carryCopy)));
  }

};

template <const FlowThroughShape& S>
const CalcTable& FlowThroughCopy<S>::calcTable() const {
  using C = FlowThroughCopy<S>;
  auto entry = [](const char* field, CalcFn fn) {
    return CalcEntry{calcMethodName(field ? field : ""), fn, nullptr};
  };
#define QBL_FLOW_ENTRY(role) entry(S.role, [](FormData& f) { static_cast<C&>(f).role##_cal(); })
  static const CalcTable t = creditCalcTable(
      credit(), QBL_FLOW_ENTRY(slipTotal), QBL_FLOW_ENTRY(yearCredit), QBL_FLOW_ENTRY(yearCopy),
      QBL_FLOW_ENTRY(available), QBL_FLOW_ENTRY(limited), QBL_FLOW_ENTRY(result), QBL_FLOW_ENTRY(availableCopy),
      QBL_FLOW_ENTRY(resultCopy), QBL_FLOW_ENTRY(unused), QBL_FLOW_ENTRY(carryTotal), QBL_FLOW_ENTRY(carryCopy),
      QBL_FLOW_ENTRY(afterCarry));
#undef QBL_FLOW_ENTRY
  return t;
}

template <const FlowThroughShape& S, const auto& Fields>
class FlowThroughCopyOf : public FlowThroughCopy<S> {
 public:
  using FlowThroughCopy<S>::FlowThroughCopy;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
};

template <const FlowThroughShape& S, const auto& Fields>
class FlowThroughType : public CreditFormTypeOf<FlowThroughCopyOf<S, Fields>> {
 public:
  using CreditFormTypeOf<FlowThroughCopyOf<S, Fields>>::CreditFormTypeOf;

 protected:
  void declareLinks() override {
    declareTerms(*this, S.slipTotal, S.slips);
    this->links(S.yearCredit, {S.slipTotal, S.rate});
    this->links(S.yearCopy, {S.yearCredit});
    this->links(S.available, {S.yearCopy, S.added});
    this->links(S.limited, {S.available, this->credit().tax.line});
    this->links(S.result, {S.limited, S.limit});
    this->links(S.availableCopy, {S.available});
    this->links(S.resultCopy, {S.result});
    this->links(S.unused, {S.availableCopy, S.resultCopy});
    if constexpr (S.carries()) {
      // The carry-back amounts together stay within the unused credit, the
      // latest year giving way first.
      for (auto c = S.carry.rbegin(); c != S.carry.rend(); ++c)
        this->limitEntered(
            *c,
            [](const FormData& copy, const FieldData& amount) {
              double room = copy.field(S.unused)->numValue;
              for (const char* other : S.carry)
                if (const FieldData* f = copy.field(other); f && f != &amount) room -= f->numValue;
              return room;
            },
            S.carryMessage);
      for (const char* c : S.carry) this->links(S.carryTotal, {c});
      this->links(S.carryCopy, {S.carryTotal});
      this->links(S.afterCarry, {S.unused, S.carryCopy});
    }
  }
};

}  // namespace qbl::flowthrough
