// Form T1221 has ten rows for the flow-through slips: an Ontario resident's
// slip with an amount past the tenth gets a review row at its amount, since
// its amount never reaches ON479.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

const char* kText =
    ": Form T1221 has room for 10 slips: the Ontario resource expenses of this slip are not included on form T1221.";

struct Slip {
  const char* form;
  const char* box;
  int count;
};

TEST(FlowThroughChecks, SlipsPastTheTenthGetReviewRows) {
  struct Case {
    const char* name;
    const char* province;
    std::vector<Slip> slips;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"ten slips", "ON", {{"T101", "box145", 10}}, {}},
      {"twelve T101 slips", "ON",
       {{"T101", "box145", 12}},
       {std::string("Review T101#10 box145") + kText, std::string("Review T101#11 box145") + kText}},
      {"nine T101, a T5013 and a T5013A", "ON",
       {{"T101", "box145", 9}, {"T5013", "box200", 1}, {"T5013A_", "box145", 1}},
       {std::string("Review T5013A_#0 box145") + kText}},
      {"twelve slips outside Ontario", "MB", {{"T101", "box145", 12}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewEngine r;
    r.put("ID", "dec31_province", c.province);
    for (const Slip& s : c.slips)
      for (int i = 0; i < s.count; ++i) {
        r.add(s.form);
        r.put(s.form, s.box, "100", i);
      }
    EXPECT_EQ(r.run("EPSON479"), c.findings);
  }
}

// A slip without an amount takes no row and is not counted.
TEST(FlowThroughChecks, SlipsWithoutAmountsAreNotCounted) {
  ReviewEngine r;
  r.put("ID", "dec31_province", "ON");
  for (int i = 0; i < 11; ++i) {
    r.add("T101");
    r.put("T101", "box145", i == 3 ? "0" : "100", i);
  }
  EXPECT_EQ(r.run("EPSON479"), std::vector<std::string>{});
}

}  // namespace
}  // namespace qbl::reviewtest
