// Form "NU(S11)": Nunavut tuition, education and textbook amounts. Each month
// of study brings a textbook amount beside its education amount (the row's);
// the shared schedule under Nunavut's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY,
                             "Unused provincial tuition, education and textbook amounts from your 2016 notice of "
                             "assessment",
                             "1", 1}))),
    lazy(innerColumn({"line5914", FT_MONEY, "Eligible tuition fees (line 320 of federal Schedule 11)", "5914", 1, 0,
                      0})),
    lazy(innerColumn({"line3_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line3", FT_MONEY, "Education amount: part-time months multiplied by $120", "3", 1, 0, 0})),
    lazy(noRow({"line4_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line4", FT_MONEY, "Textbook amount: part-time months multiplied by $20", "4", 1, 0, 0})),
    lazy(innerColumn({"line5916", FT_MONEY, "Part-time education and textbook amounts: add lines 3 and 4", "5916",
                      1, 0, 0})),
    lazy(noRow({"line5916_1", FT_MONEY, "Part-time education and textbook amounts", "", 1})),
    lazy(innerColumn({"line6_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line6", FT_MONEY, "Education amount: full-time months multiplied by $400", "6", 1, 0, 0})),
    lazy(noRow({"line7_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
    lazy(innerColumn({"line7", FT_MONEY, "Textbook amount: full-time months multiplied by $65", "7", 1, 0, 0})),
    lazy(innerColumn({"line5918", FT_MONEY, "Full-time education and textbook amounts: add lines 6 and 7", "5918",
                      1, 0, 0})),
    lazy(noRow({"line5918_1", FT_MONEY, "Full-time education and textbook amounts", "", 1})),
    lazy(outerColumn({"line9", FT_MONEY, "This year's amounts: add lines 5914, 5916 and 5918", "9", 1})),
    lazy(noRow({"line9_1", FT_MONEY, "This year's amounts", "", 1})),
    lazy(outerColumn({"line10", FT_MONEY, "Total available amounts: add lines 1 and 9", "10", 1})),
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
    outerColumn({"line17", FT_MONEY, "Total amount claimed this year: add lines 14 and 16 (enter on line 5856)",
                 "17", 1}),
    headed("Transfer and carry forward",
           lazy(innerColumn({"line18", FT_MONEY, "Total available amounts from line 10", "18", 1}))),
    lazy(innerColumn({"line19", FT_MONEY, "Total amount claimed this year from line 17", "19", 1})),
    lazy(outerColumn({"line20", FT_MONEY, "Total unused amount: line 18 minus line 19", "20", 1})),
    lazy(innerColumn({"line21", FT_MONEY, "Line 9 or $5,000, whichever is less", "21", 1})),
    lazy(innerColumn({"line22", FT_MONEY, "This year's amounts claimed from line 16", "22", 1})),
    outerColumn({"line23", FT_MONEY, "Maximum transferable: line 21 minus line 22 (if negative, enter \"0\")", "23",
                 1}),
    innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
    {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
     "", 1},
    outerColumn({"line25", FT_MONEY, "Unused amount to carry forward: line 20 minus line 5920", "25", 1}),
};

class FormNU_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }

};

}  // namespace

using FormNU_S11_s = FormS11Type<FormNU_S11_>;
QBL_REGISTER_FORM(familyForm("NU", Family::S11), FormNU_S11_s);

}  // namespace qbl
