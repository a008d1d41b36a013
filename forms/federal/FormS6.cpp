// Form "S6": Schedule 6, working income tax benefit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line382_yes", FT_TEXT, "Yes", "", 1, ST_MARK},
    {"line392_yes", FT_TEXT, "Yes", "", 1, ST_MARK},
    {"line392_no", FT_TEXT, "No", "", 1, ST_MARK},
    {"line42", FT_MONEY, "Working income tax benefit", "42", 1},
};

class FormS6 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  void Form_Change(FieldData& f) override;
};

class FormS6s : public FormTypeOf<FormS6> {
 public:
  using FormTypeOf::FormTypeOf;
};

void FormS6::Form_Change(FieldData& f) { optionBox("line392_yes", "line392_no", f); }

}  // namespace

QBL_REGISTER_FORM("S6", FormS6s);

}  // namespace qbl
