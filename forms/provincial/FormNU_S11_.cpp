// Form "NU(S11)": Nunavut tuition, education and textbook amounts. Each month
// of study brings a textbook amount beside its education amount (the row's);
// the shared schedule under Nunavut's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kOpening[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY,
                             "Unused provincial tuition, education and textbook amounts from your 2016 notice of "
                             "assessment",
                             "1", 1}))),
    lazy(innerColumn({"line5914", FT_MONEY, kS11FederalTuitionLabel, "5914", 1, 0, 0})),
};
constexpr FieldDef kAvailable[] = {
    lazy(outerColumn({"line9", FT_MONEY, "This year's amounts: add lines 5914, 5916 and 5918", "9", 1})),
    lazy(noRow({"line9_1", FT_MONEY, "This year's amounts", "", 1})),
    lazy(outerColumn({"line10", FT_MONEY, "Total available amounts: add lines 1 and 9", "10", 1})),
};
constexpr FieldDef kClaimedAndTransfer[] = {
    outerColumn({"line17", FT_MONEY, "Total amount claimed this year: add lines 14 and 16 (enter on line 5856)",
                 "17", 1}),
    headed("Transfer and carry forward",
           lazy(innerColumn({"line18", FT_MONEY, "Total available amounts from line 10", "18", 1}))),
    lazy(innerColumn({"line19", FT_MONEY, "Total amount claimed this year from line 17", "19", 1})),
    lazy(outerColumn({"line20", FT_MONEY, "Total unused amount: line 18 minus line 19", "20", 1})),
    lazy(innerColumn({"line21", FT_MONEY, "Line 9 or $5,000, whichever is less", "21", 1})),
    lazy(innerColumn({"line22", FT_MONEY, "This year's amounts claimed from line 16", "22", 1})),
    outerColumn({"line23", FT_MONEY, "Maximum transferable: line 21 minus line 22 (if negative, enter \"0\")", "23",
                 1}),
    innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
    {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
     "", 1},
    outerColumn({"line25", FT_MONEY, "Unused amount to carry forward: line 20 minus line 5920", "25", 1}),
};
// The months and amounts of study and the claim are the twin's rows too.
constexpr auto kFields =
    joinFields(kOpening, s11NunavutStudyRows(kLinesS11NU), kAvailable, s11NunavutClaimRows(), kClaimedAndTransfer);

}  // namespace

using FormNU_S11_s = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("NU", Family::S11), FormNU_S11_s);

}  // namespace qbl
