// Form "YT(S11)": Yukon tuition amounts. Yukon has no education or textbook
// amounts: this year's amount is the fees alone, and the shared schedule runs
// under Yukon's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kOpening[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused provincial tuition amounts from your 2016 notice of assessment",
                             "1", 1}))),
    lazy(innerColumn({"line5914", FT_MONEY, kS11FederalTuitionLabel, "5914", 1, 0, 0})),
    lazy(outerColumn({"line3", FT_MONEY, "Total available amounts: add lines 1 and 5914", "3", 1})),
};
constexpr FieldDef kClaimedAndTransfer[] = {
    lazy(outerColumn({"line9", FT_MONEY, "This year's fees claimed: line 5914 or line 8, whichever is less", "9",
                      1})),
    outerColumn({"line10", FT_MONEY, "Total amount claimed this year: add lines 7 and 9 (enter on line 5856)", "10",
                 1}),
    headed("Transfer and carry forward",
           lazy(innerColumn({"line11", FT_MONEY, "Total available amounts from line 3", "11", 1}))),
    lazy(innerColumn({"line12", FT_MONEY, "Total amount claimed this year from line 10", "12", 1})),
    lazy(outerColumn({"line13", FT_MONEY, "Total unused amount: line 11 minus line 12", "13", 1})),
    lazy(innerColumn({"line14", FT_MONEY, "Line 5914 or $5,000, whichever is less", "14", 1})),
    lazy(innerColumn({"line15", FT_MONEY, "This year's fees claimed from line 9", "15", 1})),
    outerColumn({"line16", FT_MONEY, "Maximum transferable: line 14 minus line 15 (if negative, enter \"0\")", "16",
                 1}),
    innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
    {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
     "", 1},
    outerColumn({"line18", FT_MONEY, "Unused amount to carry forward: line 13 minus line 5920", "18", 1}),
};
// The room and the brought-forward amounts claimed are the twin's rows too.
constexpr auto kFields = joinFields(kOpening, s11YukonClaimRows(), kClaimedAndTransfer);

}  // namespace

using FormYT_S11_s = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("YT", Family::S11), FormYT_S11_s);

}  // namespace qbl
