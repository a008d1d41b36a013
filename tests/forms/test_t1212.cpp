// Form T1212 (deferred security option benefits) on real T4 slips: the
// benefits deferred this year, the balance carried on, the entry of line
// 6521 held back until Schedule 3 shows the dispositions, and T1 taking it.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1212Test : public T1Test {
 protected:
  // A T4 slip with deferred benefits (box 53, typed as other information).
  void slip(int copy, const char* box53) {
    copies("T4", copy + 1);
    for (const auto& [field, text] : {std::pair{"add_box1_num", "53"}, std::pair{"add_box1_amount", box53}}) {
      FieldData* f = fieldOf("T4", field, 0, copy);
      ASSERT_NE(f, nullptr);
      ASSERT_TRUE(e->enterValue(*f, text).accepted) << field;
    }
  }
  double t1212(std::string_view field) { return e->getNum(field, "T1212"); }
  int printNum() { return e->tp(0).form("T1212")->copy(0)->printNum(); }
};

TEST_F(T1212Test, DeferredBenefitsOfTheSlips) {
  T1_NEEDS("T1212", "T4", "S3", "T1");
  slip(0, "1,000");
  slip(1, "500");
  enter("T1212", "line1", "2,000");
  EXPECT_DOUBLE_EQ(t1212("line6520"), 1500);
  EXPECT_DOUBLE_EQ(t1212("line3"), 3500);
  EXPECT_DOUBLE_EQ(t1212("line6522"), 3500);
  EXPECT_EQ(printNum(), 0);
  put("S3", "line132", "4,000");
  enter("T1212", "line6521", "1,200");
  EXPECT_DOUBLE_EQ(t1212("line6522"), 2300);
  EXPECT_DOUBLE_EQ(t1("line249"), 600);  // half of it deducted
  enter("T1212", "line6521", "5,000");
  EXPECT_DOUBLE_EQ(t1212("line6522"), 0);
}

// Without Schedule 3's lines 131 and 132 an amount is refused; an entered 0
// or an emptied line says nothing came into income and is taken.
TEST_F(T1212Test, LineTakenOnlyWithScheduleThree) {
  T1_NEEDS("T1212", "S3");
  struct Case {
    const char* what;
    const char* line131;
    const char* line132;
    const char* typed;
    std::string refusal;
  };
  const std::string refused = "First enter lines 131 and 132 in Schedule 3.";
  const Case cases[] = {
      {"an amount without Schedule 3", "", "", "300", refused},
      {"a dollar without Schedule 3", "", "", "1", refused},
      {"0.00 without Schedule 3", "", "", "0.00", ""},
      {"0 without Schedule 3", "", "", "0", ""},
      {"emptied without Schedule 3", "", "", "", ""},
      {"an amount with line 131", "1,000", "", "300", ""},
      {"an amount with line 132", "", "-200", "300", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    put("S3", "line131", c.line131);
    put("S3", "line132", c.line132);
    EXPECT_EQ(type("T1212", "line6521", c.typed), c.refusal);
  }
}

// The form prints only with deferred benefits, whatever line 6521 holds.
TEST_F(T1212Test, NotPrintedWithoutDeferredBenefits) {
  T1_NEEDS("T1212", "S3");
  put("S3", "line131", "1,000");
  enter("T1212", "line6521", "300");
  EXPECT_EQ(printNum(), -1);
}

}  // namespace
}  // namespace qbl::t1test
