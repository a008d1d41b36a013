// Form "T5013A_": statement of partnership income for tax shelters and renounced resource expenses, one copy per slip.
#include "forms/statements/t5013statement.h"

namespace qbl {
namespace {

using namespace t5013statement;
constexpr auto kFields = joinFields(kTop, partnership::kBucketFields, kPartnerTop, kShelterNumber, kIdentification, kShelterBoxes, kBody);
using FormT5013A_s = PartnershipSlipType<kFields, kShelterLayout>;

}  // namespace

QBL_REGISTER_FORM("T5013A_", FormT5013A_s);

}  // namespace qbl
