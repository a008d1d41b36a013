// Form "YT(S11)": Yukon tuition amounts. Yukon has no education or textbook
// amounts: this year's amount is the fees alone, and the shared schedule runs
// under Yukon's own line numbers.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Amounts available",
           lazy(innerColumn({"line1", FT_MONEY, "Unused provincial tuition amounts from your 2016 notice of assessment",
                             "1", 1}))),
    lazy(innerColumn({"line5914", FT_MONEY, "Eligible tuition fees (line 320 of federal Schedule 11)", "5914", 1, 0,
                      0})),
    lazy(outerColumn({"line3", FT_MONEY, "Total available amounts: add lines 1 and 5914", "3", 1})),
    headed("Amount claimed this year",
           lazy(innerColumn({"line4", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket", "4",
                             1}))),
    lazy(innerColumn({"line5", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "5", 1})),
    lazy(innerColumn({"line6", FT_MONEY, "Line 4 minus line 5 (if negative, enter \"0\")", "6", 1})),
    lazy(noRow({"line7_1", FT_MONEY, "Line 1 or line 6, whichever is less", "", 1})),
    outerColumn({"line7", FT_MONEY, "Unused amounts from earlier years claimed this year", "7", 1}),
    lazy(innerColumn({"line8", FT_MONEY, "Line 6 minus line 7", "8", 1})),
    lazy(outerColumn({"line9", FT_MONEY, "This year's fees claimed: line 5914 or line 8, whichever is less", "9",
                      1})),
    outerColumn({"line10", FT_MONEY, "Total amount claimed this year: add lines 7 and 9 (enter on line 5856)", "10",
                 1}),
    headed("Transfer and carry forward",
           lazy(innerColumn({"line11", FT_MONEY, "Total available amounts from line 3", "11", 1}))),
    lazy(innerColumn({"line12", FT_MONEY, "Total amount claimed this year from line 10", "12", 1})),
    lazy(outerColumn({"line13", FT_MONEY, "Total unused amount: line 11 minus line 12", "13", 1})),
    lazy(innerColumn({"line14", FT_MONEY, "Line 5914 or $5,000, whichever is less", "14", 1})),
    lazy(innerColumn({"line15", FT_MONEY, "This year's fees claimed from line 9", "15", 1})),
    outerColumn({"line16", FT_MONEY, "Maximum transferable: line 14 minus line 15 (if negative, enter \"0\")", "16",
                 1}),
    innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
    {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
     "", 1},
    outerColumn({"line18", FT_MONEY, "Unused amount to carry forward: line 13 minus line 5920", "18", 1}),
};

class FormYT_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

}  // namespace

using FormYT_S11_s = FormS11Type<FormYT_S11_>;
QBL_REGISTER_FORM(familyForm("YT", Family::S11), FormYT_S11_s);

}  // namespace qbl
