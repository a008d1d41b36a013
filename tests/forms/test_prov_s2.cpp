// The provincial schedules of amounts transferred from the spouse: on a
// joint return the spouse's unused amounts reach the other person's 428 line
// 5864 in every jurisdiction, the spouse's income takes its part first, a
// person whose own credits cover the tax takes nothing; on a single return
// the typed amounts are checked, and form "ID" resets them.
// Amounts are those a preparer works out on the printed schedule.
#include <cmath>
#include <string>

#include "engine/numtext.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/formS2.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kMarriage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";

class ProvS2Test : public T1Test {
 protected:
  static std::string s2Form(std::string_view code) { return std::string(code) + "(S2)"; }
  static std::string form428(std::string_view code) { return std::string(code) + "428"; }
  double num(std::string_view form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }

  // An employee with this much employment income and nothing else.
  void income(const char* amount, int ret = 0) {
    copies("T4", 1, ret);
    enter("T4", "box14", amount, ret);
  }
  // A married couple of one jurisdiction on a joint return.
  void couple(std::string_view code) {
    enter("ID", "married", "X");
    province(code);
    joint();
    province(code, 1);
  }
};

// ---------------------------------------------------------------- every jurisdiction

TEST_F(ProvS2Test, SpousesUnusedAgeAndPensionAmountsReachThe428InEveryJurisdiction) {
  // The spouse (second return) has no income and a full age amount and a
  // federal pension amount of 2,000; the first person earns 60,000. All of
  // the spouse's amounts transfer: the age amount plus the pension amount up
  // to the jurisdiction's cap (none in Nunavut and Yukon).
  struct Row {
    const char* code;
    const char* age;
    double pension;
    double transferred;
  };
  const Row rows[] = {
      {"AB", "5208", 1439, 6647}, {"BC", "4578", 1000, 5578}, {"MB", "3728", 1000, 4728},
      {"NB", "4831", 1000, 5831}, {"NL", "5731", 1000, 6731}, {"NS", "4141", 1173, 5314},
      {"NT", "6984", 1000, 7984}, {"NU", "9846", 2000, 11846}, {"ON", "4966", 1406, 6372},
      {"PE", "3764", 1000, 4764}, {"SK", "4894", 1000, 5894}, {"YT", "7225", 2000, 9225},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const RatesS2* row = ratesS2(r.code);
    ASSERT_NE(row, nullptr);
    if (!rates428(r.code)) {
      ADD_FAILURE() << "no 428 of " << r.code << " to take the transfer";
      continue;
    }
    fresh();
    couple(r.code);
    const std::string s2 = s2Form(r.code), f428 = form428(r.code);
    FormData* copy = e->tp(0).form(s2)->copy(0);
    EXPECT_EQ(copy->printNum(), -1);  // nothing to print yet
    income("60000");
    put("S1", "line314", "2000", 1);
    put(f428, "line5808", r.age, 1);
    EXPECT_NEAR(num(s2, "line5902"), std::stod(r.age), 0.005);
    EXPECT_NEAR(num(s2, "line5905"), r.pension, 0.005);
    const S2Names names = s2Names(*row, Variant::Resident);
    EXPECT_NEAR(num(s2, names.total), r.transferred, 0.005);
    EXPECT_NEAR(num(s2, names.result), r.transferred, 0.005);
    EXPECT_NEAR(num(f428, "line5864"), r.transferred, 0.005);
    EXPECT_EQ(copy->printNum(), 0);
    // The spouse takes nothing back: the first person has no unused amounts.
    EXPECT_NEAR(num(s2, names.result, 1), 0, 0.005);
  }
}

// ---------------------------------------------------------------- the tax room

TEST_F(ProvS2Test, SpousesIncomeAboveTheCreditsTakesItsPartFirst) {
  // Ontario: age 4,966 + pension 1,406 = 6,372 to transfer; the spouse's own
  // credits are the basic amount 10,171.
  struct Row {
    const char* taxable;
    double line5912, line9;
  };
  const Row rows[] = {
      {"2000", 0, 6372},        // below the credits: everything transfers
      {"14000", 3829, 2543},    // 14,000 - 10,171 = 3,829 used by the spouse
      {"16543", 6372, 0},       // the spouse uses it all
      {"20000", 9829, 0},       // never below 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.taxable);
    fresh();
    couple("ON");
    income("60000");
    put("S1", "line314", "2000", 1);
    put("ON428", "line5808", "4966", 1);
    put("ON428", "line30", r.taxable, 1);
    EXPECT_NEAR(num("ON(S2)", "line6"), std::stod(r.taxable), 0.005);
    EXPECT_NEAR(num("ON(S2)", "line7"), 10171, 0.005);
    EXPECT_NEAR(num("ON(S2)", "line5912"), r.line5912, 0.005);
    EXPECT_NEAR(num("ON(S2)", "line9"), r.line9, 0.005);
    EXPECT_NEAR(num("ON428", "line5864"), r.line9, 0.005);
  }
}

TEST_F(ProvS2Test, IncomeAboveTheFirstBracketCountsAsTaxOverTheLowestRate) {
  couple("ON");
  // At the bound the taxable income itself.
  put("ON428", "line30", "42201", 1);
  EXPECT_NEAR(num("ON(S2)", "line6"), 42201, 0.005);
  // A cent more: tax 2,131 + 0.01 x 9.15 %, 2,131.00 to the cent, over 5.05 %
  // is 42,198.02.
  put("ON428", "line30", "42201.01", 1);
  EXPECT_NEAR(num("ON428", "line38", 1), 2131, 0.005);
  EXPECT_NEAR(num("ON(S2)", "line6"), 42198.02, 0.005);
  // A 428 with no lowest rate gives no income equivalent rather than a non-number.
  put("ON428", "col1_line4", "0", 1);
  const FieldData* line6 = fieldOf("ON(S2)", "line6");
  ASSERT_NE(line6, nullptr);
  EXPECT_TRUE(std::isfinite(line6->numValue));
  EXPECT_EQ(line6->value, "0");
}

TEST_F(ProvS2Test, CreditsLineAddsTheSpousesOwnAmounts) {
  couple("ON");
  put("ON428", "line5829", "500", 1);
  put("RC269", "line5120", "250", 1);
  EXPECT_NEAR(num("ON(S2)", "line7"), 10171 + 500 + 250, 0.005);
  // The spouse's disability amount transfers only with the certificate
  // marked on the first person's appendix.
  put("ON428", "line5844", "8217", 1);
  EXPECT_NEAR(num("ON(S2)", "line5907"), 0, 0.005);
  enter("APPENDIX", "spouseT2201", "X");
  EXPECT_NEAR(num("ON(S2)", "line5907"), 8217, 0.005);
}

TEST_F(ProvS2Test, OwnCreditsCoveringOwnTaxTakeNothingOnAJointReturnOnly) {
  // No income of one's own: the own credits cover the own tax of 0.
  couple("ON");
  put("ON428", "line5808", "4966", 1);
  EXPECT_NEAR(num("ON(S2)", "line5"), 4966, 0.005);
  EXPECT_NEAR(num("ON(S2)", "line9"), 0, 0.005);
  income("60000");
  EXPECT_NEAR(num("ON(S2)", "line9"), 4966, 0.005);

  // A single return makes no such test: the typed amount transfers.
  fresh();
  province("ON");
  enter("ID", "married", "X");
  enter("ID", "spouse_DOB_year", "1950");
  enter("ON(S2)", "line5902", "4966");
  EXPECT_NEAR(num("ON(S2)", "line9"), 4966, 0.005);
  EXPECT_NEAR(num("ON428", "line5864"), 4966, 0.005);
}

TEST_F(ProvS2Test, SpousesChangeReachesTheOtherReturn) {
  // The spouse, born in 1947, has a pension of 2,000 and nothing else.
  couple("ON");
  income("50000");
  enter("ID", "DOB_year", "1947", 1);
  copies("T4A", 1, 1);
  enter("T4A", "box016", "2000", 1);
  EXPECT_NEAR(num("ON(S2)", "line5902"), 4966, 0.005);
  EXPECT_NEAR(num("ON(S2)", "line5905"), 1406, 0.005);
  EXPECT_NEAR(num("ON428", "line5864"), 6372, 0.005);
  // Work of 12,000 raises the spouse's taxable income to 14,000.
  income("12000", 1);
  EXPECT_NEAR(num("ON(S2)", "line6"), 14000, 0.005);
  EXPECT_NEAR(num("ON428", "line5864"), 2543, 0.005);
}

TEST_F(ProvS2Test, TuitionTransferredByTheSpouseComesFromTheSpousesSchedule) {
  for (const char* code : {"ON", "NU"}) {
    SCOPED_TRACE(code);
    fresh();
    couple(code);
    const std::string s11 = std::string(code) + "(S11)";
    if (!e->findField("line5920", s11, 0, 1)) {
      ADD_FAILURE() << s11 << " has no line5920 yet";
      continue;
    }
    // Stored as a file being read holds it: the spouse has no tuition here,
    // and the transfer would come down to the schedule's limit once settled.
    BatchGuard reading(e->inBatch, true);
    put(s11, "line5920", "3000", 1);
    EXPECT_NEAR(num(s2Form(code), "line5909"), 3000, 0.005);
    put(s11, "line5920_1", "X", 1);
    EXPECT_NEAR(num(s2Form(code), "line5909"), 0, 0.005);
  }
}

TEST_F(ProvS2Test, OnlyManitobaBuildsItsSpouseLinesBeforeFirstUse) {
  // No province yet: no schedule is in use.
  for (const RatesS2& r : kRatesS2) {
    const std::string_view form = familyForm(r.code, Family::S2);
    SCOPED_TRACE(form);
    const FormData* c = e->tp(0).form(form)->copy(0);
    EXPECT_NE(c->fieldDatas.find(s2Names(r, Variant::Resident).result), nullptr);
    EXPECT_EQ(c->fieldDatas.find("line5902") != nullptr, r.earlyLines);
    EXPECT_EQ(c->fieldDatas.find("line5905"), nullptr);
  }
}

// ---------------------------------------------------------------- typed amounts

TEST_F(ProvS2Test, TypedAmountsAreCheckedOnASingleReturn) {
  struct Row {
    const char* code;
    bool married;
    const char* born;  // the spouse's year of birth, "" for none
    const char* field;
    const char* text;
    const char* refusal;
  };
  const Row rows[] = {
      {"ON", false, "", "line5902", "0", ""},  // nothing claimed needs no check
      {"ON", true, "1952", "line5902", "4966", ""},
      {"ON", true, "1952", "line5902", "4966.01", "Line 5902 can't be more than $4,966."},
      {"ON", true, "1953", "line5902", "100", "Your spouse must be 65 or older to claim the credit. (Form ID)"},
      {"ON", true, "", "line5902", "100", "Date of birth for your spouse on form ID has not been entered."},
      {"ON", false, "1950", "line5902", "100", kMarriage},
      {"ON", true, "1999", "line5907", "8218", "Line 5907 can't be more than $8,217."},
      {"ON", true, "2000", "line5907", "13010", ""},
      {"ON", true, "", "line5907", "100", "Date of birth for your spouse on form ID has not been entered."},
      {"ON", true, "", "line5909", "7033", ""},
      {"ON", true, "", "line5909", "7033.01", "Line 5909 can't be more than $7,033."},
      {"ON", false, "", "line6", "100", kMarriage},
      {"ON", true, "", "line7", "1", "Line 7 can't be less than line 5804 on ON428."},
      {"ON", true, "", "line5905", "99999", ""},  // checked in Alberta only
      {"AB", true, "", "line5905", "1440", "Line 5905 can't be more than $1,439."},
      {"AB", true, "2000", "line5907", "25236", ""},
      {"AB", true, "1999", "line5907", "14418", "Line 5907 can't be more than $14,417."},
      {"BC", true, "", "line5909", "5000.01", "Line 5909 can't be more than $5,000."},
      {"MB", true, "1950", "line5902", "3729", "Line 5902 can't be more than $3,728."},
      {"NB", true, "1950", "line5902", "4832", "Line 5902 can't be more than $4,831."},
      {"NB", true, "1999", "line5907", "8012", "Line 5907 can't be more than $8,011."},
      {"NB", true, "", "line6", "1", "Line 6 can't be less than line 5804 on NB428."},
      {"NL", true, "2000", "line5907", "8909", ""},
      {"NL", true, "2000", "line5907", "8910", "Line 5907 can't be more than $8,909."},
      {"NS", true, "1950", "line5902", "4142", "Line 5902 can't be more than $4,141."},
      {"NT", true, "2000", "line5907", "16313", "Line 5907 can't be more than $16,312."},
      {"NU", true, "1999", "line5907", "13128", ""},
      {"NU", true, "1999", "line5907", "13129", "Line 5907 can't be more than $13,128."},
      {"NU", true, "", "line5900", "26400", ""},
      {"NU", true, "", "line5900", "26401", "You can't claim more than 22 children (maximum $1,200 for each child)."},
      {"NU", true, "", "line8", "1", "Line 8 can't be less than line 5804 on NU428."},
      {"PE", true, "1950", "line5902", "3765", "Line 5902 can't be more than $3,764."},
      {"SK", true, "", "line5901", "134068", ""},
      {"SK", true, "", "line5901", "134069",
       "You can't claim more than 22 children (maximum $6,094 for each child)."},
      {"SK", true, "1950", "line5903", "1293", "Line 5093 can't be more than $1,292."},
      {"SK", true, "1953", "line5903", "100", "Your spouse must be 65 or older to claim the credit. (Form ID)"},
      {"SK", true, "", "line9", "1", "Line 9 can't be less than line 5804 on SK428."},
      {"YT", true, "1950", "line5902", "7226", "Line 5902 can't be more than $7,225."},
      {"YT", true, "", "line5904", "99999", ""},
      {"YT", true, "", "line8", "1", "Line 8 can't be less than line 5804 on YT428."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " " + r.field + " " + r.text);
    fresh();
    province(r.code);
    if (r.married) enter("ID", "married", "X");
    if (*r.born) enter("ID", "spouse_DOB_year", r.born);
    EXPECT_EQ(type(s2Form(r.code), r.field, r.text), r.refusal);
  }
}

TEST_F(ProvS2Test, CreditsLineMayEqualOwnBasicAmount) {
  province("ON");
  enter("ID", "married", "X");
  const double basic = num("ON428", "line5804");
  ASSERT_GT(basic, 0);
  EXPECT_EQ(type("ON(S2)", "line7", formatFixed(basic, 2)), "");
  EXPECT_EQ(type("ON(S2)", "line7", formatFixed(basic - 0.01, 2)), "Line 7 can't be less than line 5804 on ON428.");
}

TEST_F(ProvS2Test, OwnChildClaimRulesOutTheSpousesOne) {
  province("SK");
  enter("ID", "married", "X");
  put("SK428", "line6370", "1");
  EXPECT_EQ(type("SK(S2)", "line5901", "100"),
            "Your spouse can't claim this credit since you have claimed line 5821 on form SK428.");

  fresh();
  province("NU");
  enter("ID", "married", "X");
  put("NU428", "line6371", "1");
  EXPECT_NE(type("NU(S2)", "line5900", "100"), "");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "You have claimed line 6371 of NU428. You can't claim line 5900.");
}

TEST_F(ProvS2Test, PrinceEdwardIslandLimitsLiftWhileTheSpouseLivedElsewhere) {
  province("PE");
  enter("ID", "married", "X");
  enter("ID", "spouse_DOB_year", "1950");
  put("S2", "line355", "2000");
  EXPECT_NEAR(num("PE(S2)", "line5905"), 1000, 0.005);
  enter("PE(S2)", "spouse_not_PE", "X");
  EXPECT_NEAR(num("PE(S2)", "line5905"), 2000, 0.005);
  enter("PE(S2)", "line5902", "7000");
  enter("PE(S2)", "line5907", "9000");
  // Clearing the mark brings both back under the island's limits.
  enter("PE(S2)", "spouse_not_PE", "");
  EXPECT_NEAR(num("PE(S2)", "line5902"), 3764, 0.005);
  EXPECT_NEAR(num("PE(S2)", "line5907"), 6890, 0.005);
  EXPECT_NEAR(num("PE(S2)", "line5905"), 1000, 0.005);

  // One province for a couple.
  fresh();
  couple("PE");
  EXPECT_EQ(type("PE(S2)", "spouse_not_PE", "X"),
            "This flag does not apply to joint spousal return since both returns must have the same province of "
            "residence.");
}

// ---------------------------------------------------------------- form "ID"

TEST_F(ProvS2Test, IdResetsTheTypedAmountsForTheSpousesAgeAndStatus) {
  province("ON");
  enter("ID", "married", "X");
  enter("ID", "spouse_DOB_year", "2000");
  enter("ON(S2)", "line5907", "13000");
  EXPECT_NEAR(num("ON428", "line5864"), 13000, 0.005);
  // Once the spouse is 18 the disability amount is capped.
  enter("ID", "spouse_DOB_year", "1990");
  EXPECT_NEAR(num("ON(S2)", "line5907"), 8217, 0.005);
  enter("ID", "spouse_DOB_year", "1950");
  enter("ON(S2)", "line5902", "4000");
  EXPECT_NEAR(num("ON(S2)", "line5"), 12217, 0.005);
  // A spouse under 65 has no age amount.
  enter("ID", "spouse_DOB_year", "1960");
  EXPECT_NEAR(num("ON(S2)", "line5902"), 0, 0.005);
  enter("ID", "spouse_DOB_year", "1950");
  enter("ON(S2)", "line5902", "4000");
  enter("ON(S2)", "line6", "5000");
  // Single: every spouse line is cleared.
  enter("ID", "single", "X");
  for (const char* f : {"line5902", "line5907", "line6"}) {
    SCOPED_TRACE(f);
    const FieldData* fd = fieldOf("ON(S2)", f);
    ASSERT_NE(fd, nullptr);
    EXPECT_EQ(fd->numValue, 0);
    EXPECT_EQ(fd->dispValue, "");
  }
  EXPECT_NEAR(num("ON(S2)", "line9"), 0, 0.005);
}

TEST_F(ProvS2Test, IdLeavesYukonsAgeAmountAndStatusAloneButCapsItsDisability) {
  province("YT");
  enter("ID", "married", "X");
  enter("ID", "spouse_DOB_year", "1950");
  enter("YT(S2)", "line5902", "4000");
  enter("ID", "spouse_DOB_year", "2000");
  enter("YT(S2)", "line5907", "12000");
  enter("ID", "spouse_DOB_year", "1960");
  EXPECT_NEAR(num("YT(S2)", "line5902"), 4000, 0.005);
  EXPECT_NEAR(num("YT(S2)", "line5907"), 8113, 0.005);
  enter("ID", "single", "X");
  EXPECT_NEAR(num("YT(S2)", "line5902"), 4000, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
