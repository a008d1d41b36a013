// Form "NU(S11)MJ": Nunavut tuition, education and textbook amounts under
// multiple jurisdictions. Each month of study brings a textbook amount beside
// its education amount (the row's); from this year's total on, the shared
// twin under Nunavut's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kOpening[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused tuition, education and textbook amounts from earlier years",
                             "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, kS11FederalTuitionLabel, "2", 1, 0, 0})),
};
constexpr FieldDef kAvailable[] = {
    lazy(outerColumn({"line9", FT_MONEY, "This year's amounts: add lines 2, 5 and 8", "9", 1})),
    lazy(noRow({"line9_1", FT_MONEY, "This year's amounts", "", 1})),
    outerColumn({"line10", FT_MONEY, "Total available amounts: add lines 1 and 9", "10", 1}),
};
constexpr FieldDef kClaimedAndTransfer[] = {
    outerColumn({"line17", FT_MONEY, "Total amount claimed this year: add lines 14 and 16", "17", 1}),
    headed("Transfer", lazy(innerColumn({"line18", FT_MONEY, "Line 9 or $5,000, whichever is less", "18", 1}))),
    lazy(innerColumn({"line19", FT_MONEY, "This year's amounts claimed from line 16", "19", 1})),
    lazy(outerColumn({"line20", FT_MONEY, "Maximum transferable: line 18 minus line 19 (if negative, enter \"0\")",
                      "20", 1})),
};
// The months and amounts of study and the claim are the resident's rows.
constexpr auto kFields = joinFields(kOpening, s11NunavutStudyRows(ratesS11("NU")->mjLines), kAvailable,
                                    s11NunavutClaimRows(), kClaimedAndTransfer, s11MjTransferRows("line21", "line21_1", "21"));

}  // namespace

using FormNU_S11_MJs = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("NU", Family::S11, Variant::MJ), FormNU_S11_MJs);

}  // namespace qbl
