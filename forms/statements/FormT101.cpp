// Form "T101": statement of resource expenses renounced through flow-through
// shares, one copy per slip; entered only, the resource expense forms add it up.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Describes a slip that is purely entered: a constant field table is turned into the copy type by
// TableCopy, and FormTypeOf makes the form type that holds the copies. There are no calculation
// methods and no links between the fields, so changing a box changes no other field of the slip.
// This text serves as the heading of the address block and as the label of each of its five lines.
constexpr const char* kCorporation = "Corporation's name and address";

// A headed entry opens a group that the plain entries after it belong to, so moving an entry can
// put it under another heading. The date of renunciation is kept as three separate text fields,
// year, month and day, and not as one date.
constexpr FieldDef kFields[] = {
    headed("Slip", {"recipient_id", FT_TEXT, "Recipient identification number", "", 1}),
    {"effective_year", FT_TEXT, "Effective date of renunciation: year", "", 1},
    {"effective_month", FT_TEXT, "Effective date of renunciation: month", "", 1},
    {"effective_day", FT_TEXT, "Effective date of renunciation: day", "", 1},
    {"id_number", FT_TEXT, "Identification number of the slip", "", 1},
    headed("Renounced expenses and assistance",
           {"box120", FT_MONEY, "Canadian exploration expense (CEE)", "120", 1}),
    {"box121", FT_MONEY, "Canadian development expense (CDE)", "121", 1},
    {"box124", FT_MONEY, "Assistance for Canadian exploration expense", "124", 1},
    {"box125", FT_MONEY, "Assistance for Canadian development expense", "125", 1},
    {"box130", FT_MONEY, "Reduction: portion subject to an interest-free period", "130", 1},
    {"box128", FT_MONEY, "Expenses qualifying for ITC", "128", 1},
    {"box129", FT_MONEY, "Portion subject to an interest-free period: expenses qualifying for ITC", "129", 1},
    {"box141", FT_MONEY, "Provincial and territorial expenses: British Columbia", "141", 1},
    {"box143", FT_MONEY, "Provincial and territorial expenses: Saskatchewan", "143", 1},
    {"box144", FT_MONEY, "Provincial and territorial expenses: Manitoba", "144", 1},
    {"box145", FT_MONEY, "Provincial and territorial expenses: Ontario", "145", 1},
    headed("Recipient", {"recipient_name", FT_TEXT, "Recipient's name and address", "", 1}),
    headed(kCorporation, {"corporation_name1", FT_TEXT, kCorporation, "", 1}),
    {"corporation_name2", FT_TEXT, kCorporation, "", 1},
    {"corporation_name3", FT_TEXT, kCorporation, "", 1},
    {"corporation_name4", FT_TEXT, kCorporation, "", 1},
    {"corporation_name5", FT_TEXT, kCorporation, "", 1},
    headed("Kind of slip", {"original", FT_TEXT, "Original", "", 1}),
    {"reduction", FT_TEXT, "Reduction", "", 1},
    {"reclassification", FT_TEXT, "Reclassification", "", 1},
    {"reduction_reclassification", FT_TEXT, "Reduction and reclassification", "", 1},
    {"other_reason", FT_TEXT, "Other reason", "", 1},
    {"duplicate", FT_TEXT, "Duplicate", "", 1},
};

using FormT101 = TableCopy<kFields>;
using FormT101s = FormTypeOf<FormT101>;

}  // namespace

// The name has to be unique in the program, because registerFormType aborts when the same name
// comes twice.
QBL_REGISTER_FORM("T101", FormT101s);

}  // namespace qbl
