// Form "SUM", pages 3 and 4: the Canada child benefit estimate and the
// provincial and territorial benefits, each case worked by hand from the
// benefit rules. The person's net income goes on T1 line 101 (employment
// income, which also counts as working income); the spouse's net income on
// "ID", as a preparer types it for a single return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl {
namespace {

struct Entry {
  const char* form;
  const char* field;
  const char* text;
  int ret = 0;
};

struct Expect {
  const char* field;
  double value;
};

struct Case {
  const char* name;
  std::vector<Entry> entries;
  std::vector<Expect> want;
};

class SumBenefitTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;

  void SetUp() override { fresh(); }
  // A new engine with the summary switched on in the person's return.
  void fresh() {
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    engine->startUp();
    engine->initDone = true;
    engine->tp(0).addForm("SUM");
  }
  FieldData* field(const char* form, const std::string& name, int ret = 0) {
    FieldData* f = engine->findField(name, form, 0, ret);
    if (!f) ADD_FAILURE() << form << " has no field " << name << " in return " << ret;
    return f;
  }
  void enter(const std::vector<Entry>& entries) {
    for (const Entry& in : entries) {
      FieldData* f = field(in.form, in.field, in.ret);
      if (!f) continue;
      const EntryResult r = engine->enterValue(*f, in.text);
      EXPECT_TRUE(r.accepted) << in.form << " " << in.field << ": " << r.message;
    }
  }
  double sum(const std::string& name, int ret = 0) {
    const FieldData* f = field("SUM", name, ret);
    return f ? f->numValue : -999999;
  }
  void run(const Case& c) {
    SCOPED_TRACE(c.name);
    fresh();
    enter(c.entries);
    for (const Expect& w : c.want) EXPECT_NEAR(sum(w.field), w.value, 0.001) << w.field;
  }
};

// ---------------------------------------------------------------- Canada child benefit

TEST_F(SumBenefitTest, CanadaChildBenefit) {
  const Case cases[] = {
      {"one child under 6 and one aged 6 to 17, family income 50,000",
       {{"SUM", "under6", "1"}, {"SUM", "6to17", "1"}, {"T1", "line101", "50000"}},
       {{"childNumber", 2}, {"subtotal1", 11800}, {"deduction_rate1", 0.135}, {"base_amount_deduction", 2700},
        {"base_amount_deduction1", 0}, {"net_basic_benefit", 9100}, {"total_CCB", 9100},
        {"monthly_CCB", 758.33}}},
      {"one child under 6, family income 100,000 (both reductions apply)",
       {{"SUM", "under6", "1"}, {"T1", "line101", "60000"}, {"ID", "spouse_net_income", "40000"}},
       {{"family_net_income1", 100000}, {"base_amount_deduction", 4900}, {"base_amount_deduction1", 1120},
        {"net_basic_benefit", 380}, {"monthly_CCB", 31.67}}},
      {"five children",
       {{"SUM", "under6", "2"}, {"SUM", "6to17", "3"}},
       {{"deduction_rate1", 0.23}, {"deduction_rate2", 0.095}, {"deduction_rate3", 0.057},
        {"subtotal1", 29000}, {"net_basic_benefit", 29000}}},
      {"three children",
       {{"SUM", "6to17", "3"}},
       {{"deduction_rate1", 0.19}, {"deduction_rate2", 0.08}, {"deduction_rate3", 0.057}}},
      {"income below 30,000: no reduction",
       {{"SUM", "6to17", "1"}, {"T1", "line101", "29000"}},
       {{"difference1", 0}, {"base_amount_deduction", 0}, {"net_basic_benefit", 5400}}},
      {"very high income: nothing, never below 0",
       {{"SUM", "under6", "1"}, {"T1", "line101", "500000"}},
       {{"net_basic_benefit", 0}, {"net_CDB", 0}, {"total_CCB", 0}, {"monthly_CCB", 0}}},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(SumBenefitTest, ChildDisabilityBenefit) {
  // A dependant on Schedule 5A for whom the disability amount is claimed.
  auto disabledChild = [this](int ret = 0) {
    Taxpayer& t = engine->tp(ret);
    t.addForm("S5A");
    const FormBase* s5a = t.form("S5A");
    ASSERT_NE(s5a, nullptr);
    FieldData* f = s5a->copy(s5a->copyCount() - 1)->field("disability_child");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(engine->enterValue(*f, "1").accepted);
  };

  enter({{"SUM", "under6", "1"}, {"T1", "line101", "80000"}});
  disabledChild();
  EXPECT_DOUBLE_EQ(sum("net_basic_benefit"), 6400 - 3500 - 480);
  EXPECT_DOUBLE_EQ(sum("total_CDB"), 2730);
  EXPECT_DOUBLE_EQ(sum("CDB_deduction"), 480);
  EXPECT_DOUBLE_EQ(sum("net_CDB"), 2250);
  EXPECT_DOUBLE_EQ(sum("total_CCB"), 4670);

  // No children entered: no base amount and no rate, so no reduction at all.
  fresh();
  enter({{"T1", "line101", "40000"}});
  disabledChild();
  EXPECT_DOUBLE_EQ(sum("base_amount3"), 0);
  EXPECT_DOUBLE_EQ(sum("deduction_rate3"), 0);
  EXPECT_DOUBLE_EQ(sum("net_CDB"), 2730);
  EXPECT_DOUBLE_EQ(sum("total_CCB"), 2730);
  EXPECT_DOUBLE_EQ(sum("monthly_CCB"), 227.50);

  // The spouse's disabled children count in a joint return only.
  fresh();
  enter({{"SUM", "under6", "2"}});
  disabledChild(1);
  EXPECT_DOUBLE_EQ(sum("total_CDB"), 0);
  engine->addSpouseReturn();
  EXPECT_DOUBLE_EQ(sum("disability_child_spouse"), 1);
  EXPECT_DOUBLE_EQ(sum("total_CDB"), 2730);
  disabledChild(0);
  EXPECT_DOUBLE_EQ(sum("total_CDB"), 2 * 2730);
}

// ---------------------------------------------------------------- working income and income tests

TEST_F(SumBenefitTest, WorkingIncomeAndIncomeTests) {
  const Case cases[] = {
      {"Alberta, working income 20,000",
       {{"ID", "dec31_province", "AB"}, {"T1", "line101", "20000"}},
       {{"family_working_income", 20000}, {"working_base_amount", 2760}, {"working_difference", 17240},
        {"working_rate", 0.08}}},
      {"New Brunswick, working income 3,000",
       {{"ID", "dec31_province", "NB"}, {"T1", "line101", "3000"}},
       {{"working_difference", 0}, {"working_rate", 0.04}}},
      {"Ontario, no children",
       {{"ID", "dec31_province", "ON"}, {"T1", "line101", "25000"}},
       {{"working_difference", 25000}, {"working_rate", 0}, {"deduction_rate4", 0.006667},
        {"base_amount4", 201037}}},
      {"Ontario, three children",
       {{"ID", "dec31_province", "ON"}, {"SUM", "6to17", "3"}},
       {{"deduction_rate4", 0.006667}}},
      {"Saskatchewan: the first test stops at 5,000",
       {{"ID", "dec31_province", "SK"}, {"T1", "line101", "30000"}, {"SUM", "6to17", "1"}},
       {{"difference4", 5000}, {"difference5", 30000 - 20921}, {"deduction_rate5", 0.05}}},
      {"Northwest Territories, no children",
       {{"ID", "dec31_province", "NT"}, {"T1", "line101", "40000"}},
       {{"difference5", 10000}, {"deduction_rate5", 0}}},
      {"British Columbia, one child",
       {{"ID", "dec31_province", "BC"}, {"SUM", "under6", "1"}},
       {{"deduction_rate4", 0.09}, {"deduction_rate5", 0.06}, {"base_amount5", 21480}}},
      {"Quebec has no tests",
       {{"ID", "dec31_province", "QC"}, {"T1", "line101", "50000"}, {"SUM", "under6", "2"}},
       {{"base_amount4", 0}, {"deduction_rate4", 0}, {"difference4", 50000}, {"deduction_rate5", 0}}},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(SumBenefitTest, WorkingIncomeOfTheFamily) {
  engine->addSpouseReturn();
  enter({{"T1", "line101", "12000", 1}, {"T1", "line104", "500", 1}});
  EXPECT_DOUBLE_EQ(sum("spouse_working_income"), 12500);
  EXPECT_DOUBLE_EQ(sum("family_working_income"), 12500);
  enter({{"T1", "line101", "8000", 0}});
  EXPECT_DOUBLE_EQ(sum("family_working_income"), 20500);
  // A person's own working income below 0 counts as 0.
  engine->setFieldValue("-9000", "line101", "T1", 0, 0);
  EXPECT_DOUBLE_EQ(sum("family_working_income"), 12500);
}

// ---------------------------------------------------------------- provincial benefits

TEST_F(SumBenefitTest, ProvincialAndTerritorialBenefits) {
  const Case cases[] = {
      {"Ontario, two children, family income 30,000",
       {{"ID", "dec31_province", "ON"}, {"SUM", "under6", "2"}, {"T1", "line101", "30000"}},
       {{"total_OCB", 229.66}, {"OCB_deduction", 0}, {"monthly_OCB", 229.66},
        // Other provinces' blocks: full amounts, no reduction tied to Ontario.
        {"total_YCB", 1640}, {"YCB_deduction", 0}, {"net_YCB", 1640}, {"net_NSCB", 625 + 825},
        {"total_NLCB", 386 + 796}}},
      {"Ontario, two children, family income 250,000",
       {{"ID", "dec31_province", "ON"}, {"SUM", "under6", "2"}, {"T1", "line101", "250000"}},
       {{"OCB_deduction", 326.44}, {"net_OCB", 0}, {"monthly_OCB", 0}}},
      {"Yukon, one child, family income 45,000",
       {{"ID", "dec31_province", "YT"}, {"SUM", "6to17", "1"}, {"T1", "line101", "45000"}},
       {{"total_YCB", 820}, {"YCB_deduction", 250}, {"net_YCB", 570}, {"monthly_YCB", 47.50}}},
      {"Newfoundland and Labrador, two children, 3,000 above the threshold",
       {{"ID", "dec31_province", "NL"}, {"SUM", "6to17", "2"}, {"T1", "line101", "20397"}},
       {{"difference4", 3000}, {"net_NLCB_child1", 233.90}, {"net_NLCB_child2", 482.50},
        {"net_NLCB_child3", 0}, {"total_NLCB", 716.40}, {"monthly_NLCB", 59.70}}},
      {"Newfoundland and Labrador, five children",
       {{"ID", "dec31_province", "NL"}, {"SUM", "6to17", "5"}, {"T1", "line101", "18397"}},
       // 1,000 above: each rank less its rate; further children 2 x 1,708 less 1,000 x 28.60 %.
       {{"NLCB_addChild", 3416}, {"net_NLCB_child3", 1236 - 162.20}, {"net_NLCB_addChild", 3416 - 286}}},
      {"Northwest Territories, one child under 6 and one aged 6 to 17, family income 40,000",
       {{"ID", "dec31_province", "NT"}, {"SUM", "under6", "1"}, {"SUM", "6to17", "1"},
        {"T1", "line101", "40000"}},
       {{"NWTCB_subtotal", 1467}, {"deduction_rate5", 0.02934}, {"NWTCB_2", 293.40}, {"total_NWTCB", 1173.60},
        {"monthly_NWTCB", 97.80}}},
      {"Northwest Territories, six children under 6",
       {{"ID", "dec31_province", "NT"}, {"SUM", "under6", "6"}},
       {{"NWTCB_under6", 2445 + 2 * 367}, {"NWTCB_6to17", 0}}},
      {"Nunavut, one child, working income 10,000, 5,000 above the threshold",
       {{"ID", "dec31_province", "NU"}, {"SUM", "under6", "1"}, {"T1", "line101", "10000"},
        {"ID", "spouse_net_income", "15921"}},
       {{"basic_NUCB", 330}, {"TWS_lineB", 275}, {"TWS_lineD", 10000}, {"TWS_lineE", 150}, {"TWS", 125},
        {"total_NUCB", 455}, {"monthly_NUCB", 37.92}}},
      {"Alberta, two children, working income 30,000, family income 35,500",
       {{"ID", "dec31_province", "AB"}, {"SUM", "under6", "2"}, {"T1", "line101", "30000"},
        {"ID", "spouse_net_income", "5500"}},
       {{"total_ACB", 1671}, {"ACB_deduction", 1050}, {"net_ACB", 621}, {"ACB_payment", 155.25},
        {"AFETC_maximum", 2179.20}, {"AFETC_allowable", 1476}, {"AFETC_deduction", 0}, {"AFETC_payment", 738}}},
      {"Alberta, four children, large working income",
       {{"ID", "dec31_province", "AB"}, {"SUM", "6to17", "4"}, {"T1", "line101", "40000"}},
       {{"total_AFETC", 2038}, {"AFETC_allowable", 2012}, {"AFETC_payment", 1006}}},
      {"New Brunswick, working income and family income 20,000, no children",
       {{"ID", "dec31_province", "NB"}, {"T1", "line101", "20000"}},
       {{"total_NBWIS", 650}, {"NBWIS_deduction", 0}, {"net_NBWIS", 280}, {"total_NBCTB", 0},
        {"total_CTB_WIS", 280}, {"monthly_CTB_WIS", 23.33}}},
      {"New Brunswick, one child, family income 30,000",
       {{"ID", "dec31_province", "NB"}, {"SUM", "6to17", "1"}, {"T1", "line101", "30000"}},
       // 250 less 2.5 % of 10,000; supplement 1,050 less 4 % of 9,079, at most 280.
       {{"NBCTB_deduction", 250}, {"net_NBCTB", 0}, {"NBWIS_deduction", 363.16}, {"net_NBWIS", 280},
        {"total_CTB_WIS", 280}}},
      {"Nova Scotia, three children, family income 20,000",
       {{"ID", "dec31_province", "NS"}, {"SUM", "6to17", "3"}, {"T1", "line101", "20000"}},
       {{"total_NSCB", 2350}, {"NSCB_rate", 0.2937}, {"NSCB_deduction", 587.40}, {"net_NSCB", 1762.60},
        {"monthly_NSCB", 146.88}}},
      {"British Columbia, two children, family income 25,500",
       {{"ID", "dec31_province", "BC"}, {"SUM", "under6", "2"}, {"T1", "line101", "25500"}},
       {{"total_BCBFB", 2664}, {"BCBFB_deduction", 900}, {"BCBFB_allowable", 1764}, {"net_BCBFB", 1764}}},
      {"British Columbia, supplement received",
       {{"ID", "dec31_province", "BC"}, {"SUM", "under6", "2"}, {"T1", "line101", "25500"},
        {"SUM", "NCBS", "1000"}},
       {{"BCBFB_allowable", 1764}, {"net_BCBFB", 764}}},
      {"no children",
       {{"ID", "dec31_province", "AB"}, {"T1", "line101", "30000"}},
       {{"net_ACB", 0}, {"total_AFETC", 0}, {"net_AFETC", 0}, {"net_BCBFB", 0}, {"total_NLCB", 0},
        {"total_NWTCB", 0}, {"total_NUCB", 0}, {"net_NSCB", 0}, {"net_OCB", 0}, {"net_YCB", 0},
        {"TWS_lineD", 10000}, {"AFETC_maximum", 2179.20}}},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(SumBenefitTest, MovingToAnotherProvinceRecomputes) {
  enter({{"ID", "dec31_province", "YT"}, {"SUM", "6to17", "1"}, {"T1", "line101", "45000"}});
  EXPECT_DOUBLE_EQ(sum("net_YCB"), 570);
  enter({{"ID", "dec31_province", "ON"}});
  EXPECT_DOUBLE_EQ(sum("YCB_deduction"), 0);
  EXPECT_DOUBLE_EQ(sum("net_YCB"), 820);
  EXPECT_DOUBLE_EQ(sum("base_amount4"), 201037);
}

}  // namespace
}  // namespace qbl
