// Form "S6": Schedule 6, working income tax benefit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Identification and other information",
           {"line382_yes", FT_TEXT, "You had an eligible spouse on December 31, 2017 - Yes", "382", 1, ST_MARK}),
    choice("line392", {"line392_yes", FT_TEXT, "You are eligible for the disability amount - Yes", "392", 1, ST_MARK}),
    choice("line392", {"line392_no", FT_TEXT, "You are eligible for the disability amount - No", "392", 1, ST_MARK}),
    headed("Working income tax benefit", outerColumn({"line42", FT_MONEY, "Working income tax benefit", "42", 1})),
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

void FormS6::Form_Change(FieldData& f) { keepChoice(f); }

}  // namespace

QBL_REGISTER_FORM("S6", FormS6s);

}  // namespace qbl
