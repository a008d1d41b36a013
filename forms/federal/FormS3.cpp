// Form "S3": Schedule 3, capital gains (or losses); only the first copy carries the taxable gain.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// The taxable part of a capital gain in 2017.
constexpr double kInclusionRate = 0.5;

constexpr FieldDef kFields[] = {
    headed("Mortgage foreclosures and conditional sales repossessions",
           innerColumn({"line124", FT_MONEY,
                        "Qualified farm or fishing property: mortgage foreclosures and conditional sales repossessions",
                        "124", 1, ST_NEGATIVE})),
    innerColumn({"line155", FT_MONEY, "Other mortgage foreclosures and conditional sales repossessions", "155", 1,
                 ST_NEGATIVE}),
    headed("Total capital gains (or losses)",
           outerColumn({"line197", FT_MONEY, "Total capital gains (or losses)", "197", 1, ST_NEGATIVE})),
    outerColumn({"line199", FT_MONEY, "Taxable capital gains (or net capital loss)", "199", 1, ST_NEGATIVE}),
    {"line5230", FT_MONEY},
};

class FormS3 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The return takes the taxable gain from the first copy only.
  void line199_cal() {
    if (copyIndex() == 0)
      result(fv("line197") * kInclusionRate);
    else
      resultText("0");
  }
  void line5230_cal() {
    const double taxable = (std::max(0.0, fv("line124")) + std::max(0.0, fv("line155"))) * kInclusionRate;
    result(std::min(taxable, std::max(0.0, fv("line199"))));
  }
};

class FormS3s : public FormTypeOf<FormS3> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line199", {"line197"});
    links("line5230", {"line124", "line155", "line199"});
  }
};

const CalcTable& FormS3::calcTable() const {
  static const CalcTable t = {
      CALC(FormS3, line199),
      CALC(FormS3, line5230),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S3", FormS3s);

}  // namespace qbl
