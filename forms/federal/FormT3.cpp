// Form "T3": trust income slip, one copy per slip; held in part when shared with the spouse.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2},
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    {"box14", FT_TEXT, "Account number", "14", 1},
    {"box18", FT_TEXT, "Beneficiary code", "18", 1},
    {"box21", FT_MONEY, "Capital gains", "21", 1, ST_SHARE_NEGATIVE},
    {"box22", FT_MONEY, "Lump-sum pension benefits", "22", 1},
    {"box25", FT_MONEY, "Foreign non-business income", "25", 1, ST_SHARE},
    {"box26", FT_MONEY, "Other income", "26", 1, ST_SHARE},
    {"box31", FT_MONEY, "Pension income qualifying for the pension credit", "31", 1},
    {"box35", FT_MONEY, "Eligible death benefits", "35", 1},
    {"box38", FT_MONEY, "Part XII.2 tax credit", "38", 1, ST_SHARE},
    {"line130", FT_MONEY},
};

class FormT3 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The person's share as a percentage; nothing entered counts in full.
  void percentage_internal_cal() {
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }
  // Death benefits take the first part of the other income.
  void line130_cal() {
    const double other = std::max(0.0, fv("box26") - fv("box31"));
    result(fv("box22") + fv("box35") + std::max(0.0, other - fv("box35")));
  }
};

class FormT3s : public FormTypeOf<FormT3> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("percentage_internal", {"percentage"});
    links("line130", {"box22", "box26", "box31", "box35"});
  }
};

const CalcTable& FormT3::calcTable() const {
  static const CalcTable t = {
      CALC(FormT3, percentage_internal),
      CALC(FormT3, line130),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T3", FormT3s);

}  // namespace qbl
