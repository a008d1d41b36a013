// Form "T5": investment income slip, one copy per slip; held in part when shared with the spouse.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2},
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    {"box17-104", FT_MONEY, "Other income from Canadian sources: employment income (code 104)", "17", 1, ST_SHARE},
    {"box19", FT_MONEY, "Accrued income: annuities", "19", 1, ST_SHARE},
    {"box191", FT_MONEY, "Annuities received on the death of a spouse", "", 1, ST_SHARE},
};

class FormT5 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The person's share as a percentage; nothing entered counts in full.
  void percentage_internal_cal() {
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }
};

class FormT5s : public FormTypeOf<FormT5> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("percentage_internal", {"percentage"}); }
};

const CalcTable& FormT5::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5, percentage_internal),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5", FormT5s);

}  // namespace qbl
