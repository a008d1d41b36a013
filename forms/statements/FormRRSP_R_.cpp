// Form "RRSP(R)": registered retirement savings plan contribution receipt, one
// copy per receipt; Schedule 7 adds its contributions.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Holds one receipt's amounts and identification as entered; the social insurance number is the
// one field with a method, which hands the work to sinBoxCal. The copies' class declares that
// field's sources through declareSinBox, and both have to name the same field.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Receipt", {"year", FT_TEXT, "Year", "", 1}),
    {"curr_year_amount", FT_MONEY, "Contributions made in the last 10 months of the year", "", 1},
    {"prior_year_amount", FT_MONEY, "Contributions made in the first 60 days of the year", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    {"spouse_RRSP", FT_TEXT, "Spousal or common-law partner plan", "", 1, ST_MARK},
    {"contract_number", FT_TEXT, "Contract number", "", 1},
    {"issuer_name", FT_TEXT, "Name of the issuer", "", 1},
    {"plan_number", FT_TEXT, "Plan number", "", 1},
};

class FormRRSP_R_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void SIN_cal() { sinBoxCal(*this); }
};

class FormRRSP_R_s : public FormTypeOf<FormRRSP_R_> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { declareSinBox(*this, "SIN"); }
};

const CalcTable& FormRRSP_R_::calcTable() const {
  // A field given a method later needs an entry here as well as its sources in add_cal_srcs; the
  // contribution amounts have neither because nothing in this form computes them.
  static const CalcTable t = {CALC(FormRRSP_R_, SIN)};
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RRSP(R)", FormRRSP_R_s);

}  // namespace qbl
