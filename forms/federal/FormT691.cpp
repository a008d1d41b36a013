// Form "T691": alternative minimum tax.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Adjusted taxable income for minimum tax",
           innerColumn({"line2", FT_MONEY, "Amount from line 221 and line 232 of the return", "2", 1})),
    innerColumn({"line12", FT_MONEY, "Amount from lines 221, 224 and 232 of the return", "12", 1}),
    headed("Minimum tax", outerColumn({"line95", FT_MONEY, "Minimum amount", "95", 1})),
    innerColumn({"line102", FT_MONEY, "Federal tax for the Quebec abatement", "102", 1}),
    innerColumn({"line105", FT_MONEY, "Federal minimum tax", "105", 1}),
    innerColumn({"line106", FT_MONEY, "Regular net federal tax", "106", 1}),
    outerColumn({"line6791", FT_MONEY, "Net federal tax", "6791", 1}),
    // The amounts the western provinces take their minimum tax addition from.
    outerColumn({"line108", FT_MONEY, "Federal minimum tax amount", "108", 1}),
    innerColumn({"line111", FT_MONEY, "Line 109 minus line 110", "111", 1}),
    outerColumn({"line117", FT_MONEY, "Federal additional tax for minimum tax purposes", "117", 1}),
    headed("Minimum tax carryover", outerColumn({"line124", FT_MONEY, "Minimum tax carryover applied", "124", 1})),
    outerColumn({"line129", FT_MONEY, "Minimum tax carryover left for later years", "129", 1}),
    headed("Additional taxable amount", outerColumn({"line5570", FT_MONEY, "Amount added to line 249", "5570", 1})),
};

class FormT691 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  bool form_validate(FieldData& f) override;

  void line6791_cal() { result(std::max(fv("line105"), fv("line106"))); }
};

class FormT691s : public FormTypeOf<FormT691> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("line6791", {"line105", "line106"}); }
};

bool FormT691::form_validate(FieldData& f) {
  Engine& e = eng();
  if (f.fieldName != "line2" && f.fieldName != "line12") return true;
  // The entry may not pass the return's own lines it is drawn from.
  double limit = e.getNum("line221", "T1", 0, taxpayer().index) + e.getNum("line232", "T1", 0, taxpayer().index);
  if (f.fieldName == "line12") limit += e.getNum("line224", "T1", 0, taxpayer().index);
  if (leadingNumber(e.validValue) <= limit) return true;
  e.setMsgBox(f.fieldName == "line2" ? "Line 2 can't be greater than the sum of line 221 and 232 on form T1."
                                     : "Line 12 can't be greater than the sum of line 221, 224 and 232 on form T1.");
  return false;
}

const CalcTable& FormT691::calcTable() const {
  static const CalcTable t = {
      CALC(FormT691, line6791),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T691", FormT691s);

}  // namespace qbl
