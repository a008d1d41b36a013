// The employment and pension slips "T4", "T4A", "T4A-RCA" and "T4A(OAS)": the
// other-information pairs folded into their boxes, the SIN box that follows
// the person's SIN, each slip's worked-out amounts on round figures, the
// entry rule and advice messages, and the T1 lines that add the copies up.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text typed
using Amounts = std::vector<std::pair<const char*, double>>;       // field, amount expected

// Fixture for the four slips. Mind the argument orders: fieldOf takes form, field, return, copy,
// while getNum takes field, form, copy. The helpers below take the copy before the return, since
// most tests stay on the first return.
class SlipTest : public T1Test {
 protected:
  // Types the entries in order on one copy of the first return. A missing field or a refused entry
  // leaves this helper only: the calling test goes on, and its later failures may just follow from
  // the first one.
  void typeAll(std::string_view form, const Entries& entries, int copy = 0) {
    for (const auto& [field, text] : entries) {
      FieldData* f = fieldOf(form, field, 0, copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, text);
      // The message carries the form, field and text because the line number is the same for every
      // entry of every table.
      ASSERT_TRUE(r.accepted) << form << " " << field << " \"" << text << "\": " << r.message;
    }
  }
  // Reads the amounts without stopping at a mismatch, so a wrong slip shows its wrong lines
  // together.
  void expectAll(std::string_view form, const Amounts& amounts, int copy = 0) {
    for (const auto& [field, value] : amounts)
      EXPECT_DOUBLE_EQ(e->getNum(field, form, copy), value) << form << " " << field;
  }
  // A missing field reads as "", the same as an empty box. Tests that compare two texts therefore
  // first assert that they are not empty.
  std::string text(std::string_view form, std::string_view field, int copy = 0, int ret = 0) {
    const FieldData* f = fieldOf(form, field, ret, copy);
    return f ? f->value : std::string();
  }
  // The text as displayed, which is kept apart from the stored value. The pair test needs it to
  // tell a blank box from one that holds 0, since both read as 0 through getNum.
  std::string shown(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->dispValue : std::string();
  }
  // Looks for the exact text anywhere in the list, so other alerts raised by the same entry don't
  // matter. The rows that expect no alert check that the list is empty instead.
  bool alerted(std::string_view message) const {
    for (const std::string& a : platform.alerts)
      if (a == message) return true;
    return false;
  }
  // The person's age at the end of 2017, through the birth year on "ID".
  void aged(int years, int ret = 0) { enter("ID", "DOB_year", std::to_string(2017 - years), ret); }
};

// ---------------------------------------------------------------- the pairs

// Each step types one pair field; the boxes follow the pairs from scratch.
TEST_F(SlipTest, T4PairsAddUpByCodeAndFollowEveryChange) {
  T1_NEEDS("T4");
  // One entry and what boxes 40 and 42 must hold right after it.
  struct Step {
    const char* field;
    const char* text;
    double box40, box42;
    const char* box40Shown;
  };
  // The steps build on each other. Pairs 1 and 2 give box 40 100 + 50 = 150. Recoding pair 2 to 42
  // leaves 100 there and makes box 42 7 + 50 = 57. Clearing the code of pair 1 then empties box
  // 40, although its amount of 100 is still typed.
  const Step steps[] = {
      {"add_box1_num", "40", 0, 0, ""},
      {"add_box1_amount", "100", 100, 0, "100.00"},
      {"add_box2_num", "40", 100, 0, "100.00"},
      {"add_box2_amount", "50", 150, 0, "150.00"},
      {"add_box3_num", "42", 150, 0, "150.00"},
      {"add_box3_amount", "7", 150, 7, "150.00"},
      {"add_box2_num", "42", 100, 57, "100.00"},  // pair 2's amount moves to box 42
      {"add_box1_num", "", 0, 57, ""},            // a cleared code drops its pair
  };
  // No fresh() in this loop: each step needs the pairs left by the ones before it, so a row
  // inserted in the middle changes the amounts expected after it.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.field) + " = \"" + s.text + "\"");
    enter("T4", s.field, s.text);
    EXPECT_DOUBLE_EQ(e->getNum("box40", "T4"), s.box40);
    EXPECT_DOUBLE_EQ(e->getNum("box42", "T4"), s.box42);
    // Only blank or not blank is compared, so the "100.00" in the table is not checked as text. A
    // box that no complete pair fills must be blank instead of showing a zero.
    EXPECT_EQ(shown("T4", "box40").empty(), std::string(s.box40Shown).empty()) << shown("T4", "box40");
  }
}

// A code outside the code list fills nothing: a main box keeps what was typed.
TEST_F(SlipTest, PairCodesOutsideTheCodeListChangeNothing) {
  T1_NEEDS("T4", "T4A");
  enter("T4", "box14", "40,000");
  // The amount of pair 2 is typed twice, and box 40 must end at 20, not 30, which shows that the
  // sum is worked out anew and not added to. The 900 under code 14 must leave the typed 40,000
  // alone.
  typeAll("T4", {{"add_box1_num", "14"}, {"add_box1_amount", "900"}, {"add_box2_num", "40"},
                 {"add_box2_amount", "10"}, {"add_box2_amount", "20"}});
  EXPECT_DOUBLE_EQ(e->getNum("box14", "T4"), 40000);
  EXPECT_DOUBLE_EQ(e->getNum("box40", "T4"), 20);

  // T4A codes are three digits as typed.
  struct Row {
    const char* code;
    double box028;
  };
  // The rows share one return, so "0028" also has to take back the 300 that "028" put in the box.
  // The codes are compared as text: by value, all three would be 28.
  for (const Row& r : {Row{"28", 0}, Row{"028", 300}, Row{"0028", 0}}) {
    SCOPED_TRACE(r.code);
    typeAll("T4A", {{"add_box1_num", r.code}, {"add_box1_amount", "300"}});
    EXPECT_DOUBLE_EQ(e->getNum("box028", "T4A"), r.box028);
  }
}

TEST_F(SlipTest, PairBoxesAreReadOnlyAndEnteredBoxesAreNot) {
  T1_NEEDS("T4", "T4A");
  // The first element is spelled std::pair so that the compiler can deduce the list's type; the
  // others then convert to it. These boxes are filled from the pairs, so text typed into them
  // would be overwritten.
  for (const auto& [form, box] : {std::pair{"T4", "box40"}, {"T4", "box87"}, {"T4A", "box105"}, {"T4A", "box028"}})
    EXPECT_TRUE(fieldOf(form, box)->readOnlyOnPage(false)) << form << " " << box;
  // Boxes copied from the paper slip have to stay open for typing.
  for (const auto& [form, box] : {std::pair{"T4", "box14"}, {"T4", "box20"}, {"T4A", "box016"}, {"T4A", "box048"}})
    EXPECT_FALSE(fieldOf(form, box)->readOnlyOnPage(false)) << form << " " << box;
}

TEST_F(SlipTest, T4ACraOnlyCodesAreRefused) {
  T1_NEEDS("T4A");
  const std::string refusal = "Don't enter box 014 or box 036. These boxes are used by CRA only.";
  // The third and the twelfth pair are tried, so a rule attached to just the first pair would
  // fail.
  EXPECT_EQ(type("T4A", "add_box3_num", "014"), refusal);
  EXPECT_EQ(type("T4A", "add_box12_num", "036"), refusal);
  // A refused code must not stay behind in the box, or it would still be there to claim the amount
  // typed next to it.
  EXPECT_EQ(text("T4A", "add_box3_num"), "");
  // Two digits pass the entry rule, because the refusal is for the three-digit text. They match no
  // T4A box either, so box 014 stays at 0 after the 50 is typed.
  EXPECT_EQ(type("T4A", "add_box3_num", "14"), "");
  EXPECT_EQ(type("T4A", "add_box3_amount", "50"), "");
  EXPECT_DOUBLE_EQ(e->getNum("box014", "T4A"), 0);
  EXPECT_EQ(type("T4A", "box022", "014"), "") << "only the pair codes are checked";
}

// ---------------------------------------------------------------- the SIN box

TEST_F(SlipTest, SinBoxFollowsThePersonsSinOnEveryCopyOfItsOwnReturn) {
  T1_NEEDS("T4", "T4A", "T4A-RCA", "T4A(OAS)");
  // The second return has to exist before the spouse's SIN is typed on it.
  joint();
  enter("ID", "SIN", "046454286", 0);
  enter("ID", "SIN", "193456787", 1);
  // The later checks compare with the text as stored on "ID", not with the digits typed, so they
  // don't depend on how a SIN is kept.
  const std::string mine = text("ID", "SIN"), spouse = text("ID", "SIN", 0, 1);
  // Without these two assertions, empty texts on both sides would match and the test would prove
  // nothing.
  ASSERT_NE(mine, "");
  ASSERT_NE(spouse, "");
  copies("T4", 1);
  copies("T4", 2);
  EXPECT_EQ(text("T4", "SIN", 1), mine) << "a new copy shows the SIN at once";

  enter("ID", "SIN", "130692544", 0);
  const std::string changed = text("ID", "SIN");
  // Makes sure the second entry really changed "ID"; otherwise slips that ignored it would still
  // agree.
  ASSERT_NE(changed, mine);
  struct Box {
    const char* form;
    const char* field;
  };
  // The box has a different name on some of the forms, so each is listed with its own. Both
  // returns are read after a change on the first, which catches a slip that takes its SIN from the
  // wrong person.
  for (const Box& b : {Box{"T4", "SIN"}, Box{"T4A", "SIN"}, Box{"T4A-RCA", "box24"}, Box{"T4A(OAS)", "box12"}}) {
    SCOPED_TRACE(b.form);
    EXPECT_EQ(text(b.form, b.field, 0, 0), changed);
    EXPECT_EQ(text(b.form, b.field, 0, 1), spouse) << "the other return keeps its own";
  }
  // The copy added before the change has to follow it as well, not just the first slip.
  EXPECT_EQ(text("T4", "SIN", 1), changed);
  EXPECT_TRUE(fieldOf("T4", "SIN")->readOnlyOnPage(false));
}

// ---------------------------------------------------------------- T4 amounts

struct Case {
  // Shown with a failure to tell the cases apart. The T4A-RCA test uses this struct too.
  const char* what;
  Entries entries;  // typed on the first T4 in order
  Amounts expected;
};

// Contributions are held to the pensionable earnings, so 2,000 on earnings of 1,500 counts as
// 1,500, but an agency worker's 2,000 is taken whole. Agency earnings are held to box 26 when it
// is filled: 10,000 against 8,000 gives 8,000.
TEST_F(SlipTest, T4WorkedOutAmounts) {
  T1_NEEDS("T4", "S1");
  // A blank province is a case of its own: the slip adds to neither count, yet its 30,000 still
  // lands in line5549. In Quebec the earnings go to line5548 unless the RCMP box is ticked. The
  // code 71 amount is left out of line5554 until the withheld box is ticked, when 40,000 + 5,000 =
  // 45,000.
  const std::vector<Case> cases = {
      {"employment income without the volunteer amount",
       {{"box14", "50,000"}, {"add_box1_num", "87"}, {"add_box1_amount", "3,000"}},
       {{"box14_1", 50000}, {"box87", 3000}}},
      {"CPP earnings are the employment income while box 26 is empty",
       {{"box14", "40,000"}, {"add_box1_num", "71"}, {"add_box1_amount", "5,000"}},
       {{"line5554", 40000}, {"box14noQC", 45000}, {"box14noQC_1", 40000}, {"line5347", 5000}}},
      {"tax-exempt income counts when CPP was withheld on it",
       {{"box14", "40,000"}, {"add_box1_num", "71"}, {"add_box1_amount", "5,000"},
        {"CPP_withheld_on_tax_exempt_income", "X"}},
       {{"line5554", 45000}}},
      {"a CPP-exempt slip has no CPP amounts",
       {{"box14", "40,000"}, {"box16", "2,000"}, {"province", "ON"}, {"CPP_exempt", "X"}},
       {{"line5554", 0}, {"line5549", 0}, {"line5034", 0}, {"CPPQPPContribution", 0}}},
      {"agency earnings replace box 26",
       {{"box26", "30,000"}, {"add_box1_num", "81"}, {"add_box1_amount", "10,000"}},
       {{"line5554", 0}, {"line5554_1", 10000}}},
      {"agency earnings up to box 26",
       {{"box26", "8,000"}, {"add_box1_num", "81"}, {"add_box1_amount", "10,000"}},
       {{"line5554_1", 8000}}},
      {"contributions up to the pensionable earnings",
       {{"box14", "1,500"}, {"box16", "2,000"}},
       {{"line5554", 1500}, {"CPPQPPContribution", 1500}, {"line5034", 1500}}},
      {"an agency worker's contributions are taken whole",
       {{"box14", "1,500"}, {"box16", "2,000"}, {"add_box1_num", "81"}, {"add_box1_amount", "100"}},
       {{"CPPQPPContribution", 2000}}},
      {"a Quebec slip: QPP earnings, not CPP",
       {{"province", "QC"}, {"box14", "30,000"}, {"box17", "1,500"}, {"box16", "100"}},
       {{"line5548", 30000}, {"line5549", 0}, {"line5549_RC381", 0}, {"line5548Count", 1}, {"line5549Count", 0},
        {"box14noQC", 0}, {"box14noQC_1", 0}, {"PPIP_insurable_earning_QC", 30000}}},
      {"a Quebec slip of the RCMP counts as CPP",
       {{"province", "QC"}, {"RCMP", "X"}, {"box14", "30,000"}, {"box16", "1,000"}},
       {{"line5548", 0}, {"line5549", 30000}, {"line5548Count", 0}, {"line5549Count", 1}}},
      {"a slip with no province counts in neither",
       {{"box14", "30,000"}, {"box16", "1,000"}},
       {{"line5548Count", 0}, {"line5549Count", 0}, {"line5549", 30000}}},
      {"employer 2 takes the EI premiums",
       {{"employer_id", "2"}, {"box18", "500"}},
       {{"EI1", 0}, {"EI2", 500}, {"EI3", 0}}},
      {"EI and PPIP insurable earnings",
       {{"box14", "60,000"}, {"box24", "51,300"}, {"box56", "72,500"}},
       {{"line5478", 51300}, {"PPIP_insurable_earning", 72500}, {"PPIP_insurable_earning_QC", 0}}},
      {"an EI-exempt slip",
       {{"box14", "60,000"}, {"box55", "300"}, {"EI_exempt", "X"}, {"voting_shares", "X"}},
       {{"line5478", 0}, {"line5027", 0}, {"line5493", 60000}, {"EIpremium", 0}}},
      {"fishing income on a slip with tax deducted",
       {{"box14", "20,000"}, {"box22", "1,000"}, {"add_box1_num", "78"}, {"add_box1_amount", "4,000"}},
       {{"line5345", 4000}, {"line5480", 20000}}},
      {"a pair with code 85 fills box 85",
       {{"add_box4_num", "85"}, {"add_box4_amount", "120"}},
       {{"box85", 120}}},
  };
  // Every case starts on an empty return, because a tick such as CPP_exempt left on the slip would
  // zero the amounts of the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    typeAll("T4", c.entries);
    expectAll("T4", c.expected);
  }
}

// The volunteer exempt amount joins the employment income once S1 claims a
// volunteer amount.
TEST_F(SlipTest, T4VolunteerAmountJoinsEmploymentIncome) {
  T1_NEEDS("T4", "S1");
  typeAll("T4", {{"box14", "50,000"}, {"add_box1_num", "87"}, {"add_box1_amount", "3,000"}});
  // Read before the claim on purpose: the 3,000 sits in box 87 and is not part of the income yet.
  EXPECT_DOUBLE_EQ(e->getNum("box14_1", "T4"), 50000);
  enter("S1", "line362", "3,000");
  EXPECT_DOUBLE_EQ(e->getNum("box14_1", "T4"), 53000);
  EXPECT_DOUBLE_EQ(t1("line101"), 53000);
}

// The EI premium leaves out the PPIP premium for a Quebec resident.
TEST_F(SlipTest, T4PremiumsFollowTheProvinceOfResidence) {
  T1_NEEDS("T4", "ID");
  typeAll("T4", {{"box18", "800"}, {"box55", "300"}});
  // Outside Quebec both premiums count, 800 + 300 = 1,100. The move to Quebec below must drop the
  // 300 with no new entry on the slip.
  province("ON");
  EXPECT_DOUBLE_EQ(e->getNum("EIpremium", "T4"), 1100);
  province("QC");
  EXPECT_DOUBLE_EQ(e->getNum("EIpremium", "T4"), 800);
}

// The months of the CPP limit: S8's limit and month count.
TEST_F(SlipTest, T4CppEarningsWithinTheMonthlyLimit) {
  T1_NEEDS("T4", "S8");
  struct Row {
    const char* what;
    const char* born;
    const char* bornMonth;
    Entries entries;
    const char* field;
    double value;
  };
  // Turning 18 in March leaves nine months: 55,300 × 9 / 12 = 41,475. Someone born in 2000 is
  // still 17 at the end of 2017, so no month counts.
  const std::vector<Row> rows = {
      {"turns 18 in March", "1999", "3", {{"box26", "55,300"}, {"box17", "2,000"}}, "line5548_RC381", 41475},
      {"under 18", "2000", "3", {{"box26", "55,300"}, {"box17", "2,000"}}, "line5548_RC381", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    // fresh() has just cleared "ID", so the birth date is typed for each row. Left out, the limit
    // would not be tested for a person who turns 18 in the year.
    enter("ID", "DOB_year", r.born);
    enter("ID", "DOB_month", r.bornMonth);
    typeAll("T4", r.entries);
    EXPECT_DOUBLE_EQ(e->getNum(r.field, "T4"), r.value);
  }
  fresh();
  // Turns 18 in June: six months of contributions.
  enter("ID", "DOB_year", "1999");
  enter("ID", "DOB_month", "6");
  // Box 26 is above the limit on purpose, so the result is the limit itself: 55,300 × 6 / 12 =
  // 27,650.
  typeAll("T4", {{"province", "ON"}, {"box26", "60,000"}, {"box16", "2,000"}});
  EXPECT_DOUBLE_EQ(e->getNum("line5549_RC381", "T4"), 27650);
  // With the reduce box ticked the line takes the 20,000 of box 14 instead of box 26, and that is
  // below the limit of 27,650, so it is not cut.
  typeAll("T4", {{"box26_reduce", "X"}, {"box14", "20,000"}});
  EXPECT_DOUBLE_EQ(e->getNum("line5549_RC381", "T4"), 20000);
}

TEST_F(SlipTest, T4AdviceMessages) {
  T1_NEEDS("T4");
  struct Row {
    const char* field;
    const char* text;
    const char* message;  // "" for none
  };
  // The rows share one slip, so their order matters: the last one clears the box ticked by the
  // first, which tests that removing a tick raises no advice.
  const Row rows[] = {
      {"CPP_exempt", "X",
       "If you select this box, amounts from this T4 slip will not be used to calculate CPP over payment. For more "
       "detail, see form T2204."},
      {"EI_exempt", "X",
       "If you select this box, amounts from this T4 slip will not be used to calculate EI over payment. For more "
       "detail, see form T2204."},
      {"add_box2_num", "79", "Use form T2121 to calculate your net fishing income."},
      {"add_box6_num", "83",
       "Use form T2125 to calculate your net business income. Also, select the same Employer ID on this T4 and "
       "corresponding T2125."},
      {"add_box1_num", "85", "Use form MEDICAL to enter premiums for private health services plans."},
      {"add_box1_num", "40", ""},
      {"CPP_exempt", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " = " + r.text);
    // Alerts pile up over the rows, so without this an earlier message would fail the rows that
    // expect none.
    platform.alerts.clear();
    enter("T4", r.field, r.text);
    if (*r.message)
      EXPECT_TRUE(alerted(r.message));
    else
      EXPECT_TRUE(platform.alerts.empty());
  }
}

// ---------------------------------------------------------------- T4A amounts

TEST_F(SlipTest, T4AWorkedOutAmounts) {
  T1_NEEDS("T4A", "WS", "ID");
  struct Row {
    const char* what;
    int age;  // 0: no birth year
    Entries entries;
    Amounts expected;
  };
  // The first 500 of a scholarship is left out: 2,000 gives 1,500 and 400 gives 0. Pension tax is
  // box 022 less the tax not on pension income, 800 - 300 = 500. It stops at 0 when 900 is taken
  // from 800, and is 0 with no pension amount on the slip.
  const std::vector<Row> rows = {
      {"a scholarship outside a qualifying program",
       0,
       {{"add_box1_num", "105"}, {"add_box1_amount", "2,000"}},
       {{"box105", 2000}, {"educationAmount", 2000}, {"earnedIncome", 1500}}},
      {"a scholarship for a qualifying program",
       0,
       {{"add_box1_num", "105"}, {"add_box1_amount", "2,000"}, {"education_amount_eligible", "X"}},
       {{"box105", 2000}, {"educationAmount", 0}, {"earnedIncome", 0}}},
      {"a small scholarship", 0, {{"add_box1_num", "105"}, {"add_box1_amount", "400"}}, {{"earnedIncome", 0}}},
      {"annuity at 66 is pension income",
       66,
       {{"box024", "1,000"}},
       {{"line115", 1000}, {"nonPensionAmount", 0}, {"line130", 0}}},
      {"annuity at 60 is other income",
       60,
       {{"box024", "1,000"}},
       {{"line115", 0}, {"line130", 1000}, {"nonPensionAmount", 1000}, {"spouse_nonPensionAmount", 1000}}},
      {"annuity on the death of a spouse",
       60,
       {{"box024", "1,000"}, {"death_of_spouse", "X"}},
       {{"line115_1", 1000}, {"line115", 0}, {"nonPensionAmount", 0}, {"line130", 0}}},
      {"tax on pension income",
       66,
       {{"box016", "5,000"}, {"box022", "800"}, {"non_pension_tax", "300"}},
       {{"pension_tax", 500}}},
      {"tax not on pension income exceeds box 022",
       66,
       {{"box016", "5,000"}, {"box022", "800"}, {"non_pension_tax", "900"}},
       {{"pension_tax", 0}}},
      {"no pension amounts", 66, {{"box022", "800"}}, {{"pension_tax", 0}}},
      {"the amount on which tax was withheld, as entered",
       0,
       {{"amount_tax_withheld", "150"}},
       {{"line5345", 150}}},
      {"the amount on which tax was withheld, from the boxes",
       0,
       {{"box022", "100"}, {"income_tax_withheld", "X"}, {"add_box1_num", "104"}, {"add_box1_amount", "700"}},
       {{"line5345", 700}, {"line104", 700}}},
      {"box 028 claimed elsewhere",
       0,
       {{"add_box1_num", "028"}, {"add_box1_amount", "300"}, {"no130", "X"}},
       {{"box028", 300}, {"line130", 0}}},
      {"box 040 for the pension forms",
       0,
       {{"add_box5_num", "040"}, {"add_box5_amount", "2,500"}},
       {{"line6827", 2500}, {"line6828", 2500}, {"line130", 2500}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    // Age 0 means that no birth year is typed at all; passing it to aged() would enter 2017. The
    // age goes in after fresh(), which would otherwise wipe it.
    if (r.age) aged(r.age);
    typeAll("T4A", r.entries);
    expectAll("T4A", r.expected);
  }
}

// The e-file maps take the spouse's share of box 024 by the spouse's own age.
TEST_F(SlipTest, T4ASpouseNonPensionAmountFollowsTheSpousesAge) {
  T1_NEEDS("T4A", "WS", "ID");
  joint();
  // The person stays at 60 throughout, so the own amount is 1,000 in both rows and only the
  // spouse's figure may move.
  aged(60, 0);
  struct Row {
    int spouseAge;
    double spouseNonPension;
  };
  for (const Row& r : {Row{66, 0}, Row{60, 1000}}) {
    SCOPED_TRACE(r.spouseAge);
    // The age goes on the spouse's return while the slip stays on the person's, so the slip has to
    // read across the two returns.
    aged(r.spouseAge, 1);
    typeAll("T4A", {{"box024", "1,000"}});
    EXPECT_DOUBLE_EQ(e->getNum("nonPensionAmount", "T4A"), 1000);
    EXPECT_DOUBLE_EQ(e->getNum("spouse_nonPensionAmount", "T4A"), r.spouseNonPension);
  }
}

TEST_F(SlipTest, T4AAdviceMessages) {
  T1_NEEDS("T4A");
  struct Row {
    const char* field;
    const char* text;
    const char* message;  // "" for none
  };
  // The code 105 alone raises its advice, before an amount is typed. The last row puts 0 over the
  // 1,000 that the first row typed in box 020, so a change to zero must stay silent.
  const Row rows[] = {
      {"box020", "1,000", "You need to use form T2125 to calculate your net commission income."},
      {"box048", "1,000", "You need to use form T2125 to calculate your net business/commission income."},
      {"add_box7_num", "135", "Please add form MEDICAL to enter the medical expenses."},
      {"add_box2_num", "105",
       "If you received the amount in box 105 (other than an artist's project grant) for a program for which you can "
       "claim the education amount for this tax year, you can claim some deduction for the income.\n\nTo claim the "
       "deduction, check box Education Amount Eligible."},
      {"box020", "0", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " = " + r.text);
    platform.alerts.clear();
    enter("T4A", r.field, r.text);
    if (*r.message)
      EXPECT_TRUE(alerted(r.message));
    else
      EXPECT_TRUE(platform.alerts.empty());
  }
}

// ---------------------------------------------------------------- T4A-RCA and T4A(OAS)

TEST_F(SlipTest, T4ARcaWorkedOutAmounts) {
  T1_NEEDS("T4A-RCA");
  // Pension tax needs an amount in box 17: without one, box 22 of 500 gives 0. With one, it is box
  // 22 less the tax not on pension income, held at 0 when 600 exceeds 500.
  const std::vector<Case> cases = {
      {"periodic payments in income", {{"box16", "4,000"}}, {{"box16_1", 4000}}},
      {"periodic payments left out", {{"box16", "4,000"}, {"no_income_include", "X"}}, {{"box16_1", 0}}},
      {"no pension part", {{"box22", "500"}}, {{"pension_tax", 0}}},
      {"tax not on pension income exceeds box 22",
       {{"box17", "1,000"}, {"box22", "500"}, {"non_pension_tax", "600"}},
       {{"pension_tax", 0}}},
      {"all the tax is on pension income", {{"box17", "1,000"}, {"box22", "500"}}, {{"pension_tax", 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    typeAll("T4A-RCA", c.entries);
    expectAll("T4A-RCA", c.expected);
  }
}

TEST_F(SlipTest, OldAgeSecurityCopiesAddUpFrom65) {
  T1_NEEDS("T4A(OAS)", "WS", "ID");
  for (const auto& [age, line113] : {std::pair{70, 5500.0}, {60, 0.0}}) {
    SCOPED_TRACE(age);
    fresh();
    aged(age);
    // The second copy has to exist before the entries for copy 1 are typed below.
    copies("T4A(OAS)", 2);
    typeAll("T4A(OAS)", {{"box18", "3,000"}});
    typeAll("T4A(OAS)", {{"box18", "2,500"}}, 1);
    EXPECT_DOUBLE_EQ(t1("line113"), line113);
  }
}

// ---------------------------------------------------------------- the return's lines

TEST_F(SlipTest, T4CopiesAddUpOnTheReturnsLines) {
  T1_NEEDS("T4", "T1");
  copies("T4", 3);
  const Entries slips[] = {
      {{"box14", "40,000"}, {"box22", "6,000"}, {"box44", "300"}, {"add_box1_num", "42"}, {"add_box1_amount", "1,000"}},
      {{"box14", "12,500"}, {"box22", "1,500"}, {"add_box1_num", "42"}, {"add_box1_amount", "500"}},
      {{"box14", "7,500"}, {"box44", "200"}},
  };
  // The index picks both the entries and the copy, so a fourth set also needs a larger count in
  // copies() and in this loop.
  for (int c = 0; c < 3; ++c) typeAll("T4", slips[c], c);
  EXPECT_DOUBLE_EQ(t1("line101"), 60000);
  EXPECT_DOUBLE_EQ(t1("line102"), 1500);
  EXPECT_DOUBLE_EQ(t1("line212"), 500);
}

}  // namespace
}  // namespace qbl::t1test
