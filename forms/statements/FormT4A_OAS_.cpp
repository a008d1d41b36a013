// Form "T4A(OAS)": Old Age Security slip, one copy per slip. The return reads
// its boxes directly; the copy computes only its SIN box.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Declares the boxes of the slip and a single calculation, the one for box12. That box is tied
// together by name in three places: box12_cal computes it, add_cal_srcs declares its inputs
// through declareSinBox, and calcTable lists it. The other entries here have no calculation in
// this class.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Boxes", {"year", FT_TEXT, "Year", "", 1}),
    {"box18", FT_MONEY, "Taxable pension paid", "18", 1},
    {"box19", FT_MONEY, "Gross pension paid", "19", 1},
    {"box20", FT_MONEY, "Overpayment recovery", "20", 1},
    {"box21", FT_MONEY, "Net supplements paid", "21", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_MONEY, "Non-resident tax deducted", "23", 1},
    headed("Recipient", {"box12", FT_SIN, "Social insurance number", "12", 1}),
    {"box13", FT_TEXT, "Non-resident country code", "13", 1},
    {"recipient1", FT_TEXT, "Recipient's name and address", "", 1},
    {"recipient2", FT_TEXT, "Recipient (line 2)", "", 1},
    {"recipient3", FT_TEXT, "Recipient (line 3)", "", 1},
    {"recipient4", FT_TEXT, "Recipient (line 4)", "", 1},
    {"recipient5", FT_TEXT, "Recipient (line 5)", "", 1},
    {"recipient6", FT_TEXT, "Recipient (line 6)", "", 1},
    {"recipient7", FT_TEXT, "Recipient (line 7)", "", 1},
    {"recipient8", FT_TEXT, "Recipient (line 8)", "", 1},
    {"recipient9", FT_TEXT, "Recipient (line 9)", "", 1},
    {"recipient10", FT_TEXT, "Recipient (line 10)", "", 1},
};

class FormT4A_OAS_ : public FormData {
 public:
  using FormData::FormData;
  // The array has static storage, so the returned span stays valid after the call.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void box12_cal() { sinBoxCal(*this); }
};

class FormT4A_OAS_s : public FormTypeOf<FormT4A_OAS_> {
 public:
  using FormTypeOf::FormTypeOf;
  // The name passed here has to match the field table entry and the box12 entry in calcTable.
  void add_cal_srcs() override { declareSinBox(*this, "box12"); }
};

const CalcTable& FormT4A_OAS_::calcTable() const {
  // Built on the first call and then shared by every copy of the slip, so it must hold nothing
  // that belongs to one copy.
  static const CalcTable t = {
      CALC(FormT4A_OAS_, box12),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4A(OAS)", FormT4A_OAS_s);

}  // namespace qbl
