// Form "T2091(IND)": designation of a property as a principal residence by an
// individual, one copy per property. The property's address, the years and
// amounts the return files (lines 9954 to 9956) and the designated years come
// first; the gain's working lines follow with their own calculations, and
// until then "line56", the taxable part that Schedule 3 adds, stays 0.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    headed("Property", {"street1", FT_TEXT, "Address of the property", "", 1, ST_STREET}),
    {"city1", FT_TEXT, "City", "", 1},
    {"province1", FT_TEXT, "Province or territory", "", 1},
    {"postal_code1", FT_TEXT, "Postal or zip code", "", 1},
    {"country1", FT_TEXT, "Country code (CAN, USA ...)", "", 1},
    {"line9955", FT_YEAR, "Year of acquisition", "9955", 1},
    {"line9954", FT_MONEY, "Proceeds of disposition", "9954", 1},
    headed("Identification", {"rep_name", FT_TEXT, "Name of the representative", "", 1}),
    {"name", FT_TEXT, "Name of the individual", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    headed("Designation", {"line1", FT_NUMBER, "Tax years designated (first period)", "1", 1}),
    {"line2", FT_NUMBER, "Tax years designated (second period)", "2", 1},
    {"line9956", FT_NUMBER, "Total number of tax years designated", "9956", 1},
    {"line56", FT_MONEY},
};

class FormT2091_IND_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line9956_cal() { result(fv("line1") + fv("line2")); }
  // Only a copy with designated years files its financial data.
  void netfile_cal() { resultText(fv("line9956") != 0 ? "2" : ""); }
};

class FormT2091_IND_s : public FormTypeOf<FormT2091_IND_> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("SIN", {"ID+SIN"});
    links("line9956", {"line1", "line2"});
    links("netfile", {"line9956"});
  }
};

const CalcTable& FormT2091_IND_::calcTable() const {
  static const CalcTable t = {
      CALC(FormT2091_IND_, SIN),
      CALC(FormT2091_IND_, line9956),
      CALC(FormT2091_IND_, netfile),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2091(IND)", FormT2091_IND_s);

}  // namespace qbl
