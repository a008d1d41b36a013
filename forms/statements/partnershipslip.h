// The gross income lines of a partnership slip: which T1 gross line (160 to
// 170) takes the slip's gross amount, by the kind of income the slip reports.
// T5013, T5013_ and T5013A_ differ only in their box numbers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "forms/formkit.h"

namespace qbl {

struct PartnershipBoxes {
  std::array<const char*, 2> rental;  // either not 0: the slip is rental (line 160)
  const char* rentalGross;
  // Business, professional, commission, farming, fishing (lines 162 to 170):
  // the first kind whose income box, or extra box, is not 0 takes its gross.
  struct Kind {
    const char* income;
    const char* extra;  // a second box that marks the kind, or none
    const char* gross;
  };
  std::array<Kind, 5> kinds;
};

class PartnershipSlip : public FormData {
 public:
  using FormData::FormData;
  const CalcTable& calcTable() const override;
  virtual const PartnershipBoxes& boxes() const = 0;

  void line160_cal();
  void line162_cal() { kindLine(0); }
  void line164_cal() { kindLine(1); }
  void line166_cal() { kindLine(2); }
  void line168_cal() { kindLine(3); }
  void line170_cal() { kindLine(4); }
  // The slip's earned income, which the family summary adds up: its five
  // kinds of self-employment income.
  void earnedIncome_cal();

  // The links of lines 160 to 170 and of the earned income for a form type
  // with these boxes.
  static void declareLinks(FormBase& f, const PartnershipBoxes& b);

 private:
  void kindLine(std::size_t k);
};

// A partnership slip of this field table and these boxes; the slips differ in
// nothing else.
template <const auto& Fields, const PartnershipBoxes& Boxes>
class PartnershipSlipOf : public PartnershipSlip {
 public:
  using PartnershipSlip::PartnershipSlip;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
  const PartnershipBoxes& boxes() const override { return Boxes; }
};

template <const auto& Fields, const PartnershipBoxes& Boxes>
class PartnershipSlipType : public FormTypeOf<PartnershipSlipOf<Fields, Boxes>> {
 public:
  using FormTypeOf<PartnershipSlipOf<Fields, Boxes>>::FormTypeOf;
  void add_cal_srcs() override { PartnershipSlip::declareLinks(*this, Boxes); }
};

}  // namespace qbl
