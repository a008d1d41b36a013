// Form "NB428MJ": the tail after the share (the foreign tax credit taken off,
// the low-income tax reduction as "NB428" computes it for a resident, the
// political contribution credit, the capped venture credit), the reduction
// left over passed between the returns of a couple, which settles however
// many rounds it takes in either edit order, and the one-per-couple claim
// checked against the form the spouse files. The tax after the share (line
// 26) is stored as the common run would leave it, so each case works on
// round figures.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

constexpr const char* kForm = "NB428MJ";

// A New Brunswick resident who allocates income among jurisdictions.
class NB428MJ : public Form428Test {
 protected:
  NB428MJ() : Form428Test("NB", 0.005) {}
  void open() override {
    province(code);
    enter("ID", "self_employ_province", "MJ");
  }
};

constexpr Step taxAfterShare(const char* amount, int ret = 0) { return store(kForm, "line26", amount, ret); }

// A couple's adjusted family net income of 30,000 (25,000 of wages, the
// spouse's 5,000) with the spouse amount claimed: reductions 641 + 641, less
// 3 % x (30,000 - 16,513) = 404.61, leave 877.39.
std::vector<Step> coupleOf30000() {
  return {wages("25000"), typeIn("ID", "married", "X"), typeIn("ID", "spouse_net_income", "5000"),
          typeIn("S1", "claim303", "X")};
}

const Case kCases[] = {
    // All income allocated to the province of residence (a share of 100 %,
    // read as 1): the tax of NB428.
    // 30,000 x 9.68 % = 2,904 less the basic credit 9,895 x 9.68 % = 957.84
    // leaves 1,946.16; the reduction 641 - 3 % x (30,000 - 16,513) = 236.39
    // leaves 1,709.77.
    {"all income allocated to the province",
     {wages("30000"), copiesOf("T2203", 1), typeIn("T2203", "column2_NB", "30000"), holds(kForm, "line19", 1),
      holds(kForm, "line9", 2904), holds(kForm, "lineD_1", 957.84), holds(kForm, "line26", 1946.16),
      holds(kForm, "line48", 236.39), holds(kForm, "line57", 1709.77), holds("NB428", "line76", 1709.77),
      holds("T2203", "part5_line13", 1709.77)}},

    // 60 % allocated here, 40 % to Ontario: the resident gets back the share
    // of the pension amount of 1,000 that the allocation took away,
    // 1,000 x 9.68 % = 96.80 x 40 % = 38.72.
    {"pension amount given back to a resident allocating 60 %",
     {wages("30000"), store("S1", "line314", "1000"), copiesOf("T2203", 1), typeIn("T2203", "column2_NB", "18000"),
      typeIn("T2203", "column2_ON", "12000"), holds(kForm, "line19", 0.6), holds(kForm, "line21_1", 1000),
      holds(kForm, "line21", 96.80), holds(kForm, "line24", 0.4), holds(kForm, "line25", 38.72)}},

    // No income: the basic reduction of 641 comes off 800.
    {"foreign tax credit and the basic reduction",
     {taxAfterShare("1000"), store(kForm, "line27", "200"), holds(kForm, "line28", 800), holds(kForm, "line31", 800),
      holds(kForm, "line42", 641), holdsExactly(kForm, "line47", 0), holds(kForm, "line48", 641),
      holds(kForm, "line49", 159), holds(kForm, "line57", 159), holdsExactly(kForm, "line60", 0)}},

    // 2,000 - 641 = 1,359; 500 for contributions above 1,075; 100 of venture credit.
    {"political contribution and venture credits",
     {taxAfterShare("2000"), typeIn(kForm, "line6155", "1075.01"), holds(kForm, "line52", 500),
      holds(kForm, "line53", 859), typeIn(kForm, "line6167", "100"), holds(kForm, "line55", 759),
      holds(kForm, "line57", 759)}},

    {"reduction of a couple phased out over the threshold",
     coupleOf30000() +
         std::vector<Step>{taxAfterShare("2000"), holds(kForm, "line37", 30000), holds(kForm, "line6158", 641),
                           holds(kForm, "line42", 1282), holds(kForm, "line45", 13487), holds(kForm, "line47", 404.61),
                           holds(kForm, "line48", 877.39), holds(kForm, "line49", 1122.61),
                           holdsExactly(kForm, "line60", 0)}},

    // The reduction above the tax: 877.39 - 300 = 577.39 is left for the spouse.
    {"reduction left over",
     coupleOf30000() + std::vector<Step>{taxAfterShare("300"), holdsExactly(kForm, "line49", 0),
                                         holds(kForm, "line58", 877.39), holds(kForm, "line59", 300),
                                         holds(kForm, "line60", 577.39)}},

    // The credits after the reduction still come off outside the province.
    {"no reduction outside the province",
     {livesIn("ON"), taxAfterShare("1000"), holdsExactly(kForm, "line48_1", 0), holdsExactly(kForm, "line48", 0),
      holds(kForm, "line49", 1000), typeIn(kForm, "line6167", "100"), holds(kForm, "line57", 900)}},
};

using NB428MJCases = Cases<NB428MJ>;
TEST_P(NB428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NB428MJ, NB428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NB428MJ, RefusesTheOverLimitVentureCreditAndBothClaims) {
  EXPECT_EQ(type(kForm, "line6167", "2000"), "");
  EXPECT_EQ(type(kForm, "line6167", "2000.01"), "Line 6167 can't be greater than $2000.");
  EXPECT_EQ(type(kForm, "line6156", "100"), "You can't claim both line 6156 and 6157.");
  EXPECT_EQ(type(kForm, "line6157", "0"), "");
  EXPECT_EQ(type(kForm, "line6156", "100"), "");
  EXPECT_EQ(type(kForm, "line6157", "641"), "You can't claim both line 6156 and 6157.");
}

// Both spouses file NB428MJ with the basic reduction of 641 each (where it
// starts on either return) and no income to phase it out; each tax after the share starts at
// 2,000, well above the other's reduction.
class NBCouple : public NB428MJ {
 protected:
  void SetUp() override {
    NB428MJ::SetUp();
    joint();
    province("NB", 1);
    enter("ID", "self_employ_province", "MJ", 1);
    for (int ret : {0, 1}) {
      put(kForm, "line26", "2000", ret);
    }
  }
  double at(const char* field, int ret) { return e->getNum(field, kForm, 0, ret); }
  void expectSettled(double reduction) {
    for (int ret : {0, 1}) {
      SCOPED_TRACE(ret == 0 ? "taxpayer" : "spouse");
      EXPECT_DOUBLE_EQ(at("line48", ret), reduction);
      EXPECT_EQ(at("line38", ret), 0);
      EXPECT_EQ(at("line49", ret), 0);
      EXPECT_DOUBLE_EQ(at("line60", ret), reduction);
      EXPECT_DOUBLE_EQ(at("line6156", ret), reduction);
      EXPECT_EQ(at("line57", ret), 0);
    }
    EXPECT_TRUE(platform.alerts.empty());
    EXPECT_FALSE(e->propagationStopped());
    EXPECT_FALSE(e->calculationUnsettled());
  }
};

TEST_F(NBCouple, TheLeftOverReductionsSettleWhicheverReturnIsEditedLast) {
  const struct {
    const char* tax;   // each return's tax after the share
    double leftFirst;  // what the first return edited leaves over at once
  } cases[] = {
      // 300 against 641: 341 goes over, takes the other's tax to 0, and the
      // whole 641 comes back.
      {"300", 341},
      // 640.99 against 641: a cent a round, some 64,000 rounds.
      {"640.99", 0.01},
  };
  for (const auto& c : cases) {
    for (const int first : {0, 1}) {
      SCOPED_TRACE(std::string(c.tax) + (first == 0 ? ", taxpayer first" : ", spouse first"));
      SetUp();
      put(kForm, "line26", c.tax, first);
      EXPECT_DOUBLE_EQ(at("line60", first), c.leftFirst);
      put(kForm, "line26", c.tax, 1 - first);
      expectSettled(641);
    }
  }
}

TEST_F(NBCouple, ASpouseFilingTheResidentFormPassesItsLeftOverReduction) {
  // The spouse files NB428 with no income: its whole reduction of 641 is left over.
  enter("ID", "self_employ_province", "", 1);
  put("NB428", "line6157", "641", 1);
  ASSERT_DOUBLE_EQ(e->getNum("line79", "NB428", 0, 1), 641);
  EXPECT_DOUBLE_EQ(at("line6156", 0), 641);
}

TEST_F(NB428MJ, OneBasicReductionPerCoupleOnTheFormTheSpouseFiles) {
  joint();
  province("NB", 1);
  // Each tax absorbs its reduction: nothing is left over to the other.
  for (int ret : {0, 1}) {
    run({wages("30000", ret)});
    put(kForm, "line26", "2000", ret);
  }
  // The spouse's starts at 641 too; claimed again while the taxpayer, who
  // files NB428MJ, claims there, it is undone, on either form.
  EXPECT_EQ(e->getNum("line6157", kForm, 0, 1), 641);
  EXPECT_EQ(type(kForm, "line6157", "0", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(type(kForm, "line6157", "641", 1), "");
  // NB428 holds its starting 641: the claim typed there is a change from 0.
  EXPECT_EQ(type("NB428", "line6157", "0", 1), "");
  EXPECT_EQ(type("NB428", "line6157", "641", 1), "");
  EXPECT_EQ(platform.alerts, std::vector<std::string>(2, "You cannot claim the credit since your spouse has claimed."));
  EXPECT_EQ(e->getNum("line6157", kForm, 0, 1), 0);
  EXPECT_EQ(e->getNum("line6157", "NB428", 0, 1), 0);
  // Once the taxpayer claims nothing on NB428MJ, the spouse may.
  platform.alerts.clear();
  enter(kForm, "line6157", "0");
  EXPECT_EQ(type("NB428", "line6157", "641", 1), "");
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(e->getNum("line6157", "NB428", 0, 1), 641);
}

}  // namespace
}  // namespace qbl::t1test
