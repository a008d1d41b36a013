// Form "T5008": statement of securities transactions, one copy per slip;
// kept for the record, no other form reads it.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Stores a securities transaction slip as entered and calculates nothing from its amounts. The
// only calculation is the shared one for the recipient's number in box 12, declared in
// add_cal_srcs and listed in the calc table. The rest is the field table, which holds the
// transaction's boxes, ten recipients and nine lines for the dealer's name and address.
constexpr const char* kDealer = "Trader's or dealer's name and address";

// Unlike the other slips, this table has no calculated line fields, so a cost or proceeds amount
// entered here changes no result on the form. Box 21 is the one amount with the ST_NEGATIVE style.
// Each recipient takes three rows that differ only in the number within the name, and the dealer
// rows share one label, which is also their heading.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"box10", FT_TEXT, "Report code", "10", 1},
    {"box11", FT_TEXT, "Recipient type", "11", 1},
    {"box12", FT_SIN, "Recipient identification number", "12", 1},
    headed("Securities", {"box13", FT_TEXT, "Foreign currency", "13", 1}),
    {"box14", FT_TEXT, "Payer's or trader's identification number", "14", 1},
    {"box15", FT_TEXT, "Type code of securities", "15", 1},
    {"box16", FT_NUMBER, "Quantity of securities", "16", 1},
    {"box17", FT_TEXT, "Identification of securities", "17", 1},
    {"box18", FT_TEXT, "ISIN/CUSIP number", "18", 1},
    {"box19", FT_MONEY, "Face amount", "19", 1},
    {"box20", FT_MONEY, "Cost or book value", "20", 1},
    {"box21", FT_MONEY, "Proceeds of disposition or settlement amount", "21", 1, ST_NEGATIVE},
    {"box22", FT_TEXT, "Recipient account number", "22", 1},
    {"box23", FT_NUMBER, "Date of disposition or settlement", "23", 1},
    {"box24", FT_TEXT, "Other information", "24", 1},
    headed("Recipients", {"recipient1_last_name", FT_TEXT, "Recipient 1: last name", "", 1}),
    {"recipient1_first_name", FT_TEXT, "Recipient 1: first name", "", 1},
    {"recipient1_initials", FT_TEXT, "Recipient 1: initials", "", 1},
    {"recipient2_last_name", FT_TEXT, "Recipient 2: last name", "", 1},
    {"recipient2_first_name", FT_TEXT, "Recipient 2: first name", "", 1},
    {"recipient2_initials", FT_TEXT, "Recipient 2: initials", "", 1},
    {"recipient3_last_name", FT_TEXT, "Recipient 3: last name", "", 1},
    {"recipient3_first_name", FT_TEXT, "Recipient 3: first name", "", 1},
    {"recipient3_initials", FT_TEXT, "Recipient 3: initials", "", 1},
    {"recipient4_last_name", FT_TEXT, "Recipient 4: last name", "", 1},
    {"recipient4_first_name", FT_TEXT, "Recipient 4: first name", "", 1},
    {"recipient4_initials", FT_TEXT, "Recipient 4: initials", "", 1},
    {"recipient5_last_name", FT_TEXT, "Recipient 5: last name", "", 1},
    {"recipient5_first_name", FT_TEXT, "Recipient 5: first name", "", 1},
    {"recipient5_initials", FT_TEXT, "Recipient 5: initials", "", 1},
    {"recipient6_last_name", FT_TEXT, "Recipient 6: last name", "", 1},
    {"recipient6_first_name", FT_TEXT, "Recipient 6: first name", "", 1},
    {"recipient6_initials", FT_TEXT, "Recipient 6: initials", "", 1},
    {"recipient7_last_name", FT_TEXT, "Recipient 7: last name", "", 1},
    {"recipient7_first_name", FT_TEXT, "Recipient 7: first name", "", 1},
    {"recipient7_initials", FT_TEXT, "Recipient 7: initials", "", 1},
    {"recipient8_last_name", FT_TEXT, "Recipient 8: last name", "", 1},
    {"recipient8_first_name", FT_TEXT, "Recipient 8: first name", "", 1},
    {"recipient8_initials", FT_TEXT, "Recipient 8: initials", "", 1},
    {"recipient9_last_name", FT_TEXT, "Recipient 9: last name", "", 1},
    {"recipient9_first_name", FT_TEXT, "Recipient 9: first name", "", 1},
    {"recipient9_initials", FT_TEXT, "Recipient 9: initials", "", 1},
    {"recipient10_last_name", FT_TEXT, "Recipient 10: last name", "", 1},
    {"recipient10_first_name", FT_TEXT, "Recipient 10: first name", "", 1},
    {"recipient10_initials", FT_TEXT, "Recipient 10: initials", "", 1},
    headed(kDealer, {"dealer_name1", FT_TEXT, kDealer, "", 1}),
    {"dealer_name2", FT_TEXT, kDealer, "", 1},
    {"dealer_name3", FT_TEXT, kDealer, "", 1},
    {"dealer_name4", FT_TEXT, kDealer, "", 1},
    {"dealer_name5", FT_TEXT, kDealer, "", 1},
    {"dealer_name6", FT_TEXT, kDealer, "", 1},
    {"dealer_name7", FT_TEXT, kDealer, "", 1},
    {"dealer_name8", FT_TEXT, kDealer, "", 1},
    {"dealer_name9", FT_TEXT, kDealer, "", 1},
};

class FormT5008 : public FormData {
 public:
  using FormData::FormData;
  // Returns a view of the constant table, not a copy. All slips of this type share it, and it
  // lasts as long as the program.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // This class gives the shared SIN calculation a method of its own because CALC needs a box12_cal
  // to name.
  void box12_cal() { sinBoxCal(*this); }
};

class FormT5008s : public FormTypeOf<FormT5008> {
 public:
  using FormTypeOf::FormTypeOf;
  // The name given here has to be the box that box12_cal serves. As no other field is calculated,
  // there are no further links to declare; a first calculated amount would need its sources added
  // here.
  void add_cal_srcs() override { declareSinBox(*this, "box12"); }
};

const CalcTable& FormT5008::calcTable() const {
  // One entry is enough, since box 12 is the only field with a method. The table is built on the
  // first call and kept, so returning a reference to it is valid.
  static const CalcTable t = {CALC(FormT5008, box12)};
  return t;
}

}  // namespace

// The class sits in the unnamed namespace and cannot be named from other files, so the form is
// tied to its name "T5008" here, where the class is still visible.
QBL_REGISTER_FORM("T5008", FormT5008s);

}  // namespace qbl
