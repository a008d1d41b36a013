// Schedule 4: dividends, interest and carrying charges gathered from the
// slips and partnership forms with the amounts entered without slips, and the
// four lines the return takes. Amounts are round so each can be checked by hand.
#include <string>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// One entry to make before Schedule 4 is checked. The copy counts from 0 and defaults to the first
// slip, so only a row for a further slip names it.
struct Put {
  const char* form;
  const char* field;
  const char* text;  // as typed
  int copy = 0;
};
struct Want {
  const char* field;  // on S4
  double value;
};

// Entries go in through enterValue on the slips or on S4, and the results are read back from S4 as
// numbers, as displayed text, or as the print number of its first copy.
class InvestmentIncome : public T1Test {
 protected:
  void typeAll(const std::vector<Put>& puts) {
    for (const Put& p : puts) {
      // The string_view makes this a comparison of text, not of pointers. A slip needs one more
      // copy than the index typed into: copy 1 of a T5 asks for two. S4 is used as it stands.
      if (p.form != std::string_view("S4")) copies(p.form, p.copy + 1);
      FieldData* f = fieldOf(p.form, p.field, 0, p.copy);
      // A failed assertion leaves only this helper, so the calling test goes on with the remaining
      // entries untyped.
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(e->enterValue(*f, p.text).accepted) << p.form << " " << p.field;
    }
  }
  double s4(std::string_view field) { return e->getNum(field, "S4"); }
  // Reads the text on display, where a zero may be blank, so it can tell apart what s4() reports
  // as 0 either way. The field must exist on S4.
  std::string shown(std::string_view field) { return fieldOf("S4", field)->dispValue; }
  int printNum() { return e->tp(0).form("S4")->copy(0)->printNum(); }
};

TEST_F(InvestmentIncome, SlipAndEnteredAmountsMakeTheFourLines) {
  struct Case {
    const char* what;
    std::vector<Put> puts;
    std::vector<Want> wants;
    int printed;  // the copy's print hook
  };
  // In the first case line180 takes only the 1380 of dividend1, while line120 adds dividend5: 1380
  // + 1450 = 2830. In the partnership case dividend1 is 100 + 1000 and dividend5 is 200 + 2000;
  // the other ten amounts total 250 and split into 150 of interest and 100 of charges. Entered
  // amounts join the slips' in the same way: 100.60 + 50 gives 150.60 on line121.
  const Case cases[] = {
      {"a T5 with both kinds of dividends",
       {{"T5", "box11", "1,380"}, {"T5", "box25", "1,450"}},
       {{"dividend1", 1380}, {"line180", 1380}, {"dividend5", 1450}, {"line120", 2830}},
       1},
      {"a profit-sharing slip",
       {{"T4PS", "box25", "690"}, {"T4PS", "box31", "230"}},
       {{"dividend5", 690}, {"dividend1", 230}, {"line120", 920}},
       1},
      {"two T5 slips add their box 11",
       {{"T5", "box11", "100"}, {"T5", "box11", "250", 1}},
       {{"dividend1", 350}, {"line180", 350}},
       1},
      {"only an entered dividend",
       {{"S4", "dividend2", "500"}},
       {{"line180", 500}, {"line120", 500}},
       1},
      {"partnership dividends, interest and carrying charges",
       {{"T5013", "add_box1_num", "130"},
        {"T5013", "add_box1_amount", "100"},
        {"T5013", "add_box2_num", "133"},
        {"T5013", "add_box2_amount", "200"},
        {"T5013", "add_box3_num", "128"},
        {"T5013", "add_box3_amount", "10"},
        {"T5013", "add_box4_num", "135"},
        {"T5013", "add_box4_amount", "20"},
        {"T5013", "add_box5_num", "146"},
        {"T5013", "add_box5_amount", "30"},
        {"T5013", "add_box6_num", "145"},
        {"T5013", "add_box6_amount", "5"},
        {"T5013", "add_box7_num", "210"},
        {"T5013", "add_box7_amount", "15"},
        {"T5013_", "box51_1", "1,000"},
        {"T5013_", "box52_1", "2,000"},
        {"T5013_", "box50", "40"},
        {"T5013_", "box57", "25"},
        {"T5013A_", "box58", "50"},
        {"T5013A_", "box59", "35"},
        {"T5003", "box10", "20"}},
       {{"dividend1", 1100},
        {"dividend5", 2200},
        {"line120", 3300},
        {"interest1", 150},
        {"line121", 150},
        {"carrying_charge1", 100},
        {"line221", 100}},
       1},
      {"interest held in whole dollars, charges with the entered ones",
       {{"T5", "box13", "100.60"},
        {"S4", "interest2", "50"},
        {"S4", "carrying_charge11", "10"},
        {"S4", "carrying_charge12", "20"},
        {"S4", "carrying_charge2", "30"},
        {"S4", "interest_expenses", "40"}},
       {{"interest1", 100.60}, {"line121", 150.60}, {"line221", 100}},
       1},
      {"the interest chart alone adds nothing",
       {{"S4", "bank_interest", "300"}, {"S4", "joint_account", "100"}},
       {{"line121", 0}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a new start, the slips of one case would add to the sums of the next.
    fresh();
    typeAll(c.puts);
    for (const Want& w : c.wants) EXPECT_DOUBLE_EQ(s4(w.field), w.value) << w.field;
    EXPECT_EQ(printNum(), c.printed);
  }
}

TEST_F(InvestmentIncome, TheReturnTakesTheLines) {
  typeAll({{"T5", "box11", "1,380"}, {"T5", "box25", "1,450"}, {"T5", "box13", "400"},
           {"S4", "interest_expenses", "75"}});
  // Nothing is typed on the T1 itself: the slips and the entered expense reach it by way of
  // Schedule 4.
  EXPECT_DOUBLE_EQ(t1("line180"), 1380);
  EXPECT_DOUBLE_EQ(t1("line120"), 2830);
  EXPECT_DOUBLE_EQ(t1("line121"), 400);
  EXPECT_DOUBLE_EQ(t1("line221"), 75);
}

// The two charges the minimum tax form reads show a keyed 0; others do not.
TEST_F(InvestmentIncome, AKeyedZeroShowsOnlyOnTheMinimumTaxCharges) {
  // Blank before any entry, so the "0.00" below comes from the keyed zero and not from a default.
  EXPECT_EQ(shown("carrying_charge11"), "");
  typeAll({{"S4", "carrying_charge11", "0"}, {"S4", "carrying_charge2", "0"}});
  EXPECT_EQ(shown("carrying_charge11"), "0.00");
  EXPECT_EQ(shown("carrying_charge2"), "");
  // Never typed in this test, so it stays blank even though carrying_charge11 now shows its zero.
  EXPECT_EQ(shown("carrying_charge12"), "");
}

}  // namespace
}  // namespace qbl::t1test
