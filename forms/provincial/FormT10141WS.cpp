// Form "T10141WS": the worksheet of the British Columbia training tax credit
// of an employer, one copy per trainee. First credit 20 % of line 5 (at most
// $4,000); second 15 % of line 8 (at most $2,500) plus 15 % of line 11 (at
// most $3,000); third, for an eligible trainee, 50 % of the first two plus
// 5.5 % of line 20 (at most $1,000). "T10141" adds them over every copy.
#include "forms/provincial/trainingworksheet.h"

namespace qbl {
namespace {

using namespace training;

constexpr FieldDef kFields[] = {
    headed("Trainee", inner({"name", FT_TEXT, "Name of the trainee", "", 1})),
    {"registration", FT_TEXT, "Registration number", "", 1},
    inner({"program", FT_TEXT, "Program", "", 1}),
    headed("Basic credit", innerColumn(money("line5", "Eligible salary and wages", "5"))),
    rate("line6", "6", "20"),
    outerColumn({"line7", FT_MONEY, "Line 5 multiplied by the rate (at most $4,000)", "7", 1}),
    headed("Completion credit", innerColumn(money("line8", "Eligible salary and wages for level 3 completed", "8"))),
    rate("line9", "9", "15"),
    innerColumn(money("line10_1", "Line 8 multiplied by the rate (at most $2,500)", "")),
    innerColumn(money("line10", "Completion credit for level 3", "10")),
    innerColumn(money("line11", "Eligible salary and wages for level 4 completed", "11")),
    rate("line12", "12", "15"),
    innerColumn(money("line13_1", "Line 11 multiplied by the rate (at most $3,000)", "")),
    innerColumn(money("line13", "Completion credit for level 4", "13")),
    outerColumn({"line14", FT_MONEY, "Completion credit: line 10 plus line 13", "14", 1}),
    headed("Enhanced credit", inner({"eligible", FT_TEXT, "The trainee is First Nations or has a disability (tick if so)",
                                     "", 1, ST_MARK})),
    innerColumn(money("line15", "Amount from line 7", "15")),
    innerColumn(money("line16", "Amount from line 14", "16")),
    innerColumn(money("line17", "Line 15 plus line 16", "17")),
    rate("line18", "18", "50"),
    innerColumn(money("line19_1", "Line 17 multiplied by the rate", "")),
    innerColumn(money("line19", "Enhanced credit on the basic and completion credits", "19")),
    innerColumn(money("line20", "Eligible salary and wages for the enhanced credit", "20")),
    rate("line21", "21", "5.5", 1),
    innerColumn(money("line22_1", "Line 20 multiplied by the rate (at most $1,000)", "")),
    innerColumn({"line22", FT_MONEY, "Enhanced credit on salary and wages", "22", 1}),
    outerColumn({"line23", FT_MONEY, "Enhanced credit: line 19 plus line 22", "23", 1}),
};

constexpr WorksheetLine kLines[] = {
    {"line7", WorksheetOp::Capped, {"line5", "line6"}, 4000},
    {"line10_1", WorksheetOp::Capped, {"line8", "line9"}, 2500},
    {"line10", WorksheetOp::Sum, {"line10_1"}},
    {"line13_1", WorksheetOp::Capped, {"line11", "line12"}, 3000},
    {"line13", WorksheetOp::Sum, {"line13_1"}},
    {"line14", WorksheetOp::Sum, {"line10", "line13"}},
    {"line15", WorksheetOp::Sum, {"line7"}},
    {"line16", WorksheetOp::Sum, {"line14"}},
    {"line17", WorksheetOp::Sum, {"line15", "line16"}},
    {"line19_1", WorksheetOp::Product, {"line17", "line18"}},
    {"line19", WorksheetOp::Sum, {"line19_1"}},
    {"line22_1", WorksheetOp::Capped, {"line20", "line21"}, 1000},
    {"line22", WorksheetOp::Sum, {"line22_1"}},
    {"line23", WorksheetOp::Eligible, {"line19", "line22"}},
};

using FormT1014_1WSs = WorksheetType<kFields, kLines>;

}  // namespace

QBL_REGISTER_FORM("T10141WS", FormT1014_1WSs);

}  // namespace qbl
