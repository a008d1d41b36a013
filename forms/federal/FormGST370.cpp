// Form "GST370": employee and partner GST/HST rebate application.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line16", FT_MONEY, "GST/HST rebate", "16", 1},
};

class FormGST370 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormGST370s : public FormTypeOf<FormGST370> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("GST370", FormGST370s);

}  // namespace qbl
