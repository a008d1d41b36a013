// Both returns' interview trees as the engine builds them and reaches them by name.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Starts an engine on the source data with a headless platform and checks the page and flag trees
// it holds for each of the two returns. Clearing a flag also clears those below it, while setting
// one leaves them alone, and clearForms resets marks in the linked pages only. The platform is
// declared before the engine, which holds a pointer to it, so the engine is destroyed first.
struct Returns : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
  }
};

TEST_F(Returns, EachPersonHasTheWholePageAndFlagTrees) {
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const Taxpayer& t = e->tp(r);
    EXPECT_EQ(t.interviewPages.children.size(), 29u);
    EXPECT_EQ(t.interviewFlagsTree.children.size(), 154u);
    ASSERT_NE(e->tp(r).interviewFlags("CapitalGift"), nullptr);
    ASSERT_NE(e->tp(r).interviewFlags("ONFund"), nullptr);
  }
  // Different addresses show that the two returns do not share page nodes.
  EXPECT_NE(e->tp(0).interviewPages.findPage2("I3mn022"), e->tp(1).interviewPages.findPage2("I3mn022"));
}

TEST_F(Returns, ClearingAFlagClearsTheFlagsBelowIt) {
  for (const char* name : {"Investment", "CapitalGains", "Qualified", "CapitalGift", "Stock", "CapitalReserve",
                           "principalResidence"})
    e->setFlagChild(0, name, true);
  e->setFlagChild(0, "Investment", false);
  // The suffix "_1" names return 0, the one whose flags were set above.
  for (const char* name : {"CapitalGains", "Qualified", "CapitalGift", "Stock", "CapitalReserve", "principalResidence"})
    EXPECT_FALSE(e->getFlag(std::string(name) + "_1")) << name;
  e->setFlagChild(0, "Stock", true);
  e->setFlagChild(0, "Investment", true);
  // Setting Investment again must not touch Stock, which was set while its parent was off.
  EXPECT_TRUE(e->getFlag("Stock_1"));
  e->setFlagChild(0, "supportPayments", true);
  EXPECT_FALSE(e->getFlag("supportPayment_1"));
  e->setFlagChild(0, "Rental", true);
  // Setting a flag in return 0 leaves the same flag of return 1 unset.
  EXPECT_FALSE(e->tp(1).interviewFlags("Rental")->flag);
}

TEST_F(Returns, ANewReturnClearsTheVisitedPagesOfTheLinkedProvince) {
  InterviewPages& pages = e->tp(0).interviewPages;
  ASSERT_TRUE(pages.linkProvince("ON"));
  pages.findPage2("I4mn43ON")->showed = true;
  // AB is not the linked province, so this mark survives clearForms while the Ontario one is
  // cleared.
  pages.provinceTopic("AB")->findPage2("I4mn42AB")->showed = true;
  e->tp(0).interviewFlags("spouse_together")->disabled = true;
  e->clearForms();
  EXPECT_FALSE(pages.findPage2("I4mn43ON")->showed);
  EXPECT_TRUE(pages.provinceTopic("AB")->findPage2("I4mn42AB")->showed);
  EXPECT_FALSE(e->tp(0).interviewFlags("spouse_together")->disabled);
}

}  // namespace
}  // namespace qbl
