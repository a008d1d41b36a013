// Form "ID": residence proration, entry rules, the spouse block and the
// copied fields.
#include <gtest/gtest.h>

#include "editor/editforward.h"
#include "test_id_fixture.h"

using qbl::idtest::IdEngine;

namespace {

// One row of the residence table: dates and incomes as typed, with "" for an empty field, and what
// ID must then hold. The factor is compared as text, so "1" and "1.000000" are different results:
// the plain "1" stands in the rows where no proration applies, while six decimals come from
// dividing the days by 365.
struct RateCase {
  const char* name;
  const char* entryMonth;
  const char* entryDay;
  const char* departureMonth;
  const char* departureDay;
  const char* canadianIncome;  // APPENDIX line5292
  const char* foreignIncome;   // APPENDIX line5293
  double days;
  const char* rate;
};

// 2017 has 365 days; 1 March is day 60, 30 June day 181, 31 October day 304.
const RateCase kRateCases[] = {
    {"full year", "", "", "", "", "", "", 365, "1"},
    {"entry 1 March", "3", "1", "", "", "0", "1000", 306, "0.838356"},
    {"entry 1 March, 90 % Canadian income", "3", "1", "", "", "9000", "1000", 306, "1"},
    {"entry 1 March, no newcomer amounts", "3", "1", "", "", "", "", 306, "1"},
    {"entry day without month", "", "15", "", "", "0", "1000", 365, "1.000000"},
    {"departure 30 June", "", "", "6", "30", "0", "1000", 181, "0.495890"},
    {"entry 1 March, departure 31 October", "3", "1", "10", "31", "0", "1000", 245, "0.671233"},
    {"departure on the day of entry", "3", "1", "3", "1", "0", "1000", 0, "0.000000"},
    {"departure before entry", "7", "1", "6", "30", "0", "1000", 0, "0.000000"},
};

// Entry on 1 March leaves 365 - 60 + 1 = 306 days, since the day of entry counts, and 306 / 365 =
// 0.838356. With departure on 31 October it is 304 - 60 + 1 = 245 days, or 0.671233. A departure
// on or before the day of entry gives 0, not 1 or a negative count. Canadian income of 9000 out of
// 10000 reaches 90 % and lifts the factor to 1, although the days stay 306.
TEST(IDRate, ResidenceDaysAndProrationFactor) {
  for (const RateCase& c : kRateCases) {
    SCOPED_TRACE(c.name);
    IdEngine x;
    ASSERT_EQ(x.enter("APPENDIX", "line5292", c.canadianIncome), "");
    ASSERT_EQ(x.enter("APPENDIX", "line5293", c.foreignIncome), "");
    // The month goes in before its day because the day is checked against the month already held.
    // A day with no month is accepted and leaves the full 365 days.
    ASSERT_EQ(x.enter("ID", "entry_month", c.entryMonth), "");
    ASSERT_EQ(x.enter("ID", "entry_day", c.entryDay), "");
    ASSERT_EQ(x.enter("ID", "departure_month", c.departureMonth), "");
    ASSERT_EQ(x.enter("ID", "departure_day", c.departureDay), "");
    EXPECT_EQ(x.num("ID", "diff"), c.days);
    EXPECT_EQ(x.value("ID", "rate"), c.rate);
    // A single return transfers with its own factor.
    EXPECT_EQ(x.num("ID", "rateS2"), x.num("ID", "rate"));
  }
}

// The editor refuses 30 February; a file or an import may still hold it, and
// the day then counts on into March.
TEST(IDRate, AnImpossibleDayHeldByAFileCountsOnIntoTheNextMonth) {
  // 30 February is counted as day 31 + 30 = 61, the same as 2 March, so 365 - 61 + 1 = 305 days
  // remain and 305 / 365 = 0.835616.
  IdEngine x;
  ASSERT_EQ(x.enter("APPENDIX", "line5293", "1000"), "");
  ASSERT_EQ(x.enter("ID", "entry_month", "2"), "");
  EXPECT_EQ(x.enter("ID", "entry_day", "30"), "February 2017 has only 28 days.");
  x.put("ID", "entry_day", "30");
  EXPECT_EQ(x.num("ID", "diff"), 305);
  EXPECT_EQ(x.value("ID", "rate"), "0.835616");
}

// Return 0 is the person's own, return 1 the spouse's, and rateSpouse follows the rate of the
// other return. While the spouse is resident all year, rateS2 equals the own factor of 306 / 365;
// once the spouse has a part year too, it becomes 1.
TEST(IDRate, TransferFactorIsOneWhileTheSpouseIsAPartYearResident) {
  IdEngine x;
  ASSERT_EQ(x.enter("APPENDIX", "line5293", "1000"), "");
  ASSERT_EQ(x.enter("ID", "entry_month", "3"), "");
  ASSERT_EQ(x.enter("ID", "entry_day", "1"), "");
  x.e.addSpouseReturn();
  EXPECT_EQ(x.value("ID", "rateSpouse"), "1.000000");
  EXPECT_EQ(x.value("ID", "rateS2"), "0.838356");

  // The spouse arrives on 3 July: 182 days.
  ASSERT_EQ(x.enter("APPENDIX", "line5293", "1000", 1), "");
  // 3 July is day 184, so 365 - 184 + 1 = 182 days and 182 / 365 = 0.498630.
  ASSERT_EQ(x.enter("ID", "entry_month", "7", 1), "");
  ASSERT_EQ(x.enter("ID", "entry_day", "3", 1), "");
  EXPECT_EQ(x.value("ID", "rate", 1), "0.498630");
  EXPECT_EQ(x.value("ID", "rateSpouse"), "0.498630");
  EXPECT_EQ(x.value("ID", "rateS2"), "1");
}

// A value in place before the entry under test. It is stored with put, so it is not validated and
// sets off no change handler; ret picks the return, 0 the own one and 1 the spouse's.
struct Preset {
  const char* form;
  const char* field;
  const char* value;
  int ret = 0;
};

// One entry on ID: the presets are stored, the spouse return is added if joint is set, then text
// is typed into the field of return 0. refusal is the whole message, compared exactly, so a new
// wording in the program has to be repeated in the constants below.
struct EntryCase {
  const char* name;
  std::vector<Preset> presets;
  bool joint;
  const char* field;
  const char* text;
  const char* refusal;  // "" accepted
};

const char* const kSameSin = "Your SIN cannot be same as your spouse's.";
const char* const kBadProvince =
    "Enter the province or territory of residence as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, ON, PE, "
    "QC, SK or YT.";
const char* const kBadMailingProvince =
    "Enter the province or territory of the mailing address as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, "
    "ON, PE, QC, SK or YT.";
const char* const kBadCurrentProvince =
    "Enter the province or territory where you currently reside as its two-letter code: AB, BC, MB, NB, NL, NS, NT, "
    "NU, ON, PE, QC, SK or YT.";
const char* const kBadSelfEmployProvince =
    "Enter the province or territory of self-employment as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, ON, "
    "PE, QC, SK or YT, or MJ for more than one.";
const char* const kSpouseProvince = "You cannot change province of residence since you have spousal return.";
// Expected when the person is married or common-law, own line117 holds an amount and the typed
// amount isn't zero: 500 is refused beside 300, while 0 passes, and so does 500 for a single
// person or with line117 empty.
const char* const kUccb = "Your spouse can't claim UCCB since you've claimed (line 117 of form T1).";
const char* const kMoveYear = "Year of move can only be 2017 or 2018.";

// SINs are compared without their dashes. Province codes are taken in either case but must be the
// bare code, so a full name or "QCX" fails. MJ passes for self-employment, while prov and
// curr_province refuse it. move_year takes 2017 and 2018, with 2016 and 2019 just outside.
TEST(IDValidation, EntryRules) {
  const EntryCase cases[] = {
      {"SIN with dashes equal to the spouse's", {{"ID", "spouse_SIN", "046454286"}}, false, "SIN", "046-454-286",
       kSameSin},
      {"SIN other than the spouse's", {{"ID", "spouse_SIN", "046454286"}}, false, "SIN", "130-692-544", ""},
      {"spouse's SIN equal to own", {{"ID", "SIN", "130692544"}}, false, "spouse_SIN", "130-692-544", kSameSin},
      {"province code", {}, false, "dec31_province", "ON", ""},
      {"province in lower case", {}, false, "dec31_province", "on", ""},
      {"province name", {}, false, "dec31_province", "Ontario", kBadProvince},
      {"outside the thirteen codes", {}, false, "dec31_province", "XX", kBadProvince},
      {"code followed by more text", {}, false, "dec31_province", "QCX", kBadProvince},
      {"mailing province code", {}, false, "prov", "NS", ""},
      {"mailing province outside the codes", {{"ID", "prov", "ON"}}, false, "prov", "ZZ", kBadMailingProvince},
      {"mailing province in lower case", {}, false, "prov", "on", ""},
      {"mailing province name", {}, false, "prov", "Ontario", kBadMailingProvince},
      {"mailing province as several jurisdictions", {}, false, "prov", "MJ", kBadMailingProvince},
      {"mailing province emptied", {{"ID", "prov", "ON"}}, false, "prov", "", ""},
      {"current province code", {}, false, "curr_province", "QC", ""},
      {"current province outside the codes", {}, false, "curr_province", "XX", kBadCurrentProvince},
      {"current province as several jurisdictions", {}, false, "curr_province", "MJ", kBadCurrentProvince},
      {"current province emptied", {{"ID", "curr_province", "BC"}}, false, "curr_province", "", ""},
      {"self-employment province code", {}, false, "self_employ_province", "YT", ""},
      {"self-employment in several jurisdictions", {}, false, "self_employ_province", "MJ", ""},
      {"self-employment in several, lower case", {}, false, "self_employ_province", "mj", ""},
      {"self-employment province outside the codes", {{"ID", "self_employ_province", "ON"}}, false,
       "self_employ_province", "ZZ", kBadSelfEmployProvince},
      {"self-employment province name", {}, false, "self_employ_province", "Ontario", kBadSelfEmployProvince},
      {"self-employment province emptied", {{"ID", "self_employ_province", "ON"}}, false, "self_employ_province", "",
       ""},
      {"joint, same province as the spouse",
       {{"ID", "dec31_province", "ON", 0}, {"ID", "dec31_province", "ON", 1}}, true, "dec31_province", "ON", ""},
      {"joint, other province than the spouse's",
       {{"ID", "dec31_province", "ON", 0}, {"ID", "dec31_province", "ON", 1}}, true, "dec31_province", "BC",
       kSpouseProvince},
      {"joint, the spouse's province in lower case",
       {{"ID", "dec31_province", "ON", 0}, {"ID", "dec31_province", "ON", 1}}, true, "dec31_province", "on", ""},
      {"joint, another province in lower case",
       {{"ID", "dec31_province", "ON", 0}, {"ID", "dec31_province", "ON", 1}}, true, "dec31_province", "bc",
       kSpouseProvince},
      {"spouse's UCCB while claimed on own T1",
       {{"ID", "married", "X"}, {"T1", "line117", "300"}}, false, "spouse_UCCB", "500", kUccb},
      {"spouse's UCCB while claimed, common-law",
       {{"ID", "common_law", "X"}, {"T1", "line117", "300"}}, false, "spouse_UCCB", "500", kUccb},
      {"spouse's UCCB of zero", {{"ID", "married", "X"}, {"T1", "line117", "300"}}, false, "spouse_UCCB", "0", ""},
      {"spouse's UCCB, not a couple", {{"ID", "single", "X"}, {"T1", "line117", "300"}}, false, "spouse_UCCB", "500",
       ""},
      {"spouse's UCCB, nothing on own T1", {{"ID", "married", "X"}}, false, "spouse_UCCB", "500", ""},
      {"move in the tax year", {}, false, "move_year", "2017", ""},
      {"move in the next year", {}, false, "move_year", "2018", ""},
      {"move two years on", {}, false, "move_year", "2019", kMoveYear},
      {"move the year before", {}, false, "move_year", "2016", kMoveYear},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    IdEngine x;
    // Presets go in before the spouse return is added, so the joint rows start with ON in both
    // returns.
    for (const Preset& p : c.presets) x.put(p.form, p.field, p.value, p.ret);
    if (c.joint) x.e.addSpouseReturn();
    // Read after the presets and the join, so it is the value right before the entry. Rows with a
    // preset matter here: ZZ typed over ON must leave ON, whereas a row that starts empty can't
    // tell a kept value from a cleared one.
    const std::string before = x.value("ID", c.field);
    EXPECT_EQ(x.enter("ID", c.field, c.text), c.refusal);
    if (*c.refusal) EXPECT_EQ(x.value("ID", c.field), before);
  }
}

// On a joint return the spouse block is read from the other return, so each value is set in return
// 1 and expected in return 0. Of two given names the block shows the part before the space.
TEST(IDSpouse, JointReturnReadsTheSpousesIdentification) {
  IdEngine x;
  x.e.addSpouseReturn();
  ASSERT_EQ(x.enter("ID", "first_name", "Mary Ann", 1), "");
  ASSERT_EQ(x.enter("ID", "SIN", "046454286", 1), "");
  ASSERT_EQ(x.enter("ID", "DOB_month", "7", 1), "");
  ASSERT_EQ(x.enter("ID", "DOB_day", "14", 1), "");
  // T1 calculates nothing in this fixture, so its lines are stored here as results. line236 and
  // line236_1 differ, so a mix-up of the two would show.
  x.put("T1", "line236", "52000", 1);
  x.put("T1", "line236_1", "51000", 1);
  x.put("T1", "line117", "1000", 1);
  x.put("T1", "line213", "100", 1);
  EXPECT_EQ(x.value("ID", "spouse_first_name"), "Mary");
  EXPECT_EQ(x.value("ID", "spouse_SIN"), "046454286");
  EXPECT_EQ(x.num("ID", "spouse_DOB_month"), 7);
  EXPECT_EQ(x.num("ID", "spouse_DOB_day"), 14);
  EXPECT_EQ(x.num("ID", "spouse_net_income"), 52000);
  EXPECT_EQ(x.num("ID", "spouse_net_income_1"), 51000);
  EXPECT_EQ(x.num("ID", "spouse_UCCB"), 1000);
  EXPECT_EQ(x.num("ID", "spouse_UCCB_repayment"), 100);
  EXPECT_EQ(x.num("ID", "adjusted_spouse_UCCB"), 1000);
  // And the other way round.
  ASSERT_EQ(x.enter("ID", "first_name", "Pat", 0), "");
  EXPECT_EQ(x.value("ID", "spouse_first_name", 1), "Pat");
}

TEST(IDSpouse, SingleReturnKeepsWhatWasEntered) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "spouse_first_name", "Lee"), "");
  ASSERT_EQ(x.enter("ID", "spouse_net_income", "30000"), "");
  // Return 1 can hold data before a spouse return has been added; its name and its line236 must
  // then not replace what was typed in return 0.
  ASSERT_EQ(x.enter("ID", "first_name", "Mary", 1), "");
  x.put("T1", "line236", "52000", 1);
  EXPECT_EQ(x.value("ID", "spouse_first_name"), "Lee");
  EXPECT_EQ(x.num("ID", "spouse_net_income"), 30000);
}

// The result is the smaller of the UCCB and net income plus repayment: 1000 against 200 + 100
// gives 300, 250 stays 250, and 300 sits exactly on the limit. With net income and repayment empty
// the limit is 0, so nothing of the 1000 is left.
TEST(IDSpouse, AdjustedUccbIsLimitedByNetIncomePlusRepayment) {
  struct Case {
    const char *uccb, *netIncome, *repayment;
    double adjusted;
  } const cases[] = {
      {"1000", "200", "100", 300},
      {"250", "200", "100", 250},
      {"300", "200", "100", 300},
      {"1000", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uccb);
    IdEngine x;
    ASSERT_EQ(x.enter("ID", "spouse_UCCB", c.uccb), "");
    ASSERT_EQ(x.enter("ID", "spouse_net_income", c.netIncome), "");
    ASSERT_EQ(x.enter("ID", "spouse_UCCB_repayment", c.repayment), "");
    EXPECT_EQ(x.num("ID", "adjusted_spouse_UCCB"), c.adjusted);
  }
}

TEST(IDCopies, YukonFirstNationNameFromItsCode) {
  struct Case {
    const char *code, *name;
  } const cases[] = {
      {"11001", "Carcross/Tagish"}, {"11010", "Taían Kw‰chí‰n"}, {"11012", "TríondÎk HwÎchíin"},
      {"11013", "Vuntut Gwitchin"}, {"11005", ""},                   {"11014", ""},
      {"", ""},
  };
  // One engine serves the whole list, so the order of the rows matters: 11005 comes right after a
  // code with a name and shows that a code without one clears the old name.
  IdEngine x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(x.enter("ID", "YT_first_nation_ID", c.code), "");
    EXPECT_EQ(x.value("ID", "YT_first_nation_name"), c.name);
  }
}

// ID shows these boxes but reads them from elsewhere: preBankrupt from APPENDIX, the foreign
// property pair from T1. foreign_property_no stays empty, so the tick isn't copied into both.
TEST(IDCopies, BoxesKeptOnOtherForms) {
  IdEngine x;
  ASSERT_EQ(x.enter("APPENDIX", "preBankrupt", "X"), "");
  x.put("T1", "foreign_property_yes", "X");
  EXPECT_EQ(x.value("ID", "preBankrupt"), "X");
  EXPECT_EQ(x.value("ID", "foreign_property_yes"), "X");
  EXPECT_EQ(x.value("ID", "foreign_property_no"), "");
  // The spouse's boxes stay in the spouse's return.
  EXPECT_EQ(x.value("ID", "preBankrupt", 1), "");
}

// ID's province codes are stored upper case
// whichever road brings the code: typed through the engine, typed on the page
// (which then shows the stored code), or stored as a file or another form
// writes it.
TEST(IDProvinceCodes, StoredUpperCaseOnEveryRoad) {
  struct Redraws : qbl::EditForwardListener {
    int count = 0;
    void restoreValue() override { ++count; }
  };
  const struct {
    const char* field;
    const char* typed;
    const char* stored;
  } cases[] = {{"prov", "qc", "QC"}, {"curr_province", "on", "ON"}, {"self_employ_province", "mj", "MJ"},
               {"self_employ_province", "Bc", "BC"}, {"dec31_province", "qc", "QC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    {
      IdEngine x;
      EXPECT_EQ(x.enter("ID", c.field, c.typed), "");
      EXPECT_EQ(x.value("ID", c.field), c.stored);
      EXPECT_EQ(x.field("ID", c.field).dispValue, c.stored);
    }
    {
      IdEngine x;
      // eventBlur gets just a field name and the text, so the engine's current form and copy are
      // set to ID first.
      x.e.currForm = "ID";
      x.e.currFormIndex = 0;
      // Declared before the editor, so the listener is still alive while the editor is destroyed.
      Redraws page;
      qbl::EditForward editor(x.e);
      editor.setListener(&page);
      const qbl::EditOutcome out = editor.eventBlur(c.field, c.typed);
      EXPECT_EQ(out.status, qbl::EditOutcome::Stored);
      EXPECT_EQ(x.value("ID", c.field), c.stored);
      EXPECT_GT(page.count, 0) << "the page shows the stored code, not the typed one";
    }
    {
      IdEngine x;
      // put goes through neither validation nor the change handlers, so the upper case has to come
      // from the storing of the value itself.
      x.put("ID", c.field, c.typed);
      EXPECT_EQ(x.value("ID", c.field), c.stored);
    }
  }
}

}  // namespace
