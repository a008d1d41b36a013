// Form "T10142WS": the worksheet of the British Columbia shipbuilding and
// ship repair industry tax credit, one copy per trainee. Three bases at 20 %,
// each at most $5,250; for an eligible trainee a third credit of 50 % of the
// first and of the second credit. "T10142" adds them over every copy.
#include "forms/provincial/trainingworksheet.h"

namespace qbl {
namespace {

using namespace training;

constexpr double kCap = 5250;

constexpr FieldDef kFields[] = {
    headed("Trainee", inner({"name", FT_TEXT, "Name of the trainee", "", 1})),
    inner({"registration", FT_TEXT, "Registration number", "", 1}),
    inner({"program", FT_TEXT, "Program", "", 1}),
    headed("Basic credit", innerColumn(money("line5", "Eligible salary and wages", "5"))),
    rate("line6", "6", "20"),
    outerColumn({"line7", FT_MONEY, "Line 5 multiplied by the rate (at most $5,250)", "7", 1}),
    headed("Completion credit", innerColumn(money("line8", "Eligible salary and wages for level 3 completed", "8"))),
    rate("line9", "9", "20"),
    innerColumn(money("line10_1", "Line 8 multiplied by the rate (at most $5,250)", "")),
    innerColumn(money("line10", "Completion credit for level 3", "10")),
    innerColumn(money("line11", "Eligible salary and wages for level 4 completed", "11")),
    rate("line12", "12", "20"),
    innerColumn(money("line13_1", "Line 11 multiplied by the rate (at most $5,250)", "")),
    innerColumn(money("line13", "Completion credit for level 4", "13")),
    outerColumn({"line14", FT_MONEY, "Completion credit: line 10 plus line 13", "14", 1}),
    headed("Enhanced credit", inner({"eligible", FT_TEXT, "The trainee is First Nations or has a disability (tick if so)",
                                     "", 1, ST_MARK})),
    innerColumn(money("line15", "Amount from line 7", "15")),
    rate("line16", "16", "50"),
    innerColumn(money("line17_1", "Line 15 multiplied by the rate", "")),
    innerColumn(money("line17", "Enhanced credit on the basic credit", "17")),
    innerColumn(money("line18", "Amount from line 14", "18")),
    rate("line19", "19", "50"),
    innerColumn(money("line20_1", "Line 18 multiplied by the rate", "")),
    innerColumn(money("line20", "Enhanced credit on the completion credit", "20")),
    outerColumn({"line21", FT_MONEY, "Enhanced credit: line 17 plus line 20", "21", 1}),
};

constexpr WorksheetLine kLines[] = {
    {"line7", WorksheetOp::Capped, {"line5", "line6"}, kCap},
    {"line10_1", WorksheetOp::Capped, {"line8", "line9"}, kCap},
    {"line10", WorksheetOp::Sum, {"line10_1"}},
    {"line13_1", WorksheetOp::Capped, {"line11", "line12"}, kCap},
    {"line13", WorksheetOp::Sum, {"line13_1"}},
    {"line14", WorksheetOp::Sum, {"line10", "line13"}},
    {"line15", WorksheetOp::Eligible, {"line7"}},
    {"line17_1", WorksheetOp::Product, {"line15", "line16"}},
    {"line17", WorksheetOp::Sum, {"line17_1"}},
    {"line18", WorksheetOp::Eligible, {"line14"}},
    {"line20_1", WorksheetOp::Product, {"line18", "line19"}},
    {"line20", WorksheetOp::Sum, {"line20_1"}},
    // Recomputed directly when the mark changes, as well as through 15 and 18.
    {"line21", WorksheetOp::Sum, {"line17", "line20"}, 0, true},
};

using FormT1014_2WSs = WorksheetType<kFields, kLines>;

}  // namespace

QBL_REGISTER_FORM("T10142WS", FormT1014_2WSs);

}  // namespace qbl
