// Form "T4A-RCA": retirement compensation arrangement slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Keeps the boxes of a retirement compensation slip and derives box16_1, the part of box 16 that
// counts as income.
constexpr FieldDef kFields[] = {
    {"box14", FT_MONEY, "Lump-sum payments", "14", 1},
    {"box16", FT_MONEY, "Periodic payments", "16", 1},
    {"no_income_include", FT_TEXT, "Box 16 is not included in income", "", 1, ST_MARK},
    {"box18", FT_MONEY, "Refund of contributions", "18", 1},
    {"box20", FT_MONEY, "Other income", "20", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box16_1", FT_MONEY},
};

class FormT4A_RCA : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The mark excludes: 5,000 in box 16 gives 5,000 while no_income_include is empty and 0 once it
  // holds any text. Box 16 keeps the typed amount in both cases.
  void box16_1_cal() {
    if (ftext("no_income_include").empty())
      result(fv("box16"));
    else
      resultText("0");
  }
};

class FormT4A_RCAs : public FormTypeOf<FormT4A_RCA> {
 public:
  using FormTypeOf::FormTypeOf;
  // The mark is a source as well, since setting or clearing it changes the result while box 16
  // stays the same.
  void add_cal_srcs() override { links("box16_1", {"no_income_include", "box16"}); }
};

const CalcTable& FormT4A_RCA::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4A_RCA, box16_1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4A-RCA", FormT4A_RCAs);

}  // namespace qbl
