// Form "ID": the side effects of a change on other forms and on the form itself.
#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "test_id_fixture.h"

using qbl::idtest::IdEngine;

namespace {

// Marital boxes on APPENDIX. The tests tick them all and expect an accepted change of marital
// status on ID to empty them again.
const char* const kIndicators[] = {"spouseNoIncome",    "marriageChange",    "marriedLastYear",  "commonLawLastYear",
                                   "widowedLastYear",   "divorcedLastYear",  "separatedLastYear", "singleLastYear",
                                   "marriedThisYear",   "commonLawThisYear", "widowedThisYear",  "divorcedThisYear",
                                   "separatedThisYear", "singleThisYear",    "currYearSeparation"};

// Forms whose spouse_amount goes to 0 when the person no longer has a spouse. YT(S2) is left out
// because its amount stays, which is checked by itself. S2 has to stay first: the span below drops
// element 0 to get the provincial ones.
const char* const kS2Forms[] = {"S2",     "AB(S2)", "BC(S2)", "MB(S2)", "NB(S2)", "NL(S2)",
                                "NS(S2)", "NT(S2)", "NU(S2)", "ON(S2)", "PE(S2)", "SK(S2)"};
// The provincial ones alone have an age amount on line 5902.
const std::span<const char* const> kProvincialS2Forms = std::span(kS2Forms).subspan(1);

TEST(IDChange, YesNoPairsAreExclusive) {
  const char* const pairs[][2] = {
      {"sameAddress_yes", "sameAddress_no"},         {"language_english", "language_french"},
      {"NT_first_nation_yes", "NT_first_nation_no"}, {"NT_first_nation1_yes", "NT_first_nation1_no"},
      {"NT_first_nation2_yes", "NT_first_nation2_no"}, {"NL_Inuit_land_yes", "NL_Inuit_land_no"},
      {"YT_first_nation_yes", "YT_first_nation_no"}, {"YT_citizen_yes", "YT_citizen_no"},
      {"BC_Nisgaa_land_yes", "BC_Nisgaa_land_no"},   {"BC_Nisgaa_citizen_yes", "BC_Nisgaa_citizen_no"},
      {"citizen_yes", "citizen_no"},                 {"election_canada_yes", "election_canada_no"},
  };
  // One engine for all pairs. Each pair is ticked yes, no, yes, so the clearing is seen in both
  // directions.
  IdEngine x;
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[0]);
    // A pair of check boxes, one choice by the form's own table.
    const qbl::FieldData& yes = x.field("ID", p[0]);
    EXPECT_EQ(yes.parent->choiceGroup(p[0]), (std::vector<std::string_view>{p[0], p[1]}));
    EXPECT_EQ(yes.fieldSubType, qbl::ST_MARK);
    EXPECT_EQ(x.field("ID", p[1]).fieldSubType, qbl::ST_MARK);
    ASSERT_EQ(x.enter("ID", p[0], "X"), "");
    ASSERT_EQ(x.enter("ID", p[1], "X"), "");
    EXPECT_EQ(x.value("ID", p[0]), "");
    ASSERT_EQ(x.enter("ID", p[0], "X"), "");
    EXPECT_EQ(x.value("ID", p[1]), "");
  }
}

TEST(IDChange, BulkOperationsLeaveBoxesAsRead) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "citizen_yes", "X"), "");
  // While inBatch is true, ticking one box does not empty the other, so both boxes of the pair end
  // up ticked. The first box is ticked before the guard, as a normal entry.
  qbl::BatchGuard batch(x.e.inBatch, true);
  ASSERT_EQ(x.enter("ID", "citizen_no", "X"), "");
  EXPECT_EQ(x.value("ID", "citizen_yes"), "X");
}

TEST(IDChange, OneMaritalStatus) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "married", "X"), "");
  // The lower-case x counts as a tick and empties married, yet it is stored as typed.
  ASSERT_EQ(x.enter("ID", "divorced", "x"), "");
  EXPECT_EQ(x.value("ID", "married"), "");
  EXPECT_EQ(x.value("ID", "divorced"), "x");
}

// The order is part of the test: it is compared, element by element, with the choice group the
// form itself reports.
const char* const kStatusBoxes[] = {"married", "common_law", "widowed", "divorced", "separated", "single"};

// Ticking "single" on a married person's ID: one box stays ticked, and what
// a change of status does still follows.
TEST(IDChange, SingleAfterMarriedLeavesOnlySingleAndEndsTheSpouseClaims) {
  IdEngine x;
  // With a spouse's income held, ticking married sets claim303. The indicators are put in after
  // that, because the change to married would have emptied them already.
  x.put("ID", "spouse_net_income", "18000");
  ASSERT_EQ(x.enter("ID", "married", "X"), "");
  ASSERT_EQ(x.value("S1", "claim303"), "X");
  for (const char* f : kIndicators) x.put("APPENDIX", f, "X");
  x.put("PE428", "line6342", "100");
  x.put("S2", "spouse_amount", "700");

  ASSERT_EQ(x.enter("ID", "single", "X"), "");
  for (const char* box : kStatusBoxes) EXPECT_EQ(x.value("ID", box), box == std::string("single") ? "X" : "") << box;
  EXPECT_EQ(x.value("S1", "claim303"), "");
  for (const char* f : kIndicators) EXPECT_EQ(x.value("APPENDIX", f), "") << f;
  EXPECT_EQ(x.value("PE428", "line6342"), "0");
  EXPECT_EQ(x.num("S2", "spouse_amount"), 0);
}

// The six boxes in their printed order: box n stands for status code n, which
// a joint return puts back when one of them is changed.
TEST(IDChange, JointReturnPutsBackTheBoxOfTheSharedStatus) {
  IdEngine x;
  EXPECT_EQ(x.field("ID", "married").parent->choiceGroup("single"),
            (std::vector<std::string_view>(std::begin(kStatusBoxes), std::end(kStatusBoxes))));
  // Both returns hold widowed before they are joined, which makes it the shared status. It is the
  // third box, so the test also shows that the status itself is put back and not simply the first
  // box.
  for (int r : {0, 1}) x.put("ID", "widowed", "X", r);
  x.e.addSpouseReturn();
  ASSERT_EQ(x.enter("ID", "separated", "X"), "");
  for (const char* box : kStatusBoxes) EXPECT_EQ(x.value("ID", box), box == std::string("widowed") ? "X" : "") << box;
}

// The income is in place before the status is ticked and decides claim303: 0 gives no claim, 18000
// does. MB479 line7 becomes 195 and the indicators are emptied in each row, whatever the income.
TEST(IDChange, MarriedWithSpouseIncomeClaimsTheSpouseAmount) {
  struct Case {
    const char* status;
    const char* spouseNetIncome;
    const char* claim303;
  } const cases[] = {
      {"married", "0", ""},
      {"married", "18000", "X"},
      {"common_law", "18000", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.spouseNetIncome);
    IdEngine x;
    x.put("ID", "spouse_net_income", c.spouseNetIncome);
    for (const char* f : kIndicators) x.put("APPENDIX", f, "X");
    ASSERT_EQ(x.enter("ID", c.status, "X"), "");
    EXPECT_EQ(x.value("S1", "claim303"), c.claim303);
    EXPECT_EQ(x.num("MB479", "line7"), 195);
    for (const char* f : kIndicators) EXPECT_EQ(x.value("APPENDIX", f), "") << f;
  }
}

// These four statuses have the same effect. The presets are nonzero so that a reset can be seen.
// line6342 and line6248 must hold the text "0", while spouse_amount becomes 0 as a number with
// nothing displayed.
TEST(IDChange, SingleClearsEverythingAboutTheSpouse) {
  for (const char* status : {"widowed", "divorced", "separated", "single"}) {
    SCOPED_TRACE(status);
    IdEngine x;
    x.put("S1", "claim303", "X");
    for (const char* f : kIndicators) x.put("APPENDIX", f, "X");
    x.put("PE428", "line6342", "100");
    x.put("NT479", "line6248", "100");
    for (const char* s2 : kS2Forms) x.put(s2, "spouse_amount", "700");
    x.put("YT(S2)", "spouse_amount", "700");
    ASSERT_EQ(x.enter("ID", status, "X"), "");
    EXPECT_EQ(x.value("S1", "claim303"), "");
    for (const char* f : kIndicators) EXPECT_EQ(x.value("APPENDIX", f), "") << f;
    EXPECT_EQ(x.value("PE428", "line6342"), "0");
    EXPECT_EQ(x.value("NT479", "line6248"), "0");
    for (const char* s2 : kS2Forms) {
      EXPECT_EQ(x.num(s2, "spouse_amount"), 0) << s2;
      EXPECT_EQ(x.field(s2, "spouse_amount").dispValue, "") << s2;
    }
    EXPECT_EQ(x.num("YT(S2)", "spouse_amount"), 700);
  }
}

TEST(IDChange, JointReturnKeepsTheMaritalStatus) {
  IdEngine x;
  for (int r : {0, 1}) {
    x.put("ID", "married", "X", r);
    x.put("APPENDIX", "marriageChange", "X", r);
  }
  x.put("S1", "claim303", "X");
  x.e.addSpouseReturn();
  // enter reports the entry as accepted, because the change handler and not validation undoes it;
  // the message comes as an alert.
  ASSERT_EQ(x.enter("ID", "single", "X"), "");
  ASSERT_FALSE(x.platform.alerts.empty());
  EXPECT_EQ(x.platform.alerts.back(), "You cannot change marital status since you have spousal return.");
  EXPECT_EQ(x.value("ID", "married"), "X");
  EXPECT_EQ(x.value("ID", "single"), "");
  // Nothing else of the change happens.
  EXPECT_EQ(x.value("S1", "claim303"), "X");
  EXPECT_EQ(x.value("APPENDIX", "marriageChange"), "X");
}

// Each amount starts at 100 and has its own age limit. In 2017 a person born in 1999 turns 18 and
// loses just the YT479 amount; one born in 2000 turns 17 and also loses those on T1272 and NT479;
// one born in 2004 turns 13 and loses all five. An emptied year zeroes T1272 and YT479 but leaves
// NT479 alone.
TEST(IDChange, BirthYearZeroesCreditsThePersonIsTooYoungFor) {
  const char* const forms[][2] = {{"T1272", "line6177"}, {"BC479", "line6033"}, {"YT479", "line6387"},
                                  {"NS428", "line6195"}, {"NT479", "line7"}};
  struct Case {
    const char* year;
    std::vector<bool> zeroed;  // in the order of `forms`
  } const cases[] = {
      {"1980", {false, false, false, false, false}}, {"1999", {false, false, true, false, false}},
      {"2000", {true, false, true, false, true}},    {"2004", {true, true, true, true, true}},
      {"", {true, false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    IdEngine x;
    // Clearing is a change only of a year typed before.
    if (!*c.year) ASSERT_EQ(x.enter("ID", "DOB_year", "1980"), "");
    // Put in after the earlier year, so whatever is zero at the end was zeroed by the entry below.
    for (const auto& f : forms) x.put(f[0], f[1], "100");
    ASSERT_EQ(x.enter("ID", "DOB_year", c.year), "");
    for (std::size_t i = 0; i < std::size(forms); ++i)
      EXPECT_EQ(x.num(forms[i][0], forms[i][1]), c.zeroed[i] ? 0 : 100) << forms[i][0];
  }
}

// What a spouse's birth year must do to the transfer schedules. The two flags are independent:
// 1950 caps without zeroing, 2000 zeroes without capping.
struct SpouseBirthCase {
  const char* year;
  bool zeroed;  // line353, line5903 and line5902 set to 0
  bool capped;  // the spouse amounts held to their caps
};

// 500 stands on the age and related lines that may be zeroed, 9000 on those that may be capped.
// 9000 lies above the caps of 8113 and 8217 but below the one for AB, so the AB amount shows that
// a cap lowers an amount and doesn't overwrite it.
void presetTransferAmounts(IdEngine& x, int ret) {
  x.put("S2", "line353", "500", ret);
  x.put("SK(S2)", "line5903", "500", ret);
  for (const char* s2 : kProvincialS2Forms) x.put(s2, "line5902", "500", ret);
  x.put("YT(S2)", "line5902", "500", ret);
  x.put("S2", "line357", "9000", ret);
  x.put("ON(S2)", "line5907", "9000", ret);
  x.put("YT(S2)", "line5907", "9000", ret);
  x.put("AB(S2)", "line5907", "9000", ret);
}

void expectTransferAmounts(IdEngine& x, int ret, bool zeroed, bool capped) {
  EXPECT_EQ(x.num("S2", "line353", ret), zeroed ? 0 : 500);
  EXPECT_EQ(x.num("SK(S2)", "line5903", ret), zeroed ? 0 : 500);
  for (const char* s2 : kProvincialS2Forms) EXPECT_EQ(x.num(s2, "line5902", ret), zeroed ? 0 : 500) << s2;
  // YT's line5902 stays whatever the spouse's age, though its line5907 is capped like line357 of
  // S2.
  EXPECT_EQ(x.num("YT(S2)", "line5902", ret), 500);
  EXPECT_EQ(x.num("S2", "line357", ret), capped ? 8113 : 9000);
  EXPECT_EQ(x.num("ON(S2)", "line5907", ret), capped ? 8217 : 9000);
  EXPECT_EQ(x.num("YT(S2)", "line5907", ret), capped ? 8113 : 9000);
  EXPECT_EQ(x.num("AB(S2)", "line5907", ret), 9000);  // under its cap of 14,417
}

// Ages reached in 2017 set the edges: 1952 makes 65 and keeps the age lines, 1953 makes 64 and
// loses them; 1999 makes 18 and is capped, 2000 makes 17 and is not.
TEST(IDChange, SpouseBirthYearLimitsTheTransferSchedules) {
  const SpouseBirthCase cases[] = {
      {"1960", true, true},
      {"1950", false, true},
      {"1952", false, true},
      {"1953", true, true},
      {"1999", true, true},
      {"2000", true, false},
  };
  for (const SpouseBirthCase& c : cases) {
    SCOPED_TRACE(c.year);
    IdEngine x;
    presetTransferAmounts(x, 0);
    ASSERT_EQ(x.enter("ID", "spouse_DOB_year", c.year), "");
    expectTransferAmounts(x, 0, c.zeroed, c.capped);
  }
}

TEST(IDChange, SpousesOwnBirthYearAdjustsTheTransfersOfTheReturnThatClaimsThem) {
  IdEngine x;
  x.e.addSpouseReturn();
  presetTransferAmounts(x, 0);
  presetTransferAmounts(x, 1);
  // The year is typed in return 1, but the transfers it limits are claimed in return 0, which sees
  // it as spouse_DOB_year. Both returns hold the same presets, so the unchanged ones in return 1
  // show that its own schedules aren't affected.
  ASSERT_EQ(x.enter("ID", "DOB_year", "1980", 1), "");
  EXPECT_EQ(x.num("ID", "spouse_DOB_year"), 1980);
  expectTransferAmounts(x, 0, true, true);
  expectTransferAmounts(x, 1, false, false);
}

// A typed 0 and an empty field differ here: 0 keeps claim303 ticked and displays 0.00, while
// emptying the field takes the tick away. This is another road than ticking married over a stored
// 0, which gives no claim.
TEST(IDChange, SpouseNetIncomeTicksTheSpouseAmount) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "married", "X"), "");
  ASSERT_EQ(x.enter("ID", "spouse_net_income", "0"), "");
  EXPECT_EQ(x.field("ID", "spouse_net_income").dispValue, "0.00");
  EXPECT_EQ(x.value("S1", "claim303"), "X");
  ASSERT_EQ(x.enter("ID", "spouse_net_income", ""), "");
  EXPECT_EQ(x.value("S1", "claim303"), "");
}

TEST(IDChange, EntryDateRemindsOfTheNewcomerIncome) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "entry_day", "15"), "");
  ASSERT_EQ(x.platform.alerts.size(), 1u);
  EXPECT_EQ(x.platform.alerts[0],
            "Make sure to enter different types of income at section Newcomers to Canada on form APPENDIX.");
  ASSERT_EQ(x.enter("ID", "entry_day", ""), "");
  EXPECT_EQ(x.platform.alerts.size(), 1u);
}

TEST(IDChange, EmailAddressNeedsConsentToOnlineMail) {
  IdEngine x;
  // An answer serves one question: the two given in this test are used up by the first two
  // addresses, and the third meets the default.
  x.platform.answer(qbl::AnswerYes);
  ASSERT_EQ(x.enter("ID", "email_address", "pat@example.com"), "");
  EXPECT_EQ(x.value("ID", "email_address"), "pat@example.com");
  ASSERT_EQ(x.platform.alerts.size(), 1u);
  // Its own title and buttons, "I agree" first (the default); no Yes/No line.
  const std::string& asked = x.platform.alerts[0];
  EXPECT_EQ(asked.rfind("[Go green by going online!]\nBy providing an email address, I understand I am registering "
                        "for online mail and accept the following Terms and Conditions.\n\nTerms and Conditions\n\n",
                        0),
            0u)
      << asked;
  EXPECT_TRUE(asked.ends_with("safe senders list.\n[I agree] [I don't agree]")) << asked;
  EXPECT_EQ(asked.find("Yes"), std::string::npos) << asked;

  // On refusal the field ends empty; the address accepted before isn't put back. enter still
  // returns "", since the removal is no validation refusal.
  x.platform.answer(qbl::AnswerNo);
  ASSERT_EQ(x.enter("ID", "email_address", "lee@example.com"), "");
  EXPECT_EQ(x.value("ID", "email_address"), "");

  // Nothing answered for the preparer: the default, "I agree", keeps it.
  ASSERT_EQ(x.enter("ID", "email_address", "kim@example.com"), "");
  EXPECT_EQ(x.value("ID", "email_address"), "kim@example.com");
  EXPECT_EQ(x.platform.alerts.size(), 3u);
}

// The terms refused: the status line says why the address went, after the
// change, and keeps it while the page reports the next field left as it
// was; the next change takes it away.
TEST(IDChange, TheReasonTheAddressWentStaysOnTheStatusLine) {
  IdEngine x;
  x.platform.answer(qbl::AnswerNo);
  ASSERT_EQ(x.enter("ID", "email_address", "lee@example.com"), "");
  const std::string reason = "The e-mail address was removed: the online mail terms were not accepted.";
  ASSERT_FALSE(x.platform.statuses.empty());
  EXPECT_EQ(x.platform.statuses.back(), reason);
  // email_confirm is empty already, so this entry changes nothing and the reason must survive it;
  // the entry month below is a real change and clears the line.
  ASSERT_EQ(x.enter("ID", "email_confirm", ""), "");
  EXPECT_EQ(x.platform.statuses.back(), reason);
  ASSERT_EQ(x.enter("ID", "entry_month", "3"), "");
  EXPECT_EQ(x.platform.statuses.back(), "");
}

}  // namespace
