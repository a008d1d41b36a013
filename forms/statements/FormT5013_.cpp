// Form "T5013_": statement of partnership income (T5013 partnership statement), one copy per slip.
#include "forms/statements/t5013statement.h"

namespace qbl {
namespace {

constexpr auto kFields = joinFields(t5013statement::kHead, t5013statement::kBody);
using FormT5013_s = PartnershipSlipType<kFields, t5013statement::kBoxes>;

}  // namespace

QBL_REGISTER_FORM("T5013_", FormT5013_s);

}  // namespace qbl
