// Form "T1204": government service contract payments slip, one copy per slip;
// entered and shown, read by no other form.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// box12 is the one field here that the calculation table names. The array needs static storage
// because fieldTable returns a span over it, not a copy.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"box23", FT_TEXT, "Reporting code", "23", 1},
    {"box82", FT_MONEY, "Service fees only", "82", 1},
    {"box84", FT_MONEY, "Mixed services and goods", "84", 1},
    {"box12", FT_SIN, "Social insurance number", "12", 1},
    {"box61", FT_TEXT, "Business number", "61", 1},
    {"box86", FT_TEXT, "Program account number", "86", 1},
    headed("Payer", {"payerName", FT_TEXT, "Payer's name", "", 1}),
    {"payerAcctNum", FT_TEXT, "Payer's account number", "", 1},
};

class FormT1204 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The field row, the declareSinBox call and the CALC entry all go by the name box12, and CALC
  // pairs it with this method. Renaming the box means changing all four together, or the number is
  // left without its calculation.
  void box12_cal() { sinBoxCal(*this); }
};

class FormT1204s : public FormTypeOf<FormT1204> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { declareSinBox(*this, "box12"); }
};

const CalcTable& FormT1204::calcTable() const {
  static const CalcTable t = {CALC(FormT1204, box12)};
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1204", FormT1204s);

}  // namespace qbl
