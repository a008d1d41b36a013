// The review's pairing of federal Schedule 2 lines 353, 355, 357 and 360 with
// the age, pension, disability and tuition lines of each jurisdiction's
// multiple-jurisdiction spouse-transfer schedule, on the real schedules: the
// line each finding names is the schedule's line of that role, and a claim
// there settles the pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/jurisdiction.h"
#include "forms/provincial/formS2.h"
#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

struct Pair {
  const char* s2Line;
  S2From role;
};
constexpr Pair kPairs[] = {
    {"353", S2From::Spouse428},  // the age amount
    {"355", S2From::Pension},
    {"357", S2From::Disability},
    {"360", S2From::Tuition},
};

// The schedule's line of a role: the age amount among the spouse's amounts.
std::string roleLine(const RatesS2& r, S2From role) {
  const std::vector<S2Transfer> x = s2Transfers(r, Variant::MJ);
  const S2Names n = s2Names(r, Variant::MJ);
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].from == role && (role != S2From::Spouse428 || std::string_view(x[i].source) == "line5808"))
      return n.transfers[i];
  return {};
}

TEST(ReviewTransferMJ, EachS2LineIsPairedWithItsRoleOnEveryJurisdictionsSchedule) {
  for (const RatesS2& r : kRatesS2) {
    const std::string code(r.code), form(familyForm(r.code, Family::S2, Variant::MJ));
    for (const Pair& p : kPairs) {
      SCOPED_TRACE(form + " and line " + p.s2Line);
      ReviewEngine re({});
      re.put("ID", "married", "X");
      re.put("ID", "dec31_province", code == "AB" ? "ON" : "AB");
      ASSERT_EQ(re.enter("ID", "self_employ_province", "MJ"), "");
      re.add("T2203");
      ASSERT_EQ(re.enter("T2203", "column2_" + code, "20000"), "");
      re.put("T2203", Engine::lineFromProv(code), "20000");
      ASSERT_FALSE(re.e.current().form(form)->internalField);
      const std::string line = roleLine(r, p.role);
      ASSERT_FALSE(line.empty());
      ASSERT_NE(re.e.findField(line, form, 0, 0), nullptr);
      // The schedule's line alone: the finding, on the missing S2 line, names it.
      re.put(form, line, "500");
      const std::string finding = std::string("Error S2#0 line") + p.s2Line + ": A claim at line " + p.s2Line +
                                  " (Schedule S2) requires a corresponding claim at line " + line.substr(4) +
                                  " (Schedule " + form + ") and vice versa.";
      EXPECT_EQ(re.run("EPSS2MJ"), std::vector<std::string>{finding});
      // Both claimed: the pair holds.
      re.put("S2", std::string("line") + p.s2Line, "500");
      EXPECT_EQ(re.run("EPSS2MJ"), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace qbl::reviewtest
