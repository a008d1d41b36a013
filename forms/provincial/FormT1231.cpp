// Form "T1231": the British Columbia mining flow-through share tax credit.
// 20 % of the slips' British Columbia expenses is the credit of the year
// (line 6880, which T1229 takes); line 9, the credit against British Columbia
// tax, goes to line 6881 of BC428 and BC428MJ. Up to three carry-back
// amounts come out of the unused credit (line 12).
#include "forms/provincial/flowthrough.h"

namespace qbl {
namespace {

using namespace flowthrough;

constexpr FieldDef kFields[] = {
    headed("Credit of the year",
           innerColumn({"line1", FT_MONEY, "British Columbia expenses on your slips (T5013 box 197, T5013A and T101 box 141)",
                        "1", 1})),
    innerColumn({"line2", FT_PERCENT, "Rate", "2", 1, 0, -1, "20"}),
    outerColumn({"line6880", FT_MONEY, "Credit of the year: line 1 multiplied by the rate", "6880", 1}),
    headed("Credit available", innerColumn({"line4", FT_MONEY, "Amount from line 6880", "4", 1})),
    innerColumn({"line5", FT_MONEY, "Unused credit of earlier years", "5", 1}),
    outerColumn({"line6", FT_MONEY, "Credit available: line 4 plus line 5", "6", 1}),
    headed("Credit against tax", innerColumn({"line7", FT_MONEY, "British Columbia tax (line 76 of form BC428)", "7", 1})),
    innerColumn({"line8", FT_MONEY, "Line 6 or line 7, whichever is less", "8", 1}),
    innerColumn({"line9_1", FT_MONEY, "The credit you want to claim, if less than line 8", "", 1}),
    outerColumn({"line9", FT_MONEY, "Credit against tax (line 6881 of form BC428)", "9", 1}),
    headed("Unused credit", innerColumn({"line10", FT_MONEY, "Amount from line 6", "10", 1})),
    innerColumn({"line11", FT_MONEY, "Amount from line 9", "11", 1}),
    outerColumn({"line12", FT_MONEY, "Unused credit: line 10 minus line 11", "12", 1}),
    headed("Carry-back", innerColumn({"line6882", FT_MONEY, "Credit to carry back to 2014", "6882", 1})),
    innerColumn({"line6883", FT_MONEY, "Credit to carry back to 2015", "6883", 1}),
    innerColumn({"line6884", FT_MONEY, "Credit to carry back to 2016", "6884", 1}),
    noRow({"line16_1", FT_MONEY, "Lines 6882 to 6884", "", 1}),
    outerColumn({"line16", FT_MONEY, "Total carried back: lines 6882 to 6884", "16", 1}),
    outerColumn({"line17", FT_MONEY, "Unused credit to carry forward: line 12 minus line 16", "17", 1}),
    headed("Date", {"year", FT_TEXT, "Year", "", 1}),
    {"month", FT_TEXT, "Month", "", 1},
    {"day", FT_TEXT, "Day", "", 1},
};

// The same expenses sit in box 197 on one slip and box 141 on the other two, so each form is
// paired with its own box. The trailing underscore belongs to the form name used here.
constexpr Term kSlips[] = {{"T5013", "box197"}, {"T5013A_", "box141"}, {"T101", "box141"}};

// Ties each role of the shared calculation to a cell of kFields by name, so renaming a cell means
// changing both. Two roles are easily confused: limited is the lesser of credit and tax, limit is
// the smaller claim the person may type. Designated initializers must also keep the order in which
// the struct declares its members.
constexpr FlowThroughShape kShape = {
    .form = "T1231",
    .slips = kSlips,
    .slipTotal = "line1",
    .rate = "line2",
    .yearCredit = "line6880",
    .yearCopy = "line4",
    .added = "line5",
    .available = "line6",
    .limited = "line8",
    .result = "line9",
    .limit = "line9_1",
    .availableCopy = "line10",
    .resultCopy = "line11",
    .unused = "line12",
    .carry = {"line6882", "line6883", "line6884"},
    .carryTotal = "line16_1",
    .carryCopy = "line16",
    .afterCarry = "line17",
    .carryMessage = "Total can't be more than line 12.",
};

using FormT1231s = FlowThroughType<kShape, kFields>;

}  // namespace

// The key is the same text as the form member of kShape. The type is an instance of the shared
// template, so the form has no class of its own here.
QBL_REGISTER_FORM("T1231", FormT1231s);

}  // namespace qbl
