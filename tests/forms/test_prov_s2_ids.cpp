// The copies of the spouse schedules' facts that the jurisdiction table keeps
// for form "ID" agree with the schedules'.
#include <gtest/gtest.h>

#include <string>

#include "forms/provincial/jurisdictions.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/ratesS2.h"

namespace qbl {
namespace {

TEST(ProvS2Ids, EachScheduleFeedsThe428ThatReadsItAndTheIdCapsItsDisability) {
  for (const RatesS2& r : kRatesS2) {
    const std::string form = std::string(r.code) + "(S2)";
    SCOPED_TRACE(form);
    const Jurisdiction* j = jurisdiction(r.code);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->s2Form, form);
    const Rates428* r428 = rates428(r.code);
    ASSERT_NE(r428, nullptr);
    // The schedule's cap of a disability amount once the spouse is 18: its
    // own where the 428 has none.
    EXPECT_EQ(j->s2DisabilityCap, r.disabilityAdultCap != 0 ? r.disabilityAdultCap : r428->disability);
  }
}

}  // namespace
}  // namespace qbl
