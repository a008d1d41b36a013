// Form "MB428MJ": the tail after the share (the political contribution
// credit, the capped labour-sponsored funds credit, the foreign tax credit a
// resident takes only without minimum tax, the credit forms' credits) and the
// family tax benefit as "MB428" carries it, on the T2203 Manitoba section's
// amounts. The tax after the share (line 26) is stored as the common run
// would leave it, so each case works on round figures.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

constexpr const char* kForm = "MB428MJ";

// A Manitoba resident who allocates income among jurisdictions.
class MB428MJ : public Form428Test {
 protected:
  MB428MJ() : Form428Test("MB", 0.005) {}
  void open() override {
    province(code);
    enter("ID", "self_employ_province", "MJ");
  }
};

constexpr Step taxAfterShare(const char* amount) { return store(kForm, "line26", amount); }

// A foreign tax credit of 100 on one "T2036".
std::vector<Step> foreignCredit() { return {copiesOf("T2036", 1), store("T2036", "amountCountry0", "100")}; }

const Case kCases[] = {
    // All income allocated to the province of residence (a share of 100 %,
    // read as 1): the tax of MB428.
    // 20,000 x 10.8 % = 2,160 less the credits (9,271 + the family tax
    // benefit 2,065 - 9 % x 20,000 = 265) x 10.8 % = 1,029.89 leaves 1,130.11.
    {"all income allocated to the province",
     {wages("20000"), copiesOf("T2203", 1), typeIn("T2203", "column2_MB", "20000"), holds(kForm, "line19", 1),
      holds(kForm, "A_line12", 265), holds(kForm, "line9", 2160), holds(kForm, "lineD_1", 1029.89),
      holds(kForm, "line44", 1130.11), holds("MB428", "line70", 1130.11), holds("T2203", "part5_line13", 1130.11)}},

    // 60 % allocated here, 40 % to Ontario: the resident gets back the share
    // of the pension amount of 1,000 that the allocation took away,
    // 1,000 x 10.8 % = 108.00 x 40 % = 43.20.
    {"pension amount given back to a resident allocating 60 %",
     {wages("30000"), store("S1", "line314", "1000"), copiesOf("T2203", 1), typeIn("T2203", "column2_MB", "18000"),
      typeIn("T2203", "column2_ON", "12000"), holds(kForm, "line19", 0.6), holds(kForm, "line21_1", 1000),
      holds(kForm, "line21", 108), holds(kForm, "line24", 0.4), holds(kForm, "line25", 43.20)}},

    // 2,000 less 650 for contributions above 1,275, less 300 entered.
    {"political contribution and labour-sponsored credits",
     {taxAfterShare("2000"), holds(kForm, "line27", 2000), typeIn(kForm, "line6140", "1275.01"),
      holds(kForm, "line29", 650), holds(kForm, "line30", 1350), typeIn(kForm, "line6080", "300"),
      holds(kForm, "line32", 1050), holds(kForm, "line34", 1050), holds(kForm, "line44", 1050)}},

    {"foreign tax credit of a resident without minimum tax",
     foreignCredit() + std::vector<Step>{taxAfterShare("2000"), holds(kForm, "line33", 100),
                                         holds(kForm, "line34", 1900), holds(kForm, "line44", 1900)}},

    // Line 108 less line 111 of T691: 500, half of it Manitoba's.
    {"no foreign tax credit under minimum tax",
     foreignCredit() + std::vector<Step>{store("T691", "line108", "2000"), store("T691", "line111", "1500"),
                                         holds(kForm, "line17", 250), holdsExactly(kForm, "line33", 0)}},

    {"no foreign tax credit outside the province",
     foreignCredit() + std::vector<Step>{livesIn("ON"), holdsExactly(kForm, "line33", 0)}},

    // 2,065 less 9 % of 10,000.
    {"family tax benefit on 10,000",
     {wages("10000"), holds(kForm, "A_line1", 2065), holds(kForm, "A_line10", 2065), holds(kForm, "A_line11_1", 10000),
      holds(kForm, "A_line11", 900), holds(kForm, "A_line12", 1165),
      // Two dependent children at 2,752 each.
      typeIn(kForm, "line6072", "2"), holds(kForm, "line6072_1", 5504), holds(kForm, "A_line10", 7569),
      holds(kForm, "A_line12", 6669)}},

    {"family tax benefit on 30,000 is 0",
     {wages("30000"), holds(kForm, "A_line11", 2700), holdsExactly(kForm, "A_line12", 0)}},

    {"family tax benefit with the age amount",
     {typeIn("ID", "DOB_year", "1950"), holds(kForm, "A_line4", 2065), holds(kForm, "A_line10", 4130)}},

    // A single person gets no spouse amount whatever T2203 holds.
    {"family tax benefit of a single person",
     {store("T2203", "MB_line5812", "5000"), holdsExactly(kForm, "A_line2", 0), typeIn("ID", "married", "X"),
      holds(kForm, "A_line2", 2065), store("T2203", "MB_line5812", "0.5"), holdsExactly(kForm, "A_line2", 0)}},
};

using MB428MJCases = Cases<MB428MJ>;
TEST_P(MB428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(MB428MJ, MB428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(MB428MJ, RefusesTheOverLimitLabourSponsoredCredit) {
  EXPECT_EQ(type(kForm, "line6080", "1800"), "");
  EXPECT_EQ(type(kForm, "line6080", "1800.01"), "Line 6080 can't be more than $1,800.");
}

}  // namespace
}  // namespace qbl::t1test
