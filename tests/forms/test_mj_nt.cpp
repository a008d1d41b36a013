// Form "NT428MJ": the Northwest Territories tax of income allocated among
// jurisdictions. The whole taxable income on the territory's four brackets,
// the territory's share of the tax after its credits, a resident's pension
// amount given back in full, the foreign tax credit of a resident, the
// political contribution credit and the final line. Amounts are those a
// preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428mj.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class NT428MJ : public Form428MJTest {
 protected:
  NT428MJ() : Form428MJTest("NT", 0.005) {}
};

constexpr const char* kForm = "NT428MJ";

Case bracket(const char* income, double tax, int column) { return bracketMJ(kForm, 4, income, tax, column); }

// 60,000: 2,454 + 18,415 x 8.6 % = 4,037.69; less 1,000 of credits,
// 3,037.69; at 40 % 1,215.076. A resident's pension amount of 1,000 at
// 5.9 % is 59, of which the 60 % outside the territory, 35.40, comes back:
// 1,179.676.
std::vector<Step> resident60000() {
  return std::vector<Step>{taxable("60000")} + allocated(kForm, "40", "1000", "1000") +
         std::vector<Step>{holds(kForm, "line9", 4037.69),    holds(kForm, "line11", 4037.69),
                           holds(kForm, "line15", 1000),      holds(kForm, "line16", 3037.69),
                           holds(kForm, "line18", 3037.69),   holds(kForm, "line20", 1215.076),
                           holds(kForm, "line21", 59),        holds(kForm, "line24", 0.60),
                           holds(kForm, "line25", 35.40),     holds(kForm, "line26", 1179.676),
                           holds(kForm, "line28", 1179.676),  holds(kForm, "line31", 1179.676)};
}

const Case kCases[] = {
    bracket("0", 0, 0),
    bracket("41585", 2453.52, 1),  // the bound stays in the lower column
    bracket("41585.01", 2454.00086, 2),
    bracket("83172", 6030.482, 2),
    bracket("135219", 12379.734, 3),
    bracket("135219.01", 12380.0014, 4),

    {"common run of a resident", resident60000()},
    // Contributions up to 100 are credited whole; above 900 the credit is 500.
    {"political contributions of 100",
     resident60000() + std::vector<Step>{typeIn(kForm, "line6255", "100"), holds(kForm, "line30", 100),
                                         holds(kForm, "line31", 1079.676)}},
    {"political contributions over 900",
     resident60000() + std::vector<Step>{typeIn(kForm, "line6255", "900.01"), holds(kForm, "line30", 500),
                                         holds(kForm, "line31", 679.676)}},
    // A credit larger than the tax leaves nothing.
    {"a credit above the tax",
     {taxable("20000"), store(kForm, "line19", "10"), holds(kForm, "line28", 33.76), typeIn(kForm, "line6255", "100"),
      holdsExactly(kForm, "line31", 0)}},
    // The foreign tax credit is a resident's; a move to Ontario takes it and
    // the pension amount given back away, the political credit stays.
    {"residence-only lines",
     resident60000() + std::vector<Step>{copiesOf("T2036", 1), store("T2036", "amountCountry0", "100"),
                                         holds(kForm, "line27", 100), holds(kForm, "line28", 1079.676),
                                         typeIn(kForm, "line6255", "100"), holds(kForm, "line31", 979.676),
                                         livesIn("ON"), holdsExactly(kForm, "line21_1", 0),
                                         holdsExactly(kForm, "line25_1", 0), holdsExactly(kForm, "line27", 0),
                                         holds(kForm, "line26", 1215.076), holds(kForm, "line31", 1115.076)}},
};

using NT428MJCases = Cases<NT428MJ>;
TEST_P(NT428MJCases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(NT428MJ, NT428MJCases, ::testing::ValuesIn(kCases), caseName);

TEST_F(NT428MJ, PrintedOnlyWithIncomeAllocatedToTheTerritory) {
  EXPECT_EQ(printNum(kForm), -1);
  put("T2203", "line5220", "20000");
  EXPECT_EQ(printNum(kForm), 0);
}

}  // namespace
}  // namespace qbl::t1test
