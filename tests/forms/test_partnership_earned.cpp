// The earned income of the partnership slips ("T5013", "T5013_", "T5013A_"):
// each copy adds its five kinds of self-employment income, and the family
// summary's working income takes it, losses included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl {
namespace {

class PartnershipEarnedTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    e->tp(0).addForm("SUM");
  }
  void enter(const char* form, const char* field, const char* text, int copy = 0) {
    FieldData* f = e->findField(field, form, copy, 0);
    ASSERT_NE(f, nullptr) << form << " " << field;
    const EntryResult r = e->enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << form << " " << field << ": " << r.message;
  }
  // A coded row of the slip: its boxes are built from these.
  void row(int i, const char* box, const char* amount, int copy = 0) {
    const std::string n = "add_box" + std::to_string(i);
    enter("T5013", (n + "_num").c_str(), box, copy);
    enter("T5013", (n + "_amount").c_str(), amount, copy);
  }
  double num(const char* form, const char* field, int copy = 0) { return e->getNum(field, form, copy, 0); }
};

TEST_F(PartnershipEarnedTest, EachSlipAddsItsFiveKindsOfIncome) {
  e->tp(0).addForm("T5013");
  row(1, "116", "4000");   // business
  row(2, "120", "1500");   // professional
  row(3, "124", "-500");   // farming loss
  row(4, "110", "9000");   // rental: not earned income
  EXPECT_DOUBLE_EQ(num("T5013", "earnedIncome"), 5000);

  e->tp(0).addForm("T5013_");
  enter("T5013_", "box39", "1200");  // commission
  enter("T5013_", "box43", "300");   // fishing
  EXPECT_DOUBLE_EQ(num("T5013_", "earnedIncome"), 1500);

  e->tp(0).addForm("T5013A_");
  enter("T5013A_", "box35", "250");
  EXPECT_DOUBLE_EQ(num("T5013A_", "earnedIncome"), 250);
}

TEST_F(PartnershipEarnedTest, TheFamilySummaryCountsItAsWorkingIncome) {
  enter("T1", "line101", "10000");
  EXPECT_DOUBLE_EQ(num("SUM", "family_working_income"), 10000);
  e->tp(0).addForm("T5013");
  row(1, "116", "4000");
  EXPECT_DOUBLE_EQ(num("SUM", "family_working_income"), 14000);
  // A second slip of the same kind: every copy counts.
  e->tp(0).addForm("T5013");
  row(1, "122", "-1000", 1);
  EXPECT_DOUBLE_EQ(num("SUM", "family_working_income"), 13000);
}

}  // namespace
}  // namespace qbl
