// The one road of an edit: what the tests enter (Engine::enterValue) is what
// the page's bridge and the driver's `set` store.
#include <gtest/gtest.h>

#include "editor/editforward.h"
#include "engine/validate.h"
#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

// The page's bridge over the same engine, showing a copy.
EditOutcome blurOnPage(FixtureEngine& fx, const std::string& form, const std::string& field, const std::string& text) {
  fx->currForm = form;
  fx->currFormIndex = 0;
  EditForward page(*fx);
  return page.eventBlur(field, text);
}

TEST(EnterRoad, AnEditOnAFiledReturnStampsItAmendedAndNotesTheOldTextForReFile) {
  for (const bool throughPage : {false, true}) {
    SCOPED_TRACE(throughPage ? "the page" : "enterValue");
    FixtureEngine fx;
    fx.setUsed("T4", true);
    fx.enter("T4", "box14", "1000");
    // Filed electronically: the reply is kept and "ID" holds the filing date.
    fx->tp(0).EFileXML = "<reply/>";
    fx->setFieldValue("2018-03-01", "returnNetfiled", "ID");
    fx->saved = true;
    if (throughPage)
      EXPECT_EQ(blurOnPage(fx, "T4", "box14", "2500").status, EditOutcome::Stored);
    else
      EXPECT_EQ(fx.enter("T4", "box14", "2500"), "");
    EXPECT_EQ(fx.field("T4", "box14").dispValue, "2,500.00");
    EXPECT_EQ(fx->getText("returnAmended", "ID"), fx->todayText());
    EXPECT_EQ(fx.field("T4", "box14").parent->fields4ReFile, "box14=1,000.00");
    EXPECT_FALSE(fx->saved);
  }
}

TEST(EnterRoad, AnEditOnAReturnNotFiledStampsNothing) {
  FixtureEngine fx;
  fx.setUsed("T4", true);
  fx.enter("T4", "box14", "2500");
  EXPECT_EQ(fx->getText("returnAmended", "ID"), "");
  EXPECT_EQ(fx.field("T4", "box14").parent->fields4ReFile, "");
}

// Every road classes a field alike: the page (read-only), the edit road
// (amended stamp, unsaved, ReFILE note), the form-data file (listed and
// imported) and the outside-amount rule (any sign). A field its form presets
// is classed as a result on each of them, an entry as an entry.
TEST(EnterRoad, APresetFieldAndAResultAreClassedAlikeOnEveryRoad) {
  struct Case {
    const char* what;
    const char* form;
    const char* field;
    bool preset;
    bool enterable;
    bool typed;
  };
  const Case cases[] = {
      {"an entry", "T4", "box14", false, false, true},
      {"a preset entry", "T4", "box87", true, false, false},
      {"a result", "T1", "line101", false, false, false},
      {"a result that takes an entry", "T1", "line101", false, true, true},
      {"a preset result that takes an entry", "T1", "line101", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureEngine fx;
    fx.setUsed("T4", true);
    FieldData& f = fx.field(c.form, c.field);
    if (c.preset) f.valueType = 2;
    f.enterable = c.enterable;
    ASSERT_GE(f.pageNum, 1);
    fx->tp(0).EFileXML = "<reply/>";
    fx->setFieldValue("2018-03-01", "returnNetfiled", "ID");
    fx->saved = true;

    EXPECT_EQ(f.userTyped(false), c.typed);
    EXPECT_EQ(f.readOnlyOnPage(false), !c.typed);
    EXPECT_EQ(isEntryField(*fx, f), c.typed);
    // Outside amounts: a field the program writes takes any sign.
    if (!c.typed) EXPECT_EQ(outsideAmountRefusal(*fx, f, "-250"), "");

    EXPECT_EQ(fx.enter(c.form, c.field, "750"), "");
    EXPECT_EQ(fx->getText("returnAmended", "ID"), c.typed ? fx->todayText() : "");
    EXPECT_EQ(fx->saved, !c.typed);
    EXPECT_EQ(f.parent->fields4ReFile.empty(), !c.typed);
  }
}

TEST(EnterRoad, AClearingIsTrimmedUnlessTheFieldKeepsItsEntryAsTyped) {
  FixtureEngine fx;
  fx.setUsed("T4", true);
  fx.enter("T4", "box14", "2500");
  EXPECT_EQ(fx.enter("T4", "box14", " \t "), "");
  EXPECT_EQ(fx.field("T4", "box14").value, "");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 0);
  fx.field("T4", "box87").noAutoClear = true;
  EXPECT_EQ(fx.enter("T4", "box87", "  "), "");
  EXPECT_EQ(fx.field("T4", "box87").value, "  ");
}

}  // namespace
}  // namespace qbl
