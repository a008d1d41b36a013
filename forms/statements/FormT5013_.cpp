// Form "T5013_": statement of partnership income (T5013 partnership statement), one copy per slip.
#include "forms/statements/t5013statement.h"

namespace qbl {
namespace {

using namespace t5013statement;
constexpr auto kFields = joinFields(kTop, partnership::kBucketFields, kPartnerTop, kShelterText, kIdentification, kBody);
using FormT5013_s = PartnershipSlipType<kFields, kBoxes>;

}  // namespace

QBL_REGISTER_FORM("T5013_", FormT5013_s);

}  // namespace qbl
