// Form "T10141" (T1014-1): the British Columbia training tax credit of an
// employer. Adds each of the three credits over every copy of its worksheet
// "T10141WS"; the total (line 4) goes to BC479 line 6056.
#include "forms/provincial/trainingworksheet.h"

namespace qbl {
namespace {

using namespace training;

constexpr int kWhole = 0;

constexpr FieldDef kFields[] = {
    headed("Training tax credit for employers",
           innerColumn({"line6347", FT_MONEY, "Basic tax credit (line 7 of the worksheets)", "6347", 1, 0, kWhole})),
    innerColumn({"line6348", FT_MONEY, "Completion tax credit (line 14 of the worksheets)", "6348", 1, 0, kWhole}),
    innerColumn({"line6349", FT_MONEY, "Enhanced tax credit (line 23 of the worksheets)", "6349", 1, 0, kWhole}),
    outerColumn({"line4", FT_MONEY, "Training tax credit: lines 6347 to 6349 (line 6056 of form BC479)", "4", 1}),
    headed("Date", {"year", FT_TEXT, "Year", "", 1}),
    {"month", FT_TEXT, "Month", "", 1},
    {"day", FT_TEXT, "Day", "", 1},
};

constexpr Term k6347[] = {summedFeed("T10141+line6347")};
constexpr Term k6348[] = {summedFeed("T10141+line6348")};
constexpr Term k6349[] = {summedFeed("T10141+line6349")};
constexpr Term kTotal[] = {{"", "line6347"}, {"", "line6348"}, {"", "line6349"}};
constexpr SumLine kSums[] = {{"line6347", k6347}, {"line6348", k6348}, {"line6349", k6349}, {"line4", kTotal}};

using FormT1014_1s = SummaryType<kFields, kSums>;

}  // namespace

QBL_REGISTER_FORM("T10141", FormT1014_1s);

}  // namespace qbl
