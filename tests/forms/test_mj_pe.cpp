// Form "PE428MJ": the Prince Edward Island tax of income allocated among
// jurisdictions. The whole taxable income on the island's three brackets and
// its share of the tax after its credits; the surtax and the low-income tax
// reduction at the share, with the part of the spouse's reduction the
// spouse's tax leaves; the one basic reduction per couple, whichever form
// the spouse files; the refusals of the entered claims; and the couple's
// figures settling in either order of editing. Amounts are worked out by
// hand.
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class PE428MJ : public Form428MJTest {
 protected:
  PE428MJ() : Form428MJTest("PE", 0.005) {}
};

constexpr const char* kForm = "PE428MJ";

Case bracket(const char* income, double tax, int column) { return bracketMJ(kForm, 3, income, tax, column); }

// Married with a spouse's income typed, born 1952 or earlier as the spouse
// is, two children: 350 + 250 + 350 + 250 + 600 = 1,800, less 5 % of the
// family income over 17,000.
std::vector<Step> claims(const char* familyIncome) {
  return {typeIn("ID", "married", "X"),          typeIn("ID", "spouse_net_income", "5000"),
          typeIn("ID", "spouse_DOB_year", "1952"), store("WS", "line301_line1", "7225"),
          typeIn(kForm, "line6099", "2"),          store(kForm, "line42", familyIncome),
          holds(kForm, "line6339", 350),           holds(kForm, "line6336", 250),
          holds(kForm, "line6340", 350),           holds(kForm, "line6337", 250),
          holds(kForm, "line6341", 0),             holds(kForm, "line6099_1", 600),
          holds(kForm, "line50", 1800)};
}

const Case kCases[] = {
    bracket("31984", 3134.432, 1),
    bracket("31984.01", 3134.00138, 2),
    bracket("63969", 7547.93, 2),
    bracket("100000", 13565.177, 3),

    // 13,000 of tax before the share: 10 % of 500 is 50, 20 at a 40 % share.
    {"surtax at the share",
     {store(kForm, "line19", "40"), store(kForm, "line18", "12500"), holdsExactly(kForm, "line32", 0),
      store(kForm, "line18", "13000"), holds(kForm, "line30", 500), holds(kForm, "line32", 50),
      holds(kForm, "line33", 0.40), holds(kForm, "line34", 20)}},

    {"the reduction on 20,000",
     claims("20000") + std::vector<Step>{holds(kForm, "line55", 150), holds(kForm, "line56", 1650)}},
    {"the reduction at the share",
     claims("17000") + std::vector<Step>{store(kForm, "line19", "40"), holds(kForm, "line56", 1800),
                                         holds(kForm, "line57", 1800), holds(kForm, "line58", 0.40),
                                         holds(kForm, "line59", 720)}},
    {"no reduction past 53,000", claims("53000") + std::vector<Step>{holdsExactly(kForm, "line56", 0)}},
    {"no basic claim, no other",
     claims("17000") + std::vector<Step>{typeIn(kForm, "line6339", "0"), holdsExactly(kForm, "line6336", 0),
                                         holdsExactly(kForm, "line6340", 0), holdsExactly(kForm, "line6337", 0),
                                         holdsExactly(kForm, "line6341", 0), holdsExactly(kForm, "line6099_1", 0)}},
    {"a spouse born in 1953",
     claims("17000") + std::vector<Step>{typeIn("ID", "spouse_DOB_year", "1953"), holdsExactly(kForm, "line6337", 0)}},

    // Taxable income wholly the island's, less the basic personal amount
    // of 8,160 at 9.8 % (799.68, T2203), then the basic reduction of 350.
    // 18,000: 1,764 - 799.68 = 964.32 and 614.32 after the reduction.
    // 10,000: 980 - 799.68 = 180.32; the reduction leaves 169.68 over.
    {"tax after the reduction and what is left over",
     {taxable("18000"), store(kForm, "line19", "100"), holds(kForm, "lineD_1", 799.68), holds(kForm, "line43", 964.32),
      holds(kForm, "line59", 350), holds(kForm, "line60", 614.32), holds(kForm, "line69", 614.32),
      holdsExactly(kForm, "line73", 0), taxable("10000"), holds(kForm, "line43", 180.32),
      holdsExactly(kForm, "line60", 0), holds(kForm, "line73", 169.68)}},

    {"credits after the reduction",
     {taxable("50000"), store(kForm, "line19", "100"),
      // 3,134 + 18,016 x 13.8 % = 5,620.208, less 799.68 and the reduction of 350.
      holds(kForm, "line60", 4470.528), typeIn(kForm, "line6338", "1151"), holds(kForm, "line64", 500),
      typeIn(kForm, "line6350", "5000"), typeIn(kForm, "line67", "3000"), holds(kForm, "line68", 7000),
      holdsExactly(kForm, "line69", 0), typeIn(kForm, "line6350", "2000"), typeIn(kForm, "line67", "1000"),
      holds(kForm, "line68", 3000), holds(kForm, "line69", 970.528)}},

    {"residence-only lines",
     {copiesOf("T2036", 1), store("T2036", "amountCountry0", "70"), store("S1", "line362", "3000"),
      holds(kForm, "line61", 70), holds(kForm, "line6351", 500), livesIn("ON"), holdsExactly(kForm, "line61", 0),
      holdsExactly(kForm, "line6351", 0)}},

    {"young children's months",
     {typeIn(kForm, "child1_months", "12"), typeIn(kForm, "child2_months", "5"),
      holds(kForm, "total_children_months", 17)}},
};

using PE428MJCases = Cases<PE428MJ>;
TEST_P(PE428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(PE428MJ, PE428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(PE428MJ, EnteredClaimsAreRefusedTogether) {
  EXPECT_EQ(type(kForm, "line6342", "100"), "You can't claim both line 6339 and 6342.");
  enter(kForm, "line6339", "0");
  EXPECT_EQ(type(kForm, "line6342", "100"), "You must be married or living common law to claim the credit. (form ID)");
  enter("ID", "married", "X");
  EXPECT_EQ(type(kForm, "line6342", "100"), "");
  EXPECT_EQ(type(kForm, "line6339", "350"), "You can't claim both line 6339 and 6342.");
}

TEST_F(PE428MJ, OneBasicReductionPerCoupleWhicheverFormTheSpouseFiles) {
  joint();
  province("PE", 1);
  // Each one's tax takes the whole reduction: nothing is left over.
  for (int ret : {0, 1}) {
    put(kForm, "line19", "100", ret);
    put("T1", "line260", "50000", ret);
  }
  for (int ret : {0, 1}) EXPECT_DOUBLE_EQ(e->getNum("line6342", kForm, 0, ret), 0);
  enter(kForm, "line6339", "0");
  enter(kForm, "line6339", "350");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You cannot claim the credit since your spouse has claimed.");
  EXPECT_DOUBLE_EQ(e->getNum("line6339", kForm), 0);

  platform.alerts.clear();
  enter("ID", "self_employ_province", "MJ", 1);
  enter(kForm, "line6339", "0", 1);
  enter(kForm, "line6339", "350");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_DOUBLE_EQ(e->getNum("line6339", kForm), 350);
}

// Each return takes as its line 6342 the part of the other's reduction that
// the other's tax leaves (line 73). Both returns keep the basic personal
// amount (799.68 of credit). The taxpayer's 12,000 of taxable income are
// taxed 1,176 - 799.68 = 376.32; the reductions of 350 + 350 leave 323.68
// for the spouse, whose 40,000 are taxed 4,240.208 - 799.68 = 3,440.528 and
// leave nothing back. The spouse's reduction is then 1,023.68 and the tax
// 2,416.848, whichever return is edited first.
TEST_F(PE428MJ, TheCouplesLeftOverReductionsSettleInEitherOrder) {
  for (const bool taxpayerFirst : {true, false}) {
    SCOPED_TRACE(taxpayerFirst ? "taxpayer first" : "spouse first");
    fresh();
    for (int ret : {0, 1}) {
      province("PE", ret);
      enter("ID", "married", "X", ret);
    }
    joint();
    for (int ret : {0, 1}) {
      enter("ID", "self_employ_province", "MJ", ret);
      put(kForm, "line19", "100", ret);
    }
    const std::vector<std::pair<int, const char*>> edits = {{0, "12000"}, {1, "40000"}};
    for (std::size_t i = 0; i < edits.size(); ++i) {
      const auto& [ret, income] = edits[taxpayerFirst ? i : edits.size() - 1 - i];
      put("T1", "line260", income, ret);
    }
    run({holds(kForm, "line43", 376.32), holds(kForm, "line56", 700), holds(kForm, "line73", 323.68),
         holdsExactly(kForm, "line6342", 0), holds(kForm, "line69", 0), holds(kForm, "line43", 3440.528, 1),
         holds(kForm, "line6342", 323.68, 1), holds(kForm, "line57", 1023.68, 1), holdsExactly(kForm, "line73", 0, 1),
         holds(kForm, "line69", 2416.848, 1)});
    EXPECT_TRUE(platform.alerts.empty());
    EXPECT_FALSE(e->propagationStopped());
    EXPECT_FALSE(e->calculationUnsettled());
  }
}

TEST_F(PE428MJ, PrintedOnlyWithIncomeAllocatedToTheIsland) {
  EXPECT_EQ(printNum(kForm), -1);
  put("T2203", "line5211", "20000");
  EXPECT_EQ(printNum(kForm), 0);
}

}  // namespace
}  // namespace qbl::t1test
