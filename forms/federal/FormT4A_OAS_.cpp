// Form "T4A(OAS)": Old Age Security slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box18", FT_MONEY, "Taxable pension paid", "18", 1},      {"box20", FT_MONEY, "Overpayment recovery", "20", 1},
    {"box21", FT_MONEY, "Net supplements paid", "21", 1},      {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_MONEY, "Non-resident tax deducted", "23", 1},
};

class FormT4A_OAS_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT4A_OAS_s : public FormTypeOf<FormT4A_OAS_> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T4A(OAS)", FormT4A_OAS_s);

}  // namespace qbl
