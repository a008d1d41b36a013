// Schedule 9 with its worksheet "DONATION" (the donation credit: income limit,
// 15 %, 29 % and 33 % rates, carry-forward, U.S. donations, transfers between
// the spouses), the medical expense lists "MEDICAL" and Schedule 12 (home
// accessibility), on figures a preparer can check by hand, and the Schedule 1
// lines that take their results.
#include <string>
#include <string_view>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class CreditsTest : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    T1_NEEDS("S9", "DONATION", "MEDICAL", "S12", "S1");
  }
  double num(std::string_view form, std::string_view field, int copy = 0, int ret = 0) {
    return e->getNum(field, form, copy, ret);
  }
  std::string typeAt(std::string_view form, std::string_view field, std::string_view text, int copy, int ret = 0) {
    FieldData* f = fieldOf(form, field, ret, copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enterAt(std::string_view form, std::string_view field, std::string_view text, int copy, int ret = 0) {
    EXPECT_EQ(typeAt(form, field, text, copy, ret), "") << form << "#" << copy << " " << field << " \"" << text << "\"";
  }
  int printNum(std::string_view form, int copy = 0) { return e->tp(0).form(form)->copy(copy)->printNum(); }
  // Net and taxable income alike, through an income line of the return.
  void income(const char* amount, int ret = 0) { enter("T1", "line128", amount, ret); }
  void donation(const char* amount, int ret = 0) { enter("DONATION", "chart01_amount2", amount, ret); }
};

// ---------------------------------------------------------------- Schedule 9

TEST_F(CreditsTest, DonationCreditAtItsThreeRates) {
  struct Case {
    const char* income;     // net and taxable income
    const char* donations;  // charitable donations of the year
    const char* gifts;      // cultural and ecological gifts
    const char* line354;
    const char* line343;
    double line340, line342, line16, line17, line26, line36;
  } cases[] = {
      // 200 at 15 %, 800 at 29 %: taxable income far below 202,800.
      {"50000", "1000", "", "", "", 1000, 0, 200, 800, 0, 262},
      // Under 200: all at 15 %.
      {"50000", "150", "", "", "", 150, 0, 150, 0, 0, 22.50},
      // 10,000 above 202,800: 10,000 at 33 %, the other 10,000 at 29 %.
      {"212800", "20200", "", "", "", 20200, 0, 200, 20000, 10000, 6230},
      // Exactly at the threshold nothing takes 33 %.
      {"202800", "20200", "", "", "", 20200, 0, 200, 20000, 0, 5830},
      // Line 354 leaves only 5,000 + 200 for the 33 % rate: 30 + 1,716 + 4,292.
      {"212800", "20200", "", "15000", "", 20200, 0, 200, 20000, 5200, 6038},
      // Line 354 above line 18: line 20 is 0, line 21 at most line 16; 30 + 66 + 5,742.
      {"212800", "20200", "", "25000", "", 20200, 0, 200, 20000, 200, 5838},
      // 75 % of 10,000 of net income: 7,500 allowed.
      {"10000", "20200", "", "", "", 7500, 0, 200, 7300, 0, 2147},
      // No net income: no charitable donations, the cultural gifts in full.
      {"0", "1000", "500", "", "", 0, 500, 200, 300, 0, 117},
      // The first-time donor's super credit: 25 % of 1,000.
      {"50000", "1000", "", "", "1000", 1000, 0, 200, 800, 0, 512},
  };
  e->tp(0).addForm("DONATION");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.income) + " / " + c.donations + " / " + c.gifts + " / " + c.line354);
    income(c.income);
    donation(c.donations);
    enter("DONATION", "chart02_amount1", c.gifts);
    enter("S9", "line354", c.line354);
    enter("S9", "line343", c.line343);
    EXPECT_DOUBLE_EQ(num("S9", "line340"), c.line340);
    EXPECT_DOUBLE_EQ(num("S9", "line342"), c.line342);
    EXPECT_DOUBLE_EQ(num("S9", "line16"), c.line16);
    EXPECT_DOUBLE_EQ(num("S9", "line17"), c.line17);
    EXPECT_DOUBLE_EQ(num("S9", "line26"), c.line26);
    EXPECT_DOUBLE_EQ(num("S9", "line36"), c.line36);
    EXPECT_DOUBLE_EQ(num("S1", "line349"), c.line36);
    EXPECT_EQ(printNum("S9"), 0);
  }
  donation("");
  enter("S9", "line343", "");
  EXPECT_DOUBLE_EQ(num("S9", "line36"), 0);
  EXPECT_EQ(printNum("S9"), -1);
}

TEST_F(CreditsTest, FirstTimeDonorAmountIsAtMost1000) {
  EXPECT_EQ(type("S9", "line343", "1,000.01"), "Line 343 can't be greater than $1,000.");
  EXPECT_EQ(num("S9", "line343"), 0);
  EXPECT_EQ(type("S9", "line343", "1,000"), "");
  EXPECT_DOUBLE_EQ(num("S9", "line35"), 250);
}

// What is carried forward takes this year's and the newest years' donations
// first, the cultural gifts only for the rest; the oldest year cannot go on.
TEST_F(CreditsTest, CarryForwardWithinWhatMayGoOn) {
  e->tp(0).addForm("DONATION");
  income("50000");
  donation("1000");
  enter("DONATION", "chart02_amount1", "500");
  enter("DONATION", "chart03_amount1", "300");  // the oldest year: used now or lost
  enter("DONATION", "chart03_amount5", "100");
  EXPECT_DOUBLE_EQ(num("DONATION", "chart03_total"), 400);
  EXPECT_DOUBLE_EQ(num("DONATION", "chart04_available"), 1600);  // 100 + 1,000 + 500 of gifts
  EXPECT_EQ(type("DONATION", "chart04_carry", "1600.01"),
            "You can't carry forward more donations than the amount available.");
  struct Case {
    const char* carry;
    double line1_3, line342, transfer1, transfer2;
  } cases[] = {
      {"", 1400, 500, 1400, 500},
      {"600", 800, 500, 800, 500},      // within the 1,100 of the carry base
      {"1300", 300, 300, 300, 300},     // 200 beyond it comes off the gifts
      {"1600", 300, 0, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carry);
    enter("DONATION", "chart04_carry", c.carry);
    EXPECT_DOUBLE_EQ(num("S9", "line1_3"), c.line1_3);
    EXPECT_DOUBLE_EQ(num("S9", "line342"), c.line342);
    EXPECT_DOUBLE_EQ(num("DONATION", "transfer1_available"), c.transfer1);
    EXPECT_DOUBLE_EQ(num("DONATION", "transfer2_available"), c.transfer2);
  }
}

// A limit that falls below an amount already entered lowers it, except while
// a file is being loaded.
TEST_F(CreditsTest, CarryForwardFollowsALowerLimit) {
  e->tp(0).addForm("DONATION");
  donation("1000");
  enter("DONATION", "chart04_carry", "800");
  donation("500");
  EXPECT_DOUBLE_EQ(num("DONATION", "chart04_carry"), 500);
  {
    BatchGuard batch(e->inBatch, true);
    e->setFieldValue("900", "chart04_carry", "DONATION", 0, 0);
    e->setFieldValue("400", "chart01_amount2", "DONATION", 0, 0);
  }
  EXPECT_DOUBLE_EQ(num("DONATION", "chart04_carry"), 900);
}

TEST_F(CreditsTest, SlipsFillRowOneCanadianUnlessMarkedUS) {
  e->tp(0).addForm("DONATION");
  e->tp(0).addForm("T4");
  enter("T4", "box46", "300");
  EXPECT_DOUBLE_EQ(num("DONATION", "line1_1"), 300);
  struct Case {
    const char* kind;
    double canadian, us;
  } cases[] = {{"4", 0, 300}, {"3", 0, 300}, {"2", 300, 0}, {"", 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    enter("DONATION", "chart01_number1", c.kind);
    EXPECT_DOUBLE_EQ(num("DONATION", "chart01_amount1"), c.canadian);
    EXPECT_DOUBLE_EQ(num("DONATION", "chart01_amount1_1"), c.us);
    EXPECT_DOUBLE_EQ(num("DONATION", "chart01_total"), c.canadian);
    EXPECT_DOUBLE_EQ(num("DONATION", "chart01_total_1"), c.us);
  }
}

// The U.S. limit: 75 % of U.S. net income, plus what the limit does not
// govern, never above the U.S. total; the rest waits for next year.
TEST_F(CreditsTest, USDonationsWithinTheLimit) {
  e->tp(0).addForm("DONATION");
  struct Case {
    const char* netIncome;
    const char* unrestricted;
    double limit, allowed, carried;
  } cases[] = {
      {"10000", "", 7500, 7500, 1500},
      {"10000", "12000", 7500, 9000, 0},
      {"0", "", 0, 0, 9000},
      {"4000", "1000", 3000, 4000, 5000},
  };
  enter("DONATION", "chart01_amount2_1", "9000");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.netIncome) + " / " + c.unrestricted);
    enter("DONATION", "US_net_income", c.netIncome);
    enter("DONATION", "unrestricted_US_donation", c.unrestricted);
    EXPECT_DOUBLE_EQ(num("DONATION", "US_donation_limit"), c.limit);
    EXPECT_DOUBLE_EQ(num("DONATION", "allow_US_donation"), c.allowed);
    EXPECT_DOUBLE_EQ(num("DONATION", "US_donation_carry"), c.carried);
    // Line 334 takes the U.S. rows in the allowed proportion; line 1_3 counts them.
    EXPECT_DOUBLE_EQ(num("S9", "line334"), c.allowed);
    EXPECT_DOUBLE_EQ(num("S9", "line1_3"), c.allowed);
  }
}

TEST_F(CreditsTest, GiftsOfPropertyRaiseTheIncomeLimit) {
  e->tp(0).addForm("DONATION");
  income("10000");
  donation("20200");
  enter("DONATION", "chart2_line1", "5000");
  enter("DONATION", "chart2_lineA", "3000");
  enter("DONATION", "chart2_lineB", "4000");
  EXPECT_DOUBLE_EQ(num("DONATION", "chart2_line3"), 3000);
  EXPECT_DOUBLE_EQ(num("S9", "line337"), 3000);
  EXPECT_DOUBLE_EQ(num("S9", "line11"), 750);
  EXPECT_DOUBLE_EQ(num("S9", "line340"), 8250);  // 7,500 + 750
  // Never above net income.
  enter("DONATION", "chart21_line1", "20000");
  enter("DONATION", "chart21_lineA", "20000");
  enter("DONATION", "chart21_lineB", "20000");
  EXPECT_DOUBLE_EQ(num("S9", "line12"), 10000);
  EXPECT_DOUBLE_EQ(num("S9", "line340"), 10000);
}

TEST_F(CreditsTest, TransfersBetweenTheSpouses) {
  joint();
  for (int ret : {0, 1}) {
    e->tp(ret).addForm("DONATION");
    income("50000", ret);
  }
  donation("1000", 0);
  EXPECT_EQ(type("DONATION", "transferTo1", "1000.01"),
            "You can't transfer more Canadian donations than the amount available.");
  enter("DONATION", "transferTo1", "600");
  EXPECT_DOUBLE_EQ(num("DONATION", "transferFrom1", 0, 1), 600);
  EXPECT_DOUBLE_EQ(num("S9", "line5"), 400);
  EXPECT_DOUBLE_EQ(num("S9", "line5", 0, 1), 600);
  EXPECT_DOUBLE_EQ(num("S9", "line36", 0, 1), 30 + 400 * 0.29);
}

// ---------------------------------------------------------------- MEDICAL

TEST_F(CreditsTest, MedicalCapsAndTheOntarioExcess) {
  copies("MEDICAL", 1);
  struct Case {
    const char* field;  // the entered item
    const char* amount;
    const char* mark;   // no_disability
    const char* allowedField;
    const char* onField;
    double allowed, ontario;
  } cases[] = {
      {"cost1", "12000", "", "cost", "ONcost", 10000, 2000},
      {"cost1", "15000", "", "cost", "ONcost", 10000, 4065},
      {"cost1", "15000", "X", "cost", "ONcost", 15000, 0},
      {"van1", "30000", "", "van", "ONvan", 5000, 1000},
      {"van1", "40000", "", "van", "ONvan", 5000, 2033},
      {"van1", "20000", "", "van", "ONvan", 4000, 0},
      {"moving1", "3000", "", "moving", "ONmoving", 2000, 813},
      {"moving1", "2500", "", "moving", "ONmoving", 2000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.amount + " " + c.mark);
    enter("MEDICAL", "no_disability", c.mark);
    enter("MEDICAL", c.field, c.amount);
    EXPECT_DOUBLE_EQ(num("MEDICAL", c.allowedField), c.allowed);
    EXPECT_DOUBLE_EQ(num("MEDICAL", c.onField), c.ontario);
    EXPECT_DOUBLE_EQ(num("MEDICAL", "total"), c.allowed);
    enter("MEDICAL", c.field, "");
  }
}

// Schedule 1 adds every list and counts what lies above the smaller of 3 % of
// net income and 2,268.
TEST_F(CreditsTest, MedicalListsAboveTheThreshold) {
  EXPECT_NE(e->findField("total", "MEDICAL", 0, 0), nullptr);
  EXPECT_EQ(e->findField("amount1", "MEDICAL", 0, 0), nullptr);  // not built until used
  EXPECT_DOUBLE_EQ(num("S1", "line330"), 0);
  copies("MEDICAL", 2);
  enterAt("MEDICAL", "amount1", "600", 0);
  enterAt("MEDICAL", "amount2", "400", 0);
  enterAt("MEDICAL", "amount1", "500", 1);
  EXPECT_DOUBLE_EQ(num("MEDICAL", "subtotal"), 1000);
  EXPECT_DOUBLE_EQ(num("S1", "line330"), 1500);
  struct Case {
    const char* income;
    double line330_1, line332;
  } cases[] = {{"10000", 300, 1200}, {"50000", 1500, 0}, {"40000", 1200, 300}, {"100000", 2268, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    income(c.income);
    EXPECT_DOUBLE_EQ(num("S1", "line330_1"), c.line330_1);
    EXPECT_DOUBLE_EQ(num("S1", "line332"), c.line332);
  }
  enterAt("MEDICAL", "amount3", "2268", 0);
  EXPECT_DOUBLE_EQ(num("S1", "line332"), 1500);
}

// ---------------------------------------------------------------- Schedule 12

TEST_F(CreditsTest, HomeAccessibilityCappedAt10000) {
  struct Case {
    const char* first;
    const char* second;
    const char* line3;
    double line2, line4;
  } cases[] = {
      {"10000", "2500", "", 10000, 10000},
      {"10000", "2500", "2500", 10000, 7500},
      {"6000", "4000", "", 10000, 10000},
      {"3000", "", "4000", 3000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " + " + c.second + " - " + c.line3);
    enter("S12", "amount1", c.first);
    enter("S12", "amount16", c.second);
    enter("S12", "line3", c.line3);
    EXPECT_DOUBLE_EQ(num("S12", "line2"), c.line2);
    EXPECT_DOUBLE_EQ(num("S12", "line4"), c.line4);
    EXPECT_DOUBLE_EQ(num("S1", "line398"), c.line4);
    EXPECT_EQ(printNum("S12"), c.line4 != 0 ? 0 : -1);
  }
}

}  // namespace
}  // namespace qbl::t1test
