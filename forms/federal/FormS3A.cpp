// Form "S3A": one mutual fund or share disposition, kept in part when shared with the spouse.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Your share", {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2}),
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    innerColumn({"line131_split", FT_MONEY, "Proceeds of disposition", "131", 1, ST_SHARE_NEGATIVE}),
    outerColumn({"line132_split", FT_MONEY, "Gain (or loss)", "132", 1, ST_SHARE_NEGATIVE}),
};

class FormS3A : public FormData {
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

class FormS3As : public FormTypeOf<FormS3A> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("percentage_internal", {"percentage"}); }
};

const CalcTable& FormS3A::calcTable() const {
  static const CalcTable t = {
      CALC(FormS3A, percentage_internal),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S3A", FormS3As);

}  // namespace qbl
