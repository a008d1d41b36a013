// Form "T1274": harmonized AgriStability and AgriInvest statement B, one copy per further operation.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line9959", FT_MONEY, "Gross farming income", "9959", 1},
    {"line141", FT_MONEY, "Net farming income", "141", 1, ST_NEGATIVE},
};

class FormT1274 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1274s : public FormTypeOf<FormT1274> {
 public:
  using FormTypeOf::FormTypeOf;
  // The statement's inner fields are built when it is first used.
  bool hasInternalFields() const override { return true; }
};

}  // namespace

QBL_REGISTER_FORM("T1274", FormT1274s);

}  // namespace qbl
