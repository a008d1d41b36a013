// Form "NB(S11)MJ": New Brunswick tuition amounts under multiple
// jurisdictions: the federal amounts brought forward, claimed up to the room
// the income leaves after the other credit amounts. No amounts of this year,
// no transfer.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Unused amounts from earlier years",
           lazy(innerColumn({"line1", FT_MONEY, "Unused tuition and education amounts from earlier years", "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket", "2", 1})),
    lazy(innerColumn({"line3", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "3", 1})),
    lazy(innerColumn({"line4", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "4", 1})),
    outerColumn({"line5", FT_MONEY, "Amount claimed this year: line 1 or line 4, whichever is less", "5", 1}),
};

}  // namespace

using FormNB_S11_MJs = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("NB", Family::S11, Variant::MJ), FormNB_S11_MJs);

}  // namespace qbl
