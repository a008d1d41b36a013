// Form "RC62": universal child care benefit statement, one copy per statement.
// Each copy puts its benefit on exactly one of the return's lines 117 and 185.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Turns one hand-entered statement copy into a single amount on one of two return lines. The
// spouse marks on form ID and the copy's own designation mark are first reduced to the 0 or 1 in
// qualify. The methods of line117 and line185 then both read that flag, and the one it selects
// takes box10 while the other gets 0. The copies' class names the fields each method reads, so a
// new input in a method needs its entry there too.
constexpr FieldDef kInner[] = {
    {"CRATDDHTML", FT_TEXT},
    {"line117", FT_MONEY, "Universal child care benefit", "117"},
    {"line185", FT_MONEY, "UCCB designated to a dependant", "185"},
    {"qualify", FT_NUMBER},
};

constexpr FieldDef kBoxes[] = {
    headed("Statement", {"designation", FT_TEXT, "Designate the benefit to a dependant", "", 1, ST_MARK}),
    {"year", FT_YEAR, "Year", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    {"box10", FT_MONEY, "Amount of UCCB paid", "10", 1},
    {"box12", FT_MONEY, "Amount of UCCB repaid", "12", 1},
};

// Amounts by year: two year and amount pairs a row ("year11", "amount11",
// "year12", "amount12" on row 1).
#define QBL_RC62_ROW(i)                                                     \
  FieldDef{"year" #i "1", FT_YEAR, "Row " #i ": year", "", 1},              \
      FieldDef{"amount" #i "1", FT_MONEY, "Row " #i ": amount", "", 1},     \
      FieldDef{"year" #i "2", FT_YEAR, "Row " #i ": second year", "", 1},   \
      FieldDef{"amount" #i "2", FT_MONEY, "Row " #i ": second amount", "", 1}
constexpr FieldDef kYears[] = {
    QBL_RC62_ROW(1), QBL_RC62_ROW(2), QBL_RC62_ROW(3), QBL_RC62_ROW(4), QBL_RC62_ROW(5),
    QBL_RC62_ROW(6), QBL_RC62_ROW(7), QBL_RC62_ROW(8), QBL_RC62_ROW(9), QBL_RC62_ROW(10),
};
#undef QBL_RC62_ROW

constexpr FieldDef kRecipient[] = {
    headed("Recipient", {"recipient1", FT_TEXT, "Recipient", "", 1}),
    {"recipient2", FT_TEXT, "Recipient (line 2)", "", 1},
    {"recipient3", FT_TEXT, "Recipient (line 3)", "", 1},
    {"recipient4", FT_TEXT, "Recipient (line 4)", "", 1},
    {"recipient5", FT_TEXT, "Recipient (line 5)", "", 1},
    {"recipient6", FT_TEXT, "Recipient (line 6)", "", 1},
    {"recipient7", FT_TEXT, "Recipient (line 7)", "", 1},
    {"recipient8", FT_TEXT, "Recipient (line 8)", "", 1},
    {"recipient9", FT_TEXT, "Recipient (line 9)", "", 1},
};

// The row macro gives no heading, so the forty entries are copied at compile time and only the
// first one, year11, receives it. Setting a heading inside the macro would repeat it on each of
// the ten rows.
constexpr auto kYearRows = [] {
  std::array<FieldDef, std::size(kYears)> rows{};
  std::copy(std::begin(kYears), std::end(kYears), rows.begin());
  rows[0].heading = "Amounts by year";
  return rows;
}();

constexpr auto kFields = joinFields(kInner, kBoxes, kYearRows, kRecipient);

class FormRC62 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void SIN_cal() { sinBoxCal(*this); }
  // Only a person without a spouse may designate the benefit to a dependant.
  void qualify_cal() {
    // One filled mark is enough to count as having a partner.
    const bool partner = !ftext("married", "ID").empty() || !ftext("common_law", "ID").empty();
    // A designation mark next to a spouse mark is therefore ignored and gives 0; without a spouse
    // mark it gives 1.
    if (!partner && !ftext("designation").empty())
      result(1);
    else
      resultText("0");
  }
  void line117_cal() {
    if (fv("qualify") == 0)
      result(fv("box10"));
    else
      resultText("0");
  }
  void line185_cal() {
    // Tests for 0 and 1 cover all cases only because qualify_cal stores nothing else. A third
    // value would leave box10 on neither line.
    if (fv("qualify") == 1)
      result(fv("box10"));
    else
      resultText("0");
  }
};

class FormRC62s : public FormTypeOf<FormRC62> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "SIN");
    // The spouse marks belong to form ID, hence the prefix; designation is the copy's own field.
    links("qualify", {"ID+married", "ID+common_law", "designation"});
    links("line117", {"qualify", "box10"});
    links("line185", {"qualify", "box10"});
  }
};

const CalcTable& FormRC62::calcTable() const {
  static const CalcTable t = {
      CALC(FormRC62, SIN),
      CALC(FormRC62, qualify),
      CALC(FormRC62, line117),
      CALC(FormRC62, line185),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC62", FormRC62s);

}  // namespace qbl
