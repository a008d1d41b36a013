// Form "T5013A_": statement of partnership income for tax shelters and renounced resource expenses, one copy per slip.
#include "forms/statements/t5013statement.h"

namespace qbl {
namespace {

constexpr FieldDef kShelter[] = {
    {"box03", FT_TAX_SHELTER, "Tax shelter identification number", "03", 1},
};
constexpr auto kFields = joinFields(t5013statement::kHead, kShelter, t5013statement::kBody);
using FormT5013A_s = PartnershipSlipType<kFields, t5013statement::kBoxes>;

}  // namespace

QBL_REGISTER_FORM("T5013A_", FormT5013A_s);

}  // namespace qbl
