// Form "S5A": one dependant's amounts.
#include "engine/validate.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Chart 1 - Amount for an eligible dependant",
           outerColumn({"line304_line5", FT_MONEY, "Amount for an eligible dependant", "304", 1})),
    innerColumn({"line5106", FT_MONEY, "Dependant's net income", "5106", 1}),
    headed("Chart 2 - Other dependants",
           innerColumn({"chart2_amount305", FT_MONEY, "Amount for an infirm dependant", "", 1})),
    {"line5529", FT_TEXT, "Dependant claimed for line 5529", "", 1, ST_MARK},
    {"chart2_line352", FT_NUMBER, "Infirm child claimed for line 367", "", 1},
    {"chart2_amount307", FT_MONEY, "Amount for infirm dependants age 18 or older", "307", 1},
    {"chart2_amount313", FT_MONEY, "Adoption expenses", "313", 1},
    {"chart2_amount318", FT_MONEY, "Disability amount transferred from a dependant", "318", 1},
    {"chart2_amount324", FT_MONEY, "Tuition amount transferred from a child", "324", 1},
    {"chart2_amount331", FT_MONEY, "Allowable amount of medical expenses for other dependants", "331", 1},
    {"disability_child", FT_NUMBER, "Child whose disability amount is claimed", "", 1},
    {"chart2_year", FT_YEAR, "Dependant's date of birth: year", "", 1},
    {"chart2_month", FT_MONTH, "Dependant's date of birth: month", "", 1},
    {"chart2_day", FT_DAY, "Dependant's date of birth: day", "", 1},
};

constexpr DateFields kDates[] = {{"chart2_year", "chart2_month", "chart2_day", true}};

class FormS5A : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  bool form_validate(FieldData& f) override { return dateFieldsValid(eng(), f, kDates); }
};

using FormS5As = FormTypeOf<FormS5A>;

}  // namespace

QBL_REGISTER_FORM("S5A", FormS5As);

}  // namespace qbl
