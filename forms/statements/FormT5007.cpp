// Form "T5007": statement of benefits (workers' compensation, social
// assistance), one copy per slip.
#include <string>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    {"box10_1", FT_MONEY, "Workers' compensation benefits on line 144", "144"},

    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"indian", FT_TEXT, "Exempt under the Indian Act", "", 1, ST_MARK},
    {"box10", FT_MONEY, "Workers' compensation benefits", "10", 1},
    {"box11", FT_MONEY, "Social assistance payments", "11", 1},
    {"box12", FT_SIN, "Social insurance number", "12", 1},
    {"box13", FT_TEXT, "Claim or case number", "13", 1},
    {"box14", FT_PERCENT, "Percentage of the payments", "14", 1, 0, 2},
    headed("Recipient and payer", {"recipient_last_name", FT_TEXT, "Recipient's last name", "", 1, ST_NAME}),
    {"recipient_first_name", FT_TEXT, "Recipient's first name", "", 1, ST_NAME},
    {"recipient_initials", FT_TEXT, "Recipient's initials", "", 1},
    {"payer_name1", FT_TEXT, "Payer's name", "", 1},
    {"payer_name2", FT_TEXT, "Payer's name (line 2)", "", 1},
    {"payer_name3", FT_TEXT, "Payer's name (line 3)", "", 1},
    {"payer_name4", FT_TEXT, "Payer's name (line 4)", "", 1},
    {"payer_name5", FT_TEXT, "Payer's name (line 5)", "", 1},
    {"payer_name6", FT_TEXT, "Payer's name (line 6)", "", 1},
};

class FormT5007 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;

  void box12_cal() { sinBoxCal(*this); }
  // Benefits exempt under the Indian Act stay off line 144.
  void box10_1_cal() {
    // Any text in the mark takes the whole of box 10 off the line: 5000 gives 5000 without the
    // mark and 0 with it. Box 10 itself keeps its amount.
    if (ftext("indian").empty())
      result(fv("box10"));
    else
      resultText("0");
  }
};

class FormT5007s : public FormTypeOf<FormT5007> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("box10_1", {"indian", "box10"});
    declareSinBox(*this, "box12");
  }
};

ValueRefusal FormT5007::valueRefusal(const FieldData& f, std::string_view text) const {
  // Works on the text in percent, with any percent sign removed first: "50%" reads as 50 and
  // passes, while "0.5%" reads as 0.5 and is refused. Exactly 1 is accepted, and no upper limit is
  // tested here.
  if (f.fieldName == "box14" && leadingNumber(removeAll(text, "%")) < 1) return {"Box 14 can't be less than 1%."};
  // An empty refusal means the text is accepted, which is the answer for every field other than
  // box 14.
  return {};
}

const CalcTable& FormT5007::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5007, box12),
      CALC(FormT5007, box10_1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5007", FormT5007s);

}  // namespace qbl
