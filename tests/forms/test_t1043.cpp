// Form T1043 (deduction for excess RRSP transfers): built on first use, its
// two differences, a deduction that never goes negative, and T1 line 232
// adding the deduction of every copy.
#include <string>
#include <utility>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1043Test : public T1Test {
 protected:
  void type4(int copy, const char* l1, const char* l2, const char* l3, const char* l6, const char* l7) {
    copies("T1043", copy + 1);
    const std::pair<const char*, const char*> entries[] = {
        {"line1", l1}, {"line2", l2}, {"line3", l3}, {"line6", l6}, {"line7", l7}};
    for (const auto& [field, text] : entries) {
      FieldData* f = fieldOf("T1043", field, 0, copy);
      ASSERT_NE(f, nullptr);
      ASSERT_TRUE(e->enterValue(*f, text).accepted) << field;
    }
  }
  double t1043(std::string_view field, int copy = 0) { return e->getNum(field, "T1043", copy); }
};

TEST_F(T1043Test, NeverUsedAddsNothing) {
  T1_NEEDS("T1043", "T1");
  EXPECT_NE(e->findField("line9", "T1043"), nullptr);
  EXPECT_EQ(e->findField("line1", "T1043"), nullptr);
  EXPECT_DOUBLE_EQ(t1043("line9"), 0);
  EXPECT_DOUBLE_EQ(t1("line232"), 0);
}

TEST_F(T1043Test, Lines) {
  T1_NEEDS("T1043", "T1");
  struct Case {
    const char* what;
    const char *l1, *l2, *l3, *l6, *l7;
    double line4, line5, line8, line9;
  };
  const Case cases[] = {
      {"the excess transferred is the lesser", "5,000", "1,000", "500", "6,000", "1,000", 1500, 3500, 5000, 3500},
      {"the amount withdrawn is the lesser", "5,000", "1,000", "500", "2,000", "500", 1500, 3500, 1500, 1500},
      {"deductible and designated parts above the transfer: no deduction", "1,000", "1,000", "500", "2,000", "0",
       1500, -500, 2000, 0},
      {"more deducted elsewhere than withdrawn: no deduction", "5,000", "0", "0", "300", "800", 0, 5000, -500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    type4(0, c.l1, c.l2, c.l3, c.l6, c.l7);
    EXPECT_NEAR(t1043("line4_1"), c.line4, 1e-6);
    EXPECT_NEAR(t1043("line4"), c.line4, 1e-6);
    EXPECT_NEAR(t1043("line5"), c.line5, 1e-6);
    EXPECT_NEAR(t1043("line8"), c.line8, 1e-6);
    EXPECT_NEAR(t1043("line9"), c.line9, 1e-6);
    EXPECT_NEAR(t1("line232"), c.line9, 1e-6);
    EXPECT_EQ(e->tp(0).form("T1043")->copy(0)->printNum(), c.line9 != 0 ? 0 : -1);
  }
}

TEST_F(T1043Test, EveryCopyAddsToLine232) {
  T1_NEEDS("T1043", "T1");
  type4(0, "3,000", "0", "0", "300", "0");
  type4(1, "3,000", "0", "0", "200", "0");
  type4(2, "1,000", "2,000", "0", "900", "0");  // negative: adds nothing
  EXPECT_DOUBLE_EQ(t1043("line9", 1), 200);
  EXPECT_DOUBLE_EQ(t1043("line9", 2), 0);
  EXPECT_DOUBLE_EQ(t1("line232"), 500);
}

}  // namespace
}  // namespace qbl::t1test
