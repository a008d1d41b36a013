// Form "NL428MJ": the tail after the share (the credits against the tax, the
// low-income tax reduction as "NL428" computes it, the levy, the final line),
// the reduction left over passed between the returns of a couple, which
// settles however many rounds it takes in either edit order, and the claims
// only one of a couple makes, checked against the form the spouse files.
// The tax after the share (line 26) is stored as the common run would leave
// it, so each case works on round figures.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

constexpr const char* kForm = "NL428MJ";

// A Newfoundland and Labrador resident who allocates income among jurisdictions.
class NL428MJ : public Form428Test {
 protected:
  NL428MJ() : Form428Test("NL", 0.005) {}
  void open() override {
    province(code);
    enter("ID", "self_employ_province", "MJ");
  }
};

// The tax after the share, as the common run leaves it.
constexpr Step taxAfterShare(const char* amount, int ret = 0) { return store(kForm, "line26", amount, ret); }

const Case kCases[] = {
    // All income allocated to the province of residence (a share of 100 %,
    // read as 1): the tax of NL428.
    // 18,978 x 8.7 % = 1,651.09 less the basic credit 8,978 x 8.7 % = 781.09
    // leaves 870.00; the reduction of 812 leaves 58.00.
    {"all income allocated to the province",
     {wages("18978"), copiesOf("T2203", 1), typeIn("T2203", "column2_NL", "18978"), holds(kForm, "line19", 1),
      holds(kForm, "line9", 1651.09), holds(kForm, "lineD_1", 781.09), holds(kForm, "line26", 870),
      holds(kForm, "line59", 812), holds(kForm, "line62", 58), holds("NL428", "line86", 58),
      holds("T2203", "part5_line13", 58)}},

    // 60 % allocated here, 40 % to Ontario: the resident gets back the share
    // of the pension amount of 1,000 that the allocation took away,
    // 1,000 x 8.7 % = 87.00 x 40 % = 34.80.
    {"pension amount given back to a resident allocating 60 %",
     {wages("30000"), store("S1", "line314", "1000"), copiesOf("T2203", 1), typeIn("T2203", "column2_NL", "18000"),
      typeIn("T2203", "column2_ON", "12000"), holds(kForm, "line19", 0.6), holds(kForm, "line21_1", 1000),
      holds(kForm, "line21", 87), holds(kForm, "line24", 0.4), holds(kForm, "line25", 34.80)}},

    {"credits against the tax after the share",
     {taxAfterShare("2000"), holds(kForm, "line27", 2000),
      // Contributions above 1,150 take the most, 500.
      typeIn(kForm, "line6175", "1150.01"), holds(kForm, "line31", 500), holds(kForm, "line32", 1500),
      // The venture capital credits: 6190 and the unused amount.
      typeIn(kForm, "line6190", "300"), typeIn(kForm, "line38", "200"), holds(kForm, "line39", 500),
      holds(kForm, "line40", 1000), holds(kForm, "line42", 1000),
      // No income: the whole basic reduction of 812 comes off.
      holds(kForm, "line59", 812), holds(kForm, "line60", 188), holds(kForm, "line62", 188)}},

    {"a foreign tax credit above the tax leaves line 29 negative and line 32 at 0",
     {taxAfterShare("2000"), store(kForm, "line28", "2500"), holds(kForm, "line29", -500),
      holdsExactly(kForm, "line32", 0)}},

    // Family income 20,000: 812 - 16 % x (20,000 - 19,411) = 812 - 94.24 = 717.76.
    {"low-income reduction of a resident",
     {wages("20000"), taxAfterShare("1000"), holds(kForm, "line48", 20000), holds(kForm, "line55", 19411),
      holds(kForm, "line56", 589), holds(kForm, "line58", 94.24), holds(kForm, "line59", 717.76),
      holds(kForm, "line60", 282.24), holds(kForm, "line62", 282.24), holdsExactly(kForm, "line65", 0),
      // No basic claim: no reduction at all, and the single threshold.
      typeIn(kForm, "line6187", "0"), holdsExactly(kForm, "line53", 0), holdsExactly(kForm, "line59", 0),
      holds(kForm, "line62", 1000)}},

    // A reduction above the tax: 812 - 300 = 512 is left for the spouse.
    {"reduction left over",
     {wages("15000"), taxAfterShare("300"), holds(kForm, "line59", 812), holdsExactly(kForm, "line60", 0),
      holds(kForm, "line65", 512)}},

    {"no reduction and no levy outside the province",
     {wages("15000"), livesIn("ON"), taxAfterShare("1000"), holdsExactly(kForm, "line59_1", 0),
      holdsExactly(kForm, "line59", 0), holdsExactly(kForm, "line61", 0), holds(kForm, "line62", 1000)}},
};

using NL428MJCases = Cases<NL428MJ>;
TEST_P(NL428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NL428MJ, NL428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NL428MJ, RefusesTheOverLimitVentureCreditAndBothClaims) {
  EXPECT_EQ(type(kForm, "line6190", "75000"), "");
  EXPECT_EQ(type(kForm, "line6190", "75000.01"), "Line 6190 can't be greater than $75,000.");
  // On a single return the spouse's left-over part is entered, never with one's own claim.
  EXPECT_EQ(type(kForm, "line6186", "100"), "You can't claim both line 6186 and 6187.");
  EXPECT_EQ(type(kForm, "line6187", "0"), "");
  EXPECT_EQ(type(kForm, "line6186", "100"), "");
  EXPECT_EQ(type(kForm, "line6187", "812"), "You can't claim both line 6186 and 6187.");
}

// Both spouses file NL428MJ, where the basic reduction starts at 812 on each
// return; each tax after credits is 811.99 against a reduction of 812. The
// cent each leaves over lowers the other's tax, whose larger left-over part
// comes back: some 81,000 rounds until both taxes are 0 and each passes on
// its whole reduction.
class NLCouple : public NL428MJ {
 protected:
  void SetUp() override {
    NL428MJ::SetUp();
    enter("ID", "married", "X");
    joint();
    province("NL", 1);
    enter("ID", "self_employ_province", "MJ", 1);
    for (int ret : {0, 1}) {
      copies("T4", 1, ret);
      enter("T4", "box14", "15000", ret);
      put(kForm, "line26", "1000", ret);
    }
  }
  double at(const char* field, int ret) { return e->getNum(field, kForm, 0, ret); }
  void expectSettled() {
    for (int ret : {0, 1}) {
      SCOPED_TRACE(ret == 0 ? "taxpayer" : "spouse");
      EXPECT_DOUBLE_EQ(at("line40", ret), 811.99);
      EXPECT_DOUBLE_EQ(at("line59", ret), 812);
      EXPECT_EQ(at("line42", ret), 0);
      EXPECT_DOUBLE_EQ(at("line65", ret), at("line59", ret));
      EXPECT_EQ(at("line60", ret), 0);
      EXPECT_DOUBLE_EQ(at("line6186", ret), 812);
    }
    EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
    EXPECT_FALSE(e->propagationStopped());
    EXPECT_FALSE(e->calculationUnsettled());
  }
};

TEST_F(NLCouple, TheLeftOverReductionsSettleWhicheverReturnIsEditedLast) {
  for (const bool taxpayerFirst : {true, false}) {
    SCOPED_TRACE(taxpayerFirst ? "taxpayer first" : "spouse first");
    if (!taxpayerFirst) SetUp();
    // 1,000 less 188.01 of venture capital credit leaves 811.99.
    const int first = taxpayerFirst ? 0 : 1;
    enter(kForm, "line6190", "188.01", first);
    EXPECT_DOUBLE_EQ(at("line42", first), 811.99);
    EXPECT_DOUBLE_EQ(at("line65", first), 0.01);
    enter(kForm, "line6190", "188.01", 1 - first);
    expectSettled();
  }
}

TEST_F(NLCouple, ASpouseFilingTheResidentFormPassesOnlyItsTwinsLeftOver) {
  // The spouse files NL428: 15,000 x 8.7 % = 1,305 less the basic credit
  // 781.09 is 523.91 of tax, under the reduction of 812, so its line 89 is
  // 288.09. Line 6186 takes the spouse's NL428MJ line 65 all the same.
  enter("ID", "self_employ_province", "", 1);
  put("NL428", "line6187", "812", 1);
  EXPECT_NEAR(e->getNum("line89", "NL428", 0, 1), 288.09, 0.005);
  EXPECT_DOUBLE_EQ(at("line6186", 0), at("line65", 1));
  EXPECT_DOUBLE_EQ(at("line42", 0), std::max(0.0, at("line40", 0) - at("line6186", 0)));
  EXPECT_TRUE(platform.alerts.empty());
}

// The basic reduction is claimed once a couple, on whichever form each files.
TEST_F(NL428MJ, OneBasicReductionPerCoupleOnTheFormTheSpouseFiles) {
  joint();
  province("NL", 1);
  // Each tax absorbs its reduction: nothing is left over to the other.
  for (int ret : {0, 1}) {
    run({wages("30000", ret)});
    put(kForm, "line26", "1000", ret);
  }
  // The spouse's starts at 812 too; claimed again while the taxpayer, who
  // files NL428MJ, claims there, it is undone.
  EXPECT_EQ(e->getNum("line6187", kForm, 0, 1), 812);
  EXPECT_EQ(type(kForm, "line6187", "0", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type(kForm, "line6187", "812", 1), "");
  EXPECT_EQ(platform.alerts, std::vector<std::string>{"You cannot claim the credit since your spouse has claimed."});
  EXPECT_EQ(e->getNum("line6187", kForm, 0, 1), 0);
  // NL428 holds its starting 812: the claim typed there is a change from 0.
  EXPECT_EQ(type("NL428", "line6187", "0", 1), "");
  EXPECT_EQ(type("NL428", "line6187", "812", 1), "");
  EXPECT_EQ(platform.alerts.size(), 2u);
  EXPECT_EQ(e->getNum("line6187", "NL428", 0, 1), 0);
  // Once the taxpayer claims nothing on NL428MJ, the spouse may.
  platform.alerts.clear();
  enter(kForm, "line6187", "0");
  EXPECT_EQ(type("NL428", "line6187", "812", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(e->getNum("line6187", "NL428", 0, 1), 812);
}

}  // namespace
}  // namespace qbl::t1test
