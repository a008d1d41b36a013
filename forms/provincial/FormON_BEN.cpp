// Form "ON-BEN": the application for the Ontario Trillium Benefit and the
// Ontario Senior Homeowners' Property Tax Grant. Everything on it is entered;
// the review, the e-file maps and "APPENDIX" read its lines by name. Built
// whole with the return.
#include "forms/formkit.h"

namespace qbl {
namespace {

// A tick box is a text field styled ST_MARK, so whether it is set is a matter of empty or
// non-empty text, not of a number. The page is a parameter because marks stand on both pages,
// while amount() fixes page 2.
constexpr FieldDef mark(const char* name, const char* label, const char* line, int page) {
  return {name, FT_TEXT, label, line, page, ST_MARK};
}
constexpr FieldDef amount(const char* name, const char* label, const char* line) {
  return innerColumn({name, FT_MONEY, label, line, 2});
}

// One row of properties: where, how long, what was paid and to whom.
#define QBL_ON_BEN_PROPERTY(r)                                                                          \
  headed("Property " #r, {"property" #r "_address", FT_TEXT, "Address", "", 2}),                        \
      {"property" #r "_postal_code", FT_TEXT, "Postal code", "", 2},                                    \
      {"property" #r "_number_of_months", FT_NUMBER, "Number of months", "", 2},                \
      innerColumn({"property" #r "_amount_paid", FT_MONEY, "Amount paid", "", 2}),        \
      {"property" #r "_long_term_care", FT_TEXT, "Long-term care home", "", 2, ST_MARK},                \
      {"property" #r "_name_of_landlord", FT_TEXT, "Name of the landlord", "", 2}

// The row macro joins string literals, so row 3 yields "property3_amount_paid" and its five
// siblings; eight rows give 48 fields. Changing a suffix in the macro renames that field in all
// eight rows, and lookups by the old name no longer match. No entry sets FF_INTERNAL, unlike most
// lines of ON479.
constexpr FieldDef kFields[] = {
    headed("Application",
           mark("line6109", "Receive the 2018 Ontario trillium benefit in one payment in June 2019", "6109", 1)),
    mark("line6118", "Apply for the Ontario energy and property tax credit", "6118", 1),
    mark("northern_residence", "Principal residence in Northern Ontario on December 31, 2017", "", 1),
    mark("line6119", "Apply for the Northern Ontario energy credit", "6119", 1),
    headed("Marks and amounts",
           mark("line6113", "Apply for the Ontario senior homeowners' property tax grant", "6113", 2)),
    mark("line6108", "Involuntary separation", "6108", 2),
    amount("line6110", "Rent paid for your principal residence in Ontario for 2017", "6110"),
    amount("line6112", "Property tax paid for your principal residence in Ontario for 2017", "6112"),
    mark("line6114", "Lived in a designated Ontario university, college or private school residence in 2017", "6114",
         2),
    amount("line6121", "Paid for a public or non-profit long-term care home in Ontario for 2017", "6121"),
    amount("line6123", "Home energy costs for your principal residence on a reserve in Ontario for 2017", "6123"),
    QBL_ON_BEN_PROPERTY(1),
    QBL_ON_BEN_PROPERTY(2),
    QBL_ON_BEN_PROPERTY(3),
    QBL_ON_BEN_PROPERTY(4),
    QBL_ON_BEN_PROPERTY(5),
    QBL_ON_BEN_PROPERTY(6),
    QBL_ON_BEN_PROPERTY(7),
    QBL_ON_BEN_PROPERTY(8),
    headed("Involuntary separation (line 6108)", {"line6108_1", FT_TEXT, "Details", "", 2}),
    {"line6108_2", FT_TEXT, "Details (continued)", "", 2},
    {"line6108_3", FT_TEXT, "Details (continued)", "", 2},
};
#undef QBL_ON_BEN_PROPERTY

// Adds only the field table and one check to FormData. With no calcTable() override and no *_cal
// methods, no line here is derived from another.
class FormON_BEN : public FormData {
 public:
  using FormData::FormData;
  // The span points into kFields, which has static storage, so it stays valid after the return.
  std::span<const FieldDef> fieldTable() const override { return kFields; }

  int printNum() override { return 0; }

  // "APPENDIX" keeps the reverse rule.
  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    // The field name is tested first, so other fields skip the lookup. Any text in
    // spouseNonResident counts as marked; the index passed is that of this form's own taxpayer.
    if (f.fieldName == "line6108" && !e.getText("spouseNonResident", "APPENDIX", 0, taxpayer().index).empty()) {
      e.setMsgBox(
          "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't select line 6108.");
      return false;
    }
    return true;
  }
};

using FormON_BENs = FormTypeOf<FormON_BEN>;

}  // namespace

// Plain FormTypeOf is enough because there are no source links to declare, where ON479 and ON-WSA
// derive their own type for that.
QBL_REGISTER_FORM("ON-BEN", FormON_BENs);

}  // namespace qbl
