// Form "T10142" (T1014-2): the British Columbia shipbuilding and ship repair
// industry tax credit of an employer. Adds each of the three credits over
// every copy of its worksheet "T10142WS"; the total (line 4) goes to BC479
// line 6063, which takes it only without a training credit of employers.
#include "forms/provincial/trainingworksheet.h"

namespace qbl {
namespace {

using namespace training;

constexpr int kWhole = 0;

constexpr FieldDef kFields[] = {
    headed("Shipbuilding and ship repair industry tax credit",
           innerColumn({"line1", FT_MONEY, "Basic tax credit (line 7 of the worksheets)", "1", 1, 0, kWhole})),
    innerColumn({"line2", FT_MONEY, "Completion tax credit (line 14 of the worksheets)", "2", 1, 0, kWhole}),
    innerColumn({"line3", FT_MONEY, "Enhanced tax credit (line 21 of the worksheets)", "3", 1, 0, kWhole}),
    outerColumn({"line4", FT_MONEY, "Shipbuilding tax credit: lines 1 to 3 (line 6063 of form BC479)", "4", 1}),
    headed("Date", {"year", FT_TEXT, "Year", "", 1}),
    {"month", FT_TEXT, "Month", "", 1},
    {"day", FT_TEXT, "Day", "", 1},
};

constexpr Term kLine1[] = {summedFeed("T10142+line1")};
constexpr Term kLine2[] = {summedFeed("T10142+line2")};
constexpr Term kLine3[] = {summedFeed("T10142+line3")};
constexpr Term kTotal[] = {{"", "line1"}, {"", "line2"}, {"", "line3"}};
constexpr SumLine kSums[] = {{"line1", kLine1}, {"line2", kLine2}, {"line3", kLine3}, {"line4", kTotal}};

using FormT1014_2s = SummaryType<kFields, kSums>;

}  // namespace

QBL_REGISTER_FORM("T10142", FormT1014_2s);

}  // namespace qbl
