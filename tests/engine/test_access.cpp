// Direct field access: reading and writing any field by form, copy and return,
// sums, counts and maxima over copies, ReFILE notes of writes, the local
// taxpayer of a calculation and formUsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace qbl {
namespace {

using testing::configOf;

// A slip with a payer name, an amount that may be negative and an inner field
// that lies on no page (plugged in as "T5", multi-copy in the test list).
class Slip : public FormData {
 public:
  using FormData::FormData;
  // There are no calculations, so what a test reads back is what it wrote. ST_NEGATIVE lets the
  // tests write amounts below zero.
  static constexpr FieldDef kFields[] = {
      {"name", FT_TEXT, "Payer's name", "", 1},
      {"amount", FT_MONEY, "Amount", "", 1, ST_NEGATIVE},
      {"inner", FT_MONEY, "", "", 0},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

// Derives straight from FormBase, so Slip needs no declareLinks and no kLazy.
class SlipForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Slip>(*this); }
};

// A form whose calculation reads "T1" line130 by direct access, once inside a
// local-taxpayer bracket and once without (plugged in as "LOSS").
int seenInside = -1;
// The -1 matches no return index, so a value of 0 or 1 proves that the calculation ran. The test
// sets both back before it relies on them.
int seenAfter = -1;
class Local : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"trigger", FT_MONEY, "Trigger", "", 1},
      {"bracketed", FT_MONEY, "Line 130 of the return computed", "", 1},
      {"plain", FT_MONEY, "Line 130 of the return shown", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(Local, bracketed), CALC(Local, plain)};
    return t;
  }
  // The amount is declared outside the bracket because it is stored only after the bracket has
  // closed; result then works with the shown return in place again.
  void bracketed_cal() {
    double v;
    {
      // For the life of this object currTaxpayer is the return being computed, and the end of the
      // block puts the former one back. Direct reads without a return index follow currTaxpayer,
      // so the read has to stay inside the block.
      LocalTaxpayerGuard local(eng());
      seenInside = eng().currTaxpayer;
      v = eng().getNum("line130", "T1");
    }
    seenAfter = eng().currTaxpayer;
    result(v);
  }
  // The same read without the bracket, as the contrast: it follows the shown return even when the
  // calculation runs on the other one.
  void plain_cal() { result(eng().getNum("line130", "T1")); }
};

class LocalForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Local>(*this); }
  // Both fields hang on one trigger, so a single write runs both calculations under the same
  // conditions.
  void add_cal_srcs() override {
    links("bracketed", {"trigger"});
    links("plain", {"trigger"});
  }
};

// The two replacements are tested first because makeFixtureForm also knows "T5" and "LOSS" and
// would return its own forms for them. All other names fall through to it.
std::unique_ptr<FormBase> accessForms(Taxpayer& t, std::string_view name) {
  if (name == "T5") return std::make_unique<SlipForm>(t, std::string(name));
  if (name == "LOSS") return std::make_unique<LocalForm>(t, std::string(name));
  return testing::makeFixtureForm(t, name);
}

struct AccessEngine {
  HeadlessPlatform platform;
  // The configuration holds a pointer to the platform, so the platform member has to stay declared
  // before the engine.
  Engine e{configOf(QBL_TEST_DATA_DIR, platform, accessForms)};
  AccessEngine() {
    e.startUp();
    e.initDone = true;
  }
  // Switches "T5" on and gives it `n` copies in return `ret`.
  void slips(int n, int ret = 0) {
    // The result of find is used as it comes, so "T5" has to be in the form list. Copies beyond n
    // are left in place.
    formlist& l = e.tp(ret).formList;
    l.setFormUsed(l.find("T5"), true);
    while (e.tp(ret).form("T5")->copyCount() < n) e.tp(ret).addForm("T5");
  }
  // Hands out a reference, so the form and the copy have to exist.
  FormData& copy(const char* form, int c = 0, int ret = 0) { return *e.tp(ret).form(form)->copy(c); }
};

// ---- reading

TEST(AccessGet, IndexesDefaultToCopyZeroOfTheCurrentReturn) {
  AccessEngine a;
  a.slips(2);
  a.e.setFieldValue("Bank of Nova Scotia", "name", "T5", 0);
  a.e.setFieldValue("Caisse Desjardins", "name", "T5", 1);
  // The two returns get different amounts, 1,500 and 250, so each read below shows which return it
  // came from.
  a.e.setFieldValue("1500", "line130", "T1", 0, 0);
  a.e.setFieldValue("250", "line130", "T1", 0, 1);

  EXPECT_DOUBLE_EQ(a.e.getFieldValue("line130", "T1").asNumber(), 1500);
  EXPECT_TRUE(a.e.getFieldValue("line130", "T1").isNum());
  EXPECT_DOUBLE_EQ(a.e.getFieldValue("line130", "T1", 0, 1).asNumber(), 250);
  EXPECT_EQ(a.e.getFieldValue("name", "T5").asText(), "Bank of Nova Scotia");
  EXPECT_EQ(a.e.getFieldValue("name", "T5", 1).asText(), "Caisse Desjardins");
  EXPECT_TRUE(a.e.getFieldValue("name", "T5", 1).isText());
  // Only the default moves with currTaxpayer; an explicit return index of 0 still reads the
  // taxpayer's 1,500.
  a.e.currTaxpayer = 1;
  EXPECT_DOUBLE_EQ(a.e.getFieldValue("line130", "T1").asNumber(), 250);
  EXPECT_DOUBLE_EQ(a.e.getFieldValue("line130", "T1", 0, 0).asNumber(), 1500);
}

TEST(AccessGet, WhatTheCopyDoesNotHoldReadsAsNothing) {
  AccessEngine a;
  // One case for each part of the address that can miss: the field, a copy too high or negative, a
  // return beyond the second, the form, and a copy that the spouse's return lacks.
  const struct {
    const char* field;
    const char* form;
    std::optional<int> copy;
    std::optional<int> ret;
  } cases[] = {
      {"no_such_line", "T1", {}, {}}, {"line130", "T1", 1, {}}, {"line130", "T1", -1, {}},
      {"line130", "T1", 0, 2},        {"line130", "NOPE", {}, {}}, {"name", "T5", 3, 1},
  };
  for (const auto& c : cases) {
    // A miss gives a null value and no error, and null still converts to "" and 0, so callers can
    // compute with it unchecked.
    const Value v = a.e.getFieldValue(c.field, c.form, c.copy, c.ret);
    EXPECT_TRUE(v.isNull()) << c.field << " " << c.form;
    EXPECT_EQ(v.asText(), "");
    EXPECT_DOUBLE_EQ(v.asNumber(), 0);
    // Writes there are dropped without harm.
    a.e.setFieldValue("5", c.field, c.form, c.copy, c.ret);
  }
  // line150 adds up line130 among others, so a 0 shows that none of the dropped writes ended up in
  // line130 of copy 0.
  EXPECT_DOUBLE_EQ(a.e.getNum("line150", "T1"), 0);
}

TEST(AccessGet, AFormNotBuiltYetReadsEmptyAndDropsWrites) {
  AccessEngine a;
  // The rest of the test depends on the form still being unbuilt, so it stops here if that is not
  // so.
  ASSERT_TRUE(a.e.tp(0).form("T1A")->internalField);
  a.e.setFieldValue("75", "a", "T1A");
  // Looks at the field itself, since a read through the engine would give an empty text here
  // whether or not the write was dropped.
  EXPECT_EQ(a.copy("T1A").field("a")->value, "");
  for (const char* field : {"a", "b", "no_such_line"}) {
    const Value v = a.e.getFieldValue(field, "T1A");
    // Unlike the misses in the test above, an unbuilt form gives an empty text and not null, even
    // for a field it would never have.
    EXPECT_TRUE(v.isText()) << field;
    EXPECT_EQ(v.text, "") << field;
  }
  // Once switched on it reads and writes as any form.
  formlist& l = a.e.tp(0).formList;
  // Setting the switch is enough to build the form; the same write as before now arrives.
  l.setFormUsed(l.find("T1A"), true);
  a.e.setFieldValue("75", "a", "T1A");
  EXPECT_DOUBLE_EQ(a.e.getFieldValue("a", "T1A").asNumber(), 75);
}

// ---- over all copies

TEST(AccessOverCopies, SumCountAndMaximum) {
  // The maximum never falls below 0, so -5 and -2 give 0 and not -2. The count takes amounts other
  // than zero, negative ones included: 1,250.75, -300 and 0 count as 2.
  const struct {
    const char* what;
    std::vector<const char*> amounts;  // one per copy
    double sum, count, max;
  } cases[] = {
      {"two negatives", {"-5", "-2"}, -7, 2, 0},
      {"zeros", {"0", ""}, 0, 0, 0},
      {"mixed", {"1250.75", "-300", "0"}, 950.75, 2, 1250.75},
      {"one copy", {"12.34"}, 12.34, 1, 12.34},
  };
  for (const auto& c : cases) {
    // A new engine for each case, since the cases differ in their number of copies and slips()
    // does not remove any.
    AccessEngine a;
    a.slips(static_cast<int>(c.amounts.size()));
    for (std::size_t i = 0; i < c.amounts.size(); ++i)
      a.e.setFieldValue(c.amounts[i], "amount", "T5", static_cast<int>(i));
    // Sums of cents are not exact in binary, hence the small tolerance; counts and maxima involve
    // no adding of fractions.
    EXPECT_NEAR(a.e.getFieldSumValue("amount", "T5"), c.sum, 1e-9) << c.what;
    EXPECT_NEAR(a.e.getRoundSumValue("amount", "T5"), c.sum, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("amount", "T5"), c.count) << c.what;
    EXPECT_DOUBLE_EQ(a.e.getFieldMaxValue("amount", "T5"), c.max) << c.what;
    // The spouse's return has its own single empty copy.
    EXPECT_DOUBLE_EQ(a.e.getFieldSumValue("amount", "T5", 1), 0) << c.what;
    EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("amount", "T5", 1), 0) << c.what;
  }
}

TEST(AccessOverCopies, CountTakesATextZeroButNotAnAmountOfZero) {
  AccessEngine a;
  a.slips(3);
  // For a text field the count asks whether it is empty, for an amount whether it is zero. The
  // names "0", "" and a filled one count as 2, while the amount of "0" counts as nothing.
  a.e.setFieldValue("0", "name", "T5", 0);
  a.e.setFieldValue("", "name", "T5", 1);
  a.e.setFieldValue("Royal Bank", "name", "T5", 2);
  a.e.setFieldValue("0", "amount", "T5", 0);
  EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("name", "T5"), 2);
  EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("amount", "T5"), 0);
  EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("no_such_line", "T5"), 0);
  EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("name", "NOPE"), 0);
}

TEST(AccessOverCopies, TheReturnIndexChoosesTheReturn) {
  AccessEngine a;
  a.slips(2, 1);
  a.e.setFieldValue("400", "amount", "T5", 0, 1);
  a.e.setFieldValue("-100", "amount", "T5", 1, 1);
  // A decoy on the other return: if the returns were mixed, the sum would be 1,299 and the maximum
  // 999.
  a.e.setFieldValue("999", "amount", "T5", 0, 0);
  EXPECT_DOUBLE_EQ(a.e.getFieldSumValue("amount", "T5", 1), 300);
  EXPECT_DOUBLE_EQ(a.e.getFieldMaxValue("amount", "T5", 1), 400);
  EXPECT_DOUBLE_EQ(a.e.getFieldCountValue("amount", "T5", 1), 2);
  a.e.currTaxpayer = 1;
  EXPECT_DOUBLE_EQ(a.e.getFieldSumValue("amount", "T5"), 300);
}

// ---- writing

TEST(AccessSet, AWriteRecomputesEverythingThatDependsOnIt) {
  AccessEngine a;
  a.e.setFieldValue("2000", "line130", "T1");
  a.e.setFieldValue("500", "line208", "T1");
  // The write to line130 passes through line150 into line236, and the later one to line208 enters
  // at line236: 2,000 less 500 leaves 1,500.
  EXPECT_DOUBLE_EQ(a.e.getNum("line150", "T1"), 2000);
  EXPECT_DOUBLE_EQ(a.e.getNum("line236", "T1"), 1500);
  EXPECT_EQ(a.e.getDisp("line236", "T1"), "1,500.00");
}

// Adds to AccessEngine a way to mark a return as filed and a look at the two kinds of notes a copy
// keeps.
struct FiledEngine : AccessEngine {
  // Return `ret` counts as filed from now on.
  void file(int ret) { e.tp(ret).EFileXML = "<reply/>"; }
  // Refers to the live string in the copy, so each call shows the notes as they are at that
  // moment.
  const std::string& notes(const char* form, int c = 0, int ret = 0) { return copy(form, c, ret).fields4ReFile; }
  const std::string& spouseNotes(const char* form, int c = 0, int ret = 0) {
    return copy(form, c, ret).spouse_fields4ReFile;
  }
};

TEST(AccessSet, OnAFiledReturnTheFirstOldDisplayOfEachFieldIsNoted) {
  FiledEngine a;
  // These first writes come before filing and leave no note; they set the displays that the notes
  // record later.
  a.e.setFieldValue("1000", "line130", "T1");
  a.e.setFieldValue("250", "line208", "T1");
  a.file(0);
  a.e.setFieldValue("1500", "line130", "T1");
  EXPECT_EQ(a.notes("T1"), "line130=1,000.00");
  // line130 already has its note, so the step from 1,500 to 1,750 adds nothing. For line208 the
  // note stays at 250.00 although the field passes through 0 on its way to 300.
  a.e.setFieldValue("1750", "line130", "T1");
  a.e.setFieldValue("0", "line208", "T1");
  a.e.setFieldValue("300", "line208", "T1");
  EXPECT_EQ(a.notes("T1"), "line130=1,000.00|line208=250.00");
  // Computed fields that changed on the way leave no note: only the written field does.
  EXPECT_EQ(a.notes("T1").find("line150"), std::string::npos);
}

TEST(AccessSet, NoNoteWhenTheDisplayStaysOrInBulkOrOffThePageOrOnACopyAddedAfterFiling) {
  FiledEngine a;
  // The slip is made before filing, so its copy 0 is an ordinary one; the copy added further down
  // is not.
  a.slips(1);
  a.e.setFieldValue("1000", "line130", "T1");
  a.file(0);

  a.e.setFieldValue("1000.00", "line130", "T1");  // shows 1,000.00 as before
  a.e.setFieldValue("1000", "line130", "T1");
  EXPECT_EQ(a.notes("T1"), "");

  {
    // The guard ends with the block, so only this one write counts as bulk. The value changes all
    // the same; only the note is left out.
    BatchGuard bulk(a.e.inBatch, true);
    a.e.setFieldValue("2000", "line130", "T1");
  }
  EXPECT_DOUBLE_EQ(a.e.getNum("line130", "T1"), 2000);
  EXPECT_EQ(a.notes("T1"), "");

  // inner lies on no page, so nothing the user saw has changed.
  a.e.setFieldValue("12", "inner", "T5");
  EXPECT_EQ(a.notes("T5"), "");

  a.e.tp(0).addForm("T5");
  // The flag is what exempts the new copy from notes, so the test makes sure of it before it
  // relies on the missing note.
  ASSERT_TRUE(a.copy("T5", 1).add4ReFile);
  a.e.setFieldValue("Royal Bank", "name", "T5", 1);
  EXPECT_EQ(a.notes("T5", 1), "");
  // The counterpart on the older copy: the same text is noted there, with nothing after the equals
  // sign because the old display was empty.
  a.e.setFieldValue("Royal Bank", "name", "T5", 0);
  EXPECT_EQ(a.notes("T5", 0), "name=");
}

TEST(AccessSet, AnUnfiledReturnKeepsNoNote) {
  FiledEngine a;
  a.e.setFieldValue("1000", "line130", "T1");
  a.e.setFieldValue("1500", "line130", "T1");
  EXPECT_EQ(a.notes("T1"), "");
  // Both kinds of notes are checked, since the partner's filing has a string of its own.
  EXPECT_EQ(a.spouseNotes("T1"), "");
}

TEST(AccessSet, OnJointReturnsThePartnersFilingKeepsItsOwnNotes) {
  FiledEngine a;
  // With 2 the returns count as joint, which is what makes a write look at the partner's filing
  // too.
  a.e.taxpayerNumber = 2;
  a.e.setFieldValue("1000", "line130", "T1");
  a.file(1);  // only the spouse's return is filed
  a.e.setFieldValue("1200", "line130", "T1");
  EXPECT_EQ(a.notes("T1"), "");
  EXPECT_EQ(a.spouseNotes("T1"), "line130=1,000.00");
  // A single return does not look at the partner.
  a.e.taxpayerNumber = 1;
  // The spouse's return is still filed, but with one taxpayer the new write adds nothing to the
  // note already there.
  a.e.setFieldValue("500", "line208", "T1");
  EXPECT_EQ(a.spouseNotes("T1"), "line130=1,000.00");
}

TEST(AccessSet, ANoteIsJudgedByTheReturnThatOwnsTheField) {
  // The taxpayer's return is shown; the spouse's return alone is filed.
  FiledEngine a;
  a.e.taxpayerNumber = 2;
  a.e.setFieldValue("800", "line130", "T1", 0, 1);
  a.file(1);
  // Return 0 is the one shown, yet the note goes by return 1, which owns the field. It lands in
  // the ordinary notes of that copy, and both strings of return 0 stay empty.
  a.e.setFieldValue("900", "line130", "T1", 0, 1);
  EXPECT_EQ(a.notes("T1", 0, 1), "line130=800.00");
  EXPECT_EQ(a.spouseNotes("T1", 0, 1), "");
  EXPECT_EQ(a.notes("T1", 0, 0), "");
  EXPECT_EQ(a.spouseNotes("T1", 0, 0), "");

  // The taxpayer's return alone is filed: a write into the spouse's return is
  // noted as a change of the partner's return.
  FiledEngine b;
  b.e.taxpayerNumber = 2;
  b.e.setFieldValue("800", "line130", "T1", 0, 1);
  b.file(0);
  // The mirror case: the written copy belongs to the unfiled return, so its own notes stay empty
  // and the old 800.00 goes into the notes kept for the partner's filing.
  b.e.setFieldValue("900", "line130", "T1", 0, 1);
  EXPECT_EQ(b.notes("T1", 0, 1), "");
  EXPECT_EQ(b.spouseNotes("T1", 0, 1), "line130=800.00");
}

// ---- the local taxpayer of a calculation

TEST(AccessLocalTaxpayer, ACalculationOnTheSpouseReturnReadsTheSpouseReturnInsideTheBracket) {
  AccessEngine a;
  a.e.setFieldValue("1000", "line130", "T1", 0, 0);
  a.e.setFieldValue("400", "line130", "T1", 0, 1);
  ASSERT_EQ(a.e.currTaxpayer, 0);  // the taxpayer's return is shown
  seenInside = seenAfter = -1;
  // Writes into the return that is not shown, the one situation in which the bracket makes a
  // difference.
  a.e.setFieldValue("1", "trigger", "LOSS", 0, 1);
  // Inside the bracket the engine was on return 1, after it on return 0 again. That is why the two
  // fields below differ, 400 against 1,000, though both read line130 in the same way.
  EXPECT_EQ(seenInside, 1);
  EXPECT_EQ(seenAfter, 0);
  EXPECT_EQ(a.e.currTaxpayer, 0);
  EXPECT_EQ(a.e.localTaxpayer, 0);
  EXPECT_DOUBLE_EQ(a.e.getNum("bracketed", "LOSS", 0, 1), 400);
  // Without the bracket the default return is the one shown.
  EXPECT_DOUBLE_EQ(a.e.getNum("plain", "LOSS", 0, 1), 1000);

  // On the taxpayer's own return both read the same.
  a.e.setFieldValue("1", "trigger", "LOSS", 0, 0);
  // The value was 1 from the run before, so a 0 also shows that the calculation ran again.
  EXPECT_EQ(seenInside, 0);
  EXPECT_DOUBLE_EQ(a.e.getNum("bracketed", "LOSS", 0, 0), 1000);
}

TEST(AccessLocalTaxpayer, OutsideACalculationTheCurrentReturnStays) {
  AccessEngine a;
  a.e.currTaxpayer = 1;
  a.e.setLocalTaxpayer();
  EXPECT_EQ(a.e.currTaxpayer, 1);
  // Moved away between the two calls so that the restore has something to undo; going back to 1
  // shows that the earlier call had saved it.
  a.e.currTaxpayer = 0;
  a.e.restoreLocalTaxpayer();
  EXPECT_EQ(a.e.currTaxpayer, 1);
}

// ---- formUsed

TEST(AccessFormUsed, TellsWhetherTheFormIsSwitchedOnInTheCurrentReturn) {
  AccessEngine a;
  a.slips(1);
  // A form that is off, one that is not listed, an unknown name and an empty one all give false,
  // so formUsed cannot tell them apart. T5 is on in return 0 only, because slips(1) switched it on
  // there.
  const struct {
    const char* form;
    int current;
    bool used;
  } cases[] = {
      {"T5", 0, true}, {"T5", 1, false},    {"T4", 0, false},  {"T1", 0, false},  // a default form's flag is off
      {"T5008", 0, false},  // registered, not in the list
      {"NOPE", 0, false},   {"", 0, false},
  };
  for (const auto& c : cases) {
    a.e.currTaxpayer = c.current;
    EXPECT_EQ(a.e.formUsed(c.form), c.used) << c.form << " on return " << c.current;
  }
}

// ---- the same access from a driver script

struct DriverRun {
  testing::FixtureEngine fx;
  std::ostringstream out, err;
  // The driver is built from the engine, the platform and the two streams, so it has to stay
  // declared after them.
  Driver driver{*fx, fx.platform, out, err};
  // Returns the driver's status: 0 when the script ran to its end, 2 in the tests whose script
  // stops early. The output of a second run would follow that of the first in out.
  int run(const std::string& script) {
    std::istringstream in(script);
    return driver.run(in);
  }
};

TEST(AccessDriver, SetEntersAsTheEditorDoesAndGetPrintsValueAndDisplay) {
  DriverRun d;
  // A refused entry is printed and the script goes on, so the status is still 0 and the next get
  // shows the old amount. Entered values print as they are stored, computed ones with six
  // decimals: 45916.5 against 45916.500000.
  EXPECT_EQ(d.run("set T4 box14 45,916.5\n"
                  "get T4 box14\n"
                  "get T1#0 line236\n"
                  "set T4 box14 forty\n"
                  "get T4 box14\n"
                  "set T1 line130\n"
                  "person 1\n"
                  "get T1 line236\n"),
            0);
  // Taken from the engine so that the test does not depend on its wording; the check for an empty
  // one keeps the comparison below from passing without a message.
  const std::string refusal = d.fx->lastRefusal;
  ASSERT_FALSE(refusal.empty());
  EXPECT_EQ(d.out.str(),
            "T4#0 box14\t45916.5\t45,916.50\n"
            "T1#0 line236\t45916.500000\t45,916.50\n"
            "refused: " + refusal + "\n"
            "T4#0 box14\t45916.5\t45,916.50\n"
            // No spouse's return: the taxpayer's stays shown.
            "refused: no spouse's return (joint adds it)\n"
            "T1#0 line236\t45916.500000\t45,916.50\n");
  EXPECT_EQ(d.err.str(), "");
}

TEST(AccessDriver, AlertsOfAChangeArePrintedInOrderAndDumpListsEveryField) {
  DriverRun d;
  EXPECT_EQ(d.run("add T2125\n"
                  "set T2125 T1139_yes X\n"
                  "dump T1139\n"
                  "forms\n"),
            0);
  // The alert comes before the dump because the mark adds the child as soon as it is set. ID, T1
  // and WS are listed without having been added by the script.
  EXPECT_EQ(d.out.str(),
            "T2125#0\n"
            "alert: Child form T1139 is added.\n"
            "T1139#0 lineL\t0.000000\t\n"  // computed from its parent copy at once
            "ID 1\nT1 1\nT2125 1\nT1139 1\nWS 1\n");
}

TEST(AccessDriver, ACopyNumberPicksTheCopyAndABadOneStopsTheScript) {
  DriverRun d;
  // Copy numbers start at 0, so two adds give copies 0 and 1, and copy 2 does not exist. The
  // script ends there: the last get prints nothing.
  EXPECT_EQ(d.run("add T4\nadd T4\nset T4#1 box14 1200\nget T4#1 box14\nget T4#2 box14\nget T4 box14\n"), 2);
  EXPECT_EQ(d.out.str(), "T4#0\nT4#1\nT4#1 box14\t1200\t1,200.00\n");
  EXPECT_EQ(d.err.str(), "qbl: no copy 2 of form T4\n");
  // What the script wrote before it stopped stays in place and has been recomputed into the
  // return.
  EXPECT_DOUBLE_EQ(d.fx->getNum("line101", "T1"), 1200);
}

TEST(AccessDriver, DeleteRefusesTheFormsOfTheProvinceOfResidenceAndAsksForOthers) {
  DriverRun d;
  // The refused deletion stands before the answer in the script, so the "yes" is there for ON-WSA.
  // That form goes although it too begins with ON.
  EXPECT_EQ(d.run("set ID dec31_province ON\n"
                  "delete ON428\n"
                  "answer yes\n"
                  "delete ON-WSA\n"
                  "delete T1139#0\n"),
            2);  // T1139 has no copy
  EXPECT_EQ(d.out.str(),
            "alert: You cannot delete form ON428.\n"
            "alert: ON-WSA will be permanently deleted.\n");
  EXPECT_EQ(d.err.str(), "qbl: no copy 0 of form T1139\n");
  // The form list confirms what the alerts say: the refused form is still on and the deleted one
  // is off.
  EXPECT_TRUE(d.fx.used("ON428"));
  EXPECT_FALSE(d.fx.used("ON-WSA"));
}

TEST(AccessDriver, HelpShowsEachCommandOnceWrittenAsItsNameStarts) {
  const auto rows = Driver::commands();
  for (const Driver::Command& c : rows) {
    SCOPED_TRACE(std::string(c.name));
    // A second row of the same name would never run.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Driver::Command& o) { return o.name == c.name; }), 1);
    // The space after the name matters: without it a syntax that starts with a longer word would
    // pass as well.
    EXPECT_TRUE(c.syntax == c.name || c.syntax.starts_with(std::string(c.name) + " ")) << c.syntax;
    EXPECT_FALSE(c.help.empty());
    EXPECT_NE(c.run, nullptr);
  }
  DriverRun d;
  ASSERT_EQ(d.run("help\n"), 0);
  std::istringstream lines(d.out.str());
  std::string line;
  std::size_t i = 0;
  for (; std::getline(lines, line); ++i) {
    // Stops the test before rows[i] is read beyond the end if help prints more lines than there
    // are commands.
    ASSERT_LT(i, rows.size()) << line;
    EXPECT_TRUE(line.starts_with(std::string(rows[i].syntax) + "  ")) << line;
    EXPECT_TRUE(line.ends_with(rows[i].help)) << line;
  }
  // Catches the opposite case, a help text with fewer lines than commands, which the loop alone
  // would let pass.
  EXPECT_EQ(i, rows.size());
}

}  // namespace
}  // namespace qbl
