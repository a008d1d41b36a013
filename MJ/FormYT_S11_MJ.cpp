// Form "YT(S11)MJ": Yukon tuition amounts under multiple jurisdictions. No
// education or textbook amounts: this year's amount is the fees alone, and
// the shared twin runs under Yukon's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kOpening[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused tuition amounts from earlier years", "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, kS11FederalTuitionLabel, "2", 1, 0, 0})),
    outerColumn({"line3", FT_MONEY, "Total available amounts: add lines 1 and 2", "3", 1}),
};
constexpr FieldDef kClaimedAndTransfer[] = {
    lazy(outerColumn({"line9", FT_MONEY, "This year's fees claimed: line 2 or line 8, whichever is less", "9", 1})),
    outerColumn({"line10", FT_MONEY, "Total amount claimed this year: add lines 7 and 9", "10", 1}),
    headed("Transfer", lazy(innerColumn({"line11", FT_MONEY, "Line 2 or $5,000, whichever is less", "11", 1}))),
    lazy(innerColumn({"line12", FT_MONEY, "This year's fees claimed from line 9", "12", 1})),
    lazy(outerColumn({"line13", FT_MONEY, "Maximum transferable: line 11 minus line 12 (if negative, enter \"0\")",
                      "13", 1})),
};
// The room and the brought-forward amounts claimed are the resident's rows.
constexpr auto kFields =
    joinFields(kOpening, s11YukonClaimRows(), kClaimedAndTransfer, s11MjTransferRows("line14", "line14_1", "14"));

}  // namespace

using FormYT_S11_MJs = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("YT", Family::S11, Variant::MJ), FormYT_S11_MJs);

}  // namespace qbl
