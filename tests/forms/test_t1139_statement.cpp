// The two child forms on the program's own business statement: a fiscal
// period reconciled on "T1139" reaches the return's line 135, and a further
// vehicle on "MOTOR" reaches the statement's motor vehicle expenses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Starts a real engine on a headless platform with a T2125 in place, then ticks a box there and
// follows the figures between forms. Ticking raises an alert that the child form is added, and the
// child's result comes back into fields of T2125. Blanking the box must take that result out
// again, so both tests end by undoing their own tick.
class ChildFormsOnTheStatement : public ::testing::Test {
 protected:
  // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
  // order, so the engine goes first.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    e->tp(0).addForm("T2125");
  }
  void enter(std::string_view form, std::string_view field, std::string_view text) {
    FieldData* f = e->findField(field, form, 0, 0);
    // A fatal assertion returns from this helper only; the calling test carries on with its next
    // entry.
    ASSERT_NE(f, nullptr) << form << " " << field;
    const EntryResult r = e->enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << form << " " << field << ": " << r.message;
  }
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form, 0, 0); }
};

TEST_F(ChildFormsOnTheStatement, AReconciledPeriodReachesLine135) {
  enter("T2125", "part1", "X");
  enter("T2125", "line_A", "36500");
  enter("T2125", "fiscal_from_year", "2016");
  enter("T2125", "fiscal_from_month", "10");
  enter("T2125", "fiscal_from_day", "1");
  enter("T2125", "fiscal_to_year", "2017");
  enter("T2125", "fiscal_to_month", "9");
  enter("T2125", "fiscal_to_day", "30");
  ASSERT_DOUBLE_EQ(num("T2125", "line9946"), 36500);
  enter("T2125", "reconciliation", "X");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Child form T1139 is added.");
  // October 1 to December 31 is 92 days. The 365-day period earns 36,500, or 100 a day, so line G
  // is 36,500 + 92 x 100 = 45,700.
  EXPECT_DOUBLE_EQ(num("T1139", "curr_lineC"), 92);
  EXPECT_DOUBLE_EQ(num("T1139", "business_lineG"), 45700);
  EXPECT_DOUBLE_EQ(num("T2125", "T1139_lineG"), 45700);
  EXPECT_DOUBLE_EQ(num("T2125", "line135"), 45700);
  EXPECT_DOUBLE_EQ(num("T1", "line135"), 45700);

  enter("T2125", "reconciliation", "");
  EXPECT_DOUBLE_EQ(num("T1", "line135"), 36500);
}

TEST_F(ChildFormsOnTheStatement, AFurtherVehicleReachesTheMotorVehicleExpenses) {
  enter("T2125", "motor", "X");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Child form MOTOR is added.");
  enter("MOTOR", "chartA_line1", "8000");
  enter("MOTOR", "chartA_line2", "10000");
  enter("MOTOR", "chartA_line3", "5000");
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense"), 4000);
  EXPECT_DOUBLE_EQ(num("T2125", "line9281"), 4000);
  enter("T2125", "motor", "");
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "line9281"), 0);
}

}  // namespace
}  // namespace qbl
