// Form "T5013A_": statement of partnership income for tax shelters and renounced resource expenses, one copy per slip.
#include "forms/statements/t5013statement.h"

namespace qbl {
namespace {

constexpr FieldDef kShelter[] = {
    {"box03", FT_TAX_SHELTER, "Tax shelter identification number", "03", 1},
};
// Resource expenses renounced to the partnership.
constexpr FieldDef kRenounced[] = {
    headed("Renounced resource expenses", {"box120", FT_MONEY, "Renounced Canadian exploration expense", "120", 1}),
    {"box121", FT_MONEY, "Renounced Canadian development expense", "121", 1},
    {"box124", FT_MONEY, "Assistance for renounced Canadian exploration expense", "124", 1},
    {"box125", FT_MONEY, "Assistance for renounced Canadian development expense", "125", 1},
    {"box128", FT_MONEY, "Expenses qualifying for the investment tax credit", "128", 1},
    {"box129", FT_MONEY, "Expenses for the interest-free period", "129", 1},
    {"box130", FT_MONEY, "Reduction for the interest-free period", "130", 1},
};
constexpr auto kFields = joinFields(t5013statement::kHead, kShelter, t5013statement::kBody, kRenounced);
using FormT5013A_s = PartnershipSlipType<kFields, t5013statement::kBoxes>;

}  // namespace

QBL_REGISTER_FORM("T5013A_", FormT5013A_s);

}  // namespace qbl
