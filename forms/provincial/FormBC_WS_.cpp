// Form "BC(WS)": the British Columbia worksheet. The shared blocks come from
// the worksheet engine with British Columbia's row; here are its own
// overseas-employment lines: the British Columbia and the federal tax before
// the overseas employment credit, and the two credits, which nothing computes.
#include "forms/provincial/rates428.h"
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

constexpr const RatesWS& kBC = *ratesWS("BC");

constexpr FieldDef line(const char* name, const char* label, unsigned flags) {
  return {name, FT_MONEY, label, "", 3, 0, -1, nullptr, flags};
}

constexpr FieldDef kOverseasRows[] = {
    headed("Overseas employment tax credit",
           outerColumn(line("BC_tax_before_overseas_employment_credit",
                            "British Columbia tax less the non-refundable and dividend tax credits", FF_INTERNAL))),
    outerColumn(line("federal_tax_before_overseas_employment_credit",
                     "Federal tax less the non-refundable and dividend tax credits", FF_INTERNAL)),
    innerColumn(line("BC_overseas_employment_credit", "British Columbia overseas employment tax credit", FF_NONE)),
    innerColumn(line("federal_overseas_employment_credit", "Federal overseas employment tax credit", FF_INTERNAL)),
};

class FormBC_WS_ : public Worksheet {
 public:
  using Worksheet::Worksheet;
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kBC, {}, kOverseasRows);
    return fields;
  }

  // Each tax less the non-refundable and dividend tax credits, not below 0.
  static std::vector<FamilyLine> ownLines() {
    const std::string bc428(familyForm("BC", Family::Tax428));
    return {
        {"BC_tax_before_overseas_employment_credit",
         kNet,
         {{bc428, rates428("BC")->taxLine}, {bc428, "line6150_1", -1}, {bc428, "line6152", -1}}},
        {"federal_tax_before_overseas_employment_credit",
         kNet,
         {lineKey("S1+line44"), lineKey("S1+line350", -1), lineKey("S1+line425", -1)}},
    };
  }
};

[[maybe_unused]] const bool kRegistered =
    registerFormType(familyForm("BC", Family::Worksheet), &makeOwnWorksheetType<FormBC_WS_>);

}  // namespace
}  // namespace qbl
