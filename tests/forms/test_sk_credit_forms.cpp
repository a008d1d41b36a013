// The Saskatchewan graduate tuition credit (RC360) and the employee's tools
// credit (T1284): the credit held to SK428 line 68, when each prints, the
// maintenance credit refused or cleared with the trade entry credit or a "no"
// in part 4, and the exclusive yes/no boxes.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

constexpr const char* kNoMaintenance =
    "If you claimed the one-time trade entry credit in Part 3 or if you answer no to question A or B in this "
    "part,\nyou cannot claim the annual maintenance credit.";

class SKCreditFormsTest : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("SK");
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
  std::string text(std::string_view form, std::string_view field) { return fieldOf(form, field)->value; }
};

// Program 1: 4,000 with a maximum rebate of 3,000 gives 3,000; 10 % is 300.
TEST_F(SKCreditFormsTest, GraduateTuitionCredit) {
  struct Row {
    const char* tax;
    double line10, line13;
  };
  const Row rows[] = {{"1000", 300, 0}, {"120", 120, 180}, {"0", 0, 300}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tax);
    fresh();
    province("SK");
    put("SK428", "line68", r.tax);
    enter("RC360", "line5970", "1");
    enter("RC360", "line5971", "4000");
    enter("RC360", "line5972", "3000");
    checkAll({{"RC360", "line2", 3000}, {"RC360", "line5", 3000}, {"RC360", "line7", 300}, {"RC360", "line8", 300},
              {"RC360", "line9", std::stod(r.tax)}, {"RC360", "line10", r.line10}, {"RC360", "line13", r.line13},
              {"SK428", "line6364", r.line10}});
    EXPECT_EQ(printNum("RC360"), 0);
    // Printed in any province.
    province("ON");
    EXPECT_EQ(printNum("RC360"), 0);
  }
}

TEST_F(SKCreditFormsTest, GraduateTuitionRows) {
  put("SK428", "line68", "10000");
  enter("RC360", "line5974", "5000");  // no maximum rebate: the row gives 0
  enter("RC360", "line5977", "8000");
  enter("RC360", "line5978", "6400");
  enter("RC360", "line1", "100");
  checkAll({{"RC360", "line3", 0}, {"RC360", "line4", 6400}, {"RC360", "line8", 740}, {"RC360", "line10", 740}});
  // Under multiple jurisdictions the form still reads SK428 line 68.
  put("SK428MJ", "line9", "1");
  enter("ID", "self_employ_province", "MJ");
  checkAll({{"RC360", "line9", 10000}, {"SK428MJ", "line6364", 740}});
}

TEST_F(SKCreditFormsTest, ToolsCreditPrintsOnceBuiltInSaskatchewan) {
  EXPECT_EQ(printNum("T1284"), -1);
  e->tp(0).addForm("T1284");
  EXPECT_EQ(printNum("T1284"), -1);
  enter("T1284", "line2", "500");
  EXPECT_EQ(printNum("T1284"), 0);
  province("AB");
  EXPECT_EQ(printNum("T1284"), -1);
}

TEST_F(SKCreditFormsTest, MaintenanceCreditRefusedOrCleared) {
  e->tp(0).addForm("T1284");
  EXPECT_EQ(type("T1284", "line2", "500"), "");
  // The trade entry credit clears the maintenance credit.
  enter("T1284", "line1", "300");
  EXPECT_DOUBLE_EQ(e->getNum("line2", "T1284"), 0);
  EXPECT_EQ(type("T1284", "line2", "500"), kNoMaintenance);
  EXPECT_EQ(type("T1284", "line2", "0"), "");
  // Emptying line 1 leaves line 2 at 0; it can be typed again.
  enter("T1284", "line1", "");
  EXPECT_DOUBLE_EQ(e->getNum("line2", "T1284"), 0);
  EXPECT_EQ(type("T1284", "line2", "500"), "");

  // Yes clears no and leaves the credit; no clears yes and the credit.
  enter("T1284", "part4A_yes", "X");
  EXPECT_DOUBLE_EQ(e->getNum("line2", "T1284"), 500);
  enter("T1284", "part4A_no", "X");
  EXPECT_EQ(text("T1284", "part4A_yes"), "");
  EXPECT_DOUBLE_EQ(e->getNum("line2", "T1284"), 0);
  EXPECT_EQ(type("T1284", "line2", "500"), kNoMaintenance);
  enter("T1284", "part4A_yes", "X");
  EXPECT_EQ(text("T1284", "part4A_no"), "");
  EXPECT_EQ(type("T1284", "line2", "500"), "");
  enter("T1284", "part4B_no", "X");
  EXPECT_DOUBLE_EQ(e->getNum("line2", "T1284"), 0);
  // The other pairs are exclusive too.
  enter("T1284", "part6C_no", "X");
  enter("T1284", "part6C_yes", "X");
  EXPECT_EQ(text("T1284", "part6C_no"), "");
}

}  // namespace
}  // namespace qbl::t1test
