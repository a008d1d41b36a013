// Form "YT(S11)MJ": Yukon tuition amounts under multiple jurisdictions. No
// education or textbook amounts: this year's amount is the fees alone, and
// the shared twin runs under Yukon's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused tuition amounts from earlier years", "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, kS11FederalTuitionLabel, "2", 1, 0, 0})),
    outerColumn({"line3", FT_MONEY, "Total available amounts: add lines 1 and 2", "3", 1}),
    headed("Amount claimed this year",
           lazy(innerColumn({"line4", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket", "4",
                             1}))),
    lazy(innerColumn({"line5", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "5", 1})),
    lazy(innerColumn({"line6", FT_MONEY, "Line 4 minus line 5 (if negative, enter \"0\")", "6", 1})),
    lazy(noRow({"line7_1", FT_MONEY, "Line 1 or line 6, whichever is less", "", 1})),
    outerColumn({"line7", FT_MONEY, "Unused amounts from earlier years claimed this year", "7", 1}),
    lazy(innerColumn({"line8", FT_MONEY, "Line 6 minus line 7", "8", 1})),
    lazy(outerColumn({"line9", FT_MONEY, "This year's fees claimed: line 2 or line 8, whichever is less", "9", 1})),
    outerColumn({"line10", FT_MONEY, "Total amount claimed this year: add lines 7 and 9", "10", 1}),
    headed("Transfer", lazy(innerColumn({"line11", FT_MONEY, "Line 2 or $5,000, whichever is less", "11", 1}))),
    lazy(innerColumn({"line12", FT_MONEY, "This year's fees claimed from line 9", "12", 1})),
    lazy(outerColumn({"line13", FT_MONEY, "Maximum transferable: line 11 minus line 12 (if negative, enter \"0\")",
                      "13", 1})),
    innerColumn({"line14", FT_MONEY, "Amount transferred to your spouse or common-law partner", "14", 1, 0, 0}),
    {"line14_1", FT_TEXT, "Not for your spouse's schedule (any note here keeps the transfer from it)", "", 1},
};

class FormYT_S11_MJ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

}  // namespace

using FormYT_S11_MJs = FormS11Type<FormYT_S11_MJ>;
QBL_REGISTER_FORM(familyForm("YT", Family::S11, Variant::MJ), FormYT_S11_MJs);

}  // namespace qbl
