// Form "T2121": statement of fishing activities.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line8299", FT_MONEY, "Gross income", "8299", 1},
    {"line143", FT_MONEY, "Net fishing income", "143", 1, ST_NEGATIVE},
};

class FormT2121 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT2121s : public FormTypeOf<FormT2121> {
 public:
  using FormTypeOf::FormTypeOf;
  // The statement's inner fields are built when it is first used.
  bool hasInternalFields() const override { return true; }
};

}  // namespace

QBL_REGISTER_FORM("T2121", FormT2121s);

}  // namespace qbl
