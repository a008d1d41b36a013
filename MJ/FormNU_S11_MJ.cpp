// Form "NU(S11)MJ": Nunavut tuition, education and textbook amounts under
// multiple jurisdictions. Each month of study brings a textbook amount beside
// its education amount (the row's); from this year's total on, the shared
// twin under Nunavut's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused tuition, education and textbook amounts from earlier years",
                             "1", 1}))),
    lazy(innerColumn({"line2", FT_MONEY, kS11FederalTuitionLabel, "2", 1, 0, 0})),
    lazy(innerColumn({"line3_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line3", FT_MONEY, "Education amount: part-time months multiplied by $120", "3", 1, 0, 0})),
    lazy(noRow({"line4_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line4", FT_MONEY, "Textbook amount: part-time months multiplied by $20", "4", 1, 0, 0})),
    lazy(innerColumn({"line5", FT_MONEY, "Part-time education and textbook amounts: add lines 3 and 4", "5", 1, 0,
                      0})),
    lazy(noRow({"line5_1", FT_MONEY, "Part-time education and textbook amounts", "", 1})),
    lazy(innerColumn({"line6_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line6", FT_MONEY, "Education amount: full-time months multiplied by $400", "6", 1, 0, 0})),
    lazy(noRow({"line7_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line7", FT_MONEY, "Textbook amount: full-time months multiplied by $65", "7", 1, 0, 0})),
    lazy(innerColumn({"line8", FT_MONEY, "Full-time education and textbook amounts: add lines 6 and 7", "8", 1, 0,
                      0})),
    lazy(noRow({"line8_1", FT_MONEY, "Full-time education and textbook amounts", "", 1})),
    lazy(outerColumn({"line9", FT_MONEY, "This year's amounts: add lines 2, 5 and 8", "9", 1})),
    lazy(noRow({"line9_1", FT_MONEY, "This year's amounts", "", 1})),
    outerColumn({"line10", FT_MONEY, "Total available amounts: add lines 1 and 9", "10", 1}),
    headed("Amount claimed this year",
           lazy(innerColumn({"line11", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket",
                             "11", 1}))),
    lazy(innerColumn({"line12", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "12", 1})),
    lazy(innerColumn({"line13", FT_MONEY, "Line 11 minus line 12 (if negative, enter \"0\")", "13", 1})),
    lazy(noRow({"line14_1", FT_MONEY, "Line 1 or line 13, whichever is less", "", 1})),
    outerColumn({"line14", FT_MONEY, "Unused amounts from earlier years claimed this year", "14", 1}),
    lazy(innerColumn({"line15", FT_MONEY, "Line 13 minus line 14", "15", 1})),
    lazy(outerColumn({"line16", FT_MONEY, "This year's amounts claimed: line 9 or line 15, whichever is less", "16",
                      1})),
    outerColumn({"line17", FT_MONEY, "Total amount claimed this year: add lines 14 and 16", "17", 1}),
    headed("Transfer", lazy(innerColumn({"line18", FT_MONEY, "Line 9 or $5,000, whichever is less", "18", 1}))),
    lazy(innerColumn({"line19", FT_MONEY, "This year's amounts claimed from line 16", "19", 1})),
    lazy(outerColumn({"line20", FT_MONEY, "Maximum transferable: line 18 minus line 19 (if negative, enter \"0\")",
                      "20", 1})),
    innerColumn({"line21", FT_MONEY, "Amount transferred to your spouse or common-law partner", "21", 1, 0, 0}),
    {"line21_1", FT_TEXT, "Not for your spouse's schedule (any note here keeps the transfer from it)", "", 1},
};

class FormNU_S11_MJ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

}  // namespace

using FormNU_S11_MJs = FormS11Type<FormNU_S11_MJ>;
QBL_REGISTER_FORM(familyForm("NU", Family::S11, Variant::MJ), FormNU_S11_MJs);

}  // namespace qbl
