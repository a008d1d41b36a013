// Form "RL-1": Quebec employment and other income slip (boxes A to W), one copy
// per slip. Box E reaches the return's tax deducted; two amounts from boxes A
// and E go to electronic filing.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line5349", FT_MONEY, "Box A or box E, whichever is less", "5349"},
    {"line5350", FT_MONEY, "Employment income of a slip with Quebec tax withheld", "5350"},

    headed("Boxes", {"boxA", FT_MONEY, "Employment income", "A", 1}),
    {"boxB", FT_MONEY, "QPP contributions", "B", 1},
    {"boxC", FT_MONEY, "Employment insurance premiums", "C", 1},
    {"boxD", FT_MONEY, "Contributions to a registered pension plan", "D", 1},
    {"boxE", FT_MONEY, "Quebec income tax withheld", "E", 1},
    {"boxF", FT_MONEY, "Union dues", "F", 1},
    {"boxG", FT_MONEY, "Pensionable salary or wages under the QPP", "G", 1},
    {"boxH", FT_MONEY, "QPIP premiums", "H", 1},
    {"boxI", FT_MONEY, "Salary or wages eligible under the QPIP", "I", 1},
    {"boxJ", FT_MONEY, "Private health services plan", "J", 1},
    {"boxK", FT_MONEY, "Trips made by a resident of a designated remote area", "K", 1},
    {"boxL", FT_MONEY, "Other benefits", "L", 1},
    {"boxM", FT_MONEY, "Commissions", "M", 1},
    {"boxN", FT_MONEY, "Charitable donations", "N", 1},
    {"boxO", FT_MONEY, "Other income", "O", 1},
    {"boxP", FT_MONEY, "Multi-employer insurance plan", "P", 1},
    {"boxQ", FT_MONEY, "Deferred salary or wages", "Q", 1},
    {"boxR", FT_MONEY, "Tax-exempt income paid to an Indian", "R", 1},
    {"boxS", FT_MONEY, "Tips received", "S", 1},
    {"boxT", FT_MONEY, "Tips allocated", "T", 1},
    {"boxU", FT_MONEY, "Phased retirement", "U", 1},
    {"boxV", FT_MONEY, "Meals and lodging", "V", 1},
    {"boxW", FT_MONEY, "Use of a motor vehicle for personal purposes", "W", 1},
    headed("Slip", {"code", FT_TEXT, "Code (box O)", "", 1}),
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    {"ref_num", FT_TEXT, "Reference number", "", 1},
};

class FormRL_1 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void SIN_cal() { sinBoxCal(*this); }
  // With 40,000 in box A and 6,000 in box E this gives 6,000; with 0 in box E it gives 0.
  void line5349_cal() { result(std::min(fv("boxA"), fv("boxE"))); }
  void line5350_cal() {
    // Box E only opens the gate here and does not limit the amount: 40,000 in box A with 6,000 in
    // box E gives the full 40,000.
    if (fv("boxE") != 0)
      result(fv("boxA"));
    else
      resultText("0");
  }
};

class FormRL_1s : public FormTypeOf<FormRL_1> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "SIN");
    links("line5349", {"boxA", "boxE"});
    // Box E has to be a source although its amount is never copied, since it decides between box A
    // and 0.
    links("line5350", {"boxA", "boxE"});
  }
};

const CalcTable& FormRL_1::calcTable() const {
  // Built on the first call and then shared by every copy, so it must hold nothing that belongs to
  // one slip.
  static const CalcTable t = {
      CALC(FormRL_1, SIN),
      CALC(FormRL_1, line5349),
      CALC(FormRL_1, line5350),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RL-1", FormRL_1s);

}  // namespace qbl
