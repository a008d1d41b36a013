// Form "ON428" on the shared 428 engine: Ontario's credits, its bracket tax
// with the whole-dollar base taxes, the surtaxes, the tax reduction, the
// health premium, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

class ON428 : public Form428Test {
 protected:
  ON428() : Form428Test("ON", 0.005) {}
};

// Each column's line 5 is read in cents, as on the printed chart.
constexpr BracketChart kChart{.form = "ON428", .taxable = nullptr, .tax = "line38", .columns = 5};

// 18,000: 909.00 of tax less 513.64 of credits (10,171 x 5.05 %) is 395.36;
// the reduction 2 x 235 - 395.36 = 74.64 leaves 320.72; no premium.
// 50,000: 2,844.61 - 513.64 = 2,330.97, no surtax, premium 600.
// 200,000: 19,393.00 - 513.64 = 18,879.36; surtax 20 % x 14,323.36 +
// 36 % x 13,048.36 = 7,562.08; premium 750.
Case finalLine(const char* income, double line42, double line54, double line67, double line73, double line74) {
  return onWages("final line", income,
                 {holds("ON428", "line6150", 513.64), holds("ON428", "line42", line42),
                  holds("ON428", "line54", line54), holds("ON428", "line67", line67), holds("ON428", "line73", line73),
                  holds("ON428", "line74", line74), holds("T1206", "line34", line74), holds("T1", "line428", line74)});
}

Case premium(const char* income, double premium) {
  return onWages("health premium", income, {holds("ON428", "line73", premium)});
}

Case surtaxes(const char* line51, double line52, double line53) {
  return {std::string("surtaxes on ") + line51,
          {store("ON428", "line51", line51), holds("ON428", "line52", line52), holds("ON428", "line53", line53),
           holds("ON428", "line54", line52 + line53)}};
}

Case spouse(const char* spouseIncome, double amount, const std::vector<Step>& then = {}) {
  return spouseAmount(spouseIncome, std::vector<Step>{holds("ON428", "line5812", amount)} + then);
}

const Case kCases[] = {
    bracket(kChart, "0", 0, 0),
    bracket(kChart, "42201", 2131.15, 1),   // the bound stays in the lower column
    bracket(kChart, "42202", 2131.09, 2),   // 1 x 9.15 % + 2,131: a little less
    bracket(kChart, "50000", 2844.61, 2),   // 7,799 x 9.15 % + 2,131
    bracket(kChart, "150000", 13313.51, 3),  // 65,596 x 11.16 % + 5,993
    bracket(kChart, "150001", 13313.12, 4),  // 1 x 12.16 % + 13,313: less again
    bracket(kChart, "250000", 25773.00, 5),  // 30,000 x 13.16 % + 21,825

    finalLine("18000", 395.36, 0, 74.64, 0, 320.72),
    finalLine("50000", 2330.97, 0, 0, 600, 2930.97),
    finalLine("200000", 18879.36, 7562.08, 0, 750, 27191.44),

    // The health premium steps at its thresholds.
    premium("20000", 0), premium("22000", 120), premium("25000", 300), premium("30000", 300),
    premium("36000", 300), premium("37000", 360), premium("38500", 450), premium("48000", 450),
    premium("48300", 525), premium("48600", 600), premium("72000", 600), premium("72600", 750),
    premium("100000", 750), premium("200000", 750), premium("200300", 825), premium("200600", 900),
    premium("250000", 900),

    // The surtaxes start at their thresholds.
    surtaxes("4556", 0, 0),
    surtaxes("5000", 88.80, 0),
    surtaxes("5831", 255.00, 0),
    surtaxes("10000", 1088.80, 1500.84),

    {"tax reduction and its units",
     {store("ON428", "line57", "300"), holds("ON428", "line60", 300), holds("ON428", "line64", 235),
      holds("ON428", "line65", 470), holds("ON428", "line67", 170), holds("ON428", "line68", 130),
      typeIn("ON428", "line6269", "2"), holds("ON428", "line64", 1103), holds("ON428", "line67", 1906),
      holds("ON428", "line68", 0),
      // Additional tax for minimum tax purposes takes the reduction away.
      store("ON428", "line58", "10"), holds("ON428", "line60", 310), holds("ON428", "line67", 0),
      holds("ON428", "line68", 310)}},

    {"alone: the basic amount only",
     {holds("ON428", "line5804", 10171), holds("ON428", "line5812", 0), holds("ON428", "line5816", 0)}},
    {"pension 2,000 is capped at 1,406", {store("S1", "line314", "2000"), holds("ON428", "line5836", 1406)}},
    {"medical threshold on 100,000 is capped at 2,302",
     {store("T1", "line236", "100000"), holds("ON428", "line5868_1", 2302)}},
    {"medical threshold on 50,000 is 3 %", {store("T1", "line236", "50000"), holds("ON428", "line5868_1", 1500)}},
    {"disability: Ontario's own amount", {store("S1", "line316", "8113"), holds("ON428", "line5844", 8217)}},
    {"donations: 200 at 5.05 % and 1,000 at 11.16 %",
     {store("S9", "line16", "200"), store("S9", "line17", "1000"), holds("ON428", "line26", 10.10),
      holds("ON428", "line27", 111.60), holds("ON428", "line5896", 121.70)}},
    {"a changed credit rate changes line 5884, not the donation rate",
     {store("S9", "line16", "200"), store("ON428", "line24", "6"), holds("ON428", "line5884", 610.26),
      holds("ON428", "line26", 10.10)}},

    spouse("1000", 8500),
    spouse("0", 8636),
    // Without the claim nothing, whatever the income.
    spouse("9500", 0, {typeIn("S1", "claim303", ""), holdsExactly("ON428", "line5812", 0)}),

    // The eligible dependant, in a year of bankruptcy: the capped amount takes
    // the bankruptcy rate once (8,636 x 0.5), not twice as the cap and the
    // product each applied it. The claim box alone brings the base.
    {"eligible dependant prorated by bankruptcy once",
     dependantParent() + std::vector<Step>{
      holds("ON428", "line5816_1", 9500), holds("ON428", "line5816", 8636), store("APPENDIX", "bankruptRate", "0.5"),
      holds("ON428", "line5816", 4318),
      // Below the cap the rate also applies once: 9,500 - 3,000 = 6,500 at 0.5.
      store("S1", "line305_1", "3000"), holds("ON428", "line5816", 3250)}},

    {"tax on split income only for a minor",
     splitIncomeOfAMinor("ON428") + std::vector<Step>{holds("ON428", "line50", 400)}},
    {"split income floor raises line 70",
     {wages("50000"), store("T1206", "line32", "5000"), holds("ON428", "line70", 5000),
      holds("T1", "line428", 5600)}},

    // On another province's return the form itself is switched off, so T1
    // line 428 no longer takes line 74.
    {"resident-only lines are zero elsewhere",
     {copiesOf("S5A", 1), store("S5A", "chart5848_line7_2", "1000"), store("S5A", "chart5872_line3", "700"),
      holds("ON428", "line5848", 1000), holds("ON428", "line5872", 700), livesIn("NB"),
      holdsExactly("T1206", "line34", 0)}},
};

using ON428Cases = Cases<ON428>;
TEST_P(ON428Cases, HoldTheFiguresWorkedOutByHand) { run(GetParam().steps); }
INSTANTIATE_TEST_SUITE_P(ON428, ON428Cases, ::testing::ValuesIn(kCases), caseName);

// A move out of Ontario drops the form's figures (a saved file would not bring
// them back); moving back computes them again.
TEST_F(ON428, MovingAwayDropsTheFiguresAndMovingBackRestoresThem) {
  run({wages("50000"), holds("ON428", "line74", 2930.97), livesIn("AB")});
  EXPECT_EQ(fieldOf("ON428", "line74")->dispValue, "");
  EXPECT_EQ(fieldOf("ON428", "line30")->dispValue, "");
  run({holdsExactly("ON428", "line5804", 10171),  // its starting text again
       livesIn("ON"), holds("ON428", "line74", 2930.97), holds("T1", "line428", 2930.97)});
}

}  // namespace
}  // namespace qbl::t1test
