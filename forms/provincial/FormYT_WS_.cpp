// Form "YT(WS)": the Yukon worksheet. The dividend tax credit and the
// political contribution chart come from the worksheet engine with Yukon's
// row (it has no age amount or supplement: YT428 takes them from Schedule 1);
// here are its own two blocks, the credits of YT479 left to carry back, which
// YT479 checks its carry-back entries against.
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

constexpr const RatesWS& kYT = *ratesWS("YT");

constexpr FieldDef money(const char* name, const char* label, const char* line, unsigned flags = FF_INTERNAL) {
  return {name, FT_MONEY, label, line, 1, 0, -1, nullptr, flags};
}

constexpr FieldDef kCarryBackRows[] = {
    headed("Small business investment tax credit available to carry back",
           innerColumn(money("line7_9_line1", "Credit available (line 4 of Form YT479)", "1"))),
    innerColumn(money("line7_9_line2", "Credit allowed this year (line 6 of Form YT479)", "2")),
    outerColumn(money("line7_9_line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3", FF_NONE)),
    headed("Labour-sponsored venture capital corporation tax credit available to carry back",
           innerColumn(money("line17_19_line1", "Credit available (line 12 of Form YT479)", "1"))),
    innerColumn(money("line17_19_line2", "Credit allowed this year (line 16 of Form YT479)", "2")),
    outerColumn(money("line17_19_line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3", FF_NONE)),
};

class FormYT_WS_ : public Worksheet {
 public:
  using Worksheet::Worksheet;
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kYT, {}, kCarryBackRows);
    return fields;
  }

  static std::vector<FamilyLine> ownLines() {
    return {
        {"line7_9_line1", kSum, {lineKey("YT479+line4")}},
        {"line7_9_line2", kSum, {lineKey("YT479+line6")}},
        {"line7_9_line3", kNet, {lineKey("line7_9_line1"), lineKey("line7_9_line2", -1)}},
        {"line17_19_line1", kSum, {lineKey("YT479+line12")}},
        {"line17_19_line2", kSum, {lineKey("YT479+line16")}},
        {"line17_19_line3", kNet, {lineKey("line17_19_line1"), lineKey("line17_19_line2", -1)}},
    };
  }
};

[[maybe_unused]] const bool kRegistered =
    registerFormType(familyForm("YT", Family::Worksheet), &makeOwnWorksheetType<FormYT_WS_>);

}  // namespace
}  // namespace qbl
