// Form "T1241": the Manitoba mineral exploration tax credit. 30 % of the
// slips' Manitoba expenses is the credit of the year (line 6885, which T1229
// takes); line 8, the credit against Manitoba tax, goes to line 6083 of MB428
// and MB428MJ.
#include "forms/provincial/flowthrough.h"

namespace qbl {
namespace {

using namespace flowthrough;

constexpr FieldDef kFields[] = {
    headed("Credit available", innerColumn({"line1", FT_MONEY, "Unused credit of earlier years", "1", 1})),
    innerColumn({"line2", FT_MONEY, "Manitoba expenses on your slips (T5013 box 199, T5013A and T101 box 144)", "2", 1}),
    innerColumn({"line3", FT_PERCENT, "Rate", "3", 1, 0, -1, "30"}),
    innerColumn({"line6885", FT_MONEY, "Credit of the year: line 2 multiplied by the rate", "6885", 1}),
    innerColumn({"line6885_1", FT_MONEY, "Amount from line 6885", "", 1}),
    outerColumn({"line5", FT_MONEY, "Credit available: line 1 plus line 6885", "5", 1}),
    headed("Credit against tax", innerColumn({"line6", FT_MONEY, "Manitoba tax (line 66 of form MB428)", "6", 1})),
    innerColumn({"line7", FT_MONEY, "Line 5 or line 6, whichever is less", "7", 1}),
    outerColumn({"line8", FT_MONEY, "Credit against tax (line 6083 of form MB428)", "8", 1}),
    innerColumn({"line8_1", FT_MONEY, "The credit you want to claim, if less than line 7", "", 1}),
    headed("Unused credit", innerColumn({"line9", FT_MONEY, "Amount from line 5", "9", 1})),
    innerColumn({"line10", FT_MONEY, "Amount from line 8", "10", 1}),
    outerColumn({"line11", FT_MONEY, "Unused credit to carry forward: line 9 minus line 10", "11", 1}),
    headed("Date", {"year", FT_TEXT, "Year", "", 1}),
    {"month", FT_TEXT, "Month", "", 1},
    {"day", FT_TEXT, "Day", "", 1},
};

// T5013 reports these expenses in box 199, the other two slips in box 144, so the pairs must stay
// together.
constexpr Term kSlips[] = {{"T5013", "box199"}, {"T5013A_", "box144"}, {"T101", "box144"}};

constexpr FlowThroughShape kShape = {
    .form = "T1241",
    .slips = kSlips,
    .slipTotal = "line2",
    .rate = "line3",
    .yearCredit = "line6885",
    .yearCopy = "line6885_1",
    .added = "line1",
    .available = "line5",
    .limited = "line7",
    .result = "line8",
    .limit = "line8_1",
    .availableCopy = "line9",
    .resultCopy = "line10",
    .unused = "line11",
};

using FormT1241s = FlowThroughType<kShape, kFields>;

}  // namespace

QBL_REGISTER_FORM("T1241", FormT1241s);

}  // namespace qbl
