// Entries that used to change data silently, on the real forms: a slip's share
// above 100, SINs of other than nine digits, texts longer than the return file
// keeps, half cents typed, and dates that do not exist.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

class EntryRules : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};

  void SetUp() override {
    e.startUp();
    e.initDone = true;
  }
  FieldData& field(std::string_view form, std::string_view name, int copy = 0) {
    FieldData* f = e.findField(name, form, copy, 0);
    if (!f) throw std::runtime_error("no field " + std::string(form) + " " + std::string(name));
    return *f;
  }
  // As the user types it; the refusal message, or "" when accepted.
  std::string enter(std::string_view form, std::string_view name, std::string_view text) {
    return e.enterValue(field(form, name), text).message;
  }
};

// ---------------------------------------------------------------- shares

TEST_F(EntryRules, ASlipsShareAbove100IsRefusedOnEverySharedSlip) {
  // The joint slips refuse with their own message; other shares with the engine's.
  const std::string kSlipOver = "Can't be greater than 100%.";
  const std::string kOver = "Percentage in this field can't be greater than 100.";
  struct Slip {
    const char* form;
    const char* amount;  // a share-applied amount of the slip
    const std::string& over;
  };
  for (const Slip& s : {Slip{"T5", "box19", kSlipOver}, Slip{"T3", "box26", kSlipOver},
                        Slip{"S3A", "line132_split", kOver}}) {
    SCOPED_TRACE(s.form);
    e.tp(0).addForm(s.form);
    EXPECT_EQ(enter(s.form, "percentage", "97060"), s.over);
    EXPECT_EQ(enter(s.form, "percentage", "100.5"), s.over);
    EXPECT_EQ(enter(s.form, "percentage", "101%"), s.over);
    // Refused: the whole amount is still the person's.
    EXPECT_EQ(field(s.form, "percentage").value, "");
    ASSERT_EQ(enter(s.form, s.amount, "1,000"), "");
    EXPECT_EQ(field(s.form, s.amount).numValue, 1000);
    ASSERT_EQ(enter(s.form, "percentage", "100"), "");
    ASSERT_EQ(enter(s.form, "percentage", "60"), "");
    ASSERT_EQ(enter(s.form, s.amount, "1,000.00"), "");
    EXPECT_EQ(field(s.form, s.amount).numValue, 600);
  }
}

// The amounts of a T4A's page 1 are never negative, the pension of box 016
// as the lump sum of box 018.
TEST_F(EntryRules, TheT4APensionAndLumpSumBoxesRefuseANegativeAmount) {
  e.tp(0).addForm("T4A");
  for (const char* box : {"box016", "box018"}) {
    SCOPED_TRACE(box);
    EXPECT_EQ(enter("T4A", box, "-1,000"), "Amount in this field can't be negative.");
    EXPECT_EQ(field("T4A", box).value, "");
    EXPECT_EQ(enter("T4A", box, "1,000"), "");
    EXPECT_EQ(field("T4A", box).numValue, 1000);
  }
}

// A slip that applies a share reads it from an entered percent field: that
// field must be marked as a share, or the limit above does not hold for it.
TEST_F(EntryRules, EveryEnteredPercentOfASlipWithAShareIsMarkedAsAShare) {
  int slips = 0;
  for (const auto& type : e.tp(0).allForms) {
    const FormData* c = type->copy(0);
    if (!c) continue;
    bool holdsShare = false;
    for (const FieldDef& d : c->fieldTable())
      holdsShare = holdsShare || std::string_view(d.name) == "percentage_internal";
    if (!holdsShare) continue;
    ++slips;
    for (const FieldDef& d : c->fieldTable()) {
      if (d.type != FT_PERCENT || d.page <= 0) continue;
      SCOPED_TRACE(type->formName + " " + d.name);
      EXPECT_EQ(d.subType, ST_SHARE_PERCENT);
    }
  }
  EXPECT_GE(slips, 3);  // T3, T5, S3A
}

// ---------------------------------------------------------------- identification numbers and long texts

TEST_F(EntryRules, ASinOfOtherThanNineDigitsIsRefused) {
  const std::string kLength = "SIN must be 9 digits long.";
  struct Sin {
    const char* field;
    const char* text;
    std::string refusal;
  };
  const Sin cases[] = {
      {"SIN", "46454286", kLength},  // its check digit fits
      {"SIN", "4645428", kLength},
      {"SIN", "0464542860", kLength},
      {"spouse_SIN", "13069254", kLength},
      {"parent1_SIN", "12345.678", kLength},
      {"SIN", "046-454-286", ""},
      {"spouse_SIN", "130 692 544", "SIN must be a number."},
  };
  for (const Sin& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    EXPECT_EQ(enter("ID", c.field, c.text), c.refusal);
    if (!c.refusal.empty()) EXPECT_EQ(field("ID", c.field).value, "");
  }
}

TEST_F(EntryRules, ANameLongerThanTheFileKeepsIsRefusedNotCut) {
  ASSERT_EQ(enter("ID", "last_name", "Tremblay"), "");
  const std::string huge(10u << 20, 'a');
  EXPECT_EQ(enter("ID", "last_name", huge), "Text in this field can't be longer than 65536 bytes.");
  EXPECT_EQ(field("ID", "last_name").value, "Tremblay");
  // The longest text the file keeps is taken whole.
  const std::string longest(kMaxFieldText, 'b');
  ASSERT_EQ(enter("ID", "last_name", longest), "");
  EXPECT_EQ(field("ID", "last_name").value.size(), kMaxFieldText);
}

// ---------------------------------------------------------------- typed half cents

TEST_F(EntryRules, AHalfCentTypedRoundsUpAndTheTotalsFollow) {
  ASSERT_EQ(enter("T1", "line128", "1.005"), "");
  EXPECT_EQ(field("T1", "line128").numValue, 1.01);
  EXPECT_EQ(field("T1", "line128").dispValue, "1.01");
  EXPECT_EQ(field("T1", "line150").numValue, 1.01);
  ASSERT_EQ(enter("T1", "line128", "8.575"), "");
  EXPECT_EQ(field("T1", "line150").numValue, 8.58);
}

// The appendix compares an entered amount as the field will hold it.
TEST_F(EntryRules, TheAppendixComparesTheTypedAmountAsItWillBeHeld) {
  ASSERT_EQ(enter("APPENDIX", "BCLoggingIncome", "100"), "");
  EXPECT_EQ(enter("APPENDIX", "BCLoggingTax", "100.005"), "BC logging tax can't exceed BC logging income.");
  EXPECT_EQ(enter("APPENDIX", "BCLoggingTax", "100.004"), "");
  EXPECT_EQ(field("APPENDIX", "BCLoggingTax").numValue, 100);
}

// ---------------------------------------------------------------- dates

struct DateCase {
  const char* name;
  const char* form;
  std::vector<std::pair<const char*, const char*>> before;  // entered first, in order
  const char* field;
  const char* text;
  const char* refusal;  // "" accepted
};

TEST_F(EntryRules, ImpossibleDatesAndBirthYearsAfterTheTaxYearAreRefused) {
  const char* const kFeb17 = "February 2017 has only 28 days.";
  const char* const kBirth = "The year of birth can't be after 2017.";
  const std::vector<DateCase> cases = {
      // Entry and departure fall in 2017.
      {"29 February 2017 entry", "ID", {{"entry_month", "2"}}, "entry_day", "29", kFeb17},
      {"28 February entry", "ID", {{"entry_month", "2"}}, "entry_day", "28", ""},
      {"31 April departure", "ID", {{"departure_month", "4"}}, "departure_day", "31",
       "April 2017 has only 30 days."},
      {"month changed under day 31", "ID", {{"entry_day", "31"}}, "entry_month", "6", "June 2017 has only 30 days."},
      {"month changed to one of 31 days", "ID", {{"entry_day", "31"}}, "entry_month", "7", ""},
      // Dates of birth.
      {"29 February 2016", "ID", {{"DOB_year", "2016"}, {"DOB_month", "2"}}, "DOB_day", "29", ""},
      {"29 February 2017", "ID", {{"DOB_year", "2017"}, {"DOB_month", "2"}}, "DOB_day", "29", kFeb17},
      {"30 February, no year yet", "ID", {{"DOB_month", "2"}}, "DOB_day", "30", "February has only 29 days."},
      {"29 February, no year yet", "ID", {{"DOB_month", "2"}}, "DOB_day", "29", ""},
      {"year entered after 29 February", "ID", {{"DOB_month", "2"}, {"DOB_day", "29"}}, "DOB_year", "2017", kFeb17},
      {"leap year entered after 29 February", "ID", {{"DOB_month", "2"}, {"DOB_day", "29"}}, "DOB_year", "2000",
       ""},
      {"born 1900, not a leap year", "ID", {{"DOB_month", "2"}, {"DOB_day", "29"}}, "DOB_year", "1900",
       "February 1900 has only 28 days."},
      {"born after the tax year", "ID", {}, "DOB_year", "2018", kBirth},
      {"born in the tax year", "ID", {}, "DOB_year", "2017", ""},
      {"spouse born after the tax year", "ID", {}, "spouse_DOB_year", "2020", kBirth},
      {"spouse's 31 September", "ID", {{"spouse_DOB_month", "9"}}, "spouse_DOB_day", "31",
       "September has only 30 days."},
      // Other dates: a later year is fine, the day still has to exist.
      {"death year 2018", "ID", {}, "deceased_year", "2018", ""},
      {"31 November death", "ID", {{"deceased_year", "2017"}, {"deceased_month", "11"}}, "deceased_day", "31",
       "November 2017 has only 30 days."},
      {"29 February 2018 move", "ID", {{"move_year", "2018"}, {"move_month", "2"}}, "move_day", "29",
       "February 2018 has only 28 days."},
      {"31 April bankruptcy", "APPENDIX", {{"bankrupt_month", "4"}}, "bankrupt_day", "31", "April has only 30 days."},
      {"spouse died 29 February 2017", "APPENDIX", {{"decease_year", "2017"}, {"decease_month", "2"}},
       "decease_day", "29", kFeb17},
      {"dependant born after the tax year", "S5A", {}, "chart2_year", "2019", kBirth},
      {"dependant born 29 February 2016", "S5A", {{"chart2_year", "2016"}, {"chart2_month", "2"}}, "chart2_day",
       "29", ""},
      {"dependant born 29 February 2015", "S5A", {{"chart2_month", "2"}, {"chart2_day", "29"}}, "chart2_year",
       "2015", "February 2015 has only 28 days."},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform p;
    Engine fresh{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &p}};
    fresh.startUp();
    fresh.initDone = true;
    fresh.tp(0).addForm(c.form);
    auto type = [&](const char* name, const char* text) {
      FieldData* f = fresh.findField(name, c.form, 0, 0);
      if (!f) throw std::runtime_error(std::string("no field ") + name);
      return fresh.enterValue(*f, text).message;
    };
    for (const auto& [name, text] : c.before) ASSERT_EQ(type(name, text), "") << name;
    const std::string before = fresh.findField(c.field, c.form, 0, 0)->value;
    EXPECT_EQ(type(c.field, c.text), c.refusal);
    if (*c.refusal) EXPECT_EQ(fresh.findField(c.field, c.form, 0, 0)->value, before);
  }
}

}  // namespace
}  // namespace qbl
