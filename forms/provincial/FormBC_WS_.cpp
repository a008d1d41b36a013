// Form "BC(WS)": the British Columbia worksheet. The shared blocks come from
// the worksheet engine with British Columbia's row; here are its own
// overseas-employment lines: the British Columbia and the federal tax before
// the overseas employment credit, and the two credits, which nothing computes.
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
  static constexpr const RatesWS& kRates = kBC;
  explicit FormBC_WS_(FormBase& t) : Worksheet(t, kBC) {}
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kBC, {}, kOverseasRows);
    return fields;
  }
  const CalcTable& calcTable() const override;

  void BC_tax_before_overseas_employment_credit_cal() {
    result(std::max(0.0, fv("line47", "BC428") - fv("line6150_1", "BC428") - fv("line6152", "BC428")));
  }
  void federal_tax_before_overseas_employment_credit_cal() {
    result(std::max(0.0, fv("line44", "S1") - fv("line350", "S1") - fv("line425", "S1")));
  }

  static void declareOwn(FormBase& t) {
    t.links("BC_tax_before_overseas_employment_credit", {"BC428+line47", "BC428+line6150_1", "BC428+line6152"});
    t.links("federal_tax_before_overseas_employment_credit", {"S1+line44", "S1+line350", "S1+line425"});
  }
};

const CalcTable& FormBC_WS_::calcTable() const {
  static const CalcTable t = worksheetCalcTable(kBC, WSCALC(FormBC_WS_, BC_tax_before_overseas_employment_credit),
                                                WSCALC(FormBC_WS_, federal_tax_before_overseas_employment_credit));
  return t;
}

[[maybe_unused]] const bool kRegistered = registerFormType("BC(WS)", &makeOwnWorksheetType<FormBC_WS_>);

}  // namespace
}  // namespace qbl
