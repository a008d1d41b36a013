// Form "NB(S11)": New Brunswick tuition amounts, reduced to the amounts
// brought forward from earlier years: they are claimed up to the room the
// person's income leaves after the other credit amounts, and the rest is
// carried forward. No amounts of this year, no transfer.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Unused amounts from earlier years",
           lazy(innerColumn({"line1", FT_MONEY,
                             "Unused provincial tuition and education amounts from your 2016 notice of assessment",
                             "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket", "2", 1})),
    lazy(innerColumn({"line3", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "3", 1})),
    lazy(innerColumn({"line4", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "4", 1})),
    outerColumn({"line5", FT_MONEY,
                 "Amount claimed this year: line 1 or line 4, whichever is less (enter on line 5856)", "5", 1}),
    headed("Carry forward",
           lazy(innerColumn({"line6", FT_MONEY, "Unused amounts from earlier years from line 1", "6", 1}))),
    lazy(innerColumn({"line7", FT_MONEY, "Amount claimed this year from line 5", "7", 1})),
    outerColumn({"line8", FT_MONEY, "Unused amount to carry forward: line 6 minus line 7", "8", 1}),
};

class FormNB_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }

  // The carry-forward: what is left of the brought-forward amounts.
  static std::vector<FamilyLine> ownLines(const S11Names&) {
    return {
        {"line6", kSum, {lineKey("line1")}},
        {"line7", kSum, {lineKey("line5")}},
        {"line8", kSum, {lineKey("line6"), lineKey("line7", -1)}},
    };
  }
};

}  // namespace

using FormNB_S11_s = FormS11Type<FormNB_S11_>;
QBL_REGISTER_FORM(familyForm("NB", Family::S11), FormNB_S11_s);

}  // namespace qbl
