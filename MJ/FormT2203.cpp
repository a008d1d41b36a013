// Form "T2203": provincial and territorial taxes for multiple jurisdictions; income allocation.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line5210", FT_MONEY, "Newfoundland and Labrador: income allocated", "5210", 1},
    {"line5211", FT_MONEY, "Prince Edward Island: income allocated", "5211", 1},
    {"line5212", FT_MONEY, "Nova Scotia: income allocated", "5212", 1},
    {"line5213", FT_MONEY, "New Brunswick: income allocated", "5213", 1},
    {"line5214", FT_MONEY, "Quebec: income allocated", "5214", 1},
    {"line5215", FT_MONEY, "Ontario: income allocated", "5215", 1},
    {"line5216", FT_MONEY, "Manitoba: income allocated", "5216", 1},
    {"line5217", FT_MONEY, "Saskatchewan: income allocated", "5217", 1},
    {"line5218", FT_MONEY, "Alberta: income allocated", "5218", 1},
    {"line5219", FT_MONEY, "British Columbia: income allocated", "5219", 1},
    {"line5220", FT_MONEY, "Northwest Territories: income allocated", "5220", 1},
    {"line5221", FT_MONEY, "Yukon: income allocated", "5221", 1},
    {"line5222", FT_MONEY, "Outside Canada: income allocated", "5222", 1},
    {"line5223", FT_MONEY, "Nunavut: income allocated", "5223", 1},
    {"column2_AB", FT_MONEY, "Alberta: business income allocated", "", 1},
    {"column2_BC", FT_MONEY, "British Columbia: business income allocated", "", 1},
    {"column2_MB", FT_MONEY, "Manitoba: business income allocated", "", 1},
    {"column2_NB", FT_MONEY, "New Brunswick: business income allocated", "", 1},
    {"column2_NL", FT_MONEY, "Newfoundland and Labrador: business income allocated", "", 1},
    {"column2_NS", FT_MONEY, "Nova Scotia: business income allocated", "", 1},
    {"column2_NT", FT_MONEY, "Northwest Territories: business income allocated", "", 1},
    {"column2_NU", FT_MONEY, "Nunavut: business income allocated", "", 1},
    {"column2_ON", FT_MONEY, "Ontario: business income allocated", "", 1},
    {"column2_PE", FT_MONEY, "Prince Edward Island: business income allocated", "", 1},
    {"column2_QC", FT_MONEY, "Quebec: business income allocated", "", 1},
    {"column2_SK", FT_MONEY, "Saskatchewan: business income allocated", "", 1},
    {"column2_YT", FT_MONEY, "Yukon: business income allocated", "", 1},
    {"line10", FT_MONEY, "Federal surtax on income earned outside a province or territory", "10", 1},
    {"line15", FT_MONEY, "Refundable Quebec abatement", "15", 1},
    {"part5_line13", FT_MONEY, "Total provincial and territorial tax", "13", 1},
};

class FormT2203 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  // An allocation entered as 0 still marks the jurisdiction: keep it shown.
  void init_value() override {
    for (FieldData* f : fieldDatas)
      if (f->fieldName.starts_with("column2_")) f->noAutoClear = true;
  }
};

class FormT2203s : public FormTypeOf<FormT2203> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T2203", FormT2203s);

}  // namespace qbl
