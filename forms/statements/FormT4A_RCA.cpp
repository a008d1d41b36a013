// Form "T4A-RCA": retirement compensation arrangement slip, one copy per slip.
// The return takes the box-16 amount that counts as income and the tax
// deducted on pension income.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Derives two amounts from the typed boxes: the part of box 16 that counts as income, and the part
// of the box 22 tax that belongs to pension income. The two calculations don't read each other's
// result, so their order doesn't matter. Each has its inputs listed in add_cal_srcs and its entry
// in calcTable.
constexpr FieldDef kFields[] = {
    {"box16_1", FT_MONEY},
    {"pension_tax", FT_MONEY},
    headed("Boxes", {"year", FT_TEXT, "Year", "", 1}),
    {"box12", FT_MONEY, "Benefits not included in box 14 or box 16", "12", 1},
    {"box14", FT_MONEY, "Lump-sum payments", "14", 1},
    {"box16", FT_MONEY, "Periodic payments", "16", 1},
    {"box17", FT_MONEY, "Periodic payments that are pension income", "17", 1},
    {"no_income_include", FT_TEXT, "Box 16 is not included in income", "", 1, ST_MARK},
    {"box18", FT_MONEY, "Refund of contributions", "18", 1},
    {"box20", FT_MONEY, "Other income", "20", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    headed("Recipient", {"box24", FT_SIN, "Social insurance number", "24", 1}),
    {"recipient_last_name", FT_TEXT, "Recipient's last name", "", 1},
    {"recipient_first_name", FT_TEXT, "Recipient's first name", "", 1},
    headed("Custodian", {"custodian_name", FT_TEXT, "Custodian's name", "", 1}),
    {"business_number", FT_TEXT, "Custodian's account number", "", 1},
    headed("Pension tax", {"non_pension_tax", FT_MONEY, "Part of box 22 that is not tax on pension income", "", 1}),
};

class FormT4A_RCA : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void box24_cal() { sinBoxCal(*this); }
  void box16_1_cal() {
    // Any text in the mark field excludes the whole of box 16; there is no partial exclusion.
    if (!ftext("no_income_include").empty()) return resultText("0");
    result(fv("box16"));
  }
  // Tax deducted on the pension part (box 17) of the payments.
  void pension_tax_cal() {
    // This test comes first: with no pension income in box 17, none of the tax is pension tax,
    // whatever box 22 holds.
    if (fv("box17") == 0) return resultText("0");
    // With 1,000 in box 22 and 300 not on pension income, the result is 700. If the entered part
    // exceeds box 22, the floor keeps the result at 0.
    if (fv("non_pension_tax") != 0) return result(std::max(0.0, fv("box22") - fv("non_pension_tax")));
    // With nothing split off, the whole of box 22 counts as tax on pension income.
    result(fv("box22"));
  }
};

class FormT4A_RCAs : public FormTypeOf<FormT4A_RCA> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("box16_1", {"no_income_include", "box16"});
    declareSinBox(*this, "box24");
    // Box 17 is listed although its amount is never used in the sum, because whether it is zero
    // decides the result.
    links("pension_tax", {"non_pension_tax", "box17", "box22"});
  }
};

const CalcTable& FormT4A_RCA::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4A_RCA, box16_1),
      CALC(FormT4A_RCA, box24),
      CALC(FormT4A_RCA, pension_tax),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4A-RCA", FormT4A_RCAs);

}  // namespace qbl
